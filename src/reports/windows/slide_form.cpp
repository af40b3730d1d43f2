/*
 * Runs one shared window that serves as a totals display, a modal rich-text editor and the owner
 * of two pop-up menus. InitTotals or InitRTF hides the controls of both kinds, sets WindowKind and
 * shows its own; resizing, activation and closing then follow WindowKind. Results travel through
 * tags: menu clicks store the choice in the menu's tag, and the Cancel button's tag tells
 * EditRichTextValue how the editor was left. Since the window is reused, each Init call must clear
 * what the previous use left behind.
 */
#include "reports/windows/slide_form.h"

#include "platform/draw/objects.h"
#include "dialogs/safe_focus.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"

#include <QFont>
#include <QFontDatabase>

#include <cmath>
#include <memory>

namespace {
// Built inside a function so that it exists at the first call, whatever the order in which other
// files' statics are initialised.
std::unique_ptr<SlideForm>& Slot()
{
    static std::unique_ptr<SlideForm> form;
    return form;
}
}  // namespace

SlideForm::SlideForm() : ui::Window(QStringLiteral("SlideForm"))
{
    static const char* const kCommands[] = {"add", "new", "remove"};
    // Item 0 exists from the start; items 1 and 2 must be loaded before the caption loop below
    // reaches them.
    for (int i = 1; i <= 2; ++i) {
        mnuGridMMR2.Load(i);
        mnuQueryPopupMenu2.Load(i);
    }
    for (int i = 0; i <= 2; ++i) {
        mnuGridMMR2(i).SetCaption(GetText(4550, i));
        mnuQueryPopupMenu2(i).SetCaption(GetText(4650, i));
    }
    mnuGridMMRView.SetCaption(GetText(4550, 3));
    mnuGridMMRView2(0).SetVisible(false);
    // Never on a menu bar: they are shown only as pop-ups.
    mnuGridMMR.SetVisible(false);
    mnuQueryPopupMenu.SetVisible(false);
    // The index picks from kCommands, whose order must match the captions 0 to 2 of text 4550; the
    // range test guards the array.
    mnuGridMMR2.Click = [this](int index) {
        if (index >= 0 && index <= 2)
            mnuGridMMR.SetTag(QString::fromLatin1(kCommands[index]));
    };
    // Two tags are set: the outer menu's says that view was chosen, the view menu's says which
    // record.
    mnuGridMMRView2.Click = [this](int index) {
        mnuGridMMR.SetTag(QStringLiteral("view"));
        mnuGridMMRView.SetTag(mnuGridMMRView2(index).Tag());
    };
    mnuQueryPopupMenu2.Click = [this](int index) { mnuQueryPopupMenu.SetTag(QString::number(index)); };
    // The totals line their values up by spaces, so the font must be fixed-pitch wherever
    // Courier New itself is missing.
    TotalsText.SetFont(draw::FixedPitchFont(QStringLiteral("Courier New"), 0));
    TotalsText.SetMultiLine(true);
    TotalsText.SetScrollBars(3);
    TotalsText.SetVisible(false);

    // The rich-text kind.
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(8, 0));
    // The tag is cleared before Hide because hiding ends the modal Show, after which
    // EditRichTextValue reads the tag and EditedText at once.
    OkButt.Click = [this] {
        EditedText = SomeRTF.Text() + QChar(8) + SomeRTF.TextRTF();
        CancelButt.SetTag(QString());
        Hide();
    };
    CancelButt.Click = [this] { Hide(); };
    CancelButt.SetCancel(true);
    RTBoxBar.Add(0, QStringLiteral("bold"), GetText(6111, 0), ui::tbrCheck);
    RTBoxBar.Add(0, QStringLiteral("italic"), GetText(6111, 1), ui::tbrCheck);
    RTBoxBar.ButtonClick = [this](ui::ToolbarButton* button) { RTBoxBar_ButtonClick(button); };
    // While RefreshRTFStrip moves the list to match the selection, m_refreshing stops a resulting
    // Click from writing that font back into the text. The size list below is guarded the same
    // way.
    RTBoxFontName.Click = [this] {
        if (!m_refreshing && RTBoxFontName.ListIndex() >= 0)
            SomeRTF.SetSelFontName(RTBoxFontName.List(RTBoxFontName.ListIndex()));
    };
    RTBoxFontSize.Click = [this] {
        if (!m_refreshing && RTBoxFontSize.ListIndex() >= 0)
            SomeRTF.SetSelFontSize(RTBoxFontSize.List(RTBoxFontSize.ListIndex()).toDouble());
    };
    SomeRTF.SelChange = [this] { RefreshRTFStrip(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&RTBox, &SomeRTF, &ButtonsPic})
        c->SetVisible(false);
}

void SlideForm::HideModeControls()
{
    TotalsText.SetVisible(false);
    RTBox.SetVisible(false);
    SomeRTF.SetVisible(false);
    ButtonsPic.SetVisible(false);
    mnuQueryPopupMenu.SetVisible(false);
}

bool SlideForm::InitTotals(const QString& text)
{
    HideModeControls();
    SetCaption(GetText(6110, 0));
    WindowKind = QStringLiteral("totals");
    if (!Visible()) {
        constexpr double kWidth = 8000;
        constexpr double kHeight = 4000;
        Move((ui::ScreenWidth() - kWidth) / 2, (ui::ScreenHeight() - kHeight) / 2, kWidth, kHeight);
    }
    TotalsText.SetText(text);
    TotalsText.SetVisible(true);
    // Called directly because the layout depends on WindowKind, which may have changed although
    // the window's size has not.
    Form_Resize();
    return false;
}

bool SlideForm::InitRTF(const QString& text, const QString& title)
{
    HideModeControls();
    SetCaption(title);
    SomeRTF.SetVisible(true);
    WindowKind = QStringLiteral("rtf");
    // Each edit starts as cancelled, which also wipes out an earlier OK; only OkButt clears the
    // tag.
    CancelButt.SetTag(QStringLiteral("1"));
    // Empties the reused control first, so an empty value does not show the previous one.
    SomeRTF.SetTextRTF(QString());
    SomeRTF.SetText(QString());
    // The split is at the first character 8, and only the markup after it is loaded. For "Hi",
    // character 8 and markup, mark is 2 and the markup starts at 3; a mark of 0 just means the
    // plain part is empty.
    const int mark = text.indexOf(QChar(8));
    if (mark >= 0)
        SomeRTF.SetTextRTF(text.mid(mark + 1));
    else if (!text.isEmpty())
        SomeRTF.SetText(text);
    EditedText = text;

    // Filled on the first edit only; the window outlives the edit, and filling again would
    // duplicate each entry.
    if (RTBoxFontName.ListCount() == 0) {
        for (const QString& family : QFontDatabase::families())
            RTBoxFontName.AddItem(family);
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
            RTBoxFontSize.AddItem(QString::number(size));
    }
    RTBox.SetVisible(true);
    // Must follow the filling of the lists, since it selects entries by comparing their text.
    RefreshRTFStrip();
    ButtonsPic.SetVisible(true);
    Move(ui::ScreenWidth() / 4, ui::ScreenHeight() / 4, ui::ScreenWidth() / 2, ui::ScreenHeight() / 2);
    Form_Resize();
    return true;
}

void SlideForm::RefreshRTFStrip()
{
    if (WindowKind != QLatin1String("rtf"))
        return;
    m_refreshing = true;
    RTBoxBar.Button(QStringLiteral("bold"))->SetValue(SomeRTF.SelBold() ? 1 : 0);
    RTBoxBar.Button(QStringLiteral("italic"))->SetValue(SomeRTF.SelItalic() ? 1 : 0);
    for (int i = 0; i < RTBoxFontName.ListCount(); ++i)
        if (RTBoxFontName.List(i) == SomeRTF.SelFontName() && RTBoxFontName.ListIndex() != i)
            RTBoxFontName.SetListIndex(i);
    // The list holds whole sizes, so 10.4 is looked up as "10". A size not listed, such as 13,
    // leaves the list's choice as it was.
    const QString size = QString::number(std::lround(SomeRTF.SelFontSize()));
    for (int i = 0; i < RTBoxFontSize.ListCount(); ++i)
        if (RTBoxFontSize.List(i) == size && RTBoxFontSize.ListIndex() != i)
            RTBoxFontSize.SetListIndex(i);
    // Reads the lock at this moment, so EditRichTextValue sets it before InitRTF.
    const bool editable = !SomeRTF.Locked();
    RTBoxBar.SetEnabled(editable);
    RTBoxFontName.SetEnabled(editable);
    RTBoxFontSize.SetEnabled(editable);
    m_refreshing = false;
}

void SlideForm::RTBoxBar_ButtonClick(ui::ToolbarButton* button)
{
    if (!button || SomeRTF.Locked())
        return;
    if (button->Key() == QLatin1String("bold"))
        SomeRTF.SetSelBold(button->Value() == 1);
    else if (button->Key() == QLatin1String("italic"))
        SomeRTF.SetSelItalic(button->Value() == 1);
    // Sets the buttons again from the selection, so they show the formatting the text really has.
    RefreshRTFStrip();
}

void SlideForm::Form_Activate()
{
    if (WindowKind == QLatin1String("rtf"))
        SafeSetFocus(SomeRTF);
}

void SlideForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box of the editor is its Cancel; the window stays loaded for the caller.
    if (unloadMode == ui::vbFormControlMenu && WindowKind == QLatin1String("rtf")) {
        // Cancelling the unload keeps the form and its tag of "1" alive, so the caller sees a
        // cancelled edit. A totals window does not come here and closes normally.
        cancel = 1;
        Hide();
    }
}

void SlideForm::Form_Resize()
{
    if (WindowKind == QLatin1String("totals")) {
        TotalsText.Move(0, 0, ScaleWidth(), ScaleHeight());
    } else if (WindowKind == QLatin1String("rtf")) {
        constexpr double kStrip = 420, kButtons = 600;
        const double w = ScaleWidth(), h = ScaleHeight();
        RTBox.Move(0, 0, w, kStrip);
        RTBoxBar.Move(0, 0, 1500, kStrip);
        RTBoxFontName.Move(1560, 45, 2400, 315);
        RTBoxFontSize.Move(4020, 45, 900, 315);
        // The editor takes what the strip and the buttons leave: at a height of 5000 it gets 5000
        // - 420 - 600 = 3980 and ends at 4400, where ButtonsPic begins. The lower limits of 0 keep
        // a very small window from producing negative sizes or places.
        SomeRTF.Move(0, kStrip, w, std::max(0.0, h - kStrip - kButtons));
        ButtonsPic.Move(0, std::max(0.0, h - kButtons), w, kButtons);
        // Both buttons keep to the right edge with gaps of 120: at a width of 8000, OK spans 4760
        // to 6260 and Cancel 6380 to 7880.
        OkButt.Move(std::max(0.0, w - 3240), 120, 1500, 375);
        CancelButt.Move(std::max(0.0, w - 1620), 120, 1500, 375);
    }
}

SlideForm& SlideFormWindow()
{
    if (!Slot())
        Slot() = std::make_unique<SlideForm>();
    return *Slot();
}

// References obtained earlier from SlideFormWindow are dangling after this; the next call there
// builds a new form.
void DiscardSlideForm()
{
    Slot().reset();
}

QString EditRichTextValue(const QString& caption, const QString& text, bool readOnly, bool& ok)
{
    SlideForm& form = SlideFormWindow();
    form.SomeRTF.SetLocked(readOnly);
    form.InitRTF(text, caption);
    form.Show(ui::vbModal);
    // ok means only that OK was pressed, which is possible for a locked value too. In the other
    // cases the caller gets its own text back unchanged.
    ok = form.CancelButt.Tag() != QLatin1String("1");
    return ok ? form.EditedText : text;
}

ZYM_REGISTER_RESET(kResetWindows, DiscardSlideForm)
