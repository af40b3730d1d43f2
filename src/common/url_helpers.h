#pragma once
// URL escaping, the texts "True" and "False", keeping a window on top and a file's size and
// times.
#include <QString>

#include <cstdint>
#include <stdexcept>

class QPainter;
class QWidget;
namespace ui {
class Control;
class Menu;
class Window;
}  // namespace ui

// Raised by URLEncode; number and description as callers expect them.
struct UrlEncodeError : std::runtime_error {
    uint32_t number;
    UrlEncodeError(uint32_t n, const char* text) : std::runtime_error(text), number(n) {}
};

// Escapes every unsafe character of a URL (blank, controls, non-ASCII, < > " # % { } | \ ^ ~
// [ ] `) as "%" and two hex digits of its UTF-8 bytes. In plus form "+" becomes "%2B" and then blanks become "+". Texts longer
// than 2048 characters raise 0x8004D700.
QString URLEncode(const QString& text, bool plusForm);

QString BoolToStr(bool value);
bool StrToBool(const QString& text);  // true only for exactly "True"
int16_t IntToBool(int16_t value);     // 1 for non-zero

// Draws image number index of an icon or picture file at (x, y) pixels; false when the file has
// no such image.
bool DrawIconFromFile(const QString& file, int32_t index, QPainter& dc, int32_t x, int32_t y);

// The short form of a path; this system has one form only.
QString GetShortPath(const QString& path);

// A file's size and times (Windows file times: 100 ns since 1601-01-01 UTC).
struct FileInfoRec {
    bool Exists = false;
    int64_t Size = -1;  // -1 when the file cannot be read
    int64_t CreationTime = 0;
    int64_t LastAccessTime = 0;
    int64_t LastWriteTime = 0;
};
FileInfoRec GetFileInfoRec(const QString& path);
// The real size in bytes; -1 for a missing or unreadable file.
int64_t FileSizeOf(const QString& path);
// Deletes the file; false, without a message, when it could not be deleted (missing, a
// folder, or not allowed).
bool DeleteFileQuiet(const QString& path);
// The creation day (UTC) as an automation date; 1601-01-01 for a missing file.
double GetFileCreationDate(const QString& path);
// The last write time in UTC, in the order year, day, month, hour, minute, second.
void GetFileDateTime(const QString& path, int16_t& year, int16_t& day, int16_t& month, int16_t& hour,
                     int16_t& minute, int16_t& second);

bool StrToBoolEx(const QString& text);
