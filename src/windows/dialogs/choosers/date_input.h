#pragma once
// Date input in a small calendar window, and the placement of dialogs over the main window
// and beside the formula editor.
#include "windows/dialogs/wizard/wizard_flow.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

class QCalendarWidget;

// The calendar window: a month calendar with OK, Cancel and a button for today.
class DateForm : public ui::Window {
public:
    DateForm();
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton TodayButt{this, "TodayButt"};
    QCalendarWidget* Calendar() const { return m_calendar; }
    QDate Chosen;
    bool Cancelled = true;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void Accept();
    QCalendarWidget* m_calendar = nullptr;
};

// The modal date choice starting from a day; true with the chosen day, false when cancelled.
// Tests and a later calendar of the main window may replace it.
using DatePicker = std::function<bool(QDate& date)>;
DatePicker& DatePickerHook();
void ResetDatePickerHook();
bool PickDateInWindow(QDate& date);
// The caption of the date windows opened next; empty gives the default.
void SetDateDialogTexts(const QString& caption);

struct DateParts {
    int16_t Year = 0;
    int16_t Day = 0;
    int16_t Month = 0;
};
// Lets the user pick a date starting from the given one (an invalid start is today);
// DialogValue tells a cancel.
DateParts InputDate(int day, int month, int year);
// The chosen date as "YYYY-MM-DD", starting from the date the text names (else today); the
// text unchanged when the user cancelled.
QString InputDateText(const QString& text);

// Where a window of the given size stands centred over another (no clamping to the screen).
void CenteredOver(const TwipsRect& over, double width, double height, double& left, double& top);
// Where a chooser stands beside the visible formula editor, kept from the right and bottom
// edges of the screen; centred on the screen while no editor is visible.
void BesideEditor(bool editorVisible, const TwipsRect& editor, double width, double height,
                  double screenWidth, double screenHeight, double& left, double& top);
// The main window's place, or the screen's while there is none.
TwipsRect MainFormRect();
void CenterOverMainForm(ui::Window& window);
void PlaceBesideCodeForm(ui::Window& window);
