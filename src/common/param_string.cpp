#include "common/param_string.h"

#include "common/number_text.h"
#include "common/message_hook.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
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

namespace {

// A string read again and again (a report's elements, once for every record drawn) is indexed
// at its second look-up: then each name is one hash look-up instead of a search of the whole
// string. A slot holds a copy of the string, so its data stays shared while indexed: a change
// to the caller's string makes new data, which the slot does not know. Short strings are
// searched as fast as hashed; long ones would be held at a cost.
constexpr qsizetype kIndexedFrom = 64;
constexpr qsizetype kIndexedUpTo = 16384;
constexpr size_t kIndexSlots = 64;  // the hash below gives 6 bits

struct IndexedPars {
    QString pars;
    bool indexed = false;
    uint64_t used = 0;  // when last looked up, for the choice of a slot to give up
    // Views into pars; the first pair of a name counts, as for the search.
    QHash<QStringView, QString> values;
};

void Index(IndexedPars& slot)
{
    const QStringView v(slot.pars);
    qsizetype at = v.indexOf(kSep);
    while (at >= 0 && at + 1 < v.size()) {
        if (v[at + 1] != kPairMark) {
            at = v.indexOf(kSep, at + 1);
            continue;
        }
        const qsizetype nameStart = at + 2;
        const qsizetype nameEnd = v.indexOf(kSep, nameStart);
        if (nameEnd < 0)
            break;
        const QStringView name = v.sliced(nameStart, nameEnd - nameStart);
        if (!slot.values.contains(name)) {
            const qsizetype valueEnd = v.indexOf(kSep, nameEnd + 1);
            slot.values.insert(name, valueEnd <= nameEnd + 1
                                         ? QString()
                                         : slot.pars.mid(nameEnd + 1, valueEnd - nameEnd - 1));
        }
        // The separator after a name may start a pair of its own in a damaged string.
        at = nameEnd;
    }
    slot.indexed = true;
}

// The indexed slot of pars, or null where it is searched (static or outside data, which has
// no capacity of its own, is always searched).
const IndexedPars* IndexOf(const QString& pars, const QString& name)
{
    if (pars.size() < kIndexedFrom || pars.size() > kIndexedUpTo || pars.capacity() == 0 ||
        name.contains(kSep))
        return nullptr;
    // Two slots a string: a string read once (built for one call) gives up the slot of a
    // string not yet indexed, or the one looked up longer ago.
    thread_local std::array<IndexedPars, kIndexSlots> table;
    thread_local uint64_t clock = 0;
    const auto key = reinterpret_cast<quintptr>(pars.constData());
    const size_t first = size_t((key >> 4) * 0x9E3779B97F4A7C15ull >> 58) & ~size_t(1);
    IndexedPars* slot = nullptr;
    for (size_t i = first; i < first + 2; ++i)
        if (table[i].pars.constData() == pars.constData() && table[i].pars.size() == pars.size())
            slot = &table[i];
    if (!slot) {
        IndexedPars& a = table[first];
        IndexedPars& b = table[first + 1];
        IndexedPars& free = a.indexed != b.indexed ? (a.indexed ? b : a) : (a.used <= b.used ? a : b);
        free = IndexedPars{pars, false, ++clock, {}};
        return nullptr;
    }
    slot->used = ++clock;
    if (!slot->indexed)
        Index(*slot);
    return slot;
}

}  // namespace

QString GetPar(const QString& pars, const QString& name)
{
    if (pars.isEmpty()) {
        State().parFound = false;
        return QString();
    }
    if (!IsCurrentForm(pars))
        return GetParLegacy(pars, name);
    if (const IndexedPars* indexed = IndexOf(pars, name)) {
        const auto it = indexed->values.constFind(QStringView(name));
        State().parFound = it != indexed->values.cend();
        return State().parFound ? it.value() : QString();
    }
    return GetParCurrent(pars, name);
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
