// Runs the fuzz target of the address book reader for a few seconds, from its seeds. It exists
// only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(VCardFuzzing, DamagedAddressBooksNeverCrashTheReader)
{
#ifndef ZYM_VCARD_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_VCARD_FUZZER), QStringLiteral("vcard-fuzz"), 4,
                          QStringLiteral(ZYM_VCARD_SEEDS));
#endif
}

}  // namespace
