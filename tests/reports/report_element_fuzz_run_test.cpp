// Runs the fuzz target of report elements for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(ReportElementFuzzing, DamagedElementsAndPicturesNeverCrashTheDrawing)
{
#ifndef ZYM_REPORT_ELEMENT_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_REPORT_ELEMENT_FUZZER), QStringLiteral("report-element-fuzz"), 4,
                          QStringLiteral(ZYM_REPORT_ELEMENT_SEEDS));
#endif
}

}  // namespace
