#include "exchange/import_restore.h"

#include "actions/action_catalogue.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "engine/records/sort_levels.h"
#include "exchange/import_state.h"
#include "exchange/import_windows.h"
#include "exchange/script_scan.h"
#include "startup/char_codes.h"
#include "startup/event_report.h"
#include "startup/text_services.h"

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
    return QString::number(static_cast<int64_t>(v));
}

// One parameter by its type; types of forms only while forms were paired.
QString RestoreParam(int16_t type, const QString& value)
{
    const ImportStateData& s = ImportNow();
    const bool forms = s.ImportFormMap.started != 0;
    switch (type) {
    case 101:
        Debug(QStringLiteral("zymImportRestoreAction - DT_ROOT_ID"));
        if (ValD(value) != 0)
            return Num(MapImportedId(static_cast<int32_t>(ValD(value))));
        return value;
    case 102:
        if (s.ImportRecordMap.started != 0 && ValD(value) != 0) {
            Debug(QStringLiteral("zymImportRestoreAction - DT_REC_ID"));
            return Num(SortedIdSetFind(s.ImportRecordMap, static_cast<int32_t>(ValD(value)), true));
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
        return forms ? Num(FormPair(static_cast<int32_t>(ValD(value)))) : value;
    case 116:
        // The form ID stands in the first six characters, padded with blanks; the tail
        // follows from the seventh, so a rewrite keeps the value's length.
        if (forms && value.size() > 5)
            return Num(FormPair(static_cast<int32_t>(ValD(value.left(6)))))
                       .leftJustified(6, QLatin1Char(' ')) +
                   value.mid(6);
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
        return value.left(blank + 1) + Num(FormPair(static_cast<int32_t>(ValD(value.mid(blank + 1)))));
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
