/*
 * Finds the records of a folder, and if asked of the folders below it, that meet a set of
 * conditions. SelectRecords evaluates the conditions once, gathers the folders, and lets the
 * storage library search them or else loads and tests the records one by one; at the end it
 * corrects the result for the current record's unsaved edits. The other selecting functions lead
 * to it, one with conditions given directly and one with a stored rule set, which is barred from
 * running inside itself. That bar is kept in state shared by all calls. Queries are prepared
 * separately, by replacing forms and fields that can no longer be used.
 */
#include "data/record_select.h"

#include "common/number_text_helpers.h"
#include "engine/model/root_walk.h"
#include "engine/users/access_levels.h"
#include "data/condition_eval.h"
#include "data/field_text.h"
#include "data/library_query.h"
#include "data/record_operations.h"
#include "engine/records/record_fields.h"
#include "startup/startup_hooks.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/model/form_lookups.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

RecordSelectState g_select;

// Appends one ID, growing the array ahead of need rather than one entry at a time.
void AppendResult(std::vector<int32_t>& ids, int32_t& count, int32_t id)
{
    // With 11 entries and count 0, 10 < 50 holds and the array grows to 101; the next growth comes
    // at count 51. The array is thus longer than the result, and count alone says where the result
    // ends.
    if (static_cast<int64_t>(ids.size()) - 1 < static_cast<int64_t>(count) + 50)
        ids.resize(static_cast<size_t>(count) + 101);
    ids[static_cast<size_t>(count)] = id;
    ++count;
}

int32_t FindResult(const std::vector<int32_t>& ids, int32_t count, int32_t id)
{
    // Only the first count entries are searched, as the rest is padding.
    const auto end = ids.begin() + std::min<int64_t>(count, static_cast<int64_t>(ids.size()));
    const auto it = std::find(ids.begin(), end, id);
    return it == end ? -1 : static_cast<int32_t>(it - ids.begin());
}

int32_t RecordsOf(const RootData& root)
{
    // Keeps a stored count that is negative or larger than the ID list from leading past its end.
    return std::clamp<int32_t>(root.RecordCount, 0, static_cast<int32_t>(root.RecordIDs.size()));
}

QString Percent(double share)
{
    // Cuts off rather than rounds: 0.129 gives "12".
    return QString::number(static_cast<int>(share * 100.0));
}

}  // namespace

RecordSelectState& RecordSelectModule()
{
    return g_select;
}
void ResetRecordSelectState()
{
    g_select = RecordSelectState{};
}

// Also records the value: the first record with a value gets false and adds it, later ones get
// true. A fieldID of 0 or less turns the test off.
bool IsDistinctDuplicate(QString& list, RecordData& record, int32_t fieldID)
{
    if (fieldID <= 0)
        return false;
    // Character 8 on both sides makes only whole values match, so "Ann" is not found within a
    // stored "Annabel".
    const QString key = QChar(8) + GetFieldText(record, fieldID, true, false, QString()) + QChar(8);
    if (list.contains(key))
        return true;
    list += key;
    return false;
}

bool SelectRecords(int32_t folderID, bool includeSubFolders, const RuleSet& conditions, RecordData& current,
                   const QStringList& answers, int32_t& count, std::vector<int32_t>& ids,
                   const ActionContext* context, bool noProgress, bool ask, int32_t distinctField)
{
    ids.assign(11, 0);
    count = 0;
    bool ofThisRecord = false;
    RuleEvalState state = EvalQueryConditions(conditions, current, answers, ask, context, ofThisRecord);
    if (state.Failed)
        return false;

    std::vector<int32_t> folders{folderID};
    RootData root;
    LoadRootEl(folderID, root, 0, false);
    const int32_t currentFolder = GetRecordRootID(current);
    bool currentInScope = currentFolder == folderID;
    if (includeSubFolders) {
        // What lies in the recycle bin is deleted: a search from above the bin passes it by.
        const int32_t bin = Model().DatabaseNow.RecycleRootID;
        // True when the search starts at the bin or below it; the bin's folders are then wanted
        // and are not passed over.
        const bool fromBin = bin > 0 && IsRootInside(folderID, bin);
        int32_t start = folderID;
        // This call sets the start of the walk; the calls in the loop pass 0 to move on, and each
        // folder reached is read from RootAlt() until its ID is -1.
        RootWalkNextGlobal(start);
        for (;;) {
            int32_t next = 0;
            RootWalkNextGlobal(next);
            RootData& below = RootAlt();
            if (below.ID == -1)
                break;
            // Leaves out this folder alone; the walk still goes on to the next one.
            if (GetRootAccessLevel(below, -1, 0) < 1)
                continue;
            if (!fromBin && bin > 0 && IsRootInside(below.ID, bin))
                continue;
            folders.push_back(below.ID);
            if (below.ID == currentFolder)
                currentInScope = true;
        }
    }

    // Larger folders go through the storage library; otherwise the program tests every record.
    const bool byLibrary = SelectThroughLibrary(folders, state, context, distinctField, count, ids);
    QString distinctList;
    QString shownPercent;
    bool full = false;
    // Each folder counts the same, however many records it has. With 4 folders, record 50 of 200
    // in the second gives 0.25 * (1 + 0.25) = 0.3125, shown as 31.
    const double folderShare = 1.0 / static_cast<double>(folders.size());
    for (size_t f = 0; f < folders.size() && !full && !byLibrary; ++f) {
        // The first folder was already loaded into root above.
        if (f > 0)
            LoadRootEl(folders[f], root, 0, false);
        const int32_t n = RecordsOf(root);
        for (int32_t j = 0; j < n; ++j) {
            if (!noProgress) {
                // The line moves by whole percents: asked once per record it would be
                // redrawn for every record of a large folder.
                const QString percent =
                    Percent(folderShare * (static_cast<double>(f) + static_cast<double>(j) / n));
                if (percent != shownPercent)
                    StartupCalls().ShowProgress(percent, QString(), false);
                shownPercent = percent;
            }
            const int32_t id = root.RecordIDs[static_cast<size_t>(j)];
            RecordData record;
            neLoadZqRec(id, record, false, false);
            // A record that could not be read, or that came back under another ID, is passed over
            // without ending the search.
            if (RecordStoreModule().LastReadFailed || record.ID != id)
                continue;
            if (GetRecordAccessLevel(record, false, -1, -1) < 1)
                continue;
            if (!RecordMatchesFilter(record, state, context))
                continue;
            // The last of the tests, because it records the value: a record that the user may not
            // see or that fails the filter must not use up the value for a later one that matches.
            if (IsDistinctDuplicate(distinctList, record, distinctField))
                continue;
            // Checked before adding, so the message appears only when a further match turns up;
            // exactly kMaxSelectedRecords matches pass without it. The result found so far is kept
            // and the function still returns true.
            if (count >= kMaxSelectedRecords) {
                ShowMessage(ReplaceStar(GetText(600, 2), static_cast<double>(kMaxSelectedRecords)));
                full = true;
                break;
            }
            AppendResult(ids, count, id);
        }
    }

    // The current record's unsaved edits count, not its stored version.
    if (currentInScope && current.ID > 0 && IsRecordChanged(current) &&
        GetParLong(Model().DatabaseNow.Params, QStringLiteral("v8mode")) == 0) {
        // A record edited so that it no longer matches is taken out, and one edited so that it now
        // matches is added at the end, if there is room. A v8mode parameter other than 0 skips
        // this step.
        const bool matches = RecordMatchesFilter(current, state, context);
        const int32_t at = FindResult(ids, count, current.ID);
        if (at >= 0 && !matches) {
            ids.erase(ids.begin() + at);
            // Keeps the array's length after the removal; the 0 lies beyond count.
            ids.push_back(0);
            --count;
        } else if (at < 0 && matches && count < kMaxSelectedRecords) {
            AppendResult(ids, count, current.ID);
        }
    }
    if (!noProgress)
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    return true;
}

bool SelectRootRecords(int32_t folderID, bool includeSubFolders, const RuleSet& conditions,
                       RecordData& current, int32_t& count, std::vector<int32_t>& ids,
                       const ActionContext* context, int32_t distinctField)
{
    const QStringList none(11, QString());
    return SelectRecords(folderID, includeSubFolders, conditions, current, none, count, ids, context, false,
                         false, distinctField);
}

bool SelectRuleSetRecords(int32_t folderID, bool includeSubFolders, int32_t ruleSetID, RecordData& current,
                          const QStringList& answers, int32_t& count, std::vector<int32_t>& ids,
                          const ActionContext* context, bool noProgress, bool ask, int32_t distinctField)
{
    const int16_t index = FindRuleSetIndex(ruleSetID);
    if (index < 0) {
        // A query always names its rule set; one that is gone selects nothing.
        ReportEvent(QStringLiteral("SelectRuleSetRecords: no rule set ") + QString::number(ruleSetID),
                    QStringLiteral("warning"));
        ids.assign(11, 0);
        count = 0;
        return false;
    }
    // A copy: a nested selection may change the rule-set list while this one runs.
    const RuleSet set = RuleSetTable().RuleSets[static_cast<size_t>(index)];
    const QString key = QString::number(ruleSetID);
    // Found set when evaluating the rule set's conditions leads back to the same rule set, which
    // would otherwise go on without end. Different rule sets may still run inside one another.
    if (GetPar(g_select.RunningRuleSets, key) == QLatin1String("1")) {
        ShowMessage(ReplaceStar(GetText(600, 1), set.Name), kMsgExclamation);
        g_select.StopFlag = true;
        return false;
    }
    SetPar(g_select.RunningRuleSets, key, QStringLiteral("1"));
    const bool ran = SelectRecords(folderID, includeSubFolders, set, current, answers, count, ids, context,
                                   noProgress, ask, distinctField);
    // Cleared whether or not the selection succeeded. A return added between the two SetPar calls
    // would leave the rule set marked as running, and later selections with it would be refused.
    SetPar(g_select.RunningRuleSets, key, QStringLiteral("0"));
    g_select.StopFlag = false;
    return ran;
}

// Does nothing for an index out of range or a rule set whose form is gone.
void RepairRuleSetFields(int16_t ruleSetIndex)
{
    RuleSetState& table = RuleSetTable();
    if (ruleSetIndex < 0 || ruleSetIndex >= table.RuleSetCount ||
        ruleSetIndex >= static_cast<int16_t>(table.RuleSets.size()))
        return;
    RuleSet& set = table.RuleSets[static_cast<size_t>(ruleSetIndex)];
    const int32_t formIndex = GetFormIndex(set.FormID);
    if (formIndex < 0)
        return;
    const FormDef& form = Model().Forms[formIndex];
    const int count = std::min<int>(set.Count, static_cast<int>(set.Conditions.size()));
    for (int i = 0; i < count; ++i) {
        RuleCondition& cond = set.Conditions[static_cast<size_t>(i)];
        // Conditions whose field ID is 0 or less name no element of the form and stay as they are.
        if (cond.FieldID <= 0)
            continue;
        // A field that is gone holds no value either.
        const bool exists = GetElementIndex(cond.FieldID, form) >= 0;
        if (!exists || !FieldKeepsValue(GetElementDef(cond.FieldID, form), false))
            cond.FieldID = form.TitleFieldID;
    }
}

// A query whose form is gone gets the first form of the table, if there is one. The fields are
// then checked against the rule set's own form, not against the query's.
void PrepareQuery(int16_t slot)
{
    if (slot < 0 || slot >= kQuerySlots)
        return;
    QueryDef& query = Model().DatabaseNow.Queries[static_cast<size_t>(slot)];
    if (!FormExists(query.FormID) && Model().DatabaseNow.FormCount > 0)
        query.FormID = Model().Forms[0].ID;
    const int16_t index = FindRuleSetIndex(query.RuleSetID);
    if (index >= 0)
        RepairRuleSetFields(index);
}

ZYM_REGISTER_RESET(kResetData, ResetRecordSelectState)
