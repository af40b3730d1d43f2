#pragma once
// Optimising the open database file: the storage library writes its live elements, each under
// its own ID, into a temporary file; that file then takes the database's place, the old one
// staying beside it as a backup, and the database file is opened again. Nothing of the model
// is reloaded: what was only in memory is written later into the new file.
#include <QString>

#include <cstdint>
#include <functional>

// The library's results; a run refused before the rewrite, and one asked for while a batch
// of writes was open, which runs once that batch reached the file.
inline constexpr int32_t kOptimizeDone = 0, kOptimizeFailed = 1, kOptimizeStopped = 2;
inline constexpr int32_t kOptimizeRefused = -1, kOptimizeWaiting = -2;

struct OptimizeState {
    // "1" once the user asked to stop; every progress report of the rewrite reads it.
    QString StopRequest = QStringLiteral("0");
    bool Running = false;
    double LastRefresh = 0;  // seconds since midnight; kept from one run to the next
    bool Waiting = false;    // asked for inside a batch
    bool WaitingQuiet = false;
    // The window that shows the run, told at each refresh; it lets the user's clicks through.
    std::function<void(int32_t percent)> Watcher;
};
OptimizeState& OptimizeRun();
void ResetOptimizeRun();

// Optimises the open database file; quiet leaves out the message that it was done. Answers
// one of the results above.
int32_t OptimizeDB(bool quiet);
// The storage library's progress call-back during the rewrite: the progress line and the
// main window's title at most about three times a second, the stop request at every call.
void DefragProgress(int32_t& stop, int32_t& percent);
// The rewrite asked for inside a batch: run once the batch reached the file, or dropped
// with a batch that did not.
void RunWaitingOptimize();
void DropWaitingOptimize();

// Moves the file at source to target; false, with a message naming both unless quiet, when
// the file system refuses.
bool ksName(const QString& source, const QString& target, bool quiet);
// The file system's calls of the swap, which tests replace: the rename (over an existing
// target in one step), the hard link, the check of the rewrite before it takes the
// database's place, and opening the database file again. The reset restores all four.
std::function<bool(const QString& source, const QString& target)>& FileRenamer();
std::function<bool(const QString& source, const QString& target)>& FileLinker();
std::function<bool(const QString& path, QString& problem)>& RewriteChecker();
std::function<bool(const QString& path)>& DatabaseReopener();
void ResetFileRenamer();
