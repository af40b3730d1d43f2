// The product's "newdb" command asks for the new file through the file dialogs.
#include "startup/product_fixture.h"

#include "common/param_string.h"
#include "startup/startup_hooks.h"
#include "startup/windows/file_dialogs.h"

namespace {

TEST_F(ProductDef, NewDatabaseCancelledCopiesNothing)
{
    // The extension decides which file serves as the template: with "zym" it is "empty.zym" in the
    // engine folder.
    Define({{"db_ext", "zym"}});
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/empty.zym"), "empty");
    // An empty path is how the dialog reports that the user cancelled.
    FileDialogs().Save = [](const QString&, const QString&, const QString&) { return QString(); };
    EXPECT_EQ(EngineCommand(QStringLiteral("newdb")), QStringLiteral("False"));
    // entryList does not look into subfolders, so the template under prog is not counted.
    EXPECT_EQ(QDir(tmp.path()).entryList({QStringLiteral("*.zym")}).size(), 0);
    const QString target = tmp.path() + QStringLiteral("/new.zym");
    FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
    StartupCalls().OpenDatabase = [](const QString&, bool, const QString&, const QString&) { return true; };
    EXPECT_EQ(EngineCommand(QStringLiteral("newdb")), QStringLiteral("True"));
    EXPECT_EQ(ReadFile(target), QByteArray("empty"));
    EXPECT_EQ(EngineCommand(QStringLiteral("start")), QString());

    // Without the engine's empty database the chosen file stays as it was.
    QFile::remove(prog + QStringLiteral("KRX_QV_ENGINE/empty.zym"));
    WriteFile(target, "the user's data");
    FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
    // Yes is queued for the first box, so it is not a refusal there that keeps the user's file
    // intact.
    answers = {kMsgYes};
    EXPECT_EQ(EngineCommand(QStringLiteral("newdb")), QStringLiteral("False"));
    EXPECT_EQ(ReadFile(target), QByteArray("the user's data"));
}

TEST_F(ProductDef, NewDatabaseAnswersWhetherItsOpenWorked)
{
    Define({{"db_ext", "zym"}});
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/empty.zym"), "empty");
    // Each pass has its own target, so the second does not meet the file that the first one
    // created.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        const QString target =
            tmp.path() + (opens ? QStringLiteral("/opens.zym") : QStringLiteral("/fails.zym"));
        // Both hooks capture variables that live for one pass only, so each pass has to install
        // them again before it runs the command.
        FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
        QStringList opened;
        StartupCalls().OpenDatabase = [&](const QString& path, bool quiet, const QString&, const QString&) {
            opened << path;
            EXPECT_FALSE(quiet);
            return opens;
        };
        EXPECT_EQ(EngineCommand(QStringLiteral("newdb")),
                  opens ? QStringLiteral("True") : QStringLiteral("False"));
        // Compares the whole list, so a second open or another path would fail as well.
        EXPECT_EQ(opened, QStringList{target});
        // The copy is made before the open and stays when the open fails: that pass answers
        // "False", yet the file holds "empty".
        EXPECT_EQ(ReadFile(target), QByteArray("empty"));
    }
}

}  // namespace
