#pragma once
// The database properties dialog: users and groups, the login screen, the abilities of each
// group, backups, the statistics of the file with its structure report, and the optimiser.
// Its pages change the model at once; OK and the close box write the head and the forms.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class DBProps : public ui::Window {
public:
    DBProps();

    // The mode, "1" (users) or "2" (statistics and backup); Open sets it and builds the pages.
    QString Mode;
    void Open(const QString& mode);

    // The frame.
    ui::TabStrip TabStrip1{this, "TabStrip1"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton ApplyButt{this, "ApplyButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};

    // The users page: the tree, New and Delete, and the user or the group pane.
    ui::PictureBox UsersFrame{this, "UsersFrame"};
    ui::TreeView ugList{&UsersFrame, "ugList"};
    ui::DropDownButton uButt0{&UsersFrame, "uButt", 0};
    ui::CommandButton uButt1{&UsersFrame, "uButt", 1};
    ui::PictureBox uFrame{&UsersFrame, "uFrame"};
    ui::PictureBox uPic{&uFrame, "uPic"};
    ui::Label uLab0{&uFrame, "uLab", 0};
    ui::TextBox uLogText{&uFrame, "uLogText"};
    ui::Label uLab1{&uFrame, "uLab", 1};
    ui::TextBox uPassText{&uFrame, "uPassText"};
    ui::CommandButton uButt2{&uFrame, "uButt2"};
    ui::Label uLab2{&uFrame, "uLab", 2};
    ui::ComboBox uGroupCombo{&uFrame, "uGroupCombo"};
    ui::CheckBox uActiveCheck{&uFrame, "uActiveCheck"};
    ui::Label uLab3{&uFrame, "uLab", 3};
    ui::TextBox uDescText{&uFrame, "uDescText"};
    ui::Label uHintLab{&uFrame, "uHintLab"};
    ui::PictureBox gFrame{&UsersFrame, "gFrame"};
    ui::PictureBox gPic{&gFrame, "gPic"};
    ui::Label gLab0{&gFrame, "gLab", 0};
    ui::TextBox gNameText{&gFrame, "gNameText"};
    ui::Label gLab1{&gFrame, "gLab", 1};
    ui::ComboBox gAccessCombo{&gFrame, "gAccessCombo"};
    ui::Label gLab2{&gFrame, "gLab", 2};
    ui::Label gLab3{&gFrame, "gLab", 3};
    ui::TextBox gDescText{&gFrame, "gDescText"};
    ui::CheckBox gOwnerCheck{&gFrame, "gOwnerCheck"};
    ui::CheckBox gBlockRootCheck{&gFrame, "gBlockRootCheck"};

    // The login page.
    ui::PictureBox LoginFrame{this, "LoginFrame"};
    ui::CheckBox lCheck0{&LoginFrame, "lCheck", 0};
    ui::CheckBox lCheck1{&LoginFrame, "lCheck", 1};
    ui::CheckBox lCheck2{&LoginFrame, "lCheck", 2};
    ui::Label lLab0{&LoginFrame, "lLab", 0};
    ui::TextBox lText0{&LoginFrame, "lText", 0};
    ui::CommandButton lPreviewButt{&LoginFrame, "lPreviewButt"};

    // The group page: the abilities of one group.
    ui::PictureBox GroupFrame{this, "GroupFrame"};
    ui::Label GroupLab0{&GroupFrame, "GroupLab", 0};
    ui::ComboBox GroupCombo{&GroupFrame, "GroupCombo"};
    ui::ListBox AbilitiesList{&GroupFrame, "AbilitiesList"};
    ui::Grid FeaturesList{&GroupFrame, "FeaturesList"};

    // The statistics page with the structure report and the optimiser.
    ui::PictureBox StatFrame{this, "StatFrame"};
    ui::CommandButton StatButt1{&StatFrame, "StatButt1"};
    ui::CommandButton StatButt2{&StatFrame, "StatButt2"};
    ui::CommandButton StatExportButt{&StatFrame, "StatExportButt"};
    ui::PictureBox StatInfo{&StatFrame, "StatInfo"};
    ui::Label StatLab2{&StatFrame, "StatLab2"};
    ui::TextBox StatText{&StatFrame, "StatText"};
    ui::Shape StatShape0{&StatFrame, "StatShape", 0};
    ui::Shape StatShape1{&StatFrame, "StatShape", 1};
    ui::Shape StatShape2{&StatFrame, "StatShape", 2};
    ui::Label StatL0{&StatFrame, "StatL", 0};
    ui::Label StatL1{&StatFrame, "StatL", 1};
    ui::Label StatL2{&StatFrame, "StatL", 2};

    // The backup page.
    ui::PictureBox CodeFrame{this, "CodeFrame"};
    ui::PictureBox BackupPic0{&CodeFrame, "BackupPic", 0};
    ui::CheckBox BackupCheck0{&CodeFrame, "BackupCheck", 0};
    ui::Label BackupLab0{&CodeFrame, "BackupLab", 0};
    ui::PictureBox BackupPic1{&CodeFrame, "BackupPic", 1};
    ui::CheckBox BackupCheck1{&CodeFrame, "BackupCheck", 1};
    ui::Label BackupLab1{&CodeFrame, "BackupLab", 1};
    ui::TextBox BackupText0{&CodeFrame, "BackupText", 0};
    ui::CheckBox BackupCheck2{&CodeFrame, "BackupCheck", 2};
    ui::CommandButton BackupButt0{&CodeFrame, "BackupButt", 0};
    ui::Label BackupLab2{&CodeFrame, "BackupLab", 2};

    // Public operations of the pages.
    void SetU(int16_t index);
    void SetG(int16_t index);
    void StructExportToFile(const QString& path);
    int32_t OptimizeDB(bool quiet);

    // The selected user and group (indexes into Users and Groups), and which pane shows.
    int16_t SelectedUser = -1;
    int16_t SelectedGroup = -1;
    bool UserPaneShown() const { return m_userPane; }
    // True while the statistics scan runs.
    bool Scanning() const { return m_scanning; }

    void TabStrip1_Click();
    void OkButt_Click();
    void ApplyButt_Click();
    void HelpButt_Click();
    void StatButt1_Click();
    void StatButt2_Click();
    void StatExportButt_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void BuildPages();
    void FillUserGroupTree();
    void ugList_NodeClick(ui::TreeNode* node);
    void NewItem(const QString& key);
    void DeleteShown();
    void uLogText_Change();
    void gNameText_Change();
    void uGroupCombo_Click();
    void uButt2_Click();
    void ShowPasswordMask();
    void ShowGroupFields();
    void LoadLoginPage();
    void GroupCombo_Click();
    void FillFeatures();
    void StoreFeatures();
    void FeaturesList_KeyPress(int& key);
    void FeaturesList_MouseUp();
    void LoadBackupPage();
    void BackupCheck_Click(int index);
    void BackupText_Change();
    void BackupButt_Click();
    void ShowBackupFolder();
    void ClearStatPage();
    void SetRunning(bool running);
    void WriteHeadAndForms();

    bool m_internalChange = false;
    bool m_userPane = false;
    bool m_scanning = false;
    bool m_optimizing = false;
};

// Shows the dialog modally at the page and unloads it afterwards.
void ShowDBPropsWindow(int16_t page);
// The dialog while it is loaded, else null.
DBProps* LoadedDBProps();
