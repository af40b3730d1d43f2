/*
 * Checks the mail side of the output templates: which files a mail takes along, and how mails
 * leave through the desktop's composer or an SMTP server. The fixture sets up one form with the
 * fields Name and Mail, and its hooks note the composer's arguments and the event lines instead of
 * starting a program. Attachment tests call the collecting functions directly, while the sending
 * tests go through Mail(), which hands records and template to WriteOutputFiles. The mail queue,
 * SMTP state, options and hooks outlive a test, so TearDown resets them.
 */
#include "exchange/text_output_mail.h"
#include "formula/formula_test_host.h"

#include "engine/record_db_fixture.h"
#include "actions/action_context.h"
#include "actions/action_hooks.h"
#include "engine/records/stored_files.h"
#include "exchange/exchange_install.h"
#include "data/output_template.h"
#include "data/script_variables.h"
#include "exchange/text_output_write.h"
#include "net/mail_queue.h"
#include "net/mail_send.h"
#include "startup/debug_panel.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "support/english_texts.h"
#include "support/param_pairs.h"
#include "support/qt_printers.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kName = 1;
constexpr int32_t kMail = 2;

// Divides the columns of a file set line: ninety spaces and then ">", so an ordinary " > " inside
// a value is not taken for it.
QString Sep()
{
    return QString(90, u' ') + u'>';
}
// Builds one file set line of four columns: a dash, the kind, the value and the mask. Several
// lines are joined with "\r\n".
QString Line(const QString& kind, const QString& value, const QString& mask)
{
    return "-" + Sep() + kind + Sep() + value + Sep() + mask;
}

class TextOutputMailTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        // Expected messages are looked up with GetText, so the texts have to be loaded before a
        // test compares them.
        ASSERT_TRUE(LoadEnglishTexts());
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = kForm;
        for (const auto& [id, name] : {std::pair{kName, "Name"}, std::pair{kMail, "Mail"}}) {
            ElementDef el;
            el.ID = id;
            el.Name = QString::fromLatin1(name);
            el.Kind = 2;
            el.Params = Pars({{"ttype", "0"}});
            form.Elements.push_back(el);
        }
        form.ElementCount = 2;
        // Lets the test host fill template areas from the record at hand, so that "For [Name]"
        // becomes "For Ann".
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        ResetMailQueue();
        ResetSmtpState();
        MailHooks h = MailCalls();
        // Returning true reports the composer as started, and the arguments are kept for the test
        // to compare.
        h.LaunchMailClient = [this](const QStringList& args) {
            launched_ << args;
            return true;
        };
        InstallMailHooks(h);
        // Lines are kept as "kind: text" with the kind in lower case, so a test can filter by
        // "error: " or "debug: ".
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind.toLower() + ": " + text;
        };
        // Ends with a slash because names and patterns such as "*.pdf" are appended to it
        // directly.
        files_ = dir_.filePath("docs") + u'/';
        QDir().mkpath(files_);
    }
    void TearDown() override
    {
        ResetMailHooks();
        ResetMailQueue();
        ResetSmtpState();
        ResetEventReport();
        ResetOptions();
        RecordDbTest::TearDown();
    }
    // Builds the record in memory only. The ID matters where an error message has to name the
    // record.
    static RecordData Record(const QString& name, const QString& mail, int32_t id)
    {
        RecordData r;
        r.ID = id;
        r.FormID = kForm;
        r.RootID = 4;
        PutFieldData(r, kName, name, -1);
        PutFieldData(r, kMail, mail, -1);
        return r;
    }
    // The file is closed, and so flushed, when the function returns, before the caller can use the
    // path.
    QString Disk(const QString& name, const QByteArray& bytes = "x")
    {
        QFile f(files_ + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return files_ + name;
    }
    // Puts a file into the store and returns its ID. Each source gets a numbered folder of its
    // own, so two files may share a name, as the two "a.pdf" of the tag test do.
    int32_t Stored(const QString& name, const QByteArray& bytes)
    {
        const QString sub = dir_.filePath(QString::number(++stored_));
        QDir().mkpath(sub);
        const QString source = sub + u'/' + name;
        QFile f(source);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before storing, as bytes still in the buffer would be absent from the stored
        // copy.
        f.close();
        int32_t id = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, source, id, false));
        return id;
    }
    // The folder in the tag is made up: the content has to come from the store by the ID, and only
    // the file name is taken from the path.
    QString Tag(int32_t id, const QString& name)
    {
        return "<FILE=" + SetFileRecordInfo("/any/where/" + name, id) + ">";
    }
    // Writes the template of the kind for the records through the desktop's mail composer.
    void Mail(int16_t kind, std::vector<RecordData> records, const QString& settings = QString())
    {
        // Held in the fixture so that a test can still use the records after the run, as the SMTP
        // test does with the first one.
        records_ = std::move(records);
        tpl_.Kind = kind;
        tpl_.Settings = settings;
        // Only an empty setting gets the composer's "0". A test that sets "2" goes to the SMTP
        // server instead.
        if (GetPar(tpl_.Settings, "mail_send_via").isEmpty())
            SetPar(tpl_.Settings, "mail_send_via", "0");
        const ActionContext context;
        WriteOutputFiles(QString(), records_, static_cast<int32_t>(records_.size()), tpl_, &context, false);
    }
    static QStringList Attached(const QStringList& args)
    {
        QStringList out;
        // Stopping one short of the end keeps an "--attach" in last place from reading past the
        // list.
        for (qsizetype i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--attach")
                out << args[i + 1];
        return out;
    }

    QString files_;
    int stored_ = 0;
    TextOutTemplate tpl_;
    std::vector<RecordData> records_;
    QList<QStringList> launched_;
    QStringList events_;
};

TEST_F(TextOutputMailTest, OlderAttachmentSettingsBecomeAFileSetThatStays)
{
    QString settings;
    // The two plain paths become "file" lines with the mask "*", and the record attachments switch
    // adds a "current_rec" line after them. The "old > style" line is not carried over: a message
    // names its part before the ">".
    SetPar(settings, "mail_add_files", "/a/one.pdf\r\n/b/two.pdf\r\nold > style");
    SetPar(settings, "mail_add_rec_att", "1");
    ConvertMailAttachSettings(settings);
    EXPECT_EQ(GetPar(settings, "fileset"), Line("file", "/a/one.pdf", "*") + "\r\n" +
                                               Line("file", "/b/two.pdf", "*") + "\r\n" +
                                               Line("current_rec", "", "*"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(2246, 3).replace("[*]", "old"));
    SetPar(settings, "mail_add_files", "/c/three.pdf");
    ConvertMailAttachSettings(settings);  // a file set that exists is kept
    EXPECT_FALSE(GetPar(settings, "fileset").contains("three"));
}

TEST_F(TextOutputMailTest, FileLinesAttachTheMatchingFilesWithTheirFolder)
{
    const QString a = Disk("a.pdf"), b = Disk("b.PDF"), c = Disk("c.txt");
    RecordData r = Record("Ann", "ann@x", 100);
    // The value's pattern and the mask both have to match, and "|" divides the patterns of a mask:
    // "*.*" with "*.pdf|*.txt" takes a.pdf and c.txt. Case counts, so b.PDF is found only by "*".
    // An empty path, a line without separators and an unknown kind add nothing.
    struct Case {
        QString fileset;
        QStringList want;
    } cases[] = {
        {Line("file", files_ + "*.pdf", "*"), {a}},
        {Line("file", files_ + "*.*", "*.pdf|*.txt"), {a, c}},
        {Line("file", files_ + "*", "*"), {a, b, c}},
        {Line("file", "", "*"), {}},
        {Line("file", files_ + "*.pdf", "*") + "\r\n" + Line("file", files_ + "a.*", "*"),
         {a}},  // each path once
        {"no separator here\r\n" + Line("unknown", "x", "*"), {}},
    };
    for (const Case& k : cases) {
        QStringList list;
        CollectMailAttachments(k.fileset, r, list, nullptr, MailFolder());
        EXPECT_EQ(list, k.want) << k.fileset.simplified().toStdString();
    }
}

// A stored file that cannot be written out whole for the mail (a full disk) is left out and
// named, so that the user learns that the mail goes without it.
TEST_F(TextOutputMailTest, AStoredFileThatCannotBeWrittenOutIsNamed)
{
    // Stored while the disk still has room, so that only the later writing out for the mail can
    // fail.
    const int32_t terms = Stored("terms.pdf", "the terms of the club");
    RecordData r = Record("Ann", "ann@x", 100);
    // The record's own files sit under field -10 as numbered pairs: "filen" is the count, and
    // "file0id" and "file0addedfrom" describe the first file. A "current_rec" line collects from
    // here.
    PutFieldData(
        r, -10,
        Pars({{"filen", "1"}, {"file0id", QString::number(terms)}, {"file0addedfrom", "/x/terms.pdf"}}), -1);
    const QString folder = MailFolder();
    QStringList list;
    events_.clear();
    {
        // Lives for this block only, so the checks after it run with a working disk again.
        testfiles::FullDisk full;
        CollectMailAttachments(Line("current_rec", "", "*"), r, list, nullptr, folder);
    }
    EXPECT_EQ(list, QStringList());
    ASSERT_EQ(events_.size(), 1) << events_.join(u'\n').toStdString();
    EXPECT_EQ(events_[0], "warning: " + GetText(523, 0).replace("[*]", QDir(folder).filePath("terms.pdf")));
}

// A stored file of a mail text's tag that cannot be written out leaves the mail without it, as
// one of the record's own files does, and the user is told which file that was.
TEST_F(TextOutputMailTest, ATaggedFileThatCannotBeWrittenOutIsNamed)
{
    const int32_t terms = Stored("terms.pdf", "the terms of the club");
    const QString folder = MailFolder();
    QStringList list;
    events_.clear();
    QString text;
    {
        testfiles::FullDisk full;
        // Both tags vanish from the text, but only the first leads to a warning: ID 9999 has no
        // stored file, and the single event expected below belongs to terms.pdf.
        text = ExtractFileTags("Hi" + Tag(terms, "terms.pdf") + Tag(9999, "none.pdf") + " end", list, folder);
    }
    EXPECT_EQ(text, "Hi end");
    EXPECT_EQ(list, QStringList());
    ASSERT_EQ(events_.size(), 1) << events_.join(u'\n').toStdString();
    EXPECT_EQ(events_[0],
              "warning: " + GetText(523, 0).replace("[*]", QDir(folder).filePath("att_terms.pdf")));
}

// An action's file set (a script's FTP upload) is collected as a mail's is, through the hook
// the exchange installs: disk files by pattern and the record's stored files, written out.
TEST_F(TextOutputMailTest, TheActionsCollectTheirFileSetsAsAMailDoes)
{
    const QString a = Disk("a.pdf");
    Disk("c.txt");
    const int32_t terms = Stored("terms.pdf", "the terms");
    const int32_t photo = Stored("photo.jpg", "a photo");
    RecordData r = Record("Ann", "ann@x", 100);
    // Two files of different types, so that the mask "*.pdf" on the "current_rec" line has one to
    // take and one to leave.
    PutFieldData(r, -10,
                 Pars({{"filen", "2"},
                       {"file0id", QString::number(terms)},
                       {"file0addedfrom", "/any/where/terms.pdf"},
                       {"file1id", QString::number(photo)},
                       {"file1addedfrom", "/any/where/photo.jpg"}}),
                 -1);
    InstallExchangeServices();
    ActionContext context;
    // As the upload action collects its file set: a folder of its own for the stored files.
    const auto collect = [&](const QString& fileSet) {
        QStringList list;
        // Every call passes a new folder, so files written out by one collection cannot mix with
        // those of another.
        CollectMailAttachments(fileSet, r, list, &context, MailFolder());
        return list;
    };
    // The results follow the order of the lines: first a.pdf from the disk, then the stored
    // terms.pdf. The pattern passes over c.txt and the mask photo.jpg.
    const QStringList got =
        collect(Line("file", files_ + "*.pdf", "*") + "\r\n" + Line("current_rec", "", "*.pdf"));
    // Has to stop the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(got.size(), 2) << got.join(", ").toStdString();
    EXPECT_EQ(got[0], a);
    EXPECT_EQ(QFileInfo(got[1]).fileName(), "terms.pdf");
    QFile f(got[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the terms");
    EXPECT_TRUE(collect(Line("file", files_ + "*.doc", "*")).isEmpty());
    EXPECT_FALSE(events_.join("\n").contains("not available"));
}

TEST_F(TextOutputMailTest, FileTagsBecomeAttachmentsEachInItsMailsFolder)
{
    const int32_t first = Stored("a.pdf", "first");
    const int32_t second = Stored("a.pdf", "second");
    QStringList list;
    const QString folder = MailFolder();
    const QString text = ExtractFileTags("Hi<br>" + Tag(first, "a.pdf") + " and " + Tag(second, "a.pdf") +
                                             Tag(9999, "none.pdf") + " end",
                                         list, folder);
    // Only the tags are cut out. The spaces around them stay, which leaves two between "and" and
    // "end".
    EXPECT_EQ(text, "Hi<br> and  end");
    ASSERT_EQ(list.size(), 2);  // two files of one name both go out
    EXPECT_NE(list[0], list[1]);
    for (const QString& p : list)
        EXPECT_TRUE(p.startsWith(folder)) << p.toStdString();
    // Reading the second file shows that it did not take the content or the place of the first
    // file of that name.
    QFile f(list[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "second");
    // Each call of MailFolder gives another folder, which keeps the files of different mails
    // apart.
    EXPECT_NE(MailFolder(), folder);
    // A tag without its closing bracket is ordinary text and stays as it is.
    EXPECT_EQ(ExtractFileTags("<FILE=no end", list, folder), "<FILE=no end");
}

TEST_F(TextOutputMailTest, AMailPerRecordGoesOutForEachRecord)
{
    // The first area is the address, the third the subject and the fourth the body. For Ann the
    // composer gets "For Ann" and "Dear Ann", with her address as the last argument.
    tpl_.Areas = {"[Mail]", "[Name]", "For [Name]", "Dear [Name]"};
    const QString fixed = Disk("terms.pdf");
    QString settings;
    SetPar(settings, "fileset", Line("file", fixed, "*"));
    Mail(7, {Record("Ann", "ann@x", 100), Record("Bob", "bob@x", 101)}, settings);
    ASSERT_EQ(launched_.size(), 2);
    EXPECT_EQ(launched_[0],
              QStringList({"--subject", "For Ann", "--body", "Dear Ann", "--attach", fixed, "ann@x"}));
    EXPECT_EQ(launched_[1].last(), "bob@x");
    EXPECT_EQ(GetPar(tpl_.Settings, "htmlrep"), "");
}

TEST_F(TextOutputMailTest, ALineBreakInAHeaderStopsThatMailOnly)
{
    tpl_.Areas = {"[Mail]", "[Name]", "Hello", "Body"};
    // In the first record the break is in the address, in the second in the name. Both would start
    // a further header line, so each mail is dropped with an error that names its record, and the
    // third still goes out.
    Mail(7, {Record("Ann", "ann@x\r\nBcc: all@x", 100), Record("Bob\nX: y", "bob@x", 101),
             Record("Cy", "cy@x", 102)});
    ASSERT_EQ(launched_.size(), 1);
    EXPECT_EQ(launched_[0].last(), "cy@x");
    const QStringList errors = events_.filter("error: ");
    ASSERT_EQ(errors.size(), 2) << events_.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains("record 100"));
    EXPECT_TRUE(errors[1].contains("record 101"));
}

// The debug panel's "Don't mail/ftp/etc": no mail is filled or handed over, the network log
// says why, and no connect failure is reported.
TEST_F(TextOutputMailTest, TheDebugSwitchSendsNoMail)
{
    DebugPanel().NoMailing = true;
    // Covers both ways out: this run would use the composer and the next one the SMTP server. Each
    // logs the cancellation once, which makes the two events expected below.
    Mail(7, {Record("Ann", "ann@x", 100)});
    QString settings;
    SetPar(settings, "mail_send_via", "2");
    SetPar(settings, "smtp_server", "127.0.0.1:1");
    Mail(8, {Record("Bob", "bob@x", 101)}, settings);
    EXPECT_TRUE(launched_.isEmpty());
    EXPECT_TRUE(MailQueue().Entries.empty());
    EXPECT_EQ(events_.filter("Mailing is off").size(), 2);
    EXPECT_EQ(events_.filter("debug: Mailing is off. Cancel").size(), 2);
    EXPECT_TRUE(events_.filter("failed").isEmpty()) << events_.join("\n").toStdString();
}

TEST_F(TextOutputMailTest, OneMailForAllHoldsEveryRecordAndEachFileOnce)
{
    const int32_t photo = Stored("p.png", "png");
    // With kind 8 the fourth area opens the body, the fifth is repeated for each record and the
    // sixth closes it: "Head:", then "Ann;Bob;Cy;", then ":Tail". The file tag in the opening
    // leaves no trace in the text.
    tpl_.Areas = {"list@x", "", "All", "Head:" + Tag(photo, "p.png"), "[Name];", ":Tail"};
    const QString fixed = Disk("terms.pdf");
    QString settings;
    SetPar(settings, "fileset", Line("file", fixed, "*"));
    Mail(8, {Record("Ann", "", 100), Record("Bob", "", 101), Record("Cy", "", 102)}, settings);
    ASSERT_EQ(launched_.size(), 1);
    const QStringList& args = launched_[0];
    EXPECT_EQ(args[args.indexOf("--body") + 1], "Head:Ann;Bob;Cy;:Tail");
    const QStringList atts = Attached(args);
    // The file set applies to all three records, yet its file is attached once. The tagged photo
    // follows as the second attachment.
    ASSERT_EQ(atts.size(), 2) << atts.join(' ').toStdString();
    EXPECT_EQ(atts[0], fixed);
    EXPECT_TRUE(atts[1].endsWith("att_p.png"));
}

// The server is down: the output goes on and every mail waits in the queue.
TEST_F(TextOutputMailTest, ASmtpServerThatIsDownQueuesEveryMail)
{
    tpl_.Areas = {"[Mail]", "[Name]", "For [Name]", "Body"};
    QString settings;
    SetPar(settings, "mail_send_via", "2");
    // A loopback port where no server is expected to listen, so connecting fails without any
    // outside network.
    SetPar(settings, "smtp_server", "127.0.0.1:1");
    SetPar(settings, "smtp_from", "shop@x");
    Mail(7, {Record("Ann", "ann@x", 100), Record("Bob", "bob@x", 101)}, settings);
    // Each record has its own entry, with the subject already filled and the reason kept, so a
    // failed connection does not end the run after the first mail.
    ASSERT_EQ(MailQueue().Entries.size(), 2u);
    EXPECT_EQ(MailQueue().Entries[0].ErrText, "Not connected");
    EXPECT_EQ(MailQueue().Entries[1].Subj, "For Bob");
    EXPECT_EQ(events_.filter("Connecting to mail service - failed").size(), 0);
    EXPECT_EQ(events_.filter("SMTP Error: Not connected").size(), 2);

    // A test-only connect reports the failure instead.
    QString test = settings;
    // The ordinary run above logged one SMTP error for each mail and no connect failure. Only with
    // the last argument true is the failure itself reported, which takes that count from 0 to 1.
    EXPECT_FALSE(ConnectMailService(test, records_[0], nullptr, true));
    EXPECT_EQ(events_.filter("Connecting to mail service - failed").size(), 1);
}

// A record's text never chooses where the password goes: the server and the login take
// variables only, and the password is taken as stored, never filled.
TEST_F(TextOutputMailTest, ServerAndLoginTakeVariablesOnlyAndThePasswordIsNeverFilled)
{
    ActionContext context;
    SetVariable(context, "relay", "127.0.0.1:1");
    QString settings;
    SetPar(settings, "mail_send_via", "2");
    SetPar(settings, "smtp_server", "[$relay]");
    // Mixes a field and a variable in one value: "[$relay]" is replaced, while "[Name]" has to
    // stay as literal text although the record has a name.
    SetPar(settings, "smtp_login", "[Name]@[$relay]");
    SetPar(settings, "smtp_password", "keyring:[Name]");
    SetPar(settings, "smtp_need_login", "1");
    RecordData r = Record("Ann", "", 100);
    // The return value is left aside, as nothing is expected to answer at that port. What counts
    // is the server, login and password that the call leaves in Smtp().
    ConnectMailService(settings, r, &context, false);
    EXPECT_EQ(Smtp().Host, "127.0.0.1:1");
    EXPECT_EQ(Smtp().Login, "[Name]@127.0.0.1:1");
    EXPECT_EQ(Smtp().Pass, "keyring:[Name]");
    EXPECT_TRUE(Smtp().NeedLogin);
}

}  // namespace
