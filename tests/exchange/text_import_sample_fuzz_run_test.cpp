// Runs the fuzz target of the text-import wizard's sample readers for a few seconds, from its
// seeds. It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(TextImportSampleFuzzing, AnySampleGivesACandidateAndColumnsThatJoinToTheFirstRecord)
{
#ifndef ZYM_TEXT_IMPORT_SAMPLE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_TEXT_IMPORT_SAMPLE_FUZZER),
                          QStringLiteral("text-import-sample-fuzz"), 4,
                          QStringLiteral(ZYM_TEXT_IMPORT_SAMPLE_SEEDS));
#endif
}

}  // namespace
