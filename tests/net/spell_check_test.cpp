#include "net/spell_check.h"

#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <stdexcept>

namespace {

// A text with a selection, standing in for a text box.
struct Buffer {
    QString text;
    int selStart = 0;
    int selLength = 0;
    // The calls hold a pointer to this buffer, so it must stay alive and in place as long as the
    // target is used.
    SpellTarget Target()
    {
        SpellTarget t;
        t.Text = [this] { return text; };
        t.SetText = [this](const QString& v) { text = v; };
        t.SetSelStart = [this](int v) { selStart = v; };
        t.SetSelLength = [this](int v) { selLength = v; };
        t.SetSelText = [this](const QString& v) {
            // Replaces the selected part and leaves an empty selection at its start, so a later
            // word must be selected again before it can be replaced.
            text.replace(selStart, selLength, v);
            selLength = 0;
        };
        return t;
    }
};

// One question the checker asked: the word, what was selected, the suggestions offered.
struct Asked {
    QString word;
    QString selected;
    QString suggestions;
};

void Write(const QString& path, const QByteArray& content)
{
    // Opening for writing empties an existing file, and the file is closed on return, so the
    // content is on hand for the code under test. A failed ASSERT ends only this function, not the
    // test that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class SpellCheckTest : public ::testing::Test {
protected:
    // Also called directly by tests that need a fresh start halfway. The folder stays the same
    // then, so a user dictionary written earlier is still there, and beeps_ keeps its count.
    void SetUp() override
    {
        ResetAllModuleState();
        asked_.clear();
        answers_.clear();
        ASSERT_TRUE(dir_.isValid());
        // The ending slash is needed because file names are appended directly.
        Globals().AppPath = dir_.path() + QStringLiteral("/");
        QDir(dir_.path()).mkpath(QStringLiteral("Texts"));
        QDir(dir_.path()).mkpath(QStringLiteral("user"));
        ProgramFolders().UserDataFolder = dir_.path() + QStringLiteral("/user/");
        Options().LangCode = QStringLiteral("eng");
        // A minimal Hunspell pair: TRY lists the letters to try when making suggestions, and the
        // first line of the .dic file gives the number of words, here 7.
        Write(Globals().AppPath + QStringLiteral("Texts/en_US.aff"),
              "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        Write(Globals().AppPath + QStringLiteral("Texts/en_US.dic"),
              "7\nthe\ncat\nsat\nmat\nhello\nworld\ndog\n");
        SpellCalls().ChooseWord = [this](const QString& suggestions, const QString& word) {
            // The selection is read at the moment of asking, which shows whether the checker
            // selected the word before it opened the dialog.
            asked_.push_back(
                {word, current_ ? current_->text.mid(current_->selStart, current_->selLength) : QString(),
                 suggestions});
            // When the script has run out the word is skipped, so a test lists only the answers it
            // cares about.
            if (answers_.empty())
                return QStringLiteral("skip\r\n");
            const QString a = answers_.front();
            answers_.pop_front();
            // A marker for the script and not an answer: it makes the dialog fail.
            if (a == QLatin1String("throw"))
                throw std::runtime_error("dialog failed");
            return a;
        };
        SpellCalls().Beep = [this] { ++beeps_; };
    }
    void TearDown() override { ResetAllModuleState(); }

    void Check(Buffer& b)
    {
        // ChooseWord reads the selection through this pointer, so it is set for the length of the
        // check and cleared before the buffer can go away.
        current_ = &b;
        SpellTarget t = b.Target();
        CheckSpell(t);
        current_ = nullptr;
    }

    QString UserDictionary() const
    {
        QFile f(GetDictionaryPath());
        // The marker tells a file that does not exist from an empty one, which some tests must
        // keep apart.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }

    QTemporaryDir dir_;
    std::deque<QString> answers_;
    std::vector<Asked> asked_;
    Buffer* current_ = nullptr;
    int beeps_ = 0;
};

TEST(SpellWordsTest, WordsAndTheirPositions)
{
    struct Case {
        QString text;
        std::vector<std::pair<QString, int>> words;
    };
    // Positions count characters from the start of the text, line breaks included: the word after
    // naïve and its two break characters is at 7. An apostrophe counts inside a word but not at
    // its end, so cats' gives cats. Words with digits are left out.
    const std::vector<Case> cases = {
        {QStringLiteral("the cat"), {{QStringLiteral("the"), 0}, {QStringLiteral("cat"), 4}}},
        {QStringLiteral("  don't stop."), {{QStringLiteral("don't"), 2}, {QStringLiteral("stop"), 8}}},
        {QStringLiteral("abc123 def 42"), {{QStringLiteral("def"), 7}}},
        {QStringLiteral("na\u00efve\r\nl\u2019\u00e9t\u00e9"),
         {{QStringLiteral("na\u00efve"), 0}, {QStringLiteral("l\u2019\u00e9t\u00e9"), 7}}},
        {QStringLiteral("cats' toys"), {{QStringLiteral("cats"), 0}, {QStringLiteral("toys"), 6}}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<QString, int>> got;
        for (const SpellWord& w : SpellWords(c.text))
            got.push_back({w.Word, w.Position});
        EXPECT_EQ(got, c.words) << c.text.toStdString();
    }
}

// Each later word is selected where it now stands, after longer or shorter replacements.
TEST_F(SpellCheckTest, ReplacementsShiftTheSelectionOfLaterWords)
{
    Buffer b{QStringLiteral("abcd efgh ijkl")};
    // The first replacement adds 2 characters, so efgh moves from 5 to 7. The second takes away 3,
    // a net shift of -1, so ijkl is selected at 9 instead of 10.
    answers_ = {QStringLiteral("replace\r\nabcdef"), QStringLiteral("replace\r\nx"),
                QStringLiteral("skip\r\n")};
    Check(b);
    EXPECT_EQ(b.text, QStringLiteral("abcdef x ijkl"));
    ASSERT_EQ(asked_.size(), 3u);
    EXPECT_EQ(asked_[0].selected, QStringLiteral("abcd"));
    EXPECT_EQ(asked_[1].selected, QStringLiteral("efgh"));
    EXPECT_EQ(asked_[2].selected, QStringLiteral("ijkl"));
}

TEST_F(SpellCheckTest, AnswersOfTheWordChoice)
{
    struct Case {
        const char* name;
        QString text;
        std::deque<QString> answers;
        QString result;
        std::vector<QString> offered;
    };
    // An answer is an action, a line break and a word. One question is enough for Dgo and dgo, as
    // both become cat, which the dictionary knows. After skip_all for qq, QQ is still asked about
    // and gets the default skip. Adding zorky in place of zork makes the second word known.
    const std::vector<Case> cases = {
        {"replace all ignores case and checks the corrected text anew",
         QStringLiteral("Dgo sat dgo"),
         {QStringLiteral("replace_all\r\ncat")},
         QStringLiteral("cat sat cat"),
         {QStringLiteral("Dgo")}},
        {"cancel stops the check",
         QStringLiteral("qq ww"),
         {QStringLiteral("cancel\r\n")},
         QStringLiteral("qq ww"),
         {QStringLiteral("qq")}},
        {"skip all leaves the same word alone but not other case",
         QStringLiteral("qq cat qq QQ"),
         {QStringLiteral("skip_all\r\n")},
         QStringLiteral("qq cat qq QQ"),
         {QStringLiteral("qq"), QStringLiteral("QQ")}},
        {"add with a changed word replaces it and knows it from then on",
         QStringLiteral("zork zorky"),
         {QStringLiteral("add\r\nzorky")},
         QStringLiteral("zorky zorky"),
         {QStringLiteral("zork")}},
        {"an unknown or empty answer skips",
         QStringLiteral("qq ww"),
         {QStringLiteral("whatever"), QString()},
         QStringLiteral("qq ww"),
         {QStringLiteral("qq"), QStringLiteral("ww")}},
        {"known words are not offered", QStringLiteral("The cat sat"), {}, QStringLiteral("The cat sat"), {}},
    };
    for (const Case& c : cases) {
        // Skipped and added words would otherwise carry over from one case to the next. Words
        // added here never reach the file, since no case saves.
        ResetAllModuleState();
        SetUp();
        Buffer b{c.text};
        answers_ = c.answers;
        Check(b);
        EXPECT_EQ(b.text, c.result) << c.name;
        std::vector<QString> offered;
        for (const Asked& a : asked_)
            offered.push_back(a.word);
        EXPECT_EQ(offered, c.offered) << c.name;
    }
}

TEST_F(SpellCheckTest, SkipAllHoldsForOtherControlsDuringTheRun)
{
    Buffer first{QStringLiteral("qq")};
    answers_ = {QStringLiteral("skip_all\r\n")};
    Check(first);
    Buffer second{QStringLiteral("cat qq")};
    // No answer is left in the script, so a second question would be recorded and show up in the
    // count.
    Check(second);
    EXPECT_EQ(asked_.size(), 1u);
    // Searching with the line breaks on both sides finds qq as a whole entry and not as a part of
    // a longer word.
    EXPECT_TRUE(SpellSkipAll().contains(QStringLiteral("\r\nqq\r\n")));
}

TEST_F(SpellCheckTest, SuggestionsComeFromTheDictionary)
{
    // The first word is one swap of letters away from a dictionary word. The second resembles
    // none, and its suggestions must be an empty text.
    Buffer b{QStringLiteral("teh qxqxqxqxqx")};
    Check(b);
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_TRUE(asked_[0].suggestions.split(QStringLiteral("\r\n")).contains(QStringLiteral("the")))
        << asked_[0].suggestions.toStdString();
    EXPECT_EQ(asked_[1].suggestions, QString());
}

TEST_F(SpellCheckTest, AFailingDialogBeepsAndEndsTheCheck)
{
    Buffer b{QStringLiteral("qq ww")};
    answers_ = {QStringLiteral("throw")};
    Check(b);
    EXPECT_EQ(beeps_, 1);
    // The exception from the first word ends the run, so ww is never asked about.
    EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(SpellCheckTest, TheUserDictionaryIsSeededCreatedAndSaved)
{
    // Neither file: an empty user dictionary is made at the first check.
    Buffer b{QStringLiteral("cat")};
    Check(b);
    EXPECT_TRUE(SpellReady());
    EXPECT_EQ(UserDictionary(), QString());
    SaveTahSpell();
    EXPECT_EQ(UserDictionary(), QString());

    // With the program's seed, its words are known; added words are saved at the end.
    ResetAllModuleState();
    SetUp();
    // The first part left an empty user dictionary in this same folder. It is removed so that the
    // check below starts from the seed.
    QFile::remove(GetDictionaryPath());
    Write(Globals().AppPath + QStringLiteral("Texts/dict_eng.txt"), "zork\n");
    Buffer seeded{QStringLiteral("zork blorp")};
    // The added word equals the one in the text, so the text stays as it is and only the
    // dictionary grows.
    answers_ = {QStringLiteral("add\r\nblorp")};
    Check(seeded);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].word, QStringLiteral("blorp"));
    EXPECT_EQ(UserDictionary(), QStringLiteral("zork\n"));  // written only at the end
    SaveTahSpell();
    EXPECT_EQ(UserDictionary(), QStringLiteral("zork\nblorp\n"));

    // The next run reads them back.
    ResetAllModuleState();
    // The temporary folder is kept, so the dictionary saved above is what this check loads. Both
    // words are then known and nothing is asked.
    SetUp();
    Buffer again{QStringLiteral("zork blorp")};
    Check(again);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(SpellCheckTest, NothingIsSavedBeforeTheFirstCheck)
{
    // No check has loaded a dictionary yet, so saving must not create a file.
    SaveTahSpell();
    EXPECT_EQ(UserDictionary(), QStringLiteral("<missing>"));
}

}  // namespace

#include <sys/stat.h>

namespace {

// The user dictionary made a pipe (or, as root, a device) after the check is left as it is at
// the end: the save would have put a plain file in its place.
TEST_F(SpellCheckTest, TheSavedDictionaryNeverReplacesAPipe)
{
    Buffer b{QStringLiteral("cat blorp")};
    // The added word gives the save something to write, so the pipe is not left alone merely for
    // lack of changes.
    answers_ = {QStringLiteral("add\r\nblorp")};
    Check(b);
    ASSERT_TRUE(SpellReady());
    const QString path = GetDictionaryPath();
    // The check has created the dictionary, and mkfifo fails when the path already exists.
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    SaveTahSpell();
    struct stat st {};
    // lstat looks at the path without opening it. Reading it back with UserDictionary() could
    // block, as opening a pipe waits for its other end.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
