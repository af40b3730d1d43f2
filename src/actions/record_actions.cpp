// Actions that create, clone, move and delete records, give groups access levels on them,
// open them in a record window and close the record window an action runs in.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/action_trace.h"
#include "actions/arm_window_calls.h"
#include "engine/records/record_change.h"
#include "actions/record_sources.h"
#include "actions/script_state.h"
#include "common/number_text.h"
#include "common/id_list.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "data/record_op_hooks.h"
#include "data/record_operations.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "data/template_fill.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "startup/event_report.h"
#include "startup/record_window_calls.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

constexpr size_t kMaxLevelGroups = 129;

// The prefix has to be three characters long, because it is compared with exactly the first three
// of the parameter: "relate" matches "rel", while "re" does not.
bool Begins(const QString& par, const char* prefix)
{
    return par.left(3) == QLatin1String(prefix);
}

QString JoinIds(const std::vector<int32_t>& ids)
{
    QStringList parts;
    for (int32_t id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(' '));
}

// The checks that can refuse come before NewRecord, so a refused relation or an unconfirmed
// current record leaves nothing created. call.Result gets the new ID before the quiet exit, so a
// script using "nop" or "wnd" can read it too; the steps after that exit bring the record into the
// current view.
void AddRecord(ArmCall& call)
{
    const QStringList& p = {call.Pars[0], call.Pars[1], call.Pars[2], call.Pars[3]};
    // With an ID of 0 or -1 there is no record to relate to: the relation is dropped without a
    // message and the new record is still created.
    const bool relate = Begins(p[2], "rel") && call.Rec.ID != 0 && call.Rec.ID != -1;
    if (relate && !CanEditRecord(call.Rec, true)) {
        ScriptError(GetText(1853, 7));
        return;
    }
    const bool quiet = Begins(p[3], "nop") || Begins(p[3], "wnd");
    if (!quiet) {
        RecordOpHooks& h = RecordOpCalls();
        // A hook that is not set ends the action just as a refused confirmation does.
        if (!h.ConfirmCurrentRecord || !h.ConfirmCurrentRecord())
            return;
    }
    bool fallback = true;
    const int32_t folder = ResolveFolderId(p[1], &call.Ctx, fallback);
    // Rounded, not cut, so 12.6 gives form 13; a number that does not fit becomes 0.
    const auto formID = CheckedInt32(std::nearbyint(ValD(p[0]))).value_or(0);
    RecordData made;
    {
        // A pending scripted close of the window opened for the record may run while it is
        // open, but not once it returned and the script goes on.
        ActionRunCounters& counters = ActionRun();
        const bool running = counters.ActionRunning;
        counters.ActionRunning = false;
        made = NewRecord(folder, formID, Model().UserIndexNow, true, false, QString(), Begins(p[3], "wnd"));
        counters.ActionRunning = running;
    }
    if (made.ID <= 0)
        return;
    if (relate)
        ApplyRecRelation(true, made, 1, {call.Rec.ID}, 0, false);
    call.Result = QString::number(made.ID);
    if (quiet)
        return;
    ModelState& m = Model();
    // A folder shown without a record has no record pane to fill: it is shown again with the
    // new record selected.
    if (m.RootNow.PageOnly) {
        EngineCalls().frSetRoot(folder, made.ID, false);
        return;
    }
    RecordOpHooks& h = RecordOpCalls();
    if (h.ShowRecord)
        h.ShowRecord(made.ID);
    // The mark goes only into the record now current: ShowRecord may be unset or have left another
    // record there, and the user index must lie inside Users before it is used.
    if (m.RecordNow.ID == made.ID && m.UserIndexNow >= 0 &&
        m.UserIndexNow < static_cast<int32_t>(m.Users.size()))
        SetFieldData(m.RecordNow, kFieldCreatorMark, QString::number(m.Users[m.UserIndexNow].ID), true,
                     false);
    if (h.FocusNewRecord)
        h.FocusNewRecord();
}

// Runs of consecutive records of one folder, in the source's order.
std::vector<std::pair<int32_t, std::vector<int32_t>>> FolderRuns(std::vector<RecordData>& records)
{
    // Only the last run is compared, so a folder can come up more than once: records in folders 5,
    // 5, 7, 5 give three runs, for 5, 7 and 5.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> runs;
    for (RecordData& r : records) {
        const int32_t folder = GetRecordRootID(r);
        if (runs.empty() || runs.back().first != folder)
            runs.push_back({folder, {}});
        runs.back().second.push_back(r.ID);
    }
    return runs;
}

// CloneRecords takes one folder for its whole list, hence one call for each run. An empty source
// gives no runs and so no call.
void CloneRecordsOfSource(ArmCall& call)
{
    std::vector<RecordData> records = LoadRecordsOfSource(call.Pars[0], &call.Ctx, call.Rec);
    const bool noShow = Begins(call.Pars[1], "nop");
    const bool withLists = Begins(call.Pars[2], "yes");
    for (auto& [folder, ids] : FolderRuns(records))
        CloneRecords(static_cast<int32_t>(ids.size()), ids, folder, Model().UserIndexNow, noShow, withLists);
}

// An empty mode or "def" deletes the selected records, "del" those of the source in the second
// parameter, and other text does nothing. call.Result becomes "1" only when the delete call
// reports success; otherwise it stays as it was.
void DeleteRecordsOfSource(ArmCall& call)
{
    const QString& mode = call.Pars[0];
    if (mode.isEmpty() || mode == QLatin1String("def")) {
        if (DeleteSelectedRecords(true))
            call.Result = QStringLiteral("1");
        return;
    }
    if (mode != QLatin1String("del"))
        return;
    std::vector<RecordData> records = LoadRecordsOfSource(call.Pars[1], &call.Ctx, call.Rec);
    if (records.empty())
        return;
    auto runs = FolderRuns(records);
    std::vector<int32_t> left;
    // What follows the first run is logged instead of deleted: with folders 5, 5, 7 the first two
    // records go and the ID of the third is logged.
    for (size_t i = 1; i < runs.size(); ++i)
        left.insert(left.end(), runs[i].second.begin(), runs[i].second.end());
    if (!left.empty())
        ReportEvent(QStringLiteral("delrec deletes the records of one folder only; not deleted: ") +
                        JoinIds(left),
                    QStringLiteral("log"));
    RootData root;
    LoadRootEl(runs[0].first, root, 0, false);
    const std::vector<int32_t>& ids = runs[0].second;
    if (DeleteRecords(call.Rec, root, static_cast<int32_t>(ids.size()), ids, false, false, false))
        call.Result = QStringLiteral("1");
}

void MoveRecordsOfSource(ArmCall& call)
{
    std::vector<RecordData> records = LoadRecordsOfSource(call.Pars[1], &call.Ctx, call.Rec);
    if (records.empty())
        return;
    std::vector<int32_t> ids;
    bool movesOwn = false;
    for (const RecordData& r : records) {
        ids.push_back(r.ID);
        movesOwn = movesOwn || r.ID == call.Rec.ID;
    }
    bool fallback = false;
    int32_t target = ResolveFolderId(call.Pars[0], &call.Ctx, fallback);
    if (!IsRootEl(target))
        target = ArmWindowCalls().SelectRoot(Model().RootNow.ID, QString());
    if (!IsRootEl(target))
        return;
    int32_t source = -1;
    if (!MoveRecords(ids, static_cast<int32_t>(ids.size()), target, Model().UserIndexNow, source))
        return;
    call.Result = QStringLiteral("1");
    // MoveRecords is given IDs, not call.Rec, so the folder held in call.Rec is set here; without
    // this, later steps using call.Rec would still see the old folder.
    if (movesOwn)
        SetRecordRootID(call.Rec, target);
}

void SetGroupLevels(ArmCall& call)
{
    const ModelState& m = Model();
    std::vector<int32_t> groups;
    // Names match without regard to case or outer blanks, and the first group of that name counts.
    // A name that fits no group is passed over.
    for (const QString& piece : call.Pars[2].split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        for (int32_t g = 0; g < m.GroupCount && g < static_cast<int32_t>(m.Groups.size()); ++g)
            if (m.Groups[g].Name.compare(name, Qt::CaseInsensitive) == 0) {
                if (groups.size() < kMaxLevelGroups)
                    groups.push_back(m.Groups[g].ID);
                break;
            }
    }
    // Only the first character is read, so "12" gives level 1; an empty parameter gives 0.
    const QString level =
        QString::number(call.Pars[1].isEmpty() ? 0 : ClampedInt32(ValD(call.Pars[1].left(1))));
    if (groups.empty())
        return;
    std::vector<RecordData> records = LoadRecordsOfSource(call.Pars[0], &call.Ctx, call.Rec);
    std::vector<int32_t> refused;
    for (RecordData& r : records) {
        // Only a user with full control of the record may hand out its rights.
        if (GetRecordAccessLevel(r, false, -1, -1) < 3 || !BeginRecordsChange(QString::number(r.ID))) {
            // Refused IDs are collected so that one message after the loop can name them, while
            // the remaining records are still changed.
            refused.push_back(r.ID);
            continue;
        }
        SetFieldData(r, kFieldOwnLevels, QStringLiteral("1"), true, false);
        // Each group has its own field, counted down from the base by group ID: group 3 is held at
        // kFieldGroupLevelBase - 3. Saving after this loop writes the record once for all its
        // groups.
        for (int32_t g : groups)
            SetFieldData(r, kFieldGroupLevelBase - g, level, true, false);
        SaveRecord(r, true, false);
    }
    if (!refused.empty())
        ScriptError(ReplaceStar(GetText(1357, 2), JoinIds(refused)));
}

void ShowRecords(ArmCall& call)
{
    const std::vector<int32_t> ids = SplitIdList(GetSystemValue(&call.Ctx, call.Pars[0]));
    ActionRunCounters& counters = ActionRun();
    counters.ActionRunning = false;
    const int32_t first = DoubleToLong(ValD(GetSystemValue(&call.Ctx, call.Pars[1])));
    QString size = FillTemplateText(call.Pars[2], call.Rec, &call.Ctx, true).trimmed();
    // Done after the template is filled, so backslashes that came in with filled-in values are
    // turned as well.
    size.replace(QLatin1Char('\\'), QLatin1Char('/'));
    RecordWindowCalls().OpenRecordsEditor(ids, first, size);
    counters.ActionRunning = true;
}

}  // namespace

// RunRecordActions passes on the codes it does not know; one that is unknown here too does
// nothing.
void RunRecordWindowActions(ArmCall& call)
{
    if (call.Code == QLatin1String("showrec"))
        ShowRecords(call);
    else if (call.Code == QLatin1String("close"))
        // OK is pressed once the chain has ended: the script's later lines still change the
        // record the window holds, and OK saves them with it.
        ArmWindowCalls().CloseRecordWindowLater(call.Host, QStringLiteral("ok"));
}

void RunRecordActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("addrec"))
        AddRecord(call);
    else if (code == QLatin1String("clonerec"))
        CloneRecordsOfSource(call);
    else if (code == QLatin1String("delrec"))
        DeleteRecordsOfSource(call);
    else if (code == QLatin1String("moverec"))
        MoveRecordsOfSource(call);
    else if (code == QLatin1String("rec_right"))
        SetGroupLevels(call);
    else
        RunRecordWindowActions(call);
}
