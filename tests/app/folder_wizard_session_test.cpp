// A user adds folders beside the current one from Add > "Folder with the wizard...": one for
// records, a chart and a calendar, each in the file after the next start; the page, the query
// and the calendar questions answered by a cancel make nothing and keep the page.
#include "user_session.h"

#include "windows/reports/report_form.h"
#include "windows/formula/tf_form.h"

#include "actions/param_prompts.h"
#include "actions/record_sources.h"
#include "common/param_string.h"
#include "engine/model/root_element.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class FolderWizardSession : public UserSession {
protected:
    QString CopyExample()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The wizard from the Add menu, body run on its page; the page left by Cancel when body
    // leaves it shown.
    static void Wizard(const std::function<void(WizardForm&)>& body)
    {
        WhenShown(QStringLiteral("WizardForm"), [body](ui::Window& page) {
            auto& w = static_cast<WizardForm&>(page);
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        uitest::Click(*MainWindow().mnuFolderWizard);
        uitest::Pump();
    }
    // The record-source question of the action editor's prompts, left by Cancel: the source
    // stays as it was.
    static void CancelSourceChoice()
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& chooser) {
            uitest::Click(static_cast<SelectFieldForm&>(chooser).CancelButt);
        });
    }
    static void Name(WizardForm& w, const QString& name)
    {
        w.Folder.RootText0.SetText(QString());
        uitest::Type(w.Folder.RootText0, name);
    }
    static RootData Stored(const QString& caption)
    {
        RootData root;
        if (ui::TreeNode* node = FolderNode(caption))
            LoadRootEl(node->Key().mid(4).toInt(), root, 0, false);
        return root;
    }
    int32_t FolderCount() const
    {
        int32_t n = 0;
        for (ui::TreeNode* node : MainWindow().MainList.Nodes())
            n += node ? 1 : 0;
        return n;
    }
};

TEST_F(FolderWizardSession, FoldersForRecordsAChartAndACalendarAreMadeBesideTheCurrentOne)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t parent = Model().RootNow.ParentID;

    // Untouched options: a folder for records with the name proposed, then named "Ideas".
    Wizard([](WizardForm& w) {
        EXPECT_TRUE(w.Folder.RootFrame0.Visible());
        EXPECT_TRUE(w.Folder.RootOpt0.Value());
        EXPECT_EQ(w.Folder.RootText0.Text(), GetText(12, 1));
        Name(w, QStringLiteral("Ideas"));
        uitest::Capture(w, QStringLiteral("wizard_folder_page"));
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    });
    ASSERT_NE(FolderNode(QStringLiteral("Ideas")), nullptr);
    EXPECT_EQ(Model().RootNow.Name, "Ideas");
    EXPECT_EQ(Model().RootNow.ParentID, parent);

    // A chart with the setup dialog's defaults; the name stays from the last use.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    Wizard([](WizardForm& w) {
        EXPECT_EQ(w.Folder.RootText0.Text(), "Ideas");
        Name(w, QStringLiteral("Calls chart"));
        uitest::Click(w.Folder.RootOpt4);
        WhenShown(QStringLiteral("cdForm"), [](ui::Window& chart) {
            uitest::Capture(chart, QStringLiteral("wizard_folder_chart_setup"));
            uitest::Click(static_cast<ChartSetupForm&>(chart).OkButt);
        });
        CancelSourceChoice();
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    });
    ASSERT_NE(FolderNode(QStringLiteral("Calls chart")), nullptr);

    // A calendar of the records of Friends. The record-source prompts come with the action
    // editor; until then the session answers them as the user will.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t friends = Model().RootNow.ID;
    ParamPrompts().ChooseListEntry = [](const QStringList& keys, const QStringList&, const QString&,
                                        const QString&, const QString&) {
        return keys.contains(QStringLiteral("ffff%1").arg(kSourceFolder))
                   ? QStringLiteral("ffff%1").arg(kSourceFolder)
                   : QString();
    };
    ParamPrompts().SelectRoot = [friends](int32_t) { return friends; };
    // The calendar's properties open once the wizard is gone, and are left by Cancel.
    bool properties = false;
    WhenShown(QStringLiteral("OptionsForm"), [&properties](ui::Window& window) {
        properties = true;
        EXPECT_EQ(Model().RootNow.Name, "Birthdays");
        uitest::Capture(window, QStringLiteral("wizard_folder_calendar_properties"));
        uitest::Click(static_cast<OptionsForm&>(window).CancelButt);
    });
    Wizard([](WizardForm& w) {
        Name(w, QStringLiteral("Birthdays"));
        uitest::Click(w.Folder.RootOpt3);
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    });
    ASSERT_TRUE(WaitFor([&properties] { return properties; }));
    Look(QStringLiteral("wizard_folder_made"));
    // The calendar shows, and its properties tell that the contacts hold no date: that is
    // the only thing said.
    EXPECT_TRUE(MainWindow().xCal.Visible());
    for (const ShownMessage& m : messages)
        EXPECT_TRUE(m.Text.contains(QLatin1String("calendar"))) << m.Text.toStdString();
    messages.clear();
    EXPECT_TRUE(Troubles().isEmpty()) << Troubles().toStdString();
    ASSERT_TRUE(QuitAndStartAgain(path));

    const RootData ideas = Stored(QStringLiteral("Ideas"));
    EXPECT_EQ(ideas.ParentID, parent);
    EXPECT_EQ(GetPar(ideas.Params, "root_content_type"), "0");
    for (const char* key : {"root_query", "html_text", "xcal_recs", "cd_type"})
        EXPECT_TRUE(GetPar(ideas.Params, QLatin1String(key)).isEmpty()) << key;
    const RootData chart = Stored(QStringLiteral("Calls chart"));
    EXPECT_EQ(GetPar(chart.Params, "root_content_type"), "4");
    EXPECT_TRUE(chart.Params.contains(QLatin1String("cd_")));
    const RootData calendar = Stored(QStringLiteral("Birthdays"));
    EXPECT_EQ(GetPar(calendar.Params, "root_content_type"), "3");
    for (const auto& [key, value] : {std::pair{"xcal_timescale", "60"}, std::pair{"xcal_defview", "1"},
                                     std::pair{"xcal_dragmove", "1"}, std::pair{"xcal_dragresize", "1"},
                                     std::pair{"xcal_actdouble", "2"}, std::pair{"xcal_showdates", "1"}})
        EXPECT_EQ(GetPar(calendar.Params, QLatin1String(key)), QLatin1String(value)) << key;
    EXPECT_EQ(GetPar(calendar.Params, "xcal_recs"),
              QStringLiteral("%1 F %2").arg(kSourceFolder).arg(friends));
}

TEST_F(FolderWizardSession, ACancelledContentQuestionMakesNothingAndKeepsThePage)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t before = FolderCount();
    Wizard([](WizardForm& w) {
        Name(w, QStringLiteral("Not made"));
        // The page text, the query and the calendar's records: each question cancelled.
        for (ui::OptionButton* option : {&w.Folder.RootOpt1, &w.Folder.RootOpt2, &w.Folder.RootOpt3}) {
            uitest::Click(*option);
            // The query is chosen in the reports dialog, closed here without a choice.
            if (option == &w.Folder.RootOpt2)
                WhenShown(QStringLiteral("ReportForm"), [](ui::Window& reports) {
                    uitest::Click(static_cast<ReportForm&>(reports).CancelButt);
                });
            if (option == &w.Folder.RootOpt3)
                CancelSourceChoice();
            if (option == &w.Folder.RootOpt1)
                WhenShown(QStringLiteral("TFForm"),
                          [](ui::Window& editor) { uitest::Click(static_cast<TFForm&>(editor).CancelButt); });
            uitest::Click(w.FinButt);
            EXPECT_TRUE(w.Visible()) << option->Index();
            EXPECT_EQ(w.Folder.RootText0.Text(), "Not made");
        }
        // The chart setup cancelled.
        uitest::Click(w.Folder.RootOpt4);
        WhenShown(QStringLiteral("cdForm"),
                  [](ui::Window& chart) { uitest::Click(static_cast<ChartSetupForm&>(chart).CancelButt); });
        CancelSourceChoice();
        uitest::Click(w.FinButt);
        EXPECT_TRUE(w.Visible());
    });
    EXPECT_EQ(FolderCount(), before);
    EXPECT_EQ(FolderNode(QStringLiteral("Not made")), nullptr);
    // The last kind chosen stays for the next use.
    Wizard([](WizardForm& w) { EXPECT_EQ(w.Folder.RootOpt0.Tag(), "4"); });
}

// Finish with an empty name says so before the content is asked for: nothing typed or chosen
// is lost. Once named, the page text typed is the new folder's, also after the next start.
TEST_F(FolderWizardSession, AnEmptyNameIsToldBeforeTheContentIsAskedFor)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t before = FolderCount();
    Wizard([&](WizardForm& w) {
        // Each kind with a content question; a question that comes is noted and closed.
        for (ui::OptionButton* option :
             {&w.Folder.RootOpt1, &w.Folder.RootOpt2, &w.Folder.RootOpt3, &w.Folder.RootOpt4}) {
            SCOPED_TRACE(option->Index());
            Name(w, QStringLiteral("  "));
            uitest::Click(*option);
            EXPECT_EQ(WindowsShownWhile([&w] { uitest::Click(w.FinButt); }), QStringList());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].Text, GetText(1978, 2));
            messages.clear();
            EXPECT_TRUE(w.Visible());
        }
        Name(w, QStringLiteral("Welcome page"));
        uitest::Click(w.Folder.RootOpt1);
        WhenShown(QStringLiteral("TFForm"), [](ui::Window& window) {
            auto& editor = static_cast<TFForm&>(window);
            uitest::Type(editor.CodeText, QStringLiteral("Hello friends"));
            uitest::Click(editor.OkButt);
        });
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(FolderCount(), before + 1);
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Friends")));
    const RootData page = Stored(QStringLiteral("Welcome page"));
    EXPECT_EQ(GetPar(page.Params, "root_content_type"), "1");
    EXPECT_EQ(GetPar(page.Params, "html_text"), "Hello friends");
}

}  // namespace
