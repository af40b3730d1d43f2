// Runs the fuzz target of the icon and picture import for a few seconds, from its seeds. It
// exists only where clang was found; elsewhere the test skips.
#include "support/fuzz_run.h"

namespace {

TEST(IconImportFuzzing, DamagedImageFilesNeverCrashTheConversion)
{
#ifndef ZYM_ICON_IMPORT_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_ICON_IMPORT_FUZZER), QStringLiteral("icon-import-fuzz"), 4,
                          QStringLiteral(ZYM_ICON_IMPORT_SEEDS));
#endif
}

}  // namespace
