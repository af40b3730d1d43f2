#pragma once
// Making a new database from the engine's empty one, and handing a print request to the
// print dialog.
#include <QString>

#include <cstdint>

// Asks for the new file's name, copies the engine's empty database there and opens it; true
// when a new database is open. Refused in a packaged application and while shared.
bool NewDatabase();
