#include "exchange/import_restore.h"

#include "actions/action_catalogue.h"
#include "common/param_string.h"
#include "data/folder_moves.h"
#include "data/record_relations.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/model/root_walk.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "engine/records/sort_levels.h"
#include "engine/report_model/report_model.h"
#include "exchange/import_state.h"
#include "exchange/import_windows.h"
#include "exchange/script_scan.h"
#include "startup/char_codes.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

void Debug(const QString& text)
{
    ReportEvent(text, QStringLiteral("debug"));
}

int32_t FormPair(int32_t id)
{
    return SortedIdSetFind(ImportNow().ImportFormMap, id, true);
}

QString Num(double v)
{
    return QString::number(ClampedInt64(v));
}

// The paired form's ID for a source form ID; a number beyond 32 bits names no form of the
// source, so the text stays as it is.
std::optional<QString> PairedFormText(const QString& text)
{
    const std::optional<int32_t> id = CheckedInt32(ValD(text));
    if (!id)
        return std::nullopt;
    return Num(FormPair(*id));
}

// One parameter by its type; types of forms only while forms were paired.
QString RestoreParam(int16_t type, const QString& value)
{
    const ImportStateData& s = ImportNow();
    const bool forms = s.ImportFormMap.started != 0;
    switch (type) {
    case 101:
        Debug(QStringLiteral("zymImportRestoreAction - DT_ROOT_ID"));
        if (const std::optional<int32_t> id = CheckedInt32(ValD(value)); id && ValD(value) != 0)
            return Num(MapImportedId(*id));
        return value;
    case 102:
        if (const std::optional<int32_t> id = CheckedInt32(ValD(value));
            id && s.ImportRecordMap.started != 0 && ValD(value) != 0) {
            Debug(QStringLiteral("zymImportRestoreAction - DT_REC_ID"));
            return Num(SortedIdSetFind(s.ImportRecordMap, *id, true));
        }
        return value;
    case 109:
    case 119:
        Debug(QStringLiteral("zymImportRestoreAction - DT_FORMULA, DT_FORMULA_NO_FORM"));
        return EncodeCharCodes(zymImportRestoreMath(DecodeCharCodes(value), false));
    case 120:
    case 125:
    case 126:
        return RestoreRecordSource(value);
    case 130:
        return forms ? RestoreSortString(value) : value;
    case 103:
        return forms ? PairedFormText(value).value_or(value) : value;
    case 116:
        // The form ID stands in the first six characters, padded with blanks; the tail
        // follows from the seventh, so a rewrite keeps the value's length.
        if (forms && value.size() > 5)
            if (const std::optional<QString> paired = PairedFormText(value.left(6)))
                return paired->leftJustified(6, QLatin1Char(' ')) + value.mid(6);
        return value;
    case 108:
    case 112:
    case 113:
    case 114:
    case 121:
    case 123:
    case 132:
    case 133:
    case 143: {
        const qsizetype blank = value.indexOf(QLatin1Char(' '));
        if (!forms || blank < 0)
            return value;
        return value.left(blank + 1) + PairedFormText(value.mid(blank + 1)).value_or(value.mid(blank + 1));
    }
    default:
        return value;
    }
}

}  // namespace

QString zymImportRestoreAction(const QString& action)
{
    Debug(QStringLiteral("zymImportRestoreAction Begin. Size=") + QString::number(action.size()));
    ActionCall call = ParseActionStr(action);
    if (call.Code == QLatin1String("script")) {
        Debug(QStringLiteral("zymImportRestoreAction - Script. Begin"));
        ScriptLines lines;
        if (!ParseScriptText(call.Params[0], lines)) {
            Debug(QStringLiteral("zymImportRestoreAction - Script. Conversion to lines failed"));
            return action;
        }
        for (ScriptLine& line : lines) {
            Debug(QStringLiteral("zymImportRestoreAction - Script. sLine(i).Tip=") +
                  QString::number(line.Kind));
            if (line.Kind == 1) {
                line.ActionText = zymImportRestoreAction(line.ActionText);
            } else if (line.Kind == 2 || line.Kind == 5) {
                RuleSet set = ConditionsFromString(line.ActionText, false);
                zymImportRestoreRuleset(set);
                line.ActionText = ConditionsToString(set);
            }
        }
        call.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
        for (size_t p = 1; p < call.Params.size(); ++p)
            call.Params[p].clear();
        Debug(QStringLiteral("zymImportRestoreAction - Script. End"));
        return BuildActionStr(call);
    }
    const int16_t index = FindActionDefNoCase(call.Code);
    if (index >= 0) {
        const ActionDef& def = ActionCatalogue().ActionDefs[static_cast<size_t>(index)];
        for (int16_t p = 0; p < def.ParamCount && p < static_cast<int16_t>(call.Params.size()); ++p) {
            QString& value = call.Params[static_cast<size_t>(p)];
            if (!value.isEmpty())
                value = RestoreParam(def.ParamType[static_cast<size_t>(p)], value);
        }
    }
    Debug(QStringLiteral("zymImportRestoreAction End. Size=") + QString::number(action.size()));
    return BuildActionStr(call);
}

QString zymImportRestoreMath(const QString& formula, bool useCache)
{
    Debug(QStringLiteral("zymImportRestoreMath Begin"));
    ImportStateData& s = ImportNow();
    if (useCache) {
        if (s.ImportMathUnchanged.contains(QLatin1Char('|') + formula + QLatin1Char('|')))
            return formula;
        for (int32_t i = 0; i < s.ImportMathCount; ++i) {
            if (s.ImportMathFrom[static_cast<size_t>(i)] == formula) {
                Debug(QStringLiteral("zymImportRestoreMath End: Buffer"));
                return s.ImportMathTo[static_cast<size_t>(i)];
            }
        }
    }
    if (!IsMathField(formula)) {
        Debug(QStringLiteral("zymImportRestoreMath End: neIsMath=False"));
        return formula;
    }
    const QString result = ImportWindowCalls().ConvertImportFormula(formula);
    Debug(QStringLiteral("zymImportRestoreMath End"));
    if (useCache) {
        if (result != formula) {
            const size_t at = static_cast<size_t>(s.ImportMathCount);
            s.ImportMathFrom.resize(at + 1);
            s.ImportMathTo.resize(at + 1);
            s.ImportMathFrom[at] = formula;
            s.ImportMathTo[at] = result;
            ++s.ImportMathCount;
        } else {
            s.ImportMathUnchanged += QLatin1Char('|') + formula + QLatin1Char('|');
        }
    }
    return result;
}

void zymImportRestoreRuleset(RuleSet& set)
{
    Debug(QStringLiteral("zymImportRestoreRuleset Begin"));
    set.FormID = FormPair(set.FormID);
    for (RuleCondition& c : set.Conditions) {
        if (c.Value.startsWith(QLatin1Char('6')))
            c.Value = QLatin1Char('6') + EncodeText(zymImportRestoreMath(DecodeText(c.Value.mid(1)), false));
        if (c.FieldID == kCondFormulaField)
            c.FieldText = EncodeText(zymImportRestoreMath(DecodeText(c.FieldText), false));
    }
    Debug(QStringLiteral("zymImportRestoreRuleset End"));
}

QString RestoreRecordSource(const QString& source)
{
    // A folder source only: "9 F " and the folder's ID.
    const QString trimmed = source.trimmed();
    if (!trimmed.startsWith(QLatin1String("9 F ")))
        return source;
    QString idText = trimmed.mid(4);
    const qsizetype semicolon = idText.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        idText = idText.left(semicolon);
    bool ok = false;
    const int32_t id = idText.trimmed().toInt(&ok);
    if (!ok)
        return source;
    return QStringLiteral("9 F ") + QString::number(MapImportedId(id));
}

QString RestoreSortString(const QString& sort)
{
    SortLevels levels = ParseSortString(sort);
    levels.FormID = FormPair(levels.FormID);
    return SortLevelsToString(levels);
}

namespace {

// A link field's relation number and form, from its field ID; false for other fields.
bool SplitLinkField(int32_t fieldID, int32_t& number, int32_t& form)
{
    if (fieldID > -200000)
        return false;
    const int32_t v = -(fieldID + 200000);
    number = v / 100000;
    form = v % 100000;
    return number >= 0 && number <= 9;
}

// The links of an imported record: a list kept under a source form moves to its paired form,
// a linked record that came over too is replaced by its copy, and a link is dropped only when
// its record exists nowhere, never because this user may not see it.
void RestoreRecordLinks(RecordData& record)
{
    const ImportStateData& s = ImportNow();
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> lists;
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int32_t f = 0; f < record.FieldCount; ++f) {
        int32_t number = 0;
        int32_t form = 0;
        if (!SplitLinkField(record.FieldIDs[static_cast<size_t>(f)], number, form))
            continue;
        seen.emplace_back(number, form);
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetLinkIds(record, number, form, count, ids, 0);
        std::vector<int32_t>& into = lists[{number, FormPair(form)}];
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = ids[static_cast<size_t>(i)];
            const int32_t copy = SortedIdSetFind(s.ImportRecordMap, id, false);
            const int32_t now = copy > 0 ? copy : id;
            if (copy <= 0 && !ElTypeIs(id, kRecordTag))
                continue;
            if (std::find(into.begin(), into.end(), now) == into.end())
                into.push_back(now);
        }
    }
    for (const auto& [number, form] : seen) {
        if (lists.count({number, form}) == 0)
            SetLinkIds(record, number, form, {}, 0);
    }
    for (const auto& [key, ids] : lists) {
        std::vector<int32_t> room = ids;
        room.push_back(0);
        SetLinkIds(record, key.first, key.second, room, static_cast<int32_t>(ids.size()));
    }
}

void RestoreImportedRecord(int32_t id)
{
    Debug(QStringLiteral("Checking Record with ID=") + QString::number(id));
    RecordData record;
    neLoadZqRec(id, record, true, true);
    if (record.ID <= 0)
        return;
    RestoreRecordLinks(record);
    const int32_t index = GetFormIndex(record.FormID);
    if (index >= 0) {
        const FormDef& form = Model().Forms[index];
        for (const ElementDef& e : form.Elements) {
            if (e.Kind != 3 || GetParLong(e.Params, QStringLiteral("doing")) != 3)
                continue;
            const QString value = zqGetData(record, e.ID);
            const std::optional<int32_t> id = CheckedInt32(ValD(value));
            if (!value.isEmpty() && id)
                SetFieldData(record, e.ID,
                             QString::number(SortedIdSetFind(ImportNow().ImportRecordMap, *id, true)), true,
                             false);
        }
    }
    for (int32_t f = 0; f < record.FieldCount; ++f) {
        QString& value = record.ValueRef(static_cast<size_t>(f));
        if (IsMathField(value))
            value = zymImportRestoreMath(value, true);
    }
    record.Changed = true;
    SaveRecEl(record, -1);
}

void RestoreImportedForm(FormDef& form)
{
    Debug(QStringLiteral("Fixing IDs in Form. FormID=") + QString::number(form.ID));
    for (ElementDef& e : form.Elements) {
        const int32_t root = CheckedInt32(ValD(GetPar(e.Params, QStringLiteral("rel_root")))).value_or(0);
        if (root > 0)
            SetPar(e.Params, QStringLiteral("rel_root"), QString::number(MapImportedId(root)));
        const auto repoint = [&e](const QString& key) {
            const QString value = GetPar(e.Params, key);
            if (!value.isEmpty())
                if (const std::optional<QString> paired = PairedFormText(value))
                    SetPar(e.Params, key, *paired);
        };
        if (e.Kind == 9) {
            repoint(QStringLiteral("rel_rectype"));
            repoint(QStringLiteral("ts_form_id"));
        } else if (e.Kind == 3 && ValD(GetPar(e.Params, QStringLiteral("doing"))) == 3) {
            repoint(QStringLiteral("rel_rectype"));
        }
    }
    for (QString& text : form.ListTexts)
        text = zymImportRestoreMath(text, false);
}

void Progress(double percent, const QString& text)
{
    StartupCalls().ShowProgress(QString::number(ClampedInt32(percent)), text, false);
}

void RebuildTargetPaths()
{
    ImportStateData& s = ImportNow();
    s.ImportTargetPaths.clear();
    ForEachFolderBelowTop([&s](const RootData& root) {
        SetPar(s.ImportTargetPaths, GetRootPath(root.ID, true), QString::number(root.ID));
    });
}

}  // namespace

void zymImportRestoreRelations()
{
    ImportStateData& s = ImportNow();
    ModelState& m = Model();
    Progress(1, QStringLiteral("12Restoring Relations..."));
    RebuildTargetPaths();
    Debug(QStringLiteral("zymImportRestoreRelations Begin"));
    ScriptWalkStart start;
    start.OnlyImported = true;
    start.Queries = s.Queries;
    start.Forms = s.Forms;
    start.Parsers = s.Parsers;
    start.Timers = s.Timers;
    start.UserFunctions = s.UserFunctions;
    start.ImExDefs = s.ImExDefs;
    start.Roots = s.Roots;
    start.ToolbarDone = s.ImportToolbarDone;
    ForEachScript(QStringLiteral("restore_relations"), QString(), start);
    Debug(QStringLiteral("Fixing IDs in queries"));
    DatabaseDef& db = m.DatabaseNow;
    for (int32_t q = 0; q < db.QueryCount; ++q) {
        QueryDef& query = db.Queries[static_cast<size_t>(q)];
        if (s.Queries.count(query.ID) == 0)
            continue;
        const int32_t folder = GetParLong(query.Params, QStringLiteral("folder"));
        if (folder > 0)
            SetPar(query.Params, QStringLiteral("folder"), QString::number(MapImportedId(folder)));
        SetPar(query.Params, QStringLiteral("sort"),
               RestoreSortString(GetPar(query.Params, QStringLiteral("sort"))));
    }
    Debug(QStringLiteral("Fixing IDs in reports"));
    ReportTablesState& reports = ReportTables();
    for (int32_t a = 0; a < reports.AreaCount && a < static_cast<int32_t>(reports.Areas.size()); ++a) {
        ReportArea& area = reports.Areas[static_cast<size_t>(a)];
        if (s.ReportAreas.count(area.ID) == 0)
            continue;
        const int used = UsedElements(area);
        for (int e = 0; e < used; ++e) {
            QString& formula = area.Elements[static_cast<size_t>(e)].Formula;
            formula = zymImportRestoreMath(formula, false);
        }
    }
    for (int32_t i = 0; i < db.FormCount; ++i) {
        if (s.Forms.count(m.Forms[i].ID) > 0)
            RestoreImportedForm(m.Forms[i]);
        Progress(5 + 15.0 * i / db.FormCount, QString());
    }
    Debug(QStringLiteral("Fixing IDs in zqRuleSetN"));
    RuleSetState& rules = RuleSetTable();
    for (int32_t r = 0; r < rules.RuleSetCount && r < static_cast<int32_t>(rules.RuleSets.size()); ++r) {
        RuleSet& set = rules.RuleSets[static_cast<size_t>(r)];
        if (s.RuleSets.count(set.ID) > 0)
            zymImportRestoreRuleset(set);
    }
    for (const auto& block : s.ImportRootMap.blocks) {
        for (const SortedIdEntry& pair : block) {
            if (pair.value <= 0)
                continue;
            RootData root;
            LoadRootEl(pair.value, root, 0, true);
            for (int k = 0; k <= 8; ++k) {
                const QString key = QStringLiteral("cd_ds_src") + QString::number(k);
                const QString value = GetPar(root.Params, key);
                if (!value.isEmpty())
                    SetPar(root.Params, key, RestoreRecordSource(value));
            }
            const QString recs = GetPar(root.Params, QStringLiteral("xcal_recs"));
            if (!recs.isEmpty())
                SetPar(root.Params, QStringLiteral("xcal_recs"), RestoreRecordSource(recs));
            SaveRootEl(pair.value, root, false);
        }
    }
    Progress(20, QStringLiteral("12Checking records..."));
    Debug(QStringLiteral("Fixing IDs in records"));
    const size_t blocks = s.ImportRecordMap.blocks.size();
    for (size_t b = 0; b < blocks; ++b) {
        const auto& block = s.ImportRecordMap.blocks[b];
        for (size_t k = 0; k < block.size(); ++k) {
            Progress(20 + 70.0 * static_cast<double>(k) / static_cast<double>(block.size()),
                     QStringLiteral("Tree ") + QString::number(b + 1) + QLatin1Char('/') +
                         QString::number(blocks));
            if (block[k].value > 0)
                RestoreImportedRecord(block[k].value);
        }
    }
    Debug(QStringLiteral("zymImportRestoreRelations End"));
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}
