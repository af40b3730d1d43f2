/*
 * Mails are fetched here by oldOutlookGetIncomeMail, which takes a source folder, a target folder,
 * a style and a subject mask, and turns them into records through the templates stored in the
 * database. AddTemplate puts such a template into the model, optionally with an action that
 * decides what happens to attachments or to the move. The tests compare the returned number, the
 * records after reopening the database, and the files in each mail folder. Cases in a loop work on
 * the same store and records, so each starts from what the one before left.
 */
#include "exchange/mail_import.h"

#include "exchange/import_fixture.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "support/mail_store_fixture.h"
#include "support/temp_files.h"

#include "actions/action_catalogue.h"
#include "actions/action_hooks.h"
#include "actions/view_arm_hooks.h"
#include "data/record_op_hooks.h"
#include "engine/engine_hooks.h"
#include "data/attachments.h"
#include "support/action_text.h"
#include "net/mail_transport_library.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;

class NetMailImportTest : public ImportTest {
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
        AddTemplate();
        store_ = std::make_unique<MailStoreFixture>();
        // The empty folder name is the Inbox, which is the root directory of the store itself.
        store_->Add("", "new", "m1", MailStoreFixture::Plain("Order 1", "a"), 1);
        store_->Add("", "cur", "m2:2,S", MailStoreFixture::Plain("Hello", "b"), 2);
        store_->Add("", "new", "m3", MailStoreFixture::Plain("Order 2", "c"), 3);
        MailHooks h = MailCalls();
        // The question is recorded before it is answered. A null answer_, the default, cancels the
        // choice and "*" takes all mails.
        h.ChooseEntries = [this](const QStringList& names, const QStringList& keys, const QStringList&,
                                 bool multiple, const QString& preselect, const QString& title,
                                 bool& cancelled) {
            asked_ << title + (multiple ? " (several) " : " ") + preselect + ": " + names.join(" | ");
            cancelled = answer_.isNull();
            return answer_ == "*" ? keys.join("\r\n") : answer_;
        };
        InstallMailHooks(h);
        // The templates' actions reach the import through "special".
        ASSERT_TRUE(
            LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_special,special,\"Special\",0\r\n"));
    }
    void TearDown() override
    {
        ResetActionCatalogue();
        store_.reset();
        ResetMailHooks();
        ResetParseTemplates();
        ImportTest::TearDown();
    }
    // The template that fits the mail blocks: one record per text, named by its first subject.
    static void AddTemplate(const QString& action = QString())
    {
        QString t;
        InitParseTemplate(t, kForm);
        // The template fits a text that contains this keyword, and the field starts at the same
        // marker. A text holding several mails therefore gives one record, named by the first
        // subject.
        SetPar(t, "kw_good", "#SUBJECT#");
        SetPar(t, "new_rec", "1");
        SetPar(t, "root_set", "1");
        SetPar(t, "root_id", QString::number(kSingleRootID));
        AddParseField(t, kName, "#SUBJECT#", "\r\n");
        if (!action.isEmpty()) {
            SetPar(t, "act_use", "1");
            SetPar(t, "act_value", action);
        }
        // The list is replaced, not extended, so a second call leaves one template and drops the
        // action of the first. ParserCount has to follow the size of the list.
        Model().DatabaseNow.Parsers = {t};
        Model().DatabaseNow.ParserCount = static_cast<int32_t>(Model().DatabaseNow.Parsers.size());
    }
    // The records in the file; the template is put back after the file is read again.
    QStringList Names(QStringList* files = nullptr)
    {
        // Reading the file again shows what was really saved. It also means that an action set by
        // a test is gone after this call, since the template put back has none; loops set it again
        // for each case.
        OpenDatabase(target_);
        AddTemplate();
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        QStringList names;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            names << zqGetData(r, kName);
            // Each record adds one entry, empty when it has no attachments, so names and files can
            // be compared by the same index.
            if (files) {
                QStringList mine;
                for (const AttachmentEntry& e : ReadAttachmentList(zqGetData(r, kFieldAttachments)))
                    mine << QFileInfo(e.AddedFrom).fileName();
                *files << mine.join(",");
            }
        }
        return names;
    }
    // The attachment names the mail file gives now, and its body.
    static QString MailFiles(const QString& path)
    {
        StoreMail mail;
        mail.File = path;
        // The size is taken from disk on each call, because removing attachments changes the
        // length of the file.
        mail.Size = QFileInfo(path).size();
        MailRead read;
        if (!ReadStoreMail(mail, false, read))
            return "unreadable";
        QStringList names;
        for (const MailAttachment& a : read.Attachments)
            names << a.FileName;
        // No attachments leave nothing in front of the slash, so a stripped mail reads " / See the
        // files."
        return names.join(",") + " / " + read.Body.trimmed();
    }

    std::unique_ptr<MailStoreFixture> store_;
    QString target_;
    QStringList asked_;
    QString answer_;
};

TEST_F(NetMailImportTest, StylesFiltersAndMoves)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    struct Case {
        const char* what;
        QString to;
        QString style;
        QString mask;
        QString answer;
        // The result counts mails, not records: style "allx" joins the two matches into one text,
        // which gives one new record and the result 2.
        int32_t result;
        QStringList names;    // records after the run, all runs so far
        QStringList leftNew;  // Inbox/new afterwards
        QStringList doneCur;  // Work/Done/cur afterwards
    } cases[] = {
        {"cancelled", "Work/Done\r\nmd:.Work.Done", "all", "", QString(), 0, {}, {"m1", "m3"}, {}},
        {"no target moves nothing",
         "",
         "one",
         "",
         "ffff1\r\nffff3",
         2,
         {"Order 1", "Order 2"},
         {"m1", "m3"},
         {}},
        {"a mask takes its matches in one text",
         "Work/Done\r\nmd:.Work.Done",
         "allx",
         " Order* ",
         "unused",
         2,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
        {"a mask matching nothing is silent",
         "Work/Done\r\nmd:.Work.Done",
         "one",
         "None*",
         "unused",
         0,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
        {"an unknown style parses nothing",
         "Work/Done\r\nmd:.Work.Done",
         "xyz",
         "",
         "*",
         0,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer_ = c.answer;
        // The empty source means the Inbox. With a mask the chooser is skipped, which is why those
        // cases can carry the answer "unused". An unknown style gives 0 even with all mails
        // chosen.
        EXPECT_EQ(oldOutlookGetIncomeMail(QString(), c.to, c.style, c.mask), c.result);
        // Besides reading the records, this call puts the template back for the next case.
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(store_->Files("", "new"), c.leftNew);
        EXPECT_EQ(store_->Files("/.Work.Done", "cur"), c.doneCur);
    }
    // The first question comes from the cancelled case, when all three mails were still in the
    // Inbox.
    EXPECT_EQ(asked_.value(0), MailImportMessage(MailImportText::ChooseMails) +
                                   " (several) ffff0: 1: Order 1 | 2: Hello | 3: Order 2");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(NetMailImportTest, AnEmptyOrMissingFolderSaysSoInTheProgramsLanguage)
{
    // The file holds a single text entry whose parts are parted by dash lines: the title, the
    // missing folder and the empty folder. The folder's name takes the place of [*].
    QTemporaryDir dir;
    const QString other = testfiles::WriteFile(dir, QStringLiteral("main_deu.txt"),
                                               "[lang Deutsch]\n07607  Mails waehlen\n       -\n"
                                               "       Quellordner fehlt\n       -\n"
                                               "       Keine neuen Mails in [*].\n");
    struct Case {
        QString texts;  // empty: the delivered English texts
        QStringList messages;
        QString title;
    } const cases[] = {
        {QString(), {"No new mails in Work.", "Source folder was not found"}, "Select e-mails to import"},
        {other, {"Keine neuen Mails in Work.", "Quellordner fehlt"}, "Mails waehlen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.toStdString());
        ASSERT_TRUE(c.texts.isEmpty() ? LoadEnglishTexts() : txtLoad(c.texts, 0));
        messages_.clear();
        asked_.clear();
        // The first two calls each leave one message, in this order: an empty folder, then one
        // that does not exist. The third reads the Inbox, which has mails, so it reaches the
        // chooser, where the null answer cancels and gives 0.
        EXPECT_EQ(oldOutlookGetIncomeMail("Work\r\nmd:.Work", QString(), "all", QString()), 0);
        EXPECT_EQ(oldOutlookGetIncomeMail("Gone\r\nmd:.Gone", QString(), "all", QString()), 0);
        EXPECT_EQ(oldOutlookGetIncomeMail(QString(), QString(), "all", QString()), 0);
        EXPECT_EQ(messages_, c.messages);
        // Cutting at " (several)" leaves the title alone, without the list of mails.
        EXPECT_EQ(asked_.value(0).section(" (several)", 0, 0), c.title);
    }
    // The texts are global, so the English ones go back in; later tests would otherwise meet the
    // German wording.
    ASSERT_TRUE(LoadEnglishTexts());
}

TEST_F(NetMailImportTest, AttachmentsGoToTheRecordOrLeaveTheMailAsTheTemplateAsks)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    ActionHooks& calls = ActionCalls();
    // The hooks are changed through a reference, so a copy is kept and put back at the end. In
    // between, a template's "special" action reaches the mail import through these two entries.
    const ActionHooks saved = calls;
    calls.MailImportKeepInPlace = KeepImportedMailInPlace;
    calls.MailImportAttachments = SetMailImportAttachments;
    // As in the main window, the record a template made last becomes the current one.
    EngineCalls().frSetRoot = [](int32_t, int32_t record, bool) {
        neLoadZqRec(record, Model().RecordNow, true, true);
    };
    RecordOpCalls().ShowRecord = [](int32_t record) { neLoadZqRec(record, Model().RecordNow, true, true); };
    ViewArmCalls().ShowMainRecord = [](int32_t) {};
    const QByteArray withFiles =
        MailStoreFixture::WithAttachments("Files", {{"a.txt", "AAA"}, {"../b.txt", "BBB"}});
    struct Case {
        const char* what;
        const char* action;  // the special sub-action of the template, none when empty
        bool setBefore;      // a flag left over from before the mail must not count
        bool noRecord;       // the template fills variables only, and no record is current
        QString record;      // the files of the record made
        QString mail;        // the mail's attachments and text afterwards
    } cases[] = {
        {"nothing asked", "", false, false, "", "a.txt,../b.txt / See the files."},
        {"a flag set before the mail is cleared", "", true, false, "", "a.txt,../b.txt / See the files."},
        {"copy", "outlook_mail_attachments_copy_to_record", false, false, "a.txt,b.txt",
         "a.txt,../b.txt / See the files."},
        {"move", "outlook_mail_attachments_move_to_record", false, false, "a.txt,b.txt", " / See the files."},
        // With no record to hold them the files stay in the mail rather than being lost.
        {"move without a record", "outlook_mail_attachments_move_to_record", false, true, "",
         "a.txt,../b.txt / See the files."},
        {"delete", "outlook_mail_attachments_delete", false, false, "", " / See the files."},
    };
    // Records add up over the cases. The case without a record adds none, so the expected total
    // stays put there.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mail is written again under the same name for each case, so one that lost its files
        // in the last round starts complete.
        const QString path = store_->Add("", "cur", "files:2,S", withFiles, 9);
        const QDateTime delivered = QFileInfo(path).lastModified();
        AddTemplate(*c.action ? Act("special", {c.action}) : QString());
        // The template must not make a record and none may be current, or the files would have
        // somewhere to go and the move would succeed.
        if (c.noRecord) {
            SetPar(Model().DatabaseNow.Parsers[0], "new_rec", "2");
            Model().RecordNow = RecordData{};
        }
        // The flag is set before the import starts, which has to clear it: the expected outcome is
        // the same as when nothing was asked.
        if (c.setBefore)
            SetMailImportAttachments(1);
        // The fixture's three mails come first in the list, so the added one is the fourth.
        answer_ = "ffff4";
        EXPECT_EQ(oldOutlookGetIncomeMail(QString(), QString(), "one", QString()), 1);
        QStringList files;
        const QStringList names = Names(&files);
        made += c.noRecord ? 0 : 1;
        ASSERT_EQ(names.size(), made);
        if (!c.noRecord) {
            EXPECT_EQ(names.last(), "Files");
            EXPECT_EQ(files.last(), c.record);
        }
        // A move or delete takes the files out of the mail but keeps its text. The names are given
        // as the mail has them, so "../b.txt" keeps its folder part here while the record shows
        // b.txt.
        EXPECT_EQ(MailFiles(path), c.mail);
        // The mail keeps its name and delivery; nothing is left behind in tmp.
        EXPECT_EQ(QFileInfo(path).lastModified(), delivered);
        EXPECT_TRUE(store_->Files("", "tmp").isEmpty());
    }
    // An mbox folder is read only: its mail keeps its files.
    const QByteArray mbox = "From files@example.org Fri Mar  1 10:30:00 2024\n" + withFiles;
    store_->AddMbox("old.mbox", mbox);
    AddTemplate(Act("special", {"outlook_mail_attachments_delete"}));
    answer_ = "ffff1";
    // The mail is still imported and counted, although its template asks for a deletion that the
    // folder cannot carry out. The comparison below is byte for byte.
    EXPECT_EQ(oldOutlookGetIncomeMail("old.mbox\r\nmbox:old.mbox", QString(), "one", QString()), 1);
    QFile kept(store_->Root() + "/old.mbox");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), mbox);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    calls = saved;
}

TEST_F(NetMailImportTest, AMailTheTemplateKeepsInPlaceStaysWhileTheOthersMove)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    ActionHooks& calls = ActionCalls();
    const ActionHooks saved = calls;
    calls.MailImportKeepInPlace = KeepImportedMailInPlace;
    // The key is the folder and the mail's name without its flags, so "md:./m2" finds the file
    // m2:2,S. The second key fits no mail, and then all three move.
    const struct {
        const char* keep;
        QStringList leftNew, leftCur, doneCur;
    } cases[] = {
        {"md:./m2", {}, {"m2:2,S"}, {"m1:2,", "m3:2,"}},
        {"md:./none", {}, {}, {"m1:2,", "m2:2,S", "m3:2,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        // The action runs with the same key for each of the three mails, so a key has to hold back
        // the mail it names, not the one being read.
        AddTemplate(Act("special", {"outlook_mail_move_cancel", c.keep}));
        answer_ = "*";
        // The mail kept in place was imported like the others and is counted, hence 3 in both
        // cases.
        EXPECT_EQ(oldOutlookGetIncomeMail(QString(), "Work/Done\r\nmd:.Work.Done", "one", QString()), 3);
        EXPECT_EQ(store_->Files("", "new"), c.leftNew);
        EXPECT_EQ(store_->Files("", "cur"), c.leftCur);
        EXPECT_EQ(store_->Files("/.Work.Done", "cur"), c.doneCur);
        // Back into the Inbox for the next case.
        for (const QString& name : store_->Files("/.Work.Done", "cur"))
            QFile::rename(store_->Root() + "/.Work.Done/cur/" + name, store_->Root() + "/cur/" + name);
    }
    calls = saved;
}

// A mail that cannot be read once the import is under way ends it; the mails made into
// records before it move on as imported mails do, so that the next run does not make them
// again.
TEST_F(NetMailImportTest, AMailThatCannotBeReadMidwayMovesOnlyTheMailsImportedBeforeIt)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    MailHooks h = MailCalls();
    // The fixture's chooser is copied out first, because the next statement overwrites it and the
    // new hook calls it for the answer.
    const auto choose = h.ChooseEntries;
    h.ChooseEntries = [this, choose](const QStringList& names, const QStringList& keys,
                                     const QStringList& icons, bool multiple, const QString& preselect,
                                     const QString& title, bool& cancelled) {
        // Gone between the list and its reading, as when another program takes it.
        EXPECT_TRUE(QFile::remove(store_->Root() + "/new/m3"));
        return choose(names, keys, icons, multiple, preselect, title, cancelled);
    };
    InstallMailHooks(h);
    answer_ = "*";
    // The mails are read in list order, so m1 and m2 are already records when m3 fails. The result
    // is 2, with one message that names the mail it could not read.
    EXPECT_EQ(oldOutlookGetIncomeMail(QString(), "Work/Done\r\nmd:.Work.Done", "one", QString()), 2);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], MailImportMessage(MailImportText::MailUnreadable, "md:./m3"))
        << messages_[0].toStdString();
    EXPECT_EQ(Names(), (QStringList{"Order 1", "Hello"}));
    // "new" is empty for two reasons: m1 was moved and m3 was removed by the hook. The target
    // folder therefore holds just m1 and m2.
    EXPECT_EQ(store_->Files("", "new"), QStringList{});
    EXPECT_EQ(store_->Files("", "cur"), QStringList{});
    EXPECT_EQ(store_->Files("/.Work.Done", "cur"), (QStringList{"m1:2,", "m2:2,S"}));
}

}  // namespace
