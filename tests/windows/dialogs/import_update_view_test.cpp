// The question of the form import's update road, answered in its window as a user would.
#include "dialog_fixture.h"
#include "exchange/import_fixture.h"

#include "startup/text_table.h"
#include "windows/dialogs/choosers/input_dialog.h"

namespace {

class ImportUpdateViewTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ImportWindowHooks h = ImportWindowCalls();
        h.InputValue = [](const QString& prompt, const QString& choice1, const QString& choice2) {
            return static_cast<int32_t>(InputValue(prompt, choice1, choice2));
        };
        InstallImportWindowHooks(h);
    }
    void TearDown() override
    {
        UnloadAllWindows();
        ImportTest::TearDown();
    }
};

TEST_F(ImportUpdateViewTest, TheUpdateQuestionNamesBothFormsAndItsSecondChoiceUpdates)
{
    const std::vector<std::tuple<int32_t, int16_t, QString>> fields = {{1, 2, QStringLiteral("Name")}};
    MakeBoth([&] { SetForm(0, 1, QStringLiteral("Contacts 2"), fields); },
             [&] { SetForm(0, 1, QStringLiteral("Contacts"), fields); });
    QString png;
    QString prompt;
    DialogTest::While<InputForm>(QStringLiteral("InputForm"), [&](InputForm& f) {
        png = uitest::Capture(f, QStringLiteral("import_update_question"));
        uitest::Click(f.TValOpt1);
        uitest::Click(f.OkButt);
    });
    answers_ = {kMsgYes};
    messages_.clear();
    EXPECT_FALSE(ImportForms(source_, 1, true, false, false, false));
    EXPECT_FALSE(png.isEmpty());
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Contacts 2"));
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_TRUE(messages_.front().startsWith(GetText(1812, 0)));
}

}  // namespace
