#pragma once
// The program started as a user starts it: a copy of the built program folder, user folders
// of its own, every module at its start state, and the windows gone again after each test.
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "app/start_sequence.h"
#include "engine/users/abilities.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/database/work_mode_state.h"
#include "windows/mainwin/button_bar_layout.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/mainwin/user_button_bars.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/main_caption.h"
#include "startup/call_trace.h"
#include "startup/command_line.h"
#include "startup/debug_panel.h"
#include "startup/options_file.h"
#include "engine/model/root_element.h"
#include "startup/product_definition.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/main_window_calls.h"
#include "startup/status_lamp.h"
#include "startup/text_table.h"
#include "windows/startup/error_report_form.h"
#include "windows/startup/intro_form.h"
#include "common/param_string.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString prog;
    std::vector<std::pair<QString, QString>> events;  // kind, text
    std::vector<ShownMessage> messages;
    std::vector<int32_t> answers;

    void SetUp() override
    {
        AwaitedWelcomes() = 0;
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toUtf8());
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("xdg-state")).toUtf8());
        prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        CopyTree(QStringLiteral(ZYM_PROGRAM_DIR), prog);
        ResetAll();
        Hooks();
        // A closing sequence run here must not end the test program's event loops.
        ProgramExitCall() = [](int) {};
    }

    void TearDown() override { ResetAll(); }

    void Hooks()
    {
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events.emplace_back(kind, text);
        };
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            messages.push_back({text, style});
            if (answers.empty())
                return static_cast<int32_t>(kMsgOk);
            const int32_t a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }

    static void ResetAll()
    {
        DiscardMainWindow();
        for (ui::Window* w : std::vector<ui::Window*>(ui::Forms()))
            w->Unload(ui::vbFormCode);
        ui::detail::FlushPendingWindowDeletes();
        ResetDatabaseWorld();
        ResetEventReport();
        ResetTextTable();
        ResetProductDefinition();
        ResetFontSettings();
        ResetCommandLine();
        ResetCallTrace();
        ResetErrorReportHooks();
        ResetErrorReportPoster();
        ResetMainWindowHooks();
        ResetWorkModeState();
        ResetIconList();
        ResetStatusLamp();
        ResetDebugPanel();
        MainCaptionTarget() = nullptr;
        Toolbars() = {};
    }

    // The database's button bar as one button that runs the action text, and the button
    // clicked.
    static void ClickOwnButton(const QString& caption, const QString& actionText)
    {
        ToolbarDef bar;
        ToolbarButton& button = bar.Buttons[0];
        button.ItemKind = kBarButton;
        button.Caption = caption;
        button.ActionText = actionText;
        bar.ButtonCount = 1;
        bar.Shown = true;
        Model().DatabaseNow.Toolbar = bar;
        Toolbars()[0] = bar;
        DrawUserButtonBar(0);
        ClickUserButton(0, 0);
    }

    static void CopyTree(const QString& from, const QString& to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
    }

    // A database made through the engine: folders under the top folder, records in the
    // first; then closed and every module back at its start, as before a program start.
    QString MakeDatabase(const QStringList& folders, int records = 0, const QString& groupParams = QString())
    {
        const QString path = CreateDatabase();
        int32_t first = 0;
        for (const QString& name : folders) {
            const int32_t id = AddFolder(3, name);
            if (!first)
                first = id;
        }
        std::vector<FieldValues> rows(static_cast<size_t>(records));
        if (first && records)
            AddRecords(first, Model().Forms[0].ID, rows);
        if (!groupParams.isEmpty()) {
            for (GroupDef& g : Model().Groups)
                g.Params += groupParams;
        }
        CloseMadeDatabase();
        return path;
    }

    // The test's copy of the program folder in use, with its English texts loaded.
    void UseProgramFolder()
    {
        Globals().AppPathOverride = prog;
        InitGlobals();
        txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    }

    // A new database of that name, open for a test to fill through the engine.
    QString CreateDatabase(const QString& name = QStringLiteral("shop.zym"))
    {
        UseProgramFolder();
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath(name);
        CreateNewDB(path);
        EXPECT_FALSE(Globals().NoDatabase);
        return path;
    }
    // Saved, closed and every module back at its start, as before a program start.
    void CloseMadeDatabase()
    {
        SaveDB();
        CloseDB();
        ResetAll();
        Hooks();
    }

    // The welcome page is modal: the user closes it as soon as it is shown.
    bool welcomeShown = false;
    void CloseWelcomeWhenShown()
    {
        ++AwaitedWelcomes();
        CloseWelcomeOnceShown();
    }
    void CloseWelcomeOnceShown()
    {
        uitest::Later(
            [this] {
                if (ui::Window* w = ui::FindForm(QStringLiteral("WizardForm")); w && w->Visible()) {
                    welcomeShown = true;
                    uitest::CloseBox(*w);
                    --AwaitedWelcomes();
                } else {
                    CloseWelcomeOnceShown();
                }
            },
            20);
    }
    // How many looks of the test wait for the welcome page: while one waits, it is expected.
    static int& AwaitedWelcomes()
    {
        static int awaited = 0;
        return awaited;
    }

    // Looks until the window find picks shows, then runs body on it (see LookOnce); one that
    // waits for the welcome page counts among those awaiting it.
    static void LookUntilShown(std::function<ui::Window*()> find, std::function<void(ui::Window&)> body,
                               bool welcome = false)
    {
        uitest::Later(
            [find, body, welcome] {
                if (LookOnce(find, body) || FailOnErrorWindow()) {
                    if (welcome)
                        --AwaitedWelcomes();
                    return;
                }
                LookUntilShown(find, body, welcome);
            },
            20);
    }
    // One look for the window find picks: when it is shown, body runs on it and true comes back.
    // A body stopped by a failed assertion leaves its window up; it goes as the user closes it,
    // so that the test fails instead of waiting on the window.
    static bool LookOnce(const std::function<ui::Window*()>& find,
                         const std::function<void(ui::Window&)>& body)
    {
        ui::Window* w = find();
        if (!w)
            return false;
        uitest::Pump();
        body(*w);
        if (::testing::Test::HasFatalFailure() && StillUp(w))
            CloseAsTheUser(*w);
        return true;
    }
    // While it lives, looks for the window find picks until it shows, then runs body on it once
    // (a modal one holds the caller until it goes). A busy machine may show a window later than
    // any fixed wait, and a window that never comes leaves nothing waiting after the caller.
    class WindowLook {
    public:
        WindowLook(std::function<ui::Window*()> find, std::function<void(ui::Window&)> body)
        {
            QObject::connect(&timer_, &QTimer::timeout,
                             [this, find = std::move(find), body = std::move(body)] {
                                 // An error window in the way fails the test; the window may still come.
                                 if (!find()) {
                                     FailOnErrorWindow();
                                     return;
                                 }
                                 timer_.stop();
                                 seen_ = true;
                                 LookOnce(find, body);
                             });
            timer_.start(20);
        }
        bool Seen() const { return seen_; }

    private:
        QTimer timer_;
        bool seen_ = false;
    };
    // The shown window of the kind, the last one made when there are more.
    template <class W>
    static W* ShownOf()
    {
        W* shown = nullptr;
        for (ui::Window* f : ui::Forms())
            if (auto* w = dynamic_cast<W*>(f); w && w->Visible())
                shown = w;
        return shown;
    }
    // A look for the window of the kind, handed to body as such.
    template <class W>
    struct LookFor : WindowLook {
        explicit LookFor(std::function<void(W&)> body)
            : WindowLook([] { return ShownOf<W>(); }, [body](ui::Window& w) { body(static_cast<W&>(w)); })
        {}
    };
    static bool StillUp(const ui::Window* w)
    {
        const std::vector<ui::Window*>& all = ui::Forms();
        return std::find(all.begin(), all.end(), w) != all.end() && w->Visible();
    }
    // Its close box, or hidden when it refuses to close.
    static void CloseAsTheUser(ui::Window& w)
    {
        uitest::CloseBox(w);
        if (StillUp(&w))
            w.Hide();
    }

    // The program's error window stands in the way of what a session waits for: its text fails
    // the test and the window goes. True when it was up.
    static bool FailOnErrorWindow()
    {
        for (ui::Window* f : ui::Forms())
            if (f->Visible() && f->Name() == QLatin1String("mErrHandlerForm")) {
                auto& error = static_cast<ErrHandlerForm&>(*f);
                ADD_FAILURE() << "the error window: " << error.ErrText.Text().toStdString();
                uitest::Capture(error, QStringLiteral("session_error"));
                error.Hide();
                return true;
            }
        return false;
    }

    // Lets the event loop run until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    // Where the control shows on its window (the main window unless named), in pixels; empty
    // while it is not shown.
    static QRect OnWindow(const ui::Control& control, const ui::Window* window = nullptr)
    {
        QWidget* on = (window ? window : &MainWindow())->Widget();
        const QWidget* widget = control.Widget();
        if (!widget->isVisibleTo(on))
            return QRect();
        return QRect(widget->mapTo(on, QPoint(0, 0)), widget->size());
    }

    bool HasEvent(const QString& kind, const QString& start) const
    {
        for (const auto& e : events)
            if (e.first == kind && e.second.startsWith(start))
                return true;
        return false;
    }

    // The text of the log file the run wrote (there is one per start).
    static QString LogText()
    {
        const QStringList logs = QDir(LogFolder()).entryList({QStringLiteral("zym_log_*")}, QDir::Files);
        return logs.isEmpty() ? QString() : ReadText(LogFolder() + logs.constFirst());
    }

    static QString ReadText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
