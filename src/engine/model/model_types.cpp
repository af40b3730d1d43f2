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
    return QString::fromUtf8(p + 4, qFromLittleEndian<qint32>(p));
}

bool Pending(const std::vector<int32_t>& at, size_t i)
{
    return i < at.size() && at[i] >= 0;
}

}  // namespace

const QString& RecordData::Value(size_t i)
{
    if (Pending(ValueAt, i)) {
        ValueTexts[i] = TextAt(ValueSource, ValueAt[i]);
        ValueAt[i] = -1;
    }
    return ValueTexts[i];
}

QString RecordData::ValueOf(size_t i) const
{
    return Pending(ValueAt, i) ? TextAt(ValueSource, ValueAt[i]) : ValueTexts[i];
}

QByteArrayView RecordData::PendingBytes(size_t i) const
{
    if (!Pending(ValueAt, i))
        return QByteArrayView();
    const char* p = ValueSource.constData() + ValueAt[i];
    return QByteArrayView(p + 4, qFromLittleEndian<qint32>(p));
}

void RecordData::SetValue(size_t i, QString text)
{
    ValueTexts[i] = std::move(text);
    if (i < ValueAt.size())
        ValueAt[i] = -1;
}

void RecordData::ResizeValues(size_t n)
{
    ValueTexts.resize(n);
    if (ValueAt.size() > n)
        ValueAt.resize(n);
}

void RecordData::MoveValue(size_t to, size_t from)
{
    ValueTexts[to] = std::move(ValueTexts[from]);
    ValueTexts[from].clear();
    if (Pending(ValueAt, from)) {
        if (ValueAt.size() <= to)
            ValueAt.resize(ValueTexts.size(), -1);
        ValueAt[to] = std::exchange(ValueAt[from], -1);
    } else if (to < ValueAt.size()) {
        ValueAt[to] = -1;
    }
}

void RecordData::CopyValuesFrom(const RecordData& other)
{
    ValueTexts = other.ValueTexts;
    ValueAt = other.ValueAt;
    ValueSource = other.ValueSource;
}

void RecordData::ValuesFromBytes(QByteArray source, std::vector<int32_t> at)
{
    ValueSource = std::move(source);
    ValueAt = std::move(at);
    if (ValueAt.size() > ValueTexts.size())
        ValueAt.resize(ValueTexts.size());
    for (size_t i = 0; i < ValueAt.size(); ++i)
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
    if (list.Count >= static_cast<int32_t>(list.Items.size()))
        list.Items.resize(list.Items.size() * 2 + 1);
    list.Items[static_cast<size_t>(list.Count)] = value;
    ++list.Count;
}

ZYM_REGISTER_RESET(kResetEngine, ResetModelState)
