/*
 * Holds the single model instance and the value handling of records. A value read from stored
 * bytes stays in ValueSource, marked by an offset in ValueAt, until Value turns it into text and
 * sets the offset to -1. An offset of 0 or more takes precedence over ValueTexts, so code that
 * writes a text must also clear its offset.
 */
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"

#include <QtEndian>

#include <utility>

namespace {
ModelState& Instance()
{
    static ModelState state;
    return state;
}
}  // namespace

namespace {

// The text of the bytes a value's offset points at.
QString TextAt(const QByteArray& source, int32_t at)
{
    const char* p = source.constData() + at;
    // With an offset of 10, bytes 10 to 13 hold the length and the text starts at 14.
    return QString::fromUtf8(p + 4, qFromLittleEndian<qint32>(p));
}

bool Pending(const std::vector<int32_t>& at, size_t i)
{
    return i < at.size() && at[i] >= 0;
}

}  // namespace

QString& RecordData::TextSlot(size_t i)
{
    if (i >= ValueTexts.size()) {
        // One allocation for the whole room, though only the values up to i are made.
        if (ValueTexts.capacity() < ValueRoom())
            ValueTexts.reserve(ValueRoom());
        ValueTexts.resize(i + 1);
    }
    return ValueTexts[i];
}

const QString& RecordData::Value(size_t i)
{
    if (Pending(ValueAt, i)) {
        QString& text = TextSlot(i);
        text = TextAt(ValueSource, ValueAt[i]);
        ValueAt[i] = -1;
        return text;
    }
    return TextSlot(i);
}

QString RecordData::ValueOf(size_t i) const
{
    return Pending(ValueAt, i) ? TextAt(ValueSource, ValueAt[i]) : TextNow(i);
}

QByteArrayView RecordData::PendingBytes(size_t i) const
{
    if (!Pending(ValueAt, i))
        return QByteArrayView();
    // The view points into ValueSource and is good only while that array stays unchanged.
    const char* p = ValueSource.constData() + ValueAt[i];
    return QByteArrayView(p + 4, qFromLittleEndian<qint32>(p));
}

const QString& RecordData::TextNow(size_t i) const
{
    static const QString empty;
    return i < ValueTexts.size() ? ValueTexts[i] : empty;
}

void RecordData::SetValue(size_t i, QString text)
{
    TextSlot(i) = std::move(text);
    if (i < ValueAt.size())
        ValueAt[i] = -1;
}

void RecordData::ResizeValues(size_t n)
{
    // The room is only noted: ValueTexts is never lengthened here, and TextSlot makes the missing
    // texts on demand.
    m_valueRoom.n = n;
    if (ValueTexts.size() > n)
        ValueTexts.resize(n);
    if (ValueAt.size() > n)
        ValueAt.resize(n);
}

void RecordData::MoveValue(size_t to, size_t from)
{
    // Values past the texts' end are empty already: such a move changes no text.
    if (from < ValueTexts.size() || to < ValueTexts.size()) {
        // Taken out first, because TextSlot may reallocate the list and move the source text.
        QString moved = from < ValueTexts.size() ? std::move(ValueTexts[from]) : QString();
        TextSlot(to) = std::move(moved);
        if (from < ValueTexts.size())
            ValueTexts[from].clear();
    }
    if (Pending(ValueAt, from)) {
        // Grows to ValueRoom(), so "to" must lie below it.
        if (ValueAt.size() <= to)
            ValueAt.resize(ValueRoom(), -1);
        ValueAt[to] = std::exchange(ValueAt[from], -1);
    } else if (to < ValueAt.size()) {
        // Otherwise the target's old bytes would hide the text just moved in.
        ValueAt[to] = -1;
    }
}

void RecordData::CopyValuesFrom(const RecordData& other)
{
    ValueTexts = other.ValueTexts;
    ValueAt = other.ValueAt;
    ValueSource = other.ValueSource;
    m_valueRoom = other.m_valueRoom;
}

void RecordData::ValuesFromBytes(QByteArray source, std::vector<int32_t> at)
{
    ValueSource = std::move(source);
    ValueAt = std::move(at);
    if (ValueAt.size() > ValueRoom())
        ValueAt.resize(ValueRoom());
    // Old texts are cleared only where bytes take over; a value whose offset is -1 keeps its text.
    const size_t texts = std::min(ValueAt.size(), ValueTexts.size());
    for (size_t i = 0; i < texts; ++i)
        if (ValueAt[i] >= 0)
            ValueTexts[i].clear();
}

ModelState& Model()
{
    return Instance();
}

void ResetModelState()
{
    Instance() = ModelState{};
    // No record is current until a folder shows one.
    Instance().RecordNow.ID = -1;
}

void LongListAdd(LongList& list, int32_t value)
{
    if (!list.Initialised) {
        list.Items.assign(8, 0);
        list.Count = 0;
        list.Initialised = true;
    }
    // Room grows from 8 to 17 to 35; the + 1 lets even an empty list grow.
    if (list.Count >= static_cast<int32_t>(list.Items.size()))
        list.Items.resize(list.Items.size() * 2 + 1);
    list.Items[static_cast<size_t>(list.Count)] = value;
    ++list.Count;
}

ZYM_REGISTER_RESET(kResetEngine, ResetModelState)
