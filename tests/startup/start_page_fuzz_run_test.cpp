// Runs the fuzz targets of the start page's readers for a few seconds each, from their seeds.
// They exist only where clang was found; elsewhere the tests skip.
#include "support/fuzz_run.h"

namespace {

TEST(StartPageFuzzing, AnyStudyDocumentDescriptionReadsSafely)
{
#ifndef ZYM_STUDY_DOC_INFO_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_STUDY_DOC_INFO_FUZZER), QStringLiteral("study-doc-info-fuzz"), 4,
                          QStringLiteral(ZYM_STUDY_DOC_INFO_SEEDS));
#endif
}

TEST(StartPageFuzzing, AnyUpdateAnswerReadsSafely)
{
#ifndef ZYM_UPDATE_ANSWER_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_UPDATE_ANSWER_FUZZER), QStringLiteral("update-answer-fuzz"), 4,
                          QStringLiteral(ZYM_UPDATE_ANSWER_SEEDS));
#endif
}

}  // namespace
