/*
 * Gathers record IDs, narrows them to one form and loads the style that prints them, all in the
 * shared g_run. The order of calls matters: ClearReportRecords with AddReportRecord, or
 * CollectReportRecords alone, fills the collection; FilterReportRecords copies the matching IDs
 * into Run; LoadCurrentRS then copies the style with its areas and sorts those IDs, so it comes
 * after the filter. RunningReportList hands the result to formulas. Filtering leaves the
 * collection intact, so another form can be taken from it.
 */
#include "reports/report_run.h"

#include "actions/record_sources.h"
#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_sorting.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "platform/storage/storage_query.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

ReportRunModule g_run;

void ResetRunModule()
{
    // Assigned in place: references from ReportRun stay valid, but pointers and iterators into its
    // vectors do not.
    g_run = ReportRunModule{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetRunModule)

HookTable<ReportRunHooks>& Hooks()
{
    static HookTable<ReportRunHooks> table("ReportRunHooks",
                                           [] {
                                               // An empty std::function would throw when
                                               // LoadCurrentRS calls it, so the table starts with
                                               // an entry that reports itself missing.
                                               ReportRunHooks h;
                                               // Without the printer setup the run prints on
                                               // the printer as it is set.
                                               h.ApplyPrinterSettings = [](const QString&) {
                                                   ReportMissingHook("ApplyPrinterSettings");
                                               };
                                               return h;
                                           }(),
                                           {ZYM_HOOK(ReportRunHooks, ApplyPrinterSettings)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

// Room for at least 50 more records: the arrays grow by 100 slots at a time.
void GrowCollected(int32_t atLeast)
{
    ReportRunModule& m = g_run;
    // With 11 slots and no records, 50 are wanted and both arrays go to 101; the next growth comes
    // at 52 records, when 102 are wanted, and gives 153. Both arrays must keep the same size, as
    // only the first is tested.
    const auto want = static_cast<size_t>(std::max(atLeast, m.ReportRecordCount + 50));
    if (m.ReportRecordIDs.size() < want) {
        const size_t size = static_cast<size_t>(std::max(atLeast, m.ReportRecordCount + 100)) + 1;
        m.ReportRecordIDs.resize(size);
        m.ReportRecordForms.resize(size);
    }
}

// False when the collection is full (told once per collection: each further record would
// ask again).
bool RoomForOneMore()
{
    ReportRunModule& m = g_run;
    GrowCollected(0);
    if (m.ReportRecordCount < kMaxReportRecords)
        return true;
    if (!m.LimitShown) {
        m.LimitShown = true;
        ShowMessage(ReplaceStar(GetText(555, 0), QString::number(kMaxReportRecords)), kMsgExclamation,
                    QString());
    }
    return false;
}

// Writes without a bounds check: RoomForOneMore must have answered true just before, as its growth
// guarantees the slot at ReportRecordCount.
void Append(int32_t recordID, int32_t formID)
{
    ReportRunModule& m = g_run;
    const auto at = static_cast<size_t>(m.ReportRecordCount);
    m.ReportRecordIDs[at] = recordID;
    m.ReportRecordForms[at] = formID;
    ++m.ReportRecordCount;
}

// The room test comes first: a full collection costs no access lookup, but the limit message can
// then appear for a record the user may not see. The record is loaded just for its form.
void AddCollected(int32_t recordID)
{
    if (!RoomForOneMore() || GetRecordAccessLevelByID(recordID, false, -1) < 1)
        return;
    RecordData record;
    neLoadZqRec(recordID, record, false, false);
    Append(recordID, record.FormID);
}

// The form of each record of ids, -1 for one the current user may not see. Each stored body
// is read twice in all, never a record's folder once per record: a source of a large folder
// stays linear.
std::vector<int32_t> VisibleForms(const std::vector<int32_t>& ids)
{
    const auto n = static_cast<int32_t>(ids.size());
    FolderLevelMemo levels;
    // Whether the user may see a record follows from its body in hand.
    ffForEachBody(ids, n, [&](const std::vector<int32_t>& places, QByteArrayView body) {
        if (!places.empty())
            NoteRecordAvailabilityFromBody(ids[static_cast<size_t>(places[0])],
                                           QByteArray::fromRawData(body.data(), body.size()), levels);
    });
    std::vector<int32_t> wanted;
    AddRecordLevelFields(wanted);
    std::sort(wanted.begin(), wanted.end());
    // A record the second pass does not deliver keeps -1 and so counts as not visible.
    std::vector<int32_t> forms(ids.size(), -1);
    LoadRecordFields(ids, n, wanted, [&](const std::vector<int32_t>& places, RecordData& record) {
        const bool visible =
            GetRecordAccessLevel(record, false, -1, levels.Level(GetRecordRootID(record))) >= 1;
        for (const int32_t place : places)
            forms[static_cast<size_t>(place)] = visible ? record.FormID : -1;
    });
    return forms;
}

}  // namespace

ReportRunModule& ReportRun()
{
    return g_run;
}
void ResetReportRun()
{
    ResetRunModule();
}

ReportRunHooks& ReportRunCalls()
{
    return Hooks().Calls();
}
void InstallReportRunHooks(const ReportRunHooks& calls)
{
    Hooks().Install(calls);
}
void ResetReportRunHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetReportRunHooks)

void ClearReportRecords()
{
    ReportRunModule& m = g_run;
    m.ReportRecordCount = 0;
    m.ReportRecordIDs.assign(11, 0);
    m.ReportRecordForms.assign(11, 0);
    m.LimitShown = false;
}

void AddReportRecord(int32_t recordID)
{
    AddCollected(recordID);
}

void CollectReportRecords(const QString& source, RecordData& contextRecord)
{
    ClearReportRecords();
    ReportRunModule& m = g_run;
    const std::vector<int32_t> ids = GetRecordsOfSource(source, contextRecord, &m.Run.ReportContext);
    // The length is known: room for all at once, within the limit.
    GrowCollected(std::min<int32_t>(static_cast<int32_t>(ids.size()), kMaxReportRecords) + 100);
    const std::vector<int32_t> forms = VisibleForms(ids);
    // Visibility is tested before room, so here the limit message appears only when a visible
    // record is left out. IDs repeated in the source stay separate entries.
    for (size_t i = 0; i < ids.size(); ++i)
        if (forms[i] != -1 && RoomForOneMore())
            Append(ids[i], forms[i]);
}

void FilterReportRecords(int32_t formID)
{
    ReportRunModule& m = g_run;
    ReportRunState& run = m.Run;
    const int32_t collected =
        std::min<int32_t>(m.ReportRecordCount, static_cast<int32_t>(m.ReportRecordIDs.size()));
    int32_t count = 0;
    for (int32_t i = 0; i < collected; ++i)
        if (m.ReportRecordForms[static_cast<size_t>(i)] == formID)
            ++count;
    run.RecordCount = count;
    // Forms 7, 9, 7 with IDs 11, 12, 13 filtered for form 7 give RecordCount 2 and RecordIDs 11,
    // 13, 0. The extra slot keeps the arrays non-empty when nothing matches.
    const auto places = static_cast<size_t>(count) + 1;
    run.ColumnFirstRecord.assign(places, 0);
    run.RecordHeights.assign(places, 0);
    run.RecordTops.assign(places, 0);
    run.RecordIDs.assign(places, 0);
    size_t at = 0;
    for (int32_t i = 0; i < collected; ++i)
        if (m.ReportRecordForms[static_cast<size_t>(i)] == formID)
            run.RecordIDs[at++] = m.ReportRecordIDs[static_cast<size_t>(i)];
}

bool HasRunArea(int role)
{
    // A role out of range counts as absent. Deleted areas do too, once LoadCurrentRS has turned
    // their IDs into -1.
    return role >= 0 && role < kAreaRoles && g_run.CurrentStyle.AreaIDs[static_cast<size_t>(role)] != -1;
}

bool LoadCurrentRS(int32_t styleIndex)
{
    ReportRunModule& m = g_run;
    const ReportTablesState& rt = ReportTables();
    if (styleIndex < 0 || styleIndex >= rt.StyleCount ||
        styleIndex >= static_cast<int32_t>(rt.Styles.size())) {
        m.CurrentStyle = ReportStyle{};
        m.CurrentAreas = {};
        return false;
    }
    m.CurrentStyle = rt.Styles[static_cast<size_t>(styleIndex)];
    for (int r = 0; r < kAreaRoles; ++r) {
        // A reference into the run's copy: setting it to -1 leaves the style table as it is. The
        // CurrentAreas and AreaRuleSets entries of an absent role are not refreshed, so ask
        // HasRunArea before reading them.
        int32_t& id = m.CurrentStyle.AreaIDs[static_cast<size_t>(r)];
        if (id == -1)
            continue;
        const std::optional<int32_t> index = FindAreaIndex(id);
        if (!index) {
            // A deleted area: the role is absent from the run.
            id = -1;
            continue;
        }
        ReportArea& area = m.CurrentAreas[static_cast<size_t>(r)];
        area = rt.Areas[static_cast<size_t>(*index)];
        SortedIdSet& rules = m.Run.AreaRuleSets[static_cast<size_t>(r)];
        SortedIdSetClear(rules);
        // Counts only elements whose cr_1_n is not 0: values 0, 2, 0, 1 are stored as -1, 0, -1,
        // 1.
        int32_t k = 0;
        const int used = UsedElements(area);
        for (int e = 0; e < used; ++e) {
            const ReportElement& element = area.Elements[static_cast<size_t>(e)];
            if (GetParLong(element.Pars, QStringLiteral("cr_1_n")) == 0)
                SortedIdSetAdd(rules, element.ID, -1);
            else
                SortedIdSetAdd(rules, element.ID, k++);
        }
    }
    ReportRunCalls().ApplyPrinterSettings(m.CurrentStyle.Pars);
    ReportRunState& run = m.Run;
    run.StartTime = vb::Now();
    if (ValD(GetPar(m.CurrentStyle.Pars, QStringLiteral("sort_on"))) > 0 && run.RecordCount > 0) {
        std::vector<int32_t> order;
        bool showProgress = false;
        SortRecs(run.RecordIDs, run.RecordCount, GetPar(m.CurrentStyle.Pars, QStringLiteral("sort")), order,
                 showProgress);
        // order[j] is the old place of the record that prints at j: IDs 11, 13 with order 1, 0
        // become 13, 11. Where order is too short the record keeps its place, and a place out of
        // range gives ID 0. The old array is still being read, hence the second one.
        std::vector<int32_t> sorted(run.RecordIDs.size(), 0);
        for (int32_t j = 0; j < run.RecordCount; ++j) {
            const int32_t from = j < static_cast<int32_t>(order.size()) ? order[static_cast<size_t>(j)] : j;
            sorted[static_cast<size_t>(j)] =
                from >= 0 && from < run.RecordCount ? run.RecordIDs[static_cast<size_t>(from)] : 0;
        }
        run.RecordIDs.swap(sorted);
    }
    return true;
}

void RunningReportList(std::vector<int32_t>& ids, int32_t& formId, int32_t& groupFirst, int32_t& groupLast)
{
    const ReportRunModule& m = g_run;
    const ReportRunState& run = m.Run;
    // Clamped so that a RecordCount beyond the stored IDs cannot read past the end; the spare slot
    // is left out.
    const auto count = static_cast<size_t>(
        std::clamp<int32_t>(run.RecordCount, 0, static_cast<int32_t>(run.RecordIDs.size())));
    ids.assign(run.RecordIDs.begin(), run.RecordIDs.begin() + static_cast<std::ptrdiff_t>(count));
    // Taken from the style, so it matches the listed records only if FilterReportRecords was given
    // the same form.
    formId = GetParLong(m.CurrentStyle.Pars, QStringLiteral("formid"));
    groupFirst = run.GroupFirst;
    groupLast = run.GroupLast;
}
