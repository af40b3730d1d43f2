#pragma once
// The import and export dialog: one window that opens an outside file (a spreadsheet, a CSV
// file, an SQLite or Access file, an ODBC data-source file), takes one of its tables, ties its
// columns to the fields of a record type and moves the rows into new records of a folder
// (import) or the records of a folder or record source into new rows (export). Its setup is
// saved as a preset of the database and repeated without the window by the preset's ID.
// Callers set IsImport, call Init, show it modally or call ImEx, then CloseExtDB, and read the
// count.
#include "exchange/im_ex.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

inline constexpr int kImFieldMapSize = 8001;

class ImForm : public ui::Window {
public:
    ImForm();
    ~ImForm() override;

    bool IsImport = true;
    int32_t ImportedCount = 0;
    int32_t ExportedCount = 0;
    // For each column by position, the field it is tied to (0 none).
    std::vector<int32_t> FieldMap = std::vector<int32_t>(kImFieldMapSize, 0);
    int16_t CurFormIndex = -1;

    void Init(const QString& file, int32_t presetID);
    void ImEx();
    void CloseExtDB();
    bool CheckMapping();
    void RefreshMapList();
    void LoadPreset(int32_t index, bool keepFile);
    // Whether a transfer can start now (the table was accepted).
    bool Ready() const { return ImExButt.Enabled(); }
    // The setup the controls hold now.
    ImExSetup CurrentSetup() const;
    // The table's rows as far as counted (-1 while counting).
    int64_t RowCount() const { return m_rowCount; }

    // General page.
    ui::TabStrip MainTab{this, "MainTab"};
    ui::Frame GenFrame{this, "GenFrame"};
    ui::Frame AdvFrame{this, "AdvFrame"};
    ui::Label ImFromPic{&GenFrame, "ImFromPic"};
    ui::Label Label1{&GenFrame, "Label1"};
    ui::TextBox DBText{&GenFrame, "DBText"};
    ui::CommandButton DBButt{&GenFrame, "DBButt"};
    ui::Label Label2{&GenFrame, "Label2"};
    ui::ComboBox TablesCombo{&GenFrame, "TablesCombo"};
    ui::Label InfoLab{&GenFrame, "InfoLab"};
    ui::Label ErrLab{&GenFrame, "ErrLab"};
    ui::Label ImToPic{&GenFrame, "ImToPic"};
    ui::Label Label3{&GenFrame, "Label3"};
    ui::ComboBox FormsCombo{&GenFrame, "FormsCombo"};
    ui::TextBox ImToRootText{&GenFrame, "ImToRootText"};
    ui::CommandButton WhereButt{&GenFrame, "WhereButt"};
    ui::Label imFieldsPic{&GenFrame, "imFieldsPic"};
    ui::Label Label4{&GenFrame, "Label4"};
    ui::TreeView ImList{&GenFrame, "ImList"};
    ui::ControlArray<ui::Label> TipLab{&GenFrame, "TipLab", 0};
    // Advanced page.
    ui::Label AdvTitlePic{&AdvFrame, "AdvTitlePic"};
    ui::CheckBox ClearCheck{&AdvFrame, "ClearCheck"};
    ui::CheckBox NoMsgCheck{&AdvFrame, "NoMsgCheck"};
    ui::CheckBox ScriptCheck{&AdvFrame, "ScriptCheck"};
    ui::CommandButton ScriptButt{&AdvFrame, "ScriptButt"};
    // The frame of the window.
    ui::CommandButton psetButt{this, "psetButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton ImExButt{this, "ImExButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::Frame WaitFrame{this, "WaitFrame"};
    ui::Label WaitLab{&WaitFrame, "WaitLab"};
    ui::Menu mnuPresets{this, "mnuPresets"};
    ui::Menu mnupSave{&mnuPresets, "mnupSave"};
    ui::Menu mnupLoad{&mnuPresets, "mnupLoad"};
    ui::Menu mnuPDel{&mnuPresets, "mnuPDel"};
    ui::ImageList MapIcons{this, "MapIcons"};
    ui::TimerControl CountTimer{this, "CountTimer"};

    void DBButt_Click();
    void TablesCombo_Click();
    void FormsCombo_Change();
    void WhereButt_Click();
    void MainTab_Click();
    void CancelButt_Click();
    void ScriptCheck_Click();
    void ScriptButt_Click();
    void ImList_DblClick();
    void psetButt_Click();
    void mnupSave_Click();
    void mnupLoad_Click();
    void mnuPDel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void OpenExtDB();
    bool PrepareTable(bool keepRecordType);
    void ShowFarSide();
    void ShowRowCount();
    bool AskXlsxRewrite();
    // False when the run stopped early and kept nothing.
    bool RunImport();
    bool RunExport();
    void ShowRunError(const ImExResult& result, int group);

    QString m_file;  // DBText's Tag: the outside file's full path
    bool m_ready = false;
    int64_t m_rowCount = -1;
    OutsideRowCounter m_counter;
    std::set<QString> m_xlsxAsked;
};

// The dialog, made at the first use and kept while the program runs.
ImForm& ImportExportForm();

// The dialog in import or export mode with the outside file and preset ID: shown modally
// when show, else its transfer runs at once without it. The records or rows transferred.
int32_t RunImportExportDialog(bool import, const QString& file, int32_t presetID, bool show);

// The preset chooser and the multiple delete of the presets menu.
int32_t ChooseImportDefinition(bool importFlag, int32_t currentID);
void DeleteImportDefinitions(bool importFlag);
