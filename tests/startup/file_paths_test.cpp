#include "startup/windows/file_dialogs.h"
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

class FileDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    std::vector<QString> titles;
    std::vector<QString> starts;
    std::vector<QString> replies;  // the dialog's answers in order
    std::vector<int32_t> boxAnswers;
    int boxes = 0;
    void SetUp() override
    {
        ResetFileDialogs();
        ResetTextTable();
        FileDialogs().Save = [this](const QString&, const QString& title, const QString& start) {
            titles.push_back(title);
            starts.push_back(start);
            const QString r = replies.empty() ? QString() : replies.front();
            if (!replies.empty())
                replies.erase(replies.begin());
            return r;
        };
        FileDialogs().Open = [this](const QString&, const QString& title, bool, const QString&) {
            titles.push_back(title);
            QStringList r;
            for (const QString& s : replies)
                r << s;
            return r;
        };
        MessageBoxes().Show = [this](const QString&, int32_t style, const QString&) {
            EXPECT_EQ(style, 35);
            ++boxes;
            const int32_t a = boxAnswers.front();
            boxAnswers.erase(boxAnswers.begin());
            return a;
        };
    }
    void TearDown() override
    {
        ResetFileDialogs();
        ResetMessageBoxHooks();
    }
    QString Existing()
    {
        const QString path = tmp.path() + QStringLiteral("/exists.zym");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

TEST_F(FileDialogsTest, SaveAsksBeforeReplacing)
{
    const QString existing = Existing();
    struct Case {
        std::vector<int32_t> answers;
        const char* expect;  // "path" or "cancel"
        int dialogs;
        bool cancelled;
    } cases[] = {
        {{kMsgYes}, "path", 1, false},
        {{kMsgNo, kMsgYes}, "path", 2, false},
        {{kMsgCancel}, "cancel", 1, true},
    };
    for (const Case& c : cases) {
        titles.clear();
        starts.clear();
        replies = {existing, existing};
        boxAnswers = c.answers;
        const QString r =
            AskSaveFile(QStringLiteral("Zym Files|*.zym"), QStringLiteral("Save"), QString(), false);
        EXPECT_EQ(r, QLatin1String(c.expect) == QLatin1String("path") ? existing : QStringLiteral("cancel"));
        EXPECT_EQ(static_cast<int>(titles.size()), c.dialogs);
        EXPECT_EQ(SaveDialogCancelled(), c.cancelled);
    }
    // After No the dialog comes again with the name just chosen.
    EXPECT_EQ(starts.back(), QString());
    replies = {existing, existing};
    boxAnswers = {kMsgNo, kMsgYes};
    starts.clear();
    AskSaveFile(QString(), QStringLiteral("Save"), QString(), false);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], existing);

    boxes = 0;
    replies = {existing};
    EXPECT_EQ(AskSaveFile(QString(), QString(), QString(), true), existing);
    EXPECT_EQ(boxes, 0);
    replies = {};
    EXPECT_EQ(AskSaveFile(QString(), QString(), QString(), true), QStringLiteral("cancel"));
    EXPECT_TRUE(SaveDialogCancelled());
}

TEST_F(FileDialogsTest, OpenTitlesAndSelections)
{
    const QString texts = tmp.path() + QStringLiteral("/main_eng.txt");
    QFile f(texts);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("01066  Open\r\n       Save\r\n       Choose a file\r\n");
    f.close();
    txtLoad(texts, 0);
    replies = {};
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("X"), false, QString()), QStringLiteral("cancel"));
    EXPECT_EQ(titles.back(), QStringLiteral("Choose a file"));
    replies = {QStringLiteral("/d/a.zym")};
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("Pick"), false, QString()), QStringLiteral("/d/a.zym"));
    EXPECT_EQ(titles.back(), QStringLiteral("Pick"));
    replies = {QStringLiteral("/d/a.zym"), QStringLiteral("/d/b.zym")};
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("Pick"), true, QString()),
              QStringLiteral("/d") + QChar(0) + QStringLiteral("a.zym") + QChar(0) + QStringLiteral("b.zym"));
    ResetTextTable();
}
}  // namespace
