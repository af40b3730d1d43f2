// The main window's menus on an open database: what each entry reaches, the password change
// that stores and sends only a newly typed password, the language and view entries, the user
// menus' script keys, the element pop-up menus' tags, the help, and record navigation.
#include "main_window_fixture.h"

#include "session/database_session.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/root_element.h"
#include "engine/model/model_types.h"
#include "engine/database/view_state.h"
#include "windows/mainwin/main_menus.h"
#include "windows/render/record_views.h"
#include "startup/help.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>

namespace {

class MainMenusTest : public MainWindowTest {
protected:
    QTemporaryDir dir;
    std::deque<QString> typed;  // answers of the input dialogs; "cancel" cancels

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toUtf8());
        QString path = dir.filePath(QStringLiteral("shop.zym"));
        CreateNewDB(path);
        ASSERT_FALSE(Globals().NoDatabase);
        StartupHooks h = StartupCalls();
        h.InputText = [this](const QString&, const QString&, bool, bool& ok) {
            const QString a = typed.empty() ? QStringLiteral("cancel") : typed.front();
            if (!typed.empty())
                typed.pop_front();
            ok = a != QLatin1String("cancel");
            return ok ? a : QString();
        };
        InstallStartupHooks(h);
    }
    bool Reached(const QString& start) const
    {
        for (const auto& e : events)
            if (e.second.startsWith(start))
                return true;
        return false;
    }
};

TEST_F(MainMenusTest, APasswordIsStoredAndSentOnlyWhenANewOneWasTyped)
{
    ModelState& m = Model();
    m.UserIndexNow = 0;
    UserDef& user = m.Users[0];
    user.Password.clear();
    struct Case {
        const char* what;
        std::deque<QString> answers;
        bool changed;
    };
    const Case cases[] = {
        {"cancelled at the first entry", {QStringLiteral("cancel")}, false},
        {"the two entries differ", {QStringLiteral("secret"), QStringLiteral("other")}, false},
        {"a new one typed twice", {QStringLiteral("secret"), QStringLiteral("secret")}, true},
    };
    uitest::MessageBoxAnswers boxes;
    for (const Case& c : cases) {
        events.clear();
        typed = c.answers;
        const QString before = user.Password;
        EXPECT_EQ(ChangeOwnPassword(), c.changed) << c.what;
        EXPECT_EQ(user.Password != before, c.changed) << c.what;
    }
    EXPECT_NE(user.Password, QStringLiteral("secret")) << "stored as its hash, never as typed";
    // A client asks for the old password too and leaves the change to the server, which it
    // cannot reach here: nothing is stored on its copy.
    m.NetMode = kNetClient;
    const QString before = user.Password;
    typed = {QStringLiteral("old"), QStringLiteral("newer"), QStringLiteral("newer")};
    EXPECT_FALSE(ChangeOwnPassword());
    EXPECT_TRUE(typed.empty()) << "the old password and the new one twice";
    EXPECT_EQ(user.Password, before);
    m.NetMode = kNetStandAlone;
}

TEST_F(MainMenusTest, TheTickedLanguageReloadsNothing)
{
    MainForm& w = MainWindow();
    w.mnuLang2(0).SetChecked(true);
    uitest::MessageBoxAnswers boxes;
    LanguageMenuCommand(0);
    EXPECT_TRUE(boxes.Asked().empty());
}

TEST_F(MainMenusTest, TheViewMenuTogglesItsFlags)
{
    const MainViewState before = MainView();
    mnuView2_Click(6);
    EXPECT_EQ(MainView().FoldersShown, before.FoldersShown) << "swap views changes no flag";
    EXPECT_EQ(MainView().RecordsShown, before.RecordsShown);
    mnuView2_Click(0);
    EXPECT_NE(MainView().FoldersShown, before.FoldersShown);
    EXPECT_EQ(MainWindow().mnuView2(0).Checked(), MainView().FoldersShown);
    mnuView2_Click(1);
    EXPECT_FALSE(MainView().RecordsShown);
    EXPECT_FALSE(MainWindow().mnuView2(6).Enabled()) << "swap views needs the record list";
}

TEST_F(MainMenusTest, StatusLabelsHideWithNobodyLoggedInAndKeepTheirTexts)
{
    MainForm& w = MainWindow();
    ModelState& m = Model();
    m.UserIndexNow = 0;
    UpdateStatusLabels();
    EXPECT_TRUE(w.StatusLab(0).Visible());
    EXPECT_EQ(w.StatusLab(0).Caption(), GetText(2800, 0));
    EXPECT_EQ(w.StatusLab(1).Caption(), m.Users[0].Login);
    w.StatusLab(2).SetCaption(QStringLiteral("counter"));
    m.UserIndexNow = -1;
    UpdateStatusLabels();
    EXPECT_FALSE(w.StatusLab(0).Visible());
    EXPECT_FALSE(w.StatusLab(1).Visible());
    EXPECT_EQ(w.StatusLab(0).Caption(), GetText(2800, 0));
    EXPECT_EQ(w.StatusLab(2).Caption(), QStringLiteral("counter"));
}

TEST_F(MainMenusTest, UserMenusAndElementPopupsByTheirKeys)
{
    EXPECT_EQ(UserMenuScriptKey(0, 0), QStringLiteral("mymenu_script0"));
    EXPECT_EQ(UserMenuScriptKey(1, 3), QStringLiteral("1mymenu_script3"));
    EXPECT_EQ(UserMenuScriptKey(2, 11), QStringLiteral("2mymenu_script11"));
    MainForm& w = MainWindow();
    const struct {
        std::function<void()> choose;
        ui::Menu* parent;
        const char* tag;
    } cases[] = {
        {[] { mnuCombo_Click(7); }, &w.mnuElPopup, "comb7"},
        {[] { mnuComboN_Click(0); }, &w.mnuElPopup, "comb100"},
        {[] { mnuButt_Click(4); }, &w.mnuElPopup, "butt4"},
        {[] { mnuPicJPG_Click(); }, &w.mnPic, "jpg"},
    };
    for (const auto& c : cases) {
        c.parent->SetTag(QString());
        c.choose();
        EXPECT_EQ(c.parent->Tag(), QLatin1String(c.tag));
    }
}

TEST_F(MainMenusTest, FileEntryFourSharesOrStopsSharing)
{
    // Stand-alone, the entry opens the share wizard's page; cancelled, nothing is shared.
    QString shown;
    std::function<void()> cancelWhenShown = [&] {
        auto* wizard = static_cast<WizardForm*>(ui::FindForm(QStringLiteral("WizardForm")));
        if (!wizard || !wizard->Visible() || !wizard->IsModal()) {
            uitest::Later(cancelWhenShown, 20);
            return;
        }
        uitest::Pump();
        if (wizard->NetSFrame.Visible())
            shown = wizard->Caption();
        uitest::Click(wizard->CancelButt);
    };
    uitest::Later(cancelWhenShown, 20);
    mnuFile2_Click(4);
    EXPECT_EQ(shown, GetText(1910, kWizardShare));
    EXPECT_FALSE(Reached(QStringLiteral("The share wizard")));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    events.clear();
    Model().NetMode = kNetServer;
    mnuFile2_Click(4);
    EXPECT_FALSE(Reached(QStringLiteral("The share wizard")));
    // A share without clients stops without asking.
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
}

TEST_F(MainMenusTest, AnImportEntryWithOneTemplateBelongsToTheParserEntryWhileShown)
{
    DatabaseDef& db = Model().DatabaseNow;
    SetPar(db.Parsers[0], QStringLiteral("src_type"), QStringLiteral("2"));
    SetPar(db.Parsers[0], QStringLiteral("id"), QStringLiteral("5"));
    db.ParserCount = 1;
    MainForm& w = MainWindow();
    // Each chooser that comes up is counted and cancelled.
    int choosers = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("SelectFieldForm") && f->Visible()) {
                ++choosers;
                uitest::Click(static_cast<SelectFieldForm&>(*f).CancelButt);
            }
    });
    closer.start(20);
    std::vector<int32_t> opened;
    const ParserDesignerHooks kept = ParserDesignerCalls();
    ParserDesignerHooks h = kept;
    h.Open = [&opened](int32_t type) { opened.push_back(type); };
    InstallParserDesignerHooks(h);
    w.mnuMod.SetVisible(true);
    w.mnuDesignerParsers.SetVisible(true);
    mnuIm2_Click(4);
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(opened, std::vector<int32_t>{2});
    InstallParserDesignerHooks(kept);
    w.mnuDesignerParsers.SetVisible(false);
    mnuIm2_Click(4);
    EXPECT_EQ(choosers, 1);
}

TEST_F(MainMenusTest, HelpOpensItsPageOrSaysThatNoneIsInstalled)
{
    std::vector<QUrl> opened;
    OpenUrlCall() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    uitest::MessageBoxAnswers boxes;
    ASSERT_TRUE(QFileInfo::exists(HelpFolder() + QStringLiteral("index.html")));
    mnuHelp2_Click(0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("help/index.html")));
    // A topic never leads out of the help folder: the start page opens instead.
    EXPECT_TRUE(OpenHelpPage(QStringLiteral("../../Texts/main_eng.txt")));
    EXPECT_TRUE(opened.back().toLocalFile().endsWith(QStringLiteral("help/index.html")));
    Globals().AppPath = dir.path() + QLatin1Char('/');
    EXPECT_FALSE(OpenHelpPage(QString()));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_TRUE(boxes.Asked()[0].prompt.contains(HelpFolder()));
}

TEST_F(MainMenusTest, NavigationMovesThroughTheFolderAndStopsAtItsEnds)
{
    ModelState& m = Model();
    RootData& root = m.RootNow;
    root.RecordCount = 0;
    root.RecordIDs.clear();
    m.RecordNow.ID = 77;
    for (int16_t d : {0, 1, 2, 3})
        frNavRecords(d);
    EXPECT_EQ(m.RecordNow.ID, 77) << "an empty folder: nothing is shown";

    m.RecordNow = RecordData();
    m.UserIndexNow = 0;
    const int32_t folder = AddFolder(3, QStringLiteral("People"));
    const std::vector<int32_t> ids =
        AddRecords(folder, m.Forms[0].ID, std::vector<FieldValues>(3, FieldValues{{1, QStringLiteral("x")}}));
    frSetRoot(folder, ids[0], false);
    ASSERT_EQ(root.RecordCount, 3);
    uitest::MessageBoxAnswers boxes;
    const struct {
        int16_t direction;
        int32_t shown;
    } steps[] = {{3, ids[2]}, {2, ids[2]}, {1, ids[1]}, {0, ids[0]}, {1, ids[0]}, {2, ids[1]}};
    for (const auto& step : steps) {
        frNavRecords(step.direction);
        EXPECT_EQ(m.RecordNow.ID, step.shown) << "direction " << step.direction;
    }
}

}  // namespace

namespace {

TEST_F(MainMenusTest, NavigationInTheQueryResultListStopsAtItsEnds)
{
    MainForm& w = MainWindow();
    w.Show();
    ui::Grid& g = w.MReportList;
    g.AddColumn(QStringLiteral("id"));
    g.AddColumn(QStringLiteral("name"));
    for (const char* row : {"0;a", "0;b", "0;c"})
        g.AddRow(QLatin1String(row));
    g.SetVisible(true);
    uitest::Pump();
    g.MoveFirst();
    const int first = g.CurrentRow();
    const struct {
        int16_t direction;
        int position;  // from the first row
    } steps[] = {{1, 0}, {2, 1}, {3, 2}, {2, 2}, {0, 0}};
    for (const auto& step : steps) {
        frNavRecords(step.direction);
        EXPECT_EQ(g.PositionOfIndex(g.CurrentRow()) - g.PositionOfIndex(first), step.position)
            << "direction " << step.direction;
    }
}

}  // namespace

namespace {

TEST_F(MainMenusTest, AdvancedViewOptionsNeedFullAccess)
{
    ModelState& m = Model();
    m.UserIndexNow = 0;
    m.GroupIndexNow = m.Users[0].GroupIndex;
    for (GroupDef& g : m.Groups)
        g.AccessLevel = 2;
    uitest::MessageBoxAnswers boxes;
    mnuViewAdv_Click(1);
    EXPECT_EQ(boxes.Asked().size(), 1u) << "the access message";
    EXPECT_TRUE(ShownOptionsForms().empty());
    for (GroupDef& g : m.Groups)
        g.AccessLevel = 3;
    int16_t shownMode = 0;
    std::function<void()> cancelWhenShown = [&] {
        if (ShownOptionsForms().empty()) {
            uitest::Later(cancelWhenShown, 20);
            return;
        }
        shownMode = ShownOptionsMode();
        uitest::Click(ShownOptionsForms().back()->CancelButt);
    };
    uitest::Later(cancelWhenShown, 20);
    mnuViewAdv_Click(1);
    EXPECT_EQ(shownMode, 14) << "the preferences";
}

}  // namespace

namespace {

TEST_F(MainMenusTest, TheMailEntryWritesToTheAddressOfTheSetting)
{
    SetPar(Product().EngineSettings, QStringLiteral("feedback_mail"), QStringLiteral("team@example.org"));
    std::vector<QUrl> opened;
    OpenUrlCall() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    mnuHelp2_Click(5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("mailto:team@example.org"));
}

}  // namespace
