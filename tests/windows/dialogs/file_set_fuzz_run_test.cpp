// Runs the fuzz target of the file-set reader for a few seconds, from its seeds. It exists
// only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(FileSetFuzzing, DamagedFileSetsNeverCrashAndReadTheSameWhenWrittenBack)
{
#ifndef ZYM_FILE_SET_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_FILE_SET_FUZZER), QStringLiteral("file-set-fuzz"), 4,
                          QStringLiteral(ZYM_FILE_SET_SEEDS));
#endif
}

}  // namespace
