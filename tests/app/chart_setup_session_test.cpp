// The chart setup dialog as a user meets it in the main window: a chart folder's properties
// opened from the folder menu and by a right click on the chart, its settings changed, OK
// drawing the new chart and saving it in the file, Cancel changing nothing, and a picture of
// every page.
#include "chart_folders.h"

#include "actions/param_prompts.h"
#include "common/param_string.h"
#include "data/data_hooks.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/rule_sets.h"
#include "engine/model/root_element.h"
#include "engine/users/access_levels.h"
#include "support/log_in.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/mainwin/root_chart.h"
#include "platform/draw/recording.h"
#include "startup/font_settings.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>

namespace {

// Fixture for the tests below. Each test calls MakeShop first, since it fills the ids kept here,
// then Start and ClickFolder to select the chart. A WhenShown handler has to be registered before
// the click that opens its dialog, because the dialog is driven and closed inside that handler.
class ChartSetupSession : public ChartFolderSession {
protected:
    // The chart folder's settings as the file holds them.
    QString FolderPars() const
    {
        // Reads into a local RootData, so comparing two results compares stored settings and
        // leaves Model().RootNow alone.
        RootData root;
        LoadRootEl(chart_, root, 0, true);
        return root.Params;
    }

    // "Sales" with four sales; "Chart" a bar chart of one data set over them by seller,
    // "Former" a second folder of sales, "Broken" a chart whose form is gone.
    QString MakeShop()
    {
        const QString path = CreateDatabase();
        const FormDef& form = Model().Forms[0];
        who_ = form.Elements[0].ID;
        when_ = AddTextField(QStringLiteral("When"), 3);
        amount_ = AddTextField(QStringLiteral("Amount"), 2);
        sales_ = AddFolder(kTopRootID, QStringLiteral("Sales"));
        // Ann has two of the four records, so the seller field holds three distinct names.
        AddRecords(sales_, form.ID,
                   {{{who_, QStringLiteral("Ann")},
                     {when_, QStringLiteral("2025-01-10")},
                     {amount_, QStringLiteral("120")}},
                    {{who_, QStringLiteral("Bob")},
                     {when_, QStringLiteral("2025-01-20")},
                     {amount_, QStringLiteral("80")}},
                    {{who_, QStringLiteral("Ann")},
                     {when_, QStringLiteral("2025-02-05")},
                     {amount_, QStringLiteral("60")}},
                    {{who_, QStringLiteral("Cy")},
                     {when_, QStringLiteral("2025-02-25")},
                     {amount_, QStringLiteral("150")}}});
        former_ = AddFolder(kTopRootID, QStringLiteral("Former"));
        // Dora occurs in this folder only, so her name in a drawing shows that a data set reads
        // from "Former".
        AddRecords(former_, form.ID,
                   {{{who_, QStringLiteral("Dora")},
                     {when_, QStringLiteral("2024-05-01")},
                     {amount_, QStringLiteral("70")}}});
        // Keys ending in a digit belong to the data set with that zero-based index, and cd_ds_n
        // counts the sets. Neither cd_type nor cd_ds_filter0 is written: the tests rely on the
        // type reading back empty and on the first data set starting without conditions.
        const QString chart = Keys({{"cd_3d", "0"},
                                    {"cd_3dval", "0"},
                                    {"cd_ds_n", "1"},
                                    {"cd_ds_form0", QString::number(form.ID)},
                                    {"cd_ds_src0", QStringLiteral("9 F %1").arg(sales_)},
                                    {"cd_ds_arg0", QString::number(who_)},
                                    {"cd_ds_val0", QString::number(amount_)},
                                    {"cd_ds_name0", "Amount"},
                                    {"cd_ds_col0", QString::number(draw::RGB(70, 120, 190))},
                                    {"cd_order", "-1"},
                                    {"cd_arglen", "20"},
                                    {"cd_maxval", "10"},
                                    {"cd_legend", "1"},
                                    {"cd_axis_valx", "1"},
                                    {"cd_axis_valy", "1"},
                                    {"cd_axis_drawx", "1"},
                                    {"cd_axis_drawy", "1"}});
        chart_ = AddFolder(kTopRootID, QStringLiteral("Chart"));
        SetChart(chart_, chart);
        QString broken = chart;
        // Alters the copy alone; chart was already stored for the "Chart" folder with the real
        // form id.
        SetPar(broken, QStringLiteral("cd_ds_form0"), QStringLiteral("999"));
        SetChart(AddFolder(kTopRootID, QStringLiteral("Broken")), broken);
        formId_ = form.ID;
        // Closed here because each test opens the returned path itself through Start.
        CloseMadeDatabase();
        return path;
    }

    // The cast is unchecked, so pass only the window that WhenShown delivers for "cdForm".
    static ChartSetupForm& Dialog(ui::Window& w) { return static_cast<ChartSetupForm&>(w); }
    // Selects a page by key, not by position, because the set of pages changes with the chart
    // type. The pump lets pending events run before the page's controls are used.
    static void Tab(ChartSetupForm& d, const char* key)
    {
        d.MainTab.SetSelectedItem(d.MainTab.IndexOf(QString::fromLatin1(key)));
        uitest::Pump();
    }
    // Texts drawn by the main window's chart; the dialog's own drawing is read through
    // PreviewRecording instead.
    static QStringList Shown() { return RootChartRecording().Texts(); }

    int32_t chart_ = 0, who_ = 0, when_ = 0, amount_ = 0, sales_ = 0, former_ = 0, formId_ = 0;
};

TEST_F(ChartSetupSession, TheFolderMenuOpensItAndOkDrawsAndSavesTheNewChart)
{
    const QString path = MakeShop();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Chart")));
    MainForm& w = MainWindow();
    EXPECT_TRUE(w.mnuRootAct(3).Visible());
    EXPECT_EQ(w.mnuRootAct(3).Caption(), GetText(3450, 1));
    // The baseline for the later check: "Turnover" can appear in the folder only through the
    // dialog.
    EXPECT_FALSE(Shown().contains(QStringLiteral("Turnover")));
    // The second data set's source: the "Former" folder, chosen in the source list.
    ParamPrompts().ChooseListEntry = [](const QStringList&, const QStringList&, const QString&,
                                        const QString&, const QString&) { return QStringLiteral("ffff9"); };
    // Answers the folder prompt with former_, which must then turn up in cd_ds_src1 as "9 F" and
    // that id.
    ParamPrompts().SelectRoot = [this](int32_t) { return former_; };
    // Returning true accepts the font. The bold flag, name and size set here come back in
    // cd_legend_font as True, Arial and 11.
    FontSettings().FontDialog = [](FontDef& f) {
        f.Name = QStringLiteral("Arial");
        f.Size = 11;
        f.Bold = true;
        return true;
    };
    FontSettings().ColourDialog = [](uint32_t& c) {
        c = draw::RGB(250, 240, 200);
        return true;
    };
    // The rule the conditions page adds: the seller is Ann.
    DataCalls().EditRule = [this](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
        // Reports the rule as accepted; the returned copy keeps whatever c held outside the three
        // members set below.
        ok = true;
        RuleCondition out = c;
        out.FieldID = who_;
        out.Operator = 3;
        out.Value = QStringLiteral("0Ann");
        return out;
    };
    bool shown = false, filtered = false;
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        shown = true;
        ChartSetupForm& d = Dialog(window);
        // The stored chart has no cd_type, and the dialog shows that as the first entry.
        EXPECT_EQ(d.cdTypeList->ListIndex(), 0);
        // Pie and back.
        uitest::ChooseItem(*d.cdTypeList, 4);
        // Entry 4 leaves four pages and entry 0 has seven, so switching back must restore the
        // pages that were removed.
        EXPECT_EQ(d.MainTab.Count(), 4);
        uitest::ChooseItem(*d.cdTypeList, 0);
        EXPECT_EQ(d.MainTab.Count(), 7);
        Tab(d, "cdop1");
        // Adds a data set and makes it current. The label counts from one, so "2/2" stands for
        // index 1, and the edits that follow go to keys ending in 1.
        uitest::Click(*d.cdButt[2]);
        EXPECT_EQ(d.cdLab[2]->Caption(), QStringLiteral("2/2"));
        uitest::Click(*d.cdButt[4]);
        EXPECT_EQ(GetPar(d.ChartPars, QStringLiteral("cd_ds_src1")), QStringLiteral("9 F %1").arg(former_));
        // Emptied first so that the name is exactly the typed text.
        d.cdNameText->SetText(QString());
        uitest::Type(*d.cdNameText, QStringLiteral("Turnover"));
        // The first data set counts Ann's sales only, through the conditions page.
        uitest::Click(*d.cdButt[0]);
        EXPECT_EQ(d.CurDS, 0);
        EXPECT_EQ(d.cdButt[5]->Caption(), GetText(3400, 0));
        // Registered inside the outer handler and before cdButt[5] is clicked, since that click
        // opens the conditions page.
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& page) {
            auto& f = static_cast<OptionsForm&>(page);
            uitest::Click(f.Rules.ruleButt0);
            uitest::Capture(f, QStringLiteral("chart-setup-filter"));
            uitest::Click(f.OkButt);
            filtered = true;
        });
        uitest::Click(*d.cdButt[5]);
        EXPECT_TRUE(filtered);
        // The caption differs once conditions exist, so the button itself shows whether the data
        // set is filtered.
        EXPECT_NE(d.cdButt[5]->Caption(), GetText(3400, 0));
        // Bob has a record in "Sales" only, so the rule on the first data set must remove him from
        // the preview.
        EXPECT_FALSE(d.PreviewRecording().Texts().contains(QStringLiteral("Bob")));
        Tab(d, "cdop2");
        // Two clicks bring the check box back to its starting state.
        uitest::Click(*d.cdCheck[2]);
        uitest::Click(*d.cdCheck[2]);
        uitest::Click(*d.cdFontButt[0]);
        uitest::Click(*d.cdColPic[1]);
        uitest::Capture(d, QStringLiteral("chart-setup-after-changes"));
        EXPECT_TRUE(d.PreviewRecording().Texts().contains(QStringLiteral("Turnover")));
        EXPECT_TRUE(d.PreviewRecording().Texts().contains(QStringLiteral("Dora")));
        // Closes the dialog, which lets the click on the menu entry return to the test body.
        uitest::Click(d.OkButt);
    });
    uitest::Click(w.mnuRootAct(3));
    ASSERT_TRUE(shown);
    // The folder view draws the new chart: the second data set and its own records.
    const QStringList texts = Shown();
    // "Amount" and "Turnover" name the two data sets; "Ann" passes the filter of the first and
    // "Dora" comes from the source of the second.
    for (const char* t : {"Amount", "Turnover", "Ann", "Dora"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t)))
            << t << " in " << texts.join(QLatin1Char('|')).toStdString();
    uitest::Capture(w, QStringLiteral("chart-setup-folder-after-ok"));
    // Kept for two comparisons: with the golden file now, and with the drawing after the restart.
    const QString dump = RootChartRecording().Dump();
    EXPECT_EQ(dump, Golden(QStringLiteral("chart-setup-folder-after-ok"), dump))
        << "actual dump in " << ZYM_TEST_OUTPUT_DIR;
    // The depth-0 chart kept its data sets, and the file holds the keys.
    const QString pars = FolderPars();
    EXPECT_EQ(GetPar(pars, QStringLiteral("cd_ds_n")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("cd_ds_name1")), QStringLiteral("Turnover"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("cd_3dval")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("cd_legend_font")), QStringLiteral("True\rFalse\rArial\r11"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("cd_legend_back")), QString::number(draw::RGB(250, 240, 200)));
    EXPECT_EQ(GetPar(pars, QStringLiteral("root_content_type")), QStringLiteral("4"));
    // One rule was added, yet the expected Count is 2, so it is not simply the number of rules the
    // user entered.
    EXPECT_EQ(ConditionsFromString(GetPar(pars, QStringLiteral("cd_ds_filter0")), false).Count, 2);
    // After a new start the folder draws the same chart.
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Chart")));
    // An identical dump after reopening shows that the saved keys alone are enough to reproduce
    // the drawing.
    EXPECT_EQ(RootChartRecording().Dump(), dump);
}

TEST_F(ChartSetupSession, ARightClickOpensItAndCancelChangesNothing)
{
    const QString path = MakeShop();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Chart")));
    MainForm& w = MainWindow();
    // Settings and drawing are both taken before the dialog opens, as the reference for each way
    // of cancelling.
    const QString before = FolderPars();
    const QString drawn = RootChartRecording().Dump();
    FontSettings().ColourDialog = [](uint32_t& c) {
        c = draw::RGB(255, 0, 0);
        return true;
    };
    bool shown = false;
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        shown = true;
        ChartSetupForm& d = Dialog(window);
        uitest::ChooseItem(*d.cdTypeList, 4);
        Tab(d, "cdop1");
        uitest::Click(*d.cdColPic[0]);
        uitest::Click(*d.cdButt[2]);
        // Proves that the edits reached the dialog's working copy; without it, the unchanged file
        // after Cancel would prove little.
        EXPECT_NE(d.ChartPars, before);
        uitest::Click(d.CancelButt);
    });
    uitest::MouseUp(w.RootChartPic, ui::vbRightButton, 0, 300, 300);
    ASSERT_TRUE(shown);
    EXPECT_EQ(FolderPars(), before);
    // Checks the folder in memory as well as the file. The key was never written, so it must still
    // read as empty even though type 4 was chosen.
    EXPECT_EQ(GetPar(Model().RootNow.Params, QStringLiteral("cd_type")), QString());
    EXPECT_EQ(RootChartRecording().Dump(), drawn);
    // The close box is a cancel too.
    shown = false;
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        shown = true;
        uitest::ChooseItem(*Dialog(window).cdTypeList, 2);
        uitest::CloseBox(window);
    });
    uitest::Click(w.mnuRootAct(3));
    ASSERT_TRUE(shown);
    EXPECT_EQ(FolderPars(), before);
    // Starting again shows that neither cancelled dialog left anything behind that alters the
    // drawing.
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Chart")));
    EXPECT_EQ(RootChartRecording().Dump(), drawn);
}

TEST_F(ChartSetupSession, ARightClickOpensNothingForAGroupBarredFromChangingFolders)
{
    const QString path = MakeShop();
    ASSERT_TRUE(Start(path));
    LogInGroupUser(31, 1, 3);
    SetPar(Model().Groups[0].Params, QStringLiteral("block_root"), QStringLiteral("1"));
    // Has to follow the change to the group's settings, and comes before the folder is clicked, so
    // that the menu is built under the new restriction.
    ResetAccessLevels();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart")));
    MainForm& w = MainWindow();
    // The folder menu does not offer the chart's setup; the chart's right click neither.
    EXPECT_FALSE(w.mnuRootAct(3).Visible());
    const QString before = FolderPars();
    bool shown = false;
    // Not expected to run. If the dialog did open, this would change the type and press OK, so the
    // checks below would fail instead of the dialog waiting for input.
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        shown = true;
        uitest::ChooseItem(*Dialog(window).cdTypeList, 4);
        uitest::Click(Dialog(window).OkButt);
    });
    uitest::MouseUp(w.RootChartPic, ui::vbRightButton, 0, 300, 300);
    // Gives a dialog that opens late the chance to appear before the flag is checked.
    uitest::Pump();
    EXPECT_FALSE(shown);
    EXPECT_EQ(FolderPars(), before);
}

TEST_F(ChartSetupSession, PicturesOfEveryPage)
{
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("Chart")));
    bool shown = false;
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        shown = true;
        ChartSetupForm& d = Dialog(window);
        // The dates page, cdop7, is left out here because it is reached after the time-based box
        // is ticked below.
        for (const char* key : {"cdop0", "cdop1", "cdop6", "cdop2", "cdop3", "cdop4", "cdop5"}) {
            Tab(d, key);
            uitest::Capture(d, QStringLiteral("chart-setup-page-") + QString::fromLatin1(key));
        }
        Tab(d, "cdop0");
        uitest::Click(*d.cdCheck[1]);  // time based: the dates page
        Tab(d, "cdop7");
        uitest::Capture(d, QStringLiteral("chart-setup-page-cdop7"));
        uitest::ChooseItem(*d.cdTypeList, 4);
        Tab(d, "cdop5");
        uitest::Capture(d, QStringLiteral("chart-setup-page-pie"));
        // A data set without a source, and the preview of failed data.
        Tab(d, "cdop1");
        // Writes to the working settings directly, past the controls, so SetCurDS and Redraw are
        // called by hand to bring the page and preview up to date.
        SetPar(d.ChartPars, QStringLiteral("cd_ds_src0"), QString());
        d.SetCurDS();
        d.Redraw(0);
        EXPECT_TRUE(d.NoDSPic->Visible());
        EXPECT_TRUE(d.cdPic1->Visible());
        uitest::Capture(d, QStringLiteral("chart-setup-page-no-source"));
        uitest::Click(d.CancelButt);
    });
    uitest::Click(MainWindow().mnuRootAct(3));
    ASSERT_TRUE(shown);
    ExpectQuietSession();
}

}  // namespace
