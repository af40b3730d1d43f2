/*
 * Checks how EvalElementRule decides whether a rule allows a record. The rule's name is the prefix
 * of the keys it reads, so "edit" and "visible" rules can sit in one parameter text. A group rule
 * depends on the current group in the model state, a condition rule on the record's own values.
 */
#include "render/element_rules.h"

#include "data/condition_builders.h"
#include "render/form_fixture.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

struct ElementRules : FormTest {};

TEST_F(ElementRules, ModesOfTheRules)
{
    ModelState& m = Model();
    // GroupIndexNow is a position in this list, while edit_groups holds the groups' numbers. For
    // "2 5", index 0 is group 2 and allowed; index 1 is group 7 and refused.
    m.Groups = {GroupDef{2, "two", 2, {}, {}}, GroupDef{7, "seven", 2, {}, {}}};
    m.GroupCount = 2;
    RecordData r;
    r.ID = 3;
    struct Case {
        QString params;
        int groupIndex;
        bool allowed;
    } cases[] = {
        {QString(), 0, true},
        {Pars({{"edit_i", "1"}}), 0, false},
        {Pars({{"edit_i", "4"}}), 0, false},
        {Pars({{"edit_i", "3"}, {"edit_groups", "2 5"}}), 0, true},
        {Pars({{"edit_i", "3"}, {"edit_groups", "2 5"}}), 1, false},
        // Nobody logged in: no group, so a group rule allows nothing.
        {Pars({{"edit_i", "3"}, {"edit_groups", "2 5"}}), -1, false},
    };
    for (const Case& c : cases) {
        m.GroupIndexNow = c.groupIndex;
        EXPECT_EQ(EvalElementRule(r, c.params, 0, "edit"), c.allowed) << c.params.toStdString();
    }
}

TEST_F(ElementRules, AConditionRuleFollowsTheTestedFieldOfTheSameRecord)
{
    const int32_t f = AddForm({El(5, 2, "Status")});
    const int32_t formID = Model().Forms[f].ID;
    QString params;
    SetPar(params, "visible_i", "2");
    SetPar(params, "visible_rule", ConditionsToString(ListOfForm(formID, {Cond(5, 3, "1open")})));
    RecordData r;
    r.ID = 8;
    r.FormID = formID;
    r.FieldIDs = {5};
    r.Values = {"open"};
    r.FieldCount = 1;
    EXPECT_TRUE(EvalElementRule(r, params, 0, "visible"));
    // Only the value changes, so the rule must be evaluated afresh on each call.
    r.Values = {"closed"};
    EXPECT_FALSE(EvalElementRule(r, params, 0, "visible"));
    // The edit list is kept apart from the visibility list.
    SetPar(params, "edit_i", "2");
    SetPar(params, "edit_rule", ConditionsToString(ListOfForm(formID, {Cond(5, 3, "1closed")})));
    EXPECT_TRUE(EvalElementRule(r, params, 0, "edit"));
    EXPECT_FALSE(EvalElementRule(r, params, 0, "visible"));
}

}  // namespace
