#pragma once
// Runs a fuzz target for a few seconds and expects it to end cleanly: no crash, no sanitizer
// report, no time-out. The corpus starts empty or with the files of a seed folder, which the
// run itself leaves as they were. Findings are kept under the test output.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void ExpectFuzzerRunsClean(const QString& binary, const QString& name, int seconds = 6,
                                  const QString& seeds = QString())
{
    QTemporaryDir corpus;
    ASSERT_TRUE(corpus.isValid());
    if (!seeds.isEmpty()) {
        const QStringList files = QDir(seeds).entryList(QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << seeds.toStdString();
        for (const QString& file : files)
            ASSERT_TRUE(QFile::copy(QDir(seeds).filePath(file), QDir(corpus.path()).filePath(file)));
    }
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
