#include "windows/render/element_rules.h"

#include "data/condition_builders.h"
#include "windows/render/form_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace formtest;

namespace {

struct ElementRules : FormTest {};

TEST_F(ElementRules, ModesOfTheRules)
{
    ModelState& m = Model();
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

// An element's rule mode is read from its settings as they are at each ask: changed in place,
// given another text, or cleared between two records shown, the rule follows.
TEST_F(ElementRules, ARuleFollowsItsElementsSettingsAsTheyChange)
{
    RecordData r;
    r.ID = 3;
    QString params = Pars({{"visible_i", "1"}, {"edit_i", "1"}});
    const struct {
        const char* what;
        std::function<void(QString&)> change;
        bool visible, editable;
    } steps[] = {
        {"as first read", [](QString&) {}, false, false},
        {"asked again", [](QString&) {}, false, false},
        {"changed in place", [](QString& p) { SetPar(p, "visible_i", "0"); }, true, false},
        {"another rule changed", [](QString& p) { SetPar(p, "edit_i", "0"); }, true, true},
        {"another text",
         [](QString& p) {
             p = Pars({{"visible_i", "1"}});
         },
         false, true},
        {"cleared", [](QString& p) { p.clear(); }, true, true},
        {"set again", [](QString& p) { SetPar(p, "edit_i", "4"); }, true, false},
    };
    for (const auto& s : steps) {
        s.change(params);
        // Another element's settings asked in between do not stand for this one's.
        EvalElementRule(r, Pars({{"visible_i", "0"}, {"edit_i", "0"}}), 1, "visible");
        EXPECT_EQ(EvalElementRule(r, params, 0, "visible"), s.visible) << s.what;
        EXPECT_EQ(EvalElementRule(r, params, 0, "edit"), s.editable) << s.what;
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
    r.ValueTexts = {"open"};
    r.FieldCount = 1;
    EXPECT_TRUE(EvalElementRule(r, params, 0, "visible"));
    r.ValueTexts = {"closed"};
    EXPECT_FALSE(EvalElementRule(r, params, 0, "visible"));
    // The edit list is kept apart from the visibility list.
    SetPar(params, "edit_i", "2");
    SetPar(params, "edit_rule", ConditionsToString(ListOfForm(formID, {Cond(5, 3, "1closed")})));
    EXPECT_TRUE(EvalElementRule(r, params, 0, "edit"));
    EXPECT_FALSE(EvalElementRule(r, params, 0, "visible"));
}

}  // namespace
