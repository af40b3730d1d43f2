// The script editor's tree panel and tools: the variable and user-function trees beside the
// lines, their right-click menu, breakpoints, the HTML page, and scripts from broken files.
#include "windows/scripts/script_form.h"

#include "actions/editor_results.h"
#include "actions/script_debug.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "scripts/script_lines.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/input_dialog.h"

#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "support/english_texts.h"
#include "support/full_disk.h"
#include "support/kept_messages.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString ScriptOf(const ScriptLines& lines, const QString& vars = QString())
{
    ActionCall c;
    c.Code = "script";
    c.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
    c.Params[1] = vars;
    return BuildActionStr(c);
}

ScriptLine SetVar(const QString& name)
{
    ActionCall c;
    c.Code = "var_set";
    c.Params[0] = name;
    return ScriptLine{kLineAction, BuildActionStr(c), QString()};
}

QStringList Children(ui::TreeView& tree, const QString& key)
{
    QStringList keys;
    ui::TreeNode* node = tree.Node(key);
    for (ui::TreeNode* c = node ? node->Child() : nullptr; c; c = c->Next())
        keys << c->Key();
    return keys;
}

QStringList Names(const StringList& list)
{
    return list.Items.mid(0, list.Count);
}

class ScriptPanelTest : public KeptMessagesTest {
protected:
    void SetUp() override
    {
        KeptMessagesTest::SetUp();
        form.Show();
        form.Move(0, 0, 9000, 6600);
    }
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        ResetInputAnswerer();
        form.Unload();
        KeptMessagesTest::TearDown();
    }
    // Right-clicks a node and chooses an entry of the menu that pops up (nullptr: none); the
    // entries shown and enabled when it popped up, "" when it did not.
    QString RightClick(ui::TreeView& tree, const QString& key, ui::Menu* choose)
    {
        QString offered;
        ui::SetPopupChooser([&offered, choose](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* item : menu.Items())
                if (item->Visible())
                    offered += item->Name().mid(4) + (item->Enabled() ? "+" : "-") + " ";
            return choose;
        });
        const QPointF at = uitest::NodePoint(tree, key);
        uitest::ClickAt(tree, at.x(), at.y(), ui::vbRightButton);
        for (int i = 0; i < 100 && !form.PendingCommand.isEmpty(); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        return offered.trimmed();
    }
    ScriptForm form;
};

TEST_F(ScriptPanelTest, TheVariableTreeListsEachScopeAndFollowsTheLines)
{
    Model().DatabaseNow.GlobalVarNames = "total";
    Model().DatabaseNow.SavedVars = "kept";
    form.Init(ScriptOf({SetVar("used"), SetVar("other"), SetVar("total")}, "Decl decl"), 0, QString());
    EXPECT_TRUE(form.ScriptTree.Visible());
    EXPECT_EQ(form.TreeStrip.Count(), 2);  // variables and functions; scripts in the designer only
    QStringList roots;
    for (ui::TreeNode* n : form.ScriptTree.Nodes())
        if (!n->Parent())
            roots << n->Key();
    EXPECT_EQ(roots, (QStringList{"defn", "locl", "glob", "stat"}));
    EXPECT_EQ(Children(form.ScriptTree, "defn"), QStringList{"vard:decl"});
    // A global name set by a line is listed as global only.
    EXPECT_EQ(Children(form.ScriptTree, "locl"), (QStringList{"varl:used", "varl:other"}));
    EXPECT_EQ(Children(form.ScriptTree, "glob"), QStringList{"varg:total"});
    EXPECT_EQ(Children(form.ScriptTree, "stat"), QStringList{"vars:kept"});
    // The lists are there for the other editors while the script is open.
    EXPECT_EQ(Names(ScriptEditorVars().ScriptVars), (QStringList{"used", "other"}));
    // Lines deleted: their variables leave the local scope; a global one stays global.
    form.sLineList.SetCurrentRow(2);
    uitest::PressKey(form.sLineList, 46);
    uitest::PressKey(form.sLineList, 46);
    EXPECT_EQ(Children(form.ScriptTree, "locl"), QStringList{"varl:used"});
    EXPECT_EQ(Children(form.ScriptTree, "glob"), QStringList{"varg:total"});
    uitest::Capture(form, "script_tree_panel");
    // Cancel empties the published lists.
    uitest::PressKey(form.sLineList, 115, 2);
    EXPECT_EQ(ScriptEditorVars().ScriptVars.Count, 0);
}

TEST_F(ScriptPanelTest, AFunctionsTreeAndDefinedNamesFollowTheFunctionTable)
{
    Model().UserFunctions = {{4, "Sum", ScriptOf({}),
                              "retval\x07"
                              "1\x07"
                              "parn\x07"
                              "1\x07"
                              "parname0\x07"
                              "A\x07"},
                             {9, "Twice", ScriptOf({}), QString()}};
    Model().UserFunctionCount = 2;
    form.Init(QString(), 4, QString());
    EXPECT_EQ(Children(form.ScriptTree, "defn"), (QStringList{"vard:result", "vard:a"}));
    EXPECT_EQ(Children(form.ScriptUFTree, "ufncs"), (QStringList{"ufun0", "ufun1"}));
    EXPECT_EQ(form.ScriptUFTree.Node("ufun1")->Text(), "Twice");
}

TEST_F(ScriptPanelTest, TheTreeMenuMovesAndRemovesNamesBetweenTheDatabasesLists)
{
    Model().DatabaseNow.GlobalVarNames = "total";
    form.Init(ScriptOf({SetVar("used")}), 0, QString());
    // A local variable offers only Make Global and Make Static.
    EXPECT_EQ(RightClick(form.ScriptTree, "varl:used", &form.mnuPGlob), "Glob+ Stat+");
    EXPECT_EQ(Children(form.ScriptTree, "glob"), (QStringList{"varg:total", "varg:used"}));
    EXPECT_TRUE(form.ScriptTree.Node("glob")->Expanded());
    // A global one: Make Static and Delete, with Edit and Create New shown off.
    EXPECT_EQ(RightClick(form.ScriptTree, "varg:total", &form.mnuPStat), "Edit- New- Stat+ Del+");
    EXPECT_EQ(Model().DatabaseNow.GlobalVarNames, "used");
    EXPECT_EQ(Children(form.ScriptTree, "stat"), QStringList{"vars:total"});
    EXPECT_EQ(RightClick(form.ScriptTree, "vars:total", &form.mnuPDel), "Edit- New- Glob+ Del+");
    EXPECT_TRUE(Children(form.ScriptTree, "stat").isEmpty());
    // A new saved name is stored trimmed and in lower case.
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = "  Counter ";
        return true;
    });
    EXPECT_EQ(RightClick(form.ScriptTree, "stat", &form.mnuPNew), "Edit- New+ Del-");
    EXPECT_EQ(Model().DatabaseNow.SavedVars, "counter");
    // The menu as a saved variable shows it.
    RightClick(form.ScriptTree, "vars:counter", nullptr);
    QMenu* menu = form.mnuPUpEdit.SubMenu();
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(0, 0));
    uitest::Pump();
    uitest::CaptureTo(menu, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/script_variable_menu.png"));
    menu->hide();
    // Nothing to choose on a defined name: no menu.
    EXPECT_EQ(RightClick(form.ScriptTree, "defn", nullptr), "");
    // The functions' menu right after shows neither Make Global nor Make Static.
    EXPECT_EQ(RightClick(form.ScriptUFTree, "ufncs", nullptr), "Edit- New+ Del-");
}

TEST_F(ScriptPanelTest, TheTreeButtonHidesThePanelAndShowsOnlyTheChosenTab)
{
    form.Init(ScriptOf({}), 0, QString());
    form.TreeStrip.SetSelectedItem(2);
    EXPECT_TRUE(form.ScriptUFTree.Visible());
    EXPECT_FALSE(form.ScriptTree.Visible());
    const double linesLeft = form.sLineList.Left();
    uitest::Click(form.SHTreeButt);
    EXPECT_FALSE(form.ScriptUFTree.Visible() || form.ScriptTree.Visible() || form.BrowseTree.Visible());
    EXPECT_LT(form.sLineList.Left(), linesLeft);  // the lines take the panel's room
    uitest::Click(form.SHTreeButt);
    EXPECT_TRUE(form.ScriptUFTree.Visible());
    EXPECT_FALSE(form.ScriptTree.Visible());
}

TEST_F(ScriptPanelTest, F9SetsBreakpointsOnActionLinesOnlyAndSwitchesStoppingOn)
{
    form.Init(ScriptOf({SetVar("x"), {kLineComment, "c", ""}}), 0, QString());
    EXPECT_EQ(Model().DatabaseNow.Params, "");  // opening writes no setting
    EXPECT_FALSE(form.mnuDebug2(5).Checked());
    form.sLineList.SetCurrentRow(0);
    uitest::PressKey(form.sLineList, 120);
    EXPECT_EQ(GetPar(form.Lines()[0].Options, "break"), "1");
    EXPECT_EQ(form.sLineList.Row(0).Number, "B1");
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "script_debug_mode"), "1");
    EXPECT_TRUE(form.mnuDebug2(5).Checked());
    uitest::PressKey(form.sLineList, 120);
    EXPECT_EQ(GetPar(form.Lines()[0].Options, "break"), "0");
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "script_debug_mode"), "1");
    // Stop on Breakpoints toggles the setting and its check mark.
    uitest::Click(form.mnuDebug2(5));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "script_debug_mode"), "0");
    EXPECT_FALSE(form.mnuDebug2(5).Checked());
    uitest::Click(form.mnuDebug2(5));
    EXPECT_TRUE(form.mnuDebug2(5).Checked());
    // A comment takes no breakpoint.
    messages_.clear();
    form.sLineList.SetCurrentRow(1);
    uitest::PressKey(form.sLineList, 120);
    EXPECT_EQ(messages_, QStringList{GetText(2392, 0)});
    EXPECT_EQ(form.Lines()[1].Options, "");
}

TEST_F(ScriptPanelTest, TheHtmlExportWritesThePageAsDrawnAndOpensIt)
{
    QUrl opened;
    OpenUrlCall() = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    form.Init(ScriptOf({{kLineIf, "", ""}, {kLineComment, "a <b> &lt;", ""}, {kLineEndIf, "", ""}}), 0,
              QString());
    uitest::Click(form.mnuScriptHTML);
    ASSERT_TRUE(opened.isLocalFile());
    EXPECT_EQ(opened.toLocalFile(), form.LastHtmlFile);
    QFile page(opened.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("margin-left:30'>a &lt;b&gt; &amp;lt;\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>3</b><td><p style='color:#0000F0")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("</table></HTML>\r\n"));
    page.close();
    QFile::remove(opened.toLocalFile());
}

// On a full disk the page of the script is not opened half written: the user reads that it
// could not be written.
TEST_F(ScriptPanelTest, TheHtmlExportOnAFullDiskSaysSoAndOpensNothing)
{
    bool opened = false;
    OpenUrlCall() = [&opened](const QUrl&) {
        opened = true;
        return true;
    };
    form.Init(ScriptOf({{kLineIf, "", ""}, {kLineComment, "a note", ""}, {kLineEndIf, "", ""}}), 0,
              QString());
    messages_.clear();
    {
        testfiles::FullDisk full;
        uitest::Click(form.mnuScriptHTML);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(2625, 2), form.LastHtmlFile)});
    QFile::remove(form.LastHtmlFile);
}

// Scripts from broken files open and draw without a crash or a hang; a full script takes no
// more lines.
TEST_F(ScriptPanelTest, BrokenStoredScriptsOpenAndDraw)
{
    const QString mega(1 << 20, QLatin1Char('x'));
    ScriptLines many(30000, ScriptLine{kLineComment, "line", QString()});
    struct Case {
        const char* what;
        ScriptLines lines;
    } cases[] = {
        {"kinds outside 1 to 14", {{0, "zero", ""}, {15, "x", ""}, {-3, "x", ""}, {32767, "x", ""}}},
        {"a megabyte action text", {{kLineAction, mega, ""}, {kLineLoop, mega, ""}, {kLineIf, mega, ""}}},
        {"a megabyte comment", {{kLineComment, mega, ""}}},
        {"broken options",
         {{kLineAction, "\x07\x07", "\x07hidden"}, {kLineCommentedOut, "", "commented_icon\x07-9\x07"}}},
        {"30,000 lines", many},
    };
    for (const Case& c : cases) {
        form.Init(ScriptOf(c.lines), 0, QString());
        EXPECT_EQ(form.sLineList.Rows(), static_cast<int>(c.lines.size())) << c.what;
    }
    EXPECT_EQ(form.sLineList.RowText(0), "line");
}

TEST_F(ScriptPanelTest, AFullScriptRefusesAnotherLineWithAMessage)
{
    form.Init(ScriptOf(ScriptLines(kMaxScriptLines, ScriptLine{kLineComment, "l", QString()})), 0, QString());
    messages_.clear();
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = "one more";
        return true;
    });
    uitest::PressKey(form.sLineList, 'T', 2);
    EXPECT_EQ(form.Lines().size(), static_cast<size_t>(kMaxScriptLines));
    EXPECT_EQ(messages_, QStringList{GetText(1781, 8)});
}

// Each opening starts from its own mode: the debug stop's buttons and variables, the single
// script's OK and trees, a user function's own menu entries and caption.
TEST_F(ScriptPanelTest, InitResetsWhatTheModeBeforeLeft)
{
    Model().UserFunctions = {{5, "Sum", ScriptOf({{kLineComment, "body", ""}}),
                              "parn\x07"
                              "2\x07"
                              "parname0\x07"
                              "a\x07"
                              "parname1\x07"
                              "b\x07"}};
    // Signatures from broken files.
    Model().UserFunctions.push_back({6, "Odd", "x", "parn\x07-1\x07"});
    Model().UserFunctions.push_back({8, "Many", ScriptOf({}),
                                     "parn\x07"
                                     "99\x07"
                                     "parname0\x07"
                                     "a\x07"});
    Model().UserFunctionCount = 3;
    ScriptRun().DebugLines = {{kLineComment, "running", ""}};
    ScriptRun().DebugLineCount = 1;
    ScriptRun().DebugLinesSet = true;
    struct Step {
        QString mode;
        int32_t uf;
        bool debugButtons, ok, trees, functionEntries;
        QString caption, firstLine;
    } steps[] = {
        {"debug", 0, true, false, false, false, "Script debugging", "running"},
        {ScriptOf({{kLineComment, "one", ""}}), 0, false, true, true, false, "Script editor", "one"},
        {"debug", 0, true, false, false, false, "Script debugging", "running"},
        {QString(), 5, false, true, true, true, "Sum ([$a], [$b])", "body"},
        {ScriptOf({}), 0, false, true, true, false, "Script editor", ""},
        {QString(), 6, false, true, true, true, "Odd ()", ""},
        {QString(), 8, false, true, true, true, "Many ([$a]" + QString(", [$]").repeated(98) + ")", ""},
    };
    for (const Step& s : steps) {
        form.Init(s.mode, s.uf, QString());
        const std::string at = s.caption.toStdString();
        EXPECT_EQ(form.Debug1.Visible(), s.debugButtons) << at;
        EXPECT_EQ(form.DebugVarsList.Visible(), s.debugButtons) << at;
        EXPECT_EQ(form.OKButt.Visible(), s.ok) << at;
        EXPECT_EQ(form.TreeStrip.Visible(), s.trees) << at;
        EXPECT_EQ(form.ScriptTree.Visible(), s.trees) << at;
        EXPECT_EQ(form.mnuAdd.Enabled(), !s.debugButtons) << at;
        EXPECT_EQ(form.mnuUFDelete.Visible(), s.functionEntries) << at;
        EXPECT_EQ(form.Caption(), s.caption);
        EXPECT_EQ(form.sLineList.Rows() > 0 ? form.sLineList.RowText(0) : QString(), s.firstLine) << at;
    }
}

// A run started from the editor whose window has gone (the program ending) does not wait for
// a command nobody can give: it stops.
TEST_F(ScriptPanelTest, ARunFromTheEditorStopsWhenTheEditorIsGone)
{
    ScriptRun().DebugLines = {{kLineComment, "running", ""}};
    ScriptRun().DebugLineCount = 1;
    ScriptForm& shared = ui::Default<ScriptForm>();
    shared.DebugInEditor = true;
    shared.Hide();
    EXPECT_EQ(WaitScriptDebugCommand(), kDebugStop);
    shared.DebugInEditor = false;
}

// Action, loop and formula lines are edited in the action and text-formula editors; while
// those are not there, their lines stay as they are.
TEST_F(ScriptPanelTest, LinesWhoseEditorsAreCancelledOrMissingStayAsTheyAre)
{
    // The action editor and its chooser are left by their Cancel buttons whenever they come up.
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [] {
        for (const char* name : {"SelectActForm", "SelectFieldForm"}) {
            ui::Window* w = ui::FindForm(QLatin1String(name));
            if (w && w->Visible())
                if (auto* cancel =
                        dynamic_cast<ui::CommandButton*>(w->FindControl(QStringLiteral("CancelButt"))))
                    uitest::Click(*cancel);
        }
    });
    canceller.start(20);
    const ScriptLines lines = {{kLineAction, ActionStrFromCode("rec_new"), "varname\x07x\x07"},
                               {kLineAskYes, "[V#x] > 1", ""},
                               {kLineLoop, ActionStrFromCode("for_recs"), ""},
                               {kLineEndLoop, "", ""},
                               {kLineEndIf, "", ""}};
    form.Init(ScriptOf(lines), 0, QString());
    for (int row = 0; row < 3; ++row) {
        form.sLineList.SetCurrentRow(row);
        uitest::PressKey(form.sLineList, 13);
        EXPECT_EQ(form.Lines()[static_cast<size_t>(row)].ActionText,
                  lines[static_cast<size_t>(row)].ActionText)
            << row;
        EXPECT_EQ(form.Lines()[static_cast<size_t>(row)].Options, lines[static_cast<size_t>(row)].Options)
            << row;
    }
    EXPECT_EQ(form.Lines().size(), lines.size());
    // Their Add menu entries ask those editors too, and add nothing when nothing is given.
    for (ui::Menu* entry : {&form.mnuAddIf2(kLineAskYes), &form.mnuAddGoTo2(kLineLoop - kLineGoTo)}) {
        uitest::Click(*entry);
        for (int i = 0; i < 100 && form.PendingAddLine != 0; ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        EXPECT_EQ(form.Lines().size(), lines.size()) << entry->Caption().toStdString();
    }
}

}  // namespace
