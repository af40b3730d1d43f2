#pragma once
// Opening, loading, making and closing a database: the sequences that span the program. The
// engine does the file's part, data prepares the elements, exchange converts older files,
// grids makes table styles, actions runs the database's scripts and net stops networking;
// the windows are reached through SessionHooks.
#include <QString>

#include <cstdint>
#include <functional>

struct SessionHooks {
    // The windows: work mode of the main window, the folder tree page, the window that takes
    // copied data from other programs and the main record grid.
    std::function<void(bool)> PrepareWorkMode;
    std::function<void()> ShowFolderTreePage;
    std::function<void()> HookCopyDataWindow;
    std::function<void()> UnhookCopyDataWindow;
    std::function<void()> ClearMainRecordGrid;
    // The main window's empty workspace, for a database closed outside the window's own
    // closing (a connection to a server that then failed).
    std::function<void()> ShowNoDatabase;
    // The form designer, when it is shown: its closing steps (the values of its panel, every
    // form in tab order) before the database is saved, and the window hidden.
    std::function<void()> FinishDesigning;
    // Seams whose defaults are the real calls, which tests replace: a script run for the
    // current record, a close timer's script in the shared action context (a parameter
    // string of its variables, which the script may change), stopping networking, the
    // connection to a server, and the two conversions of older files (false when a write
    // failed), and the two messages to the other copies of a shared database: a notice to
    // every client but one, a request to the server.
    std::function<void(const QString& script)> RunScript;
    std::function<void(const QString& script, QString& context)> RunCloseTimer;
    std::function<bool()> StopNetworking;
    std::function<void(const QString& host, int32_t port, const QString& user, const QString& password)>
        Connect;
    std::function<bool()> ConvertToVersion6;
    std::function<bool()> ConvertOldRecords;
    std::function<void(int32_t clientToSkip, const QString& code, const QString& body)> NetToOther;
    std::function<bool(const QString& request, bool wait, bool quiet)> RequestRecordLock;
};
SessionHooks& SessionCalls();
void InstallSessionHooks(const SessionHooks& calls);
void ResetSessionHooks();
// What the session gives the layers below it: the notices to the other copies after a save,
// and the close after a lost link.
void InstallSessionServices();

// Loads the file at path (surrounding double quotes removed); success shows in NoDatabase.
void neLoadDB(const QString& path, bool quiet, const QString& user, const QString& password);
// Saves the open database and opens the one at path (asked for when empty; "host::port"
// connects to a server); true when a database is open afterwards.
bool OpenDatabase(const QString& path, bool quiet, const QString& user, const QString& password);
// Connects to the sharing server at host (empty: this computer) and port, logging in with
// user and password: the open database closes, then the server's opens here; true when this
// copy is now its client. quiet keeps the messages of a failed connection back.
bool ConnectToServer(const QString& host, int32_t port, const QString& user, const QString& password,
                     bool quiet);
// Closes the open database and makes a new one at path, in work mode.
void CreateNewDB(QString& path);
// Runs the close timers, saves, stops networking and closes; false keeps the database open.
bool CloseDB();
// Empties the open database of its records and shows it again in work mode.
void EmptyDatabase();
// The timers that run once at open.
void RunOpenTimers();
