#pragma once
// Sharing the open database as server.
#include <cstdint>

// Shares the open database on the port and makes this copy the server; false when it could not.
bool ShareDatabase(int32_t port);
