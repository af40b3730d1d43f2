#include "startup/file_paths.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(FilePaths, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
        const char* title;
        const char* extension;
    } cases[] = {
        {"C:/a/b.txt", "b.txt", "C:/a/", "b", "txt"},
        {"b.txt", "b.txt", "", "b", "txt"},
        {"C:\\a\\b.txt", "b.txt", "C:\\a\\", "b", "txt"},
        {"C:\\a\\b.tar.gz", "b.tar.gz", "C:\\a\\", "b", "tar.gz"},
        {"C:\\a\\readme", "readme", "C:\\a\\", "readme", "readme"},
        {"/home/u/x/", "", "/home/u/x/", "", ""},
    };
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFileName(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(GetFolder(p), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(GetFileTitle(p), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(GetFullExtension(p), QString::fromUtf8(c.extension)) << c.path;
    }
}

TEST(FilePaths, InsertBeforeExtensionLooksAtTheWholePath)
{
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\a\\base.dat", "C:\\a\\base-c.dat"},
        {"C:\\a.b\\file", "C:\\a-c.b\\file"},
        {"/a/file", "/a/file-c"},
        {"/a/x.tar.gz", "/a/x.tar-c.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertBeforeExtension(QString::fromUtf8(c.path), QStringLiteral("-c")),
                  QString::fromUtf8(c.result));
}

TEST(FilePaths, ShortenPath)
{
    struct Case {
        const char* path;
        int max;
        const char* result;
    } cases[] = {
        {"C:\\Data\\Projects\\Years\\Customers\\list.dat", 30, "C:\\...\\Customers\\list.dat"},
        {"c:\\short.dat", 30, "C:\\short.dat"},
        {"C:\\a\\averyveryverylongfilename.dat", 20, "Averyveryverylong..."},
        {"", 10, ""},
        {"/srv/data/projects/years/customers/list.dat", 30, "/sr.../customers/list.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenPath(QString::fromUtf8(c.path), c.max), QString::fromUtf8(c.result)) << c.path;
}

TEST(FilePaths, DocumentsFolderIsShownByName)
{
    QTemporaryDir tmp;
    ResetTextTable();
    const QString texts = tmp.path() + QStringLiteral("/main_eng.txt");
    QFile f(texts);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("03200  Documents\r\n");
    f.close();
    txtLoad(texts, 0);
    const QString docs = GetSpecialFolder(5);
    ASSERT_FALSE(docs.isEmpty());
    EXPECT_EQ(ShortenPath(docs + QStringLiteral("shop.zym"), 50), QStringLiteral("Documents/shop.zym"));
    ResetTextTable();
}

TEST(FilePaths, CanReadFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/r.txt");
    EXPECT_FALSE(CanReadFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(CanReadFile(path));
    EXPECT_FALSE(CanReadFile(tmp.path() + QStringLiteral("/missing/r.txt")));
}

}  // namespace
