/*
 * Asks for a date in a modal calendar window and works out where dialogs stand on the screen.
 * InputDate and InputDateText call the picker held in g_picker and report in DialogValue 0 for a
 * chosen date and 1 for a cancel. The window merely hides itself on OK, Cancel or the close box,
 * so PickDateInWindow can read its fields after Show returns and unload it afterwards. The placing
 * functions take the window sizes and leave the sums to CenteredOver and BesideEditor.
 */
#include "windows/dialogs/choosers/date_input.h"

#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/date_time_text.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"

#include <QCalendarWidget>

namespace {

// Replaced through DatePickerHook; ResetDatePickerHook puts the window back and clears the caption
// as well.
DatePicker g_picker = PickDateInWindow;
QString g_dateCaption;

TwipsRect RectOf(const ui::Window& w)
{
    return {w.Left(), w.Top(), w.Width(), w.Height()};
}

constexpr double kWidth = 4320;
constexpr double kHeight = 3840;

}  // namespace

DateForm::DateForm() : ui::Window(QStringLiteral("DateForm"))
{
    OkButt.Click = [this] { Accept(); };
    CancelButt.Click = [this] {
        Cancelled = true;
        Hide();
    };
    // Only moves the selection to today; the date still has to be accepted.
    TodayButt.Click = [this] {
        if (m_calendar)
            m_calendar->setSelectedDate(QDate::currentDate());
    };
}

void DateForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    SetCaption(g_dateCaption.isEmpty() ? GetText(4935, 0) : g_dateCaption);
    Move(Left(), Top(), kWidth, kHeight);
    // The calendar exists only once the form has loaded, which is why Accept and Form_Activate
    // test the pointer. Its parent widget owns and deletes it.
    m_calendar = new QCalendarWidget(ClientWidget());
    m_calendar->setGridVisible(true);
    m_calendar->setGeometry(ui::TwipsToPixelsX(120), ui::TwipsToPixelsY(120),
                            ui::TwipsToPixelsX(kWidth - 240), ui::TwipsToPixelsY(kHeight - 840));
    m_calendar->show();
    // A double click or Enter on a day counts as OK.
    QObject::connect(m_calendar, &QCalendarWidget::activated, m_calendar, [this](const QDate&) {
        ui::Guarded(QStringLiteral("Calendar_DblClick"), [this] { Accept(); });
    });
    // The buttons start at 3840 - 600 = 3240. The calendar runs from 120 over a height of 3000 to
    // 3120, which leaves a gap of 120.
    const double top = kHeight - 600;
    TodayButt.Move(120, top, 1215, 375);
    OkButt.Move(kWidth - 2 * 1215 - 180, top, 1215, 375);
    CancelButt.Move(kWidth - 1215 - 120, top, 1215, 375);
    TodayButt.SetCaption(GetText(4935, 1));
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    OkButt.SetDefault(true);
    CancelButt.SetCancel(true);
}

void DateForm::Form_Activate()
{
    if (m_calendar)
        m_calendar->setFocus();
}

// The close box acts as Cancel: the unload is refused and the window only hidden, so its fields
// stay readable. Other unloads, such as the one in PickDateInWindow, pass.
void DateForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    Cancelled = true;
    Hide();
}

void DateForm::Accept()
{
    Chosen = m_calendar ? m_calendar->selectedDate() : QDate();
    Cancelled = !Chosen.isValid();
    Hide();
}

bool PickDateInWindow(QDate& date)
{
    DateForm* form = ui::New<DateForm>();
    form->Calendar()->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    form->Chosen = QDate();
    // Cancelled is the state to begin with, so only Accept with a valid date can turn the outcome
    // into a choice.
    form->Cancelled = true;
    CenterOverMainForm(*form);
    form->Show(ui::vbModal);
    const bool chosen = !form->Cancelled;
    // After a cancel the caller's date stays as it was.
    if (chosen)
        date = form->Chosen;
    form->Unload();
    return chosen;
}

void SetDateDialogTexts(const QString& caption)
{
    g_dateCaption = caption;
}

DatePicker& DatePickerHook()
{
    return g_picker;
}
void ResetDatePickerHook()
{
    g_picker = PickDateInWindow;
    g_dateCaption.clear();
}

DateParts InputDate(int day, int month, int year)
{
    // A day that does not exist, such as 31 February, is invalid and makes the choice start from
    // today.
    QDate date(year, month, day);
    if (!date.isValid())
        date = QDate::currentDate();
    const bool chosen = g_picker(date);
    DialogResults().DialogValue = chosen ? 0 : 1;
    // The parts are filled after a cancel too, then with the starting date when PickDateInWindow
    // is the picker; only DialogValue tells the difference.
    DateParts parts;
    parts.Year = static_cast<int16_t>(date.year());
    parts.Day = static_cast<int16_t>(date.day());
    parts.Month = static_cast<int16_t>(date.month());
    return parts;
}

QString InputDateText(const QString& text)
{
    QString normal;
    QDate start = QDate::currentDate();
    if (NormalizeDateText(text, normal)) {
        // Cuts the normalized text by position: "2024-03-05" gives 2024, 3 and 5.
        const QDate d(normal.left(4).toInt(), normal.mid(5, 2).toInt(), normal.right(2).toInt());
        if (d.isValid())
            start = d;
    }
    QDate date = start;
    const bool chosen = g_picker(date);
    DialogResults().DialogValue = chosen ? 0 : 1;
    if (!chosen)
        return text;
    return FormatDateParts(QString::number(date.year()), QString::number(date.month()),
                           QString::number(date.day()));
}

// A window larger than the one below sticks out evenly: a width of 1200 over 1000 at left 0 gives
// -100.
void CenteredOver(const TwipsRect& over, double width, double height, double& left, double& top)
{
    left = over.Left + (over.Width - width) / 2;
    top = over.Top + (over.Height - height) / 2;
}

void BesideEditor(bool editorVisible, const TwipsRect& editor, double width, double height,
                  double screenWidth, double screenHeight, double& left, double& top)
{
    if (!editorVisible) {
        left = (screenWidth - width) / 2;
        top = (screenHeight - height) / 2;
        return;
    }
    // Tries the right side of the editor with the tops level. If that passes the bottom of the
    // screen, the bottom edges are made level instead.
    left = editor.Left + editor.Width;
    top = editor.Top;
    if (top + height > screenHeight)
        top = editor.Top + editor.Height - height;
    // Moves over the editor rather than off the screen: with an editor ending at 9000, a width of
    // 5000 and a screen of 12000, left becomes 7000.
    if (left + width > screenWidth)
        left = screenWidth - width;
}

TwipsRect MainFormRect()
{
    const ui::Window* main = ui::FindForm(QStringLiteral("MainForm"));
    return main ? RectOf(*main) : TwipsRect{0, 0, ui::ScreenWidth(), ui::ScreenHeight()};
}

void CenterOverMainForm(ui::Window& window)
{
    double left = 0, top = 0;
    CenteredOver(MainFormRect(), window.Width(), window.Height(), left, top);
    window.Move(left, top);
}

void PlaceBesideCodeForm(ui::Window& window)
{
    const ui::Window* editor = ui::FindForm(QStringLiteral("CodeForm"));
    const bool visible = editor && editor->Visible();
    double left = 0, top = 0;
    // The empty rectangle is never read, because BesideEditor centres on the screen when no editor
    // is visible.
    BesideEditor(visible, visible ? RectOf(*editor) : TwipsRect{}, window.Width(), window.Height(),
                 ui::ScreenWidth(), ui::ScreenHeight(), left, top);
    window.Move(left, top);
}

ZYM_REGISTER_RESET(kResetWindows, ResetDatePickerHook)
