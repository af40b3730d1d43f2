// Runs the fuzz target of the text-parser files for a few seconds, from its seeds. It exists only
// where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(TextParserFilesFuzzing, DamagedInputNeverCrashesTheReader)
{
#ifndef ZYM_READER_FUZZER_TEXT_PARSER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_TEXT_PARSER), QStringLiteral("text-parser-fuzz"),
                          4, QStringLiteral(ZYM_READER_SEEDS_TEXT_PARSER));
#endif
}

}  // namespace
