#pragma once
// The action editor: one row per parameter of the action in ActionNow, each set by the prompt
// of its parameter type, typed into a box or chosen from a list; a variable for the action's
// result; the mandatory values checked on OK. The window is made once and then only hidden
// and shown again; OK writes the edited copy back into ActionNow, Cancel and the close box
// leave it and set the cancel mark (CancelButt's tag "1").
#include "common/action_string.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kActionEditorRows = 5;
inline constexpr int kActionListItems = 51;
inline constexpr double kActionRowStep = 750;

class SelectActForm : public ui::Window {
public:
    SelectActForm();

    ui::ControlArray<ui::PictureBox> ParPic{this, "ParPic", 0};
    ui::ControlArray<ui::Label> ParLab{this, "ParLab", 0};
    ui::ControlArray<ui::Label> ParLab2{this, "ParLab2", 0};
    ui::ControlArray<ui::CommandButton> parButt{this, "parButt", 0};
    ui::ControlArray<ui::CommandButton> parButtX{this, "parButtX", 0};
    ui::ControlArray<ui::TextBox> ParTextM{this, "ParTextM", 0};
    ui::ControlArray<ui::TextBox> ParText{this, "ParText", 0};
    ui::ControlArray<ui::TextBox> VarPText{this, "VarPText", 0};
    ui::ControlArray<ui::ComboBox> ParCombo{this, "ParCombo", 0};

    ui::PictureBox VarPic{this, "VarPic"};
    ui::PictureBox VarPic2{&VarPic, "VarPic2"};
    ui::Label VarLab{&VarPic, "VarLab"};
    ui::TextBox VarText{&VarPic, "VarText"};
    ui::CommandButton VarButt{&VarPic, "VarButt"};
    ui::Label NoParLab{this, "NoParLab"};
    ui::Label ActParLab{this, "ActParLab"};
    ui::PictureBox DownFramePic{this, "DownFramePic"};
    ui::PictureBox DownPic{&DownFramePic, "DownPic"};
    ui::CommandButton OkButt{&DownFramePic, "OkButt"};
    ui::CommandButton CancelButt{&DownFramePic, "CancelButt"};
    ui::CommandButton HelpButt{&DownFramePic, "HelpButt"};

    ActionCall EditedAction;
    int16_t ActionIndex = 0;
    bool Filling = false;
    double StartHeight = 0;
    double StartBottomTop = 0;
    std::array<std::array<QString, kActionListItems>, kActionEditorRows> ComboItems{};
    QString InitText;

    // Prepares the rows for the action in ActionNow.
    void Init(const QString& text);
    void FillParameterPanel();
    void RefreshParameterRows();

    void parButt_Click(int k);
    void ParLab2_Click(int k);
    void parButtX_Click(int k);
    void ParCombo_Click(int k);
    void ParBox_Change(ui::TextBox& box, int k);
    void VarButt_Click();
    void OkButt_Click();
    void CancelButt_Click();
    void HelpButt_Click();

    // The number of rows the action shows.
    int RowCount() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void ClearHintOnFocus(ui::TextBox& box, int k);
    void ShowHintWhenEmpty(ui::TextBox& box, int k);
    void DrawRowFrame(int k);
    void DrawFieldReference(int k, int32_t formID, int32_t fieldID);
    QString& Value(int k) { return EditedAction.Params[static_cast<size_t>(k)]; }
};

// The window the editor lives in (made and loaded on first use).
SelectActForm& ActionEditorWindow();
// The editor's cancel mark: "1" after Cancel or the close box, empty otherwise.
QString ActionEditorCancelMark();
void SetActionEditorCancelMark(const QString& mark);
