#pragma once
// The report editor: every saved query of the open database in a tree by record type, and
// for the chosen one its name, folder, subfolders, sort order, distinct field and
// conditions. Every change goes into the query table at once; closing writes the database
// head and rebuilds the main window's query menu. As a chooser it has an OK button that
// hands back the chosen query. A window is made for each opening.
#include "windows/dialogs/rule_panel.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <map>

class ReportForm : public ui::Window {
public:
    ReportForm();

    // In: the query to show first (0 none); out after OK: the query chosen.
    int32_t QueryID = 0;
    // -1 every record type, otherwise only the queries of that form.
    int32_t FormFilter = -1;
    // The query shown (its slot in the query table, -1 none) and its rule set's slot.
    int16_t QueryIndex = -1;
    int16_t RuleSetIndex = -1;

    ui::TextBox actText{this, "actText"};
    ui::PictureBox BorderPic{this, "BorderPic"};
    ui::PictureBox qSepPic1{&BorderPic, "qSepPic", 1};
    ui::TreeView RepList{&BorderPic, "RepList"};
    ui::CommandButton qButt0{&BorderPic, "qButt", 0};
    ui::DropDownButton qButt1{&BorderPic, "qButt", 1};
    ui::CommandButton qButt2{&BorderPic, "qButt", 2};

    ui::Label Label1{this, "Label1"};
    ui::TextBox NameText{this, "NameText"};
    ui::Label RepIDLab{this, "RepIDLab"};
    ui::PictureBox qSepPic0{this, "qSepPic", 0};
    ui::TabStrip TabStrip1{this, "TabStrip1"};
    ui::PictureBox RepFrame{this, "RepFrame"};
    ui::Label Label2{&RepFrame, "Label2"};
    ui::CommandButton FolderButt{&RepFrame, "FolderButt"};
    ui::CheckBox SubCheck{&RepFrame, "SubCheck"};
    ui::Label Label5{&RepFrame, "Label5"};
    ui::CommandButton SortButt{&RepFrame, "SortButt"};
    ui::CheckBox DistinctCheck{&RepFrame, "DistinctCheck"};
    ui::ComboBox DistinctCombo{&RepFrame, "DistinctCombo"};
    ui::Label Label4{&RepFrame, "Label4"};
    RulePanel Rules{&RepFrame};

    ui::CommandButton TestButt{this, "TestButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};

    // Prepares the dialog for an opening (the change of actText).
    void Prepare();
    void FillQueryTree();
    void ShowQuery();
    void SelectFirstQuery();
    // A new query: a copy of the shown one (asked for its name), or through the wizard.
    void NewQuery(bool copy);
    void DeleteShownQuery();

    void RepList_NodeClick(ui::TreeNode* node);
    void NameText_Change();
    void FolderButt_Click();
    void SubCheck_Click();
    void SortButt_Click();
    void DistinctCheck_Click();
    void DistinctCombo_Change();
    void TestButt_Click();
    void OkButt_Click();
    void CancelButt_Click();
    void HelpButt_Click();

    // The options the dialog holds without a control, as shown: a check value (0..2; a
    // stored value it cannot show reads as unticked), the window list's position, the record
    // limit's box text.
    int HeldCheck(const QString& key) const;
    QString HeldText(const QString& key) const;
    // A held option changed as by its control: its key is written into the shown query.
    void ChangeHeldOption(const QString& key, const QString& shown);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void AddQueryNode(int i);
    void ReadHeldOptions(const QString& params);
    void WriteHeldOption(const QString& key);
    void ShowDistinctField(const QString& params);
    void WriteDistinct();
    void ShowRuleSet();
    QString* ShownParams();

    bool m_showing = false;
    std::map<QString, QString> m_held;
};

// The report editor (chooseMode false: Close and Test) or chooser (OK; the caption when one
// is given); the query ID the dialog holds when it closes, 0 when the user may not use it.
int32_t ShowReportDialog(int32_t queryID, bool chooseMode, const QString& caption, int32_t formID);
