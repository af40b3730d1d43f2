/*
 * Checks the way of a mail from its parts to an SMTP server, the queue of unsent mails, a mail
 * client or a drafts folder. The fixture resets the state shared by the whole program (connection,
 * queue, hooks and options) before and after each test. The keyring and the mail client are hooks
 * on its own members, and reported events are collected as text. Tests that really send need a
 * local server and are skipped where it cannot start; the connection tests at the end also use a
 * server that stays silent.
 */
#include "net/mail_send.h"

#include "common/param_string.h"
#include "engine/users/secret_store.h"
#include "net/mail_queue.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "support/smtp_sink.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// SetUp installs hooks that point into this object, and TearDown removes them while it still
// exists.
class MailSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSmtpState();
        ResetMailQueue();
        ResetMailHooks();
        ResetOptions();
        // The kind goes in front in small letters, giving "error: ..." for an error; Errors()
        // picks its lines by that prefix.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind.toLower() + ": " + text;
        };
        MailHooks h = MailCalls();
        // Reports found separately from the value, so that a missing entry differs from an empty
        // password.
        h.KeyringLookup = [this](const QString& key, bool& found) {
            found = keyring_.contains(key);
            return keyring_.value(key);
        };
        // Notes the arguments and reports success, so no mail program is started.
        h.LaunchMailClient = [this](const QStringList& args) {
            launched_ << args;
            return true;
        };
        InstallMailHooks(h);
        // Drafts go below the temporary folder, not into a real mail store.
        SetPar(OptionsModule().OptionsParams, "mail_store", dir_.filePath("Maildir"));
    }
    void TearDown() override
    {
        ResetSmtpState();
        ResetMailQueue();
        ResetMailHooks();
        ResetOptions();
        ResetEventReport();
    }
    // The local server, its certificate trusted; false (the test skips) without aiosmtpd.
    bool StartSink()
    {
        if (!sink_.Start())
            return false;
        // SetUp resets the options, so the certificate has to be named again in each test that
        // uses the server.
        SetPar(OptionsModule().OptionsParams, "smtp_ca_file", sink_.Cert());
        return true;
    }
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        // Opening for writing empties a file that exists already. The bytes are on disk when the
        // function returns, as the file closes at the end of its scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QStringList Errors() const { return events_.filter(QRegularExpression("^error: ")); }

    QTemporaryDir dir_;
    SmtpSink sink_;
    QMap<QString, QString> keyring_;
    QList<QStringList> launched_;
    QStringList events_;
};

TEST_F(MailSendTest, MessagesEncodeTheirHeadersBodyAndAttachments)
{
    // The length 18 is given because the bytes hold a zero, at which a plain C string would end
    // after "%PDF-1.4 ".
    const QString att = File("R\u00e9sum\u00e9 2024.pdf", QByteArray("%PDF-1.4 \x00\xff binary", 18));
    QString error;
    const QByteArray m = BuildMailMessage({"ann@example.org",
                                           "Ann \u00c5berg",
                                           "Shop <shop@example.org>",
                                           "b@x;c@y",
                                           "Price \u20ac 5",
                                           "Gr\u00fc\u00dfe\nline 2",
                                           {att}},
                                          error);
    ASSERT_FALSE(m.isEmpty()) << error.toStdString();
    // Latin-1 turns each byte into one character, so the checks below look at the bytes as sent.
    const QString text = QString::fromLatin1(m);
    // Encoded words (RFC 2047) in the smallest charset that holds the text.
    EXPECT_TRUE(text.contains("Subject: Price =?UTF-8?B?4oKs?= 5")) << text.toStdString();
    // The Å fits into Latin-1, so the smaller set is used here.
    EXPECT_TRUE(text.contains("To: Ann =?iso-8859-1?b?xWJlcmc=?= <ann@example.org>"));
    // In UTF-8 ü is C3 BC and ß is C3 9F, each byte written as = and two hex digits.
    EXPECT_TRUE(text.contains("Gr=C3=BC=C3=9Fe"));  // the body in UTF-8
    EXPECT_TRUE(text.contains("From: Shop <shop@example.org>"));
    EXPECT_TRUE(text.contains("Reply-To: Shop <shop@example.org>"));
    EXPECT_FALSE(text.contains("b@x"));  // blind copies are no header
    EXPECT_TRUE(text.contains("charset=utf-8"));
    EXPECT_TRUE(text.contains("Content-Transfer-Encoding: base64"));
    // The é is the one byte E9 in Latin-1, and the blank becomes %20.
    EXPECT_TRUE(text.contains("filename*=iso-8859-1''R%E9sum%E9%202024.pdf"));  // RFC 2231
    EXPECT_TRUE(text.contains("\r\n\r\n"));
    // Once the CR LF pairs are taken out, a line feed that is left would have stood alone.
    EXPECT_FALSE(QString::fromLatin1(m).replace("\r\n", "").contains('\n'));  // CR LF line ends only
}

TEST_F(MailSendTest, ALineBreakInAHeaderOrAVanishedAttachmentBuildsNoMessage)
{
    // Address, name, sender, blind copy and subject each get a line break in turn, as CR LF, LF or
    // CR. A break at the very end, as in "b@x\n", is refused too, since it would end the header
    // early.
    struct Case {
        MailParts mail;
        const char* error;
    } cases[] = {
        {{"a@x\r\nBcc: evil@x", "", "", "", "s", "b", {}}, "line break"},
        {{"a@x", "Ann\nX-Evil: 1", "", "", "s", "b", {}}, "line break"},
        {{"a@x", "", "f@x\r", "", "s", "b", {}}, "line break"},
        {{"a@x", "", "", "b@x\n", "s", "b", {}}, "line break"},
        {{"a@x", "", "", "", "s\r\nX: y", "b", {}}, "line break"},
        {{"a@x", "", "", "", "s", "b", {dir_.filePath("gone.pdf")}}, "gone.pdf cannot be read"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(BuildMailMessage(c.mail, error).isEmpty()) << c.error;
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
    QString error;
    // The rule holds for headers alone: a body may have line breaks.
    EXPECT_FALSE(BuildMailMessage({"a@x", "", "", "", "s", "body\r\nwith lines", {}}, error).isEmpty());
}

// An attachment's name comes from a record and may hold line breaks: it stays inside its own
// header and starts no header of its own.
TEST_F(MailSendTest, AnAttachmentsNameWithLineBreaksStartsNoHeader)
{
    // The files are really created under these names, so the file system has to allow line breaks
    // in them.
    for (const char* name : {"a\r\nX-Evil: 1.txt", "b\nX-Evil: 2.txt", "c\rX-Evil: 3.txt"}) {
        SCOPED_TRACE(QString::fromLatin1(name).toStdString());
        const QString att = File(QString::fromLatin1(name), "x");
        QString error;
        const QByteArray m = BuildMailMessage({"a@x", "", "", "", "s", "b", {att}}, error);
        ASSERT_FALSE(m.isEmpty()) << error.toStdString();
        // Split at the line feed and trimmed, so a header begun by CR LF or LF would show here at
        // the start of a line.
        for (const QByteArray& line : m.split('\n'))
            EXPECT_FALSE(line.trimmed().startsWith("X-Evil")) << m.toStdString();
        EXPECT_FALSE(QString::fromLatin1(m).replace("\r\n", "").contains('\n'));
        // Covers the third name: a lone CR does not split the lines above, but would be left over
        // here.
        EXPECT_FALSE(QString::fromLatin1(m).replace("\r\n", "").contains('\r'));
    }
}

TEST_F(MailSendTest, AddressListsGiveTheBareAddresses)
{
    // Semicolon and comma both separate, empty parts are dropped, and of "Bob <b@y>" the part in
    // the brackets stays.
    EXPECT_EQ(MailAddresses("a@x; Bob <b@y>,c@z ,, <d@w>"), QStringList({"a@x", "b@y", "c@z", "d@w"}));
    EXPECT_EQ(MailAddresses(""), QStringList());
}

TEST_F(MailSendTest, WithoutAConnectionAMailIsQueuedAsNotConnectedWhenAsked)
{
    // The last argument decides whether a failed mail is queued: with 0 the queue stays empty,
    // with 1 the same failure leaves an entry.
    EXPECT_EQ(smtpSendMail("a@x", "A", "f@x", "b@x,c@x", "S", "B", {"/tmp/x.pdf"}, 0), "Not connected");
    EXPECT_TRUE(MailQueue().Entries.empty());
    EXPECT_EQ(smtpSendMail("a@x", "A", "f@x", "b@x,c@x", "S", "B", {"/tmp/x.pdf"}, 1), "Not connected");
    ASSERT_EQ(MailQueue().Entries.size(), 1u);
    const MailQueueEntry& e = MailQueue().Entries[0];
    EXPECT_EQ(e.ID, 1);
    EXPECT_EQ(e.BCC, "b@x;c@x");  // commas handed over as semicolons
    EXPECT_EQ(e.aTo, "a@x");
    // The path is queued as given; the file is not needed for that.
    EXPECT_EQ(e.Atts, QStringList{"/tmp/x.pdf"});
    EXPECT_EQ(e.ErrText, "Not connected");
}

TEST_F(MailSendTest, AConnectionRefusedFailsWithTheReasonLogged)
{
    // Port 1 is used because normally nothing listens there, so the connection is refused at once.
    EXPECT_FALSE(smtpConnect("127.0.0.1:1", "", "", false));
    EXPECT_FALSE(Smtp().Connected);
    EXPECT_FALSE(Smtp().ErrorText.isEmpty());
    // The failure is logged once, besides being kept in ErrorText.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith("error: SMTP Mail Error: "));
}

TEST_F(MailSendTest, AKeyringWithoutThePasswordSendsNothing)
{
    EXPECT_FALSE(smtpConnect("127.0.0.1:1", "mailer", "keyring:shop", true));
    // The text names the keyring, which shows that the missing password ended the attempt and not
    // the refused port.
    EXPECT_TRUE(Smtp().ErrorText.contains("keyring")) << Smtp().ErrorText.toStdString();
    EXPECT_EQ(Errors().size(), 1);
    bool found = true;
    keyring_["shop"] = "s3cret";
    // What follows "keyring:" is the name looked up; text without that prefix comes back
    // unchanged, as the last line shows.
    EXPECT_EQ(ResolveMailPassword("keyring:shop", found), "s3cret");
    EXPECT_TRUE(found);
    EXPECT_EQ(ResolveMailPassword("plain old", found), "plain old");
}

// The password a mail logs in with: a sealed one is opened with this user's key; one this copy
// cannot open, or none at all (a client is never given the server's), comes from the desktop
// keyring and else from the user.
TEST_F(MailSendTest, TheLoginPasswordIsOpenedOrAskedOfTheKeyringAndThenTheUser)
{
    // A key file of its own in the temporary folder keeps the test away from the user's key. The
    // path is set back at the end.
    SecretKeyPath() = dir_.filePath("keys/secret.key");
    const QString sealed = SealSecret("s3cret");
    ASSERT_TRUE(IsSealedSecret(sealed));
    EXPECT_FALSE(sealed.contains("s3cret"));
    QString otherKeys = sealed;
    // Changes one character in the middle, to B if it is A and otherwise to A, so the text always
    // differs from the sealed one and can no longer be opened.
    otherKeys[otherKeys.size() / 2] = otherKeys[otherKeys.size() / 2] == u'A' ? u'B' : u'A';
    QStringList asked;
    // The hook below refers to local variables, so the hooks kept here must be put back before the
    // test returns.
    StartupHooks kept = StartupCalls();
    StartupHooks hooks = kept;
    QString typed;
    hooks.InputText = [&](const QString& prompt, const QString&, bool password, bool& ok) {
        asked << prompt;
        EXPECT_TRUE(password);
        ok = !typed.isEmpty();
        return typed;
    };
    InstallStartupHooks(hooks);
    const QString own = MailKeyringKey("mail.example.org", "shop");
    struct Case {
        const char* what;
        QString value;
        QString keyring;  // what the keyring keeps under own; empty: nothing
        QString typed;    // what the user types; empty: cancels
        QString password;
        bool found;
        bool userAsked;
    };
    // The cases show the order of the sources: a sealed password that opens wins over the keyring,
    // the keyring comes before the user, and a cancel gives an empty password with found false.
    const std::vector<Case> cases = {
        {"sealed here", sealed, "", "", "s3cret", true, false},
        {"sealed, and the keyring has one too", sealed, "fromkeyring", "", "s3cret", true, false},
        {"none, the keyring has it", "", "fromkeyring", "", "fromkeyring", true, false},
        {"none, the user types it", "", "", "typed", "typed", true, true},
        {"none, the user cancels", "", "", "", "", false, true},
        {"sealed elsewhere", otherKeys, "fromkeyring", "", "fromkeyring", true, false},
        {"sealed elsewhere, the user types it", otherKeys, "", "typed", "typed", true, true},
        {"a keyring reference", "keyring:shop", "", "", "named", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keyring_.clear();
        // Present in every case for the keyring reference; the entry under the account's own key
        // is added where the case has one.
        keyring_["shop"] = "named";
        if (!c.keyring.isEmpty())
            keyring_[own] = c.keyring;
        typed = c.typed;
        asked.clear();
        bool found = false;
        EXPECT_EQ(MailLoginPassword(c.value, "mail.example.org", "shop", found), c.password);
        EXPECT_EQ(found, c.found);
        // A wrong order would show here even where the password is right: the user must not be
        // asked when another source had it.
        EXPECT_EQ(asked.size(), c.userAsked ? 1 : 0);
    }
    InstallStartupHooks(kept);
    ResetSecretKeyPath();
}

TEST_F(MailSendTest, SmtpSendsOverTlsWithTheLoginAndTheQueueResends)
{
    if (!StartSink())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    keyring_["shop"] = "s3cret";
    // No login: the server refuses mail until TLS and AUTH, and says so.
    ASSERT_TRUE(smtpConnect(sink_.Host(), "", "", false));
    // The connection succeeds without a login, but the mail is refused and, as the last argument
    // is 1, waits in the queue for the resend below.
    EXPECT_FALSE(smtpSendMail("a@x", "", "f@x", "", "s", "b", {}, 1).isEmpty());
    ASSERT_EQ(MailQueue().Entries.size(), 1u);
    // A wrong password fails at the connect.
    EXPECT_FALSE(smtpConnect(sink_.Host(), "mailer", "wrong", true));
    // The keyring's password: two mails, one connection.
    ASSERT_TRUE(smtpConnect(sink_.Host(), "mailer", "keyring:shop", true)) << Smtp().ErrorText.toStdString();
    const QString att = File("a.txt", "attached");
    EXPECT_EQ(smtpSendMail("ann@x", "Ann", "f@x", "bcc@x", "One", "first", {att}, 1), "");
    EXPECT_EQ(smtpSendMail("bob@x", "", "f@x", "", "Two", "second", {}, 1), "");
    smtpDisConnect();
    const QList<QByteArray> mails = sink_.Mails(2);
    ASSERT_EQ(mails.size(), 2);
    // The recipients handed to the server include the blind copy, which the message's own headers
    // leave out.
    EXPECT_TRUE(mails[0].startsWith("X-Envelope-To: ann@x,bcc@x\r\n"));
    EXPECT_TRUE(mails[0].contains("YXR0YWNoZWQ="));  // "attached" in base64
    EXPECT_TRUE(mails[1].contains("Subject: Two"));
    // The three are the one without a login, the one with the wrong password and the one that
    // carried both mails.
    EXPECT_EQ(sink_.Connections(), 3);  // the two mails went over the third connect's connection
    // An attachment that vanished fails the mail, which waits in the queue.
    ASSERT_TRUE(smtpConnect(sink_.Host(), "mailer", "keyring:shop", true));
    // The connection is good here; the unreadable attachment alone makes the mail fail, and its
    // name is in the error.
    EXPECT_TRUE(smtpSendMail("c@x", "", "f@x", "", "Three", "b", {dir_.filePath("gone.txt")}, 1)
                    .contains("gone.txt"));
    smtpDisConnect();
    ASSERT_EQ(MailQueue().Entries.size(), 2u);

    // Resending: the first entry (no login) now goes with the account's settings changed in place.
    MailQueue().Entries[0].Login = "mailer";
    MailQueue().Entries[0].Pass = "keyring:shop";
    MailQueue().Entries[0].SMTPLogin = true;
    // The missing attachment is written again, since the queue keeps its path and the resend has
    // to read the file.
    File("gone.txt", "back again");
    // The numbers are passed in the reverse of the queue's order, and the result counts the mails
    // sent. With the two from before the server then holds four.
    EXPECT_EQ(ResendMails({MailQueue().Entries[1].ID, MailQueue().Entries[0].ID}), 2);
    EXPECT_TRUE(MailQueue().Entries.empty());
    EXPECT_EQ(sink_.Mails(4).size(), 4);
}

// Resends share a connection only when host, login and password are the same one by one:
// "mailer" + "s3cret" and "mailers" + "3cret" join to the same text.
TEST_F(MailSendTest, ResendsCompareTheServerSettingsOneByOne)
{
    if (!StartSink())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    AddMailMessage(sink_.Host(), "mailer", "s3cret", "b1", "s1", "f@x", "a@x", "", "", true, {},
                   "Not connected");
    // Both pairs join to "mailers3cret". If the joined texts were compared, this mail would go out
    // over the first one's connection and two would be sent instead of one.
    AddMailMessage(sink_.Host(), "mailers", "3cret", "b2", "s2", "f@x", "a@x", "", "", true, {},
                   "Not connected");
    // The numbers are copied first, as a mail that was sent leaves the queue and the entries after
    // it move up.
    const std::vector<int32_t> ids = {MailQueue().Entries[0].ID, MailQueue().Entries[1].ID};
    EXPECT_EQ(ResendMails(ids), 1);
    ASSERT_EQ(MailQueue().Entries.size(), 1u);
    EXPECT_EQ(MailQueue().Entries[0].Subj, "s2");
    EXPECT_EQ(MailQueue().Entries[0].ErrText, "Not connected");  // the first failure is kept
}

TEST_F(MailSendTest, TheQueueFindsRemovesAndStopsWhenFull)
{
    for (int i = 0; i < 3; ++i)
        AddMailMessage("h", "l", "p", "b", QString::number(i), "f", "t", "", "", false, {}, "e");
    // The search gives a position, not a number: mail 2 is at position 1. Once it is removed, mail
    // 3 moves there, and a number that is gone gives -1.
    EXPECT_EQ(FindMailMessage(2), 1);
    RemoveMailMessage(2);
    EXPECT_EQ(FindMailMessage(2), -1);
    EXPECT_EQ(FindMailMessage(3), 1);
    // Removing an unknown number changes nothing.
    RemoveMailMessage(99);
    EXPECT_EQ(MailQueue().Entries.size(), 2u);
    AddMailMessage("h", "l", "p", "b", "s", "f", "t", "", "", false, {}, "e");
    EXPECT_EQ(MailQueue().Entries.back().ID, 4);  // numbers are never given twice

    // Fills the queue up to its limit with empty entries; the next mail is turned away with false
    // and one logged error, and the queue keeps its size.
    MailQueue().Entries.resize(kMaxQueuedMails);
    EXPECT_FALSE(AddMailMessage("h", "l", "p", "b", "s", "f", "t", "", "", false, {}, "e"));
    EXPECT_EQ(MailQueue().Entries.size(), static_cast<size_t>(kMaxQueuedMails));
    EXPECT_EQ(Errors().size(), 1);
}

TEST_F(MailSendTest, TheMailClientAndTheDraftPaths)
{
    QString settings;
    // The setting picks the way: "0" the mail client, "1" a draft, "2" SMTP.
    SetPar(settings, "mail_send_via", "0");
    MailSend(settings, "a@x;-evil@x", "A", "Subj", "Body", {"/tmp/a.pdf", "/tmp/b.pdf"}, "f@x", "b1@x,b2@x");
    ASSERT_EQ(launched_.size(), 1);
    // Each blind copy and attachment gets an option of its own and the recipient comes last. The
    // address with a leading dash is left out, where it could be read as an option.
    EXPECT_EQ(launched_[0], QStringList({"--subject", "Subj", "--body", "Body", "--bcc", "b1@x", "--bcc",
                                         "b2@x", "--attach", "/tmp/a.pdf", "--attach", "/tmp/b.pdf", "a@x"}));

    SetPar(settings, "mail_send_via", "1");
    MailSend(settings, "a@x", "A", "Draft", "Body", {}, "f@x", "");
    const QStringList drafts = QDir(dir_.filePath("Maildir/.Drafts/cur")).entryList(QDir::Files);
    ASSERT_EQ(drafts.size(), 1);
    // In a Maildir the letters after ":2," are flags, and D marks a draft.
    EXPECT_TRUE(drafts[0].endsWith(":2,D"));
    // A message is written in tmp and then moved to cur, so nothing may be left behind here.
    EXPECT_TRUE(QDir(dir_.filePath("Maildir/.Drafts/tmp")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(events_.filter("saved as draft, not sent").size(), 1);
    // Still the one launch from before: saving a draft does not start the mail client.
    EXPECT_EQ(launched_.size(), 1);

    // SMTP with a copy saved: the SMTP mail fails (not connected) and queues; the copy is saved.
    SetPar(settings, "mail_send_via", "2");
    SetPar(settings, "mail_save_outlook", "1");
    MailSend(settings, "a@x", "A", "Both", "Body", {}, "f@x", "");
    EXPECT_EQ(MailQueue().Entries.size(), 1u);
    // Two drafts: the one saved above and the copy, which is written although sending failed.
    EXPECT_EQ(QDir(dir_.filePath("Maildir/.Drafts/cur")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(events_.filter("SMTP Error: Not connected").size(), 1);
}

TEST_F(MailSendTest, PreparedRecipientsReplaceTheGivenOnes)
{
    QString settings;
    SetPar(settings, "mail_send_via", "0");
    // The prepared recipients and blind copies take the place of those passed to MailSend, so a@x
    // must not reach the client.
    SetPar(settings, "mail_s_recipients", "list@x");
    SetPar(settings, "mail_s_bcc", "hidden@x");
    MailSend(settings, "a@x", "", "S", "B", {}, "", "b@x");
    ASSERT_EQ(launched_.size(), 1);
    EXPECT_TRUE(launched_[0].contains("list@x"));
    EXPECT_TRUE(launched_[0].contains("hidden@x"));
    EXPECT_FALSE(launched_[0].contains("a@x"));
    // A contact choice from an address book without contacts: the batch is abandoned.
    SetPar(OptionsModule().OptionsParams, "mail_contacts", dir_.filePath("no-book.vcf"));
    SetPar(settings, "mail_recipient_list", "1");
    EXPECT_FALSE(MailPrepare(settings));
    QString plain;
    // Settings that ask for no choice let the batch go on.
    EXPECT_TRUE(MailPrepare(plain));
}

}  // namespace

namespace {

// A server that takes the connection and never says a word.
class SilentServer {
public:
    // Port 0 lets the system choose a free port. Listening is enough for a client to connect;
    // nothing here reads or writes, so the greeting an SMTP client waits for does not come.
    SilentServer() { listening_ = server_.listen(QHostAddress::LocalHost, 0); }
    bool Listening() const { return listening_; }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    QTcpServer server_;
    bool listening_ = false;
};

TEST_F(MailSendTest, AConnectionTestGivesUpAfterItsTimeOut)
{
    SilentServer silent;
    ASSERT_TRUE(silent.Listening());
    // The limit is 300 milliseconds. Running out of time is a failure but not a cancel, so the two
    // must be told apart afterwards.
    EXPECT_FALSE(smtpTestConnect(silent.Host(), "", "", false, 300));
    EXPECT_FALSE(SmtpTestCancelled());
    EXPECT_FALSE(SmtpTestRunning());
    EXPECT_TRUE(Smtp().ErrorText.contains("Timeout", Qt::CaseInsensitive)) << Smtp().ErrorText.toStdString();
    EXPECT_FALSE(Smtp().Connected);
}

// The test waits with the thread's events handled: a cancel from one of them ends it.
TEST_F(MailSendTest, AConnectionTestEndsWhenItIsCancelled)
{
    SilentServer silent;
    ASSERT_TRUE(silent.Listening());
    bool runningWhenCancelled = false;
    // Set before the call, which blocks: the timer can fire only because the waiting handles
    // events.
    QTimer::singleShot(100, [&] {
        // Noted inside the callback, since the test no longer counts as running once the call has
        // returned.
        runningWhenCancelled = SmtpTestRunning();
        CancelSmtpTest();
    });
    // With a limit of a minute, an early end has to come from the cancel at 100 milliseconds.
    EXPECT_FALSE(smtpTestConnect(silent.Host(), "", "", false, 60000));
    EXPECT_TRUE(runningWhenCancelled);
    EXPECT_TRUE(SmtpTestCancelled());
    EXPECT_FALSE(SmtpTestRunning());
}

// The test's connection is its own: the sending connection is neither opened nor closed.
TEST_F(MailSendTest, AConnectionTestLogsInOnAConnectionOfItsOwn)
{
    if (!StartSink())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    ASSERT_TRUE(smtpConnect(sink_.Host(), "mailer", "s3cret", true)) << Smtp().ErrorText.toStdString();
    EXPECT_TRUE(smtpTestConnect(sink_.Host(), "mailer", "s3cret", true, 20000))
        << Smtp().ErrorText.toStdString();
    // A refused login makes the test fail without marking it as cancelled.
    EXPECT_FALSE(smtpTestConnect(sink_.Host(), "mailer", "wrong", true, 20000));
    EXPECT_FALSE(SmtpTestCancelled());
    // The sending connection still sends.
    ASSERT_TRUE(smtpConnect(sink_.Host(), "mailer", "s3cret", true));
    EXPECT_EQ(smtpSendMail("ann@x", "Ann", "f@x", "", "One", "first", {}, 1), "");
}

}  // namespace
