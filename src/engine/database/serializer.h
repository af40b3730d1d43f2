#pragma once
// The element serializer and the database file's open state: the one place between the
// engine and the storage library. Every element body is moved by one routine that reads or
// writes by the direction set with BeginSerialize, so a body's read and write never drift.
//
// Texts are stored as a Long byte count followed by the text in UTF-8.
#include <QString>

#include <cstdint>

struct SerializerState {
    bool DBFileOpen = false;  // True while OpenDBFile holds a database file open
    QString DBFilePath;       // the path given to OpenDBFile
    int32_t OpenLayout = 0;   // the three Longs of ffOpen
    int32_t OpenCount = 0;
    int32_t OpenStatus = 0;         // 2 cannot open, 3 unknown format, 4 older storage, 5 not closed
    bool SerializeReading = false;  // True = reading
    int16_t StreamDirection = 0;    // 0 = writing, any other value = reading
};

SerializerState& Serializer();
void ResetSerializerState();

// Texts longer than this are taken as damage.
inline constexpr int32_t kMaxStoredText = 64000000;

// Direction of the serializer: true reads, false writes.
void BeginSerialize(bool reading);
void SerializeInt(int16_t& value);
void SerializeLong(int32_t& value);
void SerializeBool(bool& value);
void SerializeBytes(void* first, int32_t count);
void SerializeStr(QString& text);

void WriteStr(const QString& text);
void ReadStr(QString& text);
// Written as -1 or 0; any non-zero value reads as true.
void WriteBool(bool value);
void ReadBool(bool& value);

// True when a read of the current element went past its end: what was read is incomplete.
bool SerializeDamaged();

// ffOpen of path; the three Longs go to the state. Leaves the open flag as it is.
void DllOpenFile(const QString& path);
// Sets the open flag, opens the file and keeps the path.
void OpenDBFile(const QString& path);
// Closes the file when the open flag is set; else nothing.
void CloseDBFile();

// Deletes element id and then forgets it in the ID maps; false (reported, maps untouched)
// when the file refused.
bool DeleteEl(int32_t id);
// Ends the creation of an element (ffCreateElEnd) and forgets the new ID in the ID maps.
void FinishCreateEl(int32_t& newID);

// The stream of Longs and texts (program files such as the product definition).
void ChooseStreamDirection(int16_t direction);
void StreamStr(QString& text);
