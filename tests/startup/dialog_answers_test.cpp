#include "startup/dialog_answers.h"

#include "startup_fixture.h"
#include "startup/text_services.h"
#include "support/english_texts.h"

namespace {

const QString k5(QChar(5));

// The saved form before encoding, written with "|" for character 5.
QString Items(const char* withBars)
{
    return QString::fromUtf8(withBars).replace(u'|', QChar(5));
}

class DialogAnswersTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ResetDialogAnswers();
        ASSERT_TRUE(LoadEnglishTexts());
    }
    void TearDown() override
    {
        ResetDialogAnswers();
        StartupFixture::TearDown();
    }

    // A value input taking part in the log, as the input dialog does.
    static QString AskValue(const QString& prompt, const QString& typed)
    {
        if (ReplayDialogAnswer(QStringLiteral("tval")))
            return DialogAnswers().CurrentAnswer;
        RecordDialogAnswer(QStringLiteral("tval"), prompt, typed);
        return typed;
    }
};

TEST_F(DialogAnswersTest, SavedFormOfOneEntryAndOfAnEmptyLog)
{
    EXPECT_EQ(DecodeText(SaveDialogAnswers()), Items("1|0|"));
    DialogAnswers().Recording = true;
    RecordDialogAnswer(QStringLiteral("msgbox"), QStringLiteral("Replace the record?"), QStringLiteral("6"));
    EXPECT_EQ(DecodeText(SaveDialogAnswers()), Items("1|1||6|Replace the record?|msgbox|"));

    const QString saved = SaveDialogAnswers();
    ResetDialogAnswers();
    LoadDialogAnswers(saved);
    ASSERT_EQ(DialogAnswers().Count, 1);
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QStringLiteral("msgbox"));
    EXPECT_EQ(DialogAnswers().Entries[0].Context, QStringLiteral("Replace the record?"));
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("6"));
    EXPECT_EQ(DialogAnswers().Entries.size(), 2u);  // the spare entry
}

TEST_F(DialogAnswersTest, WithoutRecordingTheSpareEntryGrowsButNotTheCount)
{
    RecordDialogAnswer(QStringLiteral("msgbox"), QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(DialogAnswers().Count, 0);
    EXPECT_EQ(DialogAnswers().Entries.size(), 1u);
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QString());
}

TEST_F(DialogAnswersTest, ARecordedSessionReplaysToAMessageBoxAndAValueInput)
{
    DialogAnswers().Recording = true;
    answers = {kMsgYes};
    EXPECT_EQ(ShowMessage(QStringLiteral("Add the forms?"), kMsgYesNo), kMsgYes);
    EXPECT_EQ(AskValue(QStringLiteral("How many copies?"), QStringLiteral("42")), QStringLiteral("42"));
    const QString saved = SaveDialogAnswers();
    ASSERT_EQ(boxes.size(), 1u);

    ResetDialogAnswers();
    boxes.clear();
    LoadDialogAnswers(saved);
    DialogAnswers().Replaying = true;
    answers = {kMsgNo};  // would be the user's answer; the replay must not ask
    EXPECT_EQ(ShowMessage(QStringLiteral("Add the forms?"), kMsgYesNo), kMsgYes);
    EXPECT_EQ(AskValue(QStringLiteral("How many copies?"), QStringLiteral("7")), QStringLiteral("42"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(DialogAnswers().ReplayPosition, 2);

    // Past the last entry the spare one answers for no key: the replay stops and asks.
    EXPECT_EQ(AskValue(QStringLiteral("Again?"), QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_FALSE(DialogAnswers().Replaying);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, kMsgExclamation);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\"tval\""))) << boxes[0].text.toStdString();
}

TEST_F(DialogAnswersTest, KeysCompareExactly)
{
    DialogAnswers().Recording = true;
    RecordDialogAnswer(QStringLiteral("msgbox"), QStringLiteral("Sure?"), QStringLiteral("6"));
    DialogAnswers().Recording = false;
    DialogAnswers().Replaying = true;
    EXPECT_FALSE(ReplayDialogAnswer(QStringLiteral("MsgBox")));
    EXPECT_FALSE(DialogAnswers().Replaying);
    EXPECT_EQ(DialogAnswers().ReplayPosition, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\"msgbox\"")));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\"MsgBox\"")));
}

TEST_F(DialogAnswersTest, ADamagedCountStandsAndTheLostEntriesAreEmpty)
{
    const struct {
        const char* items;
        int32_t count;
        const char* firstKey;
    } cases[] = {
        {"1|5||6|Sure?|msgbox|", 5, "msgbox"},
        {"1|2||6|Sure?|msgbox|", 2, "msgbox"},
        {"1|-3||6|Sure?|msgbox|", 0, ""},
        {"1|1||6|Sure?|msgbox", 1, "msgbox"},  // the closing separator lost
        {"1|1||6|Sure?", 1, ""},               // the key lost
        {"1|1000000000000||6|Sure?|msgbox|", 100000, "msgbox"},
        {"1", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        LoadDialogAnswers(EncodeText(Items(c.items)));
        ASSERT_EQ(DialogAnswers().Count, c.count);
        EXPECT_EQ(DialogAnswers().Entries.size(), static_cast<size_t>(c.count) + 1);
        EXPECT_EQ(DialogAnswers().Entries[0].Key, QString::fromLatin1(c.firstKey));
        if (c.count > 1)
            EXPECT_TRUE(DialogAnswers().Entries[1].Key.isEmpty());
    }
}

TEST_F(DialogAnswersTest, AReplayOfADamagedPackageStopsAtTheFirstLostEntry)
{
    LoadDialogAnswers(EncodeText(Items("1|3||6|Sure?|msgbox|")));
    DialogAnswers().Replaying = true;
    EXPECT_TRUE(ReplayDialogAnswer(QStringLiteral("msgbox")));
    EXPECT_FALSE(ReplayDialogAnswer(QStringLiteral("msgbox")));
    EXPECT_FALSE(DialogAnswers().Replaying);
    ASSERT_EQ(boxes.size(), 1u);
    // Saving again writes the stated count with the lost entries empty.
    const QStringList saved = DecodeText(SaveDialogAnswers()).split(k5);
    EXPECT_EQ(saved.value(1), QStringLiteral("3"));
    EXPECT_EQ(saved.size(), 2 + 3 * 4 + 1);
}

TEST_F(DialogAnswersTest, CharacterFiveInARecordedTextBecomesABlank)
{
    DialogAnswers().Recording = true;
    RecordDialogAnswer(QStringLiteral("tval"), QStringLiteral("a") + k5 + QStringLiteral("b"),
                       QStringLiteral("x") + k5 + QStringLiteral("y"));
    RecordDialogAnswer(QStringLiteral("msgbox"), QStringLiteral("next"), QStringLiteral("1"));
    LoadDialogAnswers(SaveDialogAnswers());
    ASSERT_EQ(DialogAnswers().Count, 2);
    EXPECT_EQ(DialogAnswers().Entries[0].Context, QStringLiteral("a b"));
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("x y"));
    EXPECT_EQ(DialogAnswers().Entries[1].Key, QStringLiteral("msgbox"));
}

}  // namespace
