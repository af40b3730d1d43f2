// The script editor reached from Design > Script editor... on the delivered example: every
// stored script listed, one opened, a comment added, and the change found at its place after
// the program was quit and started again.
#include "user_session.h"

#include "actions/script_text.h"
#include "common/action_string.h"
#include "engine/engine_hooks.h"
#include "exchange/script_scan.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/scripts/script_form.h"

#include "startup/help.h"
#include "data/record_module.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"

#include <QThread>
#include <QUrl>

namespace {

class ScriptEditorSession : public UserSession {
protected:
    QString Copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static ScriptLines StoredLines(const QString& key)
    {
        ScriptWalk().ScriptBuffer.clear();
        ForEachScript(QStringLiteral("get_script"), key);
        ScriptLines lines;
        ParseScriptText(ParseActionStr(ScriptWalk().ScriptBuffer).Params[0], lines);
        return lines;
    }

    // Design > Script editor... waits while the designer is shown: body works in it, and a
    // designer still open afterwards is closed as by its Cancel button.
    static void InDesigner(const std::function<void()>& body)
    {
        WhenShown(QStringLiteral("ScriptForm"), [body](ui::Window& w) {
            body();
            auto& f = static_cast<ScriptForm&>(w);
            if (f.Visible())
                uitest::Click(f.CancelButt);
            if (f.Visible())
                f.Hide();
        });
        uitest::Click(MainWindow().mnuDesigner(2));
    }

    // A menu command runs once its menu has closed, on the editor's next timer tick.
    static void WaitDeferred(ScriptForm& f)
    {
        for (int i = 0; i < 100 && f.PendingAddLine != 0; ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        EXPECT_EQ(f.PendingAddLine, 0);
    }
    static void ChooseDeferred(ScriptForm& f, ui::Menu& item)
    {
        uitest::Click(item);
        WaitDeferred(f);
    }
    // Add > Jumps and loops > the entry of the access key, by keys alone.
    static void ChooseJump(ScriptForm& f, Qt::Key entry)
    {
        uitest::Focus(f.sLineList);
        for (const QKeySequence& k :
             {QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::Key_J), QKeySequence(entry)})
            uitest::PressKeys(f, k);
        WaitDeferred(f);
    }

    static int Find(const ScriptLines& lines, int16_t kind, const QString& text)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].Kind == kind && lines[i].ActionText == text)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ScriptEditorSession, ACommentAddedInTheDesignerIsStoredAtItsPlace)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    // Storing a script of the folder now shown shows the folder again, so that its button bar
    // runs the stored script.
    int shownAgain = 0;
    const auto show = EngineCalls().frSetRoot;
    EngineCalls().frSetRoot = [&shownAgain, show](int32_t root, int32_t record, bool flag) {
        ++shownAgain;
        show(root, record, flag);
    };
    ScriptForm& f = ui::Default<ScriptForm>();
    QString key;
    size_t before = 0;
    InDesigner([&] {
        ASSERT_TRUE(f.Visible());
        EXPECT_TRUE(f.DesignerMode);
        EXPECT_GE(f.BrowseTree.NodeCount(), 2);
        ASSERT_FALSE(f.CurrentScriptKey.isEmpty());
        // The first script listed is the notification script, empty; Enter on a node opens its
        // script, here the first one that has lines.
        OpenScriptWithLines(f);
        key = f.CurrentScriptKey;
        ASSERT_TRUE(key.startsWith(GetText(1799, 6) + "::")) << key.toStdString();
        EXPECT_EQ(shownAgain, 0);  // the notification script stored on the way is no folder's
        before = f.Lines().size();
        EXPECT_GT(before, 0u);

        // A comment is asked in the input dialog's box of several lines.
        WhenShown(QStringLiteral("InputForm"), [](ui::Window& w) {
            auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("MText")));
            auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            uitest::Type(*box, QStringLiteral("checked by the session"));
            uitest::Click(*ok);
        });
        uitest::PressKey(f.sLineList, 'T', kCtrl);
        ASSERT_EQ(f.Lines().size(), before + 1);
        // The menu again while the designer is open says so and keeps the change.
        QStringList said;
        const auto boxes = MessageBoxes().Show;
        MessageBoxes().Show = [&said](const QString& text, int32_t, const QString&) {
            said << text;
            return int32_t(kMsgOk);
        };
        uitest::Click(MainWindow().mnuDesigner(2));
        MessageBoxes().Show = boxes;
        EXPECT_EQ(said, QStringList{GetText(2391, 0)});
        EXPECT_EQ(f.Lines().size(), before + 1);
        uitest::Capture(f, QStringLiteral("script_designer"));
        uitest::Click(f.CancelButt);
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(shownAgain, 1);
    EngineCalls().frSetRoot = show;

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), before + 1);
    bool found = false;
    for (const ScriptLine& line : stored)
        found |= line.Kind == kLineComment && line.ActionText == QLatin1String("checked by the session");
    EXPECT_TRUE(found);
    // The designer opens again on the script edited last.

    InDesigner([&] { EXPECT_EQ(ui::Default<ScriptForm>().CurrentScriptKey, key); });
}

TEST_F(ScriptEditorSession, DeletingTheOpenScriptAsksAboutItAndDoesNotStoreItBack)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    InDesigner([&] {
        ui::TreeNode* withLines = nullptr;
        for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
            if (!node->Key().contains(QStringLiteral("::")))
                continue;
            f.BrowseTree.SetSelectedItem(node);
            uitest::PressKey(f.BrowseTree, 13);
            if (!f.Lines().empty()) {
                withLines = node;
                break;
            }
        }
        ASSERT_NE(withLines, nullptr);
        const QString key = withLines->Key(), title = withLines->Text();
        QStringList asked;
        MessageBoxes().Show = [&asked](const QString& text, int32_t, const QString&) {
            asked << text;
            return int32_t(kMsgNo);
        };
        uitest::PressKey(f.BrowseTree, 46);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(title)) << asked[0].toStdString();
        EXPECT_FALSE(StoredLines(key).empty());
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
        f.BrowseTree.SetSelectedItem(f.BrowseTree.Node(key));
        uitest::PressKey(f.BrowseTree, 46);
        EXPECT_TRUE(StoredLines(key).empty());
        EXPECT_NE(f.CurrentScriptKey, key);
        uitest::Click(f.CancelButt);
        EXPECT_TRUE(StoredLines(key).empty());
    });
}

TEST_F(ScriptEditorSession, LinesAddedMovedFoldedFoundAndCommentedOutAreStoredBySave)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    QString key;
    size_t before = 0;
    int comment = -1, ifLine = -1, goTo = -1, labelLine = -1, endIf = -1;
    InDesigner([&] {
        ASSERT_TRUE(f.Visible());
        key = OpenScriptWithLines(f);
        ASSERT_FALSE(key.isEmpty());
        before = f.Lines().size();

        // Add > Variable > Text by its access keys: the kind waits for the menu timer, which
        // may already have run while the keys were handled, and asks the action chooser for the
        // line once, offering the text variable actions; cancelling it adds nothing.
        const size_t said = messages.size();
        int offered = 0;
        WhenShown(QStringLiteral("SelectFieldForm"), [&offered](ui::Window& w) {
            ++offered;
            uitest::CloseBox(w);
        });
        uitest::Focus(f.sLineList);
        for (const QKeySequence& k :
             {QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::Key_V), QKeySequence(Qt::Key_T)})
            uitest::PressKeys(f, k);
        for (int i = 0; i < 100 && (!f.mnuAddVar.Tag().isEmpty() || offered == 0); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        EXPECT_TRUE(f.mnuAddVar.Tag().isEmpty());
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(messages.size(), said);
        ASSERT_EQ(f.Lines().size(), before);

        // A comment by Ctrl+T, then a label and a go-to from the jump menu by its access keys, each
        // below the last.
        f.sLineList.SetCurrentRow(static_cast<int>(before) - 1);
        WhenShown(QStringLiteral("InputForm"), [](ui::Window& w) {
            auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("MText")));
            auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            uitest::Type(*box, QStringLiteral("edited in the session"));
            uitest::Click(*ok);
        });
        uitest::PressKey(f.sLineList, 'T', kCtrl);
        ASSERT_EQ(f.Lines().size(), before + 1);
        AnswerInput(QStringLiteral("again"));
        ChooseJump(f, Qt::Key_L);
        AnswerInput(QStringLiteral("Again"));
        ChooseJump(f, Qt::Key_G);
        ASSERT_EQ(f.Lines().size(), before + 3);
        const int label = Find(f.Lines(), kLineLabel, QStringLiteral("again"));
        ASSERT_EQ(label, static_cast<int>(before) + 1);
        ASSERT_EQ(Find(f.Lines(), kLineGoTo, QStringLiteral("Again")), label + 1);

        // The go-to moves above the label: cut, up, up, paste below the comment.
        uitest::PressKey(f.sLineList, 'X', kCtrl);
        EXPECT_EQ(f.sLineNow(), label);
        uitest::PressKey(f.sLineList, 219);  // the label goes above the comment
        uitest::PressKey(f.sLineList, 221);  // and back down
        EXPECT_EQ(f.sLineNow(), label);
        f.sLineList.SetCurrentRow(label - 1);
        uitest::PressKey(f.sLineList, 'V', kCtrl);
        EXPECT_EQ(Find(f.Lines(), kLineGoTo, QStringLiteral("Again")), label);
        EXPECT_EQ(Find(f.Lines(), kLineLabel, QStringLiteral("again")), label + 1);

        // An if block around the jumps: an end if from the if menu below the label, an if by
        // Ctrl+I below the comment, its conditions answered with OK.
        const size_t withJumps = f.Lines().size();
        f.sLineList.SetCurrentRow(static_cast<int>(withJumps) - 1);
        ChooseDeferred(f, f.mnuAddIf2(kLineEndIf));
        comment = Find(f.Lines(), kLineComment, QStringLiteral("edited in the session"));
        ASSERT_EQ(comment, static_cast<int>(before));
        f.sLineList.SetCurrentRow(comment);
        WhenShown(QStringLiteral("OptionsForm"),
                  [](ui::Window& w) { uitest::Click(static_cast<OptionsForm&>(w).OkButt); });
        uitest::PressKey(f.sLineList, 'I', kCtrl);
        ASSERT_EQ(f.Lines().size(), withJumps + 2);
        ifLine = comment + 1, goTo = comment + 2, labelLine = comment + 3, endIf = comment + 4;
        ASSERT_EQ(f.Lines()[ifLine].Kind, kLineIf);
        ASSERT_EQ(f.Lines()[endIf].Kind, kLineEndIf);

        // F2 on the end if folds the block onto its if; F2 there unfolds it; folded again.
        f.sLineList.SetCurrentRow(endIf);
        uitest::PressKey(f.sLineList, 113);
        EXPECT_EQ(f.sLineNow(), ifLine);
        EXPECT_TRUE(f.sLineList.Row(goTo).Hidden);
        EXPECT_TRUE(f.sLineList.Row(endIf).Hidden);
        uitest::PressKey(f.sLineList, 113);
        EXPECT_FALSE(f.sLineList.Row(goTo).Hidden);
        f.sLineList.SetCurrentRow(endIf);
        uitest::PressKey(f.sLineList, 113);
        ASSERT_TRUE(f.sLineList.Row(labelLine).Hidden);
        uitest::Capture(f, QStringLiteral("script_editor_folded"));

        // Ctrl+Shift+F opens the find bar; F3 finds the folded if, whose summary names the go-to,
        // and unfolds its block; then the go-to, then the label; Escape closes the bar.
        f.sLineList.SetCurrentRow(0);
        uitest::PressKey(f.sLineList, 'F', kCtrl | 1);
        EXPECT_TRUE(f.FindText.Visible());
        uitest::Type(f.FindText, QStringLiteral("AGAIN"));
        uitest::PressKey(f.FindText, 114);
        EXPECT_EQ(f.sLineNow(), ifLine);
        EXPECT_FALSE(f.sLineList.Row(labelLine).Hidden);
        uitest::PressKey(f.FindText, 114);
        EXPECT_EQ(f.sLineNow(), goTo);
        uitest::Capture(f, QStringLiteral("script_editor_find"));
        uitest::PressKey(f.FindText, 114);
        ASSERT_EQ(f.sLineNow(), labelLine);
        uitest::PressKey(f.FindText, 27);
        EXPECT_FALSE(f.FindText.Visible());

        // With its label commented out the go-to fails the check: Ctrl+S keeps the window open
        // with the fault shown on the go-to.
        QStringList shown;
        MessageBoxes().Show = [&shown](const QString& text, int32_t, const QString&) {
            shown << text;
            return int32_t(kMsgOk);
        };
        uitest::Click(f.mnuCommentLine);
        EXPECT_EQ(f.Lines()[labelLine].Kind, kLineCommentedOut);
        uitest::PressKey(f.sLineList, 'S', kCtrl);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Again"))) << shown[0].toStdString();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.sLineNow(), goTo);
        // The label back in, the go-to out: the script is sound and Ctrl+S stores it.
        f.sLineList.SetCurrentRow(labelLine);
        uitest::Click(f.mnuCommentLine);
        EXPECT_EQ(f.Lines()[labelLine].Kind, kLineLabel);
        f.sLineList.SetCurrentRow(goTo);
        uitest::Click(f.mnuCommentLine);
        uitest::Capture(f, QStringLiteral("script_editor_edited"));
        uitest::PressKey(f.sLineList, 'S', kCtrl);
        EXPECT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_FALSE(f.Visible());
    });

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), before + 5);
    EXPECT_EQ(Find(stored, kLineComment, QStringLiteral("edited in the session")), comment);
    EXPECT_EQ(stored[ifLine].Kind, kLineIf);
    EXPECT_EQ(stored[goTo].Kind, kLineCommentedOut);
    EXPECT_EQ(stored[goTo].ActionText, QStringLiteral("Again"));
    EXPECT_EQ(GetPar(stored[goTo].Options, QStringLiteral("commented_tip")), QString::number(kLineGoTo));
    EXPECT_EQ(Find(stored, kLineLabel, QStringLiteral("again")), labelLine);
    EXPECT_EQ(stored[endIf].Kind, kLineEndIf);
}

// Debugging in the designer by keys: F9 puts a breakpoint on an action line, F5 runs the
// script and stops there with the line marked; Next Line steps, Continue ends the run and the
// designer is back on the script, whose breakpoint is stored with it. F8 stops before the
// first line; Stop ends that run. The HTML export opens its page.
TEST_F(ScriptEditorSession, AScriptRunFromTheDesignerStopsAtItsBreakpointAndSteps)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    QString key;
    int action = -1;
    size_t count = 0;
    // Each stop: what the editor shows, then the command's button.
    struct Stop {
        int line = -1;
        QColor back;
        bool varsShown = false;
    };
    std::vector<Stop> stops;
    std::vector<ui::CommandButton*> commands;
    std::function<void()> atStop = [&] {
        if (stops.size() >= commands.size())
            return;
        if (!f.DebugMode || f.DebugCommandGiven) {
            uitest::Later(atStop, 10);
            return;
        }
        Stop stop;
        stop.line = f.sLineNow();
        stop.back = f.sLineList.Row(stop.line).Back;
        stop.varsShown = f.DebugVarsList.Visible();
        if (stops.empty())
            uitest::Capture(f, QStringLiteral("script_designer_debug_stop"));
        stops.push_back(stop);
        ui::CommandButton* command = commands[stops.size() - 1];
        uitest::Click(*command);
        if (stops.size() < commands.size())
            uitest::Later(atStop, 10);
    };
    InDesigner([&] {
        ASSERT_TRUE(f.Visible());
        // A script with a comment in front of its first action line, so that the breakpoint is not
        // where stepping from the start stops.

        for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
            if (!node->Key().contains(QStringLiteral("::")))
                continue;
            f.BrowseTree.SetSelectedItem(node);
            uitest::PressKey(f.BrowseTree, 13);
            for (size_t i = 0; i < f.Lines().size() && action < 0; ++i)
                if (f.Lines()[i].Kind == kLineAction)
                    action = static_cast<int>(i);
            if (action >= 0) {
                key = node->Key();
                break;
            }
        }
        ASSERT_GE(action, 0) << "no script with an action line";
        count = f.Lines().size();
        f.sLineList.SetCurrentRow(action);
        uitest::PressKey(f.sLineList, 120);
        EXPECT_EQ(f.sLineList.Row(action).Number, "B" + QString::number(action + 1));
        ASSERT_TRUE(f.mnuDebug2(5).Checked());

        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        commands = {&f.Debug2, &f.Debug1};
        uitest::Later(atStop, 10);
        uitest::PressKey(f.sLineList, 116);
        for (int i = 0;
             i < 200 && !(stops.size() == commands.size() && !f.DebugMode && f.PendingCommand.isEmpty());
             ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        ASSERT_GE(stops.size(), 1u);
        EXPECT_EQ(stops[0].line, action);
        EXPECT_EQ(stops[0].back, QColor(255, 150, 150));
        EXPECT_TRUE(stops[0].varsShown);
        EXPECT_FALSE(f.DebugMode);
        EXPECT_TRUE(f.DesignerMode);
        EXPECT_EQ(f.CurrentScriptKey, key);
        EXPECT_EQ(f.Lines().size(), count);

        // F8 stops before the first line, though it has no breakpoint; Stop ends the run there.
        stops.clear();
        commands = {&f.Debug5};
        uitest::Later(atStop, 10);
        uitest::PressKey(f.sLineList, 119);
        for (int i = 0; i < 200 && !(stops.size() == 1 && !f.DebugMode && f.PendingCommand.isEmpty()); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_TRUE(f.DesignerMode);

        // A go-to without its label: F5 shows the fault and runs nothing; the line goes again.
        QStringList shown;
        MessageBoxes().Show = [&shown](const QString& text, int32_t, const QString&) {
            shown << text;
            return int32_t(kMsgOk);
        };
        f.sLineList.SetCurrentRow(static_cast<int>(count) - 1);
        AnswerInput(QStringLiteral("nowhere"));
        ChooseJump(f, Qt::Key_G);
        ASSERT_EQ(f.Lines().size(), count + 1);
        stops.clear();
        commands = {&f.Debug1};
        uitest::Later(atStop, 10);
        uitest::PressKey(f.sLineList, 116);
        for (int i = 0; i < 40; ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        EXPECT_TRUE(stops.empty());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("nowhere"))) << shown[0].toStdString();
        commands.clear();
        f.sLineList.SetCurrentRow(static_cast<int>(count));
        uitest::PressKey(f.sLineList, 46);
        ASSERT_EQ(f.Lines().size(), count);

        // The page of the script as drawn opens in the desktop's program.
        QUrl opened;
        const auto open = OpenUrlCall();
        OpenUrlCall() = [&opened](const QUrl& url) {
            opened = url;
            return true;
        };
        uitest::Click(f.mnuScriptHTML);
        OpenUrlCall() = open;
        ASSERT_TRUE(opened.isLocalFile());
        EXPECT_TRUE(QFile::exists(opened.toLocalFile()));
        QFile::remove(opened.toLocalFile());
        uitest::Click(f.CancelButt);
    });

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), count);
    EXPECT_EQ(GetPar(stored[static_cast<size_t>(action)].Options, QStringLiteral("break")),
              QStringLiteral("1"));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("script_debug_mode")), QStringLiteral("1"));
}

// A user function made in the designer by keys: Functions > Create new names it, its own
// window opens over the designer, a comment goes in and Ctrl+S stores it; a double-click on it
// in the function tree puts its call below the current line. After the session is quit and
// started again, both are there.
TEST_F(ScriptEditorSession, AUserFunctionMadeInTheDesignerIsCalledAndKept)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    QString key;
    size_t before = 0;
    int16_t functions = 0;
    UserFunction made;
    InDesigner([&] {
        ASSERT_TRUE(f.Visible());
        key = OpenScriptWithLines(f);
        ASSERT_FALSE(key.isEmpty());
        before = f.Lines().size();
        functions = Model().UserFunctionCount;

        AnswerInput(QStringLiteral("Session function"));
        bool edited = false;
        std::function<void()> inOwnWindow = [&] {
            ScriptForm* own = nullptr;
            for (ui::Window* w : ui::Forms())
                if (auto* s = dynamic_cast<ScriptForm*>(w);
                    s && s != &f && s->Visible() && s->FunctionId() > 0)
                    own = s;
            if (!own) {
                uitest::Later(inOwnWindow, 20);
                return;
            }
            uitest::Pump();
            uitest::Capture(*own, QStringLiteral("user_function_over_designer"));
            // A comment is asked in the input dialog's box of several lines.
            WhenShown(QStringLiteral("InputForm"), [](ui::Window& w) {
                auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("MText")));
                auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
                ASSERT_TRUE(box && ok);
                uitest::Type(*box, QStringLiteral("made in the session"));
                uitest::Click(*ok);
            });
            uitest::PressKey(own->sLineList, 'T', kCtrl);
            uitest::PressKey(own->sLineList, 'S', kCtrl);
            edited = true;
        };
        uitest::Later(inOwnWindow, 20);
        uitest::Focus(f.sLineList);
        for (const QKeySequence& k : {QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::Key_C)})
            uitest::PressKeys(f, k);
        for (int i = 0; i < 200 && !edited; ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        ASSERT_TRUE(edited);
        ASSERT_EQ(Model().UserFunctionCount, functions + 1);
        made = Model().UserFunctions[static_cast<size_t>(functions)];
        EXPECT_EQ(made.Name, QStringLiteral("Session function"));

        // Its node in the function tree; a double-click puts its call below the last line.
        f.TreeStrip.SetSelectedItem(f.TreeStrip.IndexOf(QStringLiteral("ufs")));
        const QString node = QStringLiteral("ufun") + QString::number(functions);
        ASSERT_NE(f.ScriptUFTree.Node(node), nullptr);
        f.ScriptUFTree.SetSelectedItem(f.ScriptUFTree.Node(node));
        f.sLineList.SetCurrentRow(static_cast<int>(before) - 1);
        // The action editor then asks for the call's arguments: confirmed as they are.
        WhenShown(QStringLiteral("SelectActForm"), [](ui::Window& w) {
            uitest::Click(*static_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt"))));
        });
        uitest::DblClick(f.ScriptUFTree);
        for (int i = 0; i < 100 && !f.PendingCommand.isEmpty(); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        ASSERT_EQ(f.Lines().size(), before + 1);
        uitest::Click(f.CancelButt);
    });

    ASSERT_TRUE(QuitAndStartAgain(path));
    const int32_t index = FindScriptIndex(made.ID);
    ASSERT_GE(index, 0);
    ScriptLines body;
    ASSERT_TRUE(ParseScriptText(
        ParseActionStr(Model().UserFunctions[static_cast<size_t>(index)].Script).Params[0], body));
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].ActionText, QStringLiteral("made in the session"));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), before + 1);
    const ActionCall call = ParseActionStr(stored.back().ActionText);
    EXPECT_EQ(call.Code, QStringLiteral("ufunction"));
    EXPECT_EQ(call.Params[0], QString::number(made.ID));
}

// The shown folder's own script, given a breakpoint in the designer, runs when the designer
// stores it on the way to another script. Its stop comes up in a window of its own; after
// Continue the designer is still the designer, on the script the user went to, with its Cancel
// button, and the folder's script has kept its breakpoint.
TEST_F(ScriptEditorSession, AFolderScriptStoppedOnTheWayToAnotherScriptLeavesTheDesignerAsItWas)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    // The folder runs a script of one message line whenever it is shown (the example's timer
    // lends the line's action).
    ModelState& m = Model();
    const int32_t friends = m.RootNow.ID;
    ActionCall script;
    script.Code = QStringLiteral("script");
    script.Params[0] = BuildScriptText(1, {ScriptLine{kLineAction, m.Timers[0].Script, QString()}});
    SetPar(m.RootNow.Params, QStringLiteral("root_script"), BuildActionStr(script));
    SetPar(m.RootNow.Params, QStringLiteral("root_script_run"), QStringLiteral("1"));
    SaveRootEl(friends, m.RootNow, false);
    ScriptForm& f = ui::Default<ScriptForm>();
    QString folderKey, otherKey;
    size_t otherLines = 0;
    DebugStopSeen stop;
    InDesigner([&] {
        const QString tail = QStringLiteral("::") + QString::number(friends);
        for (ui::TreeNode* node : f.BrowseTree.Nodes())
            if (node->Key().endsWith(tail) && node->Key().contains(GetText(3955, 0)))
                folderKey = node->Key();
        ASSERT_FALSE(folderKey.isEmpty());
        f.BrowseTree.SetSelectedItem(f.BrowseTree.Node(folderKey));
        uitest::PressKey(f.BrowseTree, 13);
        ASSERT_EQ(f.CurrentScriptKey, folderKey);
        ASSERT_EQ(f.Lines().size(), 1u);
        f.sLineList.SetCurrentRow(0);
        uitest::PressKey(f.sLineList, 120);
        ASSERT_TRUE(f.mnuDebug2(5).Checked());

        for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
            if (!node->Key().contains(QStringLiteral("::")) || node->Key() == folderKey)
                continue;
            ScriptWalk().ScriptBuffer.clear();
            ForEachScript(QStringLiteral("get_script"), node->Key());
            if (!ScriptWalk().ScriptBuffer.isEmpty() && node->Key() != folderKey) {
                otherKey = node->Key();
                break;
            }
        }
        ASSERT_FALSE(otherKey.isEmpty());
        messages.clear();
        ContinueAtNextStop(stop);
        f.BrowseTree.SetSelectedItem(f.BrowseTree.Node(otherKey));
        uitest::PressKey(f.BrowseTree, 13);
        otherLines = StoredLines(otherKey).size();
        EXPECT_EQ(stop.Line, 0);
        EXPECT_NE(stop.Window, &f);
        EXPECT_TRUE(f.DesignerMode);
        EXPECT_FALSE(f.DebugMode);
        EXPECT_EQ(f.CurrentScriptKey, otherKey);
        EXPECT_EQ(f.Lines().size(), otherLines);
        EXPECT_TRUE(f.CancelButt.Visible());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, QStringLiteral("Call a friend today."));
        uitest::Click(f.CancelButt);
        EXPECT_FALSE(f.Visible());
    });

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(folderKey);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(GetPar(stored[0].Options, QStringLiteral("break")), QStringLiteral("1"));
}

}  // namespace

namespace {

class ScriptDesignerBar : public UserSession {};

TEST_F(ScriptDesignerBar, AfterTheDesignerTheMainWindowShowsTheDatabasesButtonBar)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    // A folder's script may have put a bar of its own in the first place.
    Toolbars()[0] = ToolbarDef{};
    ASSERT_NE(Toolbars()[0].ButtonCount, Model().DatabaseNow.Toolbar.ButtonCount);
    WhenShown(QStringLiteral("ScriptForm"),
              [](ui::Window& w) { uitest::Click(static_cast<ScriptForm&>(w).CancelButt); });
    uitest::Click(MainWindow().mnuDesigner(2));
    EXPECT_EQ(Toolbars()[0].ButtonCount, Model().DatabaseNow.Toolbar.ButtonCount);
    ASSERT_GT(Toolbars()[0].ButtonCount, 0);
    EXPECT_EQ(Toolbars()[0].Buttons[0].Caption, Model().DatabaseNow.Toolbar.Buttons[0].Caption);
}

}  // namespace
