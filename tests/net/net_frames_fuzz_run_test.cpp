// Runs the fuzz target of the network frames for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(NetFramesFuzzing, DamagedPeerBytesNeverCrashTheReaders)
{
#ifndef ZYM_NET_FRAMES_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_NET_FRAMES_FUZZER), QStringLiteral("net-frames-fuzz"), 4,
                          QStringLiteral(ZYM_NET_FRAMES_SEEDS));
#endif
}

}  // namespace
