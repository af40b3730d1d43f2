#pragma once
// Opening a database file through the engine.
#include <QString>

// Opens the database at path with the given login; true when it is open.
bool OpenDatabase(const QString& path, bool flag, const QString& user, const QString& password);
