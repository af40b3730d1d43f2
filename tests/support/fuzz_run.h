#pragma once
// Runs a fuzz target for a few seconds on an empty corpus and expects it to end cleanly:
// no crash, no sanitizer report, no time-out. Findings are kept under the test output.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void ExpectFuzzerRunsClean(const QString& binary, const QString& name, int seconds = 6)
{
    QTemporaryDir corpus;
    ASSERT_TRUE(corpus.isValid());
    QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
    QProcess fuzzer;
    fuzzer.setProcessChannelMode(QProcess::MergedChannels);
    fuzzer.start(binary, {QStringLiteral("-max_total_time=%1").arg(seconds), QStringLiteral("-max_len=4096"),
                          QStringLiteral("-rss_limit_mb=1024"), QStringLiteral("-timeout=20"),
                          QStringLiteral("-artifact_prefix=") + QStringLiteral(ZYM_TEST_OUTPUT_DIR) +
                              QLatin1Char('/') + name + QLatin1Char('-'),
                          corpus.path()});
    ASSERT_TRUE(fuzzer.waitForStarted());
    ASSERT_TRUE(fuzzer.waitForFinished(60000 + seconds * 1000));
    const QByteArray log = fuzzer.readAll();
    EXPECT_EQ(fuzzer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fuzzer.exitCode(), 0) << log.right(3000).toStdString();
    EXPECT_TRUE(log.contains("Done")) << log.right(3000).toStdString();
}
