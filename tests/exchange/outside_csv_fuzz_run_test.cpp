// Runs the fuzz target of the CSV reader for a few seconds, from its seeds. It exists only where
// clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(OutsideCsvFuzzing, AnyBytesReadAsCsvNeverCrashAndWriteBackTheSame)
{
#ifndef ZYM_OUTSIDE_CSV_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_OUTSIDE_CSV_FUZZER), QStringLiteral("outside-csv-fuzz"), 4,
                          QStringLiteral(ZYM_OUTSIDE_CSV_SEEDS));
#endif
}

}  // namespace
