/*
 * Lets the user choose in one shared modal form that works as a list, a check list, a text box,
 * the action palette or a form to form mapping. The tag of the hidden actText names the mode, and
 * a change of its text makes actText_Change show the matching control; so rows, captions and mode
 * are set first and a fresh token is written last. Choices come back in the form's Tag, and the
 * tag "1" of CancelButt marks a cancel. OK and Cancel only hide the form, so both tags can be read
 * after Show.
 */
#include "windows/dialogs/choosers/field_chooser.h"

#include "common/number_text_helpers.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/choosers/form_mapping.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "startup/dialog_answers.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {

// Begins each name of a check list; the character behind it is the state and the rest is the text.
constexpr QChar kCheckMark(8);
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kEnter = 13;
constexpr int kSpace = 32;

// Columns of the two lists (numbered from 1).
enum ListColumn { kListKey = 1, kListIcon = 2, kListText = 3 };
// The key is the third column here but the first in the other list, so the two enums must not be
// mixed.
enum CheckColumn { kCheckChec = 1, kCheckText = 2, kCheckKey = 3, kCheckIndex = 4 };

// The mode decides what OK, a double click and a right click do: "list", "checks", "text",
// "actions" or "formtoform".
QString ModeTag(const SelectFieldForm& form)
{
    return form.actText.Tag();
}

}  // namespace

// The first name alone decides for the whole list; an empty list or an empty first name means a
// plain list.
bool IsCheckList(const QStringList& names)
{
    return !names.isEmpty() && !names[0].isEmpty() && names[0][0] == kCheckMark;
}

// value(i) gives an empty string past the end, so names, keys and icons may be shorter than count.
std::vector<ChooserRow> ChooserRows(const QStringList& names, const QStringList& keys,
                                    const QStringList& icons, int count, bool checkList)
{
    std::vector<ChooserRow> rows;
    for (int i = 0; i < count; ++i) {
        ChooserRow r;
        const QString name = names.value(i);
        r.Key = keys.value(i);
        r.Icon = icons.value(i);
        r.Index = i;
        if (checkList) {
            // State "0" is unticked, "2" is ticked and locked, and anything else is ticked. A name
            // of just the mark counts as "0" with an empty text.
            const QChar state = name.size() > 1 ? name[1] : QChar(u'0');
            r.Locked = state == u'2';
            r.Check = state == u'0' ? 0 : 1;
            r.Text = name.mid(2);
        } else {
            r.Text = name;
        }
        rows.push_back(r);
    }
    return rows;
}

// An unknown key gives row 0, and of several rows with the same key the last one wins. Empty rows
// give 0 too, so the caller must not take the result as an existing row.
int PreselectedRow(const std::vector<ChooserRow>& rows, const QString& preselect)
{
    int current = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[static_cast<size_t>(i)].Key == preselect)
            current = i;
    }
    return current;
}

// upper is the highest index, not the size: 3 gives four entries. With preserve, entries up to
// upper keep their values and new ones are empty; otherwise all become empty.
void RedimLists(QStringList& keys, QStringList& names, QStringList& icons, int upper, bool preserve)
{
    for (QStringList* list : {&keys, &names, &icons}) {
        if (!preserve)
            list->clear();
        while (list->size() > upper + 1)
            list->removeLast();
        while (list->size() < upper + 1)
            list->append(QString());
    }
}

// The mark sits on the one shared form, so it speaks of the latest chooser only and must be read
// before another one is shown.
QString ChooserCancelMark()
{
    return ui::Default<SelectFieldForm>().CancelButt.Tag();
}
void SetChooserCancelMark(const QString& mark)
{
    ui::Default<SelectFieldForm>().CancelButt.SetTag(mark);
}

SelectFieldForm::SelectFieldForm() : ui::Window(QStringLiteral("SelectFieldForm"))
{
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    SortCheck.Click = [this] { SortCheck_Click(); };
    actText.Change = [this] { actText_Change(); };
    // The double click event has no position, so the last one is kept here for the hit test in
    // ListDblClick.
    lv2.MouseDown = [this](int, int, double x, double y) {
        m_mouseX = x;
        m_mouseY = y;
    };
    lv2.DblClick = [this] { ListDblClick(); };
    lv2.MouseUp = [this](int button, int, double x, double y) {
        m_mouseX = x;
        m_mouseY = y;
        // In this mode a right click opens the target field menu, just as a double click does.
        if (button == ui::vbRightButton && ModeTag(*this) == QLatin1String("formtoform"))
            ListDblClick();
    };
    mnuF.SetVisible(false);
    mnuF2.Click = [this](int item) { ChooseTargetField(*this, item); };
    WireActionPalette(*this);
    // Enter and space choose the current row. Zeroing the key keeps the grid from acting on it as
    // well.
    lv2.KeyPress = [this](int& key) {
        if (key == kEnter || key == kSpace) {
            key = 0;
            StartDelayedOk();
        }
    };
    ListGrid.MouseUp = [this](int, int, double x, double y) {
        const ui::GridHit hit = ListGrid.HitTest(x, y);
        // Only the box column toggles; a click on the text leaves the tick alone.
        if (hit.area != ui::sgHitCell || hit.column != kCheckChec || hit.index <= 0)
            return;
        // The look calls count rows and columns from 0, hence both subtractions. A cell without a
        // look of its own gives null and counts as unlocked.
        const ui::GridCellLook* look = ListGrid.CellLook(hit.index - 1, kCheckChec - 1);
        if (look && look->Locked) {
            if (MessageBoxes().Beep)
                MessageBoxes().Beep();
            return;
        }
        ToggleCheckRow(hit.index);
    };
    // Enter ticks here as space does and does not close the form. On a locked row the key is
    // swallowed without a beep.
    ListGrid.KeyPress = [this](int& key) {
        if (key != kEnter && key != kSpace)
            return;
        key = 0;
        const int index = ListGrid.CurrentRow();
        if (index <= 0)
            return;
        const ui::GridCellLook* look = ListGrid.CellLook(index - 1, kCheckChec - 1);
        if (!(look && look->Locked))
            ToggleCheckRow(index);
    };
    // StartDelayedOk sets the tag to 2; the first tick makes it 1 and the second 0.
    DblClickTimer.Timer = [this] {
        const int left = DblClickTimer.Tag().toInt() - 1;
        DblClickTimer.SetTag(QString::number(left));
        if (left <= 0) {
            // Stops the timer before OK runs, so that no further tick can press OK again.
            DblClickTimer.SetInterval(0);
            OkButt_Click();
        }
    };
}

void SelectFieldForm::Form_Load()
{
    SetCaption(GetText(1095, 0));
    Move(Left(), Top(), 5400, 6000);
    actText.SetVisible(false);
    DblClickTimer.SetInterval(0);
    Label1.Move(120, 120, 5000, 495);
    Label1.SetWordWrap(true);
    lv2.Move(120, 720, 5000, 4200);
    lv2.SetHeaderRows(0);
    lv2.SetImageList(&m_icons);
    lv2.SetGridLines(ui::sgNoLines);
    lv2.SetFitLastColumn(true);
    lv2.AddColumn(QStringLiteral("key"));
    lv2.AddColumn(QStringLiteral("icon"));
    lv2.AddColumn(QStringLiteral("text"));
    // Hidden from the user, but OkButt_Click reads the result from this column.
    lv2.EditColumn(kListKey, [](ui::GridColumn& c) { c.Hidden = true; });
    lv2.EditColumn(kListIcon, [](ui::GridColumn& c) {
        c.Width = 360;
        c.DataType = ui::sgtLong;
        c.Style.ShowPictures = true;
    });
    ListGrid.Move(120, 720, 5000, 4200);
    ListGrid.SetHeaderRows(0);
    ListGrid.SetGridLines(ui::sgNoLines);
    ListGrid.SetFitLastColumn(true);
    ListGrid.AddColumn(QStringLiteral("chec"));
    ListGrid.AddColumn(QStringLiteral("text"));
    ListGrid.AddColumn(QStringLiteral("key"));
    ListGrid.AddColumn(QStringLiteral("index"));
    ListGrid.EditColumn(kCheckChec, [](ui::GridColumn& c) {
        c.Width = 360;
        c.DataType = ui::sgtInteger;
        c.CellType = ui::sgCellCheckBox;
    });
    ListGrid.EditColumn(kCheckKey, [](ui::GridColumn& c) { c.Hidden = true; });
    // Keeps the original row numbers for undoing a sort; as a number type, 10 comes after 9.
    ListGrid.EditColumn(kCheckIndex, [](ui::GridColumn& c) {
        c.Hidden = true;
        c.DataType = ui::sgtLong;
    });
    ListGrid.SetVisible(false);
    ListText.SetMultiLine(true);
    ListText.SetScrollBars(2);
    ListText.SetVisible(false);
    ActPic.SetVisible(false);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    SortCheck.SetCaption(GetText(179, 3));
    OkButt.Move(0, 0, 1215, 375);
    CancelButt.Move(0, 0, 1215, 375);
    SortCheck.Move(120, 0, 1800, 375);
    m_icons.SetImageSize(16, 16);
}

// Adds a picture the first time a name is asked for and finds it again by that name later. 0
// stands for no icon.
int SelectFieldForm::IconIndex(const QString& name)
{
    if (name.isEmpty())
        return 0;
    int index = m_icons.IndexOf(name);
    if (index == 0) {
        // The program's own pictures are not drawn yet: a plain mark for every name.
        const QStyle::StandardPixmap which =
            name == QLatin1String("dbnext") ? QStyle::SP_ArrowRight : QStyle::SP_FileIcon;
        index = m_icons.Add(name, QApplication::style()->standardIcon(which).pixmap(16, 16).toImage());
    }
    return index;
}

void SelectFieldForm::FillList(const std::vector<ChooserRow>& rows, int current)
{
    lv2.SetRedraw(false);
    lv2.RemoveAllRows();
    // SelectRow takes the index that AddRow gave, not the place in rows, so it is kept here; with
    // no rows it stays 0 and nothing is selected.
    int currentIndex = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ChooserRow& r = rows[static_cast<size_t>(i)];
        const int index = lv2.AddRow(QString(), QString());
        lv2.SetCellValue(index, kListKey - 1, r.Key);
        lv2.SetCellValue(index, kListIcon - 1, IconIndex(r.Icon));
        lv2.SetCellValue(index, kListText - 1, r.Text);
        if (i == current)
            currentIndex = index;
    }
    lv2.SetRedraw(true);
    if (currentIndex > 0)
        lv2.SelectRow(currentIndex);
}

void SelectFieldForm::FillCheckList(const std::vector<ChooserRow>& rows)
{
    ListGrid.SetRedraw(false);
    ListGrid.RemoveAllRows();
    for (const ChooserRow& r : rows) {
        const int index = ListGrid.AddRow(QString(), QString());
        ListGrid.SetCellValue(index, kCheckChec - 1, r.Check);
        ListGrid.SetCellValue(index, kCheckText - 1, r.Text);
        ListGrid.SetCellValue(index, kCheckKey - 1, r.Key);
        ListGrid.SetCellValue(index, kCheckIndex - 1, r.Index);
        if (r.Locked) {
            ui::GridCellLook& box = ListGrid.EditCellLook(index - 1, kCheckChec - 1);
            // This flag is what the mouse and key handlers test; the grey colours only show it.
            box.Locked = true;
            box.BackColor = ui::RGB(220, 220, 220);
            ui::GridCellLook& text = ListGrid.EditCellLook(index - 1, kCheckText - 1);
            text.BackColor = ui::RGB(220, 220, 220);
            text.ForeColor = ui::RGB(150, 150, 150);
        }
    }
    ListGrid.SetRedraw(true);
    if (!rows.empty())
        ListGrid.SelectRow(ListGrid.IndexAt(0));
}

// 1 - value swaps 0 and 1, the only two values ChooserRows hands out. Locked rows are not tested
// here, so callers must turn them away first.
void SelectFieldForm::ToggleCheckRow(int index)
{
    const int value = ListGrid.CellValue(index, kCheckChec - 1).toInt();
    ListGrid.SetCellValue(index, kCheckChec - 1, 1 - value);
    ListGrid.RefreshRow(index);
}

// Runs whenever the token in actText changes. It first goes back to the plain list and then shows
// the control of the current mode, so nothing is left over from the showing before.
void SelectFieldForm::actText_Change()
{
    ListText.SetVisible(false);
    lv2.SetVisible(true);
    SortCheck.SetVisible(true);
    ListGrid.SetVisible(false);
    ActPic.SetVisible(false);
    QString mode = ModeTag(*this);
    // The palette flag overrules the tag and is written back into it, so that OkButt_Click later
    // sees the same mode.
    if (UseActionsPalette) {
        mode = QStringLiteral("actions");
        actText.SetTag(mode);
    }
    if (mode == QLatin1String("text")) {
        ListText.SetVisible(true);
        lv2.SetVisible(false);
        SortCheck.SetVisible(false);
    } else if (mode == QLatin1String("checks")) {
        lv2.SetVisible(false);
        ListGrid.SetVisible(true);
    } else if (mode == QLatin1String("actions")) {
        lv2.SetVisible(false);
        ActPic.SetVisible(true);
        // Forgets the hover and choice of the last showing; its numbers could point into other
        // rows.
        PaletteHover = -1;
        PaletteSelected = -1;
    } else if (mode == QLatin1String("formtoform")) {
        PrepareFormToFormList(*this);
    }
    // Without a prompt the lists move up from 720 to 120 and use its room.
    const double top = Label1.Caption().isEmpty() ? 120 : 720;
    lv2.SetTop(top);
    ListGrid.SetTop(top);
    // Has to follow the new top, because Form_Resize places the other controls and the buttons
    // from lv2.
    Form_Resize();
    // Wipes the cancel mark of the showing before; from here on only a real cancel sets "1".
    CancelButt.SetTag(QStringLiteral("0"));
}

void SelectFieldForm::Form_Activate()
{
    // At most one of these two lists is visible, depending on the mode, so the focus is offered to
    // both.
    SafeSetFocus(lv2);
    SafeSetFocus(ListGrid);
    Form_Resize();
}

void SelectFieldForm::Form_Resize()
{
    // A minimized window has no useful inner size to lay out.
    if (WindowState() == ui::vbMinimized)
        return;
    const double width = std::max(0.0, ScaleWidth() - Label1.Left() - 100);
    Label1.SetWidth(width);
    // The label takes height only while it is visible and has a text.
    const double label = Label1.Visible() && !Label1.Caption().isEmpty() ? Label1.Height() : 0;
    const double height = std::max(0.0, ScaleHeight() - label - OkButt.Height() - 300);
    // All four controls get the same place, hidden ones included, so a change of mode needs no
    // layout of its own.
    lv2.Move(lv2.Left(), lv2.Top(), width, height);
    ListGrid.Move(lv2.Left(), lv2.Top(), width, height);
    ListText.Move(lv2.Left(), lv2.Top(), width, height);
    ActPic.Move(lv2.Left(), lv2.Top(), width, height);
    CancelButt.Move(lv2.Left() + lv2.Width() - CancelButt.Width(), lv2.Top() + lv2.Height() + 100);
    OkButt.Move(CancelButt.Left() - OkButt.Width() - 100, CancelButt.Top());
    SortCheck.SetTop(CancelButt.Top());
    // The number of cells in a column depends on the height, so the palette and its hit boxes are
    // built again.
    if (UseActionsPalette)
        RedrawActions(*this);
}

// Gives the ticked keys in the order shown, one per line, so a sort by text changes their order
// too. No tick gives an empty string.
QString SelectFieldForm::TickedKeys() const
{
    QStringList keys;
    for (int p = ListGrid.HeaderRows(); p < ListGrid.PositionCount(); ++p) {
        const int index = ListGrid.IndexAt(p);
        if (index > 0 && ListGrid.CellValue(index, kCheckChec - 1).toInt() == 1)
            keys << ListGrid.CellValue(index, kCheckKey - 1).toString();
    }
    return keys.join(kCrLf);
}

// Puts the choice into the form's Tag and hides the form. The text mode matches no branch, since
// ShowChooserText reads the text box itself.
void SelectFieldForm::OkButt_Click()
{
    const QString mode = ModeTag(*this);
    if (mode == QLatin1String("list")) {
        // Without a current row the Tag keeps the preselected key.
        const int index = lv2.CurrentRow();
        if (index > 0)
            SetTag(lv2.CellValue(index, kListKey - 1).toString());
    } else if (mode == QLatin1String("checks")) {
        SetTag(TickedKeys());
    } else if (mode == QLatin1String("formtoform")) {
        // A mapping that is not accepted leaves the form open.
        if (!AcceptFieldMapping(*this))
            return;
    } else if (mode == QLatin1String("actions")) {
        // Unlike the list, the palette answers an empty string when nothing is chosen.
        SetTag(PaletteSelected >= 0 && PaletteSelected < lv2.RowCount()
                   ? lv2.CellValue(lv2.IndexAt(lv2.HeaderRows() + PaletteSelected), kListKey - 1).toString()
                   : QString());
    }
    Hide();
}

void SelectFieldForm::Form_MouseMove(int, int, double, double)
{
    // Off the palette nothing is hovered.
    if (PaletteHover >= 0) {
        PaletteHover = -1;
        RedrawActions(*this);
    }
}

// Leaves the form's Tag as it was, so a cancelled list answers the preselected key; callers tell a
// cancel from a choice by the mark.
void SelectFieldForm::CancelButt_Click()
{
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

// The close box counts as Cancel and the unload is refused, which keeps the shared form loaded
// with its tags readable.
void SelectFieldForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

void SelectFieldForm::SortCheck_Click()
{
    const bool on = SortCheck.Value() == ui::vbChecked;
    if (lv2.Visible()) {
        // Switching the sort off leaves the rows in the order they now have.
        if (on)
            lv2.SortByColumn(kListText, false);
    } else if (ListGrid.Visible()) {
        // A check list can return to its first order, thanks to the hidden index column.
        ListGrid.SortByColumn(on ? kCheckText : kCheckIndex, false);
    }
}

void SelectFieldForm::ListDblClick()
{
    const ui::GridHit hit = lv2.HitTest(m_mouseX, m_mouseY);
    // A double click on empty space must not accept the current row.
    if (hit.area != ui::sgHitCell || hit.index <= 0)
        return;
    if (ModeTag(*this) == QLatin1String("formtoform")) {
        ShowTargetFieldMenu(*this);
        return;
    }
    StartDelayedOk();
}

void SelectFieldForm::StartDelayedOk()
{
    // OK runs on the second tick, once the grid has finished with the gesture.
    DblClickTimer.SetTag(QStringLiteral("2"));
    // Starting again during the wait sets the count back to 2, so two quick gestures still lead to
    // one OK.
    DblClickTimer.SetInterval(50);
}

QString ShowFieldChooser(const QStringList& names, QStringList& keys, const QStringList& icons, int count,
                         const QString& preselect, const QString& caption, const QString& prompt)
{
    // Comes before the replay, so a chooser with nothing to offer asks for no recorded answer.
    if (count <= 0) {
        ui::Default<SelectFieldForm>().SetTag(preselect);
        ShowMessage(ReplaceStar(GetText(513, 0), caption), kMsgExclamation, QString());
        return preselect;
    }
    // A replayed answer goes into the Tag like a real choice and clears the cancel mark, without
    // any window.
    if (ReplayDialogAnswer(QStringLiteral("list"))) {
        SelectFieldForm& form = ui::Default<SelectFieldForm>();
        form.SetTag(DialogAnswers().CurrentAnswer);
        form.CancelButt.SetTag(QString());
        return DialogAnswers().CurrentAnswer;
    }
    SelectFieldForm& form = ui::Default<SelectFieldForm>();
    // The form is shared: a second chooser would overwrite the rows and Tag of the open one, so it
    // is refused and answers the preselected key.
    if (form.Visible()) {
        ShowMessage(QStringLiteral("SelectFieldForm Already Shown"), kMsgExclamation, QString());
        return preselect;
    }
    form.SetTag(preselect);
    form.SetCaption(caption.isEmpty() ? GetText(1095, 0) : caption);
    form.Label1.SetCaption(prompt);
    const bool checks = IsCheckList(names);
    const std::vector<ChooserRow> rows = ChooserRows(names, keys, icons, count, checks);
    if (checks) {
        form.FillCheckList(rows);
        // Brings the caller's own list to exactly count entries, since keys is a reference.
        while (keys.size() > count)
            keys.removeLast();
        while (keys.size() < count)
            keys.append(QString());
        // A cancel leaves this Tag in place and so answers all keys, ticked or not; OK replaces it
        // with the ticked ones.
        form.SetTag(keys.join(kCrLf));
        form.actText.SetTag(QStringLiteral("checks"));
    } else {
        form.FillList(rows, PreselectedRow(rows, preselect));
        form.actText.SetTag(QStringLiteral("list"));
    }
    PlaceBesideCodeForm(form);
    if (form.Width() < 1000)
        form.SetWidth(std::min(1000.0, ui::ScreenWidth() - 2000));
    // The token differs each time, so the change event fires even when the same mode is shown
    // twice in a row. The mode tag must already be set.
    form.actText.SetText(FreshDialogToken());
    form.Show(ui::vbModal);
    const QString result = form.Tag();
    // Recorded after a cancel as well, with the Tag as it then stands.
    RecordDialogAnswer(QStringLiteral("list"), form.Caption(), result);
    return result;
}

// Edits a text in the same form. Its result is read from the text box, and after a cancel the
// edits are dropped and the given text comes back.
QString ShowChooserText(const QString& text, const QString& caption, const QString& prompt, bool& cancelled)
{
    SelectFieldForm& form = ui::Default<SelectFieldForm>();
    form.SetCaption(caption.isEmpty() ? GetText(1095, 0) : caption);
    form.Label1.SetCaption(prompt);
    PlaceBesideCodeForm(form);
    form.actText.SetTag(QStringLiteral("text"));
    form.ListText.SetText(text);
    form.actText.SetText(FreshDialogToken());
    form.Show(ui::vbModal);
    cancelled = form.CancelButt.Tag() == QLatin1String("1");
    return cancelled ? text : form.ListText.Text();
}
