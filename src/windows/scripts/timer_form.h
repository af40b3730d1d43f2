#pragma once
// The editor of the database timers: the timers in a tree, and the settings of the chosen one.
// Every change goes into the timer table at once; the window has no cancel.
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class TimerForm : public ui::Window {
public:
    TimerForm();

    ui::TreeView tList{this, "tList"};
    ui::ControlArray<ui::CommandButton> tButt{this, "tButt", 0};
    ui::Label tNoLab{this, "tNoLab"};
    ui::PictureBox tPic{this, "tPic"};
    ui::ControlArray<ui::PictureBox> tSepPic{&tPic, "tSepPic", 0};
    ui::ControlArray<ui::Label> tLab{&tPic, "tLab", 0};
    ui::TextBox tNameText{&tPic, "tNameText"};
    ui::CheckBox EnabledCheck{&tPic, "EnabledCheck"};
    ui::CheckBox DontCheckActiveCheck{&tPic, "DontCheckActiveCheck"};
    ui::ControlArray<ui::OptionButton> tPeriod{&tPic, "tPeriod", 0};
    ui::TextBox tSecsText{&tPic, "tSecsText"};
    ui::ControlArray<ui::CheckBox> tWeekCheck{&tPic, "tWeekCheck", 0};
    ui::TextBox tTimeText{&tPic, "tTimeText"};
    ui::ComboBox tDayCombo{&tPic, "tDayCombo"};
    ui::CheckBox tGrCheck{&tPic, "tGrCheck"};
    ui::CommandButton tGrButt{&tPic, "tGrButt"};
    ui::Label tGrLab{&tPic, "tGrLab"};
    ui::CommandButton ActButt{&tPic, "ActButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    // The index in the timer table of the timer shown; -1 for none.
    int16_t CurrentTimer = -1;

    void Init();
    // Rebuilds the tree and shows the timer with the ID, the first one for an ID below 1.
    void FillTimerList(int32_t id);
    void UpdateTimerNode(int32_t id);
    void ShowTimer();

    void AddTimerButt_Click();
    void DeleteTimerButt_Click();
    void ActButt_Click();
    void tGrButt_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void NodeClicked(ui::TreeNode* node);
    void PeriodChosen(int kind);
    void EnablePeriodControls(int kind);
    void WeekDayClicked(int day);
    // Writes a setting of the shown timer, unless the controls are being filled from it.
    bool Writable() const;
    QString& ShownParams();
    bool m_showing = false;
};

// Edits the timers over the main window, then refreshes the main window's status labels.
void ShowTimersWindow();

// The tree key of a timer.
QString TimerNodeKey(int32_t id);
