#pragma once
// The disk-space guard before more data goes into the open database file: below the limit
// the user is asked whether to go on. A client writes nothing of its own, so it always may.
#include <cstdint>

// Free space below this asks the user before more data is added.
inline constexpr int64_t kDiskGuardBytes = 50000000;

// True when the caller may go on adding data.
bool CheckDiskSpace(bool quiet);
