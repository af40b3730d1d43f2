// The main window's closing sequence, the unloading of the other windows, the welcome and
// about launchers, the commands of its menus, the status lamp and the user button bars.
#include "engine/records/record_cache.h"
#include "actions/script_state.h"
#include "windows/dialogs/progress_line.h"
#include "session/database_session.h"
#include "common/system_helpers.h"
#include "windows/common/window_helpers.h"
#include "windows/startup/font_windows.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/users/abilities.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/dialogs/welcome_form.h"
#include "net/spell_check.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "windows/render/record_views.h"
#include "windows/render/form_layout.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/status_lamp.h"
#include "startup/text_table.h"
#include "windows/startup/intro_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {

std::array<ToolbarDef, 3> g_toolbars;

// The secondary windows, in the order the program closes them.
const char* const kUnloadOrder[] = {
    "AttForm",      "AreaForm",   "CodeForm",    "DBProps",       "FindForm",        "ImForm",
    "InputIcoForm", "IntroForm",  "NetForm",     "OptionsForm",   "ParserForm",      "PrinterForm",
    "RecordForm",   "ReportForm", "ScriptForm",  "SelectActForm", "SelectFieldForm", "SelectRootForm",
    "SlideForm",    "SortForm",   "TextOutForm", "TipForm",       "TimerForm",       "TFForm",
    "tsForm",       "WizardForm", "LoginForm",   "v10Form"};

}  // namespace

std::function<void(int code)>& ProgramExitCall()
{
    static std::function<void(int)> exit = [](int code) { QCoreApplication::exit(code); };
    return exit;
}

std::array<ToolbarDef, 3>& Toolbars()
{
    return g_toolbars;
}

void CloseSoftware()
{
    if (!MainWindowLoaded()) {
        RunClosingSequence();
        return;
    }
    MainWindow().Unload(ui::vbFormCode);
}

bool RunClosingSequence()
{
    const bool haveWindow = MainWindowLoaded();
    if (haveWindow)
        MainWindow().SetFormSizeToINI();
    QDir::setCurrent(Globals().AppPath);
    // A record that refuses to be left keeps the window and the database open.
    if (!SaveDB() || !CloseDB())
        return false;
    SaveOptionsIni();
    if (haveWindow)
        MainWindow().MainList.Clear();
    UnhookCopyDataWindow();
    // The temp folder is private to this run (made with a unique name), so it goes whole,
    // whether or not another copy of the program runs.
    RemoveTempFolder();
    SaveTahSpell();
    UnloadAllForms();
    if (haveWindow)
        MainWindow().Hide();
    CloseLog();
    Globals().ProgramEnded = true;
    ProgramExitCall()(0);
    return true;
}

void UnloadAllForms()
{
    for (const char* name : kUnloadOrder) {
        try {
            if (ui::Window* w = ui::FindForm(QLatin1String(name)))
                w->Unload(ui::vbFormCode);
        } catch (...) {
            // A window that fails to close does not keep the others open.
            ReportCaughtError(QStringLiteral("main commands"));
        }
    }
}

QString ShowWelcome(const QString& mode)
{
    // The product mode shows the wizards' welcome page for every mode; without it the start page.
    if (Product().ProductMode)
        ShowWizard(0, QString(), QString());
    else
        ShowWelcomeForm(mode);
    return QString();
}

void ShowAboutWindow()
{
    ShowIntroForm(kIntroAbout, false);
}

void ActivateMainIfPending()
{
    StartupGlobals& g = Globals();
    if (!g.ActivateMainPending || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    w.SetFocus();
    if (ui::ActiveForm() == &w)
        g.ActivateMainPending = false;
}

void OpenHandedOverDatabase(const QString& path)
{
    // An action waiting in a box, a progress line pumping messages, or a close asking its
    // question still works on the open database: the one handed over replaces it only once
    // they have ended.
    const auto busy = [] {
        return ActionRun().StackN > 0 || ProgressLine().ProgressState || DatabaseClose().ClosingDepth > 0;
    };
    QTimer::singleShot(busy() ? 50 : 0, [path, busy] {
        if (busy()) {
            OpenHandedOverDatabase(path);
            return;
        }
        MainForm& main = MainWindow();
        if (main.WindowState() == ui::vbMinimized)
            main.SetWindowState(ui::vbNormal);
        main.SetFocus();
        OpenDatabase(path, false, QString(), QString());
    });
}

void OpenRecentCommand(int index)
{
    if (index < 0 || index >= static_cast<int>(Options().RecentFiles.size()))
        return;
    const QString path = Options().RecentFiles[static_cast<size_t>(index)];
    if (!path.isEmpty() && path != QLatin1String("-"))
        OpenDatabase(path, false, QString(), QString());
}

void CharSetMenuCommand(int index)
{
    MainForm& w = MainWindow();
    Options().CharSet = static_cast<int16_t>(w.mnuCharSet2(index).Tag().toInt());
    CheckCharSetMenu();
    const std::vector<CharSetMenuItem>& items = FontSettings().CharSetMenu;
    for (size_t k = 0; k < items.size(); ++k)
        if (w.mnuCharSet2.Exists(static_cast<int>(k)))
            w.mnuCharSet2(static_cast<int>(k)).SetChecked(items[k].Checked);
    ApplyFontSettings(false);
    for (int16_t bar = 0; bar <= 2; ++bar)
        w.DrawUserButtonBar(bar);
    ModelState& m = Model();
    if (m.FormIndexNow >= 0)
        frSet(w.Pane, m.FormIndexNow, false);
    frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    ShowMessage(GetText(575, 0), kMsgInformation, QString());
}

void LanguageMenuCommand(int index)
{
    MainForm& w = MainWindow();
    if (w.mnuLang2(index).Checked())
        return;
    for (int i : w.mnuLang2.Indexes())
        w.mnuLang2(i).SetChecked(false);
    w.mnuLang2(index).SetChecked(true);
    Options().LangCode = w.mnuLang2(index).Tag();
    ShowMessage(GetText(4946, 0), kMsgInformation, QString());
    LoadCurrentLang();
    ApplyMainFormTexts();
}

void SetLampState(int16_t state)
{
    SetLampStateText(state);
    SetStatusLamp();
}

void SetStatusLamp()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const ui::Color background = w.ubBackPic(0).Point(0, 5 * Globals().TwipsY);
    const LampDrawing d = StepStatusLamp(background == 0xFFFFFFFF ? ui::RGB(240, 240, 240) : background);
    ui::PictureBox& bar = w.MainStatus;
    if (d.DrawText) {
        bar.SetForeColor(d.TextColour);
        bar.SetCurrentX(20 * Globals().TwipsX);
        bar.SetCurrentY(4 * Globals().TwipsY);
        bar.Print(d.Text, false);
    }
    if (d.DrawHelp) {
        bar.PaintPicture(w.StatusIm.Picture(QStringLiteral("help")), 3 * Globals().TwipsX,
                         3 * Globals().TwipsY);
        bar.SetForeColor(0);
        bar.SetCurrentX(20 * Globals().TwipsX);
        bar.SetCurrentY(4 * Globals().TwipsY);
        bar.Print(d.HelpText, false);
    }
}
