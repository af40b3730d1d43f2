#pragma once
// Asking to change records: records already held pass; otherwise the current user needs
// access level 2 to each (a client asks the server); on success they are held for editing
// and locked for the current user. A refusal is reported and shown.
#include <QString>

// True when this copy of the program may change the records (IDs joined by single blanks).
bool BeginRecordsChange(const QString& ids);
