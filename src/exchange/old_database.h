#pragma once
// Database files of the program's first version (".ovk"): read whole from memory, checked,
// and then made into new forms, folders and records of the open database.
//
// The byte layout is ours (the first version's reading library is not available here):
//   Int16, Int32  little-endian, signed
//   Flag          an Int16; non-zero is true
//   Text          an Int32 length n (0 to 100,000), then n bytes in the ANSI code page
//   Font          Text face name, Flag bold, Flag italic, Int16 size
// The file, in order:
//   Int32 version: 11, 12, 21 or 22; 12 and 22 carry a password, whose MD5 digest (the 16
//     bytes of MD5String of the password) follows the version and is checked first;
//   Int16 F, then F form blocks;
//   Int16, Int16, Int16, Font (not used); Int16 R (records), Int16 N (folders);
//   R record blocks, then N folder blocks.
// Form block: Int16 (not used), Int32 back colour, Int16 setting, Int16 height, Text icon,
//   Text name, Int16 width, Int32, Int32, Int16 setting, for versions above 12 one Int16 more,
//   then seven element groups of the kinds 0 to 6: Int16 U, and when U >= 0, U + 1 element
//   records (the last one is read and dropped).
// Element record: Int16 height, width, left, top, Text name, Int16 style, Int32 fore and back
//   colour, Flag, Int16, for versions above 12 Int32, Flag, Int16 (not used), Font, then by
//   kind: 0 Int16 Int16; 1 Text (tip); 2 Int16 Int16 (the second: value type); 3 Int16
//   (action); 4 Text (list items); 5 Int16 Int16; 6 Int16.
// Record block: Int16 form number, Int16 folder number, then for the kinds 0, 2, 3, 4, 5, 6
//   one value per element of that kind of the record's form: Text, Text, Text, Int16 (line of
//   the list), Flag, Text.
// Folder block: Text name, Int16 parent number (-1 the top folder), Text icon, Int16.
#include "startup/font_def.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int32_t kOldTextLimit = 100000;
inline constexpr int kOldValuesPerKind = 33;
inline constexpr int kOldElementKinds = 7;

// Reads the values of a first-version file from memory; after the first fault every read
// answers 0 or "" and Failed() stays true.
class OldFileReader {
public:
    explicit OldFileReader(const QByteArray& bytes) : bytes_(bytes) {}
    int16_t In2();
    int32_t In4();
    bool InputOldFlag();
    QString InputOldString();
    QByteArray InBytes(int n);
    bool Failed() const { return failed_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    bool Take(int n);
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};

// One Font: face name, bold, italic, size.
void ReadOldFontRec(OldFileReader& in, FontDef& font);

struct OldElement {
    int16_t Kind = 0;
    bool Dropped = false;  // the last record of its group
    int16_t Height = 0, Width = 0, Left = 0, Top = 0;
    QString Name;
    int16_t Style = 0;
    int32_t ForeColor = 0, BackColor = 0;
    bool Flag = false;
    int16_t FlagNext = 0;
    FontDef Font;
    QString Text;        // a label's tip, a combo's list items
    int16_t Number = 0;  // a text's value type, a button's action
};

struct OldForm {
    int32_t BackColor = 0;
    int16_t Setting = 0;
    int16_t Height = 0;
    QString Icon;
    QString Name;
    int16_t Width = 0;
    int32_t Long1 = 0, Long2 = 0;
    int16_t Pair1 = 0;
    std::vector<OldElement> Elements;                // in reading order, dropped ones included
    std::array<int, kOldElementKinds> KindCounts{};  // kept elements by kind
};

struct OldRecord {
    int16_t Form = 0;
    int16_t Folder = 0;
    std::array<std::vector<QString>, kOldElementKinds> Values;  // by kind; lines and flags as text
};

struct OldFolder {
    QString Name;
    int16_t Parent = -1;
    QString Icon;
};

struct OldDatabaseFile {
    int32_t Version = 0;
    std::vector<OldForm> Forms;
    std::vector<OldRecord> Records;
    std::vector<OldFolder> Folders;
};

enum class OldReadStatus { Read, WrongPassword, Damaged };
// What was being read when a fault was met.
enum class OldReadPlace { Version, Form, Record, Folder, Lists };

// The file's version; 0 when it is too short to hold one.
int32_t OldFileVersion(const QByteArray& bytes);
bool OldVersionKnown(int32_t version);
bool OldVersionHasPassword(int32_t version);
// Reads and checks the whole file. On a fault, place and index (0-based) say where.
OldReadStatus ReadOldDatabaseFile(const QByteArray& bytes, const QString& password, OldDatabaseFile& file,
                                  OldReadPlace& place, int& index);

// The import started from the main window's menu: asks for the file (and its password).
void ImportOldDatabase();
// The import of the file at path; password asked through the input hook when needed.
void ImportOldDatabaseFile(const QString& path);

// The icon name to use here for an icon name of the file.
// ok turns false when more icons than the map holds are met.
QString ImportOldIcon(const QString& name, const QString& defaultName, bool& ok);
// The file to read a stored path from: under the folder of the first-version file, found
// without letter case; empty for a path with a drive letter or one that leaves the folder.
QString ResolveOldPath(const QString& stored, const QString& oldFilePath);
