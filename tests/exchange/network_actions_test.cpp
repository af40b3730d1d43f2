// The network message and FTP actions: what each sends or asks of the network side, by the role
// of this copy, over a network side that notes what it was asked.
#include "actions/action_fixture.h"
#include "formula/formula_test_host.h"

#include "actions/action_hooks.h"
#include "data/file_sets.h"
#include "engine/engine_notices.h"
#include "data/output_template.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QChar kSep(8);

class NetworkActions : public ActionTest {
protected:
    QStringList asked;

    void SetUp() override
    {
        ActionTest::SetUp();
        // Parameters are expanded as the program expands them.
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"netmsg", "ftp_up", "ftp_del"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "NET: test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        SetVariable(ctx_, QStringLiteral("pw"), QStringLiteral("se:cret"));
        ClientNoticeListeners().Mute();
        ClientNoticeListeners().Add([this](int32_t skip, const QString& code, const QString& body) {
            asked << QStringLiteral("others %1 ").arg(skip) + code + body;
        });
        ServerNoticeListeners().Mute();
        ServerNoticeListeners().Add([this](const QString& code, const QString& body) {
            asked << QStringLiteral("server ") + code + body;
        });
        ActionHooks& h = ActionCalls();
        h.FtpUpload = [this](const QString& target, const QString& login, const QString& password,
                             const QStringList& paths) {
            asked << QStringLiteral("up ") + target + QLatin1Char('|') + login + QLatin1Char('|') + password +
                         QLatin1Char('|') + paths.join(QLatin1Char(','));
            return static_cast<int32_t>(paths.size());
        };
        h.FtpDelete = [this](const QString& target, const QString& login, const QString& password,
                             const QString& name) {
            asked << QStringLiteral("del ") + target + QLatin1Char('|') + login + QLatin1Char('|') +
                         password + QLatin1Char('|') + name;
        };
    }
    void TearDown() override
    {
        Model().NetMode = kNetStandAlone;
        ResetActionHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }
};

TEST_F(NetworkActions, EachActionAsksTheNetworkSideWhatItsRoleAllows)
{
    const QString message = QStringLiteral("msg") + kSep + QStringLiteral("Hi se:cret") + kSep +
                            QStringLiteral("blc [$pw]") + kSep + QStringLiteral("ann, se:cret");
    struct Case {
        const char* name;
        int16_t mode;
        QString code;
        QStringList pars;
        QStringList asked;
        QString result;
    };
    // The upload's file set names the two text files of a folder.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    for (const char* name : {"a.txt", "b.txt", "c.pdf"}) {
        QFile f(files.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fileSet = FileSetLine(QStringLiteral("file"), files.filePath(QStringLiteral("*.txt")), "*");
    const QString sent =
        files.filePath(QStringLiteral("a.txt")) + QLatin1Char(',') + files.filePath(QStringLiteral("b.txt"));
    const std::vector<Case> cases = {
        {"a message from the server goes to every client",
         kNetServer,
         QStringLiteral("netmsg"),
         {QStringLiteral("Hi [$pw]"), QStringLiteral("blc [$pw]"), QStringLiteral("ann, [$pw]")},
         {QStringLiteral("others 0 DBCH") + message},
         QStringLiteral("0")},
        {"a message from a client goes to the server",
         kNetClient,
         QStringLiteral("netmsg"),
         {QStringLiteral("Hi [$pw]"), QStringLiteral("blc [$pw]"), QStringLiteral("ann, [$pw]")},
         {QStringLiteral("server DBCH") + message},
         QStringLiteral("0")},
        {"a message alone goes nowhere",
         kNetStandAlone,
         QStringLiteral("netmsg"),
         {QStringLiteral("Hi")},
         {},
         QStringLiteral("0")},
        {"an upload with a password holding a colon",
         kNetStandAlone,
         QStringLiteral("ftp_up"),
         {QStringLiteral(" ftp://host/dir "), QStringLiteral(" me :[$pw] "), fileSet},
         {QStringLiteral("up ftp://host/dir|me|se:cret|") + sent},
         QStringLiteral("2")},
        {"a deletion",
         kNetStandAlone,
         QStringLiteral("ftp_del"),
         {QStringLiteral("ftp://host/dir"), QStringLiteral("me:pw"), QStringLiteral(" old.txt ")},
         {QStringLiteral("del ftp://host/dir|me|pw|old.txt")},
         QStringLiteral("0")},
        {"an upload without a login",
         kNetStandAlone,
         QStringLiteral("ftp_up"),
         {QStringLiteral("ftp://host/dir"), QStringLiteral("nobody"), QString()},
         {},
         QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        events_.clear();
        Model().NetMode = c.mode;
        EXPECT_EQ(Run(ActStr(c.code, c.pars)), c.result);
        EXPECT_EQ(asked, c.asked);
        // No password reaches a log line.
        for (const QString& e : events_)
            EXPECT_FALSE(e.contains(QStringLiteral("se:cret"))) << e.toStdString();
    }
}

TEST_F(NetworkActions, AnFtpLoginWithoutAColonIsAScriptError)
{
    Run(ActStr(QStringLiteral("ftp_del"),
               {QStringLiteral("ftp://host"), QStringLiteral("nobody"), QStringLiteral("x")}));
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(Errors().size(), 1) << events_.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("FTP error. Login or User Name not specified")));
    // The trace of the action keeps the login, never a password.
    EXPECT_FALSE(Errors()[0].contains(QStringLiteral("se:cret")));
}

}  // namespace
