#pragma once
// The product's commands: "newdb" and "opendb" open a database and run here; every other
// command is the start-up services' (EngineCommand).
#include <QString>

// "newdb" answers "True" when the new database is open, "False" otherwise; other commands "".
QString RunEngineCommand(const QString& command, const QString& argument = QString());
