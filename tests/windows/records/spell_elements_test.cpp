/*
 * Types a misspelt word into memo and rich-text elements of a shown record, moves the focus away,
 * and checks which words were put to the user and what was stored. The fixture replaces the word
 * dialog with a hook that notes the word and takes the first suggestion. TypeAndLeave supplies the
 * change and the loss of focus that start a check; the last test leaves out the typing, and no
 * check may follow.
 */
#include "windows/records/record_show_fixture.h"

#include "net/spell_check.h"
#include "platform/uitest/ui_driver.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"

#include <QTemporaryDir>

using namespace recordtest;

namespace {

// The numbers serve both as element IDs on the form and as the fields that Stored reads.
enum : int32_t { kChecked = 1, kPlainMemo, kStyled, kOther };

// Multi-line and rich-text elements check their spelling on leaving when "tspellcheck" is 1.
class SpellElementTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        ProgramFolders().UserDataFolder = dir_.path() + QStringLiteral("/");
        Options().LangCode = QStringLiteral("eng");
        SpellCalls().ChooseWord = [this](const QString& suggestions, const QString& word) {
            // Noting the word shows that the question was asked; the answer is "replace" and, on
            // the next line, the first suggestion, so "teh" becomes "the".
            asked_.append(word);
            return QStringLiteral("replace\r\n") + suggestions.split(QStringLiteral("\r\n")).value(0);
        };
        auto at = [](int32_t id, int16_t kind, const char* name, int row, const QString& params) {
            // Rows are 900 twips apart and elements 800 high, so they do not overlap.
            return El(id, kind, QString::fromLatin1(name), 100, 100 + row * 900, 4000, 800, params);
        };
        const int32_t form = MakeForm({
            at(kChecked, 6, "Notes", 0, Pars({{"tspellcheck", "1"}})),
            at(kPlainMemo, 6, "Draft", 1, Pars({{"tspellcheck", "0"}})),
            at(kStyled, 13, "Styled", 2, Pars({{"tspellcheck", "1"}})),
            at(kOther, 2, "Name", 3, QString()),
        });
        id_ = NewRecord(folder_, {}, form);
        ASSERT_TRUE(Show(id_));
        // Shown because the checks hang on focus changes, which a hidden window does not get.
        window_->Show();
    }
    void TearDown() override
    {
        ResetSpellHooks();
        ResetProgramFolders();
        RecordShowTest::TearDown();
    }
    // Types into the element's control and leaves it for another.
    template <class Box>
    void TypeAndLeave(Box& box, const QString& text)
    {
        uitest::Focus(box);
        uitest::Type(box, text);
        uitest::Focus(Host().SomeText(C(kOther)));
    }
    QString Stored(int32_t field) { return zqGetData(Model().RecordNow, field); }

    QTemporaryDir dir_;
    QStringList asked_;
    int32_t id_ = 0;
};

TEST_F(SpellElementTest, LeavingAChangedElementChecksItsSpellingWhenItAsks)
{
    struct Case {
        const char* name;
        int32_t field;
        QStringList asked;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"checked memo", kChecked, {QStringLiteral("teh")}, QStringLiteral("the cat")},
        {"memo without the check", kPlainMemo, {}, QStringLiteral("teh cat")},
        {"checked rich text", kStyled, {QStringLiteral("teh")}, QStringLiteral("the cat")},
    };
    for (const Case& c : cases) {
        asked_.clear();
        if (c.field == kStyled)
            TypeAndLeave(Host().SomeRTF(C(c.field)), QStringLiteral("teh cat"));
        else
            TypeAndLeave(Host().SomeTextM(C(c.field)), QStringLiteral("teh cat"));
        EXPECT_EQ(asked_, c.asked) << c.name;
        // A rich-text value carries its RTF after character 8, so just the plain part is compared;
        // a memo value without that character is taken whole.
        EXPECT_EQ(Stored(c.field).section(QChar(8), 0, 0), c.stored) << c.name;
        // Both flags must be down again after the check.
        EXPECT_FALSE(ElementBehaviour().MultiTextSpellChecking) << c.name;
        EXPECT_FALSE(ElementBehaviour().RichTextSpellChecking) << c.name;
    }
}

TEST_F(SpellElementTest, LeavingAnUnchangedElementChecksNothing)
{
    ui::TextBox& box = Host().SomeTextM(C(kChecked));
    box.SetText(QStringLiteral("teh"));  // filled by the program, not typed
    // The box holds a misspelt word and its element asks for the check, so the missing change
    // alone must keep the question away.
    box.SetTag(QString());
    uitest::Focus(box);
    uitest::Focus(Host().SomeText(C(kOther)));
    EXPECT_TRUE(asked_.isEmpty());
}

}  // namespace
