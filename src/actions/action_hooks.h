#pragma once
// What the action core asks of the layers above it: the network, the views, the main
// window's grids and the debug view. Each entry reports that it is not available and
// answers its failure value until its owner installs it at start (the program installs them
// all; a test installs what it uses).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

struct ActionHooks {
    // The main window's form, the host of the scripts that run for it (a relation change's
    // script); null when it has none.
    std::function<QWidget*()> MainFormHost;
    // The record IDs of the main window's grids for a record source kind: 0 and 3 the
    // selected rows of the grid that last had the focus, 4, 6 and 7 checked rows of the
    // report lists (rows of records gone or hidden dropped first).
    std::function<std::vector<int32_t>(int32_t kind)> GridRecordIds;
    // The outside database that "export_start" opened: whether one is open, and a query on it
    // whose "?" marks take values in order; each row (field names and values) goes to onRow,
    // which answers false to stop. False when the query could not run.
    std::function<bool()> OutsideConnectionOpen;
    std::function<bool(const QString& sql, const QStringList& values,
                       const std::function<bool(const QStringList& names, const QStringList& row)>& onRow)>
        RunOutsideQuery;
    // The main window shows the current record's editing state anew.
    std::function<void()> ApplyCurrentRecordAccess;
    // Shows the script's debug view and waits for a command (1 .. 5); 0 when none came.
    std::function<int16_t()> WaitDebugCommand;
    // FTP through the network window: the files uploaded to the target; a file deleted there.
    std::function<int32_t(const QString& target, const QString& login, const QString& password,
                          const QStringList& paths)>
        FtpUpload;
    std::function<void(const QString& target, const QString& login, const QString& password,
                       const QString& name)>
        FtpDelete;
    // The text of a word-processor document, its line ends CR LF.
    std::function<QString(const QString& path)> ReadDocumentText;
    // Makes the variables that the "var_" actions of every script of the database set global.
    std::function<void()> MakeScriptVarsGlobal;
    // Sends every failed mail of the network window's list again.
    std::function<void()> ResendFailedMails;
    // The user picks a distribution list of the address book; its members' addresses joined
    // with ";" (what the address book gives for no list after a cancel).
    std::function<QString(const QString& title)> DistListAddresses;
    // While the mail import runs: the mail stays in its source folder; and what becomes of
    // the attachments of the mail being imported (0 removed from the mail, 1 moved into the
    // record, 2 copied into it).
    std::function<void(const QString& entryID)> MailImportKeepInPlace;
    std::function<void(int32_t what)> MailImportAttachments;
};
ActionHooks& ActionCalls();
void InstallActionHooks(const ActionHooks& calls);
void ResetActionHooks();
