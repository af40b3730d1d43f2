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
#include "windows/scripts/script_form.h"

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

}  // namespace
