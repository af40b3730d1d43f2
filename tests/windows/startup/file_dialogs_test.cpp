/*
 * Checks AskSaveFile and AskOpenFile without a screen. The fixture puts its own lambdas into the
 * shared dialog and message box hooks, a test queues the replies, and the recorded titles and
 * start names show what was asked. Each save dialog uses up one reply, while the open dialog hands
 * back the whole queue as one selection. The lambdas capture the fixture, so TearDown has to take
 * them out again.
 */
#include "windows/startup/file_dialogs.h"
#include "startup/file_paths.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
            // An empty queue gives an empty name, which AskSaveFile takes as a cancelled dialog.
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
            // Each expected question needs its own queued answer, since front() must not be called
            // on an empty vector.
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
        // Opening for writing is enough to create the file, so a save to this path meets an
        // existing one.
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
        // The assignment also drops what the case before left over. In the second case No uses up
        // the first reply and brings the dialog back, and Yes accepts the second: two dialogs, one
        // path.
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

    // With the last argument true, an existing file is accepted without a question.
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
    // The title X gives way to the third text loaded above, while Pick below is passed on as it
    // stands.
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("X"), false, QString()), QStringLiteral("cancel"));
    EXPECT_EQ(titles.back(), QStringLiteral("Choose a file"));
    replies = {QStringLiteral("/d/a.zym")};
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("Pick"), false, QString()), QStringLiteral("/d/a.zym"));
    EXPECT_EQ(titles.back(), QStringLiteral("Pick"));
    replies = {QStringLiteral("/d/a.zym"), QStringLiteral("/d/b.zym")};
    // Several files come back as one string: the folder, then the bare names, parted by null
    // characters.
    EXPECT_EQ(AskOpenFile(QString(), QStringLiteral("Pick"), true, QString()),
              QStringLiteral("/d") + QChar(0) + QStringLiteral("a.zym") + QChar(0) + QStringLiteral("b.zym"));
    ResetTextTable();
}

}  // namespace
