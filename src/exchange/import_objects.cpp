// The import steps that copy report styles, output templates, queries, parse templates,
// definitions, timers, user functions and global variable names from another database.
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_module.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/report_model/report_model.h"
#include "exchange/database_import.h"
#include "exchange/import_state.h"
#include "exchange/import_step_batch.h"
#include "exchange/import_steps.h"
#include "exchange/import_windows.h"
#include "exchange/text_outputs.h"
#include "exchange/parse_templates.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxDefinitions = 257;  // slots 0 to 256
// The file keeps the template slots 0 to the count, so the list holds one template fewer.
constexpr int kMaxParseTemplates = kFixedTableSlots - 1;

// The own form paired with the source form; -1 when it has none.
int32_t PairedForm(int32_t sourceFormID)
{
    return SortedIdSetFind(ImportNow().ImportFormMap, sourceFormID, false);
}

// The own form paired with the source form; the ID itself when it has none.
int32_t PairedOrSame(int32_t sourceFormID)
{
    return SortedIdSetFind(ImportNow().ImportFormMap, sourceFormID, true);
}

enum class SameIdAnswer { AddNew = 0, Replace = 1, Cancelled = -1 };

// The two-choice question for an object of the same ID here: its text group names the object
// here in item 0 and the source object in items 1 and 2.
SameIdAnswer AskSameId(int group, const QString& ownName, const QString& sourceName)
{
    const int32_t answer = ImportWindowCalls().InputValue(ReplaceStar(GetText(group, 0), ownName),
                                                          ReplaceStar(GetText(group, 1), sourceName),
                                                          ReplaceStar(GetText(group, 2), sourceName));
    if (answer == 0)
        return SameIdAnswer::AddNew;
    if (answer == 1)
        return SameIdAnswer::Replace;
    return SameIdAnswer::Cancelled;
}

// Parse templates and definitions are parameter strings found by their "id".
int32_t EntryIndex(const std::vector<QString>& entries, int16_t count, int32_t id)
{
    const int n = std::min<int>(count, static_cast<int>(entries.size()));
    for (int i = 0; i < n; ++i) {
        if (GetParLong(entries[static_cast<size_t>(i)], QStringLiteral("id")) == id)
            return i;
    }
    return -1;
}

int32_t FunctionIndex(int32_t id)
{
    const ModelState& m = Model();
    const int n = std::min<int>(m.UserFunctionCount, static_cast<int>(m.UserFunctions.size()));
    for (int i = 0; i < n; ++i) {
        if (m.UserFunctions[static_cast<size_t>(i)].ID == id)
            return i;
    }
    return -1;
}

bool AskWholeList(bool silent, int group, int item)
{
    return silent || ShowMessage(GetText(group, item), kMsgYesNo + kMsgQuestion) == kMsgYes;
}

void MarkAllStylesAndAreas()
{
    ImportStateData& s = ImportNow();
    const ReportTablesState& rt = ReportTables();
    for (int32_t i = 0; i < rt.StyleCount && i < static_cast<int32_t>(rt.Styles.size()); ++i)
        s.ReportStyles.insert(rt.Styles[static_cast<size_t>(i)].ID);
    for (int32_t i = 0; i < rt.AreaCount && i < static_cast<int32_t>(rt.Areas.size()); ++i)
        s.ReportAreas.insert(rt.Areas[static_cast<size_t>(i)].ID);
}

}  // namespace

bool ImportReportStyles(const QString& sourcePath, int32_t styleID, bool noFormMapping, bool silent)
{
    ReportTablesState& rt = ReportTables();
    ReportStyle style;
    std::array<ReportArea, kAreaRoles> areas;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        if (styleID == -1)
            styleID = ImportWindowCalls().ChooseReportStyle(-1);
        const std::optional<int32_t> index = styleID == -1 ? std::nullopt : FindRSIndex(styleID);
        if (!index)
            return false;
        style = rt.Styles[static_cast<size_t>(*index)];
        for (int a = 0; a < kAreaRoles; ++a) {
            const std::optional<int32_t> at = FindAreaIndex(style.AreaIDs[static_cast<size_t>(a)]);
            if (at)
                areas[static_cast<size_t>(a)] = rt.Areas[static_cast<size_t>(*at)];
            else
                areas[static_cast<size_t>(a)].ID = style.AreaIDs[static_cast<size_t>(a)];
            CollectAreaPictures(areas[static_cast<size_t>(a)]);
        }
    }
    int32_t target = 0;
    if (!noFormMapping) {
        target = PairedForm(areas[0].FormID);
        if (target == -1) {
            DropPendingImports();
            ShowMessage(GetText(1830, 0), kMsgExclamation);
            return false;
        }
    }
    ImportStepBatch batch;
    ImportStateData& s = ImportNow();
    const int32_t ownIndex = FindRSIndex(style.ID, true).value_or(-1);
    bool replace = false;
    if (ownIndex >= 0 && rt.Styles[static_cast<size_t>(ownIndex)].AreaIDs == style.AreaIDs && !silent) {
        replace = AskSameId(1844, rt.Styles[static_cast<size_t>(ownIndex)].Name, style.Name) ==
                  SameIdAnswer::Replace;
    }
    if (replace) {
        // The source's areas as they are, form references included.
        for (int a = 0; a < kAreaRoles; ++a) {
            const std::optional<int32_t> at = FindAreaIndex(style.AreaIDs[static_cast<size_t>(a)]);
            if (!at)
                continue;
            rt.Areas[static_cast<size_t>(*at)] = areas[static_cast<size_t>(a)];
            s.ReportAreas.insert(areas[static_cast<size_t>(a)].ID);
        }
        rt.Styles[static_cast<size_t>(ownIndex)] = style;
        s.ReportStyles.insert(style.ID);
    } else {
        const int32_t index = CreateRS(target, QString());
        ReportStyle& added = rt.Styles[static_cast<size_t>(index)];
        const int32_t newID = added.ID;
        added = style;
        added.ID = newID;
        SetPar(added.Pars, QStringLiteral("formid"), QString::number(target));
        s.ReportStyles.insert(newID);
        for (int a = 0; a < kAreaRoles; ++a) {
            ReportArea& area = rt.Areas[static_cast<size_t>(rt.AreaCount - kAreaRoles + a)];
            const int32_t areaID = area.ID;
            added.AreaIDs[static_cast<size_t>(a)] = areaID;
            area = areas[static_cast<size_t>(a)];
            area.ID = areaID;
            area.FormID = target;
            const int used = UsedElements(area);
            for (int e = 0; e < used; ++e) {
                QString& pars = area.Elements[static_cast<size_t>(e)].Pars;
                const int32_t form = GetParLong(pars, QStringLiteral("ts_form_id"));
                if (form > 0)
                    SetPar(pars, QStringLiteral("ts_form_id"), QString::number(PairedOrSame(form)));
            }
            s.ReportAreas.insert(areaID);
        }
    }
    ImportPendingPictures();
    return batch.Commit();
}

bool ImportAllReportStyles(const QString& sourcePath, bool silent)
{
    if (!AskWholeList(silent, 338, 0))
        return false;
    ReportTablesState copy;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        ReportEvent(QStringLiteral("Importing All Printing"), QStringLiteral("debug"));
        copy = ReportTables();
        for (int32_t a = 0; a < copy.AreaCount && a < static_cast<int32_t>(copy.Areas.size()); ++a)
            CollectAreaPictures(copy.Areas[static_cast<size_t>(a)]);
    }
    ImportStepBatch batch;
    ReportTablesState& rt = ReportTables();
    rt = std::move(copy);
    for (int32_t i = rt.StyleCount - 1; i >= 0; --i) {
        if (i < static_cast<int32_t>(rt.Styles.size()) &&
            !FormExists(GetParLong(rt.Styles[static_cast<size_t>(i)].Pars, QStringLiteral("formid"))))
            DeleteRS(i);
    }
    // The whole list is new: the restore re-points all of it.
    MarkAllStylesAndAreas();
    ImportPendingPictures();
    SaveDB();
    batch.Commit();
    return false;
}

bool ImportOutputTemplates(const QString& sourcePath)
{
    ModelState& m = Model();
    TextOutTemplate picked;
    int32_t sourceFormID = -1;
    QString targetRef;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        const QString ref = ImportWindowCalls().ChooseOutputTemplate();
        if (ref.isEmpty())
            return false;
        int16_t index = -1;
        ParseFormItemRef(ref, sourceFormID, index);
        const int16_t formIndex = GetFormItemRefFormIndex(ref);
        if (index < 0 || formIndex < 0)
            return false;
        picked = m.Forms[formIndex].Templates[static_cast<size_t>(index)];
        targetRef = MakeFormItemRef(PairedOrSame(sourceFormID), picked.ID);
    }
    const int32_t target = PairedForm(sourceFormID);
    if (target == -1) {
        ShowMessage(GetText(1835, 0), kMsgExclamation);
        return false;
    }
    const int16_t formIndex = GetFormItemRefFormIndex(targetRef);
    if (formIndex < 0)
        return false;
    bool replace = false;
    bool newID = false;
    if (IsValidFormItemRef(targetRef)) {
        const TextOutTemplate& own =
            m.Forms[formIndex].Templates[static_cast<size_t>(GetFormItemRefIndex(targetRef))];
        switch (AskSameId(1836, own.Name, picked.Name)) {
        case SameIdAnswer::Cancelled:
            return false;
        case SameIdAnswer::Replace:
            replace = true;
            break;
        case SameIdAnswer::AddNew:
            newID = true;
            break;
        }
    }
    ImportStepBatch batch;
    FormDef& form = m.Forms[formIndex];
    if (replace) {
        form.Templates[static_cast<size_t>(GetFormItemRefIndex(targetRef))] = picked;
    } else {
        AddOutputTemplate(formIndex, picked.Kind);
        TextOutTemplate& added = form.Templates[static_cast<size_t>(form.TemplateCount - 1)];
        const int32_t given = added.ID;
        added = picked;
        if (newID)
            added.ID = given;
        if (picked.ID >= form.NextTemplateID)
            form.NextTemplateID = picked.ID + 1;
    }
    batch.Commit();
    return false;
}

bool ImportQueries(const QString& sourcePath)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    RuleSetState& rules = RuleSetTable();
    QueryDef query;
    RuleSet set;
    bool hasSet = false;
    {
        ImportSourceSwitch source(sourcePath);
        const int16_t slot = [&]() -> int16_t {
            if (!source.Opened())
                return -1;
            const int32_t id = ImportWindowCalls().ChooseQuery(0);
            return id > 0 ? FindQueryIndex(id, true) : -1;
        }();
        if (slot < 0) {
            source.Close();
            ImportWindowCalls().BuildQueryMenu();
            return false;
        }
        query = db.Queries[static_cast<size_t>(slot)];
        const int16_t setIndex = FindRuleSetIndex(query.RuleSetID);
        if (setIndex >= 0) {
            set = rules.RuleSets[static_cast<size_t>(setIndex)];
            hasSet = true;
        }
    }
    const int32_t target = PairedForm(query.FormID);
    if (target == -1) {
        ShowMessage(GetText(1820, 0), kMsgExclamation);
        return false;
    }
    query.FormID = target;
    SetPar(query.Params, QStringLiteral("ts_form_id"), QString::number(target));
    const int16_t own = FindQueryIndex(query.ID, true);
    SameIdAnswer answer = SameIdAnswer::AddNew;
    if (own >= 0)
        answer = AskSameId(1821, db.Queries[static_cast<size_t>(own)].Name, query.Name);
    if (answer == SameIdAnswer::Cancelled) {
        ImportWindowCalls().BuildQueryMenu();
        return false;
    }
    if (answer == SameIdAnswer::AddNew && db.QueryCount >= kQuerySlots) {
        ShowMessage(ReplaceStar(GetText(1820, 1), QString::number(kQuerySlots)), kMsgExclamation);
        ImportWindowCalls().BuildQueryMenu();
        return false;
    }
    ImportStepBatch batch;
    ImportStateData& s = ImportNow();
    if (answer == SameIdAnswer::Replace)
        DeleteRuleSet(db.Queries[static_cast<size_t>(own)].RuleSetID);
    // A rule set of its own, always new; a source query without one keeps the fresh empty one.
    const int32_t setID = AddRuleSet(target);
    if (hasSet) {
        RuleSet& fresh = rules.RuleSets[static_cast<size_t>(FindRuleSetIndex(setID))];
        fresh = set;
        fresh.ID = setID;
    }
    query.RuleSetID = setID;
    s.RuleSets.insert(setID);
    if (answer == SameIdAnswer::Replace) {
        db.Queries[static_cast<size_t>(own)] = query;
    } else {
        if (db.NextQueryID < query.ID + 1)
            db.NextQueryID = query.ID + 1;
        if (own >= 0)
            query.ID = db.NextQueryID++;
        db.Queries[static_cast<size_t>(db.QueryCount)] = query;
        ++db.QueryCount;
    }
    s.Queries.insert(query.ID);
    const bool kept = batch.Commit();
    ImportWindowCalls().BuildQueryMenu();
    return kept;
}

bool ImportParseTemplates(const QString& sourcePath, int32_t templateID)
{
    DatabaseDef& db = Model().DatabaseNow;
    QString picked;
    {
        ImportSourceSwitch source(sourcePath);
        int32_t index = -1;
        if (source.Opened()) {
            if (templateID == -1)
                templateID = ImportWindowCalls().ChooseParseTemplate();
            if (templateID > 0)
                index = EntryIndex(db.Parsers, db.ParserCount, templateID);
        }
        if (index < 0) {
            source.Close();
            ImportWindowCalls().BuildQueryMenu();
            return false;
        }
        picked = db.Parsers[static_cast<size_t>(index)];
    }
    const int32_t target = PairedForm(GetParLong(picked, QStringLiteral("form_id")));
    if (target == -1) {
        ShowMessage(GetText(1840, 0), kMsgExclamation);
        return false;
    }
    SetPar(picked, QStringLiteral("form_id"), QString::number(target));
    const QString name = GetPar(picked, QStringLiteral("name"));
    const int32_t own = EntryIndex(db.Parsers, db.ParserCount, GetParLong(picked, QStringLiteral("id")));
    SameIdAnswer answer = SameIdAnswer::AddNew;
    if (own >= 0)
        answer = AskSameId(1841, GetPar(db.Parsers[static_cast<size_t>(own)], QStringLiteral("name")), name);
    if (answer == SameIdAnswer::Cancelled) {
        ImportWindowCalls().BuildQueryMenu();
        return false;
    }
    if (answer == SameIdAnswer::AddNew && db.ParserCount >= kMaxParseTemplates) {
        ShowMessage(ReplaceStar(GetText(1840, 1), QString::number(kMaxParseTemplates)), kMsgExclamation);
        ImportWindowCalls().BuildQueryMenu();
        return false;
    }
    ImportStepBatch batch;
    bool done = true;
    if (answer == SameIdAnswer::Replace) {
        db.Parsers[static_cast<size_t>(own)] = picked;
    } else {
        // The template comes in whole and takes the new ID the list gives it.
        done = AddParseTemplate(target, picked);
        if (done)
            picked = db.Parsers[static_cast<size_t>(db.ParserCount - 1)];
        else
            ShowMessage(ReplaceStar(GetText(1840, 1), QString::number(db.ParserCount)), kMsgExclamation);
    }
    if (done)
        ImportNow().Parsers.insert(GetParLong(picked, QStringLiteral("id")));
    done = batch.Commit() && done;
    ImportWindowCalls().BuildQueryMenu();
    return done;
}

bool ImportExchangeDefinitions(const QString& sourcePath, bool importFlag)
{
    DatabaseDef& db = Model().DatabaseNow;
    QString picked;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        const int32_t id = ImportWindowCalls().ChooseImportDefinition(importFlag);
        const int32_t index = id > 0 ? EntryIndex(db.ImExDefs, db.ImExCount, id) : -1;
        if (index < 0)
            return false;
        picked = db.ImExDefs[static_cast<size_t>(index)];
    }
    const int32_t own = EntryIndex(db.ImExDefs, db.ImExCount, GetParLong(picked, QStringLiteral("id")));
    SameIdAnswer answer = SameIdAnswer::AddNew;
    if (own >= 0)
        answer = AskSameId(1829, GetPar(db.ImExDefs[static_cast<size_t>(own)], QStringLiteral("name")),
                           GetPar(picked, QStringLiteral("name")));
    if (answer == SameIdAnswer::Cancelled)
        return false;
    if (answer == SameIdAnswer::AddNew && db.ImExCount >= kMaxDefinitions) {
        ShowMessage(GetText(353, 3), kMsgExclamation);
        return false;
    }
    ImportStepBatch batch;
    if (answer == SameIdAnswer::Replace) {
        db.ImExDefs[static_cast<size_t>(own)] = picked;
    } else {
        ++db.NextImExID;
        SetPar(picked, QStringLiteral("id"), QString::number(db.NextImExID));
        db.ImExDefs[static_cast<size_t>(db.ImExCount)] = picked;
        ++db.ImExCount;
    }
    ImportNow().ImExDefs.insert(GetParLong(picked, QStringLiteral("id")));
    return batch.Commit();
}

bool ImportTimers(const QString& sourcePath, int32_t& timerID)
{
    ModelState& m = Model();
    TimerDef picked;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        if (timerID == -1)
            timerID = ImportWindowCalls().ChooseTimer(-1);
        const int16_t index = timerID >= 1 ? FindTimerIndex(timerID) : -1;
        if (index < 0)
            return false;
        picked = m.Timers[static_cast<size_t>(index)];
    }
    const int16_t own = FindTimerIndex(picked.ID);
    SameIdAnswer answer = SameIdAnswer::AddNew;
    if (own >= 0)
        answer = AskSameId(1843, m.Timers[static_cast<size_t>(own)].Title, picked.Title);
    if (answer == SameIdAnswer::Cancelled)
        return false;
    ImportStepBatch batch;
    if (answer == SameIdAnswer::Replace) {
        m.Timers[static_cast<size_t>(own)] = picked;
    } else {
        // A timer always gets a new ID.
        const int32_t id = AddTimer();
        picked.ID = id;
        m.Timers[static_cast<size_t>(m.TimerCount - 1)] = picked;
        timerID = id;
    }
    ImportNow().Timers.insert(picked.ID);
    return batch.Commit();
}

bool ImportUserFunctions(const QString& sourcePath, int32_t& functionID)
{
    ModelState& m = Model();
    UserFunction picked;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        if (functionID == -1)
            functionID = ImportWindowCalls().SelectScript(-1);
        const int32_t index = functionID >= 1 ? FunctionIndex(functionID) : -1;
        if (index < 0)
            return false;
        picked = m.UserFunctions[static_cast<size_t>(index)];
    }
    const int32_t own = FunctionIndex(picked.ID);
    SameIdAnswer answer = SameIdAnswer::AddNew;
    if (own >= 0)
        answer = AskSameId(1828, m.UserFunctions[static_cast<size_t>(own)].Name, picked.Name);
    if (answer == SameIdAnswer::Cancelled)
        return false;
    ImportStepBatch batch;
    if (answer == SameIdAnswer::Replace) {
        m.UserFunctions[static_cast<size_t>(own)] = picked;
    } else {
        AddUserFunction();
        UserFunction& added = m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)];
        const int32_t given = added.ID;
        added = picked;
        if (own >= 0) {
            added.ID = given;
        } else if (m.UserFunctionNextID < picked.ID + 2) {
            // A free source ID stays; the next ID keeps clear of it.
            m.UserFunctionNextID = picked.ID + 2;
        }
        // The caller gets the ID the function has here.
        functionID = added.ID;
        picked.ID = added.ID;
    }
    ImportNow().UserFunctions.insert(picked.ID);
    return batch.Commit();
}

bool ImportAllQueries(const QString& sourcePath, bool silent)
{
    if (!AskWholeList(silent, 338, 1))
        return false;
    DatabaseDef& db = Model().DatabaseNow;
    std::vector<QueryDef> queries;
    int32_t nextID = 0;
    RuleSetState rules;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        ReportEvent(QStringLiteral("Importing All Queries"), QStringLiteral("debug"));
        queries.assign(db.Queries.begin(),
                       db.Queries.begin() + std::clamp<int>(db.QueryCount, 0, kQuerySlots));
        nextID = db.NextQueryID;
        rules = RuleSetTable();
    }
    ImportStepBatch batch;
    ImportStateData& s = ImportNow();
    db.QueryCount = static_cast<int16_t>(queries.size());
    db.NextQueryID = nextID;
    for (size_t q = 0; q < queries.size(); ++q) {
        db.Queries[q] = queries[q];
        s.Queries.insert(queries[q].ID);
    }
    rules.RuleSets.resize(static_cast<size_t>(std::max<int16_t>(rules.RuleSetCount, 0)) + 2);
    RuleSetTable() = rules;
    for (int16_t r = 0; r < rules.RuleSetCount; ++r)
        s.RuleSets.insert(rules.RuleSets[static_cast<size_t>(r)].ID);
    SaveDB();
    batch.Commit();
    ImportWindowCalls().BuildQueryMenu();
    return false;
}

bool ImportAllUserFunctions(const QString& sourcePath, bool silent)
{
    if (!AskWholeList(silent, 1827, 3))
        return false;
    ModelState& m = Model();
    std::vector<UserFunction> functions;
    int16_t count = 0;
    int32_t nextID = 1;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        functions = m.UserFunctions;
        count = m.UserFunctionCount;
        nextID = m.UserFunctionNextID;
    }
    ImportStepBatch batch;
    m.UserFunctions = std::move(functions);
    m.UserFunctionCount = count;
    m.UserFunctionNextID = nextID;
    for (int16_t f = 0; f < count && f < static_cast<int16_t>(m.UserFunctions.size()); ++f)
        ImportNow().UserFunctions.insert(m.UserFunctions[static_cast<size_t>(f)].ID);
    batch.Commit();
    return false;
}

bool ImportGlobalVariables(const QString& sourcePath, bool silent)
{
    if (!AskWholeList(silent, 1827, 2))
        return false;
    QString names;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        names = Model().DatabaseNow.GlobalVarNames;
    }
    ImportStepBatch batch;
    Model().DatabaseNow.GlobalVarNames = names;
    PrepareGlobalVars();
    batch.Commit();
    return false;
}
