#pragma once
// Operations that run over every script of the open database.
#include <QString>

// Applies the named conversion (for example "vars_to_global") to every script.
void ForEachScript(const QString& operation);
