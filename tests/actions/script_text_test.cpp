#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "common/string_list.h"
#include "startup/text_services.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QChar k8(8);
const QChar k5(5);

QString Act(const QString& code, const QStringList& pars)
{
    QString s = QString(k8) + "ACT" + code;
    for (const QString& p : pars)
        s += k8 + p;
    return s;
}

ScriptLine Line(int16_t kind, const QString& text = QString())
{
    return ScriptLine{kind, text, QString()};
}

TEST(ActionStringRead, Table)
{
    struct Case {
        QString text;
        QString code;
        std::array<QString, 5> params;
    };
    const std::vector<Case> cases = {
        {QString(k8) + "ACTab", "ab", {}},             // a code alone
        {QString(k8) + "ACTa", "", {}},                // five characters: no action string
        {QString(k8) + "actshow" + k8 + "x", "", {}},  // the marker is case-sensitive
        {Act("show", {"a", "b", "c", "d"}), "show", {"a", "b", "c", "d", ""}},  // four fields: empty fifth
        {Act("show", {"a", "b", "c", "d", "e", "f"}), "show", {"a", "b", "c", "d", QString("e") + k8 + "f"}},
        {Act("moverec", {"5", "cur"}), "moverec", {"5", "1", "", "", ""}},
        {Act("moverec", {"5", "sel"}), "moverec", {"5", "3", "", "", ""}},
        {Act("moverec", {"5", ""}), "moverec", {"5", "3", "", "", ""}},
        {Act("moverec", {"5", "vari x"}), "moverec", {"5", "vari x", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ActionCall call = ParseActionStr(c.text);
        EXPECT_EQ(call.Code, c.code);
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(call.Params[k], c.params[k]) << k;
    }
}

TEST(ActionStringRead, WrittenStringsReadBackWhole)
{
    ActionCall call;
    call.Code = "writefile";
    call.Params = {"a", "", "c", "", "fifth"};
    const QString text = BuildActionStr(call);
    EXPECT_EQ(text.count(k8), 6);
    EXPECT_EQ(BuildActionStr(ParseActionStr(text)), text);
    // A parameter that held character 8 comes back whole in the last slot.
    call.Params[4] = QString("x") + k8 + "y";
    EXPECT_EQ(ParseActionStr(BuildActionStr(call)).Params[4], call.Params[4]);
}

TEST(ScriptTextFormat, Table)
{
    const QString a = Act("show", {"hi"});
    struct Case {
        QString text;
        bool isScript;
        std::vector<int16_t> kinds;
    };
    const std::vector<Case> cases = {
        {"2", false, {}},
        {QString("1") + k5 + "1" + k5 + a, true, {1}},  // version 1
        {QString("2") + k5 + "7.5" + k5 + "" + k5 + "" + k5 + "6.5" + k5 + "x" + k5,
         true,
         {8, 6}},                                                                         // halves to even
        {QString("2") + k5 + "1" + k5 + "a" + k5 + "" + k5 + "2" + k5 + "b", true, {1}},  // a cut last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptLines lines{Line(99)};
        EXPECT_EQ(ParseScriptText(c.text, lines), c.isScript);
        if (!c.isScript) {
            ASSERT_EQ(lines.size(), 1u);  // left as it was
            continue;
        }
        ASSERT_EQ(lines.size(), c.kinds.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].Kind, c.kinds[i]);
    }
}

TEST(ScriptTextFormat, RoundTripKeepsEveryField)
{
    ScriptLines lines = {Line(kLineAction, Act("show", {"a,b", ""})), Line(kLineComment, "note"),
                         Line(kLineIf, QString("c") + k5 + "d")};
    lines[0].Options = "\x07\x06varname\x07r\x07";
    const QString text = BuildScriptText(3, lines);
    EXPECT_EQ(text.split(k5).size(), 10);
    EXPECT_TRUE(BuildScriptText(0, {}) == "2");
    ScriptLines back;
    ASSERT_TRUE(ParseScriptText(text, back));
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].Kind, lines[i].Kind);
        EXPECT_EQ(back[i].ActionText, lines[i].ActionText);
        EXPECT_EQ(back[i].Options, lines[i].Options);
    }
    // The encoded fields hold none of the separators the script lives inside.
    for (const QString& t : {lines[0].ActionText, lines[2].ActionText}) {
        const QString e = EncodeText(t);
        EXPECT_FALSE(e.contains(k5) || e.contains(k8) || e.contains(QChar(7))) << t.toStdString();
    }
}

TEST(ScriptBlocks, DepthAndEnds)
{
    // if, action, else, action, end / loop, if, end, end of loop
    const ScriptLines lines = {Line(kLineIf),    Line(kLineAction), Line(kLineElse), Line(kLineAction),
                               Line(kLineEndIf), Line(kLineLoop),   Line(kLineIf),   Line(kLineElseIf),
                               Line(kLineEndIf), Line(kLineEndLoop)};
    const std::vector<int16_t> depths = {0, 1, 1, 1, 0, 0, 1, 2, 1, 0};
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        EXPECT_EQ(GetBlockDepth(lines, i), depths[static_cast<size_t>(i)]) << i;
    const int n = static_cast<int>(lines.size());
    EXPECT_EQ(FindBlockEnd(lines, n, 0, true), 2);
    EXPECT_EQ(FindBlockEnd(lines, n, 0, false), 4);
    EXPECT_EQ(FindBlockEnd(lines, n, 5, true), 9);  // passes the nested block and its else-if
    EXPECT_EQ(FindBlockEnd(lines, n, 6, true), 7);
    EXPECT_EQ(FindBlockEnd(lines, 4, 0, false), -1);
}

TEST(IdLists, Table)
{
    EXPECT_TRUE(SplitIdList("").empty());
    EXPECT_EQ(SplitIdList("7"), (std::vector<int32_t>{7}));
    EXPECT_EQ(SplitIdList("1 2 3"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(SplitIdList("4  5"), (std::vector<int32_t>{4, 0, 5}));
    EXPECT_EQ(SplitIdList("2.5 3.5"), (std::vector<int32_t>{2, 4}));  // halves to even
    // Plain digits are read directly; every other spelling reads as the number reading says.
    for (const char* text : {"0", "007", "123456789", "1234567890", "99999999999", "-5", "1e2", "&H10",
                             "12abc", "+3", "\xd9\xa3"}) {
        SCOPED_TRACE(text);
        const QString part = QString::fromUtf8(text);
        const std::vector<int32_t> want = {DoubleToLong(ValD(part))};
        EXPECT_EQ(SplitIdList(part), want);
        EXPECT_EQ(SplitIdList(part + QStringLiteral(",4"), QLatin1Char(',')),
                  (std::vector<int32_t>{want[0], 4}));
    }
    EXPECT_EQ(CountListItems("1 2 3"), 3);
    QString list;
    EXPECT_TRUE(IdListAdd(list, 7));
    EXPECT_FALSE(IdListAdd(list, 7));
    EXPECT_TRUE(IdListAdd(list, 8));
    EXPECT_EQ(list, "7 8");
    QString twice = "5 6 5";
    EXPECT_TRUE(IdListRemove(twice, 5));
    EXPECT_EQ(twice, "6 5");  // only the first goes
    EXPECT_EQ(JoinIdListOrdered({10, 20, 30}, 3, {2, 0, 1}), "30 10 20");
    EXPECT_EQ(JoinTextRange({"a", "b", "c", "d"}, 2, ",", 1), "b,c");
}

TEST(StringLists, UniqueTrimmedLowerCase)
{
    StringList list;
    StringListAddUnique(list, "  Total ");
    StringListAddUnique(list, "total");
    StringListAddUnique(list, "x");
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Items[0], "total");
    EXPECT_EQ(FieldRefElementId("15 3"), 15);
    EXPECT_EQ(FieldRefFormId("15 3"), 3);
    EXPECT_EQ(FieldRefFormId("15 3 9"), 3);
    EXPECT_EQ(FieldRefElementId("15"), 0);
    EXPECT_EQ(FieldRefFormId("15"), 0);
    EXPECT_TRUE(IsFieldRefParamType(112));
    EXPECT_FALSE(IsFieldRefParamType(110));
}

}  // namespace
