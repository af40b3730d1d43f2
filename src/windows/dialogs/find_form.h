#pragma once
// The find dialog: records under a folder found by words, listed with the passages that
// matched, and the matched word replaced in chosen records. One window for the program's
// life, shown modeless over the main window; closing only hides it.
#include "data/find_search.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <vector>

class FindForm : public ui::Window {
public:
    FindForm();

    ui::TextBox WhatText{this, "WhatText"};
    ui::ControlArray<ui::Label> FindLab{this, "FindLab", 0};
    ui::CommandButton AndOrButt{this, "AndOrButt"};
    ui::TextBox ReplaceText{this, "ReplaceText"};
    ui::CommandButton ReplaceButt{this, "ReplaceButt"};
    ui::Frame FindFrame1{this, "FindFrame1"};
    ui::Label FolderLab{&FindFrame1, "FolderLab"};
    ui::CommandButton FolderButt{&FindFrame1, "FolderButt"};
    ui::CommandButton FolderButt2{&FindFrame1, "FolderButt2"};
    ui::CheckBox SubDirCheck{&FindFrame1, "SubDirCheck"};
    ui::Label FindLab2{&FindFrame1, "FindLab2"};
    ui::ComboBox FormsCombo{&FindFrame1, "FormsCombo"};
    ui::Label FindLab4{&FindFrame1, "FindLab4"};
    ui::ComboBox FieldsCombo{&FindFrame1, "FieldsCombo"};
    ui::Frame FindFrame2{this, "FindFrame2"};
    ui::CheckBox WholeCheck{&FindFrame2, "WholeCheck"};
    ui::CheckBox CaseCheck{&FindFrame2, "CaseCheck"};
    // Among the options: beside the find text the frames stand where the replace line goes.
    ui::CheckBox ReplaceCheck{&FindFrame2, "ReplaceCheck"};
    ui::Label FindILab{this, "FindILab"};
    ui::Label FindNLab{this, "FindNLab"};
    ui::Grid FindGrid{this, "FindGrid"};
    ui::CommandButton StartButt{this, "StartButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton ReportButt{this, "ReportButt"};
    // The drop-down menus of the two menu buttons; never on a menu bar.
    ui::Menu AndOrMenu{this, "AndOrMenu", "AndOr"};
    ui::MenuArray AndOrItem{&AndOrMenu, "AndOrItem", "AND"};
    ui::Menu ReplaceMenu{this, "ReplaceMenu", "Replace"};
    ui::MenuArray ReplaceItem{&ReplaceMenu, "ReplaceItem", "all"};

    bool InitOnActivate = false;
    bool IncludeSubfolders = true;
    int32_t StartFolderId = kTopRootID;
    FindState Search;

    void SetElements();
    void StartButt_Click();
    // key "all" or "sel"
    void Replace(const QString& key);
    void ReportButt_Click();
    void FormsCombo_Click();
    void FolderButt_Click();
    void FolderButt2_Click();
    void AndOr(const QString& op);
    void FindGrid_DblClick();
    void FindGrid_RightClick();
    bool Running() const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void SearchOne(RecordData& record);
    QString ResultsStyle() const;
};

// The one find dialog, loaded on first use.
FindForm& FindDialog();
bool FindDialogLoaded();
// The records found are of the database let go: the window forgets them and goes.
void ForgetFindResults();
// Shows the dialog for the folder; text other than "[skip]" becomes the find text.
void ShowFindDialog(int32_t folderID, const QString& text);
