// Runs the fuzz target of the xlsx reader for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(OutsideXlsxFuzzing, AnyBytesReadAsAWorkbookNeverCrashAndCountTheSameInSql)
{
#ifndef ZYM_OUTSIDE_XLSX_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_OUTSIDE_XLSX_FUZZER), QStringLiteral("outside-xlsx-fuzz"), 4,
                          QStringLiteral(ZYM_OUTSIDE_XLSX_SEEDS));
#endif
}

}  // namespace
