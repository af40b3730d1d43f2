// The build's own tools that make the delivered files: on a disk that fills up they fail and
// leave no file cut short, so that the build never delivers a half file as made.
#include "support/full_disk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Tool(const char* name)
{
    // The tools folder is a sibling of the test output folder: with output in /b/tests,
    // absolutePath() gives /b and the result is /b/tools/name.
    return QFileInfo(QStringLiteral(ZYM_TEST_OUTPUT_DIR)).absolutePath() + QStringLiteral("/tools/") +
           QLatin1String(name);
}

// The tool's exit code; -1 when it did not run to its end.
int RunTool(const QString& tool, const QStringList& args, QString& output)
{
    QProcess p;
    // Error text is merged into the output, so a failed expectation can print what the tool said.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    // After two minutes the tool is killed and waited for, so no process outlives the call; output
    // then keeps its earlier value.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    output = QString::fromLocal8Bit(p.readAll());
    // A crash gives -1 too, which keeps it apart from a tool that reports failure with exit code
    // 1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

struct ResourceCase {
    const char* kind;
    QString source;
    const char* file;
};

TEST(BuildTools, AResourceThatCannotBeWrittenWholeFailsAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<ResourceCase> cases = {
        {"icon", QStringLiteral("48"), "M.png"},
        {"wizard", QStringLiteral("128"), "wiz.bmp"},
        {"logo", QStringLiteral("128"), "logo.bmp"},
        {"query", QStringLiteral("0"), "q0.gif"},
        {"welcome", QStringLiteral("top"), "welcome_top.jpg"},
        {"options", QStringLiteral(ZYM_SOURCE_DIR "/resources-src/options_ini.txt"), "options.ini"},
        {"main_dat", QStringLiteral(ZYM_SOURCE_DIR "/resources-src/main_dat.txt"), "main.dat"},
        {"basics", QStringLiteral(ZYM_SOURCE_DIR "/resources/help/index.html"), "basics.pdf"},
    };
    for (const ResourceCase& c : cases) {
        // The whole and the cut file go to separate folders, so the good file of the first run
        // cannot be taken for a leftover of the second.
        const QString made = dir.filePath(QStringLiteral("made/") + QLatin1String(c.file));
        const QString cut = dir.filePath(QStringLiteral("cut/") + QLatin1String(c.file));
        QString output;
        ASSERT_EQ(RunTool(Tool("zym_make_resources"), {QLatin1String(c.kind), c.source, made}, output), 0)
            << c.kind << ": " << output.toStdString();
        const qint64 whole = QFileInfo(made).size();
        // The file must be well over the 32 bytes allowed below, or the second run might fit and
        // would not fail.
        ASSERT_GT(whole, 64) << c.kind;
        int code = 0;
        {
            // Room for a few bytes of the file only.
            testfiles::FullDisk full(32);
            code = RunTool(Tool("zym_make_resources"), {QLatin1String(c.kind), c.source, cut}, output);
        }
        // Exactly 1 is expected: the tool must notice the failed write and exit by itself, not
        // crash or hang, which would give -1.
        EXPECT_EQ(code, 1) << c.kind << ": " << output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(cut))
            << c.kind << ": a file of " << QFileInfo(cut).size() << " of " << whole << " bytes is left";
    }
}

// Pictures may remain after the failed run, but each one left must still decode. A folder without
// pictures passes as well.
TEST(BuildTools, DatabasesThatCannotBeMadeLeaveNoPictureCutShort)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = dir.filePath(QStringLiteral("prog"));
    int code = 0;
    QString output;
    {
        testfiles::FullDisk full(32);
        code = RunTool(Tool("zym_make_databases"), {prog, dir.filePath(QStringLiteral("fixtures"))}, output);
    }
    EXPECT_EQ(code, 1) << output.toStdString();
    QStringList cut;
    // The loop header has no step because next() both returns the path and advances the iterator.
    for (QDirIterator it(prog, {"*.bmp", "*.jpg", "*.png"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString picture = it.next();
        // QImage is null when the file cannot be decoded; collecting the names instead of stopping
        // lets one failure list every broken picture.
        if (QImage(picture).isNull())
            cut << QDir(prog).relativeFilePath(picture);
    }
    EXPECT_EQ(cut, QStringList{});
}

}  // namespace
