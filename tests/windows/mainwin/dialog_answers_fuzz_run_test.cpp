// Runs the fuzz target of an update file's recorded answers for a few seconds, from its seeds.
// It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(DialogAnswersFuzzing, AnyRecordedAnswersNeverCrashTheReplaysChecks)
{
#ifndef ZYM_DIALOG_ANSWERS_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_DIALOG_ANSWERS_FUZZER), QStringLiteral("dialog-answers-fuzz"), 4,
                          QStringLiteral(ZYM_DIALOG_ANSWERS_SEEDS));
#endif
}

}  // namespace
