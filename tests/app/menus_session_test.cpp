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
#include "startup/help.h"
#include "windows/mainwin/notifications.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <map>
#include <set>

namespace {

// The commands by their program names and what the captions of their entries read.
struct Expected {
    // Together with index this forms the key of a row: it must equal what ui::Menu's Name() and
    // Index() give, or the row is not found. Entries outside a menu array carry index -1, as
    // mnuPrint does, while mnuFile2 with index 1 is one entry of an array.
    const char* menu;
    int index;
    // Compared as text with the Command of the program's own menu table. It is empty for entries
    // that only open a sub-menu, for the hidden ones and for those left to the picture element, so
    // an empty string is an expectation too, not a wildcard.
    const char* command;
    // The full caption as UTF-8, compared exactly, with the three dots and any & mark included:
    // "&Add" and "Add" are different captions here.
    const char* caption;
    // What a click does as the user sees it, or, beginning "waits for", the work it waits for
    // (it says so in the notifications meanwhile).
    const char* does;
};

// Entries whose captions stand fixed in the language texts.
const Expected kFixedEntries[] = {
    {"mnuFile2", 0, "NewDatabase", "New database...", "opens the new-database wizard"},
    {"mnuNewDBWizard", -1, "NewDatabaseWizard", "New database with the wizard...",
     "opens the new database wizard"},
    {"mnuFile2", 1, "OpenDatabase", "Open a database...", "asks for a database file"},
    {"mnuFile2", 2, "ConnectWizard", "Connect to a database...", "opens the connect wizard"},
    {"mnuFile2", 3, "", "Close", "hidden: close stands on the Quit sub-menu"},
    {"mnuFile2", 4, "ShareOrStopNetworking", "Share the database...", "opens the share wizard"},
    {"mnuFile2", 6, "", "Save as...", "hidden: save as stands on the Database options"},
    {"mnuImEx", 0, "", "Import", "the import sub-menu"},
    {"mnuImEx", 1, "", "Export", "the export sub-menu"},
    {"mnuIm2", 0, "ImportWizard", "Import from another database of the program...",
     "opens the import wizard"},
    {"mnuIm2", 1, "StartImportDialog", "Import a table from a file or an outside database...",
     "opens the import and export dialog"},
    {"mnuIm2", 3, "ImportByParser", "Import Web page...", "asks for a parse template of web pages"},
    {"mnuIm2", 4, "ImportByParser", "Import Text file...", "asks for a parse template of text files"},
    {"mnuIm2", 5, "ImportByParser", "Import Word-processor document...",
     "asks for a parse template of documents"},
    {"mnuIm2", 6, "ImportByParser", "Import E-mail folder...", "asks for a parse template of mail folders"},
    {"mnuIm2", 7, "ImportOldDatabase", "Import first-version database...",
     "asks for a first-version database file and imports it"},
    {"mnuEx2", 0, "StartExportDialog", "Export to text...", "opens the import and export dialog"},
    {"mnuEx2", 2, "TextOutputWizard", "Text output...",
     "opens the text-output wizard, or asks to make a template first"},
    {"mnuEx2", 3, "TextOutputWizard", "HTML output...",
     "opens the text-output wizard, or asks to make a template first"},
    {"mnuEx2", 4, "TextOutputWizard", "Word document...",
     "opens the text-output wizard, or asks to make a template first"},
    {"mnuEx2", 5, "TextOutputWizard", "E-mail...",
     "opens the text-output wizard, or asks to make a template first"},
    {"mnuEx2", 6, "TextOutputWizard", "Label printing...",
     "opens the text-output wizard, or asks to make a template first"},
    {"mnuPrint", -1, "PrintAuto", "Print...", "opens the print dialog"},
    {"mnuUpdate", -1, "RunDatabaseUpdate", "Update database...", "asks for an update file"},
    {"mnuDBOpt", 0, "DatabasePropertiesOrPassword", "Database properties...",
     "opens the database properties"},
    {"mnuDBOpt", 1, "ShowDBProps", "Security and backup...", "opens the security and backup page"},
    {"mnuDBOpt", 2, "ShowNetForm", "Database log", "opens the database log"},
    {"mnuQuit", 0, "LogInAgain", "Switch user", "asks for a user and password again"},
    {"mnuQuit", 1, "CloseDatabase", "Close", "closes the database"},
    {"mnuQuit", 3, "CloseSoftware", "Quit", "ends the program"},
    {"mnuAddFolder", 0, "NewFolderBeside", "Folder", "asks for the new folder's name"},
    {"mnuFolderWizard", -1, "FolderWizard", "Folder with the wizard...", "opens the folder wizard"},
    {"mnuMainField", -1, "", "Main field", "the main field's sub-menu"},
    {"mnuAddFiles", -1, "AddFilesToRecord", "Add files...", "asks for files to add to the record"},
    {"mnuAtts", -1, "", "Files", "the record's files"},
    {"mnuAttMan", -1, "ShowAttachmentManager", "File manager...", "opens the file manager"},
    {"mnuAddLink", -1, "AddRecordLink", "Add link...", "asks for the record to link"},
    {"mnuRecLinks", -1, "", "Links", "the record's links"},
    {"mnuRecLinkDel", -1, "DeleteRecordLink", "Delete link", "deletes the selected link"},
    {"mnuRecOp", 5, "CopyFieldToSelectedRecords", "Copy a field to the selected records",
     "asks for the field to copy"},
    {"mnuRecOp", 6, "SetAccessOfSelectedRecords", "Access rights of the records...",
     "opens the access rights of the records"},
    {"mnuRecOp", 7, "MoveSelectedRecordsBack", "Move back to where they came from",
     "moves the records back where they came from"},
    {"mnuFolderAdd", -1, "", "&Add", "the Add sub-menu of the folder pop-up"},
    {"mnuListView1", -1, "", "Record list", "the table styles' sub-menu"},
    {"mnuTS_Conf", 1, "NewTableStyle", "New table style...", "asks for the new table style's name"},
    {"mnuTS_Conf", 3, "ChooseSheetColumns", "Columns...", "opens the column chooser"},
    {"mnuTS_Conf", 4, "EditTableStyle", "Appearance...", "opens the table-style editor"},
    {"mnuFolderLayout", -1, "", "Folder layout", "the layouts' sub-menu"},
    {"mnuFolderLayout2", 0, "SetFolderLayout", "List and record: record below the list",
     "lays the folder out so"},
    {"mnuFolderLayout2", 1, "SetFolderLayout", "List and record: record above the list",
     "lays the folder out so"},
    {"mnuFolderLayout2", 2, "SetFolderLayout", "List and record: record beside the list",
     "lays the folder out so"},
    {"mnuFolderLayout2", 4, "SetFolderLayout", "List only", "lays the folder out so"},
    {"mnuFolderLayout2", 5, "SetFolderLayout", "Record only", "lays the folder out so"},
    {"mnuSort", -1, "SortCurrentFolderRecords", "Sort...", "opens the sort dialog"},
    {"mnuFind", -1, "ShowFindDialog", "Find...", "opens the find dialog"},
    {"mnuSubRootSortMenu", -1, "", "Sub-folders", "the sub-folders' sub-menu"},
    {"mnuSubRootSort", 0, "SortSubFoldersAscending", "Sort ascending", "sorts the sub-folders"},
    {"mnuSubRootSort", 1, "SortSubFoldersDescending", "Sort descending", "sorts the sub-folders"},
    {"mnuRootAct", 1, "RenameCurrentFolder", "Rename folder...", "asks for the folder's new name"},
    {"mnuRootAct", 2, "EditFolderAccess", "Access rights of the folder...",
     "opens the folder's access rights"},
    {"mnuRootAct", 4, "ShowFolderProperties", "Folder properties...", "opens the folder properties"},
    {"mnuRootAct", 6, "NewFolderLikeCurrent", "Copy folder...", "asks for the copy's name"},
    {"mnuRootAct", 7, "DeleteFolderFromTree", "Delete folder",
     "asks, then moves the folder to the recycle bin"},
    {"mnuRootAct", 8, "EmptyRecycleBin", "Empty the recycle bin", "asks, then empties the recycle bin"},
    {"mnuDesigner", 0, "EnterDesignerEditMode", "Form editor", "switches the main window to the form editor"},
    {"mnuDesigner", 1, "EditToolbar", "Button bar editor...",
     "waits for the button-bar editor (the designers)"},
    {"mnuDesigner", 2, "OpenScriptDesigner", "Script editor...",
     "opens the script editor, or waits for the script editor"},
    {"mnuDesigner", 4, "OpenReportStyleDesigner", "Report style editor...",
     "opens the report-style designer"},
    {"mnuDesigner", 7, "ShowTimersWindow", "Database timers...",
     "opens the timers window, or waits for the script editor's commands"},
    {"mnuDesignerOutputs", -1, "", "Text outputs", "the text-output editors' sub-menu"},
    {"mnuDesigner2", 0, "ShowTextOutput", "Text output...",
     "opens the template editor, or offers to make a template"},
    {"mnuDesigner2", 1, "ShowTextOutput", "HTML output...",
     "opens the template editor, or offers to make a template"},
    {"mnuDesigner2", 2, "ShowTextOutput", "Word document...",
     "opens the template editor, or offers to make a template"},
    {"mnuDesigner2", 3, "ShowTextOutput", "E-mail...",
     "opens the template editor, or offers to make a template"},
    {"mnuDesigner2", 4, "ShowTextOutput", "Label printing...",
     "opens the template editor, or offers to make a template"},
    {"mnuDesignerParsers", -1, "", "Text parsers", "the parser designers' sub-menu"},
    {"mnuDesigner3", 0, "OpenParserDesigner", "Web page...", "opens the parser editor"},
    {"mnuDesigner3", 1, "OpenParserDesigner", "Text file...", "opens the parser editor"},
    {"mnuDesigner3", 2, "OpenParserDesigner", "Word-processor document...", "opens the parser editor"},
    {"mnuDesigner3", 3, "OpenParserDesigner", "E-mail folder...", "opens the parser editor"},
    {"mnuDesigner3", 4, "OpenParserDesigner", "Texts handed in...", "opens the parser editor"},
    {"mnuDesigner", 9, "", "Make a program of this database...",
     "hidden: making a program of a database is not offered"},
    {"mnuDesigner", 10, "", "Build the program...", "hidden: making a program of a database is not offered"},
    {"mnuDesigner", 11, "", "Program project settings...",
     "hidden: making a program of a database is not offered"},
    {"mnuAddFolder", 1, "", "Special folder", "hidden: waits for the special folders"},
    {"mnuSpecFolder", 0, "", "Query folder", "hidden: waits for the special folders"},
    {"mnuSpecFolder", 1, "", "Calendar folder", "hidden: waits for the special folders"},
    {"mnuSpecFolder", 2, "", "Web page folder", "hidden: waits for the special folders"},
    {"mnuSpecFolder", 3, "", "Linked folder", "hidden: waits for the special folders"},
    {"mnuRepM", 1, "SetReportView", "Report results", "shows the query results"},
    {"mnuRepM", 2, "PrintCurrentRecord", "Print report records", "prints the report records"},
    {"mnuRepM", 4, "ShowReportDialog", "Reports...", "opens the reports dialog"},
    {"mnuView2", 0, "ToggleFolders", "Folders", "shows or hides the folder tree"},
    {"mnuView2", 1, "ToggleRecordList", "Record list", "shows or hides the record list"},
    {"mnuView2", 2, "SetReportView", "Query results", "shows the query results"},
    {"mnuView2", 3, "ToggleStatusBar", "Status bar", "shows or hides the status bar"},
    {"mnuView2", 4, "ToggleButtonBar", "Button bar", "shows or hides the button bar"},
    {"mnuView2", 6, "SwapViews", "Swap views",
     "waits for the folder layouts (swapping the panes is not built)"},
    {"mnuViewAdv", 1, "ShowAdvancedOptions", "Advanced view", "switches the advanced view"},
    {"mnuCharSet", -1, "", "Character set", "the character sets' sub-menu"},
    {"mnuHelp2", 0, "ShowHelp", "Help", "opens the help pages in the browser"},
    {"mnuHelp2", 1, "ShowWelcome", "The basics...", "opens the welcome page"},
    {"mnuHelp2", 4, "OpenProductWebPage", "Product home page", "opens the product home page in the browser"},
    {"mnuHelp2", 5, "MailFeedback", "Feedback...", "opens a mail to the makers"},
    {"mnuHelp2", 8, "ShowAboutWindow", "About...", "opens the About box"},
    {"mnuCombo", 0, "ComboCommand", "Cut", "the heading's or the list's command"},
    {"mnuCombo", 1, "ComboCommand", "Copy", "the heading's or the list's command"},
    {"mnuCombo", 3, "ComboCommand", "Unlink selected records", "the heading's or the list's command"},
    {"mnuCombo", 10, "ComboCommand", "Delete selected records", "the heading's or the list's command"},
    {"mnuMrMove", -1, "", "Move to field", "the related list's move sub-menu"},
    {"mnuPicChange", -1, "", "Change picture...", "the picture element's own command"},
    {"mnuPicFullsize", -1, "", "Full size", "the picture element's own command"},
    {"mnuPicEdit", -1, "", "Edit picture", "the picture element's own command"},
    {"mnuPicJPG", -1, "SaveAsJpeg", "Save as JPEG...", "asks where to save the picture"},
    {"mnuPicDelete", -1, "", "Delete picture", "the picture element's own command"},
    {"mnuPicScan", -1, "", "Scan...", "the picture element's own command"},
    {"mnuPicClip", -1, "", "Paste", "the picture element's own command"},
    {"mnuPicClipTo", -1, "", "Copy", "the picture element's own command"},
};

using Key = std::pair<QString, int>;

// Controls are identified by name and index instead of by pointer, so a key noted in one start of
// the program can be looked up again after the next start. The pair also orders the maps, by name
// first and then by index.
Key KeyOf(const ui::Menu& m)
{
    return {m.Name(), m.Index()};
}

// Reads the menus in three ways: ReadOpened walks a menu of the menu bar, ReadPopUp catches a
// pop-up while it is up, and Leaves with OpenTo notes the entries and finds them again after a
// restart. Check then compares what was read with the table, and ClickAndSee tells whether a click
// had an effect.
class MenusSession : public UserSession {
protected:
    // Hides the base helper of the same name, hence the qualified call. It hands over the member
    // name, which the tests later pass to ShowRecordOf and expect in the heading's filter caption,
    // so a test calls this before it uses name.
    QString MakeClub() { return UserSession::MakeClub(name, QStringLiteral("club.zym")); }

    // What the user reads on the shown entries of an opened menu and of the sub-menus opened
    // from it, the entries' captions by their control.
    static void ReadOpened(ui::Menu& menu, std::map<Key, QString>& read)
    {
        // The menu is opened before its items are read, because some captions and entries are
        // settled at that moment: the record menu takes the name of the selected record into its
        // captions. Reading the items first could give the texts of an earlier opening.
        menu.Trigger();
        for (ui::Menu* item : menu.Items()) {
            if (!item->Visible() || item->IsSeparator())
                continue;
            // The entry that leads to a sub-menu is recorded itself before the walk goes down into
            // it, so captions such as "Import" are checked along with the entries below them.
            read[KeyOf(*item)] = item->Caption();
            if (!item->Items().empty())
                ReadOpened(*item, read);
        }
    }

    // A picture of the opened menu under build/test-output.
    static void LookAtMenu(ui::Menu& menu, const QString& name)
    {
        QMenu* shown = menu.SubMenu();
        // QMenu::popup returns at once, unlike exec, which would wait here for a choice. The first
        // Pump lets the menu be drawn before the picture is taken, the second lets the hiding take
        // effect before the test goes on.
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
        // The chooser is called with the menu when a pop-up comes up, and its return value is the
        // entry chosen. Returning null chooses nothing, so the action ends without running a
        // command. If the action brings up no pop-up, the map stays empty, which the callers test
        // for with a key they expect.
        ui::SetPopupChooser([&read](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            // A std::function and not auto, because the lambda calls itself and needs a name with
            // a known type to capture. Unlike ReadOpened it triggers nothing: the pop-up is
            // already prepared when the chooser gets it.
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
        // The chooser holds a reference to the local map, so it has to be taken out before this
        // method returns. Left in place, the next pop-up would write into a map that is gone.
        ui::SetPopupChooser(nullptr);
        return read;
    }

    // Each entry read is one the table expects, with the caption and the command expected; an
    // entry of a run-time list (forms, recent files, queries) is left to its own test.
    void Check(const std::map<Key, QString>& read, const std::map<Key, QString>& runTime, const char* where)
    {
        // The table's rows are indexed by key once for the whole check. Should two rows carry the
        // same key, the later one would replace the earlier, so a new entry needs a key of its
        // own.
        std::map<Key, const Expected*> expected;
        for (const Expected& e : kFixedEntries)
            expected[{QString::fromLatin1(e.menu), e.index}] = &e;
        MainForm& w = MainWindow();
        for (const auto& [key, caption] : read) {
            const std::string name =
                key.first.toStdString() + "(" + std::to_string(key.second) + ") in " + where;
            // Captions that depend on the data come first and win over the fixed table. For Bob's
            // record menu, mnuRecOp 0 must read "Delete Bob"; its caption alone is compared, and
            // the command check below is passed over. The keys of mnuRecOp 5 to 7 are not in that
            // map and go on to the fixed table.
            const auto own = runTime.find(key);
            if (own != runTime.end()) {
                EXPECT_EQ(caption, own->second) << name;
                continue;
            }
            // Turns the key back into the live control by going through the program's menu tables.
            // MenuOf can give null for an entry, which is why the pointer is tested before its key
            // is compared.
            ui::Menu* control = nullptr;
            for (const MenuTable& table : MainMenuTables())
                for (const MenuEntry& e : table.Entries)
                    if (ui::Menu* m = MenuOf(w, e); m && KeyOf(*m) == key)
                        control = m;
            if (!control)
                continue;  // a run-time list's entry
            const MenuEntry* entry = FindMenuEntry(w, *control);
            // A failed ASSERT leaves this method only, not the test that called it: the remaining
            // entries of this menu go unchecked, while the caller carries on with the next menu.
            ASSERT_TRUE(entry) << name;
            const auto it = expected.find(key);
            // An entry without a row counts as a failure but does not stop the loop, so one run
            // names all the entries of the menu that still need a row, with the caption and
            // command to put there.
            if (it == expected.end()) {
                ADD_FAILURE() << name << " reads \"" << caption.toStdString() << "\" and runs "
                              << entry->Command << ": not in the table of expected entries";
                continue;
            }
            EXPECT_EQ(caption, QString::fromUtf8(it->second->caption)) << name;
            // EXPECT_STREQ compares the characters. A plain EXPECT_EQ on two char pointers would
            // compare addresses and could fail for equal names.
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
        // The first move, with the button held, takes the mouse 100 away from the node it was
        // pressed on. The target's point is asked for after that move, so the last move and the
        // release use the place where the target stands with the drag under way.
        uitest::MouseMove(tree, ui::vbLeftButton, 0, from.x(), from.y() + 100);
        const QPointF onto = uitest::NodePoint(tree, target);
        uitest::MouseMove(tree, ui::vbLeftButton, 0, onto.x(), onto.y());
        uitest::MouseUp(tree, ui::vbLeftButton, 0, onto.x(), onto.y());
        uitest::Pump();
    }

    // --- every entry clicked on a delivered database ---

    // A copy of the engine folder's database, as the welcome page makes one for the user.
    QString Delivered(const QString& file)
    {
        const QString path = dir.filePath(file);
        // QFile::copy does not overwrite: with a file of that name left from the start before, it
        // would return false. ClickEveryEntryOf asks for the same file again and again, so the old
        // copy goes first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + file, path));
        // A copy takes over the permissions of its source. Were the engine folder's file
        // read-only, the copy would be too, and the program could not write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Started on a fresh copy, the first folder with records shown and its first row chosen;
    // the browser and the mail program replaced, so that what they are asked is seen.
    bool StartOnDelivered(const QString& file)
    {
        // Everything noted by an earlier start is dropped here before the program starts, so
        // messages and events hold what belongs to this start. The list opened is not emptied,
        // which is why ClickAndSee compares its length before and after instead of testing for
        // empty.
        ResetAll();
        Hooks();
        messages.clear();
        events.clear();
        if (!Start(Delivered(file)))
            return false;
        OpenUrlCall() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        MainForm& w = MainWindow();
        // Clicks one folder after another until the list shows more positions than its header
        // rows. With one header row and three records that would be 4 > 1, and the loop stops
        // there. If no folder has records, the folder clicked last stays shown.
        for (ui::TreeNode* n : w.MainList.Nodes()) {
            uitest::ClickNode(w.MainList, n->Key());
            uitest::Pump();
            if (w.MainGrid.PositionCount() > w.MainGrid.HeaderRows())
                break;
        }
        // Positions count from 0 with the header rows first, so the number of header rows is also
        // the position of the first record: with one header row, position 1.
        uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
        uitest::Pump();
        return true;
    }

    // The leaf entries the user can click, from the menu bar's menus down.
    static void Leaves(ui::Menu& menu, std::vector<Key>& out)
    {
        menu.Trigger();
        for (ui::Menu* item : menu.Items()) {
            // A disabled sub-menu does not open; the current choice of a list is chosen already.
            if (!item->Visible() || item->IsSeparator() || !item->Enabled() || item->Checked())
                continue;
            // A sub-menu's own entry is not a leaf, since a click on it merely opens what is
            // below. An entry whose sub-menu has no items yet counts as a leaf, so the check
            // relies on the Trigger call at each level having filled the lists first.
            if (!item->Items().empty())
                Leaves(*item, out);
            else
                out.push_back(KeyOf(*item));
        }
    }
    // Gives keys and not pointers, because ClickEveryEntryOf starts the program anew before each
    // click and a pointer from this start may not serve in the next.
    static std::vector<Key> MenuBarLeaves()
    {
        MainForm& w = MainWindow();
        std::vector<Key> out;
        for (const MenuTable& table : MainMenuTables()) {
            ui::Menu* top = table.Top(w);
            // A table whose top menu has a parent is reached through that parent, and taking it
            // here as well would list its entries twice. The column heading's pop-up and the
            // picture pop-up have no parent either, but do not stand on the menu bar, so they are
            // named one by one.
            if (top->Visible() && !top->Parent() && top != &w.mnuElPopup && top != &w.mnPic)
                Leaves(*top, out);
        }
        return out;
    }
    // The entry opened as the user reaches it: each menu above it opened first.
    static ui::Menu* OpenTo(ui::Menu& menu, const Key& key)
    {
        // Opens menus depth-first until the key turns up, triggering each one on the way so that
        // run-time entries exist before they are looked for. Disabled entries are passed over and
        // so are the menus below them; null means the user could not reach the entry.
        menu.Trigger();
        for (ui::Menu* item : menu.Items()) {
            if (!item->Visible() || item->IsSeparator() || !item->Enabled())
                continue;
            if (KeyOf(*item) == key)
                return item;
            if (!item->Items().empty())
                if (ui::Menu* found = OpenTo(*item, key))
                    return found;
        }
        return nullptr;
    }

    // What the user sees of the program: the folders, the lists, the record, the panes' places,
    // the ticks of the menus, the database's and the forms' settings, the clipboard.
    QString ViewState()
    {
        // Everything is put into one string because two states are only ever compared as a whole.
        // A command whose effect shows in none of these parts, nor in a window, message,
        // notification, address or file dialog, counts as having done nothing, so a new kind of
        // effect needs a part here.
        QStringList s;
        s << QString::number(Globals().NoDatabase) << QString::number(Globals().ProgramEnded);
        // A command may close the main window, as Quit can, and then there are no controls to
        // read. The short string of two flags differs from the long one taken before the click, so
        // that counts as a change.
        if (!MainWindowLoaded())
            return s.join(QLatin1Char(';'));
        MainForm& w = MainWindow();
        s << QString::number(Model().RootNow.ID) << QString::number(Model().RecordNow.ID)
          << QString::number(Model().FormIDNow) << w.Caption();
        // Key, text and parent's key are noted in the order of the tree. Renaming a folder changes
        // its text, moving it changes the parent's key, and sorting the sub-folders changes the
        // order, so each of these alters the string.
        for (ui::TreeNode* n : w.MainList.Nodes())
            s << n->Key() + n->Text() + (n->Parent() ? n->Parent()->Key() : QString());
        for (const ui::Grid* g : {&w.MainGrid, &w.ReportList, &w.MReportList})
            s << ListRows(*g).join(QLatin1Char('/'));
        for (const ui::Control* c : std::initializer_list<const ui::Control*>{
                 &w.MainList, &w.MainGrid, &w.BackPic, &w.ReportList, &w.MReportList, &w.MainStatus}) {
            // Visibility and geometry together catch both kinds of layout command: hiding the
            // status bar turns the first number from 1 to 0, while moving the record beside the
            // list changes the four numbers after it.
            const QRect r = c->Widget()->geometry();
            s << QStringLiteral("%1 %2,%3,%4,%5")
                     .arg(c->Widget()->isVisible())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
        }
        for (const MenuTable& table : MainMenuTables())
            for (const MenuEntry& e : table.Entries)
                if (ui::Menu* m = MenuOf(w, e))
                    s << QString::number(m->Checked()) + m->Tag();
        // Bounded by the record count and by the size of the vector, because the two need not
        // agree at every moment. With a count of 5 and 3 IDs in the vector, the loop ends after 3
        // and does not read past the end.
        for (int32_t i = 0;
             i < Model().RootNow.RecordCount && static_cast<size_t>(i) < Model().RootNow.RecordIDs.size();
             ++i)
            s << QString::number(Model().RootNow.RecordIDs[static_cast<size_t>(i)]);
        s << Model().DatabaseNow.Params << Model().RootNow.Params
          << QString::number(Model().RootNow.TableStyleID);
        for (int32_t f = 0; f < Model().DatabaseNow.FormCount; ++f)
            s << Model().Forms[f].Params;
        // Copy commands leave the window as it is; the clipboard's text is the place where their
        // effect can be seen.
        s << QGuiApplication::clipboard()->text();
        return s.join(QLatin1Char(';'));
    }

    // Clicks the entry; every window that comes up meanwhile is recorded and closed, as the
    // user closes it. What changed for the user, empty when nothing did.
    QStringList ClickAndSee(ui::Menu& entry)
    {
        // The state and the counts are taken before the click, and each is compared after it.
        // Messages, notifications and addresses from the start of the program may already be
        // there, so growth is what counts, not whether the lists are empty.
        const QString before = ViewState();
        const size_t asked = messages.size();
        const int32_t noted = Notifications().NotificationCount;
        const int urls = static_cast<int>(opened.size());
        // Made before the click so that a file dialog the command opens is answered and recorded
        // instead of waiting for a user. No answers are given to it, and Asked() afterwards tells
        // whether a dialog came up.
        uitest::FileDialogAnswers files;
        const QStringList windows = WindowsShownWhile([&entry] { uitest::Click(entry); });
        QStringList seen;
        if (!windows.isEmpty())
            seen << QStringLiteral("windows: ") + windows.join(QLatin1Char(','));
        // Several messages may have come; the text of the last one stands for them, as the result
        // serves to show that something happened and to explain a failure.
        if (messages.size() > asked)
            seen << QStringLiteral("asked: ") + messages.back().Text;
        if (Notifications().NotificationCount != noted)
            seen << QStringLiteral("notified");
        if (static_cast<int>(opened.size()) > urls)
            seen << QStringLiteral("opened: ") + opened.back();
        if (!files.Asked().empty())
            seen << QStringLiteral("a file dialog");
        if (ViewState() != before)
            seen << QStringLiteral("the view changed");
        return seen;
    }

    // Every entry of the menu bar and of the list heading's pop-up, each clicked on a fresh
    // start: it does what the table says, or says in the notifications what it waits for.
    void ClickEveryEntryOf(const QString& file)
    {
        SCOPED_TRACE(file.toStdString());
        std::map<Key, const Expected*> expected;
        for (const Expected& e : kFixedEntries)
            expected[{QString::fromLatin1(e.menu), e.index}] = &e;
        ASSERT_TRUE(StartOnDelivered(file));
        const std::vector<Key> leaves = MenuBarLeaves();
        // Guards the loop below: with few or no leaves found, it would run through quickly and
        // pass without having tested the menus.
        EXPECT_GT(leaves.size(), 50u);
        for (const Key& key : leaves) {
            const std::string where = key.first.toStdString() + "(" + std::to_string(key.second) + ")";
            SCOPED_TRACE(where);
            // Each entry gets its own start on a fresh copy, since the click before may have
            // closed the database, deleted a record or changed the layout. The key is then looked
            // up anew, as the entry found before belongs to the earlier start.
            ASSERT_TRUE(StartOnDelivered(file));
            MainForm& w = MainWindow();
            ui::Menu* entry = nullptr;
            for (const MenuTable& table : MainMenuTables())
                if (!entry && !table.Top(w)->Parent())
                    entry = OpenTo(*table.Top(w), key);
            ASSERT_TRUE(entry) << "no longer offered on a fresh start";
            const QString caption = entry->Caption();
            const QStringList seen = ClickAndSee(*entry);
            const auto it = expected.find(key);
            // The fixed table is asked first, the run-time lists second. mnuRecOp 5 has a row and
            // is described by it; mnuRecOp 0, whose caption holds the record's name, has none and
            // gets "acts on the selected records". The text is mostly for the failure messages:
            // apart from its opening words, nothing compares it with what was seen.
            const char* does = it != expected.end() ? it->second->does : RunTimeListDoes(key.first);
            ASSERT_TRUE(does) << caption.toStdString() << ": not in the table";
            EXPECT_FALSE(seen.isEmpty())
                << caption.toStdString() << " (" << does << "): nothing changed" << LastEvents();
            // rfind with position 0 looks for the phrase at the very start of the text and nowhere
            // else. "waits for the button-bar editor (the designers)" therefore demands the
            // notification, while "opens the script editor, or waits for the script editor" does
            // not: there, any visible effect is enough.
            if (std::string(does).rfind("waits for", 0) == 0)
                EXPECT_TRUE(Troubles().contains(QLatin1String("not available yet")))
                    << caption.toStdString() << " (" << does
                    << "): " << seen.join(QStringLiteral("; ")).toStdString() << "\n"
                    << Troubles().toStdString();
        }
        // The record list's heading pop-up: each of its entries chosen in turn.
        ASSERT_TRUE(StartOnDelivered(file));
        std::vector<Key> heading;
        {
            const std::map<Key, QString> read = ReadPopUp([] { ClickFirstHeading(); });
            // The map is sorted by key, so the headings are tried in order of their index. Entries
            // of other arrays in the same pop-up are left out here.
            for (const auto& [key, caption] : read)
                if (key.first == QLatin1String("mnuCombo"))
                    heading.push_back(key);
        }
        EXPECT_FALSE(heading.empty());
        for (const Key& key : heading) {
            SCOPED_TRACE("heading pop-up " + std::to_string(key.second));
            ASSERT_TRUE(StartOnDelivered(file));
            // Sets a chooser that picks the given entry from the pop-up's top level. The key is
            // captured by value, because the chooser is called later, from the click on the
            // heading, when the parameter of this lambda no longer exists. An entry not found
            // chooses nothing.
            const auto choose = [](const Key& chosen) {
                ui::SetPopupChooser([chosen](ui::Menu& menu, const QPoint&) -> ui::Menu* {
                    for (ui::Menu* item : menu.Items())
                        if (KeyOf(*item) == chosen)
                            return item;
                    return nullptr;
                });
            };
            // The delivered lists stand in ascending order: the ascending sort follows a
            // descending one.
            if (key.second == 4) {
                choose({key.first, 5});
                ClickFirstHeading();
            }
            // Taken after the preparing descending sort, not before it. Sorting down and then up
            // again ends in the order of the start, so a state taken earlier would equal the final
            // one and the ascending sort would seem to do nothing.
            const QString before = ViewState();
            const size_t asked = messages.size();
            const int32_t noted = Notifications().NotificationCount;
            choose(key);
            const QStringList windows = WindowsShownWhile([] { ClickFirstHeading(); });
            ui::SetPopupChooser(nullptr);
            // One of the four signs is enough, because the commands differ in how they show: a
            // sort changes the rows, a filter may bring up a window, a deletion may ask first.
            EXPECT_TRUE(!windows.isEmpty() || messages.size() > asked ||
                        Notifications().NotificationCount != noted || ViewState() != before)
                << "nothing changed" << LastEvents();
        }
    }
    // The last lines of the event report, for a failure's message.
    std::string LastEvents() const
    {
        std::string out;
        // Starts at the fifth line from the end: with 8 events at index 3. With five or fewer it
        // starts at 0; the test comes before the subtraction because sizes are unsigned, and 3 - 5
        // would wrap round to a huge number.
        for (size_t i = events.size() > 5 ? events.size() - 5 : 0; i < events.size(); ++i)
            out += "\n  " + events[i].first.toStdString() + ": " + events[i].second.toStdString();
        return out;
    }
    static void ClickFirstHeading()
    {
        MainForm& w = MainWindow();
        // The heading of the form's first field, else the first shown one.
        if (Model().FormIndexNow >= 0) {
            // The column is found by the ID of the form's first element, not by a fixed position,
            // as the order of the columns may differ from that of the form. A result below 1 means
            // there is no such column to click, and the search for the first shown one follows.
            const int c =
                w.MainGrid.ColumnNumber(QString::number(Model().Forms[Model().FormIndexNow].Elements[0].ID));
            if (c >= 1) {
                uitest::ClickColumnHeader(w.MainGrid, c);
                uitest::Pump();
                return;
            }
        }
        // Columns are counted from 1 up to and including ColumnCount here. A column of width 0 is
        // passed over like a hidden one, since there is nothing of its heading to click.
        for (int c = 1; c <= w.MainGrid.ColumnCount(); ++c)
            if (!w.MainGrid.Column(c).Hidden && w.MainGrid.ColumnWidth(c) > 0) {
                uitest::ClickColumnHeader(w.MainGrid, c);
                break;
            }
        uitest::Pump();
    }
    // The entries of the lists that are built at run time, by their array.
    static const char* RunTimeListDoes(const QString& array)
    {
        // Looked up by array name alone, so one line serves every index of an array. Some arrays
        // stand in the fixed table as well, such as mnuFolderLayout2; for those this text is
        // reached when an index has no row of its own. A name missing here gives null, and
        // ClickEveryEntryOf reports the entry as not in the table.
        static const std::pair<const char*, const char*> lists[] = {
            {"mnuRecent", "opens the recent database"},
            {"mnuAddRec2", "adds a record of the form"},
            {"mnuRep2", "runs the query into the results"},
            {"mnuLV_TS", "shows the folder in the table style"},
            {"mnuLang", "switches the program's language"},
            {"mnuCharSet2", "switches the character set"},
            {"mnuMainFields", "sets the list's main field"},
            {"mnuAtt", "opens the record's file"},
            {"mnuRecLink", "shows the linked record"},
            {"mnuRecOp", "acts on the selected records"},
            {"mnuFolderLayout2", "lays the folder out so"},
            {"mnuRootAct", "the folder's view properties"},
            {"mnuIm2", "asks for a parse template (waits for the parse templates)"},
            {"mnuEx2", "opens the text-output wizard, or asks to make a template first"},
            {"mnuDBOpt", "opens the database properties"},
            {"mnuUser", "runs the database's own menu entry"},
        };
        for (const auto& [name, does] : lists)
            if (array == QLatin1String(name))
                return does;
        return nullptr;
    }

    QStringList opened;  // addresses handed to the browser or the mail program

    QString name;
};

TEST_F(MenusSession, EveryEntryOfTheMenuBarAndThePopUpsSaysWhatItsCommandDoes)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    // The captions that depend on this database and on the record shown. They hold because Bob is
    // selected before the menus are opened; the recent file's caption is its number with an &
    // mark, followed by the path shortened by ShortenPath with a limit of 50.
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
    // The loop above passes over a menu that is not visible without a word. Asking for these five
    // by name keeps the test from succeeding when one of them has dropped off the menu bar.
    for (const char* name : {"mnuFile", "mnuRecord", "mnuFolder", "mnuView", "mnuHelp"})
        EXPECT_TRUE(opened.count(QString::fromLatin1(name))) << name << " was not on the menu bar";

    // The folder tree's pop-up, the record list's and a column heading's.
    // The tree's right-button release over the current folder's node prepares and opens it.
    std::map<Key, QString> folderPopUp = ReadPopUp([&] { PrepareFolderPopUp(w); });
    // Read before Check, as an empty map would go through Check without a failure. The entry asked
    // for, Delete folder, is one the folder pop-up must hold if it opened at all.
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
    // Cy is selected first so that the right click lands on a row of the selection, which brings
    // up the record menu. The click on Ann further down hits a row outside it and brings up the
    // list's menu, so the order of these two steps decides which pop-up is read.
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
    // Read without opening the menu and without asking whether an item is visible, unlike in
    // ReadOpened, so entries that are hidden for lack of a picture are checked too.
    for (ui::Menu* item : w.mnPic.Items())
        picture[KeyOf(*item)] = item->Caption();
    Check(picture, {}, "the picture pop-up");

    // On the delivered databases every entry, clicked, does its command or says what it waits for.
    ClickEveryEntryOf(QStringLiteral("example.zym"));
    ClickEveryEntryOf(QStringLiteral("demo.zym"));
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
    // Without a lower bound, a change that empties the tables or the filter above would leave
    // Check nothing to compare and the test would pass.
    EXPECT_GT(all.size(), 60u);
    Check(all, {}, "the tables");
}

TEST_F(MenusSession, TheRecordMenuNamesTheRecordSelectedWhenItOpensAndActsOnIt)
{
    const QString path = MakeClub();
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // Three records in a row, each different from the one before: a caption kept from the last
    // opening would name the wrong record and fail on the second round at the latest.
    for (const char* record : {"Bob", "Cy", "Ann"}) {
        ASSERT_TRUE(ShowRecordOf(QString::fromLatin1(record), name));
        w.mnuRecord.Trigger();
        EXPECT_EQ(w.mnuRecOp(0).Caption(), QStringLiteral("Delete ") + QString::fromLatin1(record));
        EXPECT_EQ(w.mnuRecOp(1).Caption(), QStringLiteral("Clone ") + QString::fromLatin1(record));
    }
    // Cloning through the menu clones the record it names.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Cy"), name));
    uitest::Click(w.mnuRecOp(1));
    // Two rows with Cy show that the clone was made; the checks that follow, one row each for Ann
    // and Bob, show that no other record was cloned along with it.
    EXPECT_TRUE(WaitFor([] { return ListRows().filter(QStringLiteral("Cy")).size() == 2; }))
        << Shown(ListRows());
    EXPECT_EQ(ListRows().filter(QStringLiteral("Ann")).size(), 1) << Shown(ListRows());
    EXPECT_EQ(ListRows().filter(QStringLiteral("Bob")).size(), 1) << Shown(ListRows());
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    // Counted again after ending and starting the program, so the clone has to be in the database
    // file and not just in the list on the screen.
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
        // The IDs are made with the folders. Former's ID goes into the form's default when the
        // case says the folder exists; otherwise 9999 is written, an ID that neither of the two
        // folders is meant to have, which plays the folder that is gone.
        const int32_t former = AddFolder(kTopRootID, QStringLiteral("Former"));
        AddFolder(kTopRootID, QStringLiteral("Members"));
        // Use and ID are set separately, so the third case can hold a valid ID that is switched
        // off: the record must then go to Members although Former exists.
        SetPar(form.Params, QStringLiteral("root_default_use"),
               c.useDefault ? QStringLiteral("1") : QStringLiteral("0"));
        SetPar(form.Params, QStringLiteral("root_default_id"),
               QString::number(c.defaultExists ? former : 9999));
        // The form's settings are changed in the model, so the database is closed before Start
        // opens the same path as the user would. The test thus also relies on the settings having
        // been stored in the file.
        CloseMadeDatabase();
        ASSERT_TRUE(Start(path));
        MainForm& w = MainWindow();
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        uitest::Click(w.mnuAddRec2(0));
        uitest::Pump();
        // Loads the folder's data anew by its name. It gives -1 when the folder is missing or
        // cannot be loaded, so a lost folder fails even where 0 records are expected.
        const auto count = [](const QString& folder) {
            RootData root;
            for (ui::TreeNode* n : MainWindow().MainList.Nodes())
                if (n->Text() == folder && LoadRootData(KeyToId(n->Key()), root))
                    return root.RecordCount;
            return -1;
        };
        EXPECT_EQ(count(QString::fromLatin1(c.landsIn)), 1);
        // The folder that should not get the record is checked as well. In the first case Former
        // must hold 1 and Members 0, which rules out a record put into both.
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
        // The prepared answer lives in this block, so it serves this one file dialog and is gone
        // before the later clicks.
        uitest::Click(w.mnuFile2(1));
    }
    ASSERT_TRUE(WaitFor([] { return FolderNode(QStringLiteral("Stock")) != nullptr; }));
    w.mnuFile.Trigger();
    Look(QStringLiteral("menus_recent_files"));
    // Opening the shop after the club puts the shop first and the club second. These are
    // assertions that end the test, since the captions and the click below make sense only if both
    // entries are shown.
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
    // Opening the club again moves it to the front. The File menu is not triggered in between, so
    // the list has to be up to date from the opening of the database itself.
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
    // Folder > Delete folder asks first; No keeps the folder where it is.
    answers = {kMsgNo};
    uitest::Click(w.mnuRootAct(7));
    // Exactly one message: the question must come, and after No nothing further may be asked or
    // reported. The list is cleared before later steps so that each count stands for one command.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text,
              QStringLiteral("Move the folder \"Members\" and its records to the recycle bin?"));
    ASSERT_TRUE(FolderNode(QStringLiteral("Members")));
    // At the start the folder has no parent, which marks it as a top-level one. In the bin it has
    // the bin as its parent, so the parent tells where it is.
    EXPECT_FALSE(FolderNode(QStringLiteral("Members"))->Parent());
    // Yes puts it into the bin, and the right pane shows the folder beside it.
    messages.clear();
    answers = {kMsgYes};
    uitest::Click(w.mnuRootAct(7));
    EXPECT_EQ(messages.size(), 1u);
    messages.clear();
    EXPECT_EQ(Model().RootNow.Name, QStringLiteral("Former"));
    ASSERT_TRUE(w.MainList.SelectedItem());
    EXPECT_EQ(w.MainList.SelectedItem()->Text(), QStringLiteral("Former"));
    // The node is fetched again after each change to the tree, as a move may replace the node
    // object and leave an older pointer without a node.
    ui::TreeNode* members = FolderNode(QStringLiteral("Members"));
    ASSERT_TRUE(members);
    ASSERT_TRUE(members->Parent());
    EXPECT_EQ(members->Parent()->Text(), bin);
    Look(QStringLiteral("menus_folder_in_bin"));

    // Dragged out onto the top folder's node, it is back with its records.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // The first node of the tree is the target, so the folder does not return to the place without
    // a parent that it had before: it becomes a child of that node. The checks after it therefore
    // ask for a parent that is not the bin.
    DragFolderOnto(members->Key(), w.MainList.Nodes().front()->Key());
    members = FolderNode(QStringLiteral("Members"));
    ASSERT_TRUE(members);
    ASSERT_TRUE(members->Parent());
    EXPECT_NE(members->Parent()->Text(), bin);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Bob")); })) << Shown(ListRows());

    // Into the bin again, and from there for good: asked first, No keeps it.
    answers = {kMsgYes};
    // The same command acts by the folder's place: here, outside the bin, Yes moves it in. Clicked
    // again on the folder inside the bin, it asks about deleting for good, and No must leave it
    // there.
    uitest::Click(w.mnuRootAct(7));
    messages.clear();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    answers = {kMsgNo};
    uitest::Click(w.mnuRootAct(7));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(FolderNode(QStringLiteral("Members")));
    messages.clear();
    // Folder > Empty the recycle bin asks too; Yes empties it.
    ASSERT_TRUE(ClickFolder(bin));
    w.mnuFolder.Trigger();
    // The menu is triggered first so that the entries are set for the bin as the current folder.
    // Emptying has to be offered and usable, while Delete folder is disabled for the bin.
    EXPECT_TRUE(w.mnuRootAct(8).Visible() && w.mnuRootAct(8).Enabled());
    EXPECT_FALSE(w.mnuRootAct(7).Enabled()) << "the bin itself is not deleted";
    answers = {kMsgYes};
    uitest::Click(w.mnuRootAct(8));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(FolderNode(QStringLiteral("Members")));
    messages.clear();
    // Seen again after a restart, which shows that the folder was removed from the file and not
    // merely from the tree.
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
    // The deletion has to have reached the list before the query runs. Otherwise Bob could still
    // count as a record of the folder when the results are gathered.
    ASSERT_TRUE(WaitFor([] { return !Listed(QStringLiteral("Bob")); })) << Shown(ListRows());
    // Reports > All records.
    ui::Menu* all = nullptr;
    // The queries are a run-time list, so the entry is found by its caption in the program's
    // language texts and not by a fixed index.
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Visible() && w.mnuRep2(i).Caption() == GetText(12, 3))
            all = &w.mnuRep2(i);
    ASSERT_TRUE(all);
    uitest::Click(*all);
    ui::Grid* results = nullptr;
    // Either of two grids may show the results, depending on the layout, so both are tried.
    // Waiting for Ann's row matters for the check on Bob: in a grid that is still empty he would
    // be missing for the wrong reason.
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

// File > Print... and File > Update database... run their commands: the print dialog, and
// the question for an update file, which cancelled leaves the database as it was.
TEST_F(MenusSession, PrintOpensThePrintDialogAndUpdateAsksForAnUpdateFile)
{
    ASSERT_TRUE(Start(MakeClub()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    MainForm& w = MainWindow();
    bool printDialog = false;
    // Set before the click, because the dialog comes up during it. Hiding the dialog closes it as
    // the user would, and the flag records that it was there.
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& dialog) {
        printDialog = true;
        dialog.Hide();
    });
    uitest::Click(w.mnuPrint);
    EXPECT_TRUE(printDialog);
    // Leaves out whatever printing reported, so that the check of Troubles() below speaks for the
    // update command alone.
    events.clear();
    uitest::FileDialogAnswers files({QStringLiteral("cancel")});
    uitest::Click(w.mnuUpdate);
    uitest::Pump();
    ASSERT_EQ(files.Asked().size(), 1u);
    EXPECT_EQ(files.Asked()[0].title, GetText(2855, 2));
    EXPECT_EQ(Troubles(), QString());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(Globals().NoDatabase);
}

}  // namespace

namespace {

// Help > Help and Help > Product home page when no browser starts: the notifications say so,
// with the help file's place.
TEST_F(MenusSession, HelpWithoutABrowserSaysSoAndWhereTheHelpFileIs)
{
    ASSERT_TRUE(Start(MakeClub()));
    MainForm& w = MainWindow();
    // Returning false tells the program that the address could not be opened, as on a computer
    // without a browser. It is set after Start, so it is in force for the clicks that follow.
    OpenUrlCall() = [](const QUrl&) { return false; };
    const int32_t before = Notifications().NotificationCount;
    uitest::Click(w.mnuHelp2(0));
    EXPECT_TRUE(Troubles().contains(QLatin1String("No browser could be started to show the help")))
        << Troubles().toStdString();
    EXPECT_TRUE(Troubles().contains(HelpFolder())) << Troubles().toStdString();
    EXPECT_GT(Notifications().NotificationCount, before);
    // Drops the report of the help command, so that the next check cannot be met by a line left
    // from the click before.
    events.clear();
    uitest::Click(w.mnuHelp2(4));
    EXPECT_TRUE(Troubles().contains(QLatin1String("product home page"))) << Troubles().toStdString();
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Right after a folder of the demo opens, before any row is clicked: the record menu names the
// record shown, and the administrator may add files to it.
TEST_F(MenusSession, TheRecordMenuAndTheRightsHoldFromAFoldersFirstShow)
{
    ASSERT_TRUE(Start(Delivered(QStringLiteral("demo.zym"))));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    // The record is loaded some time after the folder is clicked, and the captions depend on it,
    // so the test waits for a record ID above 0 before it reads them.
    ASSERT_TRUE(WaitFor([] { return Model().RecordNow.ID > 0; }));
    // Read without triggering the record menu: the captions must already be right when the record
    // is shown, not first when the menu opens.
    EXPECT_EQ(w.mnuRecOp(2).Caption(), QStringLiteral("Change the form of Ann Baker"));
    EXPECT_EQ(w.mnuRecOp(0).Caption(), QStringLiteral("Delete Ann Baker"));
    uitest::FileDialogAnswers files;
    uitest::Click(w.mnuAddFiles);
    // The text after << is evaluated only if the check fails, so messages[0] is not touched when
    // the list is empty. An access refusal would show up here as a message, and its text then goes
    // into the failure.
    EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
    EXPECT_EQ(files.Asked().size(), 1u);
}

}  // namespace
