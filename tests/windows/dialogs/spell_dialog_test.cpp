/*
 * Checks the word-choice window on its own and then the spelling check of a plain and a rich text
 * box, against a five-word dictionary written to a temporary folder. ChooseSpellingWord takes
 * suggestions separated by line breaks and answers with a command, a line break and a word. The
 * window is modal, so a test queues its gestures with InChoice first and then makes the call that
 * opens it. The box tests go through CheckSpellOf and look at the corrected text, the change event
 * and the formatting.
 */
#include "dialog_fixture.h"

#include "windows/dialogs/spell_dialog.h"
#include "net/spell_check.h"
#include "platform/ui/rich_text_box.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

namespace {

class SpellDialogTest : public DialogTest {
public:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        savedAppPath_ = Globals().AppPath;
        // The trailing slash matters, since file names are simply appended to AppPath.
        Globals().AppPath = dir_.path() + QStringLiteral("/");
        // The folder has to exist before the writes below, because QFile creates a file but not
        // its directory.
        QDir(dir_.path()).mkpath(QStringLiteral("Texts"));
        ProgramFolders().UserDataFolder = dir_.path() + QStringLiteral("/");
        Options().LangCode = QStringLiteral("eng");
        Write(QStringLiteral("Texts/en_US.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        // The leading 5 is the word count that heads a .dic file. Misspellings used by the tests,
        // such as teh and tge, must stay out of this list or the window would not open for them.
        Write(QStringLiteral("Texts/en_US.dic"), "5\nthe\ncat\nsat\non\nmat\n");
        InstallSpellHooks();
    }
    void TearDown() override
    {
        ResetSpellHooks();
        Globals().AppPath = savedAppPath_;
        ResetProgramFolders();
        DialogTest::TearDown();
    }
    void Write(const QString& name, const QByteArray& content)
    {
        QFile f(Globals().AppPath + name);
        // A fatal assertion needs a void function and ends only this one. The file is closed when
        // f goes out of scope, so the content is on disk when Write returns.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Runs body on the word-choice window once it is up; the checker may pump events while
    // it loads its dictionary, before it asks.
    static void InChoice(std::function<void(WordChoiceForm&)> body)
    {
        // A try that finds no visible window queues one more and returns; the try that finds it
        // runs body and queues nothing, so body runs once. The lambda holds its own copy of body,
        // as InChoice has long returned by then.
        uitest::Later(
            [body] {
                auto* w = Last<WordChoiceForm>(QStringLiteral("WordChoiceForm"));
                if (!w || !w->Visible()) {
                    InChoice(body);
                    return;
                }
                uitest::Pump();
                body(*w);
            },
            10);
    }

    QTemporaryDir dir_;
    QString savedAppPath_;
};

// A host window for the boxes under check.
class Host : public ui::Window {
public:
    Host() : ui::Window(QStringLiteral("SpellHost")) {}
    // Members are built after the ui::Window base, so the boxes are handed a finished window as
    // their parent.
    ui::TextBox Text{this, "Text"};
    ui::RichTextBox Rich{this, "Rich"};
};

TEST_F(SpellDialogTest, TheDialogAnswersWithTheCommandAndTheWord)
{
    struct Case {
        const char* name;
        std::function<void(WordChoiceForm&)> act;
        QString answer;
    };
    const std::vector<Case> cases = {
        {"the first suggestion is offered",
         [](WordChoiceForm& f) {
             uitest::Capture(f, QStringLiteral("word_choice"));
             uitest::Click(f.ReplaceButt);
         },
         QStringLiteral("replace\r\nthe")},
        {"a chosen suggestion",
         [](WordChoiceForm& f) {
             uitest::ChooseItem(f.SuggestList, 1);
             uitest::Click(f.ReplaceAllButt);
         },
         QStringLiteral("replace_all\r\ntea")},
        {"a typed word is added",
         [](WordChoiceForm& f) {
             // The box already holds the first suggestion, so it is emptied before typing;
             // otherwise the answer could not be tehx alone.
             f.ChangeText.SetText(QString());
             uitest::Type(f.ChangeText, QStringLiteral("tehx"));
             uitest::Click(f.AddButt);
         },
         QStringLiteral("add\r\ntehx")},
        {"skip", [](WordChoiceForm& f) { uitest::Click(f.SkipButt); }, QStringLiteral("skip\r\nteh")},
        {"skip all", [](WordChoiceForm& f) { uitest::Click(f.SkipAllButt); },
         QStringLiteral("skip_all\r\nteh")},
        {"cancel", [](WordChoiceForm& f) { uitest::Click(f.CancelButt); }, QStringLiteral("cancel\r\n")},
        {"the close box cancels", [](WordChoiceForm& f) { uitest::CloseBox(f); },
         QStringLiteral("cancel\r\n")},
    };
    for (const Case& c : cases) {
        InChoice(c.act);
        // Skipping reports the word that was asked about, while cancelling leaves the word empty
        // but keeps the line break.
        EXPECT_EQ(ChooseSpellingWord(QStringLiteral("the\r\ntea"), QStringLiteral("teh")), c.answer)
            << c.name;
        EXPECT_EQ(Last<WordChoiceForm>(QStringLiteral("WordChoiceForm")), nullptr) << c.name;
    }
}

TEST_F(SpellDialogTest, WithoutSuggestionsTheWordItselfStandsInTheChangeBox)
{
    InChoice([](WordChoiceForm& f) {
        EXPECT_EQ(f.SuggestList.ListCount(), 0);
        EXPECT_EQ(f.WordText.Caption(), QStringLiteral("qxqx"));
        uitest::Click(f.ReplaceButt);
    });
    EXPECT_EQ(ChooseSpellingWord(QString(), QStringLiteral("qxqx")), QStringLiteral("replace\r\nqxqx"));
}

TEST_F(SpellDialogTest, ATextBoxIsCorrectedInPlaceAndRaisesItsChange)
{
    Host host;
    host.Show();
    int changes = 0;
    host.Text.SetMultiLine(true);
    host.Text.SetText(QStringLiteral("teh cat\r\nsat on teh mat"));
    host.Text.Change = [&] { ++changes; };
    // Only one answer is queued although teh occurs twice: replacing all must correct the second
    // one without opening the window again.
    InChoice([](WordChoiceForm& f) { uitest::Click(f.ReplaceAllButt); });
    CheckSpellOf(host.Text);
    EXPECT_EQ(host.Text.Text(), QStringLiteral("the cat\r\nsat on the mat"));
    EXPECT_GT(changes, 0);
    host.Unload();
}

// Corrections keep the formatting around them.
TEST_F(SpellDialogTest, ARichTextBoxKeepsItsFormatting)
{
    Host host;
    host.Show();
    host.Rich.SetTextRTF(QStringLiteral("{\\rtf1 {\\b teh} cat\\par sat on {\\i Teh} mat}"));
    InChoice([](WordChoiceForm& f) { uitest::Click(f.ReplaceAllButt); });
    CheckSpellOf(host.Rich);
    EXPECT_EQ(host.Rich.Text(), QStringLiteral("the cat\r\nsat on the mat"));
    QTextCursor c(host.Rich.Editor()->document());
    c.setPosition(1);
    EXPECT_TRUE(c.charFormat().font().bold());
    // The document counts the paragraph break as one character, where Text() has two. The second
    // the therefore starts at 15, and position 16 reports the format of its first letter.
    c.setPosition(16);
    EXPECT_TRUE(c.charFormat().font().italic());

    // A single replacement of a word on the second line lands on that word.
    host.Rich.SetTextRTF(QStringLiteral("{\\rtf1 the cat\\par sat on {\\b tge} mat}"));
    InChoice([](WordChoiceForm& f) {
        // The replacement is set by hand, so the result does not hang on which suggestion comes
        // first for tge.
        f.ChangeText.SetText(QStringLiteral("the"));
        uitest::Click(f.ReplaceButt);
    });
    CheckSpellOf(host.Rich);
    EXPECT_EQ(host.Rich.Text(), QStringLiteral("the cat\r\nsat on the mat"));
    c.setPosition(16);
    EXPECT_TRUE(c.charFormat().font().bold());
    host.Unload();
}

}  // namespace
