// Runs the fuzz target of the parse templates for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(ParseTemplatesFuzzing, RandomTemplatesAndTextsNeverCrashTheParse)
{
#ifndef ZYM_PARSE_TEMPLATES_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_PARSE_TEMPLATES_FUZZER), QStringLiteral("parse-templates-fuzz"),
                          4, QStringLiteral(ZYM_PARSE_TEMPLATES_SEEDS));
#endif
}

}  // namespace
