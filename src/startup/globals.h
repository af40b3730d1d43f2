#pragma once
// Process-wide values of the start-up: the program folder, the screen's twips per pixel,
// layout sizes, the engine folder name, the database file filter and the built-in variable
// names that scripts and formulas know.
#include "startup/context_entry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct StartupGlobals {
    QString AppPath;         // program folder with its closing "/"
    QString EngineDir;       // "KRX_QV_ENGINE/", appended to AppPath
    QString OpenFileFilter;  // file-dialog filter of database files
    QString CommandLine;     // without quotes and without the password switch
    QString TestResultText;
    bool NoDatabase = true;
    bool DebugMode = false;
    bool ActivateMainPending = false;  // a window that opened a database asks for the main window
    bool ProgramEnded = false;         // the closing sequence has run
    double StartTime = 0;              // seconds since midnight at start
    int16_t TwipsX = 15;
    int16_t TwipsY = 15;
    int16_t LayoutSize22 = 330;
    int16_t LayoutSize44 = 660;
    int16_t LayoutSize40 = 600;
    int16_t LayoutSize25 = 25;
    int16_t LayoutSize325 = 325;
    int16_t LayoutSize100a = 100;
    int16_t LayoutSize100b = 100;
    int16_t HookTableCount = 0;
    QStringList BuiltinVarNames;
    int32_t BuiltinVarCount = 0;
    // Entries 0..BuiltinVarCount (one more than the names): "_" + name and its two digests;
    // the values are produced on demand by the system-value lookup.
    std::vector<ContextEntry> BuiltinVarTable;
    // A test may pin the program folder; InitGlobals then keeps it.
    QString AppPathOverride;
    // True while the record-type wizard that follows a new database runs: it cannot be cancelled.
    bool WizardAfterNewDatabase = false;
};

StartupGlobals& Globals();
void ResetGlobals();

// Sets the values above. Runs early at start and again once the product definition is read,
// so that the filter carries the product name and extension.
void InitGlobals();

// The program folder: beside the binary in a build, <prefix>/share/zym when installed.
QString DefaultProgramFolder();
