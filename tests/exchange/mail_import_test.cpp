/*
 * Mails from a mail store on disk are turned into records by ImportOutlookMails, and the tests
 * check the records, the files left in each mail folder and the questions asked. MailTemplate
 * builds the template text, Import runs it, and the replaced chooser answers from folder_ and
 * answer_. Tests reopen the database before calling Names, so they see what was saved and not just
 * what is in memory. Most tests skip themselves when MailLibrary gives nothing.
 */
#include "exchange/mail_import.h"

#include "exchange/import_fixture.h"

#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/mail_store_fixture.h"

#include <QFileInfo>

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;

class MailImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ResetParseTemplates();
        ResetMailHooks();
        target_ = MakeDatabase(QStringLiteral("mails.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Mail"), {{kName, kElementText, "Subject"}});
        });
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
        store_ = std::make_unique<MailStoreFixture>();
        // Two mails lie in "new" and one in "cur" with the Maildir flag S for seen. The chooser
        // has to list all three, in the order of the number given last.
        store_->Add("/.Work", "new", "m1", MailStoreFixture::Plain("Order 1", "a"), 1);
        store_->Add("/.Work", "cur", "m2:2,S", MailStoreFixture::Plain("Hello", "b"), 2);
        store_->Add("/.Work", "new", "m3", MailStoreFixture::Plain("Order 2", "c"), 3);
        MailHooks h = MailCalls();
        // One hook serves both questions and tells them apart by title: the folder chooser is
        // answered from folder_, the mail chooser from answer_. A null answer cancels, and "*"
        // picks every key offered.
        h.ChooseEntries = [this](const QStringList& names, const QStringList& keys, const QStringList& icons,
                                 bool multiple, const QString& preselect, const QString& title,
                                 bool& cancelled) {
            asked_ << title + (multiple ? " (several)" : "") + " " + preselect + ": " + names.join(" | ");
            EXPECT_EQ(icons.value(0), title == GetText(7606, 1) ? "folder" : "dbnext");
            const QString answer = title == GetText(7606, 1) ? folder_ : answer_;
            cancelled = answer.isNull();
            return answer.isNull() ? QString() : answer == "*" ? keys.join("\r\n") : answer;
        };
        InstallMailHooks(h);
    }
    void TearDown() override
    {
        store_.reset();
        ResetMailHooks();
        ResetParseTemplates();
        ImportTest::TearDown();
    }
    // A mail template: each mail a record named by its subject, from the folder "Work".
    static QString MailTemplate(const QStringList& settings = {})
    {
        QString t;
        InitParseTemplate(t, kForm);
        for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"src_type", "4"}, {"src_url", "Work"}, {"new_rec", "1"}, {"root_set", "1"}})
            SetPar(t, k, v);
        SetPar(t, "root_id", QString::number(kSingleRootID));
        AddParseField(t, kName, "#SUBJECT: ", "\r\n");
        // Extra settings come as key and value in turn and are applied last, so they override the
        // defaults: "src_url", "Done" replaces the folder Work. A key left without a value at the
        // end is ignored.
        for (qsizetype k = 0; k + 1 < settings.size(); k += 2)
            SetPar(t, settings[k], settings[k + 1]);
        return t;
    }
    static QStringList Names()
    {
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        QStringList names;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            names << zqGetData(r, kName);
        }
        return names;
    }
    QString Import(const QString& templateText, bool preview = false)
    {
        RecordData record;
        // The context belongs to the fixture and outlives the call, so a test can read the
        // variables the import set and see whether a second run changes them.
        return ImportOutlookMails(record, context_, templateText, preview);
    }
    static bool Ready() { return MailLibrary() != nullptr; }

    std::unique_ptr<MailStoreFixture> store_;
    QString target_;
    ActionContext context_;
    QStringList asked_;
    // An answer is the prefix ffff followed by the key: the folder's key here, the number in the
    // list for a mail, such as "ffff3" for the third.
    QString folder_ = "ffffmd:.Work";
    QString answer_;
};

TEST_F(MailImportTest, ChosenMailsBecomeRecordsAndMoveWhileTheOthersStay)
{
    if (!Ready())
        GTEST_SKIP() << "the mail library is not built";
    // The order of the answer decides the order of the records: the third mail is chosen first, so
    // "Order 2" comes before "Order 1".
    answer_ = "ffff3\r\nffff1";
    // The target takes two lines, the name as shown and then the key of the folder.
    Import(MailTemplate({"out_movetof", "1", "out_moveto", "Work/Done\r\nmd:.Work.Done"}));
    ASSERT_EQ(asked_.size(), 2);
    // "Work" names two folders, so the folder is asked for first.
    EXPECT_EQ(asked_[0], GetText(7606, 1) + " ffff: Work | Work/Done");
    EXPECT_EQ(asked_[1], MailImportMessage(MailImportText::ChooseMails) +
                             " (several) ffff0: 1: Order 1 | 2: Hello | 3: Order 2");
    OpenDatabase(target_);
    EXPECT_EQ(Names(), (QStringList{"Order 2", "Order 1"}));
    // A moved mail goes from "new" to "cur" and gains the suffix ":2," with no flag set. The mail
    // that was not chosen keeps its place and its S.
    EXPECT_EQ(store_->Files("/.Work.Done", "cur"), (QStringList{"m1:2,", "m3:2,"}));
    EXPECT_EQ(store_->Files("/.Work", "cur"), (QStringList{"m2:2,S"}));
}

TEST_F(MailImportTest, CasesOfTheChoiceAndTheMove)
{
    if (!Ready())
        GTEST_SKIP() << "the mail library is not built";
    // The cases share one store and one database, so the records add up and their order matters.
    // The third moves nothing because target and source are the same folder, which leaves the
    // mails for the fourth. That one matches "Order*", without the blanks around it, adds two more
    // records and empties "new".
    struct Case {
        const char* what;
        QStringList settings;
        QString answer;  // of the mail chooser; null: cancelled
        QStringList names;
        int questions;     // mail choosers shown
        QStringList left;  // files left in Work/new
    } cases[] = {
        {"a cancelled choice imports nothing", {}, QString(), {}, 1, {"m1", "m3"}},
        {"a pattern matching nothing ends silently",
         {"out_subjectf", "1", "out_subject", "Nothing*"},
         "*",
         {},
         0,
         {"m1", "m3"}},
        {"a target equal to the source moves nothing",
         {"out_movetof", "1", "out_moveto", "Work\r\nmd:.Work"},
         "*",
         {"Order 1", "Hello", "Order 2"},
         1,
         {"m1", "m3"}},
        {"a pattern takes its matches without asking and moves them",
         {"out_subjectf", "1", "out_subject", " Order* ", "out_movetof", "1", "out_moveto",
          "Done\r\nmd:.Work.Done"},
         "*",
         {"Order 1", "Hello", "Order 2", "Order 1", "Order 2"},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer_ = c.answer;
        asked_.clear();
        Import(MailTemplate(c.settings));
        OpenDatabase(target_);
        EXPECT_EQ(Names(), c.names);
        // Folder questions are taken off the total, leaving the mail choosers; a pattern must
        // bring that number to 0.
        EXPECT_EQ(asked_.count() - asked_.filter(GetText(7606, 1)).count(), c.questions);
        EXPECT_EQ(store_->Files("/.Work", "new"), c.left);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    }
}

TEST_F(MailImportTest, APreviewGivesTheFirstMailEvenWhenThePatternMissesIt)
{
    if (!Ready())
        GTEST_SKIP() << "the mail library is not built";
    // The pattern matches nothing and a move is requested, yet the preview returns the text of the
    // first mail, makes no record and leaves the files where they are.
    const QString text = Import(MailTemplate({"out_subjectf", "1", "out_subject", "Nothing*", "out_movetof",
                                              "1", "out_moveto", "Work/Done\r\nmd:.Work.Done"}),
                                true);
    EXPECT_TRUE(text.startsWith("#SUBJECT: Order 1\r\n#FROM_NAME: Anna Berg\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("#BODY: \r\na"));
    OpenDatabase(target_);
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_EQ(store_->Files("/.Work", "new"), (QStringList{"m1", "m3"}));
}

TEST_F(MailImportTest, AttachmentsAreSavedApartAndListedOnce)
{
    if (!Ready())
        GTEST_SKIP() << "the mail library is not built";
    // Both attachments end up wanting the name r.txt once the folder part of "../r.txt" is
    // dropped. The second is saved as r_2.txt in the same folder, and reading it back shows that
    // neither overwrote the other.
    store_->Add("/.Work.Done", "new", "a1",
                MailStoreFixture::WithAttachments("Files", {{"../r.txt", "one"}, {"r.txt", "two"}}), 1);
    Import(MailTemplate({"src_url", "Done", "out_subjectf", "1", "out_subject", "Files", "out_attf", "1"}));
    const QStringList files = FindContextValue(context_, "att_files")->split("\r\n");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), "r.txt");
    EXPECT_EQ(QFileInfo(files[1]).fileName(), "r_2.txt");
    EXPECT_EQ(QFileInfo(files[0]).absolutePath(), QFileInfo(files[1]).absolutePath());
    QFile second(files[1]);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "two");
    // A mail without attachments empties the list.
    store_->Add("/.Work.Done", "new", "a2", MailStoreFixture::Plain("Files", "none"), 2);
    // The first run asked for no move, so a1 is still in the folder. It has to go, or it would
    // match the subject again and fill the list.
    QFile::remove(store_->Root() + "/.Work.Done/new/a1");
    Import(MailTemplate({"src_url", "Done", "out_subjectf", "1", "out_subject", "Files", "out_attf", "1"}));
    // The context still holds the two paths of the first run, so an empty value proves that the
    // variable was rewritten.
    EXPECT_EQ(*FindContextValue(context_, "att_files"), "");
}

TEST_F(MailImportTest, AnEmptyFolderSaysSo)
{
    if (!Ready())
        GTEST_SKIP() << "the mail library is not built";
    Import(MailTemplate({"src_url", "Done"}));
    // The template says "Done", but the message gives the full folder name.
    EXPECT_EQ(messages_, QStringList{MailImportMessage(MailImportText::NoMails, "Work/Done")});
}

}  // namespace
