// The main window's menus as a user meets them: every entry of the menu bar and of the
// pop-up menus says what its command does, the record menu names the record selected when it
// opens, the File menu lists the recent databases by name; deleting asks where it deletes for
// good, a folder put into the recycle bin comes back out of it, and the default query of all
// records passes the bin by.
#include "user_session.h"

#include "windows/mainwin/command_menus.h"
#include "common/list_keys.h"
#include "windows/mainwin/menu_table.h"
#include "startup/file_paths.h"
#include "startup/recent_files.h"

#include <QMenu>

#include <map>
#include <set>

namespace {

// The commands by their program names and what the captions of their entries read.
struct Expected {
    const char* menu;
    int index;
    const char* command;
    const char* caption;
};

// Entries whose captions stand fixed in the language texts.
const Expected kFixedEntries[] = {
    {"mnuFile2", 0, "NewDatabase", "New database..."},
    {"mnuFile2", 1, "OpenDatabase", "Open a database..."},
    {"mnuFile2", 2, "ConnectWizard", "Connect to a database..."},
    {"mnuFile2", 3, "", "Close"},
    {"mnuFile2", 4, "ShareOrStopNetworking", "Share the database..."},
    {"mnuFile2", 6, "", "Save as..."},
    {"mnuImEx", 0, "", "Import"},
    {"mnuImEx", 1, "", "Export"},
    {"mnuIm2", 0, "ImportWizard", "Import from a file..."},
    {"mnuIm2", 1, "StartImportDialog", "Import another database..."},
    {"mnuIm2", 3, "ImportByParser", "Import Text file..."},
    {"mnuIm2", 4, "ImportByParser", "Import HTML page..."},
    {"mnuIm2", 5, "ImportByParser", "Import E-mail folder..."},
    {"mnuIm2", 6, "ImportByParser", "Import Spreadsheet..."},
    {"mnuEx2", 0, "StartExportDialog", "Export to text..."},
    {"mnuEx2", 2, "TextOutputWizard", "Text output..."},
    {"mnuEx2", 3, "TextOutputWizard", "HTML output..."},
    {"mnuEx2", 4, "TextOutputWizard", "Word document..."},
    {"mnuEx2", 5, "TextOutputWizard", "E-mail..."},
    {"mnuEx2", 6, "TextOutputWizard", "Label printing..."},
    {"mnuPrint", -1, "PrintAuto", "Print..."},
    {"mnuUpdate", -1, "RunDatabaseUpdate", "Update database..."},
    {"mnuDBOpt", 0, "DatabasePropertiesOrPassword", "Database properties..."},
    {"mnuDBOpt", 1, "ShowDBProps", "Security and backup..."},
    {"mnuDBOpt", 2, "ShowNetForm", "Database log"},
    {"mnuQuit", 0, "LogInAgain", "Switch user"},
    {"mnuQuit", 1, "CloseDatabase", "Close"},
    {"mnuQuit", 3, "CloseSoftware", "Quit"},
    {"mnuAddFolder", 0, "NewFolderBeside", "Folder"},
    {"mnuMainField", -1, "", "Main field"},
    {"mnuAddFiles", -1, "AddFilesToRecord", "Add files..."},
    {"mnuAtts", -1, "", "Files"},
    {"mnuAttMan", -1, "ShowAttachmentManager", "File manager..."},
    {"mnuAddLink", -1, "AddRecordLink", "Add link..."},
    {"mnuRecLinks", -1, "", "Links"},
    {"mnuRecLinkDel", -1, "DeleteRecordLink", "Delete link"},
    {"mnuRecOp", 5, "CopyFieldToSelectedRecords", "Copy a field to the selected records"},
    {"mnuRecOp", 6, "SetAccessOfSelectedRecords", "Access rights of the records..."},
    {"mnuRecOp", 7, "MoveSelectedRecordsBack", "Move back to where they came from"},
    {"mnuFolderAdd", -1, "", "&Add"},
    {"mnuListView1", -1, "", "Record list"},
    {"mnuTS_Conf", 1, "NewTableStyle", "New table style..."},
    {"mnuTS_Conf", 3, "ChooseSheetColumns", "Columns..."},
    {"mnuTS_Conf", 4, "EditTableStyle", "Appearance..."},
    {"mnuFolderLayout", -1, "", "Folder layout"},
    {"mnuFolderLayout2", 0, "SetFolderLayout", "List and record: record below the list"},
    {"mnuFolderLayout2", 1, "SetFolderLayout", "List and record: record above the list"},
    {"mnuFolderLayout2", 2, "SetFolderLayout", "List and record: record beside the list"},
    {"mnuFolderLayout2", 4, "SetFolderLayout", "List only"},
    {"mnuFolderLayout2", 5, "SetFolderLayout", "Record only"},
    {"mnuSort", -1, "SortCurrentFolderRecords", "Sort..."},
    {"mnuFind", -1, "ShowFindDialog", "Find..."},
    {"mnuSubRootSortMenu", -1, "", "Sub-folders"},
    {"mnuSubRootSort", 0, "SortSubFoldersAscending", "Sort ascending"},
    {"mnuSubRootSort", 1, "SortSubFoldersDescending", "Sort descending"},
    {"mnuRootAct", 1, "RenameCurrentFolder", "Rename folder..."},
    {"mnuRootAct", 2, "EditFolderAccess", "Access rights of the folder..."},
    {"mnuRootAct", 4, "ShowFolderProperties", "Folder properties..."},
    {"mnuRootAct", 6, "NewFolderLikeCurrent", "Copy folder..."},
    {"mnuRootAct", 7, "DeleteFolderFromTree", "Delete folder"},
    {"mnuRootAct", 8, "EmptyRecycleBin", "Empty the recycle bin"},
    {"mnuDesigner", 0, "EnterDesignerEditMode", "Form editor"},
    {"mnuDesigner", 1, "EditToolbar", "Button bar editor..."},
    {"mnuDesigner", 2, "OpenScriptDesigner", "Script editor..."},
    {"mnuDesigner", 4, "OpenReportStyleDesigner", "Report style editor..."},
    {"mnuDesigner", 7, "ShowTimersWindow", "Database timers..."},
    {"mnuDesignerOutputs", -1, "", "Text outputs"},
    {"mnuDesignerParsers", -1, "", "Text parsers"},
    {"mnuDesigner", 9, "", "Make a program of this database..."},
    {"mnuDesigner", 10, "", "Build the program..."},
    {"mnuDesigner", 11, "", "Program project settings..."},
    {"mnuAddFolder", 1, "", "Special folder"},
    {"mnuSpecFolder", 0, "", "Query folder"},
    {"mnuSpecFolder", 1, "", "Calendar folder"},
    {"mnuSpecFolder", 2, "", "Web page folder"},
    {"mnuSpecFolder", 3, "", "Linked folder"},
    {"mnuRepM", 1, "SetReportView", "Report results"},
    {"mnuRepM", 2, "PrintCurrentRecord", "Print report records"},
    {"mnuRepM", 4, "ShowReportDialog", "Reports..."},
    {"mnuView2", 0, "ToggleFolders", "Folders"},
    {"mnuView2", 1, "ToggleRecordList", "Record list"},
    {"mnuView2", 2, "SetReportView", "Query results"},
    {"mnuView2", 3, "ToggleStatusBar", "Status bar"},
    {"mnuView2", 4, "ToggleButtonBar", "Button bar"},
    {"mnuView2", 6, "SwapViews", "Swap views"},
    {"mnuViewAdv", 1, "ShowAdvancedOptions", "Advanced view"},
    {"mnuCharSet", -1, "", "Character set"},
    {"mnuHelp2", 0, "ShowHelp", "Help"},
    {"mnuHelp2", 1, "ShowWelcome", "The basics..."},
    {"mnuHelp2", 4, "OpenProductWebPage", "Product home page"},
    {"mnuHelp2", 5, "MailFeedback", "Feedback..."},
    {"mnuHelp2", 8, "ShowAboutWindow", "About..."},
    {"mnuCombo", 0, "ComboCommand", "Cut"},
    {"mnuCombo", 1, "ComboCommand", "Copy"},
    {"mnuCombo", 3, "ComboCommand", "Unlink selected records"},
    {"mnuCombo", 10, "ComboCommand", "Delete selected records"},
    {"mnuMrMove", -1, "", "Move to field"},
    {"mnuPicChange", -1, "", "Change picture..."},
    {"mnuPicFullsize", -1, "", "Full size"},
    {"mnuPicEdit", -1, "", "Edit picture"},
    {"mnuPicJPG", -1, "SaveAsJpeg", "Save as JPEG..."},
    {"mnuPicDelete", -1, "", "Delete picture"},
    {"mnuPicScan", -1, "", "Scan..."},
    {"mnuPicClip", -1, "", "Paste"},
    {"mnuPicClipTo", -1, "", "Copy"},
};

using Key = std::pair<QString, int>;

Key KeyOf(const ui::Menu& m)
{
    return {m.Name(), m.Index()};
}

class MenusSession : public UserSession {
protected:
    QString MakeClub() { return UserSession::MakeClub(name, QStringLiteral("club.zym")); }

    // What the user reads on the shown entries of an opened menu and of the sub-menus opened
    // from it, the entries' captions by their control.
    static void ReadOpened(ui::Menu& menu, std::map<Key, QString>& read)
    {
        menu.Trigger();
        for (ui::Menu* item : menu.Items()) {
            if (!item->Visible() || item->IsSeparator())
                continue;
            read[KeyOf(*item)] = item->Caption();
            if (!item->Items().empty())
                ReadOpened(*item, read);
        }
    }

    // A picture of the opened menu under build/test-output.
    static void LookAtMenu(ui::Menu& menu, const QString& name)
    {
        QMenu* shown = menu.SubMenu();
        shown->popup(MainWindow().Widget()->mapToGlobal(QPoint(40, 40)));
        uitest::Pump();
        uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
        shown->hide();
        uitest::Pump();
    }

    // The pop-up menu that the action brings up, read while it is up; nothing is chosen.
    static std::map<Key, QString> ReadPopUp(const std::function<void()>& action)
    {
        std::map<Key, QString> read;
        ui::SetPopupChooser([&read](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            std::function<void(ui::Menu&)> walk = [&](ui::Menu& m) {
                for (ui::Menu* item : m.Items()) {
                    if (!item->Visible() || item->IsSeparator())
                        continue;
                    read[KeyOf(*item)] = item->Caption();
                    walk(*item);
                }
            };
            walk(menu);
            return nullptr;
        });
        action();
        ui::SetPopupChooser(nullptr);
        return read;
    }

    // Each entry read is one the table expects, with the caption and the command expected; an
    // entry of a run-time list (forms, recent files, queries) is left to its own test.
    void Check(const std::map<Key, QString>& read, const std::map<Key, QString>& runTime, const char* where)
    {
        std::map<Key, const Expected*> expected;
        for (const Expected& e : kFixedEntries)
            expected[{QString::fromLatin1(e.menu), e.index}] = &e;
        MainForm& w = MainWindow();
        for (const auto& [key, caption] : read) {
            const std::string name =
                key.first.toStdString() + "(" + std::to_string(key.second) + ") in " + where;
            const auto own = runTime.find(key);
            if (own != runTime.end()) {
                EXPECT_EQ(caption, own->second) << name;
                continue;
            }
            ui::Menu* control = nullptr;
            for (const MenuTable& table : MainMenuTables())
                for (const MenuEntry& e : table.Entries)
                    if (ui::Menu* m = MenuOf(w, e); m && KeyOf(*m) == key)
                        control = m;
            if (!control)
                continue;  // a run-time list's entry
            const MenuEntry* entry = FindMenuEntry(w, *control);
            ASSERT_TRUE(entry) << name;
            const auto it = expected.find(key);
            if (it == expected.end()) {
                ADD_FAILURE() << name << " reads \"" << caption.toStdString() << "\" and runs "
                              << entry->Command << ": not in the table of expected entries";
                continue;
            }
            EXPECT_EQ(caption, QString::fromUtf8(it->second->caption)) << name;
            EXPECT_STREQ(entry->Command, it->second->command) << name;
        }
    }

    // The user presses on the folder's node, moves down with the button held and lets go over
    // the other node, where the tree's drop lands.
    static void DragFolderOnto(const QString& key, const QString& target)
    {
        ui::TreeView& tree = MainWindow().MainList;
        const QPointF from = uitest::NodePoint(tree, key);
        uitest::MouseDown(tree, ui::vbLeftButton, 0, from.x(), from.y());
        uitest::MouseMove(tree, ui::vbLeftButton, 0, from.x(), from.y() + 100);
        const QPointF onto = uitest::NodePoint(tree, target);
        uitest::MouseMove(tree, ui::vbLeftButton, 0, onto.x(), onto.y());
        uitest::MouseUp(tree, ui::vbLeftButton, 0, onto.x(), onto.y());
        uitest::Pump();
    }

    QString name;
};

TEST_F(MenusSession, EveryEntryOfTheMenuBarAndThePopUpsSaysWhatItsCommandDoes)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    const std::map<Key, QString> bob = {
        {{QStringLiteral("mnuRecent"), 0}, QStringLiteral("&1 ") + ShortenPath(path, 50)},
        {{QStringLiteral("mnuRecOp"), 0}, QStringLiteral("Delete Bob")},
        {{QStringLiteral("mnuRecOp"), 1}, QStringLiteral("Clone Bob")},
        {{QStringLiteral("mnuRecOp"), 2}, QStringLiteral("Change the form of Bob")},
        {{QStringLiteral("mnuRecOp"), 4},
         QStringLiteral("Make the values of Bob the defaults of new records")},
    };
    std::set<QString> opened;
    for (const MenuTable& table : MainMenuTables()) {
        ui::Menu* top = table.Top(w);
        if (!top->Visible() || top->Parent() || top == &w.mnuElPopup || top == &w.mnPic)
            continue;
        std::map<Key, QString> read;
        ReadOpened(*top, read);
        Check(read, bob, table.Name);
        opened.insert(QString::fromLatin1(table.Name));
        LookAtMenu(*top, QStringLiteral("menus_") + QString::fromLatin1(table.Name));
    }
    for (const char* name : {"mnuFile", "mnuRecord", "mnuFolder", "mnuView", "mnuHelp"})
        EXPECT_TRUE(opened.count(QString::fromLatin1(name))) << name << " was not on the menu bar";

    // The folder tree's pop-up, the record list's and a column heading's.
    // The tree's right-button release over the current folder's node prepares and opens it.
    std::map<Key, QString> folderPopUp = ReadPopUp([&] { PrepareFolderPopUp(w); });
    EXPECT_TRUE(folderPopUp.count({QStringLiteral("mnuRootAct"), 7}))
        << "the folder pop-up opened with " << folderPopUp.size() << " entries; folder "
        << Model().RootNow.Name.toStdString();
    Check(folderPopUp, {}, "the folder pop-up");
    // Its look: as the pop-up shows it, with the Add sub-menu on top.
    w.mnuFolderAdd.SetVisible(true);
    w.mnuFolderAddLine.SetVisible(true);
    LookAtMenu(w.mnuFolder, QStringLiteral("menus_folder_popup"));
    w.mnuFolderAdd.SetVisible(false);
    w.mnuFolderAddLine.SetVisible(false);
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    std::map<Key, QString> recordPopUp =
        ReadPopUp([&] { ClickRowWith(w.MainGrid, QStringLiteral("Cy"), ui::vbRightButton); });
    EXPECT_TRUE(recordPopUp.count({QStringLiteral("mnuRecOp"), 0})) << "the record pop-up opened";
    Check(recordPopUp,
          {{{QStringLiteral("mnuRecOp"), 0}, QStringLiteral("Delete Cy")},
           {{QStringLiteral("mnuRecOp"), 1}, QStringLiteral("Clone Cy")},
           {{QStringLiteral("mnuRecOp"), 2}, QStringLiteral("Change the form of Cy")},
           {{QStringLiteral("mnuRecOp"), 4},
            QStringLiteral("Make the values of Cy the defaults of new records")}},
          "the record pop-up");
    // A right click on a row outside the selection brings up the list's own menu.
    std::map<Key, QString> listPopUp =
        ReadPopUp([&] { ClickRowWith(w.MainGrid, QStringLiteral("Ann"), ui::vbRightButton); });
    EXPECT_TRUE(listPopUp.count({QStringLiteral("mnuTS_Conf"), 3})) << "the list's pop-up opened";
    Check(listPopUp, {}, "the list pop-up");
    std::map<Key, QString> headingPopUp = ReadPopUp([&] {
        uitest::ClickColumnHeader(w.MainGrid,
                                  w.MainGrid.ColumnNumber(QString::number(Model().Forms[0].Elements[0].ID)));
        uitest::Pump();
    });
    EXPECT_TRUE(headingPopUp.count({QStringLiteral("mnuCombo"), 4})) << "the heading's pop-up opened";
    // The heading's entries are captioned for the column each time.
    Check(headingPopUp,
          {{{QStringLiteral("mnuCombo"), 4}, QStringLiteral("Sort ascending")},
           {{QStringLiteral("mnuCombo"), 5}, QStringLiteral("Sort descending")},
           {{QStringLiteral("mnuCombo"), 7}, QStringLiteral("Filter by ") + name + QStringLiteral("...")},
           {{QStringLiteral("mnuCombo"), 11}, GetText(6100, 0)}},
          "the heading pop-up");
    LookAtMenu(w.mnuElPopup, QStringLiteral("menus_heading_popup"));
    // The picture pop-up needs a picture field: its fixed captions are read as they stand.
    std::map<Key, QString> picture;
    for (ui::Menu* item : w.mnPic.Items())
        picture[KeyOf(*item)] = item->Caption();
    Check(picture, {}, "the picture pop-up");
}

TEST_F(MenusSession, EntriesHiddenForThisUserAreCaptionedForTheirCommandsToo)
{
    ASSERT_TRUE(Start(MakeClub()));
    MainForm& w = MainWindow();
    std::map<Key, QString> all;
    for (const MenuTable& table : MainMenuTables())
        for (const MenuEntry& e : table.Entries)
            if (ui::Menu* m = MenuOf(w, e); m && e.Group != 0 && m != table.Top(w) && !m->Items().size())
                all[KeyOf(*m)] = m->Caption();
    EXPECT_GT(all.size(), 60u);
    Check(all, {}, "the tables");
}

TEST_F(MenusSession, TheRecordMenuNamesTheRecordSelectedWhenItOpensAndActsOnIt)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    for (const char* record : {"Bob", "Cy", "Ann"}) {
        ASSERT_TRUE(ShowRecordOf(QString::fromLatin1(record), name));
        w.mnuRecord.Trigger();
        EXPECT_EQ(w.mnuRecOp(0).Caption(), QStringLiteral("Delete ") + QString::fromLatin1(record));
        EXPECT_EQ(w.mnuRecOp(1).Caption(), QStringLiteral("Clone ") + QString::fromLatin1(record));
    }
    // Cloning through the menu clones the record it names.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    uitest::Click(w.mnuRecOp(1));
    EXPECT_TRUE(WaitFor([] { return ListRows().filter(QStringLiteral("Cy")).size() == 2; }))
        << Shown(ListRows());
    EXPECT_EQ(ListRows().filter(QStringLiteral("Ann")).size(), 1) << Shown(ListRows());
    EXPECT_EQ(ListRows().filter(QStringLiteral("Bob")).size(), 1) << Shown(ListRows());
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    EXPECT_EQ(ListRows().filter(QStringLiteral("Cy")).size(), 2) << Shown(ListRows());
}

TEST_F(MenusSession, AddMenuPutsANewRecordIntoItsFormsDefaultFolderOrElseTheCurrentOne)
{
    struct Case {
        const char* what;
        bool useDefault;
        bool defaultExists;
        const char* landsIn;
    };
    const Case cases[] = {
        {"default folder set", true, true, "Former"},
        {"default folder gone", true, false, "Members"},
        {"default folder not used", false, true, "Members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        Hooks();
        const QString path = CreateDatabase(QStringLiteral("add.zym"));
        FormDef& form = Model().Forms[0];
        const int32_t former = AddFolder(kTopRootID, QStringLiteral("Former"));
        AddFolder(kTopRootID, QStringLiteral("Members"));
        SetPar(form.Params, QStringLiteral("root_default_use"),
               c.useDefault ? QStringLiteral("1") : QStringLiteral("0"));
        SetPar(form.Params, QStringLiteral("root_default_id"),
               QString::number(c.defaultExists ? former : 9999));
        CloseMadeDatabase();
        ASSERT_TRUE(Start(path));
        MainForm& w = MainWindow();
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        uitest::Click(w.mnuAddRec2(0));
        uitest::Pump();
        const auto count = [](const QString& folder) {
            RootData root;
            for (ui::TreeNode* n : MainWindow().MainList.Nodes())
                if (n->Text() == folder && LoadRootData(KeyToId(n->Key()), root))
                    return root.RecordCount;
            return -1;
        };
        EXPECT_EQ(count(QString::fromLatin1(c.landsIn)), 1);
        EXPECT_EQ(count(QString::fromLatin1(std::string(c.landsIn) == "Former" ? "Members" : "Former")), 0);
    }
}

TEST_F(MenusSession, TheFileMenuListsTheRecentDatabasesByNameAndOpensThem)
{
    const QString club = MakeClub();
    const QString shop = MakeDatabase({QStringLiteral("Stock")});
    ASSERT_TRUE(Start(club));
    MainForm& w = MainWindow();
    {
        // File > Open a database, the shop chosen in the file dialog.
        uitest::FileDialogAnswers files({shop});
        uitest::Click(w.mnuFile2(1));
    }
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Stock")) != nullptr; }));
    w.mnuFile.Trigger();
    Look(QStringLiteral("menus_recent_files"));
    ASSERT_TRUE(w.mnuRecent(0).Visible());
    ASSERT_TRUE(w.mnuRecent(1).Visible());
    EXPECT_TRUE(w.mnuRecent(0).Caption().startsWith(QStringLiteral("&1 ")))
        << w.mnuRecent(0).Caption().toStdString();
    EXPECT_TRUE(w.mnuRecent(0).Caption().endsWith(QStringLiteral("shop.zym")))
        << w.mnuRecent(0).Caption().toStdString();
    EXPECT_TRUE(w.mnuRecent(1).Caption().endsWith(QFileInfo(club).fileName()))
        << w.mnuRecent(1).Caption().toStdString();
    // The second entry opens the club again.
    uitest::Click(w.mnuRecent(1));
    EXPECT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Members")) != nullptr; }));
    EXPECT_TRUE(w.mnuRecent(0).Caption().endsWith(QFileInfo(club).fileName()))
        << w.mnuRecent(0).Caption().toStdString();
}

TEST_F(MenusSession, AFolderDeletedIntoTheBinComesBackByADragAndGoesForGoodOnlyAfterYes)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    const QString bin = QStringLiteral("Recycle Bin");
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // Folder > Delete folder puts it into the bin without asking.
    uitest::Click(w.mnuRootAct(7));
    EXPECT_TRUE(messages.empty());
    ui::TreeNode* members = FolderNode(QStringLiteral("Members"));
    ASSERT_TRUE(members);
    ASSERT_TRUE(members->Parent());
    EXPECT_EQ(members->Parent()->Text(), bin);
    Look(QStringLiteral("menus_folder_in_bin"));

    // Dragged out onto the top folder's node, it is back with its records.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    DragFolderOnto(members->Key(), w.MainList.Nodes().front()->Key());
    members = FolderNode(QStringLiteral("Members"));
    ASSERT_TRUE(members);
    ASSERT_TRUE(members->Parent());
    EXPECT_NE(members->Parent()->Text(), bin);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); })) << Shown(ListRows());

    // Into the bin again, and from there for good: asked first, No keeps it.
    uitest::Click(w.mnuRootAct(7));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    answers = {kMsgNo};
    uitest::Click(w.mnuRootAct(7));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(FolderNode(QStringLiteral("Members")));
    messages.clear();
    // Folder > Empty the recycle bin asks too; Yes empties it.
    ASSERT_TRUE(ClickFolder(bin));
    w.mnuFolder.Trigger();
    EXPECT_TRUE(w.mnuRootAct(8).Visible() && w.mnuRootAct(8).Enabled());
    EXPECT_FALSE(w.mnuRootAct(7).Enabled()) << "the bin itself is not deleted";
    answers = {kMsgYes};
    uitest::Click(w.mnuRootAct(8));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(FolderNode(QStringLiteral("Members")));
    messages.clear();
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Former")));
    EXPECT_FALSE(FolderNode(QStringLiteral("Members")));
}

TEST_F(MenusSession, AllRecordsListsNoRecordOfTheRecycleBin)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    uitest::Click(w.mnuRecOp(0));
    ASSERT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    // Reports > All records.
    ui::Menu* all = nullptr;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Visible() && w.mnuRep2(i).Caption() == GetText(12, 3))
            all = &w.mnuRep2(i);
    ASSERT_TRUE(all);
    uitest::Click(*all);
    ui::Grid* results = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (ui::Grid* g : {&w.MReportList, &w.ReportList})
            if (g->Visible() && RowWith(*g, QStringLiteral("Ann")) >= 0)
                results = g;
        return results != nullptr;
    }));
    Look(QStringLiteral("menus_all_records"));
    EXPECT_GE(RowWith(*results, QStringLiteral("Cy")), 0);
    EXPECT_LT(RowWith(*results, QStringLiteral("Bob")), 0) << Shown(ListRows(*results));
    ExpectQuietSession();
}

// File > Print... and File > Update database... run their commands; what is not built yet
// says so, where the user reads the program's other troubles.
TEST_F(MenusSession, PrintOpensThePrintDialogAndUpdateSaysItIsNotAvailableYet)
{
    ASSERT_TRUE(Start(MakeClub()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    MainForm& w = MainWindow();
    bool printDialog = false;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& dialog) {
        printDialog = true;
        dialog.Hide();
    });
    uitest::Click(w.mnuPrint);
    EXPECT_TRUE(printDialog);
    const struct Case {
        ui::Menu* entry;
        const char* says;
    } cases[] = {
        {&w.mnuUpdate, "Updating a database from an update file is not available yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        events.clear();
        uitest::Click(*c.entry);
        uitest::Pump();
        EXPECT_TRUE(Troubles().contains(QLatin1String(c.says))) << Troubles().toStdString();
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(Globals().NoDatabase);
    }
}

}  // namespace
