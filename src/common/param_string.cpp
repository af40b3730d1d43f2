#include "common/param_string.h"

#include "common/number_text.h"
#include "common/message_hook.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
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
    // The string SetPar wrote last, held so that its data cannot change unseen: found again at
    // the next SetPar, it is known to be in the canonical form without a look at every
    // character. Let go before each change, so that the change is made in place.
    QString lastWritten;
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

ParName& ParName::Add(const char* text)
{
    for (; *text && m_size < kRoom; ++text)
        m_text[m_size++] = char16_t(static_cast<unsigned char>(*text));
    return *this;
}

ParName& ParName::Add(int32_t number)
{
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    for (const char* d = digits; d != end && m_size < kRoom; ++d)
        m_text[m_size++] = char16_t(*d);
    return *this;
}

bool ParFound()
{
    return State().parFound;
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

namespace {

QString ParCurrent(const QString& pars, QStringView name)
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

QString ParLegacy(const QString& pars, QStringView name)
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
            if (onName && view.sliced(itemStart, sep - itemStart) == name) {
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
    st.cacheName = name.toString();
    st.cacheResult = result;
    st.cacheFound = found;
    st.cacheFilled = true;
    return result;
}

}  // namespace

QString GetParCurrent(const QString& pars, const QString& name)
{
    return ParCurrent(pars, name);
}

QString GetParLegacy(const QString& pars, const QString& name)
{
    return ParLegacy(pars, name);
}

namespace {

// A string read again and again (a report's elements, once for every record drawn) is indexed
// once it has been read a few times unchanged: then each name is one hash look-up instead of a
// search of the whole string. A slot holds a copy of the string, so its data stays shared while
// indexed: a change to the caller's string makes new data, which the slot does not know. Short
// strings are searched as fast as hashed; long ones would be held at a cost. A string that is
// read and written by turns (a table style being edited, pair after pair) changes before an
// index would pay for itself, so it is searched.
constexpr qsizetype kIndexedFrom = 64;
constexpr qsizetype kIndexedUpTo = 16384;
constexpr size_t kIndexSlots = 64;  // the hash below gives 6 bits
constexpr int kReadsBeforeIndex = 4;

// A pair's value as found in the string; made a string of its own at its first look-up, and
// shared from then on.
struct IndexedValue {
    QStringView raw;
    QString value;
    bool made = false;
};

struct IndexedPars {
    QString pars;
    bool indexed = false;
    int reads = 0;
    uint64_t used = 0;  // when last looked up, for the choice of a slot to give up
    // Views into pars; the first pair of a name counts, as for the search.
    QHash<QStringView, IndexedValue> values;
    // Which string the slot holds: a new one for every string taken or given up, so that a
    // look-up remembered for the slot's last string is never taken for its next one.
    uint64_t generation = 0;
};

// A look-up of an indexed string remembered by string and name: a report asks the same few
// names of the same elements for every record it draws, and hashing the name and finding the
// string's slot each time was most of what a look-up cost. Only names that fit are kept.
constexpr qsizetype kRecentNameRoom = 24;
constexpr size_t kRecentLookups = 512;
struct RecentLookup {
    IndexedPars* slot = nullptr;
    uint64_t generation = 0;
    const QChar* data = nullptr;
    qsizetype size = 0;
    qsizetype nameSize = -1;
    char16_t name[kRecentNameRoom];
    IndexedValue* value = nullptr;  // null: the name is not in the string
};

struct IndexTable {
    std::array<IndexedPars, kIndexSlots> entries;
    uint64_t clock = 0;
    uint64_t generations = 0;
    std::array<RecentLookup, kRecentLookups> recent;
};

IndexTable& Indexes()
{
    thread_local IndexTable table;
    return table;
}

// The first of the two slots that a string's data may take.
size_t FirstSlotOf(const QString& pars)
{
    const auto key = reinterpret_cast<quintptr>(pars.constData());
    return size_t((key >> 4) * 0x9E3779B97F4A7C15ull >> 58) & ~size_t(1);
}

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
            IndexedValue value;
            if (valueEnd > nameEnd + 1)
                value.raw = v.sliced(nameEnd + 1, valueEnd - nameEnd - 1);
            slot.values.insert(name, value);
        }
        // The separator after a name may start a pair of its own in a damaged string.
        at = nameEnd;
    }
    slot.indexed = true;
}

// The indexed slot of pars, or null where it is searched (static or outside data, which has
// no capacity of its own, is always searched).
IndexedPars* IndexOf(const QString& pars, QStringView name)
{
    if (pars.size() < kIndexedFrom || pars.size() > kIndexedUpTo || pars.capacity() == 0 ||
        name.contains(kSep))
        return nullptr;
    // Two slots a string: a string read once (built for one call) gives up the slot of a
    // string not yet indexed, or the one looked up longer ago.
    IndexTable& table = Indexes();
    const size_t first = FirstSlotOf(pars);
    IndexedPars* slot = nullptr;
    for (size_t i = first; i < first + 2; ++i)
        if (table.entries[i].pars.constData() == pars.constData() &&
            table.entries[i].pars.size() == pars.size())
            slot = &table.entries[i];
    if (!slot) {
        IndexedPars& a = table.entries[first];
        IndexedPars& b = table.entries[first + 1];
        IndexedPars& free = a.indexed != b.indexed ? (a.indexed ? b : a) : (a.used <= b.used ? a : b);
        free = IndexedPars{pars, false, 1, ++table.clock, {}, ++table.generations};
        return nullptr;
    }
    slot->used = ++table.clock;
    if (!slot->indexed && ++slot->reads < kReadsBeforeIndex)
        return nullptr;
    if (!slot->indexed)
        Index(*slot);
    return slot;
}

// The slot of a string about to be changed gives it up, so that the change is made in the
// string's own data instead of in a copy of it.
void ForgetIndex(const QString& pars)
{
    if (pars.size() < kIndexedFrom || pars.size() > kIndexedUpTo)
        return;
    IndexTable& table = Indexes();
    const size_t first = FirstSlotOf(pars);
    for (size_t i = first; i < first + 2; ++i)
        if (table.entries[i].pars.constData() == pars.constData())
            table.entries[i] = IndexedPars{{}, false, 0, 0, {}, ++table.generations};
}

RecentLookup& RecentOf(IndexTable& table, const QString& pars, QStringView name)
{
    const auto key = reinterpret_cast<quintptr>(pars.constData()) >> 4;
    const size_t h =
        size_t((key ^ (quintptr(name.size()) << 7) ^ (name.isEmpty() ? 0 : name.back().unicode()) ^
                (name.isEmpty() ? 0 : quintptr(name.front().unicode()) << 11)) *
                   0x9E3779B97F4A7C15ull >>
               55);
    return table.recent[h % kRecentLookups];
}

bool SameName(const RecentLookup& r, QStringView name)
{
    return r.nameSize == name.size() && std::equal(name.utf16(), name.utf16() + name.size(), r.name);
}

// Whether pars is indexed, and then the value of name in it (null where the name is absent),
// found again where it was looked up before.
bool IndexedLookup(const QString& pars, QStringView name, IndexedValue*& value)
{
    IndexTable& table = Indexes();
    RecentLookup& r = RecentOf(table, pars, name);
    if (r.slot && r.data == pars.constData() && r.size == pars.size() && r.slot->generation == r.generation &&
        r.slot->pars.constData() == r.data && SameName(r, name)) {
        r.slot->used = ++table.clock;
        value = r.value;
        return true;
    }
    IndexedPars* indexed = IndexOf(pars, name);
    if (!indexed)
        return false;
    const auto it = indexed->values.find(name);
    value = it != indexed->values.end() ? &it.value() : nullptr;
    if (name.size() <= kRecentNameRoom) {
        r.slot = indexed;
        r.generation = indexed->generation;
        r.data = pars.constData();
        r.size = pars.size();
        r.nameSize = name.size();
        std::copy(name.utf16(), name.utf16() + name.size(), r.name);
        r.value = value;
    }
    return true;
}

}  // namespace

QString GetPar(const QString& pars, QStringView name)
{
    if (pars.isEmpty()) {
        State().parFound = false;
        return QString();
    }
    if (!IsCurrentForm(pars))
        return ParLegacy(pars, name);
    IndexedValue* value = nullptr;
    if (IndexedLookup(pars, name, value)) {
        State().parFound = value != nullptr;
        if (!value)
            return QString();
        if (!value->made) {
            value->value = value->raw.toString();
            value->made = true;
        }
        return value->value;
    }
    return ParCurrent(pars, name);
}

int32_t DoubleToLong(double value)
{
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return 0;                           // NaN lands here too
    return int32_t(std::nearbyint(value));  // default rounding: half to even
}

namespace {

// The value GetPar gives, as a view into pars, into its index or into keep.
QStringView ParValue(const QString& pars, QStringView name, QString& keep)
{
    ParamStringState& st = State();
    if (pars.isEmpty() || !IsCurrentForm(pars)) {
        keep = GetPar(pars, name);
        return keep;
    }
    IndexedValue* value = nullptr;
    if (IndexedLookup(pars, name, value)) {
        st.parFound = value != nullptr;
        if (!value)
            return {};
        return value->made ? QStringView(value->value) : value->raw;
    }
    st.parFound = false;
    const qsizetype at = FindPair(pars, name);
    if (at < 0)
        return {};
    st.parFound = true;
    const qsizetype start = at + name.size() + 3;
    const qsizetype end = pars.indexOf(kSep, start);
    if (end <= start)
        return {};
    return QStringView(pars).sliced(start, end - start);
}

// A whole number of up to nine digits, with or without a minus: what most stored numbers are.
bool ShortWholeNumber(QStringView text, int32_t& out)
{
    const bool negative = !text.isEmpty() && text.front() == u'-';
    const QStringView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 9)
        return false;
    int32_t v = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    out = negative ? -v : v;
    return true;
}

}  // namespace

int32_t GetParLong(const QString& pars, QStringView name)
{
    QString keep;
    const QStringView text = ParValue(pars, name, keep);
    if (text.isEmpty() || text == u"0")
        return 0;
    int32_t whole = 0;
    if (ShortWholeNumber(text, whole))
        return whole;
    return DoubleToLong(ValD(text.toString(), false));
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
    // Only the separators matter: the search jumps from one to the next.
    bool separated = false;
    const qsizetype last = s.size() - 1;
    for (qsizetype i = s.indexOf(kSep, 2); i >= 0 && i < last; i = s.indexOf(kSep, i + 1)) {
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
bool SetParInPlace(QString& pars, QStringView name, const QString& value)
{
    QString& last = State().lastWritten;
    const bool known = !last.isNull() && last.constData() == pars.constData() && last.size() == pars.size();
    last = QString();
    if (!known && !IsCanonicalCurrentForm(pars))
        return false;
    static constexpr char16_t kPairStart[] = {kSep.unicode(), kPairMark.unicode()};
    const qsizetype at = FindPair(pars, name);
    if (at < 0) {
        // The new pair goes before the closing separator, which it then ends.
        const qsizetype size = pars.size();
        pars.resize(size + 3 + name.size() + value.size());
        QChar* out = pars.data() + size - 1;
        *out++ = kSep;
        *out++ = kPairMark;
        out = std::copy(name.cbegin(), name.cend(), out);
        *out++ = kSep;
        out = std::copy(value.cbegin(), value.cend(), out);
        *out = kSep;
        return true;
    }
    const qsizetype start = at + name.size() + 3;
    qsizetype end = QStringView(pars).indexOf(QStringView(kPairStart, 2), start);
    if (end < 0)
        end = pars.size() - 1;
    pars.replace(start, end - start, value);
    return true;
}

}  // namespace

void SetPar(QString& pars, QStringView name, const QString& value)
{
    // A value starting with character 6 would read back as the start of another pair.
    if (name.contains(kSep) || value.contains(kSep) || (!value.isEmpty() && value.at(0) == kPairMark)) {
        ShowHookedMessage(QStringLiteral("12ParSet error - Chr(7) in string: ") + name.toString() +
                              QLatin1Char(' ') + value,
                          0);
        return;
    }
    if (name.isEmpty())
        return;
    ForgetIndex(pars);
    if (SetParInPlace(pars, name, value)) {
        State().lastWritten = pars;
        return;
    }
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
        names[count] = name.toString();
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

void ResetParamStringState()
{
    State() = ParamStringState();
    Indexes() = IndexTable{};
}

ZYM_REGISTER_RESET(kResetCommon, ResetParamStringState)
