/*
 * Drives one dialog that moves rows between a table of an outside file and the records of the
 * model, in either direction. Init sets the mode's texts and defaults, OpenExtDB opens the file
 * and fills the table list, and PrepareTable accepts or refuses the chosen table and builds the
 * column list. Double-clicks or a preset then fill FieldMap, and ImEx checks it and hands
 * CurrentSetup to the import or export engine. The open database and its reader live in the shared
 * ExternalDbConnection state, not in the window, so CloseExtDB has to release them. The tags of
 * WhereButt and ScriptButt hold the folder or source and the script. IsImport must be set before
 * Init, because captions, tags and checks depend on it.
 */
#include "windows/exchange/im_form.h"

#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/folder_moves.h"
#include "engine/engine_hooks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "engine/users/users_login.h"
#include "exchange/outside_databases.h"
#include "platform/ui/ui_core.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/script_launchers.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QStyle>

#include <algorithm>

namespace {

// Both pages and the headings on them use this width, so a change here keeps them aligned.
constexpr double kPageWidth = 7320;

// Spans the label over the full page width at the given height and makes it bold. The font is
// read, changed and set again, so its family and size stay as they were.
void Header(ui::Label& label, double top)
{
    label.Move(0, top, kPageWidth, 285);
    QFont f = label.Font();
    f.setBold(true);
    label.SetFont(f);
}

QString Flag(const ui::CheckBox& box)
{
    return box.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0");
}

// Takes a flag as a preset stores it: "1" ticks the box, "0" clears it, and any other nonzero
// number ticks it too.
void SetFlag(ui::CheckBox& box, const QString& value)
{
    box.SetValue(ValD(value) != 0 ? ui::vbChecked : ui::vbUnchecked);
}

// Judges by the text after the last dot, ignoring case: "Book.XLSX" passes, "book.xlsx.csv" does
// not.
bool IsXlsx(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ImForm::ImForm() : ui::Window(QStringLiteral("ImForm"))
{
    // Form_Load and Init address the tips 0 to 2, so the two further elements have to exist before
    // either runs.
    TipLab.Load(1);
    TipLab.Load(2);
    DBButt.Click = [this] { DBButt_Click(); };
    TablesCombo.Click = [this] { TablesCombo_Click(); };
    FormsCombo.Click = [this] { FormsCombo_Change(); };
    WhereButt.Click = [this] { WhereButt_Click(); };
    MainTab.Click = [this] { MainTab_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    ScriptCheck.Click = [this] { ScriptCheck_Click(); };
    ScriptButt.Click = [this] { ScriptButt_Click(); };
    ImList.DblClick = [this] { ImList_DblClick(); };
    ImExButt.Click = [this] { ImEx(); };
    psetButt.Click = [this] { psetButt_Click(); };
    mnupSave.Click = [this] { mnupSave_Click(); };
    mnupLoad.Click = [this] { mnupLoad_Click(); };
    mnuPDel.Click = [this] { mnuPDel_Click(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("importing.htm")); };
    CountTimer.Timer = [this] { ShowRowCount(); };
}

// The connection state outlives the window, so the file and the background count are let go here.
ImForm::~ImForm()
{
    CloseExtDB();
}

// Sets up what is the same for import and export: fixed captions, styles and layout. Whatever
// depends on IsImport is left to Init, which runs again at each use of the kept window.
void ImForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    mnuPresets.SetVisible(false);
    CancelButt.SetCaption(GetText(8, 0));
    CancelButt.SetCancel(true);
    HelpButt.SetCaption(GetText(5, 0));
    MainTab.Add(0, QStringLiteral("main"), GetText(334, 0));
    MainTab.Add(0, QStringLiteral("adv"), GetText(334, 1));
    AdvTitlePic.SetCaption(GetText(334, 1));
    Label1.SetCaption(GetText(340, 2));
    Label2.SetCaption(GetText(340, 3));
    ScriptCheck.SetCaption(GetText(332, 2));
    Label4.SetCaption(GetText(345, 2));
    psetButt.SetCaption(GetText(352, 0));
    mnupSave.SetCaption(GetText(352, 1));
    mnupLoad.SetCaption(GetText(352, 2));
    mnuPDel.SetCaption(GetText(352, 3));
    ScriptButt.SetCaption(GetText(1350, 2));
    DBButt.SetCaption(QStringLiteral("..."));
    WhereButt.SetCaption(QStringLiteral("..."));
    // The file name and the folder text are only displays. The values behind them are m_file and
    // the tag of WhereButt, so typing here would change nothing that a run reads.
    DBText.SetLocked(true);
    ImToRootText.SetLocked(true);
    TablesCombo.SetStyle(2);
    FormsCombo.SetStyle(2);
    MapIcons.Add(QStringLiteral("dbnext"),
                 QApplication::style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16).toImage());
    ImList.SetImageList(&MapIcons);

    MainTab.Move(120, 120, 7560, 5880);
    GenFrame.Move(240, 540, kPageWidth, 5340);
    AdvFrame.Move(240, 540, kPageWidth, 5340);
    GenFrame.SetBorderStyle(0);
    AdvFrame.SetBorderStyle(0);
    // The source.
    Header(ImFromPic, 0);
    Label1.Move(120, 400, 1000, 255);
    DBText.Move(1200, 360, 5400, 315);
    DBButt.Move(6720, 360, 480, 315);
    Label2.Move(120, 790, 1000, 255);
    TablesCombo.Move(1200, 750, 6000, 315);
    InfoLab.Move(1200, 1130, 6000, 255);
    // Shares its place with InfoLab; PrepareTable never leaves both visible.
    ErrLab.Move(1200, 1130, 6000, 255);
    ErrLab.SetForeColor(ui::Color(0x0000C0));
    TipLab(0).Move(120, 1420, 7080, 255);
    // The target or the records.
    Header(ImToPic, 1740);
    Label3.Move(120, 2140, 3300, 255);
    FormsCombo.Move(3480, 2100, 3720, 315);
    ImToRootText.Move(120, 2500, 6480, 315);
    WhereButt.Move(6720, 2500, 480, 315);
    TipLab(1).Move(120, 2880, 7080, 255);
    // The mapping.
    Header(imFieldsPic, 3200);
    Label4.Move(120, 3540, 7080, 255);
    ImList.Move(120, 3800, 7080, 1200);
    TipLab(2).Move(120, 5040, 7080, 255);
    for (int i = 0; i < 3; ++i)
        TipLab(i).SetVisible(true);
    // The advanced page.
    Header(AdvTitlePic, 0);
    ClearCheck.Move(240, 480, 6840, 300);
    NoMsgCheck.Move(240, 840, 6840, 300);
    ScriptCheck.Move(240, 1200, 6840, 300);
    ScriptButt.Move(480, 1560, 2200, 375);
    // The frame.
    psetButt.Move(120, 6120, 1560, 375);
    HelpButt.Move(2880, 6120, 1500, 375);
    ImExButt.Move(4500, 6120, 1500, 375);
    CancelButt.Move(6120, 6120, 1560, 375);
    WaitFrame.Move(1800, 2640, 4200, 900);
    WaitLab.Move(240, 300, 3720, 300);
    WaitLab.SetAlignment(2);
    // The timer only polls the row counter. It stays off until PrepareTable has started a count.
    CountTimer.SetInterval(100);
    CountTimer.SetEnabled(false);
    Move((ui::ScreenWidth() - 7905) / 2, (ui::ScreenHeight() - 7095) / 2, 7905, 7095);
}

// Resets the kept window for a new use, then opens the file and applies the preset. The tag of
// WhereButt is set before the file is opened, because PrepareTable ends by showing what that tag
// stands for.
void ImForm::Init(const QString& file, int32_t presetID)
{
    DBText.SetText(QString());
    ImToRootText.SetText(QString());
    ImportedCount = 0;
    ExportedCount = 0;
    FillFormList(FormsCombo, -1, false);
    if (FormsCombo.ListCount() > 0)
        FormsCombo.SetListIndex(0);
    WaitFrame.SetVisible(false);
    WaitLab.SetCaption(GetText(815, 0));
    ImList.SetVisible(false);
    ScriptButt.SetTag(QString());
    ScriptCheck.SetValue(ui::vbUnchecked);
    ScriptCheck.SetVisible(!IsImport);
    ScriptButt.SetVisible(!IsImport);
    ScriptButt.SetEnabled(false);
    NoMsgCheck.SetCaption(GetText(342, 2));
    const ModelState& m = Model();
    if (IsImport) {
        // An import's tag is a plain folder ID, here the current folder. An export's tag is "rg"
        // followed by a record source, and ShowFarSide tells the two apart by that prefix.
        WhereButt.SetTag(QString::number(m.RootNow.ID));
        ImFromPic.SetCaption(GetText(340, 1));
        ImToPic.SetCaption(GetText(345, 0));
        imFieldsPic.SetCaption(GetText(332, 0));
        SetCaption(GetText(340, 0));
        ImExButt.SetCaption(GetText(344, 0));
        ClearCheck.SetCaption(GetText(336, 1));
        Label3.SetCaption(GetText(345, 1));
    } else {
        WhereButt.SetTag(QStringLiteral("rg0"));
        ImFromPic.SetCaption(GetText(346, 0));
        ImToPic.SetCaption(GetText(346, 1));
        imFieldsPic.SetCaption(GetText(332, 1));
        SetCaption(GetText(346, 2));
        ImExButt.SetCaption(GetText(344, 1));
        // 336/0 already names the first-version import of the File menu.
        ClearCheck.SetCaption(GetText(336, 2));
        Label3.SetCaption(GetText(345, 5));
    }
    for (int i = 0; i < 3; ++i)
        TipLab(i).SetCaption(GetText(IsImport ? 331 : 333, i));
    MainTab.SetSelectedItem(1);
    // Called directly so that the visible frame agrees with the selected tab.
    MainTab_Click();
    // m_file survives CloseExtDB, so the file of the former use is opened again. With no such file
    // this call puts the controls into their empty state. A file given by the caller then replaces
    // it.
    OpenExtDB();
    if (!file.isEmpty()) {
        m_file = file;
        OpenExtDB();
    }
    // Preset ID 0 means no preset. When the caller named a file, it wins over the one stored in
    // the preset; the preset then supplies only the table, record type, mapping and options.
    const int32_t index = FindImportDefinition(presetID);
    if (presetID != 0 && index >= 0)
        LoadPreset(index, !file.isEmpty());
    // Saving and deleting presets need full access; loading one does not.
    const bool full = CheckFullAccess(false);
    mnupSave.SetEnabled(full);
    mnuPDel.SetEnabled(full);
    mnupLoad.SetEnabled(true);
}

// Opens m_file into the shared connection and lists its tables. On failure the table list is
// emptied and disabled, and PrepareTable(false) runs so that the error label and the start button
// follow.
void ImForm::OpenExtDB()
{
    ExternalDbState& ext = ExternalDbConnection();
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile()) {
        DBText.SetText(QString());
        Label2.SetEnabled(false);
        TablesCombo.Clear();
        TablesCombo.SetEnabled(false);
        PrepareTable(false);
        return;
    }
    // Must come before the name is shown, since CloseExtDB also clears DBText. It ends the count
    // and the reader of the previous file as well.
    CloseExtDB();
    DBText.SetText(GetFileName(m_file));
    OutsideError error;
    // The format's connect type names the driver; the file's own bytes decide in the end.
    DataFormatIndexFor(m_file);
    ext.Database = OpenOutsideDatabase(m_file, &error);
    QStringList tables;
    if (ext.Database)
        tables = ext.Database->TableNames();
    if (!ext.Database || tables.isEmpty()) {
        // Read before the reset below, because the description belongs to the database object. If
        // opening gave no object, the error filled in by OpenOutsideDatabase is used instead.
        const QString why = ext.Database ? ext.Database->LastError().Description : error.Description;
        ext.Database.reset();
        ShowMessage(GetText(510, 0) + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                    kMsgCritical);
        // LoadPreset takes an empty DBText as the sign that no file is open.
        DBText.SetText(QString());
        Label2.SetEnabled(false);
        TablesCombo.Clear();
        TablesCombo.SetEnabled(false);
        PrepareTable(false);
        return;
    }
    TablesCombo.Clear();
    for (const QString& t : tables)
        TablesCombo.AddItem(t);
    Label2.SetEnabled(true);
    TablesCombo.SetEnabled(true);
    // Choosing the first table prepares it; a new file takes the first record type again.
    m_ready = false;
    TablesCombo.SetListIndex(-1);
    if (FormsCombo.ListCount() > 0)
        FormsCombo.SetListIndex(0);
    // The step through -1 prepares nothing, as TablesCombo_Click ignores a negative index. The
    // record type is chosen before this line because the click handler calls PrepareTable(true),
    // which keeps the record type it finds.
    TablesCombo.SetListIndex(0);
}

// Opens the selected table and runs the checks in turn; the first that fails leaves its text in
// error. Only a table that passes all of them enables ImExButt, which ImEx and Ready read as
// permission to start. Every call drops the former reader and count first, so nothing of the
// previous table remains if a check fails.
bool ImForm::PrepareTable(bool keepRecordType)
{
    ExternalDbState& ext = ExternalDbConnection();
    m_counter.Stop();
    CountTimer.SetEnabled(false);
    m_rowCount = -1;
    ext.Recordset.reset();
    ext.Connected = false;
    bool ready = false;
    QString error;
    const QString table =
        TablesCombo.ListIndex() >= 0 ? TablesCombo.List(TablesCombo.ListIndex()) : QString();
    if (m_file.isEmpty()) {
        error = GetText(341, 5);
    } else if (TablesCombo.ListIndex() < 0 || !ext.Database) {
        error = GetText(341, 4);
    } else {
        ext.Recordset = ext.Database->OpenTable(table);
        ext.Table = table;
        if (!ext.Recordset || !ext.Recordset->MoveFirst()) {
            error = ReplaceStar(GetText(341, 0), table);
        } else {
            ext.Connected = true;
            const std::vector<OutsideColumn>& columns = ext.Recordset->Columns();
            if (columns.empty()) {
                error = GetText(341, 1);
            } else if (static_cast<int>(columns.size()) > kImFieldMapSize) {
                // Refused before the loop below, which writes one FieldMap slot per column: 8001
                // columns fit, 8002 would run past the end.
                error = ReplaceStar(GetText(341, 0), table);
            } else {
                ImList.Clear();
                for (size_t i = 0; i < columns.size(); ++i) {
                    // The key carries the column's position, so the third column gets "ffff2" and
                    // ImList_DblClick reads 2 back from it. The tag keeps the bare column name,
                    // because RefreshMapList rewrites the visible text.
                    ui::TreeNode* node =
                        ImList.AddRoot(QStringLiteral("ffff") + QString::number(i), columns[i].Name);
                    node->SetTag(columns[i].Name);
                    // Preparing a table unties its columns, so a saved mapping can be put in only
                    // after this method has run.
                    FieldMap[i] = 0;
                }
                if (!keepRecordType && FormsCombo.ListCount() > 0)
                    FormsCombo.SetListIndex(0);
                // Called directly because the new nodes need their mapping text even when the
                // record type has not changed.
                FormsCombo_Change();
                if (!IsImport && ext.Database->ReadOnly()) {
                    // Access files and old workbooks are read only here.
                    error = ReplaceStar(GetText(357, 0), GetFileName(m_file));
                } else if (IsImport && ext.Recordset->Eof()) {
                    // Only an import needs a row to read; an export may start with an empty table.
                    error = GetText(341, 1);
                } else {
                    ready = true;
                }
            }
        }
    }
    m_ready = ready;
    if (ready) {
        ImExButt.SetEnabled(true);
        ImList.SetVisible(true);
        TipLab(2).SetVisible(true);
        ErrLab.SetVisible(false);
        InfoLab.SetVisible(IsImport);
        if (IsImport) {
            // Opening reads the columns and the first row; the rows are counted aside. Without a
            // count the label says only that the table is ready.
            InfoLab.SetCaption(GetText(339, 0));
            // The counter works from the file path and table name, apart from the reader opened
            // above. ShowRowCount collects its result.
            if (m_counter.Start(m_file, table)) {
                InfoLab.SetCaption(GetText(357, 2));
                CountTimer.SetEnabled(true);
            }
        }
    } else {
        ErrLab.SetCaption(error);
        ErrLab.SetVisible(true);
        TipLab(2).SetVisible(false);
        ImList.SetVisible(false);
        ImExButt.SetEnabled(false);
        InfoLab.SetVisible(false);
    }
    ShowFarSide();
    return ready;
}

// Runs at each timer tick and returns at once until the count is done, so the window does not wait
// for it. A negative result leaves the caption without a number.
void ImForm::ShowRowCount()
{
    if (!m_counter.Running() || !m_counter.Done())
        return;
    CountTimer.SetEnabled(false);
    m_rowCount = m_counter.Wait();
    m_counter.Stop();
    if (m_rowCount >= 0)
        InfoLab.SetCaption(GetText(339, 0) + QStringLiteral(" ") + GetText(339, 1) + QStringLiteral(" ") +
                           QString::number(m_rowCount));
    else
        InfoLab.SetCaption(GetText(339, 0));
}

// Turns the tag into readable text. "rg0" is described as source "0", with a fixed text if that
// gives nothing, while "57" becomes the path of folder 57. A number outside the 32-bit range is
// treated as 0.
void ImForm::ShowFarSide()
{
    const QString tag = WhereButt.Tag();
    if (tag.startsWith(QLatin1String("rg"))) {
        QString text = DescribeParamValue(120, tag.mid(2));
        // A source without its code takes the selected rows, which the list names so.
        if (text.isEmpty() && ValD(tag.mid(2)) == 0)
            text = GetText(3990, 3);
        ImToRootText.SetText(text);
    } else
        ImToRootText.SetText(GetRootPath(CheckedInt32(ValD(tag)).value_or(0), false));
}

void ImForm::DBButt_Click()
{
    const QString chosen = StartupCalls().AskOpenFile(DataFormatFilter(), QString(), false, m_file);
    // Both an empty answer and the word "cancel" leave the present file open.
    if (chosen.isEmpty() || chosen == QLatin1String("cancel"))
        return;
    if (!QFileInfo(chosen).isFile()) {
        ShowMessage(GetText(342, 0), kMsgExclamation);
        return;
    }
    m_file = chosen;
    OpenExtDB();
}

void ImForm::TablesCombo_Click()
{
    // Passing true keeps the chosen record type when the user moves to another table. The mapping
    // is still cleared, as the columns differ.
    if (TablesCombo.ListIndex() >= 0)
        PrepareTable(true);
}

// Field IDs belong to one record type, so a change of type unties every column. A repeated call
// with the same type keeps the mapping. CurFormIndex is the position in the model's forms, found
// through the ID in the item data, and not the position in the combo box.
void ImForm::FormsCombo_Change()
{
    const int at = FormsCombo.ListIndex();
    const int16_t index = at >= 0 ? static_cast<int16_t>(GetFormIndex(FormsCombo.ItemData(at))) : -1;
    if (index != CurFormIndex) {
        std::fill(FieldMap.begin(), FieldMap.end(), 0);
        CurFormIndex = index;
    }
    RefreshMapList();
}

// Rewrites each line from FieldMap, for example "Name  <->  Title" for a column Name tied to a
// field Title. It also repairs the map: a field that the current record type lacks is set back to
// 0 through the reference.
void ImForm::RefreshMapList()
{
    const ModelState& m = Model();
    const FormDef* form = CurFormIndex >= 0 ? &m.Forms[static_cast<size_t>(CurFormIndex)] : nullptr;
    const std::vector<ui::TreeNode*> nodes = ImList.Nodes();
    for (size_t n = 0; n < nodes.size() && n < FieldMap.size(); ++n) {
        ui::TreeNode* node = nodes[n];
        QString line = node->Tag() + QStringLiteral("  <->  ");
        int32_t& field = FieldMap[n];
        if (field != 0 && (!form || !FormHasField(form->ID, field)))
            field = 0;
        if (field != 0) {
            const ElementDef* element = nullptr;
            for (const ElementDef& e : form->Elements)
                if (e.ID == field)
                    element = &e;
            line += element ? element->Name : QString();
            node->SetImage(QStringLiteral("dbnext"));
        } else {
            line += GetText(357, 4);
            node->SetImage(QString());
        }
        node->SetText(line);
    }
}

void ImForm::ImList_DblClick()
{
    ui::TreeNode* node = ImList.SelectedItem();
    if (!node || CurFormIndex < 0)
        return;
    // The key holds the column's position, which is also its index in FieldMap.
    const int column = static_cast<int>(KeyToId(node->Key()));
    if (column < 0 || column >= static_cast<int>(FieldMap.size()))
        return;
    const int32_t formID = Model().Forms[static_cast<size_t>(CurFormIndex)].ID;
    const int32_t field =
        BuildFieldList(formID, FieldMap[static_cast<size_t>(column)], QString(), QString(), QString(), -1);
    // A field may be tied to one column only. If field 12 sits on column 0 and is now picked for
    // column 3, column 0 becomes 0 before column 3 receives 12. A result of 0 just unties the
    // clicked column.
    if (field != 0)
        std::replace(FieldMap.begin(), FieldMap.end(), field, 0);
    FieldMap[static_cast<size_t>(column)] = field;
    RefreshMapList();
}

// One tied column is enough. Only slots that have a line in the list are looked at, as FieldMap is
// far longer than most tables are wide. The message differs when the check runs without the window
// showing.
bool ImForm::CheckMapping()
{
    const int n = std::min<int>(ImList.NodeCount(), static_cast<int>(FieldMap.size()));
    for (int i = 0; i < n; ++i)
        if (FieldMap[static_cast<size_t>(i)] != 0)
            return true;
    ShowMessage(GetText(337, Visible() ? 0 : 1), kMsgExclamation);
    return false;
}

void ImForm::WhereButt_Click()
{
    if (IsImport) {
        const int32_t start = CheckedInt32(ValD(WhereButt.Tag())).value_or(0);
        WhereButt.SetTag(QString::number(SelectRoot(start, QString(), false, true, QString())));
    } else {
        QString previous;
        // The prefix is cut off before the source is edited and put back after, so the tag keeps
        // the form that ShowFarSide and the export setup expect.
        WhereButt.SetTag(QStringLiteral("rg") +
                         EnterParamValue(120, WhereButt.Tag().mid(2), QString(), previous, QString()));
    }
    ShowFarSide();
}

void ImForm::MainTab_Click()
{
    const QString key = MainTab.Key(MainTab.SelectedItem());
    GenFrame.SetVisible(key == QLatin1String("main"));
    AdvFrame.SetVisible(key == QLatin1String("adv"));
}

// Only the button follows the tick; the script in its tag stays when the box is cleared.
// LoadPreset calls this after setting the box.
void ImForm::ScriptCheck_Click()
{
    ScriptButt.SetEnabled(ScriptCheck.Value() == ui::vbChecked);
}

void ImForm::ScriptButt_Click()
{
    // The button's tag is where the script is kept; CurrentSetup reads it from there.
    ScriptButt.SetTag(EditScript(ScriptButt.Tag(), QString()));
}

void ImForm::CancelButt_Click()
{
    CloseExtDB();
    Hide();
}

void ImForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only a close from the window's own control menu is turned into hiding; other unloads go
    // through.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // A visible WaitFrame means a transfer is using the connection, so the close is refused and
    // nothing is released.
    if (WaitFrame.Visible()) {
        cancel = 1;
        return;
    }
    // The instance stays for the next use.
    cancel = 1;
    CloseExtDB();
    Hide();
}

// Ends the count, then drops the reader before the database it was opened from. It may be called
// repeatedly, as RunImportExportDialog does after the Cancel button has already done so. m_file is
// kept, which lets Init open the same file again.
void ImForm::CloseExtDB()
{
    m_counter.Stop();
    CountTimer.SetEnabled(false);
    ExternalDbState& ext = ExternalDbConnection();
    ext.Connected = false;
    ext.EditState.clear();
    ext.Recordset.reset();
    ext.Database.reset();
    DBText.SetText(QString());
}

ImExSetup ImForm::CurrentSetup() const
{
    ImExSetup s;
    s.IsImport = IsImport;
    s.File = m_file;
    s.Table = TablesCombo.Text();
    const int at = FormsCombo.ListIndex();
    // The setup carries the record type's ID and not its list position, so a saved preset can find
    // it again in a list of another order.
    s.FormID = at >= 0 ? FormsCombo.ItemData(at) : 0;
    // Cuts the map to the columns of the table: five columns give five entries, not the whole
    // 8001.
    s.FieldMap.assign(FieldMap.begin(),
                      FieldMap.begin() + std::min<int>(ImList.NodeCount(), kImFieldMapSize));
    s.Where = WhereButt.Tag();
    s.Clear = ClearCheck.Value() == ui::vbChecked;
    s.NoCompleteMsg = NoMsgCheck.Value() == ui::vbChecked;
    s.UseScript = ScriptCheck.Value() == ui::vbChecked;
    s.Script = ScriptButt.Tag();
    return s;
}

// Asks before an export into an xlsx file, once per file for the life of the window. Other formats
// pass at once. Only a yes is remembered, so a refused file is asked about again.
bool ImForm::AskXlsxRewrite()
{
    if (!IsXlsx(m_file) || m_xlsxAsked.count(QFileInfo(m_file).absoluteFilePath()))
        return true;
    if (ShowMessage(ReplaceStar(GetText(357, 1), GetFileName(m_file)), kMsgYesNo + kMsgQuestion) != kMsgYes)
        return false;
    m_xlsxAsked.insert(QFileInfo(m_file).absoluteFilePath());
    return true;
}

// Serves both the button and the run without a window. It returns without a message if the table
// was not accepted, then checks the mapping and, for an export, the xlsx question before anything
// is locked.
void ImForm::ImEx()
{
    if (!ImExButt.Enabled())
        return;
    if (!CheckMapping())
        return;
    if (!IsImport && !AskXlsxRewrite())
        return;
    // Besides informing the user, the visible frame is what makes Form_QueryUnload refuse to close
    // during the run.
    WaitFrame.SetVisible(true);
    WaitFrame.ZOrder(0);
    SetEnabled(false);
    // The transfer runs on this thread, so the wait frame must be painted now. The window is
    // disabled first, so the events handled here cannot start a second run.
    ui::DoEvents();
    const bool finished = IsImport ? RunImport() : RunExport();
    SetEnabled(true);
    WaitFrame.SetVisible(false);
    // A run that stopped has said so; it did not finish.
    if (finished && NoMsgCheck.Value() != ui::vbChecked)
        ShowMessage(GetText(342, 1), kMsgInformation);
}

// Number -1 and 0 give no message. A stopped run shows its description alone; other positive
// numbers are shown with their description under the group's heading, 0 for export and 1 for
// import. For an import, number 5 stays silent as well.
void ImForm::ShowRunError(const ImExResult& result, int group)
{
    if (result.Error.Number == -1)
        return;  // told already
    if (result.Stopped) {
        ShowMessage(result.Error.Description, kMsgExclamation);
        return;
    }
    if (result.Error.Number > 0 && !(IsImport && result.Error.Number == 5))
        ShowMessage(GetText(351, group) + QStringLiteral(" \r\n") + QString::number(result.Error.Number) +
                        QStringLiteral(", ") + result.Error.Description,
                    kMsgExclamation);
}

bool ImForm::RunImport()
{
    ExternalDbState& ext = ExternalDbConnection();
    // A run waits for the count it sizes the folders by.
    if (m_counter.Running()) {
        // Blocks until the count is there, because the engine takes m_rowCount as an argument.
        // ShowRowCount then updates the label and stops the timer.
        m_rowCount = m_counter.Wait();
        ShowRowCount();
    }
    const ImExSetup setup = CurrentSetup();
    // The leading colons select the engine's free function; without them the name would mean this
    // method.
    const ImExResult result =
        ::RunImport(*ext.Database, *ext.Recordset, setup, m_rowCount, [](double percent, int item) {
            StartupCalls().ShowProgress(QString::number(ClampedInt32(percent)), GetText(830, item), false);
        });
    // Adds up, because the window can run several transfers before it closes. Init sets the sum
    // back to 0.
    ImportedCount += result.Count;
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    EngineCalls().frSetRoot(Model().RootNow.ID, 0, false);
    ShowRunError(result, 1);
    // Only a stopped run gives false. One that ended with an error number but was not stopped
    // counts as finished, so ImEx still shows its closing message.
    return !result.Stopped;
}

bool ImForm::RunExport()
{
    ExternalDbState& ext = ExternalDbConnection();
    const ImExSetup setup = CurrentSetup();
    const ImExResult result = ::RunExport(*ext.Database, *ext.Recordset, setup, [](double percent, int item) {
        StartupCalls().ShowProgress(QString::number(ClampedInt32(percent)), GetText(830, item), false);
    });
    ExportedCount += result.Count;
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    // Skipped rows are reported with their count and the names joined by commas; this message
    // takes the place of ShowRunError.
    if (result.SkippedRows > 0)
        ShowMessage(ReplaceStar(GetText(357, 6), QString::number(result.SkippedRows))
                        .replace(QStringLiteral("[*2]"), result.SkippedNames.join(QStringLiteral(", "))),
                    kMsgExclamation);
    else
        ShowRunError(result, 0);
    // The export's reader starts again at the first row, with the rows just written.
    if (ext.Database) {
        ext.Recordset = ext.Database->OpenTable(setup.Table);
        ext.Connected = ext.Recordset != nullptr;
    }
    return !result.Stopped;
}

// ---- Presets ----

void ImForm::psetButt_Click()
{
    PopupMenu(mnuPresets);
}

// Tests for a free place, an accepted table and a mapping before it asks for a name, so no name is
// typed in vain.
void ImForm::mnupSave_Click()
{
    if (Model().DatabaseNow.ImExCount >= kMaxImExDefs) {
        ShowMessage(GetText(353, 3), kMsgExclamation);
        return;
    }
    // The visible error label marks a table that was not accepted, and its text is passed on as
    // the reason.
    if (ErrLab.Visible()) {
        ShowMessage(GetText(353, 1) + QStringLiteral("\r\n") + ErrLab.Caption(), kMsgExclamation);
        return;
    }
    if (!CheckMapping())
        return;
    bool ok = false;
    // The suggested name joins file and record type, such as "people.csv: Person".
    const QString name = StartupCalls().InputText(
        GetText(353, 0), GetFileName(m_file) + QStringLiteral(": ") + FormsCombo.Text(), false, ok);
    if (!ok)
        return;
    if (AddImportDefinition(CurrentSetup(), name, ImList.NodeCount()) > 0)
        ShowMessage(GetText(353, 2), kMsgInformation);
}

void ImForm::mnupLoad_Click()
{
    const int32_t id = ChooseImportDefinition(IsImport, 0);
    const int32_t index = FindImportDefinition(id);
    if (id == 0 || index < 0)
        return;
    const QString presetFile =
        GetPar(Model().DatabaseNow.ImExDefs[static_cast<size_t>(index)], QStringLiteral("file"));
    bool keep = false;
    // The question comes only when the last three characters agree and the paths differ. With
    // "old.csv" open, a preset for "new.csv" asks, while one for "new.xlsx" compares "csv" with
    // "lsx" and takes the preset's file at once.
    if (m_file.right(3) == presetFile.right(3) && m_file.compare(presetFile, Qt::CaseInsensitive) != 0) {
        const int32_t answer =
            ShowMessage(ReplaceStar(GetText(356, 0), m_file), kMsgYesNoCancel + kMsgQuestion);
        // Leaves before anything has changed. Yes keeps the open file, and any other answer loads
        // the preset's own.
        if (answer == kMsgCancel)
            return;
        keep = answer == kMsgYes;
    }
    LoadPreset(index, keep);
}

void ImForm::mnuPDel_Click()
{
    DeleteImportDefinitions(IsImport);
}

// Applies a preset in the order file, table, record type, folder, mapping, options, since each
// earlier step can reset a later one. The index is used unchecked, so callers must first get a
// nonnegative one from FindImportDefinition. A table or record type that is not found is reported,
// and loading goes on with the present choice.
void ImForm::LoadPreset(int32_t index, bool keepFile)
{
    const QString preset = Model().DatabaseNow.ImExDefs[static_cast<size_t>(index)];
    if (!keepFile) {
        m_file = GetPar(preset, QStringLiteral("file"));
        OpenExtDB();
    }
    // No file is open, so there are no tables or columns to apply the rest to.
    if (DBText.Text().isEmpty())
        return;
    const QString table = GetPar(preset, QStringLiteral("table"));
    int found = -1;
    for (int i = 0; i < TablesCombo.ListCount() && found < 0; ++i)
        if (TablesCombo.List(i) == table)
            found = i;
    if (found >= 0) {
        if (found != TablesCombo.ListIndex())
            TablesCombo.SetListIndex(found);
    } else {
        ShowMessage(ReplaceStar(GetText(355, 0), table), kMsgExclamation);
    }
    const int32_t formID = GetParLong(preset, QStringLiteral("form"));
    int form = -1;
    for (int i = 0; i < FormsCombo.ListCount() && form < 0; ++i)
        if (FormsCombo.ItemData(i) == formID)
            form = i;
    if (form >= 0)
        FormsCombo.SetListIndex(form);
    else
        ShowMessage(ReplaceStar(GetText(355, 1), QString::number(formID)), kMsgExclamation);
    const QString root = GetPar(preset, QStringLiteral("root"));
    // An export's "rg" value is no folder ID: the dialog's own source stays.
    if (IsRootEl(CheckedInt32(ValD(root)).value_or(0)))
        WhereButt.SetTag(root);
    // Clears the mapping of the table's columns, so it has to come before the copy below. True
    // keeps the record type just selected.
    PrepareTable(true);
    const std::vector<int32_t> map = DefinitionFieldMap(preset);
    // Saved entries beyond the size of FieldMap are dropped; columns that the preset does not
    // cover stay untied.
    for (size_t i = 0; i < map.size() && i < FieldMap.size(); ++i)
        FieldMap[i] = map[i];
    SetFlag(ClearCheck, GetPar(preset, QStringLiteral("clear")));
    SetFlag(NoMsgCheck, GetPar(preset, QStringLiteral("no_complete_msg")));
    SetFlag(ScriptCheck, GetPar(preset, QStringLiteral("use_script")));
    ScriptCheck_Click();
    ScriptButt.SetTag(GetPar(preset, QStringLiteral("script")));
    // Shows the copied mapping and unties fields that the selected record type does not have.
    RefreshMapList();
}

ImForm& ImportExportForm()
{
    return ui::Default<ImForm>();
}

// The mode is set before Init, which reads it. Without the window, ImEx may return early on a
// refused table or an empty mapping, and the result is then 0. The connection is closed in both
// ways of running.
int32_t RunImportExportDialog(bool import, const QString& file, int32_t presetID, bool show)
{
    ImForm& form = ImportExportForm();
    form.IsImport = import;
    form.Init(file, presetID);
    if (show)
        form.Show(ui::vbModal);
    else
        form.ImEx();
    form.CloseExtDB();
    return import ? form.ImportedCount : form.ExportedCount;
}

int32_t ChooseImportDefinition(bool importFlag, int32_t currentID)
{
    QStringList keys;
    QStringList names;
    ListImportDefinitions(importFlag, keys, names);
    if (keys.isEmpty()) {
        ShowMessage(GetText(354, 1), kMsgExclamation);
        return currentID;
    }
    const QStringList icons(keys.size(), QStringLiteral("dbnext"));
    const QString key =
        ShowFieldChooser(names, keys, icons, static_cast<int>(keys.size()),
                         QStringLiteral("ffff") + QString::number(currentID), GetText(354, 0), QString());
    // A chosen key is four letters and the ID, so "ffff12" gives 12. A key of four characters or
    // fewer holds no ID, and the current one is returned, as it is when there are no presets.
    return key.size() > 4 ? KeyToId(key) : currentID;
}

// Lists only the presets of the given direction and removes the ticked ones together. The lists of
// names, keys and icons run in parallel, one entry per preset.
void DeleteImportDefinitions(bool importFlag)
{
    QStringList keys;
    QStringList names;
    ListImportDefinitions(importFlag, keys, names);
    if (keys.isEmpty()) {
        ShowMessage(GetText(354, 1), kMsgExclamation);
        return;
    }
    const QStringList icons(keys.size(), QStringLiteral("dbnext"));
    // A check list: nothing ticked at first; the ticked keys come back joined by CR LF.
    for (QString& n : names)
        n = QString(QChar(8)) + QStringLiteral("0") + n;
    const QString chosen = ShowFieldChooser(names, keys, icons, static_cast<int>(keys.size()), QString(),
                                            GetText(354, 2), GetText(354, 3));
    // A cancelled chooser is known by its mark and not by its result alone, so both are tested
    // before anything is removed.
    if (ChooserCancelMark() == QLatin1String("1") || chosen.isEmpty())
        return;
    RemoveImportDefinitions(chosen);
}
