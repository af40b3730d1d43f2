/*
 * Runs the mail store over Maildir folders and mbox files that a fixture provides. A test adds raw
 * message bytes, looks a folder up by its id, lists it with StoreMails and hands a listed mail on
 * to be read, moved or fetched as bytes. Reading fills a MailRead, from which both the tagged text
 * and the saved attachments are made. The folder choice is tested through hooks that stand in for
 * the dialogs. Tests that parse a message skip when the mail library is not built.
 */
#include "net/mail_store.h"

#include "common/number_text_helpers.h"
#include "net/mail_send.h"
#include "net/mail_transport_library.h"
#include "platform/vb/vb_format.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "support/temp_files.h"
#include "support/full_disk.h"
#include "support/mail_store_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MailStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMailHooks();
        // Keeps each event as "kind: text" with the kind in lower case, so comparisons do not
        // depend on how it was written. The lambda captures this, so it must not be called once
        // the test object is gone.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind.toLower() + ": " + text;
        };
        store_ = std::make_unique<MailStoreFixture>();
    }
    void TearDown() override
    {
        // The fixture goes first, while the hooks and options are still as the test left them.
        store_.reset();
        ResetMailHooks();
        ResetEventReport();
        ResetOptions();
    }
    // Looks a folder up by id. EXPECT is used because ASSERT cannot leave a function that returns
    // a value; an unknown id fails the test, but the caller goes on with a default folder.
    StoreFolder Folder(const QString& id)
    {
        StoreFolder f;
        EXPECT_TRUE(FindStoreFolder(id, f)) << id.toStdString();
        return f;
    }
    std::unique_ptr<MailStoreFixture> store_;
    QStringList events_;
};

TEST_F(MailStoreTest, FoldersAreTheInboxTheMaildirPlusFoldersAndTheMboxFiles)
{
    // "archive" starts with a "From " line and is listed as an mbox; "notes.txt" holds plain text
    // and must be missing from the list.
    store_->AddMbox("archive", "From a@b Fri Mar  1 10:00:00 2024\nSubject: old\n\nbody\n");
    store_->AddMbox("notes.txt", "just text\n");
    QStringList shown;
    for (const StoreFolder& f : StoreFolders())
        shown << f.Path + " " + f.EntryId;
    // Dots in a Maildir id become slashes in the shown path: ".Work.Done" is "Work/Done".
    EXPECT_EQ(shown, (QStringList{"Inbox md:.", "Work md:.Work", "Work/Done md:.Work.Done",
                                  "archive mbox:archive"}));
    // The id must come back out of a folder's value unchanged; text that holds no id gives an
    // empty one.
    EXPECT_EQ(FolderValueId(StoreFolderValue(Folder("md:.Work"))), "md:.Work");
    EXPECT_EQ(FolderValueId("no id"), "");
}

TEST_F(MailStoreTest, TaggedTextsOfAwkwardMails)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    // Each case is one awkward mail: encoded words, a flag suffix, no headers, HTML only, a
    // missing end boundary, raw 8-bit bytes. In "2.seen:2,S" the S makes the mail read, and the
    // entry id leaves ":2,S" out. X-Priority 1 gives importance 2, and "low" gives 0.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* sub;
        QStringList lines;  // lines the text must hold
        // Must equal everything after the body tag, not just occur in it.
        QString body;
    } cases[] = {
        {"1.plain",
         MailStoreFixture::Plain("=?utf-8?B?R3LDvMOfZQ==?=", "Hello\nthere", "X-Priority: 1\r\n"),
         "new",
         {"#SUBJECT: Grüße", "#FROM_NAME: Anna Berg", "#CC: dora@example.org", "#IMPORTANCE: 2",
          "#UNREAD: True", "#ATTACHMENTS: 0", "#ENTRY_ID: md:./1.plain"},
         "Hello\r\nthere"},
        {"2.seen:2,S",
         MailStoreFixture::Plain("Seen", "x", "Importance: low\r\n"),
         "cur",
         {"#UNREAD: False", "#IMPORTANCE: 0", "#ENTRY_ID: md:./2.seen"},
         "x"},
        {"3.noheaders",
         "just a body line\r\n",
         "new",
         {"#SUBJECT: ", "#ATTACHMENTS: 0"},
         "just a body line\r\n"},
        {"4.html",
         "Subject: h\r\nContent-Type: text/html\r\n\r\n<html><body><p>One &amp; "
         "two</p><script>x()</script>three</body></html>",
         "new",
         {"#SUBJECT: h"},
         "One & two\r\nthree"},
        {"5.broken",
         "Subject: b\r\nContent-Type: multipart/mixed; boundary=\"QQ\"\r\n\r\n--QQ\r\nContent-Type: "
         "text/plain\r\n\r\n"
         "cut short",
         "new",
         {"#SUBJECT: b"},
         "cut short"},
        {"6.eightbit",
         "Subject: Caf\xc3\xa9 \xff\r\nFrom: J\xc3\xb6rg <j@x.org>\r\n\r\nok",
         "new",
         {"#FROM_NAME: Jörg"},
         "ok"},
    };
    // Names and seconds both rise with the position in the table, so mails[i] below belongs to
    // cases[i].
    int second = 0;
    for (const Case& c : cases)
        store_->Add("", c.sub, c.name, c.bytes, ++second);
    const std::vector<StoreMail> mails = StoreMails(Folder("md:."));
    ASSERT_EQ(mails.size(), std::size(cases));
    for (size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        MailRead read;
        ASSERT_TRUE(ReadStoreMail(mails[i], false, read));
        const QString text = TaggedMailText(mails[i], read, MailTagForm::Colon);
        const QStringList lines = text.split("\r\n");
        for (const QString& want : cases[i].lines)
            EXPECT_TRUE(lines.contains(want)) << want.toStdString() << "\n" << text.toStdString();
        // The tag "#BODY: " has 7 characters and its line break 2, so the body starts 9 after the
        // position found.
        const qsizetype body = text.indexOf("#BODY: \r\n");
        ASSERT_GE(body, 0);
        EXPECT_EQ(text.mid(body + 9), cases[i].body);
        // The size counts the stored bytes, not characters: the "ö" in the last case counts as
        // two.
        EXPECT_TRUE(lines.contains("#SIZE: " + QString::number(cases[i].bytes.size())));
    }
    // The other tag form, and the times in the general date form.
    MailRead read;
    ReadStoreMail(mails[0], false, read);
    // In this form the tag ends in "#" instead of ": ", and the start of the text also fixes the
    // order of the first three tags.
    const QString hashed = TaggedMailText(mails[0], read, MailTagForm::Hash);
    EXPECT_TRUE(hashed.startsWith("#SUBJECT#Grüße\r\n#FROM_NAME#Anna Berg\r\n#TO#")) << hashed.toStdString();
    EXPECT_TRUE(hashed.contains("\r\n#BODY#\r\nHello\r\nthere"));
    EXPECT_TRUE(hashed.contains("#RECIPIENTS#"));
    // The expected time is built from 10:30 UTC and converted to local time, so the check holds in
    // whatever time zone the test runs.
    EXPECT_TRUE(hashed.contains(
        "#CREATION_TIME#" +
        vb::Format(QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 30), QTimeZone::utc()).toLocalTime()),
                   "General Date") +
        "\r\n"));
}

TEST_F(MailStoreTest, AttachmentNamesCannotLeaveTheirFolder)
{
    // Only the part after the last slash or backslash is kept, and line breaks are dropped from
    // it. An empty name or ".." becomes "attachment". The 304 characters of the last case are cut
    // to the first 200, so its ".pdf" goes too.
    struct Case {
        QString given;
        QString saved;
    } cases[] = {
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"a\\b\\c.txt", "c.txt"},
        {"line\r\nbreak.txt", "linebreak.txt"},
        {"..", "attachment"},
        {"", "attachment"},
        {QString(300, u'n') + ".pdf", QString(200, u'n')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailAttachmentFileName(c.given), c.saved) << c.given.toStdString();
}

TEST_F(MailStoreTest, EqualAttachmentNamesAreSavedSideBySide)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    // Once their paths are stripped, the first two attachments are both "report.pdf", so the
    // second must be saved as "report_2.pdf".
    store_->Add("", "new", "m1",
                MailStoreFixture::WithAttachments(
                    "files", {{"../report.pdf", "one"}, {"report.pdf", "two"}, {"/etc/passwd", "three"}}),
                1);
    MailRead read;
    ASSERT_TRUE(ReadStoreMail(StoreMails(Folder("md:."))[0], false, read));
    ASSERT_EQ(read.Attachments.size(), 3u);
    const QString folder = NewAttachmentFolder();
    const QStringList saved = SaveMailAttachments(read, folder);
    EXPECT_EQ(saved, (QStringList{folder + "/report.pdf", folder + "/report_2.pdf", folder + "/passwd"}));
    // The content shows that the second file went under the new name and did not overwrite the
    // first.
    QFile second(folder + "/report_2.pdf");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "two");
    // Each call must give another folder, so that attachments of two mails cannot mix.
    EXPECT_NE(NewAttachmentFolder(), folder);
}

// A disk that is full: no attachment is handed on as saved, and none is left short on the
// disk, so a move cannot take them out of the mail.
TEST_F(MailStoreTest, AttachmentsThatCannotBeWrittenWholeAreNotNamedSaved)
{
    // The expected error lines are built from text 523, so the texts must be loaded first.
    ASSERT_TRUE(LoadEnglishTexts());
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    store_->Add(
        "", "new", "m1",
        MailStoreFixture::WithAttachments("files", {{"report.pdf", "the report"}, {"notes.txt", "notes"}}),
        1);
    MailRead read;
    ASSERT_TRUE(ReadStoreMail(StoreMails(Folder("md:."))[0], false, read));
    ASSERT_EQ(read.Attachments.size(), 2u);
    const QString folder = NewAttachmentFolder();
    QStringList saved;
    {
        // The full disk lasts only for this block; the folder is named before it, and the checks
        // after it run on a normal disk.
        testfiles::FullDisk full;
        saved = SaveMailAttachments(read, folder);
    }
    EXPECT_EQ(saved, QStringList());
    // Hidden files are listed too, so a leftover whose name starts with a dot would also be found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Each in the language's words, naming the file.
    ASSERT_EQ(events_, (QStringList{"error: " + ReplaceStar(GetText(523, 0), folder + "/report.pdf"),
                                    "error: " + ReplaceStar(GetText(523, 0), folder + "/notes.txt")}));
    // Compares with the words themselves, because the check above takes its expectation from the
    // same text table and would not notice a wrong text there.
    EXPECT_TRUE(events_[0].startsWith("error: The file " + folder + "/report.pdf cannot be written."))
        << events_[0].toStdString();
}

TEST_F(MailStoreTest, AnMboxSplitsOnlyAtFromLinesAfterAnEmptyLine)
{
    // "From here on" follows a text line and stays in the first body; "From c@d" follows an empty
    // line and starts the second mail. "Status: RO" makes the first one read.
    store_->AddMbox("box",
                    "From a@b Fri Mar  1 10:00:00 2024\nSubject: one\nStatus: RO\n\nFirst\nFrom here on\n\n"
                    "From c@d Sat Mar  2 11:00:00 2024\nSubject: two\n\nSecond\n");
    const std::vector<StoreMail> mails = StoreMails(Folder("mbox:box"));
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_FALSE(mails[0].Unread);
    EXPECT_TRUE(mails[1].Unread);
    EXPECT_TRUE(StoreMailBytes(mails[0]).contains("From here on"));
    // The time comes from the "From " line and is taken as local time.
    EXPECT_EQ(mails[1].ReceivedSecs, QDateTime(QDate(2024, 3, 2), QTime(11, 0)).toSecsSinceEpoch());
    EXPECT_TRUE(mails[1].EntryId.startsWith("mbox:box@"));
    // Read only: a move from it does nothing.
    EXPECT_FALSE(MoveStoreMail(mails[0], Folder("md:.Work")));
    EXPECT_EQ(StoreMails(Folder("mbox:box")).size(), 2u);
}

TEST_F(MailStoreTest, AMoveKeepsTheFlagsAndLandsInCur)
{
    // The mail from "new" has no flag suffix, so the move must give it an empty one: "b2" becomes
    // "b2:2,". The other keeps its "SF".
    store_->Add("", "cur", "a1:2,SF", "Subject: a\r\n\r\nx", 1);
    store_->Add("", "new", "b2", "Subject: b\r\n\r\nx", 2);
    const std::vector<StoreMail> mails = StoreMails(Folder("md:."));
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_TRUE(MoveStoreMail(mails[0], Folder("md:.Work.Done")));
    EXPECT_TRUE(MoveStoreMail(mails[1], Folder("md:.Work.Done")));
    EXPECT_EQ(store_->Files("/.Work.Done", "cur"), (QStringList{"a1:2,SF", "b2:2,"}));
    EXPECT_TRUE(StoreMails(Folder("md:.")).empty());
    EXPECT_FALSE(MoveStoreMail(mails[0], Folder("md:.Work")));  // gone already
}

TEST_F(MailStoreTest, TheFolderChoiceTakesASingleMatchWithoutAsking)
{
    ASSERT_TRUE(LoadEnglishTexts());
    int asked = 0;
    // Starts from the current hooks and replaces one, so the others stay as they were.
    MailHooks h = MailCalls();
    h.ChooseEntries = [&](const QStringList& names, const QStringList& keys, const QStringList&,
                          bool multiple, const QString& preselect, const QString& title, bool& cancelled) {
        ++asked;
        EXPECT_FALSE(multiple);
        EXPECT_EQ(title, "Select Folder");
        // The preselected key is "ffff" followed by the id from the current value, not the value
        // itself.
        EXPECT_EQ(preselect, "ffffmd:.Work");
        EXPECT_EQ(names, (QStringList{"Work", "Work/Done"}));
        cancelled = false;
        return keys[1];
    };
    InstallMailHooks(h);
    // "Done" fits one folder, which is taken at once; "Work" fits two, so the chooser is asked and
    // its second key decides.
    EXPECT_EQ(OutlookInputFolder(QString(), "Done"), "Work/Done\r\nmd:.Work.Done");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(OutlookInputFolder("Work\r\nmd:.Work", "Work"), "Work/Done\r\nmd:.Work.Done");
    EXPECT_EQ(asked, 1);
    h.ChooseEntries = [&](const QStringList&, const QStringList&, const QStringList&, bool, const QString&,
                          const QString&, bool& cancelled) {
        cancelled = true;
        return QString();
    };
    InstallMailHooks(h);
    // Cancelling keeps the current value.
    EXPECT_EQ(OutlookInputFolder("Work\r\nmd:.Work", ""), "Work\r\nmd:.Work");
}

TEST_F(MailStoreTest, TheFolderChoiceAndItsMessageAreInTheProgramsLanguage)
{
    // Another language's file: the chooser's title and the message come from its texts.
    QTemporaryDir dir;
    // Text 7606 has two lines: the first is the message, the second the chooser's title.
    const QString texts =
        testfiles::WriteFile(dir, QStringLiteral("main_deu.txt"),
                             "[lang Deutsch]\n07606  Keine Ordner gefunden\n       Ordner waehlen\n");
    ASSERT_TRUE(txtLoad(texts, 0));
    QStringList titles, messages;
    MailHooks h = MailCalls();
    h.ChooseEntries = [&](const QStringList&, const QStringList&, const QStringList&, bool, const QString&,
                          const QString& title, bool& cancelled) {
        titles << title;
        cancelled = true;
        return QString();
    };
    InstallMailHooks(h);
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        messages << text;
        return static_cast<int32_t>(kMsgOk);
    };
    // An empty filter leads to the chooser, a filter without a match to the message; each must
    // happen just once.
    EXPECT_EQ(OutlookInputFolder(QString(), QString()), QString());
    EXPECT_EQ(OutlookInputFolder(QString(), QStringLiteral("no such folder")), QString());
    // TearDown does not reset the message box hooks, and this one refers to a local list, so it is
    // removed here. The English texts are loaded again for the tests that follow.
    ResetMessageBoxHooks();
    EXPECT_TRUE(LoadEnglishTexts());
    EXPECT_EQ(titles, QStringList{"Ordner waehlen"});
    EXPECT_EQ(messages, QStringList{"Keine Ordner gefunden"});
}

}  // namespace
