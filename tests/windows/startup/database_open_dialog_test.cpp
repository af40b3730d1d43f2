// Opening a database while one is open, with the file chooser of the windows answering.
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "windows/startup/file_dialogs.h"

namespace {

using DatabaseOpenTest = DatabaseTest;

TEST_F(DatabaseOpenTest, OpenRefusesWithoutTouchingTheOpenDatabase)
{
    const QString path = NewDatabase();
    struct Case {
        const char* name;
        QString path;
        QStringList dialogAnswers;
        int beeps;
        bool messageShown;
    };
    const std::vector<Case> cases = {
        {"same file, other case and blanks",
         QStringLiteral("  ") + path.toUpper() + QStringLiteral(" "),
         {},
         1,
         false},
        {"cancel given", QStringLiteral("cancel"), {}, 0, false},
        {"dialog cancelled", QString(), {QStringLiteral("cancel")}, 0, false},
        {"missing file", Path(QStringLiteral("nothing.zym")), {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beeps_ = 0;
        shown_.clear();
        FileDialogs().Open = [&](const QString&, const QString&, bool, const QString&) {
            return c.dialogAnswers;
        };
        // A path in upper case is another file here; the comparison itself ignores case.
        EXPECT_FALSE(OpenDatabase(c.path, false, QString(), QString()));
        EXPECT_EQ(beeps_, c.beeps);
        EXPECT_EQ(!shown_.empty(), c.messageShown);
        EXPECT_FALSE(Globals().NoDatabase);
        EXPECT_TRUE(StorageIsOpen());
        EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    }
    ResetFileDialogs();
}

}  // namespace
