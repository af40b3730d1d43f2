/*
 * Collects variable names from four script lines: a variable action's target and the varname
 * options count, "Result" comes back in lower case, the repeated "name" is listed once and the
 * comment line adds nothing.
 */
#include "actions/action_fixture.h"

namespace {

class Variables : public ActionTest {};

TEST_F(Variables, TheVariablesAScriptSets)
{
    const QString opts = "\x07\x06varname\x07Result\x07";
    const std::vector<ScriptLine> lines = {
        {kLineAction, ActStr("var_str", {"name", "1", "x"}), ""},
        {kLineAction, ActStr("show", {"x"}), opts},
        {kLineAction, ActStr("t_mark", {"y"}), "\x07\x06varname\x07name\x07"},
        {kLineComment, ActStr("var_str", {"comment"}), ""},
    };
    StringList list;
    CollectScriptVars(lines, 4, list);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Items.mid(0, 2), (QStringList{"name", "result"}));
}

}  // namespace
