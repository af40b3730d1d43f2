#pragma once
// The folder and record picker: a folder (folder mode) or one or several records of the
// folders (records mode), shaped by the caller's "inputrec_" settings. Each question gets a
// fresh window; the launchers read the answer and the cancel mark and unload it.
#include "engine/model/model_types.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"

#include <QString>

#include <array>
#include <cstdint>

class SelectRootForm : public ui::Window {
public:
    SelectRootForm();

    ui::TreeView RootList{this, "RootList"};
    ui::ComboBox RootCombo{this, "RootCombo"};
    ui::Label RootComboLab{this, "RootComboLab"};
    ui::Grid RecordList{this, "RecordList"};
    ui::TextBox QueryText{this, "QueryText"};
    ui::Label QueryLab{this, "QueryLab"};
    ui::Label CommentLab{this, "CommentLab"};
    ui::CommandButton NewRootButt{this, "NewRootButt"};
    ui::CommandButton NewRecButt{this, "NewRecButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    int32_t ShownRootID = 0;
    QString ResultText;
    int32_t PendingIndex = 0;
    bool RequireRecordFolder = false;

    void Init(int32_t startRootID, int32_t recordID, bool recordsMode, bool manyRecords, int32_t recordFormID,
              bool allowNew, const QString& settings, const QString& idList);
    void FillRootCombo(int32_t rootID, int32_t level);
    void SetVarRootCaption();

    void NodeClick(ui::TreeNode* node);
    void OkButt_Click();
    void CancelButt_Click();
    void NewRootButt_Click();
    void NewRecButt_Click();
    void QueryText_KeyPress(int& key);
    void RootList_DblClick();
    void RecordList_DblClick();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void AddChildNodes(int32_t rootID);
    void AddGrandchildNodes(int32_t rootID);
    void ApplyRecordListStyle(const QString& styleText);
    void FillRecordsOfFolder(const RootData& root);
    bool m_recordsMode = false;
    int32_t m_recordFormID = -1;
    QString m_settings;
    bool m_folderTreeHidden = false;
    bool m_manyRecords = false;
    bool m_queryAllowed = false;
    bool m_commentShown = false;
    bool m_rootComboShown = false;
    QString m_tableStyleText;
    double m_treeX = 0, m_treeY = 0;
};

// The state shared by every record choice, in memory only.
struct PickerState {
    std::array<RecordData, 17> PendingRecords{};
    int32_t PendingRecordDepth = 0;
    QString VarRootChoice;
    // The record input dialog's last window size in twips, 0 until it was first shown.
    double LastInputWidth = 0, LastInputHeight = 0;
    // The cancel mark after any picker: "1" cancelled, "0" accepted, "" replayed.
    QString CancelMark;
};
PickerState& Pickers();
void ResetPickers();

// A folder; the start ID after a cancel. Without allowTop the top folder is refused.
int32_t SelectRoot(int32_t startRootID, const QString& caption, bool allowTop, bool requireRecordFolder,
                   const QString& settings);
// A folder ID as text, or "vari" + a variable name; current after a cancel.
QString SelectRootAllowVar(const QString& current);
// One record ID, or with manyRecords the IDs joined by CR LF; the preselected ID after a cancel.
QString InputRecordIntoRoot(int32_t preselectRecordID, const RecordData& pendingRecord, int32_t recordFormID,
                            int32_t startRootID, bool manyRecords, bool allowNew, const QString& settings,
                            const QString& idList);
QString InputRecordOneOnly(const RecordData& pendingRecord, int32_t recordFormID, int32_t startRootID,
                           bool allowNew, const QString& settings, const QString& idList);
