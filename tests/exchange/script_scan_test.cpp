/*
 * Runs ForEachScript over a small model and over folders kept in a record database, once for each
 * kind of work it can do: listing, reading, replacing, deleting, converting, restoring and
 * checking scripts. The tests plant scripts in parameter texts with SetPar, start a walk by its
 * name, and then read the parameters, the messages or the shared ScriptWalk() state. That state
 * carries the text buffer in and out of a walk and holds the hooks a walk calls, so a test has to
 * prepare it before the walk starts. Places are told apart by location texts, which also serve as
 * the filter for a single script.
 */
#include "exchange/script_scan.h"

#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "engine/record_db_fixture.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <gtest/gtest.h>

namespace {

QString Action(const QString& code, const QString& p1 = QString(), const QString& p2 = QString())
{
    ActionCall call;
    call.Code = code;
    call.Params[0] = p1;
    call.Params[1] = p2;
    return BuildActionStr(call);
}

// A stored script of the given lines (kind, text).
QString Script(const std::vector<std::pair<int16_t, QString>>& body)
{
    ScriptLines lines;
    for (const auto& [kind, text] : body) {
        ScriptLine line;
        line.Kind = kind;
        line.ActionText = text;
        lines.push_back(line);
    }
    // A script is itself an action, with code "script" and the packed lines as its first
    // parameter. Reading one back therefore takes ParseActionStr first and ParseScriptText on
    // Params[0] after it.
    return Action(QStringLiteral("script"), BuildScriptText(static_cast<int32_t>(lines.size()), lines));
}

QStringList Locations()
{
    // The buffer is shared between walks, so it is emptied to leave only the places of this one.
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("generate_list"));
    QStringList list = ScriptWalk().ScriptBuffer.split(QChar(5));
    // Places are parted by character 5; the empty pieces that separators leave at the ends are
    // dropped.
    list.removeAll(QString());
    return list;
}

// Sets up two forms with one element each, one query and no toolbar buttons. Several tests compare
// the whole list of places, so the model must hold no scripts but those the test adds.
class ScriptWalkTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        for (int i = 0; i < 2; ++i) {
            FormDef& f = m.Forms[i];
            // The IDs 10 and 11 differ from the indexes 0 and 1, so code that mixes up the two is
            // noticed: location texts use the index, the sets of an import use the ID.
            f.ID = 10 + i;
            f.Name = QStringLiteral("Form%1").arg(i);
            f.ElementCount = 1;
            f.Elements.resize(1);
            f.Elements[0].ID = 1;
            f.Elements[0].Name = QStringLiteral("Field");
        }
        m.DatabaseNow.QueryCount = 1;
        m.DatabaseNow.Queries[0].Name = QStringLiteral("Q");
        m.DatabaseNow.Toolbar.ButtonCount = 0;
    }

    // A folder under the top folder, with the script under key.
    int32_t FolderWithScript(const QString& key, const QString& script)
    {
        QString pars;
        SetPar(pars, key, script);
        const int32_t id = NewFolder(pars);
        RootData top;
        // The top folder is loaded afresh on each call, so a second folder is appended behind the
        // first instead of replacing it. The new entry goes to the old count: with no subfolders
        // the ID lands at index 0 and the count becomes 1. Without this link a walk down from the
        // top folder would not reach the new one.
        EXPECT_TRUE(LoadRootData(kTopRootID, top));
        top.SubRootID[static_cast<size_t>(top.SubRootCount++)] = id;
        SaveRootEl(kTopRootID, top, true);
        return id;
    }

    static QString Loc(const QString& formPart, int formIndex, const QString& tail)
    {
        // For example, the part Form0::Field with index 0 and tail 0 gives
        // Form0::Field::form_el::0::0.
        return formPart + QStringLiteral("::form_el::") + QString::number(formIndex) + QStringLiteral("::") +
               tail;
    }
};

TEST_F(ScriptWalkTest, VisitsTheAddEventTheFourthElementEventAndBothQueryActions)
{
    ModelState& m = Model();
    const QString s = Script({{kLineAction, Action("msg", "hi")}});
    SetPar(m.Forms[0].Params, QStringLiteral("onadd"), s);
    SetPar(m.Forms[0].Elements[0].Params, QStringLiteral("onevent4"), s);
    SetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("actionssb"), s);
    SetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("actionssq"), s);
    const QString q = GetText(1799, 0) + QStringLiteral("::Q");
    // The order counts as well: the query comes before the forms. Both query actions have the same
    // location, so the second gets "::2". The form's add event ends in -4, where a script of the
    // element ends in the element's index 0.
    EXPECT_EQ(Locations(),
              (QStringList{q, q + QStringLiteral("::2"),
                           Loc(QStringLiteral("Form0::") + GetText(3957, 2), 0, QStringLiteral("-4")),
                           Loc(QStringLiteral("Form0::Field: Event 4"), 0, QStringLiteral("0"))}));

    // Without a filter the walk reaches all four places, and each parameter must end up empty.
    ForEachScript(QStringLiteral("delete_script"));
    EXPECT_TRUE(GetPar(m.Forms[0].Params, QStringLiteral("onadd")).isEmpty());
    EXPECT_TRUE(GetPar(m.Forms[0].Elements[0].Params, QStringLiteral("onevent4")).isEmpty());
    EXPECT_TRUE(GetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("actionssb")).isEmpty());
    EXPECT_TRUE(GetPar(m.DatabaseNow.Queries[0].Params, QStringLiteral("actionssq")).isEmpty());
}

TEST_F(ScriptWalkTest, ARepeatedLocationGetsItsOrdinalSoOnlyOneScriptChanges)
{
    ModelState& m = Model();
    QString& pars = m.Forms[0].Elements[0].Params;
    const QString first = Script({{kLineAction, Action("msg", "one")}});
    const QString second = Script({{kLineAction, Action("msg", "two")}});
    SetPar(pars, QStringLiteral("action"), first);
    SetPar(pars, QStringLiteral("onchange"), second);
    const QString location = Loc(QStringLiteral("Form0::Field"), 0, QStringLiteral("0"));
    // The ordinal follows the order of the visit: "action" comes first and keeps the bare
    // location, "onchange" comes second.
    EXPECT_EQ(Locations(), (QStringList{location, location + QStringLiteral("::2")}));

    struct Case {
        const char* name;
        QString filter;
        QString action, onchange;
    };
    const QString replacement = Script({{kLineAction, Action("msg", "new")}});
    // The bare location has to mean the first place alone, although it is also the beginning of
    // the second place's text.
    for (const Case& c : std::vector<Case>{
             {"the second place alone", location + QStringLiteral("::2"), first, replacement},
             {"the first place alone", location, replacement, second},
         }) {
        // Both scripts are put back for each case, since the case before has replaced one of them.
        SetPar(pars, QStringLiteral("action"), first);
        SetPar(pars, QStringLiteral("onchange"), second);
        // set_script takes the new script from the shared buffer, so it must be filled before the
        // walk.
        ScriptWalk().ScriptBuffer = replacement;
        ForEachScript(QStringLiteral("set_script"), c.filter);
        EXPECT_EQ(GetPar(pars, QStringLiteral("action")), c.action) << c.name;
        EXPECT_EQ(GetPar(pars, QStringLiteral("onchange")), c.onchange) << c.name;
    }

    // get_script of one place fills the buffer with that place's script only.
    ForEachScript(QStringLiteral("get_script"), location + QStringLiteral("::2"));
    // The last case left "onchange" as it was, and the buffer still held the replacement, so
    // equality also shows that the old content was overwritten and not added to.
    EXPECT_EQ(ScriptWalk().ScriptBuffer, second);
}

TEST_F(ScriptWalkTest, RuleConversionLeavesActionsTheCatalogueDoesNotList)
{
    ActionCatalogueState& cat = ActionCatalogue();
    // The entry at index 0 gives its first parameter the same type as the rule parameter of
    // "filter". If a code that is not found were treated as entry 0, the first parameter of
    // "nosuchcode" would be converted and the test would fail.
    cat.ActionDefs[0].Code = QStringLiteral("first");
    cat.ActionDefs[0].ParamType[0] = 161;
    cat.ActionDefs[1].Code = QStringLiteral("filter");
    cat.ActionDefs[1].ParamType[1] = 161;
    cat.ActionDefCount = 2;

    const QString old = QStringLiteral("1") + QChar(5) + QStringLiteral("old rule");
    const QString converted = ConditionsToString(ConditionsFromString(old, false));
    // If the conversion gave back the same text, the comparisons below would pass without any work
    // done.
    ASSERT_NE(converted, old);
    const QString unknown = Action("nosuchcode", old);
    // The rule stands in three places: in an action that is not listed, in the second parameter of
    // a listed one, and as the whole text of an If line. Only the last two may change, and "keep"
    // in the first parameter must stay.
    SetPar(Model().DatabaseNow.Queries[0].Params, QStringLiteral("actionss"),
           Script({{kLineAction, unknown}, {kLineAction, Action("filter", "keep", old)}, {kLineIf, old}}));
    QStringList shown;
    ScriptWalk().ShowConversionText = [&shown](const QString& text) { shown << text; };
    ForEachScript(QStringLiteral("convert_rules_to_6"));

    const ActionCall call =
        ParseActionStr(GetPar(Model().DatabaseNow.Queries[0].Params, QStringLiteral("actionss")));
    ScriptLines lines;
    ASSERT_TRUE(ParseScriptText(call.Params[0], lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].ActionText, unknown);
    EXPECT_EQ(lines[1].ActionText, Action("filter", "keep", converted));
    EXPECT_EQ(lines[2].ActionText, converted);
    EXPECT_TRUE(shown.contains(QStringLiteral("Converting script: ") + GetText(1799, 0) +
                               QStringLiteral("::Q. Please wait...")));
}

TEST_F(ScriptWalkTest, OnlyTheImportRestoreKeepsToWhatTheImportBrought)
{
    ModelState& m = Model();
    const QString s = Script({{kLineAction, Action("msg", "x")}});
    for (int i = 0; i < 2; ++i)
        SetPar(m.Forms[i].Params, QStringLiteral("onsel"), s);
    const int32_t folder = FolderWithScript(QStringLiteral("root_script"), s);
    RootData root;

    const int32_t other = FolderWithScript(QStringLiteral("root_script"), s);
    SetPar(m.DatabaseNow.Params, QStringLiteral("notify_script"), s);
    ScriptWalkStart start;
    // The sets name form 1 by its ID and only the first of the two folders, so each kind of object
    // has one member inside the import and one outside it.
    start.OnlyImported = true;
    start.Forms = {m.Forms[1].ID};
    start.Roots = {folder};
    // Another walk given the sets of an import still visits every form.
    ScriptWalk().ScriptBuffer.clear();
    // Form 0 is not in the set but is still listed, because generate_list does not heed the limit.
    ForEachScript(QStringLiteral("generate_list"), QString(), start);
    EXPECT_TRUE(ScriptWalk().ScriptBuffer.contains(QStringLiteral("Form0::")));

    // Each call adds one "r", so the expected ending also shows that a script is restored exactly
    // once. Empty texts stay empty.
    ScriptWalk().RestoreAction = [](const QString& action) {
        return action.isEmpty() ? action : action + QStringLiteral("r");
    };
    ForEachScript(QStringLiteral("restore_relations"), QString(), start);
    // Form 1 and the imported folder are re-pointed; form 0, the other folder and the
    // database's own message script, there before the import, are not.
    EXPECT_EQ(GetPar(m.Forms[0].Params, QStringLiteral("onsel")), s);
    EXPECT_EQ(GetPar(m.Forms[1].Params, QStringLiteral("onsel")), s + QStringLiteral("r"));
    EXPECT_EQ(GetPar(m.DatabaseNow.Params, QStringLiteral("notify_script")), s);
    ASSERT_TRUE(LoadRootData(folder, root));
    EXPECT_EQ(GetPar(root.Params, QStringLiteral("root_script")), s + QStringLiteral("r"));
    ASSERT_TRUE(LoadRootData(other, root));
    EXPECT_EQ(GetPar(root.Params, QStringLiteral("root_script")), s);
}

TEST_F(ScriptWalkTest, VariablesOfOldScriptsBecomeGlobal)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("notify_script"),
           Script({{kLineAction, Action("var_set", "counter")}, {kLineAction, Action("msg", "not a var")}}));
    Model().Timers.resize(1);
    Model().TimerCount = 1;
    // A timer here holds a bare action and not a script of lines, so the walk has to find
    // variables in both forms.
    Model().Timers[0].Script = Action("var_add", "total");
    ForEachScript(QStringLiteral("vars_to_global"));
    EXPECT_TRUE(IsGlobalVar(QStringLiteral("counter")));
    EXPECT_TRUE(IsGlobalVar(QStringLiteral("total")));
    // The first parameter of "msg" is a text to show, so it must not be taken for a variable name.
    EXPECT_FALSE(IsGlobalVar(QStringLiteral("not a var")));
}

TEST_F(ScriptWalkTest, WrongExportReferencesAreReportedWithTheirLine)
{
    SetPar(Model().DatabaseNow.Queries[0].Params, QStringLiteral("actionss"),
           Script({{kLineAction, Action("exportto", "0")},
                   {kLineAction, Action("exportto", "12")},
                   {kLineAction, Action("exportto", "abc")}}));
    ForEachScript(QStringLiteral("find_wrong_ids"));
    EXPECT_EQ(messages_, QStringList{QStringLiteral("Bad custom export ID=12 in: ") + GetText(1799, 0) +
                                     QStringLiteral("::Q, script line: 2")});
}

TEST_F(ScriptWalkTest, ADeletedFolderScriptWritesTheFolder)
{
    const int32_t folder =
        FolderWithScript(QStringLiteral("xcal_actdrag_s"), Script({{kLineAction, Action("msg", "x")}}));
    // The cache is reset before the walk so that the folder is read from the database, and again
    // after it so that the check cannot be met by a changed copy in memory that was never saved.
    ResetRootCache();
    ForEachScript(QStringLiteral("delete_script"));
    ResetRootCache();
    RootData root;
    ASSERT_TRUE(LoadRootData(folder, root));
    EXPECT_TRUE(GetPar(root.Params, QStringLiteral("xcal_actdrag_s")).isEmpty());
}

TEST_F(ScriptWalkTest, ARelationSetIsVisitedOncePerWalk)
{
    ModelState& m = Model();
    for (int i = 0; i < 2; ++i) {
        SetPar(m.Forms[i].Elements[0].Params, QStringLiteral("link_id"), QStringLiteral("3"));
        // The key ends in the 3 that both elements hold in link_id, so the two forms carry a
        // script for the same relation set.
        SetPar(m.Forms[i].Params, QStringLiteral("mmr_relset_onchange3"),
               Script({{kLineAction, Action("msg")}}));
    }
    // The set is listed under the first element that leads to it; Form1::Field leads to it again
    // and adds nothing.
    EXPECT_EQ(Locations(),
              QStringList{Loc(QStringLiteral("Form0::Field"), 0, QStringLiteral("0 (rel change)"))});
}

}  // namespace
