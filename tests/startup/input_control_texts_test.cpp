// The texts handed to the dialogs that stand in for the input control.
#include "startup/small_launchers.h"

#include "startup_fixture.h"

namespace {

class InputControlTextsTest : public StartupFixture {};

TEST_F(InputControlTextsTest, TheDatePromptIsTheTextOrItsDefault)
{
    const QString file = prog + QStringLiteral("Texts/main_eng.txt");
    WriteFile(file, "[lang English]\r\n00110  C0\r\n       C1\r\n       C2\r\n       C3\r\n       C4\r\n"
                    "       C5\r\n       C6\r\n00112  Dates\r\n       Pick a day\r\n       Choose a date\r\n"
                    "00114  W0\r\n       W1\r\n       W2\r\n       W3\r\n       W4\r\n       W5\r\n"
                    "       W6\r\n       W7\r\n       W8\r\n       W9\r\n       W10\r\n");
    ASSERT_TRUE(txtLoad(file, 0));
    const struct {
        const char* what;
        QString text;
        QString prompt;
    } cases[] = {{"an empty text takes 112/2", QString(), "Choose a date"},
                 {"a text of its own", "Day of the visit", "Day of the visit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetInputControlTexts(c.text);
        EXPECT_EQ(InputControlTexts().DateTexts, "Dates\r\nPick a day\r\n" + c.prompt);
        EXPECT_EQ(InputDatePrompt(), c.prompt);
        EXPECT_EQ(InputControlTexts().ColourTexts, "C0\r\nC1\r\nC2\r\nC3\r\nC4\r\nC5\r\nC6");
        EXPECT_EQ(InputControlTexts().WordTexts.split("\r\n").size(), 11);
        EXPECT_TRUE(InputControlTexts().WordTexts.endsWith("W9\r\nW10"));
    }
    // Nobody set them: the default prompt.
    ResetInputControlTexts();
    EXPECT_EQ(InputDatePrompt(), "Choose a date");
}

}  // namespace
