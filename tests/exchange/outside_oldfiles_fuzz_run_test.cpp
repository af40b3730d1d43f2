// Runs the fuzz target of the old-spreadsheet and Access readers for a few seconds, from its
// seeds. It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(OutsideOldFilesFuzzing, AnyBytesAsAnXlsOrAccessFileNeverCrash)
{
#ifndef ZYM_OUTSIDE_OLDFILES_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_OUTSIDE_OLDFILES_FUZZER),
                          QStringLiteral("outside-oldfiles-fuzz"), 4,
                          QStringLiteral(ZYM_OUTSIDE_OLDFILES_SEEDS));
#endif
}

}  // namespace
