#pragma once
// The command line: a database path mixed with switches for the login, the network role,
// logging, developer actions and the monitor that watches this copy.
#include <QString>

#include <cstdint>

struct CommandLineState {
    QString CmdDatabasePath;
    QString CmdUser;
    QString CmdPassword;  // held only until the login at start; never logged nor written
    int32_t CmdPort = 6420;
    int32_t MonitorId = 0;
    int32_t MonitorHwnd = 0;  // names the monitor's local socket; 0 no monitor
    bool CmdShare = false;
};

CommandLineState& CommandLineValues();
void ResetCommandLine();

// The program's arguments joined by blanks, as the line this program was started with.
QString ProgramCommandLine();

// Fills Globals().CommandLine and the values above from the line.
void ParseCommandLine(const QString& line);
// Where "-test" writes its result.
QString TestResultFilePath();
