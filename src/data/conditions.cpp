// Condition lists: editing by insert and delete, and the display texts of a condition.
#include "data/conditions.h"
#include "startup/event_report.h"

#include "data/data_hooks.h"
#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "engine/records/math_value.h"
#include "engine/records/record_store.h"
#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "data/record_title.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <cmath>
#include <utility>

namespace {

// Fills placeholders in one pass, so that a filled-in text is never searched again.
QString FillPlaceholders(const QString& templ, const std::vector<std::pair<QString, QString>>& fills)
{
    QString out;
    out.reserve(templ.size());
    int i = 0;
    while (i < templ.size()) {
        bool matched = false;
        if (templ[i] == QLatin1Char('[')) {
            for (const auto& [key, value] : fills) {
                if (QStringView(templ).mid(i, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
                    out += value;
                    i += static_cast<int>(key.size());
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            out += templ[i++];
    }
    return out;
}

}  // namespace

bool InsertCondition(RuleSet& set, int16_t& editorMode, int32_t& templateIndex, int32_t& position,
                     bool noEdit)
{
    if (set.Count >= kMaxEditedConditions) {
        ShowMessage(ReplaceStar(GetText(1212, 4), QString::number(kMaxEditedConditions)), kMsgExclamation,
                    QString());
        return false;
    }
    EnsureConditionCapacity(set, set.Count + 2);
    RuleCondition added;
    if (templateIndex >= 0 && templateIndex < static_cast<int32_t>(set.Conditions.size()))
        added = ConditionAt(set, templateIndex);
    else
        added.FieldID = kCondNotChosen;
    if (!noEdit) {
        bool ok = false;
        RuleCondition edited = DataCalls().EditRule(added, GetFormIndex(set.FormID), editorMode, ok);
        if (!ok)
            return false;
        added = std::move(edited);
    }
    if (position > set.Count - 1)
        position = set.Count - 1;
    if (position < -1)
        position = -1;
    for (int j = set.Count - 1; j > position; --j)
        ConditionAt(set, j + 1) = ConditionAt(set, j);
    ConditionAt(set, position + 1) = added;
    ++set.Count;
    return true;
}

bool DeleteCondition(RuleSet& set, int16_t index)
{
    if (set.Count <= 0)
        return false;
    if (index >= 0)
        for (int j = index; j < set.Count - 1; ++j)
            ConditionAt(set, j) = ConditionAt(set, j + 1);
    --set.Count;
    return true;
}

QString GetIndent(int32_t level, int32_t repeatCount, const QString& piece)
{
    if (repeatCount > 0) {
        QString s = GetIndent(level, 0, QString());
        for (int i = 0; i < repeatCount; ++i)
            s += piece + QStringLiteral("  ");
        return s;
    }
    return level > 0 ? QString(3 * level, QLatin1Char(' ')) : QString();
}

QString OperatorText(int16_t op)
{
    QString s;
    if (op < 0)
        s = GetText(1250, 1) + QLatin1Char(' ');
    const int a = std::abs(static_cast<int>(op));
    s += a >= 50 ? GetText(1225, a - 50) : GetText(1210, a - 1);
    return s;
}

QString ValueRefText(int32_t formID, const QString& value)
{
    const int kind = value.isEmpty() ? 0 : ClampedInt32(ValD(value.left(1)));
    const QString rest = value.mid(1);
    QString display;
    QString second;
    switch (kind) {
    case 0:
    case 1:
    case 2:
        display = rest;
        break;
    case 3:
        display = GetElementName(ConditionLong(rest), formID);
        break;
    case 4: {
        const int amp = static_cast<int>(rest.indexOf(QLatin1Char('&')));
        if (amp >= 0) {
            const int32_t form = ConditionLong(rest.left(amp));
            display = GetElementName(ConditionLong(rest.mid(amp + 1)), form);
            const int32_t fi = GetFormIndex(form);
            second = fi >= 0 ? Model().Forms[fi].Name : QString();
        }
        break;
    }
    case 5: {
        const QStringList p = rest.split(QLatin1Char('&'));
        if (p.size() >= 3) {
            const int32_t rec = ConditionLong(p[0]);
            const int32_t form = ConditionLong(p[1]);
            const int32_t fieldId = ConditionLong(p.mid(2).join(QLatin1Char('&')));
            if (IsRecAvailable(rec) && fieldId > 0) {
                RecordData r;
                neLoadZqRec(rec, r, false, false);
                display = GetElementName(fieldId, form);
                second = GetRecordTitle(r);
            }
        }
        break;
    }
    case 6:
        try {
            display = GetMathSourceText(DecodeText(rest));
        } catch (...) {
            ReportCaughtError(QStringLiteral("conditions"));
            display.clear();
        }
        break;
    default:
        break;
    }
    return FillPlaceholders(GetText(1271, kind),
                            {{QStringLiteral("[*]"), display}, {QStringLiteral("[*2]"), second}});
}

QString ConditionText(int32_t formID, const RuleCondition& condition)
{
    QString fieldPart;
    if (condition.FieldID >= 1)
        fieldPart = QLatin1Char('[') + GetElementName(condition.FieldID, formID) + QLatin1Char(']');
    else if (condition.FieldID == kCondVariableField)
        fieldPart = VarRef(condition.FieldText);
    else if (condition.FieldID == kCondFormulaField)
        fieldPart = GetMathSourceText(DecodeText(condition.FieldText));
    return FillPlaceholders(GetText(1270, 0),
                            {{QStringLiteral("[*1]"), fieldPart},
                             {QStringLiteral("[*2]"), OperatorText(condition.Operator)},
                             {QStringLiteral("[*3]"), ValueRefText(formID, condition.Value)}});
}
