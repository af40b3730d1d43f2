// Runs the storage reader's fuzz target for a few seconds. It exists only where clang was
// found; elsewhere the test skips.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StorageFuzzing, RandomBodiesNeverCrashTheReader)
{
#ifndef ZYM_STORAGE_FUZZER
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    QTemporaryDir corpus;
    ASSERT_TRUE(corpus.isValid());
    QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
    QProcess fuzzer;
    fuzzer.setProcessChannelMode(QProcess::MergedChannels);
    fuzzer.start(QStringLiteral(ZYM_STORAGE_FUZZER),
                 {QStringLiteral("-max_total_time=6"), QStringLiteral("-max_len=4096"),
                  QStringLiteral("-rss_limit_mb=1024"),
                  QStringLiteral("-artifact_prefix=") + QStringLiteral(ZYM_TEST_OUTPUT_DIR) +
                      QStringLiteral("/storage-fuzz-"),
                  corpus.path()});
    ASSERT_TRUE(fuzzer.waitForStarted());
    ASSERT_TRUE(fuzzer.waitForFinished(60000));
    const QByteArray log = fuzzer.readAll();
    EXPECT_EQ(fuzzer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fuzzer.exitCode(), 0) << log.right(3000).toStdString();
    EXPECT_TRUE(log.contains("Done")) << log.right(3000).toStdString();
#endif
}

}  // namespace
