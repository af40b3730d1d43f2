// The stored text form of condition lists (current and older) and the conversion of older
// lists.
#include "engine/model/rule_sets.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

int32_t ConditionLong(const QString& text)
{
    return static_cast<int32_t>(ClampToLong(ValD(text)));
}

void EnsureConditionCapacity(RuleSet& set, int size)
{
    if (static_cast<int>(set.Conditions.size()) < size)
        set.Conditions.resize(static_cast<size_t>(size));
}

QString ConditionsToString(const RuleSet& set)
{
    QStringList f;
    f << QString::number(kConditionsCurrentFormat) << QString::number(set.FormID) << QString::number(set.ID)
      << (set.Flag ? QStringLiteral("True") : QStringLiteral("False")) << set.Name << QStringLiteral("0")
      << EncodeText(set.Params) << QString::number(set.Count);
    const int n = std::min<int>(set.Count, static_cast<int>(set.Conditions.size()));
    for (int k = 0; k < n; ++k) {
        const RuleCondition& c = set.Conditions[static_cast<size_t>(k)];
        f << QString::number(c.FieldID) << QString::number(c.Operator) << EncodeText(c.FieldText)
          << EncodeText(c.Value) << EncodeText(c.Params);
    }
    return f.join(kConditionFieldSep);
}

RuleSet ConditionsFromString(const QString& text, bool innerList)
{
    // The first field is the format, or in an older list the form ID: beyond 32 bits it is
    // neither, and the text is no list.
    const std::optional<int32_t> first = CheckedInt32(std::floor(ValD(text)));
    if (!first)
        return RuleSet{};
    const int32_t format = *first;
    QString body = text;
    if (format > kConditionsCurrentFormat)
        body = QStringLiteral("0") + kConditionFieldSep + body;
    const QStringList f = body.split(kConditionFieldSep);
    RuleSet set;
    if (f.size() < 8) {
        // Too short to hold a header: an empty set. (A text of three to seven fields reads
        // what it has.)
        if (f.size() < 3)
            return set;
    }
    auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    set.FormID = ConditionLong(field(1));
    set.ID = ConditionLong(field(2));
    set.Flag = field(3) == QLatin1String("True");
    set.Name = field(4);
    const bool orFlag = field(5) == QLatin1String("True");
    set.Params = DecodeText(field(6));
    const int announced = std::clamp(ConditionLong(field(7)), 0, 32767);

    const int stride = format <= kConditionsCurrentFormat ? 5 : 4;
    // A damaged text may announce more conditions than it holds: read the whole ones.
    const int available = std::max(0, static_cast<int>((f.size() - 8) / stride));
    set.Count = static_cast<int16_t>(std::min(announced, available));
    EnsureConditionCapacity(set, set.Count + 2);
    for (int k = 0; k < set.Count; ++k) {
        RuleCondition& c = ConditionAt(set, k);
        const int b = 8 + stride * k;
        c.FieldID = ConditionLong(f[b]);
        c.Operator = static_cast<int16_t>(std::clamp(ConditionLong(f[b + 1]), -32768, 32767));
        c.FieldText = DecodeText(f[b + 2]);
        c.Value = DecodeText(f[b + 3]);
        if (stride == 5)
            c.Params = DecodeText(f[b + 4]);
    }
    if (format > kConditionsCurrentFormat)
        ConvertOldConditions(set, orFlag, innerList);
    return set;
}

void ConvertOldConditions(RuleSet& set, bool orFlag, bool innerList)
{
    EnsureConditionCapacity(set, set.Count + 2);
    for (int k = 0; k < set.Count; ++k) {
        RuleCondition& c = ConditionAt(set, k);
        c.Params.clear();
        if (orFlag)
            SetPar(c.Params, QStringLiteral("isor"), QStringLiteral("1"));
        if (c.Value.endsWith(kConditionSkipMark)) {
            c.Value.chop(1);
            SetPar(c.Params, QStringLiteral("skip_if_empty"), QStringLiteral("1"));
        }
        bool renumbered = true;
        switch (c.Operator) {
        case 50:
            c.Operator = 4;
            if (c.Value.startsWith(QLatin1Char('0')) || c.Value.startsWith(QLatin1Char('1')))
                c.Value += QLatin1Char('-');
            break;
        case 51:
            c.Operator = 5;
            break;
        case 52:
            c.Operator = 6;
            break;
        default:
            renumbered = false;
        }
        if (renumbered)
            ShowMessage(GetText(2597, 0), kMsgExclamation, QString());
    }

    if (!innerList) {
        EnsureConditionCapacity(set, set.Count + 2);
        for (int k = set.Count; k >= 1; --k)
            ConditionAt(set, k) = ConditionAt(set, k - 1);
        RuleCondition head = set.Count > 0 ? ConditionAt(set, 1) : RuleCondition{};
        head.FieldID = kCondHeadField;
        SetPar(head.Params, QStringLiteral("comment"), QStringLiteral("1"));
        ConditionAt(set, 0) = head;
        ++set.Count;
    }

    for (int k = 0; k < set.Count; ++k) {
        if (ConditionAt(set, k).FieldID != kCondNestedList)
            continue;
        EnsureConditionCapacity(set, kMaxConvertedConditions);
        RuleSet nested = ConditionsFromString(ConditionAt(set, k).FieldText, true);
        const int n = nested.Count;
        // The expanded list must keep one spare entry within the conversion's room.
        if (n <= 0 || set.Count + n - 1 > kMaxConvertedConditions - 1)
            continue;
        for (int j = set.Count - 1; j > k; --j)
            ConditionAt(set, j + n - 1) = ConditionAt(set, j);
        if (k > 0)
            SetPar(ConditionAt(set, k - 1).Params, QStringLiteral("br_o"), QStringLiteral("1"));
        for (int j = 0; j < n; ++j)
            ConditionAt(set, k + j) = nested.Conditions[static_cast<size_t>(j)];
        set.Count = static_cast<int16_t>(set.Count + n - 1);
        RuleCondition& last = ConditionAt(set, k + n - 1);
        SetPar(last.Params, QStringLiteral("br_c"), QStringLiteral("1"));
        SetPar(last.Params, QStringLiteral("isor"), orFlag ? QStringLiteral("1") : QStringLiteral("0"));
        k += n - 1;
    }
}
