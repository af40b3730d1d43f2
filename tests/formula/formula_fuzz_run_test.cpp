// Runs the fuzz target of the formula texts for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(FormulasFuzzing, DamagedInputNeverCrashesTheCompilerOrTheCalculation)
{
#ifndef ZYM_READER_FUZZER_FORMULA
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_FORMULA), QStringLiteral("formula-fuzz"), 4,
                          QStringLiteral(ZYM_READER_SEEDS_FORMULA));
#endif
}

}  // namespace
