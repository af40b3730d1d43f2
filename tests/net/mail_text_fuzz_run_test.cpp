// Runs the fuzz target of the mail store's message reading for a few seconds, from its seeds.
// It exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(MailTextFuzzing, DamagedMessagesNeverCrashTheReader)
{
#ifndef ZYM_MAIL_TEXT_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_MAIL_TEXT_FUZZER), QStringLiteral("mail-text-fuzz"), 4,
                          QStringLiteral(ZYM_MAIL_TEXT_SEEDS));
#endif
}

}  // namespace
