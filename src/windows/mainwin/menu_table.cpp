/*
 * Describes the main window's menus as tables and makes them work from those tables. Each entry
 * tells how to find its menu in a given window, which text it shows, what it runs and, for some,
 * when it is enabled. MainMenuTables builds the tables once; ApplyMenuTableCaptions writes the
 * captions, WireMenuTables connects the clicks and ApplyStandardShortcuts sets the keys. A click
 * on an array item goes through RunMenuEntry, which finds the entry by the menu's address, while a
 * single item calls its command directly. Opening a top menu applies the entries' enabling rules.
 */
#include "windows/mainwin/menu_table.h"

#include "session/database_session.h"
#include "data/folder_commands.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "windows/dialogs/wizard/new_database.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/users/abilities.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/record_pane_events.h"
#include "windows/mainwin/user_button_bars.h"
#include "net/net_messages.h"
#include "engine/network_state.h"
#include "windows/records/record_attachments.h"
#include "windows/records/related_lists.h"
#include "windows/reports/area_form.h"
#include "windows/scripts/script_launchers.h"
#include "windows/scripts/timer_form.h"
#include "windows/render/root_view.h"
#include "windows/dialogs/dialog_launchers.h"
#include "engine/users/help_access.h"
#include "startup/help.h"
#include "startup/product_definition.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include <QAction>
#include <QKeySequence>

namespace {

// Turns a member of MainForm into a plain function that finds it in whichever window is passed.
// The tables can therefore be built without a window.
template <ui::MenuArray MainForm::*A>
ui::MenuArray* Arr(MainForm& w)
{
    return &(w.*A);
}
// For arrays the window holds by pointer: the result is null as long as the window has not made
// the array.
template <std::unique_ptr<ui::MenuArray> MainForm::*A>
ui::MenuArray* ArrP(MainForm& w)
{
    return (w.*A).get();
}
// For a menu that is a direct member of the window, so the result is never null.
template <ui::Menu MainForm::*M>
ui::Menu* One(MainForm& w)
{
    return &(w.*M);
}
// The single-menu form of ArrP; callers must expect null here as well.
template <std::unique_ptr<ui::Menu> MainForm::*M>
ui::Menu* OneP(MainForm& w)
{
    return (w.*M).get();
}

using ArrayOf = ui::MenuArray* (*)(MainForm&);
using Command = void (*)(MainForm&, int);
using Rule = bool (*)(MainForm&);

// Group and item are the two numbers given to GetText for the caption, after the index in the
// array. The enabling rule comes before the dots flag, so an entry with dots but no rule has to
// pass nullptr in between.
MenuEntry Item(ArrayOf array, int index, int group, int item, const char* command = "", Command run = nullptr,
               Rule enabled = nullptr, bool dots = false)
{
    MenuEntry e;
    e.Array = array;
    e.Index = index;
    e.Group = group;
    e.Item = item;
    e.Command = command;
    e.Run = run;
    e.Enabled = enabled;
    e.Dots = dots;
    return e;
}
// For a menu outside an array: it has no index and takes no enabling rule, so here the argument
// after the command is the dots flag.
MenuEntry Item(ui::Menu* (*single)(MainForm&), int group, int item, const char* command = "",
               Command run = nullptr, bool dots = false)
{
    MenuEntry e;
    e.Single = single;
    e.Group = group;
    e.Item = item;
    e.Command = command;
    e.Run = run;
    e.Dots = dots;
    return e;
}
// A separator, or an entry whose caption is made at run time by the command named.
MenuEntry Line(ArrayOf array, int index, const char* command = "", Command run = nullptr)
{
    // Group 0 means no caption from the text table. Without a command ApplyMenuTableCaptions makes
    // the entry a separator; with one it leaves the caption to the code that sets it at run time.
    return Item(array, index, 0, 0, command, run);
}

// Goes by the folder shown now, and is asked each time the Folder menu opens.
bool ShowsRecycleBin(MainForm&)
{
    return Model().RootNow.ID == Model().DatabaseNow.RecycleRootID;
}

// One sub-folder has no order to change, so the sort items need at least 2.
bool HasSubFoldersToSort(MainForm&)
{
    return Model().RootNow.SubRootCount >= 2;
}

// The import, export and recent-file items pass their index on to one function per array, so an
// Index changed here must be changed in that function too. Entries without a command, such as the
// heads of sub-menus, supply just a caption.
MenuTable FileMenu()
{
    return {
        "mnuFile",
        One<&MainForm::mnuFile>,
        {
            Item(One<&MainForm::mnuFile>, 20, 0),
            Item(Arr<&MainForm::mnuFile2>, 0, 20, 4, "NewDatabase", [](MainForm&, int) { NewDatabase(); }),
            Item(OneP<&MainForm::mnuNewDBWizard>, 1979, 0, "NewDatabaseWizard",
                 [](MainForm&, int) { ShowWizard(kWizardNewDatabase, QString(), QString()); }),
            Item(
                Arr<&MainForm::mnuFile2>, 1, 20, 2, "OpenDatabase",
                [](MainForm&, int) { OpenDatabase(QString(), false, QString(), QString()); }, nullptr, true),
            Item(Arr<&MainForm::mnuFile2>, 2, 1852, 0, "ConnectWizard",
                 [](MainForm&, int) { ShowWizard(6, QString(), QString()); }),
            // Close and save as stand in the design and do nothing here (hidden).
            Item(Arr<&MainForm::mnuFile2>, 3, 20, 8),
            Item(Arr<&MainForm::mnuFile2>, 4, 1850, 0, "ShareOrStopNetworking",
                 [](MainForm&, int) {
                     // The mode is read at the click, not when the table is built. Any mode but
                     // stand-alone stops the networking, in line with the caption that
                     // ApplyNetworkRole gives this item for the stand-alone and server roles.
                     if (Model().NetMode == kNetStandAlone)
                         ShowWizard(9, QString(), QString());
                     else
                         StopNetworking();
                 }),
            Line(Arr<&MainForm::mnuFile2>, 5),
            Item(Arr<&MainForm::mnuFile2>, 6, 20, 5),
            Item(Arr<&MainForm::mnuImEx>, 0, 330, 0),
            Item(Arr<&MainForm::mnuImEx>, 1, 330, 4),
            Item(ArrP<&MainForm::mnuIm2>, 0, 335, 0, "ImportWizard",
                 [](MainForm&, int i) { mnuIm2_Click(i); }),
            Item(ArrP<&MainForm::mnuIm2>, 1, 330, 1, "StartImportDialog",
                 [](MainForm&, int i) { mnuIm2_Click(i); }),
            Line(ArrP<&MainForm::mnuIm2>, 2),
            Line(ArrP<&MainForm::mnuIm2>, 3, "ImportByParser", [](MainForm&, int i) { mnuIm2_Click(i); }),
            Line(ArrP<&MainForm::mnuIm2>, 4, "ImportByParser", [](MainForm&, int i) { mnuIm2_Click(i); }),
            Line(ArrP<&MainForm::mnuIm2>, 5, "ImportByParser", [](MainForm&, int i) { mnuIm2_Click(i); }),
            Line(ArrP<&MainForm::mnuIm2>, 6, "ImportByParser", [](MainForm&, int i) { mnuIm2_Click(i); }),
            Item(ArrP<&MainForm::mnuIm2>, 7, 336, 0, "ImportOldDatabase",
                 [](MainForm&, int i) { mnuIm2_Click(i); }),
            Item(ArrP<&MainForm::mnuEx2>, 0, 330, 2, "StartExportDialog",
                 [](MainForm&, int i) { mnuEx2_Click(i); }),
            Line(ArrP<&MainForm::mnuEx2>, 1),
            Line(ArrP<&MainForm::mnuEx2>, 2, "TextOutputWizard", [](MainForm&, int i) { mnuEx2_Click(i); }),
            Line(ArrP<&MainForm::mnuEx2>, 3, "TextOutputWizard", [](MainForm&, int i) { mnuEx2_Click(i); }),
            Line(ArrP<&MainForm::mnuEx2>, 4, "TextOutputWizard", [](MainForm&, int i) { mnuEx2_Click(i); }),
            Line(ArrP<&MainForm::mnuEx2>, 5, "TextOutputWizard", [](MainForm&, int i) { mnuEx2_Click(i); }),
            Line(ArrP<&MainForm::mnuEx2>, 6, "TextOutputWizard", [](MainForm&, int i) { mnuEx2_Click(i); }),
            Item(One<&MainForm::mnuPrint>, 20, 7, "PrintAuto", [](MainForm&, int) { PrintAuto(); }),
            Item(One<&MainForm::mnuUpdate>, 2857, 1, "RunDatabaseUpdate",
                 [](MainForm&, int) { RunDatabaseUpdate(); }),
            Line(Arr<&MainForm::mnuDBOpt>, 0, "DatabasePropertiesOrPassword",
                 [](MainForm&, int) { DatabasePropertiesOrPassword(); }),
            Item(Arr<&MainForm::mnuDBOpt>, 1, 2560, 1, "ShowDBProps", [](MainForm&, int) { ShowDBProps(2); }),
            Item(Arr<&MainForm::mnuDBOpt>, 2, 2120, 1, "ShowNetForm", [](MainForm&, int) { ShowNetForm(); }),
            Line(Arr<&MainForm::mnuRecent>, 0, "OpenRecentDatabase",
                 [](MainForm&, int i) { OpenRecentCommand(i); }),
            Line(Arr<&MainForm::mnuRecent>, 1, "OpenRecentDatabase",
                 [](MainForm&, int i) { OpenRecentCommand(i); }),
            Line(Arr<&MainForm::mnuRecent>, 2, "OpenRecentDatabase",
                 [](MainForm&, int i) { OpenRecentCommand(i); }),
            Line(Arr<&MainForm::mnuRecent>, 3, "OpenRecentDatabase",
                 [](MainForm&, int i) { OpenRecentCommand(i); }),
            Item(Arr<&MainForm::mnuQuit>, 0, 20, 9, "LogInAgain", [](MainForm&, int) { LogInAgain(); }),
            Item(Arr<&MainForm::mnuQuit>, 1, 20, 8, "CloseDatabase",
                 [](MainForm&, int) { TryCloseDatabase(); }),
            Line(Arr<&MainForm::mnuQuit>, 2),
            Item(Arr<&MainForm::mnuQuit>, 3, 20, 1, "CloseSoftware", [](MainForm&, int) { CloseSoftware(); }),
        }};
}

// A new folder takes the parent of the current folder as its own parent, which puts it beside the
// current one and not inside it. The parent is read at the click, so the table needs no update
// when the user moves to another folder.
MenuTable AddMenu()
{
    return {"mnuAdd",
            One<&MainForm::mnuAdd>,
            {
                Item(One<&MainForm::mnuAdd>, 80, 0),
                Item(Arr<&MainForm::mnuAddFolder>, 0, 60, 5, "NewFolderBeside",
                     [](MainForm&, int) { AskNewRoot(Model().RootNow.ParentID, false); }),
                Item(OneP<&MainForm::mnuFolderWizard>, 1979, 1, "FolderWizard",
                     [](MainForm&, int) { ShowWizard(kWizardFolder, QString(), QString()); }),
                // The special folders have no command: their sub-menu stays hidden.
                Item(Arr<&MainForm::mnuAddFolder>, 1, 61, 0),
                Item(One<&MainForm::mnuSpecFolderMenu>, 61, 0),
                Item(Arr<&MainForm::mnuSpecFolder>, 0, 3155, 1),
                Item(Arr<&MainForm::mnuSpecFolder>, 1, 3155, 2),
                Item(Arr<&MainForm::mnuSpecFolder>, 2, 3155, 3),
                Item(Arr<&MainForm::mnuSpecFolder>, 3, 3155, 4),
            }};
}

// The commands take the pane and Model().RecordNow at the moment of the click, so they act on the
// record shown then. The items of mnuRecOp with group 0 and a command keep the captions set for
// the selection; item 3, with neither, is a separator.
MenuTable RecordMenu()
{
    return {"mnuRecord",
            One<&MainForm::mnuRecord>,
            {
                Item(One<&MainForm::mnuRecord>, 220, 0),
                Item(One<&MainForm::mnuMainField>, 220, 2),
                Item(One<&MainForm::mnuAddFiles>, 1100, 0, "AddFilesToRecord",
                     [](MainForm& w, int) { AddFilesToRecord(w.Pane, Model().RecordNow); }),
                Item(One<&MainForm::mnuAtts>, 1100, 2),
                Item(
                    One<&MainForm::mnuAttMan>, 1110, 0, "ShowAttachmentManager",
                    [](MainForm& w, int) { ShowAttachmentManager(w.Pane, Model().RecordNow); }, true),
                Item(One<&MainForm::mnuAddLink>, 1182, 0, "AddRecordLink",
                     [](MainForm& w, int) { AddRecordLink(w.Pane, Model().RecordNow); }),
                Item(One<&MainForm::mnuRecLinks>, 1180, 1),
                Item(One<&MainForm::mnuRecLinkDel>, 1182, 1, "DeleteRecordLink",
                     [](MainForm& w, int) { DeleteRecordLink(w.Pane, Model().RecordNow); }),
                // Items 0, 1, 2, 4 and 7 are captioned for the selection when the menu opens.
                Line(Arr<&MainForm::mnuRecOp>, 0, "DeleteSelectedRecords",
                     [](MainForm&, int) { DeleteSelectedRecords(false); }),
                Line(Arr<&MainForm::mnuRecOp>, 1, "CloneSelectedRecords",
                     [](MainForm&, int) { CloneSelectedRecords(); }),
                // Run by the command timer once the menu has closed.
                Line(Arr<&MainForm::mnuRecOp>, 2, "ChangeFormOfSelectedRecords",
                     [](MainForm&, int) { MainTimers().PendingRecordCommand = 1; }),
                Line(Arr<&MainForm::mnuRecOp>, 3),
                Line(Arr<&MainForm::mnuRecOp>, 4, "MakeRecordDefaults",
                     [](MainForm&, int) { MakeRecordDefaults(); }),
                Item(Arr<&MainForm::mnuRecOp>, 5, 63, 4, "CopyFieldToSelectedRecords",
                     [](MainForm&, int) { CopyFieldToSelectedRecords(); }),
                Item(Arr<&MainForm::mnuRecOp>, 6, 63, 5, "SetAccessOfSelectedRecords",
                     [](MainForm&, int) { SetAccessOfSelectedRecords(); }),
                Item(Arr<&MainForm::mnuRecOp>, 7, 63, 6, "MoveSelectedRecordsBack",
                     [](MainForm&, int) { MoveSelectedRecordsBack(); }),
            }};
}

// The properties item does not open its window from the click: it leaves "root_prop" in
// PopupClickTimerAct, the same single slot the wizards' pending action uses. The delete and empty
// items have opposite rules, so while the recycle bin is shown, delete is off and empty is on if
// the bin holds something.
MenuTable FolderMenu()
{
    return {"mnuFolder",
            One<&MainForm::mnuFolder>,
            {
                Item(One<&MainForm::mnuFolder>, 220, 3),
                Item(One<&MainForm::mnuListView1>, 1058, 0),
                Line(Arr<&MainForm::mnuTS_Conf>, 0),
                Item(Arr<&MainForm::mnuTS_Conf>, 1, 1059, 3, "NewTableStyle",
                     [](MainForm& w, int i) { mnuTS_Conf_Click(w, i); }),
                Line(Arr<&MainForm::mnuTS_Conf>, 2),
                Item(Arr<&MainForm::mnuTS_Conf>, 3, 1059, 1, "ChooseSheetColumns",
                     [](MainForm& w, int i) { mnuTS_Conf_Click(w, i); }),
                Item(Arr<&MainForm::mnuTS_Conf>, 4, 1059, 2, "EditTableStyle",
                     [](MainForm& w, int i) { mnuTS_Conf_Click(w, i); }),
                Item(One<&MainForm::mnuFolderLayout>, 2955, 0),
                // Entries 0 to 2: the layout's name, ": " and the arrangement (run time).
                Line(Arr<&MainForm::mnuFolderLayout2>, 0, "SetFolderLayout",
                     [](MainForm&, int i) { mnuFolderLayout2_Click(i); }),
                Line(Arr<&MainForm::mnuFolderLayout2>, 1, "SetFolderLayout",
                     [](MainForm&, int i) { mnuFolderLayout2_Click(i); }),
                Line(Arr<&MainForm::mnuFolderLayout2>, 2, "SetFolderLayout",
                     [](MainForm&, int i) { mnuFolderLayout2_Click(i); }),
                Line(Arr<&MainForm::mnuFolderLayout2>, 3),
                Item(Arr<&MainForm::mnuFolderLayout2>, 4, 2821, 1, "SetFolderLayout",
                     [](MainForm&, int i) { mnuFolderLayout2_Click(i); }),
                Item(Arr<&MainForm::mnuFolderLayout2>, 5, 2821, 2, "SetFolderLayout",
                     [](MainForm&, int i) { mnuFolderLayout2_Click(i); }),
                Item(One<&MainForm::mnuSort>, 490, 0, "SortCurrentFolderRecords",
                     [](MainForm&, int) { SortCurrentFolderRecords(QString()); }),
                Item(One<&MainForm::mnuFind>, 450, 0, "ShowFindDialog",
                     [](MainForm&, int) { FindInCurrentFolder(); }),
                Line(Arr<&MainForm::mnuSubRoot>, 0),
                Line(Arr<&MainForm::mnuSubRoot>, 1),
                Item(One<&MainForm::mnuSubRootSortMenu>, 493, 0),
                // Offered where there is something to sort.
                Item(
                    Arr<&MainForm::mnuSubRootSort>, 0, 491, 0, "SortSubFoldersAscending",
                    [](MainForm&, int) { SortSubFolders(true); }, HasSubFoldersToSort),
                Item(
                    Arr<&MainForm::mnuSubRootSort>, 1, 491, 1, "SortSubFoldersDescending",
                    [](MainForm&, int) { SortSubFolders(false); }, HasSubFoldersToSort),
                Line(Arr<&MainForm::mnuRootAct>, 0),
                Item(Arr<&MainForm::mnuRootAct>, 1, 25, 0, "RenameCurrentFolder",
                     [](MainForm&, int) { RenameCurrentFolder(); }),
                Item(Arr<&MainForm::mnuRootAct>, 2, 26, 0, "EditFolderAccess",
                     [](MainForm&, int) { EditFolderAccess(); }),
                // Captioned for the folder's content by the folder view.
                Line(Arr<&MainForm::mnuRootAct>, 3, "ShowFolderViewProperties",
                     [](MainForm&, int) { ShowFolderViewProperties(); }),
                Item(Arr<&MainForm::mnuRootAct>, 4, 25, 4, "ShowFolderProperties",
                     [](MainForm&, int) { MainTimers().PopupClickTimerAct = QStringLiteral("root_prop"); }),
                Line(Arr<&MainForm::mnuRootAct>, 5),
                Item(Arr<&MainForm::mnuRootAct>, 6, 3950, 1, "NewFolderLikeCurrent",
                     [](MainForm&, int) { NewFolderLikeCurrent(); }),
                Item(
                    Arr<&MainForm::mnuRootAct>, 7, 62, 1, "DeleteFolderFromTree",
                    [](MainForm& w, int) { DeleteFolderFromTree(w); },
                    [](MainForm& w) { return !ShowsRecycleBin(w); }),
                Item(
                    Arr<&MainForm::mnuRootAct>, 8, 25, 3, "EmptyRecycleBin",
                    [](MainForm&, int) { EmptyRecycleBin(); },
                    [](MainForm& w) {
                        // Records and sub-folders are counted together: 0 records and 2
                        // sub-folders give 2, which enables the item, and only an empty bin gives
                        // 0.
                        const RootData& bin = Model().RootNow;
                        return ShowsRecycleBin(w) && bin.RecordCount + bin.SubRootCount != 0;
                    }),
            }};
}

// The array index is itself the output kind, 0 to 4, so the five entries must stay in the order of
// the kinds.
void RunTextOutputEditor(MainForm&, int index)
{
    ShowTextOutput(static_cast<int16_t>(index), -1, -1);
}

void RunParserDesigner(MainForm&, int index)
{
    // Index 0 becomes type 1 and index 3 becomes type 4, while index 4 becomes 0 for the new
    // template. Another source type would have to move that special index as well.
    OpenParserDesigner(index == 4 ? 0 : index + 1);
}

// The entries of mnuDesigner do not stand in one run: the sub-menus for outputs and parsers come
// between items 6 and 7. Clicks are matched by array and Index, not by the place in this list, so
// the Index values must stay as the window numbers its items.
MenuTable DesignerMenu()
{
    return {"mnuMod",
            One<&MainForm::mnuMod>,
            {
                Item(One<&MainForm::mnuMod>, 22, 0),
                Item(Arr<&MainForm::mnuDesigner>, 0, 22, 1, "EnterDesignerEditMode",
                     [](MainForm&, int) { EnterDesignerEditMode(); }),
                Item(Arr<&MainForm::mnuDesigner>, 1, 1403, 0, "EditToolbar",
                     [](MainForm&, int) { EditToolbar(0, 0); }),
                Item(Arr<&MainForm::mnuDesigner>, 2, 2350, 0, "OpenScriptDesigner",
                     [](MainForm&, int) {
                         OpenScriptDesigner();
                         // The designer may have changed the database's button bar.
                         Toolbars()[0] = Model().DatabaseNow.Toolbar;
                         // Drawn after the copy, so that bar 0 is not redrawn from the toolbar as
                         // it was before the designer opened.
                         DrawUserButtonBar(0);
                     }),
                Line(Arr<&MainForm::mnuDesigner>, 3),
                Item(Arr<&MainForm::mnuDesigner>, 4, 1510, 0, "OpenReportStyleDesigner",
                     [](MainForm&, int) { OpenReportStyleDesigner(-1); }),
                // The text-output and parser entries are the sub-menus below; these stay hidden.
                Line(Arr<&MainForm::mnuDesigner>, 5),
                Line(Arr<&MainForm::mnuDesigner>, 6),
                Item(One<&MainForm::mnuDesignerOutputs>, 1750, 3),
                // Captioned by kind when the window is prepared: text, HTML, document, mail, labels.
                Line(Arr<&MainForm::mnuDesigner2>, 0, "ShowTextOutput", RunTextOutputEditor),
                Line(Arr<&MainForm::mnuDesigner2>, 1, "ShowTextOutput", RunTextOutputEditor),
                Line(Arr<&MainForm::mnuDesigner2>, 2, "ShowTextOutput", RunTextOutputEditor),
                Line(Arr<&MainForm::mnuDesigner2>, 3, "ShowTextOutput", RunTextOutputEditor),
                Line(Arr<&MainForm::mnuDesigner2>, 4, "ShowTextOutput", RunTextOutputEditor),
                Item(One<&MainForm::mnuDesignerParsers>, 2050, 1),
                // The source types 1 to 4; the last entry is a new template.
                Line(Arr<&MainForm::mnuDesigner3>, 0, "OpenParserDesigner", RunParserDesigner),
                Line(Arr<&MainForm::mnuDesigner3>, 1, "OpenParserDesigner", RunParserDesigner),
                Line(Arr<&MainForm::mnuDesigner3>, 2, "OpenParserDesigner", RunParserDesigner),
                Line(Arr<&MainForm::mnuDesigner3>, 3, "OpenParserDesigner", RunParserDesigner),
                Line(Arr<&MainForm::mnuDesigner3>, 4, "OpenParserDesigner", RunParserDesigner),
                Item(Arr<&MainForm::mnuDesigner>, 7, 2170, 1, "ShowTimersWindow",
                     [](MainForm&, int) {
                         ShowTimersWindow();
                         // The status labels are refreshed after the timers window call returns,
                         // as timers may have been changed in it.
                         UpdateStatusLabels();
                     }),
                Line(Arr<&MainForm::mnuDesigner>, 8),
                Item(Arr<&MainForm::mnuDesigner>, 9, 24, 0),
                Item(Arr<&MainForm::mnuDesigner>, 10, 24, 2),
                Item(Arr<&MainForm::mnuDesigner>, 11, 24, 1),
            }};
}

// All three commands share ReportListMenuClick, which tells them apart by index 1, 2 or 4. The
// command names are not unique over the tables: "SetReportView" also stands in the View menu, so a
// name alone does not identify an entry.
MenuTable ReportsMenu()
{
    return {"mnuREp",
            One<&MainForm::mnuREp>,
            {
                Item(One<&MainForm::mnuREp>, 1200, 0),
                Line(Arr<&MainForm::mnuRepM>, 0),
                Item(Arr<&MainForm::mnuRepM>, 1, 1200, 1, "SetReportView",
                     [](MainForm&, int i) { ReportListMenuClick(i); }),
                Item(Arr<&MainForm::mnuRepM>, 2, 1200, 3, "PrintCurrentRecord",
                     [](MainForm&, int i) { ReportListMenuClick(i); }),
                Line(Arr<&MainForm::mnuRepM>, 3),
                Item(Arr<&MainForm::mnuRepM>, 4, 1200, 2, "ShowReportDialog",
                     [](MainForm&, int i) { ReportListMenuClick(i); }),
            }};
}

// Every command of mnuView2 calls the same function, and the index selects what it does. Item 5 is
// a separator but still takes up an index, so item 6 must not be renumbered when the list is
// edited.
MenuTable ViewMenu()
{
    return {"mnuView",
            One<&MainForm::mnuView>,
            {
                Item(One<&MainForm::mnuView>, 301, 0),
                Item(Arr<&MainForm::mnuView2>, 0, 302, 0, "ToggleFolders",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Item(Arr<&MainForm::mnuView2>, 1, 302, 1, "ToggleRecordList",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Item(Arr<&MainForm::mnuView2>, 2, 302, 2, "SetReportView",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Item(Arr<&MainForm::mnuView2>, 3, 300, 5, "ToggleStatusBar",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Item(Arr<&MainForm::mnuView2>, 4, 300, 4, "ToggleButtonBar",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Line(Arr<&MainForm::mnuView2>, 5),
                Item(Arr<&MainForm::mnuView2>, 6, 1063, 0, "SwapViews",
                     [](MainForm&, int i) { mnuView2_Click(i); }),
                Line(Arr<&MainForm::mnuViewAdv>, 0),
                Item(Arr<&MainForm::mnuViewAdv>, 1, 305, 0, "ShowAdvancedOptions",
                     [](MainForm&, int i) { mnuViewAdv_Click(i); }),
                Item(One<&MainForm::mnuCharSet>, 327, 1),
            }};
}

// The separators 2, 3, 6 and 7 are real items of the array and keep their indexes. The welcome
// item gets "..." after its text through the dots flag.
MenuTable HelpMenu()
{
    return {
        "mnuHelp",
        One<&MainForm::mnuHelp>,
        {
            Item(One<&MainForm::mnuHelp>, 55, 0),
            Item(Arr<&MainForm::mnuHelp2>, 0, 55, 1, "ShowHelp", [](MainForm&, int) { ShowHelp(QString()); }),
            Item(
                Arr<&MainForm::mnuHelp2>, 1, 2900, 2, "ShowWelcome",
                [](MainForm&, int) { ShowWelcome(QStringLiteral("start")); }, nullptr, true),
            Line(Arr<&MainForm::mnuHelp2>, 2),
            Line(Arr<&MainForm::mnuHelp2>, 3),
            Item(Arr<&MainForm::mnuHelp2>, 4, 57, 1, "OpenProductWebPage",
                 [](MainForm&, int) { OpenProductHomePage(); }),
            Item(Arr<&MainForm::mnuHelp2>, 5, 57, 0, "MailFeedback", [](MainForm&, int) { MailFeedback(); }),
            Line(Arr<&MainForm::mnuHelp2>, 6),
            Line(Arr<&MainForm::mnuHelp2>, 7),
            Item(Arr<&MainForm::mnuHelp2>, 8, 55, 2, "ShowAboutWindow",
                 [](MainForm&, int) { ShowAboutWindow(); }),
        }};
}

// An element's pop-up menu; the captions of most items are set per pop-up by the element's action.
MenuTable ElementPopups()
{
    // Items 0, 1, 3 and 10 of mnuCombo have fixed texts. The others with a command start without a
    // caption from here, and ApplyMenuTableCaptions does not touch them, so a caption set for a
    // pop-up is not overwritten. Item 6 of mnuCombo and item 2 of mnuButt are separators.
    return {
        "mnuElPopup",
        One<&MainForm::mnuElPopup>,
        {
            Line(Arr<&MainForm::mnuComboN>, 0, "NewListRecord", [](MainForm&, int i) { mnuComboN_Click(i); }),
            Item(Arr<&MainForm::mnuCombo>, 0, 207, 4, "ComboCommand",
                 [](MainForm&, int i) { mnuCombo_Click(i); }),
            Item(Arr<&MainForm::mnuCombo>, 1, 207, 5, "ComboCommand",
                 [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 2, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Item(Arr<&MainForm::mnuCombo>, 3, 1455, 1, "ComboCommand",
                 [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 4, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 5, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 6),
            Line(Arr<&MainForm::mnuCombo>, 7, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 8, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 9, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Item(Arr<&MainForm::mnuCombo>, 10, 1455, 4, "ComboCommand",
                 [](MainForm&, int i) { mnuCombo_Click(i); }),
            Line(Arr<&MainForm::mnuCombo>, 11, "ComboCommand", [](MainForm&, int i) { mnuCombo_Click(i); }),
            Item(One<&MainForm::mnuMrMove>, 1455, 2),
            Line(Arr<&MainForm::mnuButt>, 0, "ButtonCommand", [](MainForm&, int i) { mnuButt_Click(i); }),
            Line(Arr<&MainForm::mnuButt>, 1, "ButtonCommand", [](MainForm&, int i) { mnuButt_Click(i); }),
            Line(Arr<&MainForm::mnuButt>, 2),
            Line(Arr<&MainForm::mnuButt>, 3, "ButtonCommand", [](MainForm&, int i) { mnuButt_Click(i); }),
            Line(Arr<&MainForm::mnuButt>, 4, "ButtonCommand", [](MainForm&, int i) { mnuButt_Click(i); }),
        }};
}

// A picture field's pop-up menu.
MenuTable PicturePopup()
{
    // Only the JPEG item has its command here. WireMenuTables skips the entries without one, so it
    // leaves whatever click handlers the other picture items have.
    return {
        "mnPic",
        One<&MainForm::mnPic>,
        {
            Item(One<&MainForm::mnuPicChange>, 180, 1),
            Item(One<&MainForm::mnuPicFullsize>, 180, 2),
            Item(One<&MainForm::mnuPicEdit>, 180, 3),
            Item(One<&MainForm::mnuPicJPG>, 180, 4, "SaveAsJpeg", [](MainForm&, int) { mnuPicJPG_Click(); }),
            Item(One<&MainForm::mnuPicDelete>, 181, 0),
            Item(One<&MainForm::mnuPicScan>, 181, 1),
            Item(One<&MainForm::mnuPicClip>, 181, 2),
            Item(One<&MainForm::mnuPicClipTo>, 181, 3),
        }};
}

// The menu bar's menus in its order, then the pop-ups.
std::vector<MenuTable> BuildTables()
{
    // FindMenuEntry searches in this order and takes the first match, so a menu item should be
    // given by one entry only.
    return {FileMenu(),    AddMenu(),  RecordMenu(), FolderMenu(),    DesignerMenu(),
            ReportsMenu(), ViewMenu(), HelpMenu(),   ElementPopups(), PicturePopup()};
}

// A key as the button bars write their hot keys: the key's code, Shift 0x100, Ctrl 0x800;
// 0 for a key no hot key can name.
int32_t HotKeyOf(const QKeySequence& keys)
{
    // An empty sequence has no first key to read below.
    if (keys.isEmpty())
        return 0;
    // Just the first key press of a sequence counts; a shortcut of several presses is judged by
    // its first one.
    const QKeyCombination c = keys[0];
    const int key = c.key();
    int32_t code = 0;
    // Qt's codes for letters and digits are their character codes, so they can be used unchanged:
    // A is 0x41. Function keys have large codes of their own in Qt and are moved to the range from
    // 0x70: F3 becomes 0x72 and F24 becomes 0x87.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        code = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        code = 0x70 + (key - Qt::Key_F1);
    else
        return 0;
    // Alt, Meta or the keypad flag cannot be written in a hot key. Dropping them silently would
    // make Alt+N look like plain N, so such a key gives 0.
    if (c.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return 0;
    // Ctrl+N gives 0x4E + 0x800 = 0x84E, and Ctrl+Shift+P gives 0x50 + 0x100 + 0x800 = 0x950. The
    // parts share no bits, so different keys cannot give the same sum.
    return code + (c.keyboardModifiers() & Qt::ShiftModifier ? 0x100 : 0) +
           (c.keyboardModifiers() & Qt::ControlModifier ? 0x800 : 0);
}

// Touches only entries that have a rule. The state of the others, such as that set by the user's
// rights, is left alone. An entry whose menu does not exist in this window is passed over.
void ApplyOpeningRules(MainForm& w, const MenuTable& table)
{
    for (const MenuEntry& e : table.Entries)
        if (e.Enabled)
            if (ui::Menu* m = MenuOf(w, e))
                m->SetEnabled(e.Enabled(w));
}

}  // namespace

// Returns the one set of tables shared by all callers. It is built at the first call and not
// changed afterwards, so pointers to its tables and entries stay valid; WireMenuTables stores such
// pointers in the click handlers.
const std::vector<MenuTable>& MainMenuTables()
{
    static const std::vector<MenuTable> tables = BuildTables();
    return tables;
}

// Finds the entry's menu in this window, or null when the window has not made it. Each entry must
// have either Array or Single set, which both forms of Item see to.
ui::Menu* MenuOf(MainForm& w, const MenuEntry& e)
{
    // An entry without an array is a single menu, and its Index has no meaning.
    if (!e.Array)
        return e.Single(w);
    ui::MenuArray* array = e.Array(w);
    // The index is tested before it is used, since a table may name an item the array does not
    // have at the moment.
    return array && array->Exists(e.Index) ? &(*array)(e.Index) : nullptr;
}

// Compares addresses and not captions, which change with the language and at run time. An entry
// whose menu does not exist gives null and so never matches. The result points into the static
// tables and must not be freed.
const MenuEntry* FindMenuEntry(MainForm& w, const ui::Menu& menu)
{
    for (const MenuTable& table : MainMenuTables())
        for (const MenuEntry& e : table.Entries)
            if (MenuOf(w, e) == &menu)
                return &e;
    return nullptr;
}

// Reads the text on each call, so the caption follows the text table as it is then. Group 0 gives
// an empty text, which stands for no fixed caption and not for a blank one.
QString TableCaption(const MenuEntry& e)
{
    if (e.Group == 0)
        return QString();
    return GetText(e.Group, e.Item) + (e.Dots ? QStringLiteral("...") : QString());
}

// Can be run again, for example after the texts have changed: it rewrites the fixed captions and
// the separators, but not the captions made at run time.
void ApplyMenuTableCaptions(MainForm& w)
{
    for (const MenuTable& table : MainMenuTables())
        for (const MenuEntry& e : table.Entries) {
            ui::Menu* m = MenuOf(w, e);
            if (!m)
                continue;
            // There are three cases: a group gives the fixed text; no group and no command gives
            // "-", the mark of a separator; no group but a command, as with the recent databases,
            // changes nothing.
            if (e.Group != 0)
                m->SetCaption(TableCaption(e));
            else if (!e.Run)
                m->SetCaption(QStringLiteral("-"));
        }
}

// Gives six menu items the platform's usual keys, apart from those taken by a button of the user's
// bars. The list is worked out anew on each call, so calling it after the bars change gives back a
// key whose button is gone.
void ApplyStandardShortcuts(MainForm& w)
{
    // The items are named by array index and must match the tables: mnuFile2(0) is the new
    // database, mnuFile2(1) opens one and mnuQuit(3) closes the program.
    const std::pair<QKeySequence::StandardKey, ui::Menu*> keys[] = {
        {QKeySequence::New, &w.mnuFile2(0)}, {QKeySequence::Open, &w.mnuFile2(1)},
        {QKeySequence::Find, &w.mnuFind},    {QKeySequence::Print, &w.mnuPrint},
        {QKeySequence::Quit, &w.mnuQuit(3)}, {QKeySequence::HelpContents, &w.mnuHelp2(0)},
    };
    for (const auto& [standard, entry] : keys) {
        QAction* action = entry->Action();
        // A menu without a QAction cannot carry a shortcut.
        if (!action)
            continue;
        // Only a button the key would run now takes it: a bar not shown leaves it to the menu.
        QList<QKeySequence> own;
        // A platform can bind several keys to one standard command, and each is judged by itself.
        // If Ctrl+N belongs to a button, HotKeyButton finds it by 0x84E and the menu goes without
        // that key but keeps the others. When all are taken the list is empty, which removes the
        // shortcut from the menu.
        for (const QKeySequence& k : QKeySequence::keyBindings(standard))
            if (!HotKeyButton(HotKeyOf(k)))
                own << k;
        // Sets the list only if it differs, so that repeated calls do not register the same keys
        // over again.
        if (action->shortcuts() != own)
            action->setShortcuts(own);
        // The key works anywhere in the item's window, but not while another window is active.
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

// Runs the command of one array item, for a click or for other code that has the array and the
// index. False means that nothing was run: the item does not exist, no table names it, or it has
// no command, as a separator. True tells only that the command was called, not how it ended. The
// enabling rules are not asked here; they are applied when the menu opens.
bool RunMenuEntry(MainForm& w, ui::MenuArray& array, int index)
{
    // Must come first, as array(index) below needs an existing item.
    if (!array.Exists(index))
        return false;
    const MenuEntry* e = FindMenuEntry(w, array(index));
    if (!e || !e->Run)
        return false;
    // The index goes along because many entries share one function and differ only by it.
    e->Run(w, index);
    return true;
}

// Call it once for each window, after the window has made the arrays and menus it holds by
// pointer, as they are used here without a test for null. A second call would wrap each top menu's
// handler again and apply the rules twice.
void WireMenuTables(MainForm& w)
{
    for (const MenuTable& table : MainMenuTables()) {
        for (const MenuEntry& e : table.Entries) {
            // Separators and heads of sub-menus keep the click handler they have, if any.
            if (!e.Run)
                continue;
            if (e.Array) {
                ui::MenuArray* array = e.Array(w);
                // An array has one handler for all its items, so each further entry of the array
                // just stores an equal one. The entry is looked up at the click by the index that
                // comes with it. The handler refers to the window, which must live as long as its
                // menus can be clicked.
                array->Click = [&w, array](int index) { RunMenuEntry(w, *array, index); };
            } else {
                const MenuEntry* entry = &e;
                // A single menu has no index, so its command gets -1 and must not use it to pick
                // an item. The pointer to the entry stays good because the tables are static.
                e.Single(w)->Click = [&w, entry] { entry->Run(w, -1); };
            }
        }
        ui::Menu* top = table.Top(w);
        const MenuTable* t = &table;
        // A copy of the present handler, taken before it is replaced; the new one calls it, so
        // what was set for the opening of the menu still happens.
        auto before = top->Click;
        top->Click = [&w, t, before] {
            if (before)
                before();
            // The rules come after the earlier handler, so they see the state it leaves and have
            // the last word on the entries they govern.
            ApplyOpeningRules(w, *t);
        };
    }
}
