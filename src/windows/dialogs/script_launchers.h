#pragma once
// The door to editing a stored script from the other editors.
#include <QString>

// The script as it is after editing; for now the editors keep the given text as it stands.
QString EditScript(const QString& text, const QString& unused = QString());
