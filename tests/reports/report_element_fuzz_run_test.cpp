// Runs the fuzz targets of report elements and of report runs for a few seconds each, from
// their seeds. They exist only where clang was found; elsewhere the tests skip.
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

TEST(ReportRunFuzzing, HostileStylesAndRecordHeightsNeverCrashTheRun)
{
#ifndef ZYM_REPORT_RUN_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_REPORT_RUN_FUZZER), QStringLiteral("report-run-fuzz"), 4,
                          QStringLiteral(ZYM_REPORT_RUN_SEEDS));
#endif
}

}  // namespace
