#include "formula/value_format.h"

#include "common/id_list.h"
#include "common/url_helpers.h"
#include "common/number_text_helpers.h"
#include "formula/builtin_functions.h"
#include "formula/formula_host.h"
#include "formula/number_layout.h"
#include "formula/text_operations.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"

#include <QStringList>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The general value formatter of "main", "time" and "date": weeks start on Sunday, week 1
// holds 1 January; NUL characters of the result become ",".
QString FormatMain(const QString& value, const QString& pattern)
{
    try {
        return NullsToCommas(vb::Format(QVariant(value), pattern, vb::vbSunday, vb::vbFirstJan1));
    } catch (const vb::VbError&) {
        return value;  // a value the formatter refuses stays as it was
    }
}

QString FormatRandomElement(const QString& value)
{
    if (value.isEmpty())
        return QString();
    const QStringList elements = value.split(u' ');
    const double r = FormulaSeams().Random();
    const auto index = static_cast<qsizetype>(std::floor(r * elements.size()));
    return index >= 0 && index < elements.size() ? elements[index] : QString();
}

// A value as a date, read as typed dates are (in the order of the date format in use).
bool ReadDateValue(const QString& value, double& date)
{
    const QString iso = Host().NormalizeDate(value);
    if (iso.size() < 10)
        return false;
    try {
        date = vb::DateSerial(iso.left(4).toInt(), iso.mid(5, 2).toInt(), iso.mid(8, 2).toInt());
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

QString FormatDateKind(const QString& value, const QString& argument)
{
    const QString arg = argument.trimmed();
    double date = 0;
    if (arg.isEmpty())
        return ReadDateValue(value, date) ? vb::FormatDate(date, QStringLiteral("Short Date")) : QString();
    if (arg == QLatin1String("numb"))
        return ReadDateValue(value, date) ? QString::number(static_cast<qint64>(vb::Fix(date)))
                                          : QStringLiteral("0");
    return FormatMain(value, argument);
}

QString FormatBool(const QString& value, const QString& argument)
{
    const bool truth = StrToBoolEx(value);
    const qsizetype slash = argument.indexOf(u'/');
    if (slash < 0)
        return truth ? argument : QString();
    return truth ? argument.left(slash) : argument.mid(slash + 1);
}

// One text built from a list of record IDs: the template's odd parts between "|" are field
// names, the rest stands between them; the text after the last field of the last record
// is cut.
QString FormatRecordSet(const QString& value, QString argument)
{
    ReplaceNoCase(argument, QStringLiteral("|NO_LAST|"), QString(), false);
    if (!argument.contains(u'|'))
        return QString();
    const QStringList parts = argument.split(u'|');
    const qsizetype p = parts.size() - 1;
    if (p % 2 == 1)
        return QStringLiteral("Error in format string. Incorrect number of |");
    const qsizetype fields = p / 2;
    FormulaHost& s = Host();
    std::vector<int32_t> fieldIds;
    QString result;
    bool loadedAny = false;
    for (const int32_t id : SplitIdList(value)) {
        if (!s.RecordAvailable(id))
            continue;
        const std::shared_ptr<RecordData> record = s.LoadRecord(id);
        if (!record)
            continue;
        if (!loadedAny) {
            // The names are resolved once, against the form of the first record.
            loadedAny = true;
            const int16_t formIndex = s.FormIndex(s.RecordFormId(record.get()));
            for (qsizetype k = 0; k < fields; ++k) {
                const QString& name = parts[2 * k + 1];
                fieldIds.push_back(name == QLatin1String("_id") ? kFormulaFieldRecordId
                                                                : s.FieldIdOfName(formIndex, name));
            }
        }
        result += parts[0];
        for (qsizetype k = 0; k < fields; ++k)
            result += s.FieldText(record.get(), fieldIds[static_cast<size_t>(k)], false) + parts[2 * k + 2];
    }
    if (!loadedAny)
        return QString();
    result.chop(parts[p].size());
    return result;
}

struct FormatKind {
    const char* word;
    std::function<QString(const QString& value, const QString& argument, const QString& format)> apply;
};

const FormatKind kKinds[] = {
    {"rrec", [](const QString& v, const QString&, const QString&) { return FormatRandomElement(v); }},
    // No product setting name begins with "spfr", so this gives the empty text.
    {"spfr", [](const QString& v, const QString&, const QString& f) { return Host().EngineSetting(f + v); }},
    {"main", [](const QString& v, const QString& a, const QString&) { return FormatMain(v, a); }},
    {"time", [](const QString& v, const QString& a,
                const QString&) { return FormatMain(Host().NormalizeTime(v), a); }},
    {"date", [](const QString& v, const QString& a, const QString&) { return FormatDateKind(v, a); }},
    {"text", [](const QString& v, const QString& a, const QString&) { return ApplyTextOperations(v, a); }},
    {"rset", [](const QString& v, const QString& a, const QString&) { return FormatRecordSet(v, a); }},
    {"bool", [](const QString& v, const QString& a, const QString&) { return FormatBool(v, a); }},
    {"math", [](const QString& v, const QString& a, const QString&) { return LayoutNumber(v, a); }},
};

}  // namespace

QString FormatByFormatString(const QString& value, const QString& format)
{
    qsizetype lead = 0;
    while (lead < format.size() && format.at(lead) == u' ')
        ++lead;
    QString f = format.mid(lead);
    if (f.isEmpty())
        return value;
    if (f.contains(u'^')) {
        QString text = value;
        for (const QString& piece : f.split(u'^'))
            text = FormatByFormatString(text, piece);
        return text;
    }
    const QString kind = f.left(4);
    f.replace(QLatin1String("[BR]"), QLatin1String("\r\n"), Qt::CaseInsensitive);
    const QString argument = f.mid(5);
    for (const FormatKind& k : kKinds)
        if (kind == QLatin1String(k.word))
            return k.apply(value, argument, f);
    return value;
}

void FormatEscape(QString& text, bool encode)
{
    static const char* const kPairs[][2] = {
        {";", ":':"}, {"[", ":{:"}, {"]", ":}:"}, {"->", ":>:"}, {"^", ":/\\:"}};
    // No letters in the codes, so an exact search finds what a search without case would.
    if (encode) {
        for (const auto& pair : kPairs)
            text.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
        return;
    }
    if (!text.contains(u':'))
        return;
    for (const auto& pair : kPairs)
        text.replace(QLatin1String(pair[1]), QLatin1String(pair[0]));
    text.replace(QLatin1String(":>>:"), QLatin1String("\t"));
}
