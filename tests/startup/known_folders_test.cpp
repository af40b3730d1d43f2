#include "startup/known_folders.h"
#include "startup/event_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class FileOps : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root;
    std::vector<QString> errors;
    void SetUp() override
    {
        root = tmp.path();
        ResetFileOperations();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            if (kind == QLatin1String("error"))
                errors.push_back(text);
        };
    }
    void TearDown() override { ResetEventReport(); }
    void Make(const QString& rel, const QByteArray& content = "x")
    {
        const QString path = root + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    bool Exists(const QString& rel) { return QFileInfo::exists(root + QLatin1Char('/') + rel); }
};

TEST_F(FileOps, ListKillAndCopyByMask)
{
    Make("src/a.txt");
    Make("src/b.doc");
    Make("src/sub/c.txt");
    Make("src/old.data/d.txt");
    Make("src/.hidden.txt");
    FileOperations().FileListResult.clear();
    EXPECT_TRUE(DoFileOperation(root + "/src/", QString(), "*.txt", "listfiles", false));
    EXPECT_EQ(FileOperations().FileListResult, root + "/src/a.txt");
    FileOperations().FileListResult.clear();
    EXPECT_TRUE(DoFileOperation(root + "/src", QString(), "*.txt", "listfiles", true));
    QStringList lines = FileOperations().FileListResult.split(QStringLiteral("\r\n"));
    lines.sort();
    EXPECT_EQ(lines, QStringList({root + "/src/a.txt", root + "/src/sub/c.txt"}));

    EXPECT_TRUE(DoFileOperation(root + "/src", root + "/dst", "*.txt", "copy", true));
    EXPECT_TRUE(Exists("dst/a.txt"));
    EXPECT_TRUE(Exists("dst/sub/c.txt"));
    EXPECT_FALSE(Exists("dst/b.doc"));
    EXPECT_FALSE(Exists("dst/old.data"));

    EXPECT_TRUE(DoFileOperation(root + "/src", QString(), "*.txt", "kill", true));
    EXPECT_FALSE(Exists("src/a.txt"));
    EXPECT_TRUE(Exists("src/b.doc"));
    EXPECT_FALSE(Exists("src/sub"));            // emptied and removed
    EXPECT_TRUE(Exists("src/old.data/d.txt"));  // folders with a dot are never entered
    EXPECT_TRUE(Exists("src/.hidden.txt"));     // hidden files are not touched
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileOps, RefusalsAndErrors)
{
    struct Case {
        QString folder;
        QString target;
        const char* operation;
        const char* error;
    } cases[] = {
        {"", "", "kill", "Can not delete files in root directory"},
        {"/", "", "kill", "Error during working with files: -1 Directory doesn't exists: "},
        {root + "/missing", "", "listfiles", nullptr},
        {root + "/src", root + "/no/parent/dst", "copy", nullptr},
    };
    Make("src/a.txt");
    for (const Case& c : cases) {
        errors.clear();
        EXPECT_FALSE(DoFileOperation(c.folder, c.target, "*", c.operation, false)) << c.folder.toStdString();
        ASSERT_EQ(errors.size(), 1u) << c.folder.toStdString();
        if (c.error) {
            EXPECT_EQ(errors[0], QString::fromLatin1(c.error));
        } else {
            EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error during working with files: ")))
                << errors[0].toStdString();
        }
    }
    EXPECT_TRUE(errors.back().contains(QStringLiteral("dst")));
}

TEST_F(FileOps, CopyOfASingleFileIgnoresTheMask)
{
    Make("one.bin", "data");
    Make("target.bin", "old");
    EXPECT_TRUE(DoFileOperation(root + "/one.bin", root + "/target.bin", "*.txt", "copy", false));
    QFile f(root + "/target.bin");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("data"));
}

TEST_F(FileOps, KillNeverFollowsALinkedFolder)
{
    Make("outside/keep.txt");
    Make("walk/a.txt");
    ASSERT_TRUE(QFile::link(root + "/outside", root + "/walk/link"));
    EXPECT_TRUE(DoFileOperation(root + "/walk", QString(), "*", "kill", true));
    EXPECT_TRUE(Exists("outside/keep.txt"));
    EXPECT_FALSE(Exists("walk/a.txt"));
}

TEST(SpecialFolders, KnownAndUnknownCodes)
{
    qputenv("XDG_DATA_HOME", "/tmp/zym-data-home");
    EXPECT_EQ(GetSpecialFolder(26), QStringLiteral("/tmp/zym-data-home/"));
    EXPECT_TRUE(GetSpecialFolder(5).endsWith(QLatin1Char('/')));
    EXPECT_EQ(GetSpecialFolder(9999), QString());
    EXPECT_TRUE(CanListPath(QStringLiteral("/tmp/*")));
    EXPECT_FALSE(CanListPath(QStringLiteral("/no/such/folder/*")));
}
}  // namespace
