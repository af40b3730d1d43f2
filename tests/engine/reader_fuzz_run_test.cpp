// Runs the fuzz targets of the condition-list and button-bar readers for a few seconds each,
// from their seeds. They exist only where clang was found; elsewhere the tests skip.
#include "support/fuzz_run.h"

namespace {

TEST(ReaderFuzzing, DamagedConditionListsNeverCrashTheReader)
{
#ifndef ZYM_READER_FUZZER_CONDITIONS
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_CONDITIONS), QStringLiteral("conditions-fuzz"), 4,
                          QStringLiteral(ZYM_READER_SEEDS_CONDITIONS));
#endif
}

TEST(ReaderFuzzing, DamagedButtonBarsNeverCrashTheReader)
{
#ifndef ZYM_READER_FUZZER_TOOLBAR
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_READER_FUZZER_TOOLBAR), QStringLiteral("toolbar-fuzz"), 4,
                          QStringLiteral(ZYM_READER_SEEDS_TOOLBAR));
#endif
}

}  // namespace
