// Runs the scanner frames' fuzz target for a few seconds from its seeds. It exists only where
// clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(SaneFramesFuzzing, HostileFramesNeverCrashOrReadPastTheirBytes)
{
#ifndef ZYM_SANE_FRAMES_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_SANE_FRAMES_FUZZER), QStringLiteral("sane-frames-fuzz"), 6,
                          QStringLiteral(ZYM_SANE_FRAMES_SEEDS));
#endif
}

}  // namespace
