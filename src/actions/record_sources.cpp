/*
 * Turns a record source, a text made of a two-character code and parameters, into record IDs,
 * loaded records or a yes or no for one record. GetRecordsOfSource decodes the text into IDs, and
 * LoadRecordsOfSource loads those the current user has access to. RecordInSource tests a single
 * record and avoids building the list where the code allows. The current record and the script's
 * context are passed along because conditions, variables and related records depend on them. A
 * shared state remembers the query behind the last source decoded.
 */
#include "actions/record_sources.h"

#include "actions/action_context.h"
#include "actions/action_hooks.h"
#include "actions/arm_window_calls.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "data/query_run.h"
#include "data/record_relations.h"
#include "engine/records/record_fields.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

RecordSourceState g_sources;

// A missing marker gives 0. In "07 F 40" the marker " F " leaves "40", so the result is 40.
int32_t NumberAfter(const QString& source, const QString& marker)
{
    const qsizetype at = source.indexOf(marker);
    return at < 0 ? 0 : DoubleToLong(ValD(source.mid(at + marker.size())));
}

// The text after marker up to the next blank.
QString WordAfter(const QString& source, const QString& marker)
{
    const qsizetype at = source.indexOf(marker);
    if (at < 0)
        return QString();
    const QString rest = source.mid(at + marker.size());
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

std::vector<int32_t> FolderRecords(int32_t folderID)
{
    if (!IsRootEl(folderID))
        return {};
    RootData root;
    LoadRootEl(folderID, root, 0, false);
    // The stored count and the length of the list may differ, so the smaller one is used, and at
    // least 0: a count of 5 with three IDs gives 3.
    const auto n =
        static_cast<size_t>(std::max(0, std::min<int32_t>(root.RecordCount, root.RecordIDs.size())));
    return std::vector<int32_t>(root.RecordIDs.begin(), root.RecordIDs.begin() + static_cast<qsizetype>(n));
}

// Reads ids through order and skips positions outside the list. IDs 30, 10, 20 with order 1, 2, 0
// and count 2 give 10, 20.
std::vector<int32_t> Ordered(const std::vector<int32_t>& ids, const std::vector<int32_t>& order,
                             int32_t count)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(order.size()); ++i) {
        const int32_t at = order[static_cast<size_t>(i)];
        if (at >= 0 && at < static_cast<int32_t>(ids.size()))
            out.push_back(ids[static_cast<size_t>(at)]);
    }
    return out;
}

}  // namespace

int32_t RecordSourceCodeOf(const QString& source)
{
    return DoubleToLong(ValD(source.left(2)));
}

RecordSourceState& RecordSources()
{
    return g_sources;
}

// Assigning a fresh value puts each field back to its default without naming the fields here.
void ResetRecordSources()
{
    g_sources = RecordSourceState{};
}

std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData& current,
                                        const ActionContext* context)
{
    // Cleared first, so a source that is not a query, or names an unknown one, does not leave the
    // index of an earlier query behind.
    g_sources.LastSourceQueryIndex = -1;
    const int32_t code = RecordSourceCodeOf(source);
    switch (code) {
    case kSourceUnset:
    case kSourceSelectedRows:
    case kSourceLastResults:
    case kSourceReportList:
    case kSourceSecondList:
        // These lists are held by the grid, so the hook is asked for them and the code tells it
        // which one.
        return ActionCalls().GridRecordIds(code);
    case kSourceCurrentRecord:
        // An ID of -1 means there is no current record, which gives an empty list.
        return current.ID == -1 ? std::vector<int32_t>{} : std::vector<int32_t>{current.ID};
    case kSourceFolderNow: {
        const RootData& now = Model().RootNow;
        const auto n =
            static_cast<qsizetype>(std::max(0, std::min<int32_t>(now.RecordCount, now.RecordIDs.size())));
        return std::vector<int32_t>(now.RecordIDs.begin(), now.RecordIDs.begin() + n);
    }
    case kSourceVariable:
        // The name starts at the fifth character, after the code and two more characters.
        return SplitIdList(GetSystemValue(context, source.mid(4).trimmed()));
    case kSourceRelated: {
        if (!source.contains(QLatin1String("REL_FIELD")))
            return {};
        // "REL_FORM12 REL_FIELD7" gives form 12 and field 7. The number has to follow its marker
        // directly, since the word ends at the first blank.
        const int32_t form = DoubleToLong(ValD(WordAfter(source, QStringLiteral("REL_FORM"))));
        const int32_t field = DoubleToLong(ValD(WordAfter(source, QStringLiteral("REL_FIELD"))));
        const qsizetype at = source.indexOf(QLatin1String("REL_RECS"));
        // The 8 is the length of "REL_RECS". All that follows is the mode, blanks included, so
        // "REL_RECSsel" gives "sel". Without the marker the mode is empty, which GetRelatedRecords
        // treats like "all".
        const QString mode = at < 0 ? QString() : source.mid(at + 8);
        // The field is read from the current record, so a source written for another form gives
        // nothing.
        if (form != current.FormID || !FormHasField(form, field))
            return {};
        return GetRelatedRecords(current, form, field, mode);
    }
    case kSourceFolder:
        return FolderRecords(NumberAfter(source, QStringLiteral(" F ")));
    case kSourceQuery: {
        const int16_t index = FindQueryIndex(NumberAfter(source, QStringLiteral(" Q ")), true);
        if (index < 0)
            return {};
        g_sources.LastSourceQueryIndex = index;
        int32_t count = 0;
        std::vector<int32_t> ids, order;
        const QString manual = QStringLiteral("#751manual_enter#");
        GetQueryRecords(index, count, ids, order, context, current, manual, manual);
        return Ordered(ids, order, count);
    }
    default:
        return {};
    }
}

std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData& record)
{
    // For callers that have no script context: a variable source is looked up against a new, empty
    // one.
    const ActionContext fresh;
    return GetRecordsOfSource(source, record, &fresh);
}

// A record with an access level below 1 is left out without a message, so the loaded list can be
// shorter than the ID list and positions in the two need not match.
void AppendLoadedRecord(int32_t recordID, std::vector<RecordData>& records)
{
    if (GetRecordAccessLevelByID(recordID, false, Model().UserIndexNow) < 1)
        return;
    RecordData rec;
    neLoadZqRec(recordID, rec, false, true);
    records.push_back(std::move(rec));
}

std::vector<RecordData> LoadRecordsOfSource(const QString& source, const ActionContext* context,
                                            RecordData& current)
{
    const std::vector<int32_t> ids = GetRecordsOfSource(source, current, context);
    const auto n = static_cast<int32_t>(ids.size());
    std::vector<RecordData> records;
    records.reserve(ids.size());
    for (int32_t i = 0; i < n; ++i) {
        // Progress is shown from 1001 records on, at i = 1, 101, 201 and so on; with 2000 records,
        // i = 101 shows 5.05.
        if (n >= 1001 && i % 100 == 1)
            StartupCalls().ShowProgress(QString::number(i * 100.0 / n), QString(), false);
        AppendLoadedRecord(ids[static_cast<size_t>(i)], records);
    }
    return records;
}

std::vector<RecordData> FilterRecordRefs(int32_t formID, const std::vector<RecordData>& records)
{
    std::vector<RecordData> out;
    for (const RecordData& r : records)
        if (r.FormID == formID)
            out.push_back(r);
    return out;
}

// Returns positions in Model().Forms, not form IDs. Marking first lists each form once and in
// model order: records whose forms are at 4, 1, 4 give 1, 4. A count beyond the list or below 0 is
// brought into range.
std::vector<int32_t> FormsOfRecords(const std::vector<RecordData>& records, int32_t count)
{
    const int32_t forms = Model().DatabaseNow.FormCount;
    std::vector<bool> marked(static_cast<size_t>(std::max(forms, 0)), false);
    const auto n = std::min<size_t>(static_cast<size_t>(std::max(count, 0)), records.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t f = GetFormIndex(records[i].FormID);
        if (f >= 0 && f < forms)
            marked[static_cast<size_t>(f)] = true;
    }
    std::vector<int32_t> out;
    for (int32_t f = 0; f < forms; ++f)
        if (marked[static_cast<size_t>(f)])
            out.push_back(f);
    return out;
}

// The current record, folder and query sources are decided from the record itself. Other known
// codes build the whole list and search it, which also clears the remembered query index; unknown
// codes give false.
bool RecordInSource(const QString& source, RecordData& current, const ActionContext* context,
                    const RecordData& record)
{
    const int32_t code = RecordSourceCodeOf(source);
    if (code == kSourceCurrentRecord)
        return record.ID == current.ID;
    if (code == kSourceFolder)
        return record.RootID == NumberAfter(source, QStringLiteral(" F "));
    if (code == kSourceQuery) {
        const int16_t index = FindQueryIndex(NumberAfter(source, QStringLiteral(" Q ")), true);
        if (index < 0)
            return false;
        const int16_t set = FindRuleSetIndex(Model().DatabaseNow.Queries[static_cast<size_t>(index)].ID);
        if (set < 0)
            return false;
        bool fieldsOfThisRecord = false;
        RecordData tested = record;
        // The conditions are worked out against the current record first, and the resulting state
        // is then applied to the record in question. A failed evaluation counts as no match.
        RuleEvalState state = EvalQueryConditions(RuleSetTable().RuleSets[static_cast<size_t>(set)], current,
                                                  QStringList(), false, context, fieldsOfThisRecord);
        return !state.Failed && RecordMatchesFilter(tested, state, context);
    }
    if (code < kSourceUnset || code > kLastSourceCode)
        return false;
    const std::vector<int32_t> ids = GetRecordsOfSource(source, current, context);
    return std::find(ids.begin(), ids.end(), record.ID) != ids.end();
}

// Outer blanks are dropped silently, while other changes are reported in one message. "a;b[1]"
// becomes "a_b_1_"; an empty name is replaced by a standard text and a random number from 0 to 99.
QString CheckNameChars(const QString& name)
{
    QString result = name.trimmed();
    QString reason;
    if (result.isEmpty()) {
        result = GetText(2674, 0) + QString::number(QRandomGenerator::global()->bounded(100));
        reason = GetText(2675, 0);
    }
    static const QString kRefused = QStringLiteral(";,[]^#$%");
    bool refused = false;
    for (QChar& c : result)
        if (kRefused.contains(c)) {
            c = QLatin1Char('_');
            refused = true;
        }
    if (refused)
        reason = GetText(2675, 1);
    if (!reason.isEmpty())
        ShowMessage(reason + QStringLiteral("\r\n\r\n") + ReplaceStar(GetText(2677, 0), name) + result +
                        QStringLiteral("\"."),
                    kMsgOkOnly, QString());
    return result;
}

QString MakeUniqueName(const QString& name)
{
    const QString made = name + QString::number(QRandomGenerator::global()->bounded(100));
    ShowMessage(ReplaceStar(GetText(2666, 0), name) + made + QLatin1Char('"'), kMsgExclamation, QString());
    return made;
}

ZYM_REGISTER_RESET(kResetActions, ResetRecordSources)

std::vector<int32_t> GetRelatedRecords(RecordData& record, int32_t formID, int32_t elementID,
                                       const QString& mode, QWidget* host)
{
    // An unknown form or field gives an empty list. After that the kind of field decides: a
    // multi-record field gives its linked records or, with "sel", those selected in the window; a
    // button field gives at most the one record whose ID it holds.
    const int32_t f = GetFormIndex(formID);
    if (f < 0)
        return {};
    const FormDef& form = Model().Forms[static_cast<size_t>(f)];
    const int16_t e = GetElementIndex(elementID, form);
    if (e < 0)
        return {};
    const ElementDef& element = form.Elements[static_cast<size_t>(e)];
    if (element.Kind == kElementMultiRecord) {
        if (mode.isEmpty() || mode == QLatin1String("all")) {
            int32_t count = 0;
            std::vector<int32_t> ids;
            std::vector<int32_t> order;
            GetLinkedRecIdsSorted(record, GetElRelRecType(f, e), count, ids,
                                  GetPar(element.Params, QStringLiteral("ts_sort")), order,
                                  GetElLinkId(f, e));
            std::vector<int32_t> sorted;
            sorted.reserve(static_cast<size_t>(std::max(count, 0)));
            // GetLinkedRecIdsSorted returns the sorting in order, so ids has to be read through
            // it.
            for (int32_t i = 0; i < count; ++i)
                sorted.push_back(ids[static_cast<size_t>(order[static_cast<size_t>(i)])]);
            return sorted;
        }
        if (mode == QLatin1String("sel"))
            return ArmWindowCalls().SelectedListRecords(host, f, e);
        return {};
    }
    if (element.Kind == kElementButtonField) {
        // The text of the field is the linked ID; if that record is not available, the list stays
        // empty.
        const int32_t id = DoubleToLong(ValD(zqGetData(record, elementID)));
        if (IsRecAvailable(id))
            return {id};
    }
    return {};
}

std::vector<int32_t> FilterIdsByConditions(const std::vector<int32_t>& ids, const QString& conditions,
                                           RecordData& current, const ActionContext* context)
{
    const RuleSet list = ConditionsFromString(conditions, false);
    bool fieldsOfThisRecord = false;
    // Worked out once against the current record and reused for each ID, so the conditions are not
    // evaluated anew per record. The order of ids and any duplicates are kept.
    RuleEvalState state = EvalQueryConditions(list, current, {}, false, context, fieldsOfThisRecord);
    std::vector<char> keep(ids.size(), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        RecordData record;
        neLoadZqRec(ids[i], record, false, false);
        keep[i] = RecordMatchesFilter(record, state, context) ? 1 : 0;
    }
    std::vector<int32_t> kept;
    for (size_t i = 0; i < ids.size(); ++i)
        if (keep[i])
            kept.push_back(ids[i]);
    return kept;
}

// Takes the model's current record and an empty context, and replaces what records held before.
void LoadRecordsOfSourceNow(const QString& source, std::vector<RecordData>& records)
{
    ActionContext fresh;
    records = LoadRecordsOfSource(source, &fresh, Model().RecordNow);
}

std::vector<std::pair<QString, int32_t>> FillFormCombo(const std::vector<RecordData>& records, int32_t count)
{
    std::vector<std::pair<QString, int32_t>> items;
    const ModelState& m = Model();
    for (const int32_t f : FormsOfRecords(records, count))
        items.emplace_back(m.Forms[static_cast<size_t>(f)].Name, m.Forms[static_cast<size_t>(f)].ID);
    // The caller gets at least one entry: without forms it is a standard text with ID -1, which
    // has to be told apart from a real form ID.
    if (items.empty())
        items.emplace_back(GetText(507, 0), -1);
    return items;
}
