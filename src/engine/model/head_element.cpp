/*
 * Moves the database head between the file and the model. SerializeHead walks the fields in stored
 * order for both directions, so the order of its calls is the file format: moving one shifts what
 * every later field reads. LoadHeadEl takes the tag first and keeps it in g_head, because the tag
 * picks the version branches; a save runs with kHeadTag, which is higher than every kHeadV
 * constant. Where an older head lacks a table, defaults go into the model or the newer form is
 * built from old fields. Counts are tested before their rows are walked, and a refused one ends
 * the walk, which the helpers report through h.damaged.
 */
#include "engine/model/head_element.h"

#include "engine/engine_hooks.h"
#include "engine/database/view_state.h"
#include "common/action_string.h"
#include "engine/model/rule_sets.h"
#include "engine/report_model/save_report.h"
#include "engine/users/password_hash.h"
#include "engine/database/serializer.h"
#include "engine/database/versioned_stream.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

namespace {

HeadElementState g_head;

// Damaged counts are refused instead of being followed.
constexpr int32_t kMaxDynamicRows = 1000000;

// TakeViewFlags compares with exactly "True", so this spelling is part of the stored format.
QString BoolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The four view flags are stored reversed: "True" means hidden. A head without such a key
// therefore loads with that part shown. Must run before db.Params is written, since these values
// travel inside it.
void PutViewFlags(DatabaseDef& db)
{
    const MainViewState& view = MainView();
    SetPar(db.Params, QStringLiteral("view_folders"), BoolText(!view.FoldersShown));
    SetPar(db.Params, QStringLiteral("view_records"), BoolText(!view.RecordsShown));
    SetPar(db.Params, QStringLiteral("view_queryres"), BoolText(!view.QueryResultsShown));
    SetPar(db.Params, QStringLiteral("view_toolbar"), BoolText(!view.ToolbarShown));
    SetPar(db.Params, QStringLiteral("view_formwidth"), QString::number(db.FormWidth));
    SetPar(db.Params, QStringLiteral("static_vars"), db.SavedVars);
}

// Undoes PutViewFlags, so db.Params must already be read or, for a head without it, cleared.
// Flags, width and saved variables are taken from Params alone.
void TakeViewFlags(DatabaseDef& db)
{
    db.SavedVars = GetPar(db.Params, QStringLiteral("static_vars"));
    MainViewState& view = MainView();
    view.FoldersShown = GetPar(db.Params, QStringLiteral("view_folders")) != QLatin1String("True");
    view.RecordsShown = GetPar(db.Params, QStringLiteral("view_records")) != QLatin1String("True");
    view.QueryResultsShown = GetPar(db.Params, QStringLiteral("view_queryres")) != QLatin1String("True");
    view.ToolbarShown = GetPar(db.Params, QStringLiteral("view_toolbar")) != QLatin1String("True");
    db.FormWidth = GetParLong(db.Params, QStringLiteral("view_formwidth"));
    if (db.FormWidth == 0)
        db.FormWidth = 2500;
    // Only empty keys are filled, so a script that is already stored stays.
    for (const char* key : {"notify_script", "ipcmsg_script", "netmsg_script"})
        if (GetPar(db.Params, QLatin1String(key)).isEmpty())
            SetPar(db.Params, QLatin1String(key), MakeScriptActionStr());
}

void SerializeButton(VersionedStream& h, ToolbarButton& b)
{
    h.S(b.ActionText);
    h.S(b.Caption);
    h.I(b.HotKey);
    h.S(b.IconName);
    h.S(b.HintText);
    h.I(b.ItemKind);
    // A button from a head below V12 has no ItemParams in the stream; reading them there would
    // swallow the start of the next button.
    if (h.From(kHeadV12))
        h.S(b.ItemParams);
}

// Areas with their elements come first, then the styles. After a refused count the place of the
// following fields is unknown, so the method returns at once and SerializeHead gives up on
// h.damaged.
void SerializeReportTables(VersionedStream& h)
{
    ReportTablesState& rt = ReportTables();
    h.L(rt.AreaCount);
    h.L(rt.NextAreaID);
    // Tested before SizeTable, so that a damaged count is not turned into a huge table.
    if (!h.Count(rt.AreaCount, kMaxDynamicRows))
        return;
    SizeTable(h.reading, rt.Areas, rt.AreaCount);
    if (h.reading)
        rt.AreaSideLongs.assign(static_cast<size_t>(rt.AreaCount) + 10, 0);
    for (int32_t a = 0; a < rt.AreaCount; ++a) {
        ReportArea& area = rt.Areas[static_cast<size_t>(a)];
        h.L(area.NextElementID);
        h.I(area.ElementCount);
        h.L(area.FormID);
        h.L(area.Height);
        h.L(area.ID);
        h.S(area.Name);
        h.S(area.Pars);
        // A save puts 0 in this place. What a read finds goes to AreaSideLongs under the area's
        // index, not into the area itself.
        int32_t side = 0;
        h.L(side);
        if (h.reading)
            rt.AreaSideLongs[static_cast<size_t>(a)] = side;
        if (!h.Count(area.ElementCount, 32767))
            return;
        SizeTable(h.reading, area.Elements, area.ElementCount);
        for (int e = 0; e < area.ElementCount; ++e) {
            ReportElement& el = area.Elements[static_cast<size_t>(e)];
            h.I(el.Kind);
            h.L(el.Height);
            h.L(el.ID);
            h.S(el.Pars);
            h.L(el.Width);
            h.L(el.Left);
            h.L(el.Top);
            h.S(el.Formula);
        }
    }
    h.L(rt.StyleCount);
    h.L(rt.NextStyleID);
    if (!h.Count(rt.StyleCount, kMaxDynamicRows))
        return;
    SizeTable(h.reading, rt.Styles, rt.StyleCount);
    for (int32_t s = 0; s < rt.StyleCount; ++s) {
        ReportStyle& st = rt.Styles[static_cast<size_t>(s)];
        for (int32_t& id : st.AreaIDs)
            h.L(id);
        h.L(st.ID);
        h.S(st.Name);
        h.S(st.Pars);
    }
}

// Heads below V7 keep the conditions inside each query. For those, one rule set is built per query
// and the query's old single fields become keys in Params, so that the model holds just the newer
// form. The old fields lie between the common ones in the stream, which is why the two layouts are
// read interleaved.
void SerializeQueries(VersionedStream& h, DatabaseDef& db)
{
    RuleSetState& rs = RuleSetTable();
    // SerializeRuleSets does nothing for such a head, so the table has to start empty here and is
    // filled query by query below.
    if (h.reading && h.v < kHeadV7) {
        rs.RuleSetCount = 0;
        rs.RuleSetNextID = 1;
    }
    h.I(db.QueryCount);
    if (!h.Count(db.QueryCount, kQuerySlots))
        return;
    for (int i = 0; i < db.QueryCount; ++i) {
        QueryDef& q = db.Queries[static_cast<size_t>(i)];
        // Without a stored ID the query is numbered by its slot: slot 0 gets ID 1.
        if (h.From(kHeadV2))
            h.L(q.ID);
        else
            q.ID = i + 1;
        const bool oldQuery = h.reading && h.v < kHeadV7;
        if (oldQuery) {
            bool autoPrint = false;
            h.B(autoPrint);
            // An old query has no stored Params: emptied first, it then collects auto_print,
            // show_by_id, sort_by_id and sort_za.
            q.Params.clear();
            SetPar(q.Params, QStringLiteral("auto_print"),
                   autoPrint ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // The folder number keeps its place in the stream in all versions. Below V13 it is copied
        // to the "folder" key at the end of the loop; from V13 on the number read is dropped, and
        // a save writes 0.
        int32_t folder = 0;
        h.L(folder);
        h.L(q.FormID);
        h.S(q.Name);
        bool orFlag = false;
        if (oldQuery)
            h.B(orFlag);
        h.B(q.SubFolders);
        if (oldQuery) {
            int32_t showBy = 0, sortBy = 0;
            bool sortZa = false;
            h.L(showBy);
            h.L(sortBy);
            h.B(sortZa);
            SetPar(q.Params, QStringLiteral("show_by_id"), QString::number(showBy));
            SetPar(q.Params, QStringLiteral("sort_by_id"), QString::number(sortBy));
            SetPar(q.Params, QStringLiteral("sort_za"), sortZa ? QStringLiteral("1") : QStringLiteral("0"));
            // The new set goes to index RuleSetCount, the first one not in use; the count rises
            // only after its conditions are in.
            NewRuleSetEntry(rs.RuleSetCount, q.FormID);
            RuleSet& set = rs.RuleSets[static_cast<size_t>(rs.RuleSetCount)];
            int16_t n = 0;
            h.I(n);
            if (!h.Count(n, kMaxConvertedConditions))
                return;
            set.Count = n;
            // Two conditions more than counted are made: n = 3 gives five entries, of which Count
            // covers the first three.
            set.Conditions.assign(static_cast<size_t>(n) + 2, RuleCondition{});
            for (int k = 0; k < n; ++k) {
                RuleCondition& c = set.Conditions[static_cast<size_t>(k)];
                h.L(c.FieldID);
                h.I(c.Operator);
                h.S(c.Value);
                // The conversion puts a 0 in front of each old value: 25 becomes 025.
                c.Value.prepend(QLatin1Char('0'));
                // An old query has one OR flag for all its conditions; in the newer form each
                // condition carries its own "isor" key.
                if (orFlag)
                    SetPar(c.Params, QStringLiteral("isor"), QStringLiteral("1"));
            }
            // Taken before the resize below, which may move the sets in memory and leave the
            // reference "set" dangling.
            q.RuleSetID = set.ID;
            ++rs.RuleSetCount;
            if (rs.RuleSets.size() < static_cast<size_t>(rs.RuleSetCount) + 1)
                rs.RuleSets.resize(static_cast<size_t>(rs.RuleSetCount) + 1);
        } else {
            h.L(q.RuleSetID);
            h.S(q.Params);
        }
        if (h.reading && h.v < kHeadV13)
            SetPar(q.Params, QStringLiteral("folder"), QString::number(folder));
    }
}

void SerializeRuleSets(VersionedStream& h)
{
    RuleSetState& rs = RuleSetTable();
    if (!h.From(kHeadV7))
        return;
    h.I(rs.RuleSetCount);
    if (h.From(kHeadV8))
        h.L(rs.RuleSetNextID);
    if (!h.Count(rs.RuleSetCount, 32767))
        return;
    // One set more than counted, so that an entry at index RuleSetCount exists for the next set;
    // SerializeQueries keeps the same spare.
    if (h.reading)
        rs.RuleSets.resize(static_cast<size_t>(rs.RuleSetCount) + 1);
    for (int i = 0; i < rs.RuleSetCount; ++i) {
        RuleSet& set = rs.RuleSets[static_cast<size_t>(i)];
        h.L(set.FormID);
        h.L(set.ID);
        h.B(set.Flag);
        h.S(set.Name);
        // One OR flag for the whole set counts only for heads below V12, where it becomes "isor"
        // on each condition. A save writes false here, as the conditions then carry their own
        // Params.
        bool orFlag = false;
        h.B(orFlag);
        h.S(set.Params);
        h.I(set.Count);
        if (!h.Count(set.Count, kMaxConvertedConditions))
            return;
        if (h.reading)
            set.Conditions.assign(static_cast<size_t>(set.Count) + 2, RuleCondition{});
        for (int k = 0; k < set.Count; ++k) {
            RuleCondition& c = set.Conditions[static_cast<size_t>(k)];
            h.L(c.FieldID);
            h.I(c.Operator);
            h.S(c.Value);
            if (h.From(kHeadVC))
                h.S(c.FieldText);
            if (h.From(kHeadV12))
                h.S(c.Params);
            else if (orFlag)
                SetPar(c.Params, QStringLiteral("isor"), QStringLiteral("1"));
        }
        // Works on the whole set, so it has to wait until the last condition is read.
        if (h.reading && h.v < kHeadV12)
            ConvertOldConditions(set, orFlag, false);
    }
}

void SerializeUsers(VersionedStream& h, DatabaseDef& db)
{
    ModelState& m = Model();
    if (!h.From(kHeadV12)) {
        // Puts keys into db.Params, so Params must have been read or cleared by now; SerializeHead
        // does that well before it comes to the users.
        MakeDefaultUsers(db);
        return;
    }
    h.L(m.GroupCount);
    if (!h.Count(m.GroupCount, kMaxDynamicRows))
        return;
    SizeTable(h.reading, m.Groups, m.GroupCount);
    for (int32_t i = 0; i < m.GroupCount; ++i) {
        GroupDef& g = m.Groups[static_cast<size_t>(i)];
        h.S(g.Description);
        h.L(g.ID);
        h.I(g.AccessLevel);
        h.S(g.Name);
        h.S(g.Params);
    }
    h.L(m.UserCount);
    if (!h.Count(m.UserCount, kMaxDynamicRows))
        return;
    SizeTable(h.reading, m.Users, m.UserCount);
    for (int32_t i = 0; i < m.UserCount; ++i) {
        UserDef& u = m.Users[static_cast<size_t>(i)];
        // A plain password from an older file is stored hashed from now on.
        if (!h.reading && !u.Password.isEmpty() && !IsPasswordHash(u.Password))
            SetUserPassword(u, u.Password);
        h.L(u.Active);
        h.S(u.Description);
        h.L(u.GroupID);
        h.L(u.ID);
        h.S(u.Login);
        h.S(u.Params);
        h.S(u.Password);
        // Has no place in the stream, so a read sets it itself instead of keeping what the entry
        // held.
        if (h.reading)
            u.LoggedIn = false;
        // A cost no hash of ours has would hold every login attempt for minutes.
        if (h.reading && !PasswordHashCostAcceptable(u.Password))
            h.damaged = true;
    }
    // Nobody could ever log in, and the login window would come back for ever.
    if (h.reading && m.UserCount < 1)
        h.damaged = true;
}

}  // namespace

HeadElementState& HeadElement()
{
    return g_head;
}
void ResetHeadElementState()
{
    g_head = HeadElementState{};
}

QString MakeScriptActionStr()
{
    ActionCall call;
    call.Code = QStringLiteral("script");
    return BuildActionStr(call);
}

// The reading argument goes unused: the Serialize calls take their direction from BeginSerialize,
// which has to run first.
void SerializeFont(bool /*reading*/, FontDef& font)
{
    SerializeBool(font.Bold);
    SerializeBool(font.Italic);
    SerializeStr(font.Name);
    SerializeInt(font.Size);
}

// The loop writes ability100 last, and its presence marks the group as done: with any text in it,
// even 0, the group's own choices stay. Without it, ability0 to ability99 are set to 1 too,
// whatever they held.
void UpgradeGroupAbilities(QString& groupParams)
{
    if (!GetPar(groupParams, QStringLiteral("ability100")).isEmpty())
        return;
    for (int n = 0; n <= 100; ++n)
        SetPar(groupParams, QStringLiteral("ability") + QString::number(n), QStringLiteral("1"));
}

void MakeDefaultUsers(DatabaseDef& db)
{
    ModelState& m = Model();
    m.Groups.assign(2, GroupDef{});
    m.GroupCount = 2;
    m.Groups[0].ID = 1;
    m.Groups[0].Name = GetText(2477, 2);
    m.Groups[0].AccessLevel = 3;
    m.Groups[0].Description = GetText(2477, 3);
    SetPar(m.Groups[0].Params, QStringLiteral("owner"), QStringLiteral("1"));
    m.Groups[1].ID = 2;
    m.Groups[1].Name = GetText(2477, 4);
    m.Groups[1].AccessLevel = 2;
    // Six entries are made but only three are users, so loops must go by UserCount and not by the
    // size of the list.
    m.Users.assign(6, UserDef{});
    m.UserCount = 3;
    for (int i = 0; i < 3; ++i) {
        UserDef& u = m.Users[static_cast<size_t>(i)];
        u.ID = i + 1;
        u.Active = 1;
        // User 1 joins group 1, the owner group with access level 3; users 2 and 3 join group 2
        // with level 2. The number at the end of their logins is the loop index, so user 2 ends in
        // 1 and user 3 in 2.
        u.GroupID = i == 0 ? 1 : 2;
        u.Login = i == 0 ? GetText(2477, 0) : GetText(2477, 1) + QLatin1Char(' ') + QString::number(i);
        u.Description = GetText(2475, i == 0 ? 0 : 1);
    }
    // Both keys are stored one past the last ID given: three users give 4, two groups give 3.
    SetPar(db.Params, QStringLiteral("fmuserlastid"), QString::number(m.UserCount + 1));
    SetPar(db.Params, QStringLiteral("fmgrouplastid"), QString::number(m.GroupCount + 1));
    SetPar(db.Params, QStringLiteral("login_greeting"), GetText(2545, 0));
}

bool SerializeHead(bool reading, DatabaseDef& db)
{
    BeginSerialize(reading);
    // For a read, g_head.HeadVersion must already hold the stored tag, as LoadHeadEl sees to; a
    // stale version would take the wrong branches.
    VersionedStream h{reading, reading ? g_head.HeadVersion : kHeadTag};
    ModelState& m = Model();

    h.L(db.PaneSize1);
    SerializeFont(reading, db.Font1);
    h.L(db.PaneSize4);
    SerializeFont(reading, db.Font2);
    h.L(db.RecycleRootID);
    h.B(db.PasswordSet);
    h.L(db.PasswordCheck);
    h.L(db.FormCount);
    // At most 257 forms: form i lies in slot i + 1, so forms 0 to 256 fill slots 1 to 257 of the
    // 258.
    if (!h.Count(db.FormCount, kFormSlots - 1))
        return false;
    h.L(db.NextFormID);
    h.L(db.Reserved1);
    h.L(db.NextRootID);
    h.L(db.IconCount);
    if (!h.Count(db.IconCount, kFixedTableSlots))
        return false;
    for (int i = 0; i < db.IconCount; ++i) {
        h.L(db.IconIDs[static_cast<size_t>(i)]);
        h.S(db.IconNames[static_cast<size_t>(i)]);
    }

    // The view state has to be in Params before Params is written, and can be taken out only after
    // it is read; hence one call on each side of the transfer.
    if (!reading)
        PutViewFlags(db);
    if (h.From(kHeadV6))
        h.S(db.Params);
    else
        db.Params.clear();
    if (reading)
        TakeViewFlags(db);

    if (h.From(kHeadVA)) {
        h.I(db.ImExCount);
        h.L(db.NextImExID);
        if (!h.Count(db.ImExCount, kFixedTableSlots))
            return false;
        for (int i = 0; i < db.ImExCount; ++i)
            h.S(db.ImExDefs[static_cast<size_t>(i)]);
    } else {
        db.ImExCount = 0;
        db.NextImExID = 1;
    }
    // Nothing uses this text, but it has to be moved to keep the fields after it in place. A save
    // writes it empty.
    if (h.From(kHeadV4)) {
        QString unused;
        h.S(unused);
    }

    if (h.From(kHeadV2)) {
        h.L(db.NextQueryID);
        h.L(db.PictureCount);
        if (!h.Count(db.PictureCount, kFixedTableSlots))
            return false;
        for (int i = 0; i < db.PictureCount; ++i) {
            h.L(db.PictureIds[static_cast<size_t>(i)]);
            h.S(db.PictureNames[static_cast<size_t>(i)]);
            h.S(db.PictureFiles[static_cast<size_t>(i)]);
        }
        h.I(db.Toolbar.ButtonCount);
        if (!h.Count(db.Toolbar.ButtonCount, static_cast<int32_t>(db.Toolbar.Buttons.size())))
            return false;
        for (int i = 0; i < db.Toolbar.ButtonCount; ++i)
            SerializeButton(h, db.Toolbar.Buttons[static_cast<size_t>(i)]);
        SerializeReportTables(h);
        if (h.damaged)
            return false;
        h.I(db.ExpandedCount);
        if (!h.Count(db.ExpandedCount, static_cast<int32_t>(db.ExpandedRoots.size())))
            return false;
        for (int i = 0; i < db.ExpandedCount; ++i)
            h.L(db.ExpandedRoots[static_cast<size_t>(i)]);
        // A V2 head does have report tables in its stream. They are read to get past them and then
        // dropped.
        if (reading && h.v == kHeadV2)
            ResetReportTables();
    } else {
        db.PictureCount = 0;
        db.Toolbar.ButtonCount = 1;
        db.NextQueryID = 1000;
        ResetReportTables();
        db.ExpandedCount = 0;
    }

    // From here on the older heads have the fields too, so these lie outside the version branch
    // above.
    h.I(db.BackupAtOpen);
    h.I(db.Reserved2);
    SerializeQueries(h, db);
    if (h.damaged)
        return false;
    SerializeRuleSets(h);
    if (h.damaged)
        return false;

    if (h.From(kHeadVE)) {
        h.I(m.TimerCount);
        h.L(m.TimerLastID);
        if (!h.Count(m.TimerCount, 32767))
            return false;
        SizeTable(reading, m.Timers, m.TimerCount);
        for (int i = 0; i < m.TimerCount; ++i) {
            TimerDef& t = m.Timers[static_cast<size_t>(i)];
            h.S(t.Script);
            h.B(t.Enabled);
            h.L(t.ID);
            h.S(t.Title);
            h.S(t.Params);
            h.S(t.LastRun);
        }
    } else {
        m.Timers.clear();
        m.TimerCount = 0;
        m.TimerLastID = 1;
    }
    if (h.From(kHeadV10)) {
        h.I(m.UserFunctionCount);
        h.L(m.UserFunctionNextID);
        if (!h.Count(m.UserFunctionCount, 32767))
            return false;
        SizeTable(reading, m.UserFunctions, m.UserFunctionCount);
        for (int i = 0; i < m.UserFunctionCount; ++i) {
            UserFunction& f = m.UserFunctions[static_cast<size_t>(i)];
            h.S(f.Script);
            h.L(f.ID);
            h.S(f.Name);
            h.S(f.Params);
        }
    } else {
        m.UserFunctions.clear();
        m.UserFunctionCount = 0;
        m.UserFunctionNextID = 1;
    }

    if (h.From(kHeadV11)) {
        h.S(db.GlobalVarNames);
    } else {
        // Older heads keep the names under a key of Params, which is already in memory at this
        // point. The flag tells the load that scripts still need converting.
        db.GlobalVarNames = GetPar(db.Params, QStringLiteral("variables"));
        if (reading)
            g_head.VariablesToConvert = true;
    }

    SerializeUsers(h, db);
    if (h.damaged || (reading && SerializeDamaged()))
        return false;
    // Also serves the groups of MakeDefaultUsers, which sets no abilities: they get all of them
    // here.
    for (int i = 0; i < m.GroupCount && i < static_cast<int>(m.Groups.size()); ++i)
        UpgradeGroupAbilities(m.Groups[static_cast<size_t>(i)].Params);
    // GroupIndex is not stored, so it can be worked out only when both groups and users are in
    // memory.
    if (reading)
        RelinkUserGroups();
    return true;
}

// False for a missing element as well as for a damaged body; both show the same message. By then
// db may be partly filled, so a caller must not go on with it.
bool LoadHeadEl(DatabaseDef& db)
{
    int32_t found = 0;
    ffReadElBegin(kHeadElementID, found);
    bool ok = false;
    if (found) {
        int32_t tag = 0;
        ffIn4(tag);
        // Set before the body is read, since SerializeHead picks its branches by HeadVersion.
        // VariablesToConvert is cleared here because SerializeHead only ever sets it.
        g_head.LastElementVersion = tag;
        g_head.HeadVersion = tag;
        g_head.VariablesToConvert = false;
        ok = SerializeHead(true, db);
        ffReadElEnd();
    }
    if (!ok)
        ShowMessage(QStringLiteral("ERROR: Database Head is damaged."), 0, QString());
    return ok;
}

bool SaveHeadEl(DatabaseDef& db)
{
    // A client writes no head itself and reports success, so callers need no case of their own for
    // it.
    if (Model().NetMode == kNetClient)
        return true;
    // The forms element branches on this version too, so from now on it is handled as belonging to
    // a head of the newest version.
    g_head.HeadVersion = kHeadTag;
    // Has to come before the body, which writes ExpandedCount and ExpandedRoots as they stand in
    // db.
    EngineCalls().CollectExpandedRoots(db);
    ffUpdateElBegin();
    ffOut4(kHeadTag);
    SerializeHead(false, db);
    return CheckSaved(ffUpdateElEnd(kHeadElementID));
}

ZYM_REGISTER_RESET(kResetEngine, ResetHeadElementState)
