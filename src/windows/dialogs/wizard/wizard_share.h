#pragma once
// The share wizard's rules without its page: this computer's addresses as the page lists
// them, the backup copy's name, and how the server monitor is started.
#include <QString>
#include <QStringList>

// The addresses joined by "|" as lines; the heading says whether there are several.
struct ComputerAddressList {
    QString Heading;
    QString Lines;
};
ComputerAddressList ListComputerAddresses(const QString& joined);

// A free name beside the database for the copy made before sharing.
QString ShareBackupPath(const QString& databasePath);

// The server monitor: a program of ours in the engine folder, given the running program, the
// database and the port as arguments and the user's name on its standard input; never a
// password (the database keeps only its hash, and an argument is readable by every user of
// the computer).
QString MonitorProgramPath();
struct MonitorStart {
    QString Program;
    QStringList Arguments;
    QString Input;
};
MonitorStart MakeMonitorStart(const QString& programPath, const QString& databasePath,
                              const QString& portText, const QString& userName);
