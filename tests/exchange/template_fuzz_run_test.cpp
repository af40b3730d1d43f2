// Runs the fuzz target of the output templates for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(OutputTemplatesFuzzing, DamagedInputNeverCrashesTheFill)
{
#ifndef ZYM_READER_FUZZER_TEMPLATE
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_TEMPLATE), QStringLiteral("template-fuzz"), 4,
                          QStringLiteral(ZYM_READER_SEEDS_TEMPLATE));
#endif
}

}  // namespace
