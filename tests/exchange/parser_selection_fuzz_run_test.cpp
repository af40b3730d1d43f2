// Runs the fuzz target of the parser editor's selection readers for a few seconds, from its
// seeds. It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(ParserSelectionFuzzing, RandomSamplesAndSelectionsNeverCrashTheReaders)
{
#ifndef ZYM_PARSER_SELECTION_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_PARSER_SELECTION_FUZZER),
                          QStringLiteral("parser-selection-fuzz"), 4,
                          QStringLiteral(ZYM_PARSER_SELECTION_SEEDS));
#endif
}

}  // namespace
