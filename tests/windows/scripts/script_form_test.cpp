// The script editor worked by its keys: lines added, cut and pasted, folded, checked and
// handed back, or given back as they were.
#include "windows/scripts/script_form.h"

#include "actions/editor_results.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "scripts/script_lines.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/script_launchers.h"

#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "support/english_texts.h"
#include "support/qt_printers.h"

#include <QPlainTextEdit>
#include <QThread>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Works the script editor through its keys, buttons, menus and mouse. ScriptOf builds a stored
// script, Init loads it, and the tests compare the form's Lines with the rows its list shows.
// Prompts are answered by the hook that Answer sets. Add menu entries and the Edit entry only note
// what is wanted and a timer carries it out later, so those tests pump events until the note is
// cleared. Saving or quitting hands the result over in ActionNow.
constexpr int kCtrl = 2;

// Packs the lines as the editor gets them from storage: an action with the code "script", the
// lines in its first parameter and the variables in its second.
QString ScriptOf(const ScriptLines& lines, const QString& vars = QString())
{
    ActionCall c;
    c.Code = "script";
    c.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
    c.Params[1] = vars;
    return BuildActionStr(c);
}

// Takes only the texts, so a comparison proves the number and order of lines but not their kinds.
QStringList Texts(const ScriptLines& lines)
{
    QStringList t;
    for (const ScriptLine& l : lines)
        t << l.ActionText;
    return t;
}

// The fixture has a form of its own, apart from the shared default one that EditScript opens.
class ScriptFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadEnglishTexts());
        // The line clipboard lives outside the form, so lines cut in one test would otherwise
        // still be there to paste in the next.
        ResetScriptLineClipboard();
        form.Show();
        form.Move(0, 0, 9000, 6600);
    }
    void TearDown() override
    {
        ResetInputAnswerer();
        form.Unload();
    }
    // Stands in for the input dialog. The text is handed over even when ok is false, so a
    // cancelled prompt proves that the form goes by the result and not by the text.
    void Answer(const QString& text, bool ok = true)
    {
        SetInputAnswerer([text, ok](const QString&, QString& answer) {
            answer = text;
            return ok;
        });
    }
    // Takes key codes and not characters, so letters are given as capitals; 113 is F2 and 114 is
    // F3.
    void Key(int code, int shift = 0) { uitest::PressKey(form.sLineList, code, shift); }
    ScriptForm form;
};

TEST_F(ScriptFormTest, CommentsAddedCutAndPastedByKeys)
{
    form.Init(ScriptOf({{kLineComment, "one", ""}, {kLineComment, "two", ""}}), 0, QString());
    // Init makes the last line current, counted from 0. The new comment goes in below it, at 2,
    // and becomes current itself.
    ASSERT_EQ(form.sLineNow(), 1);
    Answer("three");
    Key('T', kCtrl);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"one", "two", "three"}));
    EXPECT_EQ(form.sLineNow(), 2);
    // Cut the new line, go to the top line and paste it below.
    Key('X', kCtrl);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"one", "two"}));
    // Pasting goes below the current line, so from row 0 the cut line lands at 1, between the
    // other two.
    form.sLineList.SetCurrentRow(0);
    Key('V', kCtrl);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"one", "three", "two"}));
    EXPECT_EQ(form.sLineList.RowText(1), "three");
    // A cancelled comment adds nothing.
    Answer("four", false);
    Key('T', kCtrl);
    EXPECT_EQ(form.Lines().size(), 3u);
}

TEST_F(ScriptFormTest, EditingACommentAndCancellingKeepsIt)
{
    form.Init(ScriptOf({{kLineComment, "keep", ""}}), 0, QString());
    Answer("changed", false);
    // The answer already holds "changed" here; only the refused prompt keeps the old text.
    Key(13);
    EXPECT_EQ(form.Lines()[0].ActionText, "keep");
    Answer("changed");
    Key(13);
    EXPECT_EQ(form.Lines()[0].ActionText, "changed");
    EXPECT_EQ(form.sLineList.RowText(0), "changed");
}

TEST_F(ScriptFormTest, F2FoldsAndUnfoldsAnIfBlock)
{
    form.Init(ScriptOf({{kLineIf, "", ""}, {kLineComment, "inside", ""}, {kLineEndIf, "", ""}}), 0,
              QString());
    // Folding starts from inside the block. The line it starts on gets hidden, so the current line
    // moves up to the if at row 0, and the second F2 works from there.
    form.sLineList.SetCurrentRow(1);
    Key(113);
    const QTextDocument* doc = form.sLineList.Editor()->document();
    EXPECT_EQ(form.sLineNow(), 0);
    // A folded line stays in the document as an invisible block, so block numbers keep matching
    // line numbers.
    EXPECT_FALSE(doc->findBlockByNumber(1).isVisible());
    EXPECT_TRUE(form.sLineList.Row(0).Underlined);
    uitest::CaptureTo(form, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/script_form_folded.png"));
    Key(113);
    EXPECT_TRUE(doc->findBlockByNumber(1).isVisible());
    EXPECT_FALSE(form.sLineList.Row(0).Underlined);
}

TEST_F(ScriptFormTest, SavingAGoToWithoutItsLabelKeepsTheWindowOpenOnTheFault)
{
    form.Init(ScriptOf({{kLineComment, "c", ""}, {kLineGoTo, "nowhere", ""}}), 0, QString());
    form.sLineList.SetCurrentRow(0);
    // Clears any earlier result, so the empty code below shows that the refused save handed
    // nothing over.
    ResetActionNow();
    Key('S', kCtrl);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.sLineNow(), 1);
    EXPECT_TRUE(ActionNow().Code.isEmpty());
}

TEST_F(ScriptFormTest, OkHandsTheScriptBackAndQuitGivesItBackAsItWas)
{
    const QString opened = ScriptOf({{kLineComment, "a", ""}, {kLineComment, "b", ""}}, "x y");
    form.Init(opened, 0, QString());
    Key(219);  // b moves up
    Key('S', kCtrl);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(ActionNow().Code, "script");
    // The variables are not edited in this test and have to come through a save unchanged.
    EXPECT_EQ(ActionNow().Params[1], "x y");
    ScriptLines saved;
    ASSERT_TRUE(ParseScriptText(ActionNow().Params[0], saved));
    EXPECT_EQ(Texts(saved), QStringList({"b", "a"}));

    // The save hid the window, so it is shown again for the second half.
    form.Show();
    form.Init(opened, 0, QString());
    Key(46);
    EXPECT_EQ(form.Lines().size(), 1u);
    Key(115, kCtrl);
    EXPECT_EQ(form.CancelButt.Tag(), "1");
    // Quitting does write to ActionNow, but the script as it was opened: the line deleted above is
    // back.
    EXPECT_EQ(BuildActionStr(ActionNow()), opened);
}

TEST_F(ScriptFormTest, BrokenOrTinyStoredScriptsOpenEmpty)
{
    ActionCall c;
    c.Code = "script";
    // In "x\x05y" the escape ends before y, which is no hex digit. Each of these texts opens as a
    // script without lines, and the current line is then -1, not 0.
    for (const QString& text : {QString("2"), QString("x\x05y"), QString()}) {
        c.Params[0] = text;
        form.Init(BuildActionStr(c), 0, QString());
        EXPECT_TRUE(form.Lines().empty()) << text.toStdString();
        EXPECT_EQ(form.sLineNow(), -1);
    }
    // Another action opens as an empty script.
    form.Init(ActionStrFromCode("rec_new"), 0, QString());
    EXPECT_TRUE(form.Lines().empty());
}

TEST_F(ScriptFormTest, EditScriptOpensTheEditorThroughItsHook)
{
    // EditScript works on the shared default form, so the fixture's own window is put out of the
    // way.
    form.Hide();
    const QString opened = ScriptOf({{kLineComment, "a", ""}});
    // Queued first, because EditScript returns only once the editor has closed.
    uitest::Later(
        [] {
            ScriptForm& shared = ui::Default<ScriptForm>();
            ASSERT_TRUE(shared.Visible());
            uitest::PressKey(shared.sLineList, 115, kCtrl);
        },
        50);
    EXPECT_EQ(EditScript(opened), opened);
    uitest::Later(
        [] {
            ScriptForm& shared = ui::Default<ScriptForm>();
            uitest::PressKey(shared.sLineList, 46);
            uitest::PressKey(shared.sLineList, 'S', kCtrl);
        },
        50);
    const QString saved = EditScript(opened);
    // Deleting the only line and saving still gives back a script action, one without lines, and
    // not an empty string.
    EXPECT_NE(saved, opened);
    const ActionCall back = ParseActionStr(saved);
    EXPECT_EQ(back.Code, "script");
    ScriptLines after;
    ParseScriptText(back.Params[0], after);
    EXPECT_TRUE(after.empty());
}

TEST_F(ScriptFormTest, ElseAndEndIfAreAddedByTheirKeysWithoutAsking)
{
    form.Init(ScriptOf({{kLineComment, "a", ""}}), 0, QString());
    // No answer is set up, since these two lines carry no text to ask for. Each goes below the
    // current line and becomes current, so the end if lands under the else.
    Key('E', kCtrl);
    Key('F', kCtrl);
    ASSERT_EQ(form.Lines().size(), 3u);
    EXPECT_EQ(form.Lines()[1].Kind, kLineElse);
    EXPECT_EQ(form.Lines()[2].Kind, kLineEndIf);
    EXPECT_EQ(form.sLineNow(), 2);
}

TEST_F(ScriptFormTest, TheFindBarGoesToMatchesAndUnfoldsTheirBlock)
{
    QString hidden;
    SetPar(hidden, "hidden", "1");
    form.Init(ScriptOf({{kLineComment, "Alpha", ""},
                        {kLineIf, "", ""},
                        {kLineComment, "beta", hidden},
                        {kLineEndIf, "", hidden},
                        {kLineComment, "ALPHA two", ""}}),
              0, QString());
    form.sLineList.SetCurrentRow(0);
    // Ctrl with Shift; the same letter with Ctrl alone adds an end if.
    Key('F', kCtrl | 1);
    ASSERT_TRUE(form.FindText.Visible());
    uitest::Type(form.FindText, "alpha");
    uitest::PressKey(form.FindText, 13);
    EXPECT_EQ(form.sLineNow(), 4);
    Key(114);  // F3 goes round to the first
    EXPECT_EQ(form.sLineNow(), 0);
    Key(114, 1);  // Shift+F3 goes back
    EXPECT_EQ(form.sLineNow(), 4);
    form.FindText.SetText("BETA");
    uitest::PressKey(form.FindText, 114);
    EXPECT_EQ(form.sLineNow(), 2);
    EXPECT_FALSE(IsLineHidden(form.Lines()[2]));
    EXPECT_TRUE(form.sLineList.Editor()->document()->findBlockByNumber(2).isVisible());
    uitest::CaptureTo(form, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/script_form_find.png"));
    uitest::PressKey(form.FindText, 27);
    EXPECT_FALSE(form.FindText.Visible());
}

// A double-click on the text of a row, where a user points at it.
void DblClickRow(ui::ScriptLineView& view, int row)
{
    QPlainTextEdit* edit = view.Editor();
    // A cursor at the start of the row's block gives its place in the viewport, which is then
    // mapped to the editor and turned into twips. The 4 pixels to the right put the point on the
    // text and not on its edge. The row must not be folded away, as it would have no place to
    // click.
    const QRect r = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(row)));
    const QPoint p = edit->viewport()->mapTo(edit, r.center() + QPoint(4, 0));
    uitest::DblClickAt(view, ui::PixelsToTwipsX(p.x()), ui::PixelsToTwipsY(p.y()));
    uitest::Pump();
}

TEST_F(ScriptFormTest, DoubleClickFoldsAtAnEndIfAndEditsAnyOtherLine)
{
    form.Init(ScriptOf({{kLineIf, "", ""}, {kLineComment, "inside", ""}, {kLineEndIf, "", ""}}), 0,
              QString());
    // On the end if, the double-click folds the block and moves to its if, as F2 does.
    DblClickRow(form.sLineList, 2);
    EXPECT_TRUE(IsLineHidden(form.Lines()[1]));
    EXPECT_EQ(form.sLineNow(), 0);
    DblClickRow(form.sLineList, 0);  // on the folded if: unfolds
    EXPECT_FALSE(IsLineHidden(form.Lines()[1]));
    // The block had to be unfolded first, or row 1 could not be clicked.
    Answer("edited");
    DblClickRow(form.sLineList, 1);
    EXPECT_EQ(form.Lines()[1].ActionText, "edited");
}

TEST_F(ScriptFormTest, ButtonsAndDeferredMenuCommandsChangeLines)
{
    form.Init(ScriptOf({{kLineComment, "a", ""}, {kLineComment, "b", ""}}), 0, QString());
    form.sLineList.SetCurrentRow(0);
    uitest::Click(form.MoveDownButt);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"b", "a"}));
    EXPECT_EQ(form.sLineNow(), 1);
    uitest::Click(form.MoveUpButt);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a", "b"}));
    Answer("c");
    uitest::Click(form.AddCommentButt);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a", "c", "b"}));
    uitest::Click(form.DelLineButt);
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a", "b"}));

    // A menu entry only notes its line; the timer adds it, once.
    uitest::Click(form.mnuAddGoTo2(3));
    // Nothing is added yet: the click has only set PendingAddLine.
    EXPECT_EQ(form.Lines().size(), 2u);
    // Waits in short steps for the timer and gives up after 100 rounds, so a timer that never
    // fires fails the test instead of hanging it.
    for (int i = 0; i < 100 && form.PendingAddLine != 0; ++i) {
        QThread::msleep(5);
        uitest::Pump();
    }
    ASSERT_EQ(form.Lines().size(), 3u);
    EXPECT_EQ(form.Lines()[2].Kind, kLineEndLoop);  // below the current line
    // One more round of events would show a second line if the timer added it again.
    uitest::Pump();
    EXPECT_EQ(form.Lines().size(), 3u);
    // A code past the menus is cleared without a line.
    form.PendingAddLine = 106;
    for (int i = 0; i < 100 && form.PendingAddLine != 0; ++i) {
        QThread::msleep(5);
        uitest::Pump();
    }
    EXPECT_EQ(form.PendingAddLine, 0);
    EXPECT_EQ(form.Lines().size(), 3u);

    // The line's editor from the Edit menu opens once the menu has closed.
    form.sLineList.SetCurrentRow(0);
    // Has to be set before the click, because the prompt comes later, from the timer.
    Answer("edited");
    uitest::Click(form.mnuEdit);
    EXPECT_EQ(form.Lines()[0].ActionText, "a");
    for (int i = 0; i < 100 && !form.PendingCommand.isEmpty(); ++i) {
        QThread::msleep(5);
        uitest::Pump();
    }
    EXPECT_EQ(form.Lines()[0].ActionText, "edited");
}

TEST_F(ScriptFormTest, CommentingOutSkipsCommentsAndComesBack)
{
    form.Init(ScriptOf({{kLineComment, "a", ""}, {kLineGoTo, "x", ""}, {kLineLabel, "x", ""}}), 0, QString());
    form.sLineList.SetCurrentRow(0);
    uitest::Click(form.mnuCommentLine);
    // A line that is a comment already is left alone.
    EXPECT_EQ(form.Lines()[0].Kind, kLineComment);
    form.sLineList.SetCurrentRow(1);
    uitest::Click(form.mnuCommentLine);
    EXPECT_EQ(form.Lines()[1].Kind, kLineCommentedOut);
    EXPECT_TRUE(form.sLineList.Row(1).Number.startsWith('C'));
    uitest::Click(form.mnuCommentLine);
    // The line gets its own kind back, so commenting out does not lose that it was a go to. The
    // number shown counts from 1: row 1 reads "2".
    EXPECT_EQ(form.Lines()[1].Kind, kLineGoTo);
    EXPECT_EQ(form.sLineList.Row(1).Number, "2");
}

TEST_F(ScriptFormTest, TheSplitterWidensTheTreePanelWithinItsBounds)
{
    // Opened with this text instead of a script, the form shows the splitter that the test needs.
    form.Init("script_designer", 0, QString());
    ASSERT_TRUE(form.VSepPic.Visible());
    const double start = form.BrowseTree.Width();
    uitest::MouseDown(form.VSepPic, ui::vbLeftButton, 0, 0, 0);
    uitest::MouseMove(form.VSepPic, ui::vbLeftButton, 0, 600, 0);
    EXPECT_DOUBLE_EQ(form.BrowseTree.Width(), start + 600);
    // The list follows the panel: it starts 120 twips to the right of the panel's new edge.
    EXPECT_DOUBLE_EQ(form.sLineList.Left(), form.BrowseTree.Left() + start + 600 + 120);
    uitest::MouseMove(form.VSepPic, ui::vbLeftButton, 0, -20000, 0);
    // Dragging far to the left stops at the smallest width, 2700.
    EXPECT_DOUBLE_EQ(form.BrowseTree.Width(), 2700);
    uitest::MouseUp(form.VSepPic, ui::vbLeftButton, 0, -20000, 0);
    uitest::MouseMove(form.VSepPic, 0, 0, 900, 0);
    EXPECT_DOUBLE_EQ(form.BrowseTree.Width(), 2700);  // no drag without the button held
}

TEST_F(ScriptFormTest, TheJumpMenuIsReachedByItsAccessKeys)
{
    form.Init(ScriptOf({{kLineComment, "a", ""}}), 0, QString());
    // Only the choice the keys make counts here: the menu timer, which would add the line and
    // ask for its label while the keys are still handled on a loaded machine, is held, and a
    // prompt that comes all the same is cancelled instead of waiting for an answer.
    form.MenuTimer.SetEnabled(false);
    Answer(QString(), false);
    uitest::Focus(form.sLineList);
    // Alt+A opens Add, J its jumps and loops, L the label.
    for (const QKeySequence& k :
         {QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::Key_J), QKeySequence(Qt::Key_L)})
        uitest::PressKeys(form, k);
    // The code can still be read only because the timer is held; a running one would take it and
    // set it back to 0.
    EXPECT_EQ(form.PendingAddLine, 101);
}

TEST_F(ScriptFormTest, TheVariableMenuNotesItsKindAndTheTimerAsksForTheLineOnce)
{
    form.Init(ScriptOf({{kLineComment, "a", ""}}), 0, QString());
    uitest::Focus(form.sLineList);
    // Alt+A opens Add, V its variable kinds, M the mathematic formula. The kind is noted and the
    // menu timer, which may already have run while the keys were handled, asks for the line once:
    // with no action catalogue read, the chooser says that there is nothing to choose.
    QStringList asked;
    MessageBoxes().Show = [&asked](const QString& text, int32_t, const QString&) {
        asked << text;
        return int32_t(kMsgOk);
    };
    for (const QKeySequence& k :
         {QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::Key_V), QKeySequence(Qt::Key_M)})
        uitest::PressKeys(form, k);
    // The kind is noted in the menu's tag, and an empty tag means that the timer has taken it.
    for (int i = 0; i < 100 && !form.mnuAddVar.Tag().isEmpty(); ++i) {
        QThread::msleep(5);
        uitest::Pump();
    }
    // Gives a second question the chance to appear before the questions are counted.
    for (int i = 0; i < 5; ++i)
        uitest::Pump();
    EXPECT_TRUE(form.mnuAddVar.Tag().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(GetText(504, 3))) << asked[0].toStdString();
    // Nothing chosen adds no line.
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a"}));
    uitest::Click(form.AddActionButt);
    ASSERT_EQ(asked.size(), 2);
    // The add button asks with text 0 and the formula entry with text 3, so the different messages
    // show that the noted kind reached the chooser.
    EXPECT_TRUE(asked[1].contains(GetText(504, 0))) << asked[1].toStdString();
    // The hook writes into the local list asked, so it must not outlive this test.
    ResetMessageBoxHooks();
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a"}));
    Answer("b");
    form.ruleBar.ButtonClick(form.ruleBar.Button(QStringLiteral("add_comment")));
    EXPECT_EQ(Texts(form.Lines()), QStringList({"a", "b"}));
    EXPECT_FALSE(form.ruleBar.Button(QStringLiteral("ufprops"))->Visible());
    uitest::CaptureTo(form, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/script_form_rule_bar.png"));
}

}  // namespace
