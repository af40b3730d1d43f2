// Runs the fuzz target of the network link line for a few seconds, from its seeds. It exists
// only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(LinkLineFuzzing, AnyLinkLineNeverCrashesAndReadsTheSameWhenWrittenBack)
{
#ifndef ZYM_LINK_LINE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_LINK_LINE_FUZZER), QStringLiteral("link-line-fuzz"), 4,
                          QStringLiteral(ZYM_LINK_LINE_SEEDS));
#endif
}

}  // namespace
