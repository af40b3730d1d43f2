#pragma once
// Saving the open database, closing it and emptying the engine's per-database state, and
// the working copy kept beside the file while a database that asks for one is open.
#include <QString>

#include <cstdint>
#include <functional>

struct DatabaseCloseState {
    int32_t ClosingDepth = 0;  // above 0 exactly while a CloseDB runs
    QString TempCopyPath;      // the working copy made at open; empty when none
    bool SoundOpen = false;    // the sound action opened its device
    // Databases let go since start: a script or a wait that began before a change belongs to a
    // database that is gone.
    int32_t ReleaseCount = 0;
};
DatabaseCloseState& DatabaseClose();
void ResetDatabaseCloseState();
// The open database's file; empty while none is open (a closed database keeps its path).
QString OpenDatabasePath();

// What saving and closing ask of parts that are not the engine's. Each reports that it is not
// available and fails until its owner installs it; tests replace them and put the installed
// calls back with ResetCloseHooks.
struct CloseHooks {
    std::function<bool(bool)> ConfirmCurrentRecord;
    std::function<void()> CloseSoundDevice;
    // The folder view forgets what it keeps by folder or record ID (column filters, the
    // record shown last in each folder, the records stepped back through): the next
    // database's folders and records have IDs of their own.
    std::function<void()> ForgetFolderViews;
    // The notices its scripts gave lose their links: a link runs the open database's notice
    // script, which the next database has of its own.
    std::function<void()> ForgetDatabaseNotices;
    // An open that a script of this database asked for and that still waits for its chain to
    // end is dropped: it would replace whatever database is open by the time it runs.
    std::function<void()> DropQueuedOpen;
    // The marks of fields whose value another record holds are by record and field ID: the
    // next database's record of the same number has values of its own.
    std::function<void()> ForgetUniqueMarks;
};
CloseHooks& CloseCalls();
void InstallCloseHooks(const CloseHooks& calls);
void ResetCloseHooks();

// Writes the current folder, head, forms and current record; false when the current record
// refused to be left. A network client writes nothing.
bool SaveDB();
// The engine's pieces of closing (the sequence is the session's): the sound device, then
// the per-database state, the file and the working copy.
void CloseSoundIfOpen();
void ReleaseDatabase();
void ResetDBState();
// ResetDBState's emptying of the caches of what the file holds, without telling the listeners
// that the database was let go: a rolled back write leaves the database open.
void DropDatabaseCaches();
void MakeTempCopy();
void DeleteTempCopy();
// The name of the working copy of path: "n~" before the file name, the first n free.
QString TempCopyName(const QString& path);
