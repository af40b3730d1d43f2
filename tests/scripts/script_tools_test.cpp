// The variable lists and tree nodes beside a script, the trees' pop-up menu, breakpoints and
// the HTML page of a script.
#include "scripts/script_tools.h"

#include "common/action_string.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"

#include "support/qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the helpers beside a script by feeding them small inputs built in memory and comparing
// whole results with tables of expected values. ScriptVarLists gathers names from script lines, a
// function's signature, declared text and the database's names, and ScriptVarNodes turns those
// lists into tree nodes, whose keys decide what the pop-up menu offers. Functions and database
// names live in the shared Model(), so module state is reset before and after each test.
class ScriptToolsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModuleState(); }
    void TearDown() override { ResetAllModuleState(); }

    // The signature is stored untouched, so a test can pass a broken one. UserFunctionCount is set
    // again after each push to stay equal to the length of the vector.
    static void AddFunction(int32_t id, const QString& params)
    {
        ModelState& m = Model();
        m.UserFunctions.push_back(UserFunction{id, QStringLiteral("f%1").arg(id), QString(), params});
        m.UserFunctionCount = static_cast<int16_t>(m.UserFunctions.size());
    }
    // Cuts the list at Count, so entries of Items beyond it never reach a comparison.
    static QStringList Names(const StringList& list) { return list.Items.mid(0, list.Count); }
    static ScriptLine SetVar(const QString& name)
    {
        ActionCall c;
        c.Code = QStringLiteral("var_set");
        c.Params[0] = name;
        return ScriptLine{kLineAction, BuildActionStr(c), QString()};
    }
};

TEST_F(ScriptToolsTest, DefinedNamesAreAFunctionsResultAndParametersThenTheDeclaredOnesOnce)
{
    // The signature is a run of keys and values, each ended by \x07, with parameters numbered from
    // 0. The literal is split because a hex escape takes in the hex digits after it: "\x071" would
    // be the single character 0x71.
    AddFunction(7, "retval\x07"
                   "1\x07"
                   "parn\x07"
                   "2\x07"
                   "parname0\x07"
                   "Total\x07"
                   "parname1\x07"
                   "Rate\x07");
    // Names come out in lower case, and runs of blanks separate them as one blank does. With
    // function 7 and " total extra ", "total" is already there as a parameter, so only "extra" is
    // added.
    struct Case {
        int32_t uf;
        QString declared;
        QStringList defined;
    } cases[] = {
        {0, "", {}},
        {7, "", {"result", "total", "rate"}},
        {0, "Alpha  beta ALPHA", {"alpha", "beta"}},
        {7, " total extra ", {"result", "total", "rate", "extra"}},
        {99, "x", {"x"}},  // a function that is not there defines nothing of its own
    };
    for (const Case& c : cases) {
        const ScriptArrays lists = ScriptVarLists({}, c.uf, c.declared);
        EXPECT_EQ(Names(lists.FunctionParams), c.defined) << c.uf << " " << c.declared.toStdString();
    }
}

TEST_F(ScriptToolsTest, BrokenSignaturesDefineWhatTheyCan)
{
    AddFunction(3, "parn\x07-1\x07");
    AddFunction(4, "parn\x07"
                   "99\x07"
                   "parname0\x07"
                   "a\x07");
    // Without a retval key there is no "result" either, so a negative parameter count leaves the
    // list empty.
    EXPECT_EQ(Names(ScriptVarLists({}, 3, "").FunctionParams), QStringList{});
    // The count says 99 but only parname0 exists: the missing names leave a single empty entry
    // after "a", not 98 of them.
    EXPECT_EQ(Names(ScriptVarLists({}, 4, "").FunctionParams), (QStringList{"a", ""}));
}

TEST_F(ScriptToolsTest, TreeNodesFollowTheListsByScope)
{
    Model().DatabaseNow.GlobalVarNames = "g1\r\ng2";
    Model().DatabaseNow.SavedVars = "s1";
    // "g1" is both global and declared, and is expected under both scopes: a name is not dropped
    // because another list has it.
    const ScriptArrays lists = ScriptVarLists({SetVar("used")}, 0, "g1");
    std::vector<QString> keys;
    for (const ScriptVarNode& n : ScriptVarNodes(lists))
        keys.push_back(n.Scope + "/" + n.Key + "/" + n.Text);
    EXPECT_EQ(keys, (std::vector<QString>{"glob/varg:g1/g1", "glob/varg:g2/g2", "stat/vars:s1/s1",
                                          "locl/varl:used/used", "defn/vard:g1/g1"}));
    // A script with nothing of its own shows only the database's names.
    Model().DatabaseNow.GlobalVarNames.clear();
    Model().DatabaseNow.SavedVars.clear();
    EXPECT_TRUE(ScriptVarNodes(ScriptVarLists({}, 0, "")).empty());
}

TEST_F(ScriptToolsTest, TheTreeMenuOffersByNodeKey)
{
    struct Case {
        bool function;
        QString key, text;
        // Read "D edn S vargtotal" as: only delete enabled, all three commands visible, the S
        // entry visible, and one tag, the node key without its colon.
        QString offer;  // E D N enabled, e d n visible, G S visible, then the tags
    } cases[] = {
        {false, "glob", "Global", "N edn glob"},
        {false, "stat", "Saved", "N edn stat"},
        {false, "locl", "Local", "N edn locl"},
        {false, "varg:total", "total", "D edn S vargtotal"},
        {false, "vars:kept", "kept", "D edn G varskept"},
        {false, "varl:x", "x", " G S"},
        {false, "defn", "Defined", " edn"},
        {false, "vard:result", "result", " edn"},
        {true, "ufncs", "Functions", "N edn ufncs"},
        {true, "ufun2", "f", "ED edn ufun2 ufun2"},
    };
    for (const Case& c : cases) {
        const TreeMenuOffer m = c.function ? FunctionTreeMenu(c.key) : VarTreeMenu(c.key, c.text);
        QString s = QString(m.EditEnabled ? "E" : "") + (m.DelEnabled ? "D" : "") + (m.NewEnabled ? "N" : "");
        const QString visible =
            QString(m.EditVisible ? "e" : "") + (m.DelVisible ? "d" : "") + (m.NewVisible ? "n" : "");
        // An offer with nothing enabled starts with a blank, as in " edn"; with none of the three
        // visible either, it is just " G S".
        if (!visible.isEmpty())
            s += " " + visible;
        if (m.GlobVisible)
            s += " G";
        if (m.StatVisible)
            s += " S";
        for (const QString& tag : {m.EditTag, m.DelTag, m.NewTag})
            if (!tag.isEmpty())
                s += " " + tag;
        EXPECT_EQ(s, c.offer) << c.key.toStdString();
        // Visible commands alone do not open the menu: "defn" shows all three with none enabled
        // and stays shut, while "varl:x" opens for its G and S entries.
        EXPECT_EQ(m.Pops(), c.key != "defn" && c.key != "vard:result") << c.key.toStdString();
    }
}

TEST_F(ScriptToolsTest, BreakpointsGoOnAndOffOnActionLinesOnly)
{
    ScriptLine action{kLineAction, "x", QString()};
    ASSERT_TRUE(ToggleBreakpoint(action));
    EXPECT_EQ(GetPar(action.Options, "break"), "1");
    ASSERT_TRUE(ToggleBreakpoint(action));
    // Switching off writes "0" instead of removing the key.
    EXPECT_EQ(GetPar(action.Options, "break"), "0");
    for (int16_t kind :
         std::initializer_list<int16_t>{kLineIf, kLineComment, kLineLoop, kLineCommentedOut, 99}) {
        ScriptLine other{kind, "x", QString()};
        EXPECT_FALSE(ToggleBreakpoint(other)) << kind;
        // A refused toggle must leave the options as they were, not merely return false.
        EXPECT_TRUE(other.Options.isEmpty());
    }
}

TEST_F(ScriptToolsTest, AnEmptyScriptsPageHasItsHeadAndItsEnd)
{
    EXPECT_EQ(
        ScriptHtmlPage("Script", {}),
        QByteArray("<HTML><HEAD><TITLE>Script</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                   "<table width=100% border=0 cellspacing=1 cellpadding=1>\r\n\r\n</table></HTML>\r\n"));
}

TEST_F(ScriptToolsTest, ThePageMatchesItsGoldenFile)
{
    const std::vector<ScriptHtmlRow> rows = {
        {"If <b>bold</b> then", qRgb(0, 0, 240)},
        {"  &lt; stays & as typed", qRgb(0, 0, 0)},
        {"  two-line\r\n  comment", qRgb(0, 140, 0)},
        {"Go to end", qRgb(0, 150, 0)},
        {"end:", qRgb(0, 150, 0)},
        {"    (commented out)", qRgb(190, 190, 190)},
        {"End if ", qRgb(0, 0, 240)},
    };
    // The file is opened without the Text flag, so its line ends are not translated and the
    // comparison is byte for byte.
    QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/scripts/golden/script_page.htm"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(ScriptHtmlPage("Script", rows), golden.readAll());
}

}  // namespace
