#pragma once
// Asking to change records: records already held pass; otherwise the current user needs
// access level 2 to each (a client asks the server); on success they are held for editing
// and locked for the current user.
#include <QString>

#include <functional>

// True when this copy of the program may change the records (IDs joined by single blanks).
bool BeginRecordsChange(const QString& ids);
