// The start page without a database: its buttons for each mode, the recent rows, the new
// database's proposed name and password checks, the hover mark, the study documents' list
// and the update check's answers.
#include "windows/dialogs/welcome_form.h"

#include "dialog_fixture.h"

#include "engine/model/model_types.h"
#include "startup/globals.h"
#include "startup/help.h"
#include "startup/intro_form.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own home and program folder inside one temporary directory, and a recorder in
// place of the call that opens addresses. Those settings are process-wide, so TearDown has to hand
// back the home, the opener and the program path for the tests that follow.
class WelcomeFormTest : public DialogTest {
protected:
    QTemporaryDir tmp;
    QString prog;
    QString docsDir;
    // Addresses the page asked to open, oldest first. The recorder answers true, so the page goes
    // on as if a viewer had started.
    QStringList opened;
    QByteArray savedHome;
    std::function<bool(const QUrl&)> savedOpener;

    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        savedHome = qgetenv("HOME");
        // The proposed file goes into the documents folder: the test's own.
        qputenv("HOME", tmp.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toUtf8());
        // The closing slash matters: later paths are built by plain joining, as in prog +
        // "KRX_QV_ENGINE/docs/".
        prog = tmp.path() + QStringLiteral("/prog/");
        docsDir = prog + QStringLiteral("KRX_QV_ENGINE/docs/");
        QDir().mkpath(docsDir);
        QDir().mkpath(tmp.path() + QStringLiteral("/Documents"));
        Globals().AppPathOverride = prog;
        InitGlobals();
        ResetProductDefinition();
        Product().ProductMode = false;
        Product().DbExt = QStringLiteral(".zym");
        // A dash marks a free slot, so every test begins without recent databases.
        Options().RecentFiles.fill(QStringLiteral("-"));
        savedOpener = OpenUrlCall();
        // The recorder holds a pointer to this fixture. It must not stay installed after the test,
        // which is why the former opener is kept and put back in TearDown.
        OpenUrlCall() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        ForgetStudyDocs();
        ResetWelcomeOutsideCalls();
        OpenUrlCall() = savedOpener;
        ResetProductDefinition();
        ResetOptions();
        Globals().AppPathOverride.clear();
        qputenv("HOME", savedHome);
    }
    // Makes the missing folders first and replaces a file that is already there. A failed
    // ASSERT_TRUE leaves only this helper; the calling test is marked as failed but runs on.
    void Touch(const QString& path, const QByteArray& bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A study document is a folder below docsDir with an info.txt. As the tests use it, the text
    // holds a title line, a line of types, a blank line, the description, another blank line and
    // then one line for each file.
    void AddDoc(const QString& folder, const QByteArray& info)
    {
        Touch(docsDir + folder + QStringLiteral("/info.txt"), info);
    }
    // Reads only the first ButtonCount entries, so whatever stands in the array behind them does
    // not take part in the comparison.
    static QStringList Actions(const WelcomeForm& w)
    {
        QStringList a;
        for (int i = 0; i < w.ButtonCount; ++i)
            a << w.ButtonAction[static_cast<size_t>(i)];
        return a;
    }
};

// Each case sets up what the buttons depend on, calls Init with a mode, and compares the row of
// buttons, the chosen action and the picture that belongs to it.
TEST_F(WelcomeFormTest, EachModePreselectsItsButton)
{
    const struct {
        const char* what;
        bool recent, noNew, basics, docs;
        // The selection before Init. It decides the result where the mode's own button is missing:
        // with "start" asked for and no basics file the buttons are new, open and ex, so index 1
        // stays on open.
        int before;
        const char* mode;
        const char* buttons;
        const char* selected;
    } cases[] = {
        {"welcome with no recent database: new", false, false, false, false, 0, "welcome", "new open", "new"},
        {"welcome with a recent database: open", true, false, false, false, 0, "welcome", "new open", "open"},
        {"no new databases: open is first", true, true, true, true, 0, "welcome", "open start ex", "open"},
        {"start with the basics", false, false, true, false, 0, "start", "new open start", "start"},
        {"start without the basics keeps the selection", false, false, false, true, 1, "start", "new open ex",
         "open"},
        {"new", true, false, true, true, 1, "new", "new open start ex", "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnloadAllWindows();
        // What the last case left on disk has to go, because the files decide the buttons:
        // basics.pdf brings start, and a study document brings ex.
        QFile::remove(prog + QStringLiteral("KRX_QV_ENGINE/basics.pdf"));
        QDir(docsDir).removeRecursively();
        if (c.basics)
            Touch(prog + QStringLiteral("KRX_QV_ENGINE/basics.pdf"));
        if (c.docs)
            AddDoc(QStringLiteral("one"), "One\npdf\n\nText\n");
        Options().RecentFiles[0] = c.recent ? tmp.filePath(QStringLiteral("a.zym")) : QStringLiteral("-");
        // Takes the new button away, which moves open to index 0 and makes it the preselected one.
        Product().AbilityOff15 = c.noNew;
        WelcomeForm& w = Welcome();
        w.LoadStudyDocs();
        w.SelectedIndex = c.before;
        w.Init(QString::fromLatin1(c.mode));
        EXPECT_EQ(Actions(w).join(' '), QString::fromLatin1(c.buttons));
        EXPECT_EQ(w.CurrentAction, QString::fromLatin1(c.selected));
        // The picture of the chosen action is the one on view, and the pictures of the other
        // actions are hidden, even for actions that have no button in this case.
        EXPECT_EQ(w.NewDBPic.Visible(), w.CurrentAction == "new");
        EXPECT_EQ(w.OpenDBPic.Visible(), w.CurrentAction == "open");
        EXPECT_EQ(w.qStartPic.Visible(), w.CurrentAction == "start");
        EXPECT_EQ(w.DocsPic(0).Visible(), w.CurrentAction == "ex");
    }
}

// Two fixed rows, file-1 and file-2, come before the recent databases. With six slots filled and a
// dash in slot 3 only slots 0 to 2 are listed, which gives 2 + 3 = 5 rows; slots 4 and 5 are not
// reached although they are filled. With 33 filled slots the list ends at 32 databases, so 34
// rows.
TEST_F(WelcomeFormTest, RecentRowsStopAtTheFirstFreeSlot)
{
    const struct {
        const char* what;
        int filled;
        int dashAt;
        int rows;
        // The clear button is enabled only when at least one recent database is listed.
        bool clear;
    } cases[] = {{"empty", 0, -1, 2, false}, {"a dash in slot 3", 6, 3, 5, true}, {"full", 33, -1, 34, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options().RecentFiles.fill(QStringLiteral("-"));
        for (int i = 0; i < c.filled; ++i)
            Options().RecentFiles[static_cast<size_t>(i)] = tmp.filePath(QStringLiteral("db%1.zym").arg(i));
        // The dash is written after the filling loop, so it makes a gap with filled slots behind
        // it.
        if (c.dashAt >= 0)
            Options().RecentFiles[static_cast<size_t>(c.dashAt)] = QStringLiteral("-");
        WelcomeForm& w = Welcome();
        w.Init(QStringLiteral("open"));
        ASSERT_EQ(w.NWFiles.RowCount(), c.rows);
        EXPECT_EQ(w.ClearFilesButt.Enabled(), c.clear);
        EXPECT_EQ(w.NWFiles.CellValue(1, 0).toString(), "file-1");
        EXPECT_EQ(w.NWFiles.CellValue(2, 0).toString(), "file-2");
        ASSERT_NE(w.NWFiles.CellLook(0, 2), nullptr);
        EXPECT_TRUE(w.NWFiles.CellLook(0, 2)->Font.bold());
        if (c.rows > 2) {
            EXPECT_EQ(w.NWFiles.CellValue(3, 0).toString(), "file0");
            // Rows count from 1 and the keys of the databases from file0 in row 3, hence the 3:
            // the last of 5 rows is file2, the last of 34 is file31.
            EXPECT_EQ(w.NWFiles.CellValue(c.rows, 0).toString(), QStringLiteral("file%1").arg(c.rows - 3));
        }
    }
}

// The name is picked anew by each Init, so a file that appears between two calls changes the
// proposal from MyDB to MyDB1. The folder is the Documents folder below the test's home.
TEST_F(WelcomeFormTest, TheProposedNameIsNumberedWhenMyDBExists)
{
    const QString docs = tmp.path() + QStringLiteral("/Documents/");
    WelcomeForm& w = Welcome();
    w.Init(QStringLiteral("new"));
    EXPECT_EQ(w.NewDBPath, docs + "MyDB.zym");
    Touch(docs + "MyDB.zym");
    w.Init(QStringLiteral("new"));
    EXPECT_EQ(w.NewDBPath, docs + "MyDB1.zym");
    EXPECT_FALSE(QFileInfo::exists(w.NewDBPath));
    EXPECT_EQ(w.NewDBText(0).Tag(), w.NewDBPath);
}

// The empty check comes before the comparison: an empty password repeated as "x" gives text 4 and
// not the mismatch text 3. The comparison respects case, so "Secret" and "secret" differ.
TEST_F(WelcomeFormTest, PasswordChecksComeBeforeAnythingIsMade)
{
    const struct {
        const char* what;
        const char* password;
        const char* repeat;
        int text;
    } cases[] = {{"both empty: the empty message", "", "", 4},
                 {"empty before mismatch", "", "x", 4},
                 {"a mismatch", "Secret", "secret", 3}};
    WelcomeForm& w = Welcome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied in each round, so that the size check below counts the messages of this click
        // alone.
        shown.clear();
        w.Init(QStringLiteral("new"));
        // The password boxes appear only while this check is set.
        w.NewDBPassCheck.SetValue(ui::vbChecked);
        EXPECT_TRUE(w.NewDBText(1).Visible());
        w.NewDBText(1).SetText(QString::fromLatin1(c.password));
        w.NewDBText(2).SetText(QString::fromLatin1(c.repeat));
        w.NewDBOkButt_Click();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, GetText(8803, c.text));
        EXPECT_EQ(shown[0].second, kMsgExclamation);
        // A refusal comes before the file is made, and the typed password stays in its box for
        // another attempt.
        EXPECT_FALSE(QFileInfo::exists(w.NewDBPath));
        EXPECT_EQ(w.NewDBText(1).Text(), QString::fromLatin1(c.password));
    }
    w.NewDBPassCheck.SetValue(ui::vbUnchecked);
    EXPECT_FALSE(w.NewDBText(1).Visible());
}

// The open file is never the target, and a missing template leaves the chosen file alone. The
// file of a database closed before is no open one: only the missing template refuses it.
TEST_F(WelcomeFormTest, ANewDatabaseOverTheOpenOneOrWithoutTemplateIsRefused)
{
    // This file stands for data that must survive: its contents are read back after every case,
    // also after those that aim elsewhere.
    const QString target = tmp.filePath(QStringLiteral("kept.zym"));
    Touch(target, "the user's records");
    WelcomeForm& w = Welcome();
    w.Init(QStringLiteral("new"));
    const struct {
        const char* what;
        // The path the model holds. In the first case it is spelled with "/./" and still has to be
        // recognised as the target, so comparing the two texts alone would not do.
        QString open;
        // A path can stay in the model after its database was closed. Only together with
        // NoDatabase being false does it mean an open file, which is why the second case ends with
        // reason 1 and not 4.
        bool stillOpen;
        QString target;
        // Whether the template is written for this case. It is not removed again, so the case that
        // has it must stay last; the ones before need it to be absent. The first case lacks it too
        // and still reports reason 4, which shows that the open file is checked before the
        // template.
        bool templ;
        int reason;
    } cases[] = {{"the open database", tmp.path() + QStringLiteral("/./kept.zym"), true, target, false, 4},
                 {"a database closed before", target, false, target, false, 1},
                 {"no template", QString(), false, target, false, 1},
                 {"a folder that is not there", QString(), false,
                  tmp.filePath(QStringLiteral("missing/new.zym")), true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        if (c.templ)
            Touch(prog + QStringLiteral("KRX_QV_ENGINE/empty.zym"), "the template");
        Model().DatabaseNow.FilePath = c.open;
        Globals().NoDatabase = !c.stillOpen;
        // Set after Init, which puts its own proposal here.
        w.NewDBPath = c.target;
        w.NewDBOkButt_Click();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].first.contains(c.target));
        EXPECT_TRUE(shown[0].first.endsWith(GetText(8809, c.reason)));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "the user's records");
        // No file with the ending .new may stay beside the target after a refusal.
        EXPECT_FALSE(QFileInfo::exists(c.target + ".new"));
    }
    // The cases wrote into global state, so it goes back to having no database before the fixture
    // is taken down.
    Model().DatabaseNow.FilePath.clear();
    Globals().NoDatabase = true;
}

// The hover index is the number of whole button steps below kWelcomeButtonTop, and -1 above it. It
// is not limited to the buttons there are: five steps down gives 5 although only two buttons
// exist.
TEST_F(WelcomeFormTest, HoverFollowsTheMouseAndGoesWhenItLeaves)
{
    WelcomeForm& w = Welcome();
    w.Init(QStringLiteral("welcome"));
    ASSERT_EQ(w.ButtonCount, 2);
    const struct {
        double y;
        int hover;
    } moves[] = {{0, -1},
                 {kWelcomeButtonTop + 10, 0},
                 {kWelcomeButtonTop + kWelcomeButtonStep + 10, 1},
                 {kWelcomeButtonTop + 5 * kWelcomeButtonStep, 5}};
    for (const auto& m : moves) {
        w.ButtonsPic_MouseMove(m.y);
        EXPECT_EQ(w.HoverIndex, m.hover) << m.y;
    }
    // A press below the last button changes nothing.
    const int before = w.SelectedIndex;
    // A press takes no position of its own and works on the last hover index. That is still 5 from
    // the loop, so the press has to check the index against ButtonCount.
    w.ButtonsPic_MouseDown();
    EXPECT_EQ(w.SelectedIndex, before);
    w.ButtonsPic_MouseMove(kWelcomeButtonTop + kWelcomeButtonStep + 10);
    w.ButtonsPic_MouseDown();
    EXPECT_EQ(w.CurrentAction, "open");
    QEvent leave(QEvent::Leave);
    // Sent straight to the widget, so the test needs no real pointer that leaves the window.
    QCoreApplication::sendEvent(w.ButtonsPic.Widget(), &leave);
    EXPECT_EQ(w.HoverIndex, -1);
}

// A window that fits keeps its top. One that would run over the lower edge moves up: 8000 + 5000
// is more than 12000, so the top becomes 6000, which leaves 1000 free below it. A window as high
// as the screen stays at 0.
TEST_F(WelcomeFormTest, WindowPlacementAndScrollMaximum)
{
    const struct {
        double top, height, screen, expected;
    } places[] = {{100, 5000, 12000, 100}, {8000, 5000, 12000, 6000}, {0, 12000, 12000, 0}};
    for (const auto& p : places)
        EXPECT_EQ(WelcomeTopOnScreen(p.top, p.height, p.screen), p.expected) << p.top;
    // Pairs of document count and scroll maximum. The maximum is the count less 7 and never below
    // 0: 7 gives 0, 8 gives 1 and 129 gives 122.
    const int maxima[][2] = {{0, 0}, {7, 0}, {8, 1}, {129, 122}};
    for (const auto& m : maxima)
        EXPECT_EQ(StudyDocsScrollMax(m[0]), m[1]) << m[0];
}

// Twelve documents are more than the list shows at once, so selection, scrolling and the view
// buttons of the selected entry can be tried together. The maximum of 5 is 12 - 7.
TEST_F(WelcomeFormTest, StudyDocumentsListSelectionAndViewButtons)
{
    AddDoc(QStringLiteral("a"),
           "First\npdf VIDEO\n\nA description that is long enough to wrap over more than "
           "one line of the selected entry in the list of documents.\n\none.pdf\n");
    AddDoc(QStringLiteral("b"), "Second\ndb\n\nTwo.\n\nx.zym, Base\ny.pdf, Y, See Y\nz.txt\n");
    for (int i = 0; i < 10; ++i)
        AddDoc(QStringLiteral("c%1").arg(i), "More\n\n\nText\n");
    WelcomeForm& w = Welcome();
    w.LoadStudyDocs();
    w.Init(QStringLiteral("ex"));
    ASSERT_EQ(w.Docs.size(), 12u);
    EXPECT_EQ(w.DocsScroll.Max(), 5);
    // Looks entries up by folder, so the test does not depend on the order in which they were
    // read. It gives -1 for a folder that is not listed.
    const auto index = [&](const QString& folder) {
        for (size_t i = 0; i < w.Docs.size(); ++i)
            if (w.Docs[i].Folder == folder)
                return static_cast<int>(i);
        return -1;
    };
    const int a = index("a"), b = index("b");
    w.SelectedDoc = a;
    w.DocsScroll.SetValue(0);
    // Key 0 is no arrow: it leaves the selection where it is but brings the view buttons in line
    // with the SelectedDoc set just before.
    w.DocsPic_KeyUp(0);
    // The types are split at the space and turned to lower case, so "VIDEO" becomes "video".
    EXPECT_EQ(w.Docs[static_cast<size_t>(a)].Types, (std::vector<QString>{"pdf", "video"}));
    // One file: one button.
    EXPECT_TRUE(w.DocViewButt(0).Visible());
    EXPECT_EQ(w.DocViewButt(0).Caption(), "one.pdf");
    EXPECT_FALSE(w.DocViewButt(1).Visible());
    w.SelectedDoc = b;
    w.DocsPic_KeyUp(0);
    // Three files: two buttons, captions by their defaults.
    EXPECT_EQ(w.DocViewButt(0).Caption(), "x.zym");
    // The third field of a file line is the caption, here "See Y". The line "x.zym, Base" has only
    // two fields, so its button falls back to the file name.
    EXPECT_EQ(w.DocViewButt(1).Caption(), "See Y");
    EXPECT_TRUE(w.DocViewButt(1).Visible());
    // Button 1 belongs to the second file line, and its name is resolved inside the folder of the
    // selected document.
    w.DocViewButt_Click(1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(docsDir + "b/y.pdf").toString());
    // Scrolled out of view the buttons go; back in view they return.
    w.SelectedDoc = 0;
    w.DocsScroll.SetValue(5);
    EXPECT_FALSE(w.DocViewButt(0).Visible());
    // Only the entries on view are painted.
    EXPECT_EQ(w.DocsPainted, 10);
    w.DocsScroll.SetValue(0);
    EXPECT_TRUE(w.DocViewButt(0).Visible());
    // Arrow down on the last keeps it; a click picks the entry under it.
    w.SelectedDoc = 11;
    w.DocsPic_KeyUp(40);
    EXPECT_EQ(w.SelectedDoc, 11);
    w.DocsPic_KeyUp(38);
    EXPECT_EQ(w.SelectedDoc, 10);
    // Back to the top, so that the entries clicked next are measured from an unscrolled list.
    w.DocsScroll.SetValue(0);
    w.DocsPic_MouseUp(w.Docs[1].Top + 10);
    EXPECT_EQ(w.SelectedDoc, 1);
    // Below the last entry there is nothing to pick, and the selection stays.
    w.DocsPic_MouseUp(w.Docs[11].Bottom + 1000);
    EXPECT_EQ(w.SelectedDoc, 1);
}

// A request needs both an address in the product and the check box set. After that the table goes
// through the answers a server could give and the replies of the user.
TEST_F(WelcomeFormTest, TheUpdateCheckAsksOnlyWhenSwitchedOn)
{
    int fetched = 0;
    QByteArray answer;
    // Counts the requests and hands out whatever answer holds at that moment, so each case only
    // has to set the variable. No network is used.
    WelcomeOutsideCalls().FetchUpdateAnswer = [&](const QString&) {
        ++fetched;
        return answer;
    };
    WelcomeForm& w = Welcome();
    // No address: no button, no box, no request.
    w.Init(QStringLiteral("welcome"));
    EXPECT_FALSE(w.UpdButt.Visible());
    EXPECT_FALSE(w.UpdCheck.Visible());
    w.UpdButt_Click();
    EXPECT_EQ(fetched, 0);

    Product().UpdateAddress =
        ScrambleText(QStringLiteral("https://updates.example/zym.txt"), kProductTextKey);
    w.Init(QStringLiteral("welcome"));
    EXPECT_TRUE(w.UpdButt.Visible());
    EXPECT_FALSE(w.UpdButt.Enabled());
    // The handler is called directly although the button is disabled: it has to refuse by itself
    // and not rely on the button's state.
    w.UpdButt_Click();
    EXPECT_EQ(fetched, 0);
    // Setting the box enables the button and stores the choice in the options at once.
    w.UpdCheck.SetValue(ui::vbChecked);
    EXPECT_TRUE(w.UpdButt.Enabled());
    EXPECT_TRUE(Options().UpdateCheck);

    // The build the page compares with the one in the answer. Taking it from the program keeps the
    // "same build" case true when the number changes.
    const QString build = IntroBuildLabelCaption();
    const struct {
        const char* what;
        // The answer is split at "***" and needs eight parts, the empty ones at both ends
        // included. The case with seven lacks only the closing "***" and is refused with text 1 of
        // 8807. The build is the part after the "1".
        QByteArray bytes;
        int32_t answer;
        int style;
        QString start;
        // Only Yes opens the page. No and Cancel both leave opened empty.
        bool opens;
    } cases[] = {
        {"no answer", "", kMsgOk, kMsgExclamation, GetText(8807, 0), false},
        {"seven parts", "***ZYM_UPDATE***1***b***v***n***https://u.example/get", kMsgOk, kMsgExclamation,
         GetText(8807, 1), false},
        {"the same build", "***ZYM_UPDATE***1***" + build.toUtf8() + "***v***n***https://u.example/get***",
         kMsgOk, kMsgInformation, GetText(8808, 0), false},
        {"a newer build, No", "***ZYM_UPDATE***1***9.9***v***n***https://u.example/get***", kMsgNo,
         kMsgInformation + kMsgYesNoCancel, GetText(8808, 0), false},
        {"a newer build, Cancel", "***ZYM_UPDATE***1***9.9***v***n***https://u.example/get***", kMsgCancel,
         kMsgInformation + kMsgYesNoCancel, GetText(8808, 0), false},
        {"a newer build, Yes", "***ZYM_UPDATE***1***9.9***v***n***https://u.example/get***", kMsgYes,
         kMsgInformation + kMsgYesNoCancel, GetText(8808, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        opened.clear();
        answer = c.bytes;
        const int32_t reply = c.answer;
        // Records the message and gives the reply of this case. The reply is copied into the
        // lambda, which stays installed after the loop round has ended.
        MessageBoxes().Show = [this, reply](const QString& text, int32_t style, const QString&) {
            shown.push_back({text, style});
            return reply;
        };
        w.UpdButt_Click();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].first.startsWith(c.start)) << shown[0].first.toStdString();
        EXPECT_EQ(shown[0].second, c.style);
        EXPECT_EQ(opened, c.opens ? QStringList{"https://u.example/get"} : QStringList{});
    }
    // The same build names it after its text; a newer one shows the page it would open.
    answer = "***ZYM_UPDATE***1***" + build.toUtf8() + "***v***n***https://u.example/get***";
    // The box still answers Yes from the last case, which does not matter here, since the same
    // build brings a plain message without a question.
    w.UpdButt_Click();
    EXPECT_TRUE(shown.back().first.endsWith(GetText(8808, 1) + " " + build));
}

}  // namespace
