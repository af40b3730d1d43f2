// A copy that the system ends (SIGTERM at log-out, SIGINT from a terminal) closes its database
// as Quit does: the next open finds the file closed, with no warning and no log left beside it.
#include "platform/storage/storage_library.h"
#include "support/running_program.h"

#include <QTemporaryDir>

#include <csignal>

namespace {

TEST(EndSignals, ASignalledCopyClosesItsDatabaseAsQuitDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
    ASSERT_TRUE(CopyProgramFolder(prog));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const QString file = dir.filePath(QStringLiteral("example%1.zym").arg(signal));
        ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), file));
        RunningProgram p(prog, dir.filePath(QStringLiteral("home%1").arg(signal)), {file});
        ASSERT_TRUE(p.Connected());
        ASSERT_TRUE(p.WaitFor({QStringLiteral("state")},
                              [&](const QString& s) { return s.startsWith(file + QLatin1Char('\t')); }));
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
        p.Signal(signal);
        EXPECT_EQ(p.Ended(), 0);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        ResetStorageLibrary();
        int32_t layout = -1, count = -1, status = -1;
        ffOpen(file, layout, count, status);
        EXPECT_EQ(status, kOpenStatusNormal);
        ffClose();
    }
}

}  // namespace
