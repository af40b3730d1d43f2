// Runs the fuzz target of the first-version database reader for a few seconds, from its seeds.
// It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(OldDatabaseFuzzing, DamagedFilesNeverCrashTheReader)
{
#ifndef ZYM_READER_FUZZER_OLD_DATABASE
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_OLD_DATABASE), QStringLiteral("old-database-fuzz"),
                          4, QStringLiteral(ZYM_READER_SEEDS_OLD_DATABASE));
#endif
}

}  // namespace
