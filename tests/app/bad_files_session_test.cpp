// A newcomer names files that are no databases of the program: each is said so, with the
// file's name, the welcome page comes as after any start without a database, and the file is
// left as it was, with nothing beside it. A new database named without the extension gets it.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

class BadFilesSession : public UserSession {
protected:
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An SQLite file of another program, in write-ahead-log mode.
    static void WriteOtherDatabase(const QString& path)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; CREATE TABLE t(x);"
                               "INSERT INTO t VALUES(randomblob(3000));",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(BadFilesSession, AFileNamedOnTheCommandLineThatIsNoDatabaseIsSaidSo)
{
    const struct Case {
        const char* what;
        const char* name;
        std::function<void(const QString&)> make;
        int text;  // the message's text number; its "[*]" is the file
    } cases[] = {
        {"missing", "gone.zym", nullptr, 509},
        {"short and no link", "short.zym", [](const QString& p) { Write(p, "hello\r\n"); }, 6630},
        {"no SQLite file", "words.zym", [](const QString& p) { Write(p, QByteArray(2000, 'w')); }, 6640},
        {"another program's SQLite file", "other.zym", WriteOtherDatabase, 6640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.make)
            c.make(path);
        QByteArray before;
        if (QFile f(path); f.open(QIODevice::ReadOnly))
            before = f.readAll();
        bool welcome = false;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& w) {
            welcome = true;
            uitest::Click(static_cast<WizardForm&>(w).CancelButt);
        });
        EXPECT_FALSE(Start(path));
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_TRUE(welcome) << "the welcome page comes all the same";
        const QString said = ReplaceStar(GetText(c.text, 0), path);
        bool told = false;
        for (const ShownMessage& m : messages)
            told |= m.Text.contains(said);
        EXPECT_TRUE(told) << (messages.empty() ? std::string("no message") : messages[0].Text.toStdString());
        if (c.text == 6640)
            EXPECT_TRUE(messages.back().Text.contains(Product().DbExt)) << "says what it expected";
        // The file is as it was, and nothing of the failed open is left beside it.
        if (c.make) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        }
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
        ResetAll();
        Hooks();
        messages.clear();
    }
}

TEST_F(BadFilesSession, ANewDatabaseNamedWithoutTheExtensionGetsIt)
{
    const QString typed = dir.filePath(QStringLiteral("club"));
    uitest::FileDialogAnswers files({typed});
    WhenShown(QStringLiteral("WizardForm"), [](ui::Window& w) {
        auto& wizard = static_cast<WizardForm&>(w);
        uitest::Click(wizard.WelcomeOpt0);
        uitest::Click(wizard.FinButt);
    });
    ASSERT_TRUE(Start(QString()));
    ASSERT_FALSE(Globals().NoDatabase);
    const QString path = typed + Product().DbExt;
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(typed));
    // The open dialog's filter shows it.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*") + Product().DbExt}, QDir::Files),
              QStringList{QStringLiteral("club") + Product().DbExt});
}

TEST_F(BadFilesSession, ANewDatabaseGivenTheNameOfAnOtherFileOnlyByTheExtensionAsksFirst)
{
    const QString typed = dir.filePath(QStringLiteral("club"));
    const QString other = typed + Product().DbExt;
    Write(other, "keep me");
    answers = {kMsgNo};
    uitest::FileDialogAnswers files({typed});
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& w) {
        auto& wizard = static_cast<WizardForm&>(w);
        uitest::Click(wizard.WelcomeOpt0);
        uitest::Click(wizard.FinButt);
        if (wizard.Visible())
            uitest::Click(wizard.CancelButt);
    });
    Start(QString());
    EXPECT_TRUE(Globals().NoDatabase);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(515, 0), other));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

}  // namespace
