// Runs the chart fuzz target for a few seconds, from its seeds. It exists only where clang
// was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(ChartFuzzing, AnySettingsAndFieldTextsNeverCrashTheChart)
{
#ifndef ZYM_CHART_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_CHART_FUZZER), QStringLiteral("chart-fuzz"), 4,
                          QStringLiteral(ZYM_CHART_SEEDS));
#endif
}

}  // namespace
