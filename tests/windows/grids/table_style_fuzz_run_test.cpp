// Runs the table-style fuzz target for a few seconds, from its seeds. It exists only where
// clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(TableStyleFuzzing, AnyStyleStringLoadsThroughTheEditorsLogic)
{
#ifndef ZYM_TABLE_STYLE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_TABLE_STYLE_FUZZER), QStringLiteral("table-style-fuzz"), 4,
                          QStringLiteral(ZYM_TABLE_STYLE_SEEDS));
#endif
}

}  // namespace
