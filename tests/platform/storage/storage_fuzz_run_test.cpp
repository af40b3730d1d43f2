// Runs the storage reader's fuzz target for a few seconds. It exists only where clang was
// found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(StorageFuzzing, RandomBodiesNeverCrashTheReader)
{
#ifndef ZYM_STORAGE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_STORAGE_FUZZER), QStringLiteral("storage-fuzz"));
#endif
}

}  // namespace
