// The developer panel as a developer uses it on a small club database: opened by its key
// sequence on the button bar with the developer tools on, it writes the forms' texts, copies
// the database (never onto itself), shows a record by its ID and, once the database is
// closed, lists the file's records; what it writes only its owner may read.
#include "user_session.h"

#include "engine/database/database_builder.h"
#include "engine/database/database_open.h"
#include "platform/storage/storage_library.h"

#include <QFileDevice>

#include <sys/stat.h>

namespace {

// On Unix these two flags are mode 0600. The first test adds the group's and others' read flags to
// them, which gives 0644 as the mode to start from.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A test calls StartWithPanel first: it fills path_ and bobID_, which CloseAndRestore and the
// tests' own checks read afterwards. The messages shown and the replies queued for them are kept
// in messages and answers, so a test clears or sets those just before the click it wants to judge.
class DebugPanelSession : public UserSession {
protected:
    // Ann, Bob and Cy in "Members"; Bob's record body cut short after its ID when damaged.
    QString MakeMembers(bool damageBob, int32_t& bobID)
    {
        const QString path = CreateDatabase();
        // This refers into the loaded model, so it is used only while the database is still open,
        // before CloseMadeDatabase.
        const FormDef& form = Model().Forms[0];
        const int32_t nameField = form.Elements[0].ID;
        const std::vector<int32_t> ids = AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                                                    {{{nameField, QStringLiteral("Ann")}},
                                                     {{nameField, QStringLiteral("Bob")}},
                                                     {{nameField, QStringLiteral("Cy")}}});
        // The IDs come back in the order of the rows passed in, so index 1 is Bob. A shorter
        // result makes at() throw instead of handing on a wrong ID.
        bobID = ids.at(1);
        if (damageBob) {
            // The update is written under Bob's own ID and holds just the tag, the ID and one more
            // number, with none of the fields after them. It has to happen before the database is
            // closed, so that the started program finds the damage in the file.
            ffUpdateElBegin();
            ffOut4(kRecordTag);
            ffOut4(bobID);
            ffOut4(1000);
            EXPECT_TRUE(ffUpdateElEnd(bobID));
        }
        CloseMadeDatabase();
        return path;
    }
    static int Mode(const QString& path)
    {
        struct stat st {};
        // The mask drops the file type bits, so 0100600 becomes 0600. A file that cannot be
        // examined gives -1, which equals no mode, so a missing file fails the comparison.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // The members' database started, the panel opened by its key sequence.
    bool StartWithPanel(bool damageBob = false)
    {
        // The database is made and closed again before Start opens it by its path. When Start
        // fails the panel is not tried, and the caller's ASSERT_TRUE ends the test.
        path_ = MakeMembers(damageBob, bobID_);
        return Start(path_) && OpenDebugPanel();
    }
    // The database closed through the File menu, then "Restore Db..." of its file into
    // restored.txt; what it holds.
    QString CloseAndRestore()
    {
        MainForm& w = MainWindow();
        uitest::Click(w.mnuQuit(1));
        uitest::Pump();
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_TRUE(w.DebugFrame.Visible());
        // The answers are used in order: first the database to read, then the text file to write.
        // The check for two requests below proves that both choosers came up.
        uitest::FileDialogAnswers files({path_, Restored()});
        uitest::Click(w.DebugButt(3));
        EXPECT_EQ(files.Asked().size(), 2u);
        return Read(Restored());
    }
    QString Restored() const { return dir.filePath(QStringLiteral("restored.txt")); }
    QString path_;
    int32_t bobID_ = 0;
    static QString Read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that was never written apart from one that is empty, and it
        // shows up in the text of a failed comparison.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

TEST_F(DebugPanelSession, TheFormsTextsAndTheRestoredRecordsGoToTheChosenFilesForTheOwnerOnly)
{
    ASSERT_TRUE(StartWithPanel());
    const QString& path = path_;
    const int32_t bobID = bobID_;
    MainForm& w = MainWindow();
    ASSERT_TRUE(w.DebugButt.Exists(3));
    EXPECT_EQ(w.DebugButt(0).Caption(), "Save DB As...");
    EXPECT_EQ(w.DebugButt(3).Caption(), "Restore Db...");
    EXPECT_EQ(w.DebugCheck(3).Caption(), "No Timers");
    // Restored, it stands in the middle of the window.
    EXPECT_NEAR(w.DebugFrame.Left(), (w.ScaleWidth() - w.DebugFrame.Width()) / 2, 1);
    EXPECT_NEAR(w.DebugFrame.Top(), (w.ScaleHeight() - w.DebugFrame.Height()) / 2, 1);
    uitest::Capture(w, QStringLiteral("debug_panel_commands"));

    // An earlier file that others could read is replaced and is the owner's alone after.
    const QString texts = dir.filePath(QStringLiteral("texts.txt"));
    {
        QFile old(texts);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The file starts as 0644 with the text "old". The later checks for 0600 and for the exact
        // beginning of the text can therefore hold only if the export changed both the mode and
        // the content.
        old.setPermissions(kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    answers = {kMsgYes};
    {
        uitest::FileDialogAnswers files({texts});
        uitest::Click(w.Command1);
    }
    const FormDef& form = Model().Forms[0];
    const QString exported = Read(texts);
    // The number 0 is followed by nine spaces, so the name starts after ten columns. This is the
    // layout that the DebugPanelTexts test below checks on lssNewLine and lssNewGroup directly.
    EXPECT_TRUE(
        exported.startsWith(QStringLiteral("\r\n\r\n[form%1]\r\n0         %2").arg(form.ID).arg(form.Name)))
        << exported.toStdString();
    EXPECT_FALSE(exported.contains(form.Elements[0].Name)) << "a field is no text of the form";
    EXPECT_EQ(Mode(texts), 0600);

    // Listing a file's records needs the database closed first.
    messages.clear();
    {
        // Both answers are supplied although neither should be used: a command that went ahead
        // would take them, and would show in Asked() or as never.txt.
        uitest::FileDialogAnswers files({path, dir.filePath(QStringLiteral("never.txt"))});
        uitest::Click(w.DebugButt(3));
        EXPECT_TRUE(files.Asked().empty());
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Close db first");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("never.txt"))));

    const QString listed = CloseAndRestore();
    // The equals sign before and the line end after the name make the whole value match, not a
    // part of a longer one.
    for (const char* name : {"Ann", "Bob", "Cy"})
        EXPECT_TRUE(listed.contains(QStringLiteral("=%1\r\n").arg(QLatin1String(name))))
            << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("*** ID=%1, Form=%2, Root=").arg(bobID).arg(form.ID)));
    // Exactly three also means that no record is listed twice and that the folder "Members" is not
    // listed as a record.
    EXPECT_EQ(listed.count(QStringLiteral("*** ID=")), 3) << listed.toStdString();
    EXPECT_EQ(Mode(Restored()), 0600);
}

TEST_F(DebugPanelSession, ADamagedRecordIsLeftOutOfTheListAndTheOthersStay)
{
    ASSERT_TRUE(StartWithPanel(true));
    const int32_t bobID = bobID_;
    const QString listed = CloseAndRestore();
    EXPECT_EQ(listed.count(QStringLiteral("*** ID=")), 2) << listed.toStdString();
    EXPECT_TRUE(listed.contains("=Ann\r\n"));
    EXPECT_TRUE(listed.contains("=Cy\r\n"));
    // The comma ends the number, so an ID of 12 would not be found in 123.
    EXPECT_FALSE(listed.contains(QStringLiteral("ID=%1,").arg(bobID)));
}

TEST_F(DebugPanelSession, TheCopyIsMadeElsewhereAndNeverOntoTheOpenFile)
{
    ASSERT_TRUE(StartWithPanel());
    const QString& path = path_;
    MainForm& w = MainWindow();
    // The bytes are taken after the start, so whatever opening the database writes is already in
    // them. Each case below must leave the file exactly like this.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString kept = dir.filePath(QStringLiteral("kept.zym"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // An empty answer stands for a cancelled chooser; replies are queued for the questions that
    // follow the choice. The cases share one session and run in order, and only the last one
    // creates copy.zym, which the end of the test opens.
    struct Case {
        const char* what;
        QString answer;
        std::vector<int32_t> replies;
        bool copied;
        bool refused;  // told that the open file cannot take the copy
    } cases[] = {
        {"the chooser cancelled", QString(), {}, false, false},
        {"the open file itself, replace confirmed", path, {kMsgYes}, false, true},
        {"the open file, replace cancelled", path, {kMsgCancel}, false, false},
        {"another file, replace cancelled", kept, {kMsgCancel}, false, false},
        {"another file", dir.filePath(QStringLiteral("copy.zym")), {}, true, false},
    };
    for (const Case& c : cases) {
        messages.clear();
        answers = c.replies;
        {
            // A cancelled chooser needs a list without entries; a list holding one empty string
            // would be an answer.
            uitest::FileDialogAnswers files(c.answer.isEmpty() ? QStringList{} : QStringList{c.answer});
            uitest::Click(w.DebugButt(0));
        }
        if (c.copied) {
            EXPECT_TRUE(messages.empty()) << c.what;
            EXPECT_TRUE(QFileInfo(c.answer).size() > 0) << c.what;
        }
        // The size is tested first because back() on an empty vector is undefined. Only the last
        // message counts, so a question asked before it is not mistaken for the refusal, and the
        // comparison with c.refused also fails when the refusal appears where none is expected.
        EXPECT_EQ(!messages.empty() && messages.back().Text == GetText(9101, 3), c.refused) << c.what;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << c.what;
    }
    EXPECT_EQ(Read(kept), "keep me");
    EXPECT_FALSE(Globals().NoDatabase);
    // The copy opens as a database of its own with the three members.
    const QString copy = dir.filePath(QStringLiteral("copy.zym"));
    // The original is closed first, so the folder and rows seen next come from the copy alone.
    uitest::Click(w.mnuQuit(1));
    ASSERT_TRUE(Start(copy));
    EXPECT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(ListRows().size(), 3) << Shown(ListRows());
}

// Once File > Close has closed the database, "Save DB As..." no longer starts on its file as
// the open database to copy.
TEST_F(DebugPanelSession, SaveDbAsAfterFileCloseStartsOnNoFileOfTheClosedDatabase)
{
    ASSERT_TRUE(StartWithPanel());
    MainForm& w = MainWindow();
    uitest::Click(w.mnuQuit(1));
    uitest::Pump();
    ASSERT_TRUE(Globals().NoDatabase);
    // No answers are given: the request is still recorded, and its suggested name and folder are
    // what this test looks at.
    uitest::FileDialogAnswers files;
    uitest::Click(w.DebugButt(0));
    ASSERT_EQ(files.Asked().size(), 1u);
    const ui::FileDialogRequest& asked = files.Asked()[0];
    EXPECT_FALSE(asked.fileName.contains(QFileInfo(path_).fileName())) << asked.fileName.toStdString();
    EXPECT_FALSE(QFileInfo(asked.initDir + QLatin1Char('/') + asked.fileName) == QFileInfo(path_))
        << asked.initDir.toStdString();
    // The text after the check is evaluated only when the check fails, so messages[0] exists
    // whenever it is read.
    EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
}

TEST_F(DebugPanelSession, GoToRecShowsARecordByItsIDAndNothingElse)
{
    ASSERT_TRUE(StartWithPanel());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    const int32_t bobID = bobID_;
    MainForm& w = MainWindow();
    const int32_t shown = Model().RecordNow.ID;
    // If Bob were already shown, the last step would pass without any jump.
    ASSERT_NE(shown, bobID);
    for (const char* answer : {"0", "abc", "-3"}) {
        // The answer is queued before the click, because the click itself brings up the question
        // for the ID. The three answers are zero, no number and a negative number; each must leave
        // the shown record as it was.
        AnswerInput(QString::fromLatin1(answer));
        uitest::Click(w.DebugButt(1));
        uitest::Pump();
        EXPECT_EQ(Model().RecordNow.ID, shown) << answer;
    }
    AnswerInput(QString::number(bobID));
    uitest::Click(w.DebugButt(1));
    uitest::Pump();
    EXPECT_EQ(Model().RecordNow.ID, bobID);
}

TEST_F(DebugPanelSession, TheTitleStripDragsThePanelWithTheLeftButtonOnly)
{
    ASSERT_TRUE(StartWithPanel());
    MainForm& w = MainWindow();
    const double left = w.DebugFrame.Left(), top = w.DebugFrame.Top();
    uitest::MouseDown(w.DebugDragLab, ui::vbRightButton, 0, 600, 60);
    uitest::MouseMove(w.DebugDragLab, ui::vbRightButton, 0, 1500, 360);
    uitest::MouseUp(w.DebugDragLab, ui::vbRightButton, 0, 1500, 360);
    EXPECT_EQ(w.DebugFrame.Left(), left);
    EXPECT_EQ(w.DebugFrame.Top(), top);
    // The same movement as with the right button: from 600 to 1500 across and from 60 to 360 down,
    // so the panel must move by 900 and 300.
    uitest::MouseDown(w.DebugDragLab, ui::vbLeftButton, 0, 600, 60);
    uitest::MouseMove(w.DebugDragLab, ui::vbLeftButton, 0, 1500, 360);
    uitest::MouseUp(w.DebugDragLab, ui::vbLeftButton, 0, 1500, 360);
    EXPECT_NEAR(w.DebugFrame.Left(), left + 900, 15);
    EXPECT_NEAR(w.DebugFrame.Top(), top + 300, 15);
}

// The panel left open when the developer tools are switched off runs none of its commands.
TEST_F(DebugPanelSession, WithoutTheDeveloperSettingNoCommandRuns)
{
    ASSERT_TRUE(StartWithPanel());
    MainForm& w = MainWindow();
    // The setting is changed only now, since the panel could not have been opened without it.
    SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), QStringLiteral("0"));
    uitest::FileDialogAnswers files({dir.filePath(QStringLiteral("any.txt"))});
    for (int i : {0, 3})
        uitest::Click(w.DebugButt(i));
    uitest::Click(w.Command1);
    EXPECT_TRUE(files.Asked().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("any.txt"))));
}

TEST(DebugPanelTexts, ANumberFillsTenColumnsUnlessItIsLonger)
{
    // One digit gets nine spaces, nine digits get one and ten get none. Eleven digits push the
    // name on instead of being cut, and such a number needs int64_t.
    struct Case {
        int64_t number;
        const char* line;
    } cases[] = {
        {0, "\r\n0         Name"},
        {123456789, "\r\n123456789 Name"},
        {1234567890, "\r\n1234567890Name"},
        {12345678901, "\r\n12345678901Name"},
    };
    for (const Case& c : cases) {
        QString text;
        lssNewLine(text, c.number, QStringLiteral("Name"));
        EXPECT_EQ(text, c.line) << c.number;
    }
    QString group;
    lssNewGroup(group, QStringLiteral("form7"));
    // A group begins with two line breaks where a line begins with one, which leaves an empty line
    // before its heading, even in a text that was empty.
    EXPECT_EQ(group, "\r\n\r\n[form7]");
}

}  // namespace
