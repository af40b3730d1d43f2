#include "windows/mainwin/key_names.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class KeyNamesTest : public ::testing::Test {
protected:
    void TearDown() override { ResetKeyNames(); }

    int Load(const QByteArray& text)
    {
        const QString path = dir_.filePath(QStringLiteral("keys.dat"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        return LoadKeyNamesFile(path);
    }

    QTemporaryDir dir_;
};

TEST_F(KeyNamesTest, ReadsQuotedNamesLaterEntriesWinAndOrderIsFree)
{
    EXPECT_EQ(Load("116,F5\r\n  65 ,  A  \r\n188,\"Comma, key\"\r\n65,Letter A\r\n256,Top\r\n"), 5);
    EXPECT_EQ(KeyNames()[116], "F5");
    EXPECT_EQ(KeyNames()[65], "Letter A");
    EXPECT_EQ(KeyNames()[188], "Comma, key");
    EXPECT_EQ(KeyNames()[256], "Top");
    EXPECT_TRUE(KeyNames()[66].isEmpty());
}

TEST_F(KeyNamesTest, EmptyOrMissingFileGivesNoNames)
{
    EXPECT_EQ(Load("65,A\r\n"), 1);
    EXPECT_EQ(Load(""), 0);
    EXPECT_TRUE(KeyNames()[65].isEmpty());
    EXPECT_EQ(LoadKeyNamesFile(dir_.filePath(QStringLiteral("none.dat"))), 0);
    EXPECT_EQ(Load("\r\n\r\n"), 0);
}

TEST_F(KeyNamesTest, CodesOutsideTheTableAreNotStored)
{
    EXPECT_EQ(Load("-1,Minus\r\n257,Past\r\n70000,Far\r\nx,Word\r\n66,B\r\n"), 1);
    EXPECT_EQ(KeyNames()[66], "B");
    EXPECT_EQ(KeyNames()[0], "") << "a non-number must not land on code 0";
    EXPECT_EQ(KeyNames()[1], "");
}

TEST_F(KeyNamesTest, HotKeyTextPutsShiftBeforeCtrl)
{
    Load("116,F5\r\n65,A\r\n");
    struct Case {
        uint16_t code;
        const char* text;
    };
    const Case cases[] = {
        {0x0974, "Shift+Ctrl+F5"}, {0x0041, "A"},      {0x0141, "Shift+A"}, {0x0841, "Ctrl+A"}, {0x0641, "A"},
        {0x0f74, "Shift+Ctrl+F5"}, {0x0142, "Shift+"}, {0x0800, "Ctrl+"},   {0x0042, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyToText(c.code), QString::fromLatin1(c.text)) << std::hex << c.code;
}

TEST_F(KeyNamesTest, ShippedFileNamesTheCommonKeys)
{
    EXPECT_GT(LoadKeyNamesFile(QStringLiteral(ZYM_SOURCE_DIR "/resources/data/keys.dat")), 60);
    EXPECT_EQ(KeyNames()[0x70], "F1");
    EXPECT_EQ(KeyNames()[0x5a], "Z");
    EXPECT_EQ(KeyNames()[188], ",");
    EXPECT_EQ(HotKeyToText(0x0974), "Shift+Ctrl+F5");
}

}  // namespace
