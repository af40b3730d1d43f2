#pragma once
// The user's consent to what a database brought from elsewhere may do by itself: run its
// scripts (asked once per database file when it carries any), and touch the file system
// (asked once per database for the codes that write, rename or delete files). Answers are
// kept in the user's own settings, never in the database, so a file cannot grant itself.
#include <QString>

// Whether the open database's scripts may run; asks the first time a database with
// scripts is opened by this user. Called by the load.
bool UserAllowsDatabaseScripts();
// A database this user just created here is trusted.
void TrustDatabaseScripts(const QString& path);
// False while the open database's scripts are switched off.
bool AutomaticScriptsAllowed();
// Whether the action code may write, rename or delete files; asks once per database.
bool AskFileSystemConsent(const QString& code);
// Whether the open database may do what kind names; asks the question once per database
// and keeps a Yes under kind.
bool AskDatabaseConsent(const char* kind, const QString& question);
// True when the open database carries scripts that run by themselves: timers that are on,
// events of forms, fields and folders. Buttons, the folders' button bars among them, wait
// for a click.
bool DatabaseCarriesScripts();
