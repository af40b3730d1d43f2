#include "common/param_string.h"

#include "common/number_text.h"
#include "common/message_hook.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

constexpr QChar kSep(7);
constexpr QChar kPairMark(6);

struct ParamStringState {
    bool parFound = false;
    // One entry remembering the last older-form lookup; keyed by the whole string.
    QString cachePars;
    QString cacheName;
    QString cacheResult;
    bool cacheFound = false;
    bool cacheFilled = false;
};

ParamStringState& State()
{
    static ParamStringState state;
    return state;
}

bool IsCurrentForm(const QString& pars)
{
    return !pars.isEmpty() && pars.at(0) == kSep;
}

// Where the pair of name starts (its separator), -1 when there is none. The pattern is built
// on the stack; the string itself is searched in place, never copied.
qsizetype FindPair(QStringView pars, QStringView name)
{
    QVarLengthArray<char16_t, 64> pattern(name.size() + 3);
    pattern[0] = kSep.unicode();
    pattern[1] = kPairMark.unicode();
    std::copy(name.utf16(), name.utf16() + name.size(), pattern.begin() + 2);
    pattern[pattern.size() - 1] = kSep.unicode();
    return pars.indexOf(QStringView(pattern.data(), pattern.size()), 0, Qt::CaseSensitive);
}

}  // namespace

bool ParFound()
{
    return State().parFound;
}

void ResetParamStringState()
{
    State() = ParamStringState();
}

int InStrFrom(int start, QStringView text, QStringView find)
{
    if (start < 1)
        start = 1;
    if (start > text.size() + 1)
        return 0;
    const qsizetype at = text.indexOf(find, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

QString GetParCurrent(const QString& pars, const QString& name)
{
    ParamStringState& st = State();
    st.parFound = false;
    // The string is searched in place, never copied.
    const qsizetype at = FindPair(pars, name);
    if (at < 0)
        return QString();
    st.parFound = true;
    const qsizetype start = at + name.size() + 3;
    const qsizetype end = pars.indexOf(kSep, start);
    if (end <= start)
        return QString();
    return pars.mid(start, end - start);
}

QString GetParLegacy(const QString& pars, const QString& name)
{
    ParamStringState& st = State();
    st.parFound = false;
    if (st.cacheFilled && st.cacheName == name && st.cachePars == pars) {
        st.parFound = st.cacheFound;
        return st.cacheResult;
    }
    QString result;
    bool found = false;
    if (!name.isEmpty()) {
        // Walk the items: even ones are names, odd ones values. A name only counts when a
        // separator follows it, so that a value equal to the name is never taken for it.
        const QStringView view(pars);
        qsizetype itemStart = 0;
        bool onName = true;
        while (itemStart <= view.size()) {
            const qsizetype sep = view.indexOf(kSep, itemStart);
            if (sep < 0)
                break;
            if (onName && view.sliced(itemStart, sep - itemStart) == QStringView(name)) {
                const qsizetype valueStart = sep + 1;
                qsizetype valueEnd = view.indexOf(kSep, valueStart);
                if (valueEnd < 0)
                    valueEnd = view.size();
                result = pars.mid(valueStart, valueEnd - valueStart);
                found = true;
                break;
            }
            onName = !onName;
            itemStart = sep + 1;
        }
    }
    st.parFound = found;
    st.cachePars = pars;
    st.cacheName = name;
    st.cacheResult = result;
    st.cacheFound = found;
    st.cacheFilled = true;
    return result;
}

QString GetPar(const QString& pars, const QString& name)
{
    if (pars.isEmpty()) {
        State().parFound = false;
        return QString();
    }
    if (IsCurrentForm(pars))
        return GetParCurrent(pars, name);
    return GetParLegacy(pars, name);
}

int32_t DoubleToLong(double value)
{
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return 0;                           // NaN lands here too
    return int32_t(std::nearbyint(value));  // default rounding: half to even
}

int32_t GetParLong(const QString& pars, const QString& name)
{
    const QString text = GetPar(pars, name);
    if (text.isEmpty() || text == QLatin1String("0"))
        return 0;
    return DoubleToLong(ValD(text, false));
}

void SplitPars(const QString& pars, QStringList& names, QStringList& values, int& count)
{
    names.clear();
    values.clear();
    count = 0;
    if (pars.isEmpty()) {
        names.resize(2);
        values.resize(2);
        return;
    }
    const QStringView view(pars);
    if (IsCurrentForm(pars)) {
        const QString pairStart = QString(kSep) + kPairMark;
        // The piece before the first pair start is empty and skipped.
        qsizetype at = view.indexOf(pairStart, 0);
        while (at >= 0) {
            const qsizetype pieceStart = at + 2;
            const qsizetype next = view.indexOf(pairStart, pieceStart);
            qsizetype pieceEnd = next < 0 ? view.size() : next;
            // The last piece loses its closing character, whatever it is.
            if (next < 0 && pieceEnd > pieceStart)
                --pieceEnd;
            const QStringView piece = view.sliced(pieceStart, pieceEnd - pieceStart);
            const qsizetype split = piece.indexOf(kSep);
            if (split < 0) {
                names.append(QString());
                values.append(piece.toString());
            } else {
                names.append(piece.first(split).toString());
                values.append(piece.sliced(split + 1).toString());
            }
            ++count;
            at = next;
        }
    } else {
        qsizetype pieceStart = 0;
        QString pendingName;
        bool haveName = false;
        for (;;) {
            const qsizetype sep = view.indexOf(kSep, pieceStart);
            const qsizetype pieceEnd = sep < 0 ? view.size() : sep;
            const QString piece = pars.mid(pieceStart, pieceEnd - pieceStart);
            if (!haveName) {
                pendingName = piece;
                haveName = true;
            } else {
                names.append(pendingName);
                values.append(piece);
                ++count;
                haveName = false;
            }
            if (sep < 0)
                break;
            pieceStart = sep + 1;
        }
    }
    names.append(QString());
    names.append(QString());
    values.append(QString());
    values.append(QString());
}

namespace {

// True when splitting the string and writing its pairs again would give the very string: it
// starts a pair right away, ends with the closing separator and every pair has its separator.
bool IsCanonicalCurrentForm(QStringView s)
{
    if (s.isEmpty() || s.front() != kSep)
        return false;
    if (s.size() == 1)
        return true;
    if (s.at(1) != kPairMark || s.back() != kSep)
        return false;
    // Every pair holds a separator between its name and the next pair (or the closing one).
    bool separated = false;
    for (qsizetype i = 2; i < s.size() - 1; ++i) {
        if (s[i] != kSep)
            continue;
        if (s[i + 1] == kPairMark) {
            if (!separated)
                return false;
            separated = false;
            ++i;
        } else {
            separated = true;
        }
    }
    return separated;
}

// SetPar on a canonical current-form string without taking it apart: the value is replaced,
// or the pair appended, in one pass. The result is what the rebuild would write.
bool SetParInPlace(QString& pars, const QString& name, const QString& value)
{
    if (!IsCanonicalCurrentForm(pars))
        return false;
    const qsizetype at = FindPair(pars, name);
    if (at < 0) {
        QString pattern;
        pattern.reserve(name.size() + 3);
        pattern.append(kSep).append(kPairMark).append(name).append(kSep);
        pars.insert(pars.size() - 1, pattern);
        pars.insert(pars.size() - 1, value);
        return true;
    }
    const qsizetype start = at + name.size() + 3;
    qsizetype end = pars.indexOf(QString(kSep) + kPairMark, start);
    if (end < 0)
        end = pars.size() - 1;
    pars.replace(start, end - start, value);
    return true;
}

}  // namespace

void SetPar(QString& pars, const QString& name, const QString& value)
{
    // A value starting with character 6 would read back as the start of another pair.
    if (name.contains(kSep) || value.contains(kSep) || (!value.isEmpty() && value.at(0) == kPairMark)) {
        ShowHookedMessage(
            QStringLiteral("12ParSet error - Chr(7) in string: ") + name + QLatin1Char(' ') + value, 0);
        return;
    }
    if (name.isEmpty())
        return;
    if (SetParInPlace(pars, name, value))
        return;
    QStringList names;
    QStringList values;
    int count = 0;
    SplitPars(pars, names, values, count);
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (names.at(i) == name) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        names[count] = name;
        values[count] = value;
        ++count;
    } else {
        values[index] = value;
    }
    qsizetype size = 1;
    for (int i = 0; i < count; ++i)
        size += 3 + names.at(i).size() + values.at(i).size();
    QString out;
    out.reserve(size);
    for (int i = 0; i < count; ++i)
        out.append(kSep).append(kPairMark).append(names.at(i)).append(kSep).append(values.at(i));
    out.append(kSep);
    pars = std::move(out);
}

void MergePars(const QString& source, QString& target)
{
    QStringList names;
    QStringList values;
    int count = 0;
    SplitPars(source, names, values, count);
    for (int i = 0; i < count; ++i)
        SetPar(target, names.at(i), values.at(i));
}

QString FlattenPars(const QString& pars)
{
    QStringList names;
    QStringList values;
    int count = 0;
    SplitPars(pars, names, values, count);
    QString out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.append(kSep);
        out.append(names.at(i)).append(kSep).append(values.at(i));
    }
    return out;
}

ZYM_REGISTER_RESET(kResetCommon, ResetParamStringState)
