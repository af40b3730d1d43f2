#include "reports/windows/slide_form.h"

#include "platform/draw/objects.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"

#include <QFont>

#include <memory>

namespace {
std::unique_ptr<SlideForm>& Slot()
{
    static std::unique_ptr<SlideForm> form;
    return form;
}
}  // namespace

SlideForm::SlideForm() : ui::Window(QStringLiteral("SlideForm"))
{
    static const char* const kCommands[] = {"add", "new", "remove"};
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
    mnuGridMMR2.Click = [this](int index) {
        if (index >= 0 && index <= 2)
            mnuGridMMR.SetTag(QString::fromLatin1(kCommands[index]));
    };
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
}

void SlideForm::HideModeControls()
{
    TotalsText.SetVisible(false);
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
    Form_Resize();
    return false;
}

void SlideForm::Form_Resize()
{
    if (WindowKind == QLatin1String("totals"))
        TotalsText.Move(0, 0, ScaleWidth(), ScaleHeight());
}

SlideForm& SlideFormWindow()
{
    if (!Slot())
        Slot() = std::make_unique<SlideForm>();
    return *Slot();
}

void DiscardSlideForm()
{
    Slot().reset();
}

ZYM_REGISTER_RESET(kResetWindows, DiscardSlideForm)
