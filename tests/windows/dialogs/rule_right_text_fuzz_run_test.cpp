// Runs the fuzz target of a condition's stored right side for a few seconds, from its seeds. It
// exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(RuleRightTextFuzzing, AnyStoredRightSideNeverCrashesAndReadsTheSameWhenWrittenBack)
{
#ifndef ZYM_RULE_RIGHT_TEXT_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_RULE_RIGHT_TEXT_FUZZER), QStringLiteral("rule-right-text-fuzz"),
                          4, QStringLiteral(ZYM_RULE_RIGHT_TEXT_SEEDS));
#endif
}

}  // namespace
