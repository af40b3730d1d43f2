/*
 * Drives message boxes through the startup fixture, which records boxes, beeps and events instead
 * of waiting for a user. The tests store a nomessages value in the open database's parameters,
 * then check whether a box appears, what is answered and what is logged. Setting 1 silences boxes,
 * 2 lets only forced ones through and 0 shows them. Without a database the setting has no effect.
 */
#include "startup_fixture.h"

#include "common/param_string.h"
#include "startup/message_setting.h"
#include "startup/startup_hooks.h"

namespace {
class MessageBoxes_ : public StartupFixture {
protected:
    void OpenDatabaseWith(int nomessages)
    {
        Globals().NoDatabase = false;
        SetPar(params, QStringLiteral("nomessages"), QString::number(nomessages));
        UseDatabaseParams(&params);
    }
    QString params;  // the open database's parameters
};

TEST_F(MessageBoxes_, SilencedBoxesAnswerByTheirButtons)
{
    OpenDatabaseWith(1);
    struct Case {
        int32_t style;
        int32_t answer;
        const char* word;
    } cases[] = {
        {kMsgYesNo + kMsgQuestion, kMsgNo, "NO"},     {kMsgYesNoCancel, kMsgNo, "NO"},
        {kMsgOkCancel, kMsgCancel, "CANCEL"},         {kMsgRetryCancel, kMsgCancel, "CANCEL"},
        {kMsgAbortRetryIgnore, kMsgCancel, "CANCEL"}, {kMsgInformation, kMsgOk, "OK"},
    };
    for (const Case& c : cases) {
        // Events and beeps pile up over the loop, so each case starts from an empty list and
        // compares with its own starting count.
        events.clear();
        const int before = beeps;
        EXPECT_EQ(ShowMessage(QStringLiteral("Delete it?"), c.style), c.answer) << c.style;
        EXPECT_TRUE(
            HasEvent(QStringLiteral("msg_cancel"),
                     QStringLiteral("Message: Delete it?. Autoreply: ") + QString::fromLatin1(c.word)))
            << c.style;
        EXPECT_EQ(beeps, before + 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MessageBoxes_, SettingTwoShowsOnlyForcedBoxesAndNoDatabaseShowsAll)
{
    struct Case {
        bool database;
        int setting;
        bool force;
        bool shown;
    } cases[] = {
        {true, 2, true, true},  {true, 2, false, false}, {true, 0, false, true},
        {true, 1, true, false}, {false, 1, false, true}, {false, 2, false, true},
    };
    for (const Case& c : cases) {
        OpenDatabaseWith(c.setting);
        // Set after OpenDatabaseWith, which clears the flag; the other way round the two cases
        // without a database would run with one.
        Globals().NoDatabase = !c.database;
        boxes.clear();
        // The scripted answer is Yes while a silenced Yes/No box answers No, so the result also
        // tells which way was taken.
        answers = {kMsgYes};
        const int32_t answer = ShowMessage(QStringLiteral("12Sure?"), kMsgYesNo, QString(), c.force);
        EXPECT_EQ(!boxes.empty(), c.shown) << c.database << c.setting << c.force;
        EXPECT_EQ(answer, c.shown ? kMsgYes : kMsgNo);
        if (c.shown)
            EXPECT_EQ(boxes[0].text, QStringLiteral("12Sure?"));  // shown exactly as given
    }
}

TEST_F(MessageBoxes_, CaptionIsTheTitleOrTheProductName)
{
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(QString()));
    QString pars;
    SetPar(pars, QStringLiteral("softname"), QStringLiteral("Sample"));
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
    // The caption falls back to softname, which has to be loaded from the engine file before the
    // first box.
    LoadEngineSettings();
    ShowMessage(QStringLiteral("a"));
    ShowMessage(QStringLiteral("b"), 0, QStringLiteral("Mine"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Sample"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("Mine"));
}

TEST_F(MessageBoxes_, EveryCallIsLogged)
{
    StartLog();
    ShowMessage(QStringLiteral("shown"));
    OpenDatabaseWith(1);
    // Setting 1 silences this call, so its log line has to be written without a box.
    ShowMessage(QStringLiteral("silenced"), kMsgYesNo);
    const QString path = LogFilePath();
    CloseLog();
    const QString log = QString::fromUtf8(ReadFile(path));
    EXPECT_TRUE(log.contains(QStringLiteral(" MSGBOX       shown\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" MSGBOX       silenced\r\n")));
}

TEST_F(MessageBoxes_, NoMessagesNoticeOnlyWhenSilenced)
{
    WriteFile(prog + QStringLiteral("Texts/main_eng.txt"), "02806  Boxes are silent now\r\n");
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    // Setting 1 comes last because boxes is cleared on every pass: its single notice is what the
    // checks after the loop look at.
    const int settings[] = {0, 2, 1};
    for (int setting : settings) {
        boxes.clear();
        OpenDatabaseWith(setting);
        ShowNoMessagesNotice();
        EXPECT_EQ(boxes.size(), setting == 1 ? 1u : 0u) << setting;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Boxes are silent now"));
    EXPECT_EQ(boxes[0].style, kMsgInformation);
}
}  // namespace
