// Runs the fuzz targets of report elements, report runs, areas and rich-text values for a few
// seconds each, from their seeds. They exist only where clang was found; elsewhere the tests
// skip.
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

TEST(ReportAreaFuzzing, DamagedAreasNeverCrashTheLayout)
{
#ifndef ZYM_REPORT_AREA_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_REPORT_AREA_FUZZER), QStringLiteral("report-area-fuzz"), 4,
                          QStringLiteral(ZYM_REPORT_AREA_SEEDS));
#endif
}

TEST(RichTextValueFuzzing, HostileRichTextNeverCrashesOrLoadsFromOutside)
{
#ifndef ZYM_RICH_TEXT_VALUE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_RICH_TEXT_VALUE_FUZZER), QStringLiteral("rich-text-value-fuzz"),
                          4, QStringLiteral(ZYM_RICH_TEXT_VALUE_SEEDS));
#endif
}

}  // namespace
