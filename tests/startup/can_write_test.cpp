#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CanWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.append(text);
            styles.append(style);
            return kMsgOk;
        };
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        ResetMessageBoxHooks();
        ResetTextTable();
    }
    QTemporaryDir dir;
    QStringList shown;
    QList<int32_t> styles;
};

TEST_F(CanWrite, ExistingFileIsEmptiedAndKept)
{
    const QString path = dir.filePath("out.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    EXPECT_TRUE(CanWriteFile(path, false));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(CanWrite, MissingFolderFailsWithTheMessageUnlessSilent)
{
    const QString path = dir.filePath("no/such/folder/out.txt");
    EXPECT_FALSE(CanWriteFile(path, true));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(CanWriteFile(path, false));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).contains(path));
    EXPECT_FALSE(shown.at(0).contains("[*]"));
    EXPECT_EQ(styles.at(0), kMsgExclamation);
}

}  // namespace
