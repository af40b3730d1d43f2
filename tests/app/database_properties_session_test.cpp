// The database properties as a user works with them from the File menu: users and groups
// made, a password set, abilities taken away, and the new user logging in with them; the
// statistics, the structure report and optimising a file with free space.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "windows/dialogs/database/database_properties.h"
#include "engine/database/database_optimize.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "engine/users/abilities.h"
#include "platform/storage/storage_library.h"
#include "startup/help.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

// Shared ground for the tests below. FromMenu opens the dialog and runs a test's body inside it,
// and Records takes a snapshot of the record bodies, so that a test can compare the file's
// contents before and after an operation.
class DatabasePropertiesSession : public UserSession {
protected:
    // The URL hook outlives a single test, and the tests put in lambdas that hold a local string
    // by reference. Left in place, it would write to a string that is gone once the test has
    // ended.
    void TearDown() override
    {
        OpenUrlCall() = nullptr;
        ResetFileRenamer();
        UserSession::TearDown();
    }

    // The dialog's body runs once it is shown from the File menu's entry.
    static void FromMenu(int entry, std::function<void(DBProps&)> body)
    {
        // The handler is registered before the click, since the click is what brings the dialog
        // up. A body ends by clicking OkButt; the code after FromMenu relies on the dialog being
        // finished by then.
        WhenShown(QStringLiteral("DBProps"), [body](ui::Window& w) { body(static_cast<DBProps&>(w)); });
        uitest::Click(MainWindow().mnuDBOpt(entry));
    }
    static void ShowTab(DBProps& d, const char* key)
    {
        const int at = d.TabStrip1.IndexOf(QLatin1String(key));
        // Position 0 counts as not found, as a negative one does. The assertion leaves only this
        // helper: the calling body goes on with whichever tab was showing.
        ASSERT_GT(at, 0) << key;
        d.TabStrip1.SetSelectedItem(at);
        uitest::Pump();
    }
    // The user selects all of the box's text and types over it.
    static void TypeOverBox(ui::TextBox& box, const QString& text)
    {
        uitest::Focus(box);
        uitest::PressKey(box, 'A', kCtrl);
        uitest::Type(box, text);
    }
    // The input boxes answered one after the other.
    static void AnswerInputs(QStringList texts)
    {
        // The recursion ends here. With two texts the function runs three times: twice it takes
        // one text off the front and arms a handler, the third time the list is empty.
        if (texts.isEmpty())
            return;
        const QString first = texts.takeFirst();
        // Both captures are copies, because the handler runs after this call has returned and its
        // parameters are gone.
        WhenShown(QStringLiteral("InputForm"), [first, texts](ui::Window& w) {
            auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("Text1")));
            auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            // Emptied first, so that a text the box was opened with does not stay in front of the
            // typed one.
            box->SetText(QString());
            uitest::Type(*box, first);
            // The handler for the next box must be armed before OK is clicked, because that click
            // can bring the next box up at once.
            AnswerInputs(texts);
            uitest::Click(*ok);
        });
    }
    static void Picture(DBProps& d, const QString& name) { uitest::Capture(d, name); }

    // Every record of the open file with its body.
    static std::map<int32_t, QByteArray> Records()
    {
        std::map<int32_t, QByteArray> all;
        int32_t n = 0;
        // The number obtained here is used as an exclusive bound: the loop reads the IDs from 1 to
        // n - 1.
        ffProGetElN(n);
        for (int32_t id = 1; id < n; ++id) {
            int32_t found = 0;
            ffReadElBegin(id, found);
            // An ID with no element behind it, such as a deleted one, is passed over.
            if (!found)
                continue;
            // The remaining length is asked for between ffReadElBegin and ffReadElEnd, while the
            // element is open for reading, and gives the buffer its exact size.
            QByteArray bytes(static_cast<qsizetype>(StorageReadRemaining()), '\0');
            ffInArr(bytes.data(), static_cast<int32_t>(bytes.size()));
            ffReadElEnd();
            int32_t tag = 0;
            ffProGetElType(id, tag);
            // The other elements are read as well but stay out of the map, so a change in one of
            // them does not make two snapshots differ.
            if (tag >= 0x30000001 && tag <= 0x30000003)
                all[id] = bytes;
        }
        return all;
    }
};

// Right 8 is the thread through this test: it is held at the start, taken from the new group in
// the dialog, written as ability8 = 0, and missing once the new user has logged in. Right 9 is
// left alone and must still be there.
TEST_F(DatabasePropertiesSession, AUserAndAGroupMadeHereLogInWithTheGroupsRights)
{
    QString nameElement;
    const QString path = MakeClub(nameElement);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(HasRight(8));
    const QString clerks = QStringLiteral("Clerks");
    // The first six characters of the text are cut off; what remains is the label by which the row
    // in the features list is found further down.
    const QString addRecords = GetText(2770, 8).mid(6);
    FromMenu(0, [&](DBProps& d) {
        EXPECT_EQ(d.TabStrip1.Count(), 3);
        Picture(d, QStringLiteral("dbprops_users_group_pane"));
        // A new group, named by the user.
        d.uButt0.ChooseItem(1);
        // Item 1 of the button's menu made a group, so the pane for groups is showing; item 0
        // below makes a user and switches to the user pane.
        ASSERT_FALSE(d.UserPaneShown());
        TypeOverBox(d.gNameText, clerks);
        // A new user in the group of users, then moved to the clerks.
        uitest::ClickNode(d.ugList, QStringLiteral("grou2"));
        d.uButt0.ChooseItem(0);
        ASSERT_TRUE(d.UserPaneShown());
        // The number in the proposed name matches the new user's ID, 4, which is also in its node
        // key user4.
        EXPECT_EQ(d.uLogText.Text(), QStringLiteral("Noname4"));
        TypeOverBox(d.uLogText, QStringLiteral("ann"));
        EXPECT_TRUE(d.uPassText.Text().isEmpty());
        // Two answers, because the password is asked for twice. They have to be waiting before the
        // click on uButt2 opens the first box.
        AnswerInputs({QStringLiteral("Secret7"), QStringLiteral("Secret7")});
        uitest::Click(d.uButt2);
        // Only that a password is set shows, never what is stored.
        EXPECT_EQ(d.uPassText.Text(), QStringLiteral("********"));
        // The combo's entries count from 0, so 2 is the third group, the new one with the node
        // grou3. The user's node moves under it at once, without waiting for OK.
        uitest::ChooseItem(d.uGroupCombo, 2);
        ASSERT_NE(d.ugList.Node(QStringLiteral("user4")), nullptr);
        EXPECT_EQ(d.ugList.Node(QStringLiteral("user4"))->Parent()->Key(), QStringLiteral("grou3"));
        Picture(d, QStringLiteral("dbprops_users_user_pane"));
        // The login screen is always shown, so the new user can log in.
        ShowTab(d, "login");
        uitest::Click(d.lCheck0);
        Picture(d, QStringLiteral("dbprops_login"));
        // The clerks may not add records.
        ShowTab(d, "group");
        uitest::ChooseItem(d.GroupCombo, 2);
        uitest::ChooseItem(d.AbilitiesList, 1);
        const int row = RowWith(d.FeaturesList, addRecords);
        ASSERT_GE(row, 0);
        // One click in column 1 turns the ability off for the group chosen in GroupCombo; the
        // stored value is checked after the dialog has closed.
        uitest::ClickCell(d.FeaturesList, row, 1);
        Picture(d, QStringLiteral("dbprops_abilities"));
        uitest::Click(d.OkButt);
    });
    const ModelState& m = Model();
    ASSERT_EQ(m.UserCount, 4);
    const UserDef& ann = m.Users[3];
    EXPECT_EQ(ann.Login, QStringLiteral("ann"));
    // GroupIndex is a position in Groups, not a group's ID: the clerks have the ID 3 but stand at
    // index 2.
    EXPECT_EQ(m.Groups[static_cast<size_t>(ann.GroupIndex)].Name, clerks);
    EXPECT_TRUE(IsPasswordHash(ann.Password));
    EXPECT_EQ(GetPar(m.Groups[2].Params, QStringLiteral("ability8")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(m.Groups[2].Params, QStringLiteral("ability40")), QStringLiteral("1")) << "hidden, kept";
    EXPECT_EQ(messages.size(), 0u);

    // Started again, the new user logs in at the login window with the password set.
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    // What the first run held in memory is dropped, so the login that follows has to find the
    // user, the password and the rights in the file.
    ResetAll();
    // Armed before Start, because the login window comes up while Start is still running.
    WhenShown(QStringLiteral("LoginForm"), [](ui::Window& w) {
        auto* user = dynamic_cast<ui::ComboBox*>(w.FindControl(QStringLiteral("UserCombo")));
        auto* pass = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("PassText")));
        auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
        ASSERT_TRUE(user && pass && ok);
        // The user was stored as "ann" with the password "Secret7"; here "Ann" and "secret7" are
        // entered. The login must accept both in other letter case.
        user->SetText(QStringLiteral("Ann"));
        uitest::Type(*pass, QStringLiteral("secret7"));
        uitest::Click(*ok);
    });
    ASSERT_TRUE(Start(path));
    ASSERT_GE(Model().UserIndexNow, 0);
    EXPECT_EQ(Model().Users[static_cast<size_t>(Model().UserIndexNow)].Login, QStringLiteral("ann"));
    EXPECT_FALSE(HasRight(8));
    EXPECT_FALSE(MainWindow().mnuAdd.Visible());
    EXPECT_TRUE(HasRight(9));
}

TEST_F(DatabasePropertiesSession, DeletesAreRefusedWhereTheyWouldLoseTheFirstUserOrAGroupInUse)
{
    QString nameElement;
    ASSERT_TRUE(Start(MakeClub(nameElement)));
    FromMenu(0, [&](DBProps& d) {
        const ModelState& m = Model();
        // Taken once, before the first case: each refused deletion has to leave both counts
        // exactly as they were.
        const int32_t users = m.UserCount, groups = m.GroupCount;
        struct Case {
            const char* name;
            const char* node;
            QString message;
        };
        // The expected texts are built now, from the names as they stand in the model before a
        // deletion is tried.
        const Case cases[] = {
            {"the first user", "user1", ReplaceStar(GetText(2454, 0), m.Users[0].Login)},
            {"the system group", "grou1", ReplaceStar(GetText(2454, 1), m.Groups[0].Name)},
            {"a group with users", "grou2", GetText(2454, 3)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            messages.clear();
            uitest::ClickNode(d.ugList, QLatin1String(c.node));
            uitest::Click(d.uButt1);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].Text, c.message);
            EXPECT_EQ(m.UserCount, users);
            EXPECT_EQ(m.GroupCount, groups);
        }
        // Another user goes after a Yes; the next new user does not take the ID again.
        messages.clear();
        // The Yes has to be waiting before uButt1 is clicked, since the question comes up during
        // that click.
        answers = {kMsgYes};
        uitest::ClickNode(d.ugList, QStringLiteral("user3"));
        uitest::Click(d.uButt1);
        EXPECT_EQ(m.UserCount, users - 1);
        EXPECT_EQ(d.ugList.Node(QStringLiteral("user3")), nullptr);
        d.uButt0.ChooseItem(0);
        // With user 3 gone, the highest ID in use is lower than 3, yet the new user gets 4 and not
        // 3. References to the deleted ID therefore cannot come to mean somebody else.
        EXPECT_EQ(m.Users[static_cast<size_t>(m.UserCount - 1)].ID, 4);
        // A name typed over another user's, in other letters, is made unique.
        messages.clear();
        // Only the letter case differs from the first user's name. As the login ignores case,
        // accepting it would give two users the same login.
        TypeOverBox(d.uLogText, m.Users[0].Login.toUpper());
        EXPECT_FALSE(messages.empty());
        EXPECT_NE(m.Users[static_cast<size_t>(m.UserCount - 1)].Login.compare(m.Users[0].Login,
                                                                              Qt::CaseInsensitive),
                  0);
        uitest::Click(d.OkButt);
    });
}

TEST_F(DatabasePropertiesSession, TheBackupPageKeepsItsSettingsInRange)
{
    QString nameElement;
    // Two databases are needed: the settings are made in the second, and the first is later opened
    // from it to see whether it gets copied.
    const QString other = MakeClub(nameElement, QStringLiteral("other.zym"));
    const QString path = MakeClub(nameElement);
    ASSERT_TRUE(Start(path));
    FromMenu(1, [&](DBProps& d) {
        QString& params = Model().DatabaseNow.Params;
        // Opened on a database without settings: the defaults are written at once.
        EXPECT_EQ(GetPar(params, QStringLiteral("rbackup_time")), QStringLiteral("60"));
        EXPECT_FALSE(GetPar(params, QStringLiteral("rbackup_folder")).isEmpty());
        EXPECT_EQ(d.TabStrip1.Count(), 2);
        ShowTab(d, "security");
        // The controls depend on two boxes: BackupCheck1 enables the time box but not the folder
        // button, and BackupCheck2 then enables the button too.
        EXPECT_FALSE(d.BackupText0.Enabled());
        EXPECT_FALSE(d.BackupButt0.Enabled());
        uitest::Click(d.BackupCheck1);
        EXPECT_EQ(GetPar(params, QStringLiteral("rbackup")), QStringLiteral("1"));
        EXPECT_TRUE(d.BackupText0.Enabled());
        EXPECT_FALSE(d.BackupButt0.Enabled());
        uitest::Click(d.BackupCheck2);
        EXPECT_TRUE(d.BackupButt0.Enabled());
        // The time is held between 2 and 100000: 1 is raised to 2, text that is no number ends up
        // as 2, and 250000 is cut to 100000. The valid 90 stands last on purpose, because it is
        // the value looked for after the restart.
        const std::pair<const char*, const char*> typed[] = {
            {"1", "2"}, {"abc", "2"}, {"250000", "100000"}, {"90", "90"}};
        for (const auto& [text, stored] : typed) {
            TypeOverBox(d.BackupText0, QLatin1String(text));
            // Read straight after typing, with no click on OK: the page writes its settings into
            // the parameters as the user types.
            EXPECT_EQ(GetPar(params, QStringLiteral("rbackup_time")), QLatin1String(stored)) << text;
        }
        const QString folder = dir.filePath(QStringLiteral("copies"));
        QDir().mkpath(folder);
        {
            // A file is picked, but only its folder counts: from copies/x.db the setting becomes
            // copies/ with the slash at the end.
            uitest::FileDialogAnswers files({folder + QStringLiteral("/x.db")});
            uitest::Click(d.BackupButt0);
        }
        EXPECT_EQ(GetPar(params, QStringLiteral("rbackup_folder")), folder + QLatin1Char('/'));
        {
            uitest::FileDialogAnswers files({QStringLiteral("cancel")});
            uitest::Click(d.BackupButt0);
        }
        EXPECT_EQ(GetPar(params, QStringLiteral("rbackup_folder")), folder + QLatin1Char('/'));
        uitest::Click(d.BackupCheck0);
        Picture(d, QStringLiteral("dbprops_backup"));
        uitest::Click(d.OkButt);
    });
    // BackupCheck0 was the last box clicked; it sets this flag for the next opening and not a
    // parameter of the database.
    EXPECT_TRUE(DatabaseOpen().BackupBeforeOpen);
    // The next database opened is copied first, beside it.
    {
        uitest::FileDialogAnswers files({other});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    ASSERT_EQ(StorageOpenPath(), other);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("other2*.zym")}).size(), 1);
    // The settings reached the file; the flag before opening lives in memory only.
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("rbackup_time")), QStringLiteral("90"));
    EXPECT_FALSE(DatabaseOpen().BackupBeforeOpen);
}

TEST_F(DatabasePropertiesSession, StatisticsReportAndOptimisingAFileWithFreeSpace)
{
    const QString path = CreateDatabase();
    const int32_t form = Model().Forms[0].ID;
    const int32_t field = Model().Forms[0].Elements[0].ID;
    // This name and the folder's below contain &, <, > and quotes, so the HTML report shows
    // whether it escapes them.
    Model().Forms[0].Name = QStringLiteral("Tom & <Jerry>");
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Cats & \"Dogs\""));
    std::vector<FieldValues> rows;
    // Each body is a little over 2000 characters, so the 300 records give the scan and the
    // optimiser enough to work through.
    for (int i = 0; i < 300; ++i)
        rows.push_back({{field, QStringLiteral("Member %1 ").arg(i) + QString(2000, QLatin1Char('x'))}});
    AddRecords(folder, form, rows);
    // A large stored file, deleted again, leaves free space in the file.
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(600000, 'x'));
    }
    int32_t stored = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, big, stored, false));
    CloseMadeDatabase();
    // The deletion reaches the file as a save would.
    ASSERT_TRUE(Start(path));
    DeleteEl(stored);
    // Taken after the deletion, so that the optimiser is the one step between the two snapshots.
    // The size below still includes the space the deleted file took up.
    const std::map<int32_t, QByteArray> before = Records();
    const qint64 sizeBefore = QFileInfo(path).size();
    QString opened;
    // Stands in for opening a browser: it notes the path and reports success. An empty string
    // later means that nothing was opened.
    OpenUrlCall() = [&opened](const QUrl& url) {
        opened = url.toLocalFile();
        return true;
    };
    // Given without an extension; the report has to add .html itself.
    const QString report = dir.filePath(QStringLiteral("structure"));
    FromMenu(1, [&](DBProps& d) {
        // A picture while the scan lets the window work.
        bool during = false;
        // Queued before the click, so that it runs while the scan handles window events. If the
        // scan did not let the window work, during would stay false.
        uitest::Later([&d, &during] {
            during = d.Scanning();
            Picture(d, QStringLiteral("dbprops_statistics_scanning"));
        });
        uitest::Click(d.StatButt1);
        EXPECT_TRUE(during);
        EXPECT_TRUE(d.StatText.Text().contains(GetText(435, 0) + QStringLiteral(": 300")))
            << d.StatText.Text().toStdString();
        EXPECT_TRUE(d.StatText.Text().contains(QStringLiteral(": ok"))) << "the file's own check";
        Picture(d, QStringLiteral("dbprops_statistics"));
        {
            uitest::FileDialogAnswers files({report});
            uitest::Click(d.StatExportButt);
        }
        EXPECT_EQ(opened, report + QStringLiteral(".html"));
        const QString html = ReadText(opened);
        EXPECT_TRUE(html.contains(QStringLiteral("<h2>Tom &amp; &lt;Jerry&gt;</h2>")));
        // The <ul> right after the name shows that the folder's entry opens a nested list in the
        // report.
        EXPECT_TRUE(html.contains(QStringLiteral("Cats &amp; &quot;Dogs&quot;<ul>")));
        // A report that cannot be written says so and opens nothing.
        opened.clear();
        messages.clear();
        {
            uitest::FileDialogAnswers files({dir.filePath(QStringLiteral("no/such/folder/s.html"))});
            uitest::Click(d.StatExportButt);
        }
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(messages.size(), 1u);
        messages.clear();
        // The optimiser runs within this click. Afterwards the caption and the controls must be
        // back to normal and the statistics filled again.
        uitest::Click(d.StatButt2);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, GetText(432, 0));
        EXPECT_EQ(d.StatButt2.Caption(), GetText(430, 2));
        EXPECT_TRUE(d.TabStrip1.Visible());
        EXPECT_TRUE(d.OkButt.Visible());
        EXPECT_FALSE(d.StatText.Text().isEmpty()) << "the scan ran again";
        uitest::Click(d.OkButt);
    });
    const auto after = Records();
    EXPECT_EQ(after.size(), 300u);
    EXPECT_TRUE(after == before) << "every record reads the same";
    EXPECT_EQ(StorageOpenPath(), path);
    // The deleted file took up 600000 bytes. Asking for a drop of more than 300000 proves that the
    // space was given back without depending on the exact layout of the new file.
    EXPECT_LT(QFileInfo(path).size(), sizeBefore - 300000);
    const QFileInfo info(path);
    // Exactly one copy of the file as it was before must remain beside the optimised one, which
    // has taken over the old path.
    EXPECT_EQ(QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral("-before_opt*")}).size(),
              1);
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_TRUE(ClickFolder(QStringLiteral("Cats & \"Dogs\"")));
}

TEST_F(DatabasePropertiesSession, TheOptimiserStopsThroughItsButtonAndTheCloseBox)
{
    QString nameElement;
    const QString path = MakeClub(nameElement);
    ASSERT_TRUE(Start(path));
    const std::map<int32_t, QByteArray> before = Records();
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "the button");
        // This mark outlasts a run, so it is set back for both rounds; otherwise the second would
        // start from what the first left there.
        OptimizeRun().LastRefresh = -1;
        bool stayed = false;
        FromMenu(1, [&](DBProps& d) {
            messages.clear();
            // The first progress report lets the window work: the user stops there.
            uitest::Later([&d, closeBox] {
                if (closeBox)
                    uitest::CloseBox(d);
                else
                    uitest::Click(d.StatButt2);
            });
            uitest::Click(d.StatButt2);
            // Read before OkButt closes the dialog. A click on the close box during the run must
            // stop the optimiser and leave the dialog open.
            stayed = d.Visible();
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages[0].Text, GetText(431, 2));
            EXPECT_EQ(d.StatButt2.Caption(), GetText(430, 2));
            EXPECT_TRUE(d.StatButt1.Visible());
            uitest::Click(d.OkButt);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(StorageOpenPath(), path);
        EXPECT_TRUE(Records() == before);
        const QFileInfo info(path);
        // After a stop the original file stays in use, so no copy of it may be left in the folder.
        EXPECT_TRUE(QDir(info.absolutePath())
                        .entryList({info.fileName() + QStringLiteral("-before_opt*")})
                        .isEmpty());
    }
}

}  // namespace

#include <sys/stat.h>

namespace {

// The user names a pipe (or, as root, a device) as the structure report: she is told it
// cannot be written, nothing is opened, and the pipe stays a pipe.
TEST_F(DatabasePropertiesSession, AStructureReportAimedAtAPipeLeavesIt)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    const QString pipe = dir.filePath(QStringLiteral("pipe.html"));
    // Nothing reads from this pipe, so an ordinary blocking open for writing would wait without
    // end. Reaching the checks after the click already shows that the export did not do that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString opened;
    OpenUrlCall() = [&opened](const QUrl& url) {
        opened = url.toLocalFile();
        return true;
    };
    FromMenu(1, [&](DBProps& d) {
        messages.clear();
        {
            uitest::FileDialogAnswers files({pipe});
            uitest::Click(d.StatExportButt);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(6400, 2), pipe));
        Picture(d, QStringLiteral("dbprops_structure_report_pipe"));
        uitest::Click(d.OkButt);
    });
    EXPECT_TRUE(opened.isEmpty());
    struct stat st {};
    // lstat looks at the name itself and does not follow a link, so a pipe replaced by a link or
    // by a regular file is noticed.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
