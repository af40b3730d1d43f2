/*
 * Prints the failed expression and its place to stderr, then aborts the process.
 */
#include "platform/vb/zym_assert.h"

#include <cstdio>
#include <cstdlib>

namespace zym {

void InvariantFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, expression);
    std::abort();
}

}  // namespace zym
