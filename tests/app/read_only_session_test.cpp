// A database that the user may not write (the file marked read-only, or standing in a folder
// that takes no file) opens for reading: its folders and records show, every change is refused
// with a word in the status bar, and the file is left exactly as it was, with nothing beside it.
#include "user_session.h"

#include "engine/report_model/save_report.h"
#include "startup/status_lamp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

class ReadOnlySession : public UserSession {
protected:
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void Chmod(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // What the status bar's lamp says now; the lamp is emptied for the next question.
    static QString LampSays()
    {
        const QString text = StatusLamp().LampText;
        StatusLamp().LampText.clear();
        return text;
    }
};

TEST_F(ReadOnlySession, ADatabaseTheUserMayNotWriteOpensForReadingAndRefusesEveryChange)
{
    const struct Case {
        const char* what;
        bool folderReadOnly;  // else the file itself
    } cases[] = {
        {"file marked read-only", false},
        {"folder that takes no file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        Hooks();
        messages.clear();
        const QString place = dir.filePath(QString::fromLatin1(c.folderReadOnly ? "place" : "."));
        QDir().mkpath(place);
        QString nameElement;
        const QString path = MakeClub(nameElement, QDir(dir.path()).relativeFilePath(place + "/club.zym"));
        if (c.folderReadOnly)
            Chmod(place, 0555);
        else
            Chmod(path, 0444);
        const QByteArray before = Bytes(path);

        ASSERT_TRUE(Start(path)) << (messages.empty() ? std::string() : messages[0].Text.toStdString());
        EXPECT_TRUE(DatabaseReadOnly());
        const QString refused = GetText(6650, 0);
        EXPECT_EQ(LampSays(), refused) << "the open says so";

        // Browsing works as always.
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        EXPECT_TRUE(Listed(QStringLiteral("Ann")) && Listed(QStringLiteral("Bob")) &&
                    Listed(QStringLiteral("Cy")))
            << Shown(ListRows());
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), nameElement));
        Look(QStringLiteral("read_only_") + QString::fromLatin1(c.folderReadOnly ? "folder" : "file"));

        // An edit is refused: the field takes no key, the status bar tells why.
        LampSays();
        ASSERT_TRUE(TypeInto(nameElement, QStringLiteral("by")));
        EXPECT_EQ(FieldText(nameElement), QStringLiteral("Bob"));
        EXPECT_EQ(LampSays(), refused);
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), nameElement));

        // So is a new record.
        LampSays();
        uitest::Click(MainWindow().mnuAddRec2(0));
        uitest::Pump();
        EXPECT_EQ(LampSays(), refused);
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        EXPECT_EQ(ListRows().filter(QRegularExpression(QStringLiteral("\\S"))).size(), 3)
            << Shown(ListRows());

        // The session ends without a word of trouble, and the file is as it was.
        ExpectQuietSession();
        uitest::Click(MainWindow().mnuQuit(3));
        EXPECT_TRUE(Globals().ProgramEnded);
        ResetAll();
        EXPECT_EQ(Bytes(path), before);
        for (const char* beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(path + QLatin1String(beside))) << beside;
        Chmod(c.folderReadOnly ? place : path, c.folderReadOnly ? 0755 : 0644);
    }
}

}  // namespace
