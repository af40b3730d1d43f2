#pragma once
// The open database's parameter text, which the message boxes read "nomessages" from at each
// box (0 boxes shown, 1 all silenced, 2 unforced ones silenced). The engine names its text once
// at start; a test may name a text of its own, and a reset brings back the installed one. With
// none named, every box shows.
#include <QString>

void InstallDatabaseParams(const QString* params);
void UseDatabaseParams(const QString* params);
