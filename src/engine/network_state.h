#pragma once
// Whether the open database is shared or connected, for operations that only run alone.
#include <cstdint>

// True when the database is neither shared nor connected; otherwise, unless quiet, tells the
// user that the operation is not available in network mode, and answers false.
bool IsNotNetworked(bool quiet);
