/*
 * Carries out the main window's menu entries, printing, user menus and record navigation. Click
 * handlers either hand their index and menu array to RunMenuEntry or act directly on the shared
 * view state, the options and the model. Menu contents flow the other way: the recent-files and
 * language lists push their changes through the callbacks set in InstallMainMenuViews, and the
 * user menus are built from the product definition's settings. Navigation turns a direction code
 * into a move, either over the rows of a visible query-result grid or over the current folder's
 * record IDs.
 */
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/root_calendar.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/number_text.h"
#include "exchange/old_database.h"
#include "common/param_string.h"
#include "data/record_links.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/wizard/new_database.h"
#include "windows/dialogs/database/password_change.h"
#include "windows/reports/print_launcher.h"
#include "windows/reports/printer_setup.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/users/abilities.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "engine/database/view_state.h"
#include "exchange/database_import.h"
#include "data/script_variables.h"
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_table.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/root_chart.h"
#include "net/net_messages.h"
#include "platform/draw/paper.h"
#include "platform/print/printer.h"
#include "platform/ui/dialogs.h"
#include "engine/network_state.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "engine/users/help_access.h"
#include "startup/small_launchers.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/recent_files.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QUrl>

namespace {

QWidget* MainWidget()
{
    // Null while no main window is loaded, which spares callers the check that must come before
    // MainWindow().
    return MainWindowLoaded() ? MainWindow().Widget() : nullptr;
}

void Beep()
{
    QApplication::beep();
}

void ShowRecordAt(int32_t position)
{
    const RootData& root = Model().RootNow;
    // Callers pass positions unchecked and rely on this test. The second upper bound keeps the
    // index inside the ID list should the count be larger than the list.
    if (position < 0 || position >= root.RecordCount ||
        position >= static_cast<int32_t>(root.RecordIDs.size()))
        return;
    frSetRecord(root.RecordIDs[static_cast<size_t>(position)], false, false, false);
}

}  // namespace

// --- View ---

void SetViewMenuChecks()
{
    MainForm& w = MainWindow();
    const MainViewState& v = MainView();
    w.mnuView2(0).SetChecked(v.FoldersShown);
    w.mnuView2(1).SetChecked(v.RecordsShown);
    w.mnuView2(4).SetChecked(v.ToolbarShown);
    w.mnuView2(3).SetChecked(Options().ShowStatusBar);
    // Entry 6 swaps the views, so it can be chosen only while the records are shown.
    w.mnuView2(6).SetEnabled(v.RecordsShown);
}

// An entry changes its flag first; the shared tail then brings the check marks and the layout into
// line with it. Entry 6 returns before that tail, while an index without a case still refreshes
// both.
void mnuView2_Click(int index)
{
    MainViewState& v = MainView();
    MainForm& w = MainWindow();
    switch (index) {
    case 0:
        v.FoldersShown = !v.FoldersShown;
        break;
    case 1:
        v.RecordsShown = !v.RecordsShown;
        break;
    case 2:
        // This flag is changed through SetReportView and not written here; SetViewMenuChecks keeps
        // no check mark for it.
        SetReportView(!v.QueryResultsShown, false);
        break;
    case 3:
        Options().ShowStatusBar = !Options().ShowStatusBar;
        w.MainStatus.SetVisible(Options().ShowStatusBar);
        break;
    case 4:
        v.ToolbarShown = !v.ToolbarShown;
        break;
    case 6:
        SwapViews();
        return;
    default:
        break;
    }
    SetViewMenuChecks();
    RefreshRootView(false);
    // Runs after the layout refresh, and only when the records have just been switched on;
    // switching them off needs no new display of the folder.
    if (index == 1 && v.RecordsShown)
        frSetRoot(Model().RootNow.ID, 0, false);
}

void mnuViewAdv_Click(int)
{
    if (CheckFullAccess(true))
        ShowOptionsForm(14, false);
}

void UpdateStatusLabels()
{
    MainForm& w = MainWindow();
    const ModelState& m = Model();
    const bool hide = m.UserIndexNow == -1 || Globals().NoDatabase;
    // The last label counts the notifications and keeps its own visibility.
    for (int i : {0, 1})
        w.StatusLab(i).SetVisible(!hide);
    if (hide)
        return;
    // The network mode is itself the second index of the text: mode 1 shows text 2800, 1.
    w.StatusLab(0).SetCaption(GetText(2800, m.NetMode));
    // An index outside the user list leaves the label's earlier caption in place.
    if (m.UserIndexNow >= 0 && m.UserIndexNow < static_cast<int32_t>(m.Users.size()))
        w.StatusLab(1).SetCaption(m.Users[static_cast<size_t>(m.UserIndexNow)].Login);
}

// --- File and Help ---

void PrintFolderPage(int32_t)
{
    MainForm& w = MainWindow();
    // Without a browser there is no page, so the print dialog is not opened either.
    if (!w.RootWB.HasBrowser())
        return;
    ui::PrintDialogRequest request;
    if (!ui::ShowPrintDialog(request))
        return;
    // The paper, orientation and copies chosen in the dialog are those printed on, as for
    // the folder's other pages.
    ui::WebPagePrint job;
    if (request.printToFile) {
        // Printing to a file without a name ends quietly, like a cancelled dialog.
        if (request.outputFile.isEmpty())
            return;
        job.PdfPath = request.outputFile;
        job.Layout = draw::PaperLayout(request.paperSize, request.orientation);
    } else {
        draw::Printer& printer = draw::ThePrinter();
        // The order matters: the printer is selected first, the dialog's choices are applied to it
        // next, and only then are its name, layout and copies read into the job. An empty name
        // keeps the printer that is already current.
        if (!request.printerName.isEmpty())
            printer.SetCurrentPrinter(request.printerName);
        ApplyPrintDialogChoices(printer, request);
        job.PrinterName = printer.DeviceName();
        // A printer the system does not know prints into the printer's output file.
        job.PdfPath = printer.OutputFile();
        job.Layout = printer.PageLayout();
        job.Copies = printer.Copies();
    }
    // Reached only after a confirmed dialog, so the message stands for a failed print and not for
    // a cancel.
    if (!w.RootWB.PrintPage(job))
        ShowMessage(GetText(3082, 0), kMsgExclamation);
}

void PrintAuto()
{
    ModelState& m = Model();
    // The kind selects what is printed: 0 the records, 1 the web page, 3 the calendar, 4 the
    // chart. A visible query-result list goes before all of them. A kind 3 folder reaches the
    // calendar branch below only with its calendar visible, and a kind without a branch prints
    // nothing.
    const int32_t kind = GetParLong(m.RootNow.Params, QStringLiteral("root_content_type"));
    // A calendar that is not shown prints its records.
    if (MainWindow().MReportList.Visible() || kind == 0 || (kind == 3 && !MainWindow().xCal.Visible())) {
        ActionContext context;
        PrintAutomatic(context, m.RecordNow, QString(), -1, 0);
        return;
    }
    // A page not shown, as that of a folder the user may not see, is not printed.
    if (kind == 3)
        PrintRootCalendar();
    else if (kind == 4 && MainWindow().RootChartPic.Visible())
        PrintRootChart();
    else if (kind == 1 && MainWindow().RootWB.Visible())
        PrintFolderPage(kind);
}

void ShowRecentFilesMenu(MainForm& w, const RecentFilesMenu& menu)
{
    for (int i = 0; i < 4; ++i) {
        // The array is not extended here, unlike that of the languages: an entry it lacks is
        // passed over.
        if (!w.mnuRecent.Exists(i))
            continue;
        w.mnuRecent(i).SetCaption(menu.EntryCaption[static_cast<size_t>(i)]);
        w.mnuRecent(i).SetVisible(menu.EntryVisible[static_cast<size_t>(i)]);
    }
    w.mnuRecentLine1.SetVisible(menu.Line1Visible);
    w.mnuQuit(2).SetVisible(menu.QuitSeparatorVisible);
    w.mnuRecentLine2.SetVisible(menu.Line2Visible);
}

void ShowLanguageMenu(MainForm& w, const std::vector<LanguageMenuItem>& items)
{
    for (size_t k = 0; k < items.size(); ++k) {
        const int i = static_cast<int>(k);
        // Items are loaded once and used again. When a list of 5 shrinks to 3, items 0 to 2 get
        // new captions and the loop below hides 3 and 4.
        if (!w.mnuLang2.Exists(i))
            w.mnuLang2.Load(i);
        w.mnuLang2(i).SetCaption(items[k].Caption);
        w.mnuLang2(i).SetTag(items[k].Tag);
        w.mnuLang2(i).SetChecked(items[k].Checked);
        w.mnuLang2(i).SetVisible(true);
    }
    for (int i : w.mnuLang2.Indexes())
        if (i >= static_cast<int>(items.size()))
            w.mnuLang2(i).SetVisible(false);
}

void InstallMainMenuViews()
{
    // Both callbacks look the window up when they run and do not hold on to it, so they can be set
    // before it exists. A change that arrives while it is not loaded is dropped.
    RecentFiles().OnMenuChanged = [](const RecentFilesMenu& menu) {
        if (MainWindowLoaded())
            ShowRecentFilesMenu(MainWindow(), menu);
    };
    TextTables().OnLanguageMenuChanged = [](const std::vector<LanguageMenuItem>& items) {
        if (MainWindowLoaded())
            ShowLanguageMenu(MainWindow(), items);
    };
}

void mnuFile2_Click(int index)
{
    RunMenuEntry(MainWindow(), MainWindow().mnuFile2, index);
}

void mnuHelp2_Click(int index)
{
    RunMenuEntry(MainWindow(), MainWindow().mnuHelp2, index);
}

void MailFeedback()
{
    // The address is read at the moment of the call; with an empty setting the link names no
    // recipient.
    OpenUrlCall()(QUrl(QStringLiteral("mailto:") + GetEngineRaw(QStringLiteral("feedback_mail"))));
}

// --- Editor, Import, Export, database options ---

void mnuDesigner_Click(int index)
{
    RunMenuEntry(MainWindow(), MainWindow().mnuDesigner, index);
}

// Entries 0, 1 and 7 have their own actions and leave early. Entry 2 does nothing, and the others
// from 3 up import through a parse template.
void mnuIm2_Click(int index)
{
    if (index == 0) {
        if (IsNotNetworked(false) && HasRight(1))
            ShowWizard(14, QString(), QString());
        return;
    }
    if (index == 1) {
        StartImportDialog(QString(), 0, true);
        return;
    }
    if (index == 7) {
        ImportOldDatabase();
        return;
    }
    if (index < 3)
        return;
    // Entry 3 stands for source type 1, entry 6 for type 4.
    const int32_t type = index - 2;
    const DatabaseDef& db = Model().DatabaseNow;
    // Counts the templates of this source type; the loop is bounded by the stated count and by the
    // list's size, so it cannot index past the list.
    int32_t count = 0;
    for (int32_t i = 0; i < db.ParserCount && i < static_cast<int32_t>(db.Parsers.size()); ++i)
        count += GetParLong(db.Parsers[static_cast<size_t>(i)], QStringLiteral("src_type")) == type ? 1 : 0;
    MainForm& w = MainWindow();
    // With one template and the parser entry at hand, the entry opens the parser editor.
    if (count == 1 && w.mnuMod.Visible() && w.mnuDesignerParsers.Visible()) {
        OpenParserDesigner(type);
        return;
    }
    const int32_t id = ChooseParseTemplate(type, 0, GetText(3755, 1));
    // An ID of 0 or less skips the lookup and becomes -1, so no choice and an unknown template
    // leave by the same return.
    const int32_t found = id > 0 ? FindParseTemplate(id) : -1;
    if (found < 0)
        return;
    // Copied out of the model, so the import works on its own string and not on the entry in
    // db.Parsers.
    QString parser = db.Parsers[static_cast<size_t>(found)];
    ActionContext context;
    RunImportSource(context, Model().RecordNow, parser);
}

void mnuEx2_Click(int index)
{
    if (index == 0)
        StartExportDialog(QString(), 0, true);
    else if (index >= 2 && index <= 6)
        ShowWizard(7, QString(), QString::number(index - 2));
}

bool ChangeOwnPassword()
{
    ModelState& m = Model();
    // Also catches the -1 of nobody logged in, before the list is indexed.
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return false;
    UserDef& user = m.Users[static_cast<size_t>(m.UserIndexNow)];
    if (m.NetMode == kNetClient) {
        // A client's copy holds no password to check the old one against: the server does.
        bool ok = false;
        const QString old = StartupCalls().InputText(GetText(710, 0), QString(), true, ok);
        if (!ok)
            return false;
        const PasswordChange change = AskChangePassword(QString(), true);
        if (!change.Changed)
            return false;
        // The request is one string: the command, the user's index, the old password in lower case
        // and the new one, with character 8 between them. The local user entry is not written on
        // this path, and the outcome of the request is the result.
        return RequestRecordLock(QStringLiteral("new_pass") + QChar(8) + QString::number(m.UserIndexNow) +
                                     QChar(8) + old.toLower() + QChar(8) + change.NewPassword,
                                 true, true);
    }
    const PasswordChange change = AskChangePassword(user.Password, false);
    // A cancel or a refused entry changes nothing.
    if (!change.Changed)
        return false;
    // The reference leads into the model's user list, so the stored entry itself is changed.
    SetUserPassword(user, change.NewPassword);
    return true;
}

void mnuDBOpt_Click(int index)
{
    RunMenuEntry(MainWindow(), MainWindow().mnuDBOpt, index);
}

void DatabasePropertiesOrPassword()
{
    // The entry is the password change while it is captioned so.
    if (MainWindow().mnuDBOpt(0).Caption() == GetText(2561, 0)) {
        ChangeOwnPassword();
    } else {
        ShowDBProps(1);
        EngineCommand(QStringLiteral("users_edited"));
    }
}

// --- user menus and element pop-up menus ---

QString UserMenuScriptKey(int menu, int index)
{
    // Entry 3 of menu 0 gives "mymenu_script3", entry 3 of menu 2 gives "2mymenu_script3".
    const QString prefix = menu == 0 ? QString() : QString::number(menu);
    return prefix + QStringLiteral("mymenu_script") + QString::number(index);
}

void BuildUserMenus()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // The order of the pairs gives the prefix of their settings: none, "1", "2". It must agree
    // with the menu numbers passed to UserMenuScriptKey, or an entry would run another menu's
    // script.
    const std::pair<ui::Menu*, ui::MenuArray*> sets[] = {
        {&w.mnuMyMenu, &w.mnuMyMenu2}, {&w.mnuMyMenu3, &w.mnuMyMenu4}, {&w.mnuMyMenu5, &w.mnuMyMenu6}};
    for (int set = 0; set < 3; ++set) {
        const QString p = set == 0 ? QString() : QString::number(set);
        // A count of 0 loads no item, and the last loop then hides those left from an earlier
        // build.
        const auto n = static_cast<int>(ClampToLong(ValD(GetEngineRaw(p + QStringLiteral("mymenu_n")))));
        ui::Menu& top = *sets[set].first;
        ui::MenuArray& items = *sets[set].second;
        top.SetCaption(GetEngineRaw(p + QStringLiteral("mymenu_name")));
        const bool shown = GetEngineRaw(p + QStringLiteral("mymenu_show")) == QLatin1String("1");
        top.SetVisible(shown);
        // A hidden menu leaves its items and the later menus as they were.
        if (!shown)
            return;
        for (int i = 0; i < n; ++i) {
            if (!items.Exists(i))
                items.Load(i);
            items(i).SetVisible(true);
            items(i).SetCaption(GetEngineRaw(p + QStringLiteral("mymenu_name") + QString::number(i)));
        }
        // Items of a longer earlier build stay, hidden.
        for (int i : items.Indexes())
            if (i >= n)
                items(i).SetVisible(false);
    }
}

void RunUserMenuEntry(int menu, int index)
{
    // An entry without a script does nothing at a click. A script gets the address of the model's
    // current record, so it works on that record and not on a copy.
    const QString script = GetEngineRaw(UserMenuScriptKey(menu, index));
    if (!script.isEmpty())
        RunActionStr(script, &Model().RecordNow, MainWidget(), false);
}

void mnuCombo_Click(int index)
{
    MainWindow().mnuElPopup.SetTag(QStringLiteral("comb") + QString::number(index));
}

void mnuComboN_Click(int)
{
    // The 100 shares its prefix with the list's own indexes, so it stays distinct only while no
    // item has the index 100.
    MainWindow().mnuElPopup.SetTag(QStringLiteral("comb100"));
}

void mnuButt_Click(int index)
{
    MainWindow().mnuElPopup.SetTag(QStringLiteral("butt") + QString::number(index));
}

void mnuPicJPG_Click()
{
    MainWindow().mnPic.SetTag(QStringLiteral("jpg"));
}

// --- navigation ---

namespace {

int CurrentKind(const ui::Grid& g)
{
    // CurrentRow gives a row index while RowAt takes a position, hence the conversion between
    // them.
    return g.RowAt(g.PositionOfIndex(g.CurrentRow())).kind;
}

void MoveOne(ui::Grid& g, int16_t direction)
{
    // Directions 0 and 3 have returned before this is reached, so anything but 1 means next.
    if (direction == 1)
        g.MovePrevious();
    else
        g.MoveNext();
}

// The query-result list: group rows are passed over, a closed group on the way is opened.
void NavQueryResults(ui::Grid& g, int16_t direction)
{
    // Positions also count the rows above the data: with 12 positions and 10 rows, the first data
    // row is at 2 and the last at 11.
    const int first = g.PositionCount() - g.RowCount();
    const int last = g.PositionCount() - 1;
    const int pos = g.PositionOfIndex(g.CurrentRow());
    // At an edge, first and previous, or last and next, only beep and leave the row as it is.
    if (((direction == 0 || direction == 1) && pos <= first) ||
        ((direction == 2 || direction == 3) && pos >= last)) {
        Beep();
        return;
    }
    if (direction == 0) {
        g.MoveFirst();
        // A group header is no record, so a step to the next row follows. The call comes back into
        // this function with direction 2.
        if (CurrentKind(g) == ui::sgGroupHeaderRow)
            frNavRecords(2);
        return;
    }
    if (direction == 3) {
        g.MoveLast();
        // The mirror case: a group footer at the end is left by a step to the previous row.
        if (CurrentKind(g) == ui::sgGroupFooterRow)
            frNavRecords(1);
        return;
    }
    MoveOne(g, direction);
    // Up to three further steps cross the group rows. Going down from a group's last record, the
    // first move lands on the footer, the next on the following header and the third on a record,
    // where the loop stops.
    for (int extra = 0; extra < 3; ++extra) {
        const int kind = CurrentKind(g);
        if (kind == ui::sgGroupHeaderRow) {
            // Opened and refreshed before the next move, so that a step forward finds the group's
            // own rows.
            g.SetGroupExpanded(g.CurrentRow(), true);
            g.Refresh();
        } else if (kind != ui::sgGroupFooterRow) {
            break;
        }
        MoveOne(g, direction);
    }
    // The steps can run out on a group row; the row change is then not reported.
    if (CurrentKind(g) == ui::sgRecordRow) {
        bool cancel = false;
        OnGridRowChange(g, cancel, false, true, false);
    }
}

}  // namespace

void frNavRecords(int16_t direction)
{
    // Qt's isVisible is also false while a parent widget is hidden; the folder's own records are
    // walked in that case.
    if (MainWindowLoaded() && MainWindow().MReportList.Visible() &&
        MainWindow().MReportList.Widget()->isVisible()) {
        NavQueryResults(MainWindow().MReportList, direction);
        return;
    }
    const ModelState& m = Model();
    const RootData& root = m.RootNow;
    if (root.PageOnly)
        return;
    const int32_t count = root.RecordCount;
    switch (direction) {
    case 0:
        ShowRecordAt(0);
        break;
    case 3:
        // In an empty folder this asks for position -1, which ShowRecordAt turns down without a
        // beep.
        ShowRecordAt(count - 1);
        break;
    case 1: {
        const int32_t p = FindRecordInRoot(m.RecordNow);
        if (p == 0)
            Beep();
        else
            ShowRecordAt(p - 1);
        break;
    }
    case 2: {
        const int32_t p = FindRecordInRoot(m.RecordNow);
        // With 5 records the last position is 4: next from 3 shows 4, next from 4 beeps.
        if (p == count - 1)
            Beep();
        else
            ShowRecordAt(p + 1);
        break;
    }
    default:
        break;
    }
}
