// A newcomer's first use of the real program: its test build (the product's main with the
// control channel) started offscreen with user folders of its own and driven through that
// channel, as a user drives it: the welcome
// page, the example database opened through it, a folder, a record, a changed field, File
// closes the program, and the next start finds the database in the recent list with the
// change kept. A picture of each step goes to the test output folder.
#include "support/running_program.h"

#include <QTemporaryDir>

namespace {

class FirstUse : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString prog;
    QString home;
    QString example;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The program folder copied with the binary, so that a run changes nothing of the build.
        prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        ASSERT_TRUE(CopyProgramFolder(prog));
        home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        example = dir.filePath(QStringLiteral("my first.zym"));
        ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), example));
    }

    // The welcome page of a fresh start, its first screen captured.
    void ExpectWelcome(RunningProgram& p, const QString& name)
    {
        ASSERT_TRUE(p.Connected());
        ASSERT_TRUE(
            p.WaitFor({QStringLiteral("visible"), QStringLiteral("WizardForm")}, QStringLiteral("1")));
        p.Capture(QStringLiteral("WizardForm"), QStringLiteral("first_use_") + name);
    }

    // The example is open and its folder tree shows its folders.
    void ExpectExampleOpen(RunningProgram& p, const QString& name)
    {
        ASSERT_TRUE(p.WaitFor({QStringLiteral("state")},
                              [&](const QString& s) { return s.startsWith(example + QLatin1Char('\t')); }));
        EXPECT_TRUE(
            p.WaitFor({QStringLiteral("visible"), QStringLiteral("WizardForm")}, QStringLiteral("0")));
        const QString tree =
            p.Ask({QStringLiteral("tree"), QStringLiteral("MainForm"), QStringLiteral("MainList")});
        EXPECT_TRUE(tree.contains(QStringLiteral("=Friends"))) << tree.toStdString();
        EXPECT_TRUE(tree.contains(QStringLiteral("=Work"))) << tree.toStdString();
        p.Capture(QStringLiteral("MainForm"), QStringLiteral("first_use_") + name);
    }

    // The first start: Finish on the welcome page asks for a file, the answer is the example.
    void OpenExampleFromWelcome(RunningProgram& p)
    {
        ExpectWelcome(p, QStringLiteral("welcome"));
        p.Ask({QStringLiteral("file-answer"), example});
        p.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
        ExpectExampleOpen(p, QStringLiteral("opened"));
    }

    // The recent list of the welcome page: its first entry after "other file" is the example.
    void OpenFromRecentList(RunningProgram& p)
    {
        const QString rows =
            p.Ask({QStringLiteral("rows"), QStringLiteral("WizardForm"), QStringLiteral("WelcomeFiles2")});
        const QStringList entries = rows.split(QLatin1Char('\t'));
        int at = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].contains(QStringLiteral("my first")))
                at = i;
        ASSERT_GE(at, 0) << rows.toStdString();
        p.Ask({QStringLiteral("row"), QStringLiteral("WizardForm"), QStringLiteral("WelcomeFiles2"),
               QString::number(at)});
        p.Capture(QStringLiteral("WizardForm"), QStringLiteral("first_use_recent_chosen"));
        p.Ask({QStringLiteral("click"), QStringLiteral("WizardForm"), QStringLiteral("FinButt")});
    }

    // The folder named in the tree clicked, its records listed; the index of the row that
    // holds the text.
    int ShowFolder(RunningProgram& p, const QString& folder, const QString& rowText, const QString& name)
    {
        const int at = ShowFolderRow(p, folder, rowText);
        p.Capture(QStringLiteral("MainForm"), QStringLiteral("first_use_") + name);
        return at;
    }

    // The record of the row shown in the pane; the index of the text box that shows the text.
    int ShowRecord(RunningProgram& p, int row, const QString& fieldText, const QString& name)
    {
        const int index = ShowRecordField(p, row, fieldText);
        p.Capture(QStringLiteral("MainForm"), QStringLiteral("first_use_") + name);
        return index;
    }

    // The next start: the welcome page again, the example chosen from its recent list.
    void ReopenFromRecentList(RunningProgram& p)
    {
        ExpectWelcome(p, QStringLiteral("welcome_again"));
        OpenFromRecentList(p);
        ExpectExampleOpen(p, QStringLiteral("reopened"));
    }

    void CloseThroughFile(RunningProgram& p)
    {
        p.Ask({QStringLiteral("menu"), QStringLiteral("MainForm"), QStringLiteral("mnuQuit"),
               QStringLiteral("3")});
        EXPECT_EQ(p.Ended(), 0);
    }
};

TEST_F(FirstUse, TheExampleOpensFromTheWelcomePageAndAgainFromTheRecentList)
{
    {
        RunningProgram p(prog, home);
        OpenExampleFromWelcome(p);
        EXPECT_EQ(p.Ask({QStringLiteral("messages")}), QString());
        CloseThroughFile(p);
    }
    RunningProgram p(prog, home);
    ReopenFromRecentList(p);
    CloseThroughFile(p);
}

TEST_F(FirstUse, AChangedFieldIsThereAfterTheNextStart)
{
    {
        RunningProgram p(prog, home);
        OpenExampleFromWelcome(p);
        const int row =
            ShowFolder(p, QStringLiteral("Friends"), QStringLiteral("Ann Baker"), QStringLiteral("folder"));
        ASSERT_GE(row, 0);
        const int field = ShowRecord(p, row, QStringLiteral("Ann Baker"), QStringLiteral("record"));
        ASSERT_GE(field, 0);
        p.Ask({QStringLiteral("type"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
               QString::number(field), QStringLiteral(" Jr")});
        EXPECT_TRUE(p.WaitFor({QStringLiteral("text"), QStringLiteral("MainForm"), QStringLiteral("SomeText"),
                               QString::number(field)},
                              QStringLiteral("Ann Baker Jr")));
        p.Capture(QStringLiteral("MainForm"), QStringLiteral("first_use_edited"));
        EXPECT_EQ(p.Ask({QStringLiteral("messages")}), QString());
        CloseThroughFile(p);
    }
    RunningProgram p(prog, home);
    ReopenFromRecentList(p);
    const int row = ShowFolder(p, QStringLiteral("Friends"), QStringLiteral("Ann Baker Jr"),
                               QStringLiteral("folder_again"));
    ASSERT_GE(row, 0);
    EXPECT_GE(ShowRecord(p, row, QStringLiteral("Ann Baker Jr"), QStringLiteral("record_again")), 0);
    CloseThroughFile(p);
}

}  // namespace
