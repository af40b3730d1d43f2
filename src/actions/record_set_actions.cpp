// Actions on record sets, script variables holding record IDs: built from a query, a record
// source, the record input window or a choice list, combined, filtered, sorted, and run
// through a user function record by record.
#include "actions/action_arms.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/arm_window_calls.h"
#include "actions/record_sources.h"
#include "actions/view_batch.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "data/query_run.h"
#include "data/record_sorting.h"
#include "data/script_variables.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_change.h"
#include "engine/records/record_store.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <cmath>
#include <unordered_set>

namespace {

// Rounded to the nearest whole number first, so 2.6 is read as 3.
int32_t NumberPar(const ArmCall& call, int k)
{
    return ClampedInt32(std::nearbyint(ValD(call.Pars[static_cast<size_t>(k)])));
}

// The value of the set that parameter k names; a name that names nothing is reported.
QString SetValue(const ArmCall& call, int k)
{
    return GetSystemValue(&call.Ctx, call.Pars[static_cast<size_t>(k)], false, false, false);
}

// The first parameter names the variable. Callers store an empty result too, so the variable does
// not keep the set of an earlier action.
void Store(ArmCall& call, const QString& value)
{
    SetVariable(call.Ctx, call.Pars[0], value);
}

QString Joined(const std::vector<int32_t>& ids)
{
    return JoinIdList(ids, static_cast<int>(ids.size()));
}

// Returns the position in UserFunctions, not the ID, or -1 when no function has that ID.
int32_t FindUserFunction(int32_t id)
{
    const auto& functions = Model().UserFunctions;
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i].ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

// The failure exits come before StartViewBatch, so they leave no batch open. Permission is asked
// for the set as a whole: if BeginRecordsChange refuses, the function runs on no record. The
// result is "1" even when records were skipped.
void RunOnRecords(ArmCall& call)
{
    const int32_t index = FindUserFunction(NumberPar(call, 1));
    if (index < 0) {
        ScriptError(QStringLiteral("User function with ID=") + call.Pars[1] +
                    QStringLiteral(" was not found"));
        return;
    }
    const QString set = SetValue(call, 0);
    if (!BeginRecordsChange(set))
        return;
    // A copy: the function's script may change the table it came from.
    const QString action = Model().UserFunctions[static_cast<size_t>(index)].Script;
    StartViewBatch();
    for (const int32_t id : SplitIdList(set)) {
        // Tested just before each load, because the script run for an earlier record may have made
        // this one unavailable.
        if (!IsRecAvailable(id))
            continue;
        RecordData record;
        neLoadZqRec(id, record, false, false);
        // A context of its own for each record keeps local variables set for one from reaching the
        // next.
        ActionContext local;
        ClearContext(local);
        // The function's parameters come from this action's third one on.
        BindFunctionParams(local, call.Ctx, index, 2, call.Pars, call.Rec);
        RunAction(action, record, call.Host, local, call.DebugMode, true);
        // The script worked on the record loaded in this loop, so its changes have to be saved
        // before that object goes away.
        SaveRecord(record, false, false);
    }
    EndViewBatch();
    SetVariable(GlobalVarContext(), QStringLiteral("SYS:result"), QStringLiteral("1"), true);
    call.Result = QStringLiteral("1");
}

// The IDs of the text as whole numbers, for membership tests by whole IDs.
std::unordered_set<int32_t> Members(const std::vector<int32_t>& ids)
{
    return std::unordered_set<int32_t>(ids.begin(), ids.end());
}

// With a "1 2 3" and b "3 4", "or" gives "1 2 3 4", "and" gives "3" and "sub" gives "1 2". An
// unknown operation gives an empty set. The order of "and" is that of b.
QString CombineSets(const QString& operation, const QString& a, const QString& b)
{
    const std::vector<int32_t> listA = SplitIdList(a);
    const std::vector<int32_t> listB = SplitIdList(b);
    QString result;
    if (operation.isEmpty() || operation == QLatin1String("or")) {
        const std::unordered_set<int32_t> inA = Members(listA);
        // The blanks around a keep its last ID apart from the first one added: "1 2" with "2 5"
        // becomes " 1 2 5 ", and the final trim removes the outer blanks.
        result = QLatin1Char(' ') + a + QLatin1Char(' ');
        for (const int32_t id : listB)
            if (inA.count(id) == 0)
                result += QString::number(id) + QLatin1Char(' ');
    } else if (operation == QLatin1String("and")) {
        const std::unordered_set<int32_t> inA = Members(listA);
        for (const int32_t id : listB)
            if (inA.count(id) != 0)
                result += QString::number(id) + QLatin1Char(' ');
    } else if (operation == QLatin1String("sub")) {
        const std::unordered_set<int32_t> inB = Members(listB);
        for (const int32_t id : listA)
            if (inB.count(id) == 0)
                result += QString::number(id) + QLatin1Char(' ');
    }
    return result.trimmed();
}

// Without conditions the text of the set is returned as it is. Otherwise call.Rec serves as the
// current record of the conditions, not as a record being tested.
QString FilterSet(ArmCall& call)
{
    const QString set = SetValue(call, 1);
    if (call.Pars[2].isEmpty())
        return set;
    return Joined(FilterIdsByConditions(SplitIdList(set), call.Pars[2], call.Rec, &call.Ctx));
}

// Sorting works through order, which starts as 0, 1, 2 and so on, and the IDs are joined by it:
// 30, 10, 20 with order 1, 2, 0 gives "10 20 30".
QString SortSet(ArmCall& call)
{
    std::vector<int32_t> ids = SplitIdList(SetValue(call, 1));
    const auto count = static_cast<int32_t>(ids.size());
    std::vector<int32_t> order(ids.size());
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    bool progress = false;
    SortRecs(ids, count, call.Pars[2], order, progress);
    return JoinIdListOrdered(ids, count, order);
}

// The records are loaded before the form filter because the form is read from the loaded record.
// Those the user has no access to have dropped out by then.
QString SourceSet(ArmCall& call)
{
    const std::vector<RecordData> records =
        FilterRecordRefs(NumberPar(call, 1), LoadRecordsOfSource(call.Pars[2], &call.Ctx, call.Rec));
    std::vector<int32_t> ids;
    ids.reserve(records.size());
    for (const RecordData& r : records)
        ids.push_back(r.ID);
    return Joined(ids);
}

// An unknown query leaves the variable with its old value. Otherwise the query is run by its
// index, not its ID, and the IDs found are joined in the order it returns.
void QuerySet(ArmCall& call)
{
    const int32_t queryID = NumberPar(call, 1);
    if (!QueryExists(queryID)) {
        ScriptError(QStringLiteral("Query was not found"));
        return;
    }
    const QString manual = QStringLiteral("#751manual_enter#");
    int32_t count = 0;
    std::vector<int32_t> ids;
    std::vector<int32_t> order;
    GetQueryRecords(FindQueryIndex(queryID, true), count, ids, order, &call.Ctx, call.Rec, manual, manual);
    Store(call, JoinIdListOrdered(ids, count, order));
}

// A line break of two characters becomes one blank, so "5\r\n7" turns into "5 7", the form the
// other sets have.
QString LinesToBlanks(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

void InputNewSet(ArmCall& call)
{
    bool fallback = true;
    int32_t root = ResolveFolderId(call.Pars[1], &call.Ctx, fallback);
    if (!IsRootEl(root))
        root = Model().RootNow.ID;
    // Set before the window calls below, which are not handed the script's context themselves.
    RecordInputContext() = call.Ctx;
    const QString settings = DecodeText(call.Pars[2]);
    int32_t form = ClampedInt32(GetParLong(settings, QStringLiteral("inputrec_formid")));
    if (form == 0)
        form = -1;
    QString result;
    // With "one" the result is read as a number, and a value below 1 is stored as an empty set.
    // Otherwise the text may span several lines, and "0" alone stands for an empty set.
    if (call.Pars[3].left(3) == QLatin1String("one")) {
        result = ArmWindowCalls().InputRecordsIntoRoot(call.Rec, form, root, false, settings, QString());
        if (ValD(result) < 1)
            result.clear();
    } else {
        result = ArmWindowCalls().InputRecordsOneOnly(call.Rec, form, root, settings, QString());
        if (result == QLatin1String("0"))
            result.clear();
        result = LinesToBlanks(result);
    }
    Store(call, result);
}

void ChooseFromSet(ArmCall& call)
{
    const QString caption = call.Pars[2].isEmpty() ? GetText(1809, 0) : call.Pars[2];
    Store(call, ArmWindowCalls().ChooseRecords(SplitIdList(SetValue(call, 1)), caption,
                                               call.Pars[3].left(3) == QLatin1String("one")));
}

void InputWithSet(ArmCall& call)
{
    const QString settings = DecodeText(call.Pars[3]);
    // Both parameters are tested before the window opens; if one is missing, the action ends with
    // the variable unchanged.
    if (call.Pars[2].isEmpty()) {
        ScriptError(GetText(4755, 0));
        return;
    }
    if (settings.isEmpty()) {
        ScriptError(GetText(4755, 1));
        return;
    }
    const QString result = ArmWindowCalls().InputRecordsOneOnly(call.Rec, NumberPar(call, 2), kTopRootID,
                                                                settings, SetValue(call, 1));
    // A line break at the end turns into a blank, which the trim removes: "5\r\n7\r\n" is stored
    // as "5 7".
    Store(call, LinesToBlanks(result).trimmed());
}

}  // namespace

// In op_on_recs the first parameter is the set itself; in the other actions it names the variable
// to write. The set operation is cut to three characters, so "subtract" works as "sub".
void RunRecordSetActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("op_on_recs"))
        RunOnRecords(call);
    else if (code == QLatin1String("var_rset_bool"))
        Store(call, CombineSets(call.Pars[1].trimmed().left(3), SetValue(call, 2), SetValue(call, 3)));
    else if (code == QLatin1String("var_rset_filter"))
        Store(call, FilterSet(call));
    else if (code == QLatin1String("var_rset_sort"))
        Store(call, SortSet(call));
    else if (code == QLatin1String("var_rset_standart"))
        Store(call, SourceSet(call));
    else if (code == QLatin1String("var_query"))
        QuerySet(call);
    else if (code == QLatin1String("var_input_rset"))
        InputNewSet(call);
    else if (code == QLatin1String("var_rset_input"))
        ChooseFromSet(call);
    else if (code == QLatin1String("var_rset_inputx"))
        InputWithSet(call);
}
