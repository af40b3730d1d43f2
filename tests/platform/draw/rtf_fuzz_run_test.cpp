// Runs the RTF reader's fuzz target for a few seconds from its seeds. It exists only where
// clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(RtfReaderFuzzing, HostileRtfNeverCrashesHangsOrWritesWhatReadsOtherwise)
{
#ifndef ZYM_RTF_READER_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_RTF_READER_FUZZER), QStringLiteral("rtf-reader-fuzz"), 6,
                          QStringLiteral(ZYM_RTF_READER_SEEDS));
#endif
}

}  // namespace
