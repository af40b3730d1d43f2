// The query table, the rule-set list and the table-style list of the open database.
#include "engine/model/rule_sets.h"

#include "engine/model/element_lookups.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

namespace {
// RuleSets may be longer than RuleSetCount: entries from the count upwards are spare, and searches
// must not look at them.
RuleSetState g_ruleSets;
}

RuleSetState& RuleSetTable()
{
    return g_ruleSets;
}

void ResetRuleSetState()
{
    g_ruleSets = RuleSetState{};
}

// With minusOne false a miss gives 0, which is also the index of the first query; callers that
// must tell the two apart pass true.
int16_t FindQueryIndex(int32_t id, bool minusOne)
{
    const DatabaseDef& db = Model().DatabaseNow;
    for (int i = 0; i < db.QueryCount; ++i)
        if (db.Queries[static_cast<size_t>(i)].ID == id)
            return static_cast<int16_t>(i);
    return minusOne ? -1 : 0;
}

void DeleteQuery(int16_t slot, bool force)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (!force && db.QueryCount == 1) {
        ShowMessage(GetText(1212, 2), kMsgExclamation, QString());
        return;
    }
    if (slot < 0 || slot >= kQuerySlots || slot >= db.QueryCount)
        return;
    // The rule set goes first, while the slot still holds its query; the shift below overwrites
    // it. Deleting slot 1 of 4 moves 2 to 1 and 3 to 2 and leaves a count of 3.
    DeleteRuleSet(db.Queries[static_cast<size_t>(slot)].RuleSetID);
    for (int j = slot; j < db.QueryCount - 1; ++j)
        db.Queries[static_cast<size_t>(j)] = db.Queries[static_cast<size_t>(j + 1)];
    --db.QueryCount;
}

int16_t FindRuleSetIndex(int32_t id)
{
    const RuleSetState& rs = g_ruleSets;
    const int n = std::min<int>(rs.RuleSetCount, static_cast<int>(rs.RuleSets.size()));
    for (int i = 0; i < n; ++i)
        if (rs.RuleSets[static_cast<size_t>(i)].ID == id)
            return static_cast<int16_t>(i);
    return -1;
}

void InitRuleSet(RuleSet& set, int32_t formID, int32_t id)
{
    // A form that does not exist is replaced by the first one, so Forms must not be empty here.
    // With id -1 the form is kept unchecked.
    if (id != -1 && !FormExists(formID))
        formID = Model().Forms[0].ID;
    set.ID = id;
    set.FormID = formID;
    set.Flag = false;
    set.Name = QStringLiteral("RuleSet") + QString::number(id);
    set.Params.clear();
    set.Count = 0;
}

// Writes a blank rule set at the index, growing the list if needed, and uses up one ID. It leaves
// RuleSetCount alone; AddRuleSet raises that.
void NewRuleSetEntry(int16_t index, int32_t formID)
{
    RuleSetState& rs = g_ruleSets;
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= rs.RuleSets.size())
        rs.RuleSets.resize(static_cast<size_t>(index) + 1);
    InitRuleSet(rs.RuleSets[static_cast<size_t>(index)], formID, rs.RuleSetNextID);
    ++rs.RuleSetNextID;
}

int32_t AddRuleSet(int32_t formID)
{
    RuleSetState& rs = g_ruleSets;
    // The old count is the index of the new entry. With 3 rule sets, entry 3 is written, the list
    // is grown to at least 5 and the count becomes 4.
    const int16_t index = rs.RuleSetCount;
    NewRuleSetEntry(index, formID);
    // Keep one spare entry above the last one written.
    if (rs.RuleSets.size() < static_cast<size_t>(index) + 2)
        rs.RuleSets.resize(static_cast<size_t>(index) + 2);
    const int32_t id = rs.RuleSets[static_cast<size_t>(index)].ID;
    ++rs.RuleSetCount;
    return id;
}

void DeleteRuleSet(int32_t id)
{
    RuleSetState& rs = g_ruleSets;
    const int n = std::min<int>(rs.RuleSetCount, static_cast<int>(rs.RuleSets.size()));
    bool found = false;
    // From the hit onwards each entry takes its successor. Deleting 7 from 5, 7, 9 copies 9 down
    // at j = 1 and nothing at j = 2, where the old 9 remains as a spare entry.
    for (int j = 0; j < n; ++j) {
        if (!found && rs.RuleSets[static_cast<size_t>(j)].ID == id)
            found = true;
        if (found && j < n - 1)
            rs.RuleSets[static_cast<size_t>(j)] = rs.RuleSets[static_cast<size_t>(j + 1)];
    }
    if (found)
        --rs.RuleSetCount;
}

void DeleteTableStyle(int16_t slot)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (slot < 0)
        return;
    // With 5 styles and slot 2, styles 3 and 4 move down one place.
    for (int j = slot; j <= db.TableStyleCount - 2 && j + 1 < kFixedTableSlots; ++j)
        db.TableStyles[static_cast<size_t>(j)] = db.TableStyles[static_cast<size_t>(j + 1)];
    --db.TableStyleCount;
}

ZYM_REGISTER_RESET(kResetEngine, ResetRuleSetState)
