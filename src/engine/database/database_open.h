#pragma once
// Opening a database file: the open command, the check of the storage library's open status
// and of the head bytes (older storage formats converted, older format versions upgraded
// after a backup copy) and the stamp of the current format version.
#include <QString>

#include <cstdint>
#include <functional>

// The head bytes: signature, file type and format version.
inline constexpr int32_t kHeadSignature1 = 200;
inline constexpr int32_t kHeadSignature2 = 101;
inline constexpr int32_t kFileTypeNew = 100;
inline constexpr int32_t kFileTypeStamped = 300;
inline constexpr int32_t kFormatVersion = 123;
inline constexpr int32_t kOldestFormatVersion = 101;
inline constexpr int32_t kFirstStampedVersion = 117;  // from here on an upgrade only stamps

struct DatabaseOpenState {
    bool ConvertAfterLoad = false;  // the loader converts the data to version 6
    bool BackupTaken = false;       // a copy of the file as it was stands beside it
    int16_t ImportSourceOld = 0;    // 1: a quiet check found an older version
    double LastProgressTime = -1;   // seconds since midnight of the last progress report
    // Every database file is copied right after it opened (in memory only, off at start).
    bool BackupBeforeOpen = false;
};
DatabaseOpenState& DatabaseOpen();
void ResetDatabaseOpenState();

struct OpenHooks {
    // Copies the open file to path before an upgrade; false when no copy was made.
    std::function<bool(const QString& path)> BackupCopy;
    // Shown for the conversion of the older storage format (the main window's caption).
    std::function<void(const QString& caption)> SetCaption;
};
OpenHooks& OpenCalls();
void InstallOpenHooks(const OpenHooks& calls);
void ResetOpenHooks();

// Judges the open file: 1 go on loading, 0 refused, -1 not opened.
int16_t OpenAndConvertDB(bool quiet, const QString& path);
void StampHeadBytes();
// Progress of the conversion of the older storage format.
void ConversionProgress(int32_t unused, int32_t percent);

// Where the file of the older storage format is kept: its name with the last character
// made "o", never the file's own name and never a file that exists already.
QString OldFormatBackupName(const QString& path);
// Where the copy taken before an upgrade goes: "-prev_ver" before the last dot.
QString PrevVersionBackupName(const QString& path);
