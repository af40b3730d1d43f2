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
#include "windows/dialogs/options/options_form.h"
#include "windows/scripts/script_form.h"

#include <QThread>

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

    // Opens the first listed script that has lines; its key.
    static QString OpenScriptWithLines(ScriptForm& f)
    {
        for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
            if (!node->Key().contains(QStringLiteral("::")))
                continue;
            f.BrowseTree.SetSelectedItem(node);
            uitest::PressKey(f.BrowseTree, 13);
            if (!f.Lines().empty())
                return node->Key();
        }
        return QString();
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
    uitest::Click(MainWindow().mnuDesigner(2));
    uitest::Pump();
    ScriptForm& f = ui::Default<ScriptForm>();
    ASSERT_TRUE(f.Visible());
    EXPECT_TRUE(f.DesignerMode);
    EXPECT_GE(f.BrowseTree.NodeCount(), 2);
    ASSERT_FALSE(f.CurrentScriptKey.isEmpty());
    // The first script listed is the notification script, empty; Enter on a node opens its
    // script, here the first one that has lines.
    for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
        if (!node->Key().contains(QStringLiteral("::")))
            continue;
        f.BrowseTree.SetSelectedItem(node);
        uitest::PressKey(f.BrowseTree, 13);
        if (!f.Lines().empty())
            break;
    }
    const QString key = f.CurrentScriptKey;
    ASSERT_TRUE(key.startsWith(GetText(1799, 6) + "::")) << key.toStdString();
    EXPECT_EQ(shownAgain, 0);  // the notification script stored on the way is no folder's
    const size_t before = f.Lines().size();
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
    uitest::Capture(f, QStringLiteral("script_designer"));
    uitest::Click(f.CancelButt);
    EXPECT_FALSE(f.Visible());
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
    uitest::Click(MainWindow().mnuDesigner(2));
    EXPECT_EQ(ui::Default<ScriptForm>().CurrentScriptKey, key);
    uitest::Click(ui::Default<ScriptForm>().CancelButt);
}

TEST_F(ScriptEditorSession, DeletingTheOpenScriptAsksAboutItAndDoesNotStoreItBack)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    uitest::Click(MainWindow().mnuDesigner(2));
    ScriptForm& f = ui::Default<ScriptForm>();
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
}

TEST_F(ScriptEditorSession, LinesAddedMovedFoldedFoundAndCommentedOutAreStoredBySave)
{
    const QString path = Copy(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    uitest::Click(MainWindow().mnuDesigner(2));
    uitest::Pump();
    ScriptForm& f = ui::Default<ScriptForm>();
    ASSERT_TRUE(f.Visible());
    const QString key = OpenScriptWithLines(f);
    ASSERT_FALSE(key.isEmpty());
    const size_t before = f.Lines().size();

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
    const int comment = Find(f.Lines(), kLineComment, QStringLiteral("edited in the session"));
    ASSERT_EQ(comment, static_cast<int>(before));
    f.sLineList.SetCurrentRow(comment);
    WhenShown(QStringLiteral("OptionsForm"),
              [](ui::Window& w) { uitest::Click(static_cast<OptionsForm&>(w).OkButt); });
    uitest::PressKey(f.sLineList, 'I', kCtrl);
    ASSERT_EQ(f.Lines().size(), withJumps + 2);
    const int ifLine = comment + 1, goTo = comment + 2, labelLine = comment + 3, endIf = comment + 4;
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

}  // namespace
