/*
 * Moves element bodies to and from the storage library and keeps the open state of the database
 * file. One shared state holds the direction, so BeginSerialize must run before a body is moved,
 * and the Serialize calls then read or write the same items in the same order. Deleting or
 * creating an element also clears what the ID maps remember of it. Streamed texts follow a
 * direction of their own, which BeginSerialize does not touch.
 */
#include "engine/database/serializer.h"

#include "engine/report_model/save_report.h"
#include "engine/model/element_id_maps.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/text_stream.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QByteArray>
#include "platform/vb/module_reset.h"

namespace {

SerializerState& Instance()
{
    static SerializerState state;
    return state;
}

}  // namespace

SerializerState& Serializer()
{
    return Instance();
}

void ResetSerializerState()
{
    Instance() = SerializerState{};
    // The room the library keeps after an element; it only remembers it.
    ffSetMaxFreeSpaceAfterEl(400);
}

void BeginSerialize(bool reading)
{
    // No debug line here: every record read starts a read, and debug lines go nowhere.
    Instance().SerializeReading = reading;
}

void SerializeInt(int16_t& value)
{
    if (Instance().SerializeReading)
        ffIn2(value);
    else
        ffOut2(value);
}

void SerializeLong(int32_t& value)
{
    if (Instance().SerializeReading)
        ffIn4(value);
    else
        ffOut4(value);
}

void SerializeBool(bool& value)
{
    if (Instance().SerializeReading)
        ReadBool(value);
    else
        WriteBool(value);
}

void SerializeBytes(void* first, int32_t count)
{
    if (Instance().SerializeReading)
        ffInArr(first, count);
    else
        ffOutArr(first, count);
}

void SerializeStr(QString& text)
{
    if (Instance().SerializeReading)
        ReadStr(text);
    else
        WriteStr(text);
}

void WriteStr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const auto n = static_cast<int32_t>(bytes.size());
    // The count is in bytes, not characters: a single "é" is stored as 2 followed by two bytes. An
    // empty text is just the count 0.
    ffOut4(n);
    if (n != 0)
        xffOutS(bytes.constData(), n);
}

void ReadStr(QString& text)
{
    int32_t n = 0;
    ffIn4(n);
    // Emptied before the count is checked, so a refused or zero count never leaves the caller's
    // former text.
    text.clear();
    if (n < 0 || n > kMaxStoredText) {
        // The bytes of such a count are left where they are.
        ShowMessage(QStringLiteral("Too large string: %1 bytes").arg(n) + GetText(535, 0), kMsgExclamation,
                    QString());
        return;
    }
    if (n < 1)
        return;
    // The bytes left in the element are passed along with the count, which may be damaged and
    // still lie below kMaxStoredText.
    text = ReadUtf8Text(n, StorageReadRemaining(), xffInS);
}

void WriteBool(bool value)
{
    ffOut2(value ? int16_t(-1) : int16_t(0));
}

void ReadBool(bool& value)
{
    int16_t v = 0;
    ffIn2(v);
    value = v != 0;
}

bool SerializeDamaged()
{
    return StorageReadDamaged();
}

void DllOpenFile(const QString& path)
{
    SerializerState& s = Instance();
    ffOpen(path, s.OpenLayout, s.OpenCount, s.OpenStatus);
}

void OpenDBFile(const QString& path)
{
    SerializerState& s = Instance();
    // Set before the open and kept whatever its outcome, so callers have to look at OpenStatus;
    // CloseDBFile will call ffClose in either case.
    s.DBFileOpen = true;
    DllOpenFile(path);
    s.DBFilePath = path;
}

void CloseDBFile()
{
    SerializerState& s = Instance();
    if (!s.DBFileOpen)
        return;
    // Cleared first, so a second call returns above without closing again. DBFilePath is kept.
    s.DBFileOpen = false;
    ffClose();
}

bool DeleteEl(int32_t id)
{
    // The maps follow the file: an element the file still holds stays known.
    if (!CheckSaved(ffDeleteEl(id)))
        return false;
    ElementIdMaps& maps = IdMaps();
    maps.ElementSlotMap.Set(id, -1);
    SortedIdSetAdd(maps.ElementTypeMap, id, -1);
    SortedIdSetAdd(maps.RecordInfoMap, id, 0);
    return true;
}

void FinishCreateEl(int32_t& newID)
{
    CheckSaved(ffCreateElEnd(newID));
    // An ID may still carry entries from earlier use, so its slot and type are forgotten once the
    // element is finished.
    ElementIdMaps& maps = IdMaps();
    maps.ElementSlotMap.Set(newID, -1);
    SortedIdSetAdd(maps.ElementTypeMap, newID, -1);
}

void ChooseStreamDirection(int16_t direction)
{
    Instance().StreamDirection = direction;
}

void StreamStr(QString& text)
{
    if (Instance().StreamDirection == 0)
        OutStreamText(text);
    else
        InStreamText(text);
}

ZYM_REGISTER_RESET(kResetEngine, ResetSerializerState)
