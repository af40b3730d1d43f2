// Runs the fuzz target of the whole database load for a few seconds: damaged and hostile
// files are opened, read and closed. It exists only where clang was found; elsewhere the
// test skips.
#include "support/fuzz_run.h"

namespace {

TEST(DatabaseFuzzing, DamagedDatabasesNeverCrashTheLoad)
{
#ifndef ZYM_DATABASE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_DATABASE_FUZZER), QStringLiteral("database-fuzz"), 8);
#endif
}

}  // namespace
