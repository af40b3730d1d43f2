// A script's lines as the editor draws them, checks them before saving, and changes them.
#include "scripts/script_lines.h"

#include "actions/action_catalogue.h"
#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include "support/english_texts.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The kinds are written as plain numbers in most tests: 1 is an action, 2 an if, 3 an end if, 4 an
// else, 5 an else-if, 6 a comment, 8 a go to, 9 a label, 10 a loop, 11 an end of loop and 14 a
// commented-out line.
ScriptLine L(int16_t kind, const QString& text = QString(), const QString& options = QString())
{
    return ScriptLine{kind, text, options};
}

QString Opt(const QString& key, const QString& value)
{
    QString p;
    SetPar(p, key, value);
    return p;
}

// Builds the stored text of an action through BuildActionStr, so the tests do not depend on how
// that text is put together.
QString Act(const QString& code, const QString& p0 = QString())
{
    ActionCall c;
    c.Code = code;
    c.Params[0] = p0;
    return BuildActionStr(c);
}

// The fixture loads a catalogue of two actions, one whose name begins with REC and one with VAR,
// because the result variable and the icon depend on that difference.
class ScriptLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so a missing text table shows
        // up here and not as many wrong sentences.
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_TRUE(LoadActionCatalogueText("test catalogue\r\n***\r\n"
                                            "0,b,h,rec_new,\"REC: New record\",0\r\n\r\n"
                                            "0,b,h,var_set,\"VAR: Set\",0\r\n"));
        // The clipboard is shared by all scripts and outlives a test, so it is emptied before each
        // one.
        ResetScriptLineClipboard();
    }
    void TearDown() override { ResetActionCatalogue(); }

    // Counts the depths of the whole script again on each call. That is fine for a few lines; a
    // loop over a long script should count them once and call DrawScriptLine directly.
    static ScriptRowLook Draw(const ScriptLines& lines, int32_t i)
    {
        return DrawScriptLine(lines, i, ScriptBlockDepths(lines));
    }
    static QString Text(const ScriptLines& lines, int32_t i) { return Draw(lines, i).Text; }
    // Gives the sentence of one action standing alone at depth 0, so that expected summaries are
    // made from the catalogue and not typed in.
    static QString Describe(const QString& actionText)
    {
        return ScriptLineSentence({L(1, actionText)}, 0, {0});
    }
};

TEST_F(ScriptLinesTest, DepthsInOnePassMatchTheBackScan)
{
    // The script is unbalanced on purpose: it begins with an end if, crosses an if with a loop and
    // closes more blocks than it opens. The fast count has to agree with the slow one there too.
    const ScriptLines lines = {L(3), L(2), L(1), L(10), L(4), L(11), L(5), L(3), L(3), L(11), L(7), L(1)};
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    ASSERT_EQ(depths.size(), lines.size());
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i)
        EXPECT_EQ(depths[static_cast<size_t>(i)], GetBlockDepth(lines, i)) << "line " << i;
}

TEST_F(ScriptLinesTest, IfBlockIndentsItsContentsInBlue)
{
    const ScriptLines lines = {L(2), L(6, "inside"), L(3)};
    const ScriptRowLook open = Draw(lines, 0), inner = Draw(lines, 1), close = Draw(lines, 2);
    EXPECT_FALSE(open.Text.startsWith(' '));
    EXPECT_EQ(inner.Text, "  inside");
    // The fixed word is followed by a blank even when the line has no further text.
    EXPECT_EQ(close.Text, GetText(1798, 4) + " ");
    EXPECT_EQ(open.Fore, qRgb(0, 0, 240));
    EXPECT_EQ(close.Fore, qRgb(0, 0, 240));
    EXPECT_EQ(inner.Fore, qRgb(0, 140, 0));
    EXPECT_EQ(inner.Back, qRgb(240, 240, 240));
    // Lines are counted from 0 in the code but numbered from 1 for the user.
    EXPECT_EQ(open.Number, "1");
}

TEST_F(ScriptLinesTest, ElseStandsAtItsIfsDepthWithThePrefix)
{
    const ScriptLines lines = {L(2), L(2), L(4), L(5), L(3), L(3)};
    EXPECT_EQ(Text(lines, 2), "  " + GetText(1798, 5) + " ");
    EXPECT_EQ(Text(lines, 3),
              "  " + GetText(1798, 5) + " " + ScriptLineSentence(lines, 1, ScriptBlockDepths(lines)));
}

TEST_F(ScriptLinesTest, UnbalancedBlocksDrawAtDepthZeroAndStayLower)
{
    // The first end if takes the depth below zero and nothing corrects it later. The if then
    // brings it back to 0, so "a" gets no indentation, although it would get two blanks in a
    // balanced script.
    const ScriptLines lines = {L(3), L(2), L(6, "a"), L(3), L(6, "b")};
    EXPECT_EQ(Text(lines, 0), GetText(1798, 4) + " ");
    EXPECT_EQ(Text(lines, 2), "a");  // depth 0: one lower for the rest of the script
    EXPECT_EQ(Text(lines, 4), "b");
}

TEST_F(ScriptLinesTest, InnerLineBreaksKeepTheIndentation)
{
    const ScriptLines lines = {L(2), L(6, "one\r\ntwo#return#three"), L(3)};
    // Both a real line break and the mark #return# start a new row, and each row repeats the two
    // blanks of the block.
    EXPECT_EQ(Text(lines, 1), "  one\r\n  two\r\n  three");
}

TEST_F(ScriptLinesTest, ResultVariablePrefixesOnlyNonVariableActions)
{
    const ScriptLines lines = {L(1, Act("rec_new"), Opt("varname", "n")),
                               L(1, Act("var_set"), Opt("varname", "n"))};
    const ScriptRowLook action = Draw(lines, 0), variable = Draw(lines, 1);
    EXPECT_TRUE(action.Text.startsWith("[$n] = ")) << action.Text.toStdString();
    EXPECT_EQ(action.IconKey, ActionGroupIcon("REC: New record"));
    EXPECT_FALSE(action.IconKey.isEmpty());
    // var_set belongs to the VAR group, so its varname option adds no prefix and it has no group
    // icon, although the option is the same as on the line above.
    EXPECT_FALSE(variable.Text.startsWith("[$n]")) << variable.Text.toStdString();
    EXPECT_TRUE(variable.IconKey.isEmpty());
}

TEST_F(ScriptLinesTest, FoldedIfSummarisesAtMostTwoHiddenLines)
{
    const QString h = Opt("hidden", "1");
    const QString a = Describe(Act("rec_new"));
    struct Case {
        const char* name;
        ScriptLines lines;
        QString summary;
    };
    // The summary takes the first two actions and adds "..." when more follow; the comment between
    // them is passed over. A nested if ends the summary at once, so with one in first place only
    // the dots are left.
    const Case cases[] = {
        {"three actions",
         {L(2), L(1, Act("rec_new"), h), L(6, "c", h), L(1, Act("rec_new"), h), L(1, Act("rec_new"), h),
          L(3, "", h)},
         " {" + a + "; " + a + "...}"},
        {"one action", {L(2), L(1, Act("rec_new"), h), L(3, "", h)}, " {" + a + "}"},
        {"nested if first", {L(2), L(2, "", h), L(3, "", h), L(3, "", h)}, " {...}"},
    };
    for (const Case& c : cases) {
        const ScriptRowLook look = Draw(c.lines, 0);
        EXPECT_TRUE(look.Text.endsWith(c.summary)) << c.name << ": " << look.Text.toStdString();
        EXPECT_TRUE(look.Underlined) << c.name;
        EXPECT_TRUE(Draw(c.lines, 1).Hidden) << c.name;
    }
    // The last line never summarises.
    EXPECT_FALSE(Draw({L(6), L(2)}, 1).Underlined);
}

TEST_F(ScriptLinesTest, NumberColumnMarksBreakpointsAndCommentedOutLines)
{
    QString commented = Opt("commented_text", "    was an action");
    SetPar(commented, "commented_icon", "7");
    // The line also has a breakpoint, to show that C takes the place of B in the number column.
    SetPar(commented, "break", "1");
    const ScriptLines lines = {L(6, "x", Opt("break", "1")), L(14, "", commented)};
    EXPECT_EQ(Draw(lines, 0).Number, "B1");
    const ScriptRowLook c = Draw(lines, 1);
    EXPECT_EQ(c.Number, "C2");
    EXPECT_EQ(c.IconIndex, 7);
    // The text stored when the line was commented out is drawn as it is, with the blanks it was
    // saved with, and is not built again from the action.
    EXPECT_EQ(c.Text, "    was an action");
    EXPECT_EQ(c.Fore, qRgb(190, 190, 190));
}

TEST_F(ScriptLinesTest, TextOnlyReturnsTheDrawnSentence)
{
    const ScriptLines lines = {L(2), L(8, "top"), L(9, "top"), L(3)};
    const auto depths = ScriptBlockDepths(lines);
    const char* indent[] = {"", "  ", "  ", ""};
    // The sentence has no indentation of its own; putting the block's blanks in front must give
    // exactly the drawn text.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(indent[i] + ScriptLineSentence(lines, i, depths), Text(lines, i)) << i;
}

TEST_F(ScriptLinesTest, BrokenLinesDrawWithoutCrashing)
{
    // This is 1,048,576 characters, used as action text, as loop text and as options that are no
    // valid parameter string.
    const QString huge(1 << 20, QChar('x'));
    ScriptLines lines = {L(0), L(-5, huge), L(99), L(1, huge), L(10, huge), L(14, huge, huge)};
    // The kinds 0 to 15 repeat through 30,000 lines, so known and unknown kinds follow each other
    // in orders that no real script would have.
    for (int i = 0; i < 30000; ++i)
        lines.push_back(L(static_cast<int16_t>(i % 16), "t"));
    // Counted once for the whole script: the fixture's Draw would count over 30,000 depths again
    // for each line.
    const auto depths = ScriptBlockDepths(lines);
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i)
        DrawScriptLine(lines, i, depths);
    // Kind 99 is unknown and draws as an empty row in black.
    EXPECT_EQ(Draw(lines, 2).Text, "");
    EXPECT_EQ(Draw(lines, 2).Fore, qRgb(0, 0, 0));
    ScriptFault fault;
    // The answer is not checked; what counts is that checking such a script comes to an end.
    CheckScript(lines, fault);
}

TEST_F(ScriptLinesTest, CheckScriptFindsTheFirstFault)
{
    struct Case {
        const char* name;
        ScriptLines lines;
        int32_t line;  // -1: passes
        QString message;
    };
    const Case cases[] = {
        {"empty", {}, -1, ""},
        {"goto matches label ignoring case", {L(8, "Start"), L(9, "start")}, -1, ""},
        {"goto without label", {L(9, "a"), L(8, "b")}, 1, ReplaceStar(GetText(1789, 1), "b")},
        {"two elses", {L(2), L(4), L(4), L(3)}, 2, GetText(1785, 2)},
        {"else-if after else", {L(2), L(4), L(5), L(3)}, 2, GetText(1781, 5)},
        {"else before any if", {L(4), L(2), L(3)}, 0, GetText(1785, 3)},
        {"if never closed", {L(2), L(1)}, 0, GetText(1781, 1)},
        {"loop closed by end if", {L(10), L(3)}, 0, GetText(1781, 6)},
        {"if closed by end of loop", {L(7), L(11)}, 0, GetText(1781, 7)},
        {"end if without opener", {L(6), L(3)}, 1, GetText(1781, 2)},
        {"nested and sound", {L(10), L(2), L(4), L(3), L(11), L(2), L(5), L(4), L(3)}, -1, ""},
    };
    for (const Case& c : cases) {
        ScriptFault fault;
        // The return value and the line must agree: true goes with -1 and an empty message.
        EXPECT_EQ(CheckScript(c.lines, fault), c.line < 0) << c.name;
        EXPECT_EQ(fault.Line, c.line) << c.name;
        EXPECT_EQ(fault.Message, c.message) << c.name;
    }
}

TEST_F(ScriptLinesTest, NewLinesByKind)
{
    struct Case {
        const char* name;
        int16_t kind;
        QString code;
        LineAnswer answer;
        bool added;
        QString text;
        QString varname;
    };
    // The first field of an answer says whether the dialog was cancelled. It has no effect on
    // kinds that ask nothing, such as else, nor on a code like ufun17, which already names its
    // function. A variable name is trimmed and put in lower case, so "  My Var " becomes "my var";
    // a loop ignores it.
    const Case cases[] = {
        {"user function call", 1, "ufun17", {true, "", ""}, true, Act("ufunction", "17"), ""},
        {"action with its variable", 1, "b", {false, "A", "  My Var "}, true, "A", "my var"},
        {"action cancelled", 1, "b", {true, "A", "v"}, false, "", ""},
        {"label trimmed", 9, "", {false, "  top ", ""}, true, "top", ""},
        {"label of blanks", 9, "", {false, "   ", ""}, false, "", ""},
        {"go to cancelled", 8, "", {true, "x", ""}, false, "", ""},
        {"comment kept as typed", 6, "", {false, " a\r\nb ", ""}, true, " a\r\nb ", ""},
        {"conditions refused", 2, "", {true, "", ""}, false, "", ""},
        {"else asks nothing", 4, "", {true, "x", ""}, true, "", ""},
        {"end of loop asks nothing", 11, "", {}, true, "", ""},
        {"loop has no variable", 10, "", {false, "L", "v"}, true, "L", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ScriptLine> line = NewScriptLine(c.kind, c.code, c.answer);
        ASSERT_EQ(line.has_value(), c.added) << c.name;
        if (!line)
            continue;
        EXPECT_EQ(line->Kind, c.kind) << c.name;
        EXPECT_EQ(line->ActionText, c.text) << c.name;
        EXPECT_EQ(GetPar(line->Options, "varname"), c.varname) << c.name;
    }
}

TEST_F(ScriptLinesTest, CancelledEditLeavesEveryKindUnchanged)
{
    // The range covers kinds that have no editor and numbers at both ends that are not ordinary
    // lines, since a cancelled edit must not depend on the kind.
    for (int16_t kind = 0; kind <= 15; ++kind) {
        const ScriptLine line = L(kind, "before", Opt("varname", "v"));
        const ScriptLine after = EditedScriptLine(line, {true, "after", "w"});
        EXPECT_EQ(after.ActionText, "before") << kind;
        EXPECT_EQ(after.Options, line.Options) << kind;
    }
    // A label of blanks is refused on editing as it is on adding, so the old name stays.
    EXPECT_EQ(EditedScriptLine(L(9, "a"), {false, "  ", ""}).ActionText, "a");
    EXPECT_EQ(EditedScriptLine(L(6, "a"), {false, "b", ""}).ActionText, "b");
    // An end if has no editor, so even a confirmed answer changes nothing.
    EXPECT_EQ(EditedScriptLine(L(3, "a"), {false, "b", ""}).ActionText, "a");
    EXPECT_EQ(DialogForEdit(3), LineDialog::NoEditor);
}

TEST_F(ScriptLinesTest, InsertionPoints)
{
    ScriptLines empty;
    // -1 means that there is no current line, and the first line of an empty script gets index 0.
    EXPECT_EQ(InsertScriptLine(empty, -1, L(6, "first")), 0);
    ScriptLines ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(L(6, QString::number(i)));
    EXPECT_EQ(InsertScriptLine(ten, 3, L(6, "new")), 4);
    ASSERT_EQ(ten.size(), 11u);
    EXPECT_EQ(ten[4].ActionText, "new");
    EXPECT_EQ(ten[5].ActionText, "4");
    EXPECT_EQ(ten[10].ActionText, "9");
}

TEST_F(ScriptLinesTest, AFullScriptRefusesMoreLines)
{
    ScriptLines full(kMaxScriptLines, L(6));
    EXPECT_EQ(InsertScriptLine(full, 0, L(6)), -1);
    // A refused paste returns -1 and leaves the script at its full size; nothing is cut from
    // either end to make room.
    EXPECT_EQ(PasteScriptLines(full, 0, {L(6)}), -1);
    EXPECT_EQ(full.size(), static_cast<size_t>(kMaxScriptLines));
    full.pop_back();
    EXPECT_EQ(InsertScriptLine(full, 0, L(6)), 1);
}

QStringList Texts(const ScriptLines& lines)
{
    QStringList t;
    for (const ScriptLine& l : lines)
        t << l.ActionText;
    return t;
}

ScriptLines Lines(const QStringList& texts)
{
    ScriptLines lines;
    for (const QString& t : texts)
        lines.push_back(L(6, t));
    return lines;
}

TEST_F(ScriptLinesTest, LineCommands)
{
    ScriptLines s = Lines({"a", "b", "c", "d"});
    // Paste with no current line goes to the top; the clipboard keeps its lines.
    ScriptLineClipboard() = CopyScriptLines(s, {3, 1});
    EXPECT_EQ(PasteScriptLines(s, -1, ScriptLineClipboard()), 0);
    EXPECT_EQ(Texts(s), QStringList({"b", "d", "a", "b", "c", "d"}));
    EXPECT_EQ(ScriptLineClipboard().size(), 2u);
    // Deleting a selection removes exactly its lines, in any order given.
    DeleteScriptLines(s, {5, 0, 1, 5});
    EXPECT_EQ(Texts(s), QStringList({"a", "b", "c"}));
    // Cutting every line and pasting it back restores the order.
    ScriptLineClipboard() = CopyScriptLines(s, {0, 1, 2});
    DeleteScriptLines(s, {0, 1, 2});
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(PasteScriptLines(s, -1, ScriptLineClipboard()), 0);
    EXPECT_EQ(Texts(s), QStringList({"a", "b", "c"}));
    // Moving stops at either end.
    EXPECT_EQ(MoveScriptLine(s, 0, false), -1);
    EXPECT_EQ(MoveScriptLine(s, 2, true), -1);
    EXPECT_EQ(MoveScriptLine(s, 0, true), 1);
    EXPECT_EQ(Texts(s), QStringList({"b", "a", "c"}));
}

TEST_F(ScriptLinesTest, MovingIgnoresBlocks)
{
    ScriptLines s = {L(2), L(3)};
    // A move looks only at the two ends of the script, so the end if may land above its if;
    // finding that is left to CheckScript.
    EXPECT_EQ(MoveScriptLine(s, 1, false), 0);
    EXPECT_EQ(s[0].Kind, 3);
}

TEST_F(ScriptLinesTest, FoldAndUnfold)
{
    // The outer if at 1 ends at 5, and the inner one at 3 ends at 4. The comments at 0 and 6 stand
    // outside both blocks.
    ScriptLines s = {L(6), L(2), L(1, Act("rec_new")), L(2), L(3), L(3), L(6)};
    // F2 on an action inside the block folds the block ending at the next end if below it:
    // here the inner one.
    ToggleOutcome t = ToggleScriptBlock(s, 2, true);
    EXPECT_TRUE(t.Acted);
    EXPECT_EQ(t.Current, 3);
    EXPECT_TRUE(IsLineHidden(s[4]));
    EXPECT_FALSE(IsLineHidden(s[3]));
    // The outer end if folds the outer block, inner lines included.
    t = ToggleScriptBlock(s, 5, false);
    EXPECT_EQ(t.Current, 1);
    for (int i = 2; i <= 5; ++i)
        EXPECT_TRUE(IsLineHidden(s[static_cast<size_t>(i)])) << i;
    // On the folded if it unfolds every hidden line that follows.
    t = ToggleScriptBlock(s, 1, true);
    EXPECT_TRUE(t.Acted);
    for (const ScriptLine& l : s)
        EXPECT_FALSE(IsLineHidden(l));
    // A loop does not fold; an end if without start says so.
    ScriptLines loop = {L(10), L(11)};
    EXPECT_FALSE(ToggleScriptBlock(loop, 1, false).Acted);
    ScriptLines lone = {L(6), L(3)};
    t = ToggleScriptBlock(lone, 1, false);
    // Acted is true although nothing was folded; NoBlockStart is what tells the caller to report
    // the missing start.
    EXPECT_TRUE(t.Acted);
    EXPECT_TRUE(t.NoBlockStart);
    ScriptLines none;
    EXPECT_FALSE(ToggleScriptBlock(none, -1, true).Acted);
}

TEST_F(ScriptLinesTest, CommentingOutAndBackInRestoresTheKind)
{
    ScriptLine line =
        L(kLineGoTo, QStringLiteral("start"), Opt(QStringLiteral("break"), QStringLiteral("1")));
    ASSERT_TRUE(ToggleCommentedOut(line, 7, QStringLiteral("Go to start")));
    EXPECT_EQ(line.Kind, kLineCommentedOut);
    EXPECT_EQ(line.ActionText, QStringLiteral("start"));
    // The old kind is kept as a number in commented_tip, here 8 for a go to. Losing this key would
    // make it impossible to turn the line back.
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("commented_tip")), QStringLiteral("8"));
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("commented_icon")), QStringLiteral("7"));
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("commented_text")), QStringLiteral("Go to start"));
    const ScriptLines drawn{line};
    const ScriptRowLook look = DrawScriptLine(drawn, 0, ScriptBlockDepths(drawn));
    // The line still has its breakpoint, but the column shows C1.
    EXPECT_EQ(look.Number, QStringLiteral("C1"));
    EXPECT_EQ(look.Text, QStringLiteral("Go to start"));
    EXPECT_EQ(look.IconIndex, 7);

    // On the way back the kind comes from commented_tip; the icon and the text passed in are not
    // stored, as the old text below shows.
    ASSERT_TRUE(ToggleCommentedOut(line, 0, QString()));
    EXPECT_EQ(line.Kind, kLineGoTo);
    // The stored look stays in the line's parameters, as does its breakpoint.
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("commented_text")), QStringLiteral("Go to start"));
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("break")), QStringLiteral("1"));

    ScriptLine comment = L(kLineComment, QStringLiteral("note"));
    // A comment has nothing to switch off, so it is refused, and no option is written to it.
    EXPECT_FALSE(ToggleCommentedOut(comment, 1, QStringLiteral("note")));
    EXPECT_EQ(comment.Kind, kLineComment);
    EXPECT_TRUE(comment.Options.isEmpty());
}

TEST_F(ScriptLinesTest, PendingAddLineCodes)
{
    struct Case {
        int32_t code;
        bool runs;
        int16_t kind;
        QString action;
    };
    // These codes are not line kinds: 100 asks for a go to, which is kind 8. The low codes bring
    // the action code "b" along, the codes from 100 on have none, and a code outside the known
    // ones, such as 106 or -1, adds no line.
    const Case cases[] = {
        {0, false, 0, {}},
        {3, true, kLineIf, QStringLiteral("b")},
        {4, true, kLineEndIf, QStringLiteral("b")},
        {6, true, kLineElseIf, QStringLiteral("b")},
        {100, true, kLineGoTo, {}},
        {101, true, kLineLabel, {}},
        {105, true, kLineLeaveLoop, {}},
        {106, false, 0, {}},
        {-1, false, 0, {}},
    };
    for (const Case& c : cases) {
        const std::optional<DeferredLine> line = PendingAddLineOf(c.code);
        ASSERT_EQ(line.has_value(), c.runs) << c.code;
        if (!line)
            continue;
        EXPECT_EQ(line->Kind, c.kind) << c.code;
        EXPECT_EQ(line->ActionCode, c.action) << c.code;
    }
}

TEST_F(ScriptLinesTest, PendingVariableKindsAddTheirVariableAction)
{
    struct Case {
        QString tag;
        bool runs;
        QString action;
    };
    // The tag is text and must be a number from 0 to 4. An empty tag, a word or a number on either
    // side of the range gives no line, so a bad tag is not taken for 0.
    const Case cases[] = {
        {QString(), false, {}},
        {QStringLiteral("0"), true, QStringLiteral("vt")},
        {QStringLiteral("1"), true, QStringLiteral("vm")},
        {QStringLiteral("2"), true, QStringLiteral("vu")},
        {QStringLiteral("3"), true, QStringLiteral("vr")},
        {QStringLiteral("4"), true, QStringLiteral("vf")},
        {QStringLiteral("5"), false, {}},
        {QStringLiteral("-1"), false, {}},
        {QStringLiteral("x"), false, {}},
    };
    for (const Case& c : cases) {
        const std::optional<DeferredLine> line = PendingVarLineOf(c.tag);
        ASSERT_EQ(line.has_value(), c.runs) << c.tag.toStdString();
        if (!line)
            continue;
        EXPECT_EQ(line->Kind, kLineAction) << c.tag.toStdString();
        EXPECT_EQ(line->ActionCode, c.action) << c.tag.toStdString();
    }
}

TEST_F(ScriptLinesTest, SplitterKeepsTheTreePanelWithinBounds)
{
    struct Case {
        double start, x, startX, window, width;
    };
    // The width is start + x - startX, held within the bounds: 3000 + 500 - 0 = 3500, while 3000 +
    // 0 - 1000 = 2000 is raised to 2700. The window's limit wins over the minimum: in a window of
    // 500 the limit is -500, which becomes 0 and not 2700.
    const Case cases[] = {
        {3000, 500, 0, 9000, 3500},   // dragged wider
        {3000, 0, 1000, 9000, 2700},  // not narrower than 2700
        {3000, 9000, 0, 9000, 8000},  // not wider than the window less 1000
        {3000, 9000, 0, 500, 0},      // a tiny window gives 0, not a negative width
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SplitterWidth(c.start, c.x, c.startX, c.window), c.width) << c.start + c.x;
}

}  // namespace
