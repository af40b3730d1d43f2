// The chart setup dialog on its own: the settings of a new chart, loading, the tabs of each
// kind of chart, the two axis pages, data sets added and deleted, the stage every control
// recomputes from, and stored values the lists do not hold.
#include "grids/chart_fixture.h"
#include "windows/grids/chart_setup_form.h"

#include "actions/param_prompts.h"
#include "windows/dialogs/options/options_form.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/fuzz_run.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

// Every prompt the dialog can raise here is answered from the fixture's own members, so a test
// steers the dialog by setting answer_, sourceKind_ or sourceFolder_ before the click that asks.
// Open loads a parameter string into the dialog and Par reads back what the controls wrote to it.
class ChartSetupTest : public ChartDbTest {
protected:
    void SetUp() override
    {
        ChartDbTest::SetUp();
        // Each text is recorded instead of shown, so a test can check that a refusal was reported
        // and the run never waits for a user.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer_;
        };
        // The source choice of a new chart: a cancel, unless a test says otherwise.
        ParamPrompts().ChooseListEntry = [this](const QStringList&, const QStringList&, const QString&,
                                                const QString&, const QString&) { return sourceKind_; };
        ParamPrompts().SelectRoot = [this](int32_t) { return sourceFolder_; };
    }
    void TearDown() override
    {
        // The dialog goes before the base class runs its own teardown, the reverse of the order in
        // SetUp.
        DiscardChartSetup();
        ChartDbTest::TearDown();
    }

    // Nothing discards the form between two calls in one test, so a later Open has to load
    // correctly over whatever the earlier one left in the controls.
    ChartSetupForm& Open(const QString& pars)
    {
        ChartSetupForm& d = ChartSetup();
        d.Init(pars);
        return d;
    }
    // Reads the working string that the controls write to, not the string handed to Open. A key
    // that was never set compares equal to an empty QString.
    static QString Par(const ChartSetupForm& d, const char* key)
    {
        return GetPar(d.ChartPars, QString::fromLatin1(key));
    }
    // Two data sets over one folder of sales.
    QString TwoSets()
    {
        const int32_t folder = SalesFolder({{"Ann", "2025-01-10", "120"}, {"Bob", "2025-01-20", "80"}});
        // Other tests rely on these values: set 0 has a value field and set 1 has none, the order
        // names set 1, and cd_type is absent so that a test can add the kind it needs.
        return Pars({{"cd_3dval", "4"},
                     {"cd_ds_n", "2"},
                     {"cd_ds_form0", QString::number(kSalesForm)},
                     {"cd_ds_src0", Source(folder)},
                     {"cd_ds_arg0", QString::number(kWho)},
                     {"cd_ds_val0", QString::number(kAmount)},
                     {"cd_ds_name0", "Amount"},
                     {"cd_ds_form1", QString::number(kSalesForm)},
                     {"cd_ds_src1", Source(folder)},
                     {"cd_ds_arg1", QString::number(kWho)},
                     {"cd_ds_name1", "Count"},
                     {"cd_ds_col1", "255"},
                     {"cd_order", "1"},
                     {"cd_maxval", "10"},
                     {"cd_arglen", "12"}});
    }
    // The strip counts its tabs from 1, hence the inclusive upper bound.
    QStringList TabKeys(const ChartSetupForm& d)
    {
        QStringList keys;
        for (int i = 1; i <= d.MainTab.Count(); ++i)
            keys << d.MainTab.Key(i);
        return keys;
    }
    // Goes by key because positions shift with the kind of chart: cdop2 is the fourth tab for bars
    // and is not there at all for a pie.
    void SelectTab(ChartSetupForm& d, const char* key)
    {
        d.MainTab.SetSelectedItem(d.MainTab.IndexOf(QString::fromLatin1(key)));
    }

    QStringList messages_;
    // The reply given to every message box; a test that needs a different one sets it before the
    // click.
    int32_t answer_ = kMsgNo;
    // The kind the source choice returns. Empty counts as a cancelled choice, which is the
    // default.
    QString sourceKind_;
    int32_t sourceFolder_ = 0;
};

TEST_F(ChartSetupTest, ANewChartGetsTheDefaultsAndWhatLoadingShows)
{
    ChartSetupForm& d = Open(QString());
    // Colours are packed as red + 256 * green + 65536 * blue. So 61680 is 240 + 256 * 240, red and
    // green at 240 without blue, and 220 * 65793 is a grey, because 65793 = 1 + 256 + 65536 puts
    // 220 into all three parts.
    const std::map<std::string, QString> expected = {
        {"cd_3d", "1"},
        {"cd_3dval", "10"},
        {"cd_ds_n", "1"},
        {"cd_ds_name0", "Dataset 1"},
        {"cd_ds_name1", "Dataset 2"},
        {"cd_ds_col0", QString::number(50 + 256 * 50 + 65536 * 255)},
        {"cd_ds_col1", "61680"},
        {"cd_legend_font", "False\rFalse\rarial\r10"},
        {"cd_axis_fontx", "False\rFalse\rarial\r8"},
        {"cd_axis_formaty", "{value}"},
        {"cd_pie_format", "{label}, {value}"},
        {"cd_plot_backc", QString::number(220 * 65793)},
        {"cd_legend_back", QString::number(255 + 256 * 255 + 65536 * 100)},
        {"cd_pie_angle", "45"},
        {"cd_order", "-1"},
        {"cd_maxval", "20"},
        {"cd_other", GetText(3385, 1)},
        {"cd_arglen", "15"},
        {"cd_date_intervaln", "10"},
        // Written back by the loaded controls.
        {"cd_type", "0"},
        {"cd_ds_op0", "0"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Par(d, key.c_str()), value) << key;
    // No source yet: the sample with the message panel, and the source choice was offered.
    EXPECT_TRUE(d.PreviewState.SampleShown);
    EXPECT_TRUE(d.cdPic1->Visible());
    EXPECT_TRUE(d.cdPicLab->Caption().startsWith(GetText(3430, 0)));
    EXPECT_DOUBLE_EQ(d.cdPic0->Top(), 1380);
    EXPECT_DOUBLE_EQ(d.cdPic0->Height(), 3680);
    // sourceKind_ is empty, so the offered choice counts as cancelled: the panel stays, the button
    // keeps its placeholder caption and no source key is written.
    EXPECT_TRUE(d.NoDSPic->Visible());
    EXPECT_EQ(d.cdButt[4]->Caption(), QStringLiteral("???"));
    EXPECT_EQ(Par(d, "cd_ds_src0"), QString());
    // The sample must really be drawn, not just flagged as shown, so the recorded preview has to
    // contain some text.
    EXPECT_FALSE(d.PreviewRecording().Texts().isEmpty());
}

// What counts is whether a chart key is present, not its value. A depth of 0 is a valid setting,
// and taking it as a sign of a new chart would put the defaults over stored data sets.
TEST_F(ChartSetupTest, AChartIsNewOnlyWithoutChartKeys)
{
    struct Case {
        const char* name;
        QString pars;
        bool isNew;
    };
    const Case cases[] = {
        {"empty", QString(), true},
        {"other keys only", Pars({{"root_content_type", "4"}}), true},
        {"depth 0 with data sets", Pars({{"cd_3dval", "0"}, {"cd_ds_n", "3"}}), false},
        {"any chart key", Pars({{"cd_type", "2"}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewChart(c.pars), c.isNew) << c.name;
    // A chart saved with depth 0 keeps its data sets.
    QString depthZero = TwoSets();
    // If this string were taken for a new chart, cd_ds_n would come back as 1 and the second name
    // as "Dataset 2", the defaults checked in the test above.
    SetPar(depthZero, QStringLiteral("cd_3dval"), QStringLiteral("0"));
    ChartSetupForm& d = Open(depthZero);
    EXPECT_EQ(Par(d, "cd_ds_n"), QStringLiteral("2"));
    EXPECT_EQ(Par(d, "cd_ds_name1"), QStringLiteral("Count"));
    EXPECT_EQ(Par(d, "cd_3dval"), QStringLiteral("0"));
}

// The strip is built from the chart type and the date flag. The tab's Tag records what it was
// built for, so loading the same kind again can leave the strip and its selected page alone.
TEST_F(ChartSetupTest, TheTabsFollowTheKindOfChart)
{
    struct Case {
        const char* name;
        const char* type;
        const char* date;
        QStringList keys;
        QString signature;
    };
    // The signature is type, dash, date flag, then True or False, as in "2-1True" for dated lines.
    // A time based chart has cdop7 in the place of cdop6, and a pie loses cdop2, cdop3 and cdop4.
    const Case cases[] = {
        {"bars", "0", "0", {"cdop0", "cdop1", "cdop6", "cdop2", "cdop3", "cdop4", "cdop5"}, "0-0True"},
        {"pie", "4", "0", {"cdop0", "cdop1", "cdop6", "cdop5"}, "4-0False"},
        {"date lines", "2", "1", {"cdop0", "cdop1", "cdop7", "cdop2", "cdop3", "cdop4", "cdop5"}, "2-1True"},
        // Horizontal bars are never time based: the order page stays.
        {"dated horizontal bars",
         "1",
         "1",
         {"cdop0", "cdop1", "cdop6", "cdop2", "cdop3", "cdop4", "cdop5"},
         "1-1False"},
    };
    for (const Case& c : cases) {
        QString pars = TwoSets();
        SetPar(pars, QStringLiteral("cd_type"), QString::fromLatin1(c.type));
        SetPar(pars, QStringLiteral("cd_date"), QString::fromLatin1(c.date));
        ChartSetupForm& d = Open(pars);
        EXPECT_EQ(TabKeys(d), c.keys) << c.name;
        EXPECT_EQ(d.MainTab.Tag(), c.signature) << c.name;
        EXPECT_EQ(d.PiePic->Visible(), QString::fromLatin1(c.type) == QLatin1String("4")) << c.name;
    }
    // The same kind again keeps the page last shown; the type list rebuilds and goes to page 0.
    ChartSetupForm& d = Open(TwoSets());
    SelectTab(d, "cdop2");
    d.Hide();
    // Init runs again on the hidden form with the same type and date flag, so the signature is
    // unchanged and cdop2 must still be selected.
    d.Init(TwoSets());
    EXPECT_EQ(d.MainTab.Key(d.MainTab.SelectedItem()), QStringLiteral("cdop2"));
    SelectTab(d, "cdop0");
    // Choosing entry 4 writes the type key and rebuilds the strip for a pie in one step. The
    // selected item is then 1, the first tab, since the strip has no item 0.
    d.cdTypeList->SetListIndex(4);
    EXPECT_EQ(Par(d, "cd_type"), QStringLiteral("4"));
    EXPECT_EQ(TabKeys(d).size(), 4);
    EXPECT_EQ(d.MainTab.SelectedItem(), 1);
    EXPECT_FALSE(d.cdCheck[1]->Visible());
    EXPECT_FALSE(d.cdSpecPic[0]->Visible());
    // Leaving the pie has to undo what it hid: the panel for this type appears and the pie panel
    // goes.
    d.cdTypeList->SetListIndex(2);
    EXPECT_TRUE(d.cdSpecPic[1]->Visible());
    EXPECT_FALSE(d.PiePic->Visible());
}

// Both axis pages use the same controls. AxisSuffix decides which key a control reads and writes,
// so the title box means cd_axis_titlex on one page and cd_axis_titley on the other.
TEST_F(ChartSetupTest, TheAxisPagesEditTheirOwnKeys)
{
    QString pars = TwoSets();
    SetPar(pars, QStringLiteral("cd_axis_titlex"), QStringLiteral("Seller"));
    SetPar(pars, QStringLiteral("cd_axis_angley"), QStringLiteral("45"));
    ChartSetupForm& d = Open(pars);
    SelectTab(d, "cdop3");
    EXPECT_EQ(d.AxisSuffix, QStringLiteral("x"));
    EXPECT_EQ(d.AxisTitleText->Text(), QStringLiteral("Seller"));
    EXPECT_TRUE(d.cdFrame[3]->Visible());
    EXPECT_FALSE(d.axisFormatText->Visible());
    EXPECT_TRUE(d.cdMaxLenCombo->Visible());
    // Changing the page has to switch the suffix and reload the shared controls. The title goes
    // empty because no y title is stored; if "Seller" were still showing, the next edit could
    // carry it over to the other axis.
    SelectTab(d, "cdop4");
    EXPECT_EQ(d.AxisSuffix, QStringLiteral("y"));
    EXPECT_TRUE(d.cdFrame[3]->Visible());
    EXPECT_FALSE(d.cdFrame[4]->Visible());
    EXPECT_TRUE(d.axisFormatText->Visible());
    EXPECT_FALSE(d.cdMaxLenCombo->Visible());
    EXPECT_EQ(d.AxisTitleText->Text(), QString());
    EXPECT_EQ(d.axisAngleCombo->Text(), QStringLiteral("45 ") + GetText(3370, 0));
    // The tick must reach the y key only; the x key stays unset although the same check box serves
    // it.
    d.cdCheck[3]->SetValue(1);
    EXPECT_EQ(Par(d, "cd_axis_ticky"), QStringLiteral("1"));
    EXPECT_EQ(Par(d, "cd_axis_tickx"), QString());
    // The entries show a unit after the number, but only the number is stored: entry 2 gives "30".
    d.axisAngleCombo->SetListIndex(2);
    EXPECT_EQ(Par(d, "cd_axis_angley"), QStringLiteral("30"));
    d.AxisTitleText->SetText(QStringLiteral("Euro"));
    EXPECT_EQ(Par(d, "cd_axis_titley"), QStringLiteral("Euro"));
    EXPECT_EQ(Par(d, "cd_axis_titlex"), QStringLiteral("Seller"));
}

TEST_F(ChartSetupTest, DataSetsAreAddedAsCopiesAndDeletedWithTheOrderRenumbered)
{
    ChartSetupForm& d = Open(TwoSets());
    // CurDS counts from 0 and only names the set; SetCurDS then makes the controls follow it. The
    // buttons below act on the current set.
    d.CurDS = 1;
    d.SetCurDS();
    // The new set takes its source and argument from the current one, but gets a name and a colour
    // of its own so that the two can be told apart in the chart.
    d.cdButt[2]->Click();
    EXPECT_EQ(Par(d, "cd_ds_n"), QStringLiteral("3"));
    EXPECT_EQ(d.CurDS, 2);
    EXPECT_EQ(Par(d, "cd_ds_name2"), QStringLiteral("Dataset 3"));
    EXPECT_EQ(Par(d, "cd_ds_col2"), QStringLiteral("255"));  // palette entry 12, red
    EXPECT_EQ(Par(d, "cd_ds_src2"), Par(d, "cd_ds_src1"));
    EXPECT_EQ(Par(d, "cd_ds_arg2"), QString::number(kWho));
    // The label counts from 1, so CurDS 2 of three sets reads "3/3". On the last set the button to
    // the next one is disabled.
    EXPECT_EQ(d.cdLab[2]->Caption(), QStringLiteral("3/3"));
    EXPECT_FALSE(d.cdButt[1]->Enabled());
    // The order list has two entries that are not data sets, followed by one for each set: 3 + 2 =
    // 5 here, and 4 again after a deletion.
    EXPECT_EQ(d.cdOrderCombo->ListCount(), 5);
    d.cdButt[2]->Click();
    EXPECT_EQ(Par(d, "cd_ds_col3"), QString::number(255 + 65536 * 255));  // magenta

    struct Case {
        const char* name;
        int deleted;
        int orderBefore;
        int orderAfter;
    };
    // cd_order holds a set's index, or a negative number for an order that follows no set. With
    // sets 0, 1 and 2 ordered by 2, deleting 0 moves that set to index 1, so the order must become
    // 1. Deleting the ordering set itself leaves -2, and a negative order is not renumbered.
    const Case cases[] = {
        {"below the order's set", 0, 2, 1},
        {"the order's set", 1, 1, -2},
        {"above the order's set", 2, 1, 1},
        {"order by argument", 0, -1, -1},
    };
    for (const Case& c : cases) {
        // Each case starts again from two sets and adds a third, so every deletion goes from three
        // to two whatever the case before it did.
        ChartSetupForm& e = Open(TwoSets());
        e.cdButt[2]->Click();
        // Written straight into the string, past the order list, so that the deletion alone is
        // responsible for the value read afterwards.
        SetPar(e.ChartPars, QStringLiteral("cd_order"), QString::number(c.orderBefore));
        e.CurDS = int16_t(c.deleted);
        e.SetCurDS();
        e.cdButt[3]->Click();
        EXPECT_EQ(Par(e, "cd_ds_n"), QStringLiteral("2")) << c.name;
        EXPECT_EQ(GetParLong(e.ChartPars, QStringLiteral("cd_order")), c.orderAfter) << c.name;
        EXPECT_EQ(e.CurDS, 0) << c.name;
        EXPECT_EQ(e.cdOrderCombo->ListCount(), 4) << c.name;
    }
    // Data set 1 of 3 deleted: data set 2's settings move to 1.
    ChartSetupForm& f = Open(TwoSets());
    // Adds "Dataset 3" at index 2. Once set 1 is deleted that name must be found under
    // cd_ds_name1, which shows that the later keys move down by one.
    f.cdButt[2]->Click();
    f.CurDS = 1;
    f.SetCurDS();
    f.cdButt[3]->Click();
    EXPECT_EQ(Par(f, "cd_ds_name1"), QStringLiteral("Dataset 3"));
    // One data set is refused, also a string that says 0.
    for (const char* n : {"1", "0"}) {
        messages_.clear();
        // The count is forced into the string because the buttons cannot bring it to 0. The
        // refusal has to leave the count as it was as well as show its message.
        SetPar(f.ChartPars, QStringLiteral("cd_ds_n"), QString::fromLatin1(n));
        f.cdButt[3]->Click();
        EXPECT_EQ(messages_, QStringList{GetText(3315, 1)}) << n;
        EXPECT_EQ(Par(f, "cd_ds_n"), QString::fromLatin1(n));
    }
}

// The number passed on is the step the preview recomputes from, and a lower one redoes more. Looks
// such as colours, lines and the legend need 6, values shown and date intervals 5, the order 4,
// the data behind the points 3, and a new type starts at 0. A number that is too high would leave
// stale results in the preview.
TEST_F(ChartSetupTest, EveryControlRecomputesFromItsStage)
{
    QString pars = TwoSets();
    SetPar(pars, QStringLiteral("cd_type"), QStringLiteral("2"));
    ChartSetupForm& d = Open(pars);
    std::vector<int16_t> stages;
    // Installed after Open, so the redraws that loading asks for are not recorded.
    d.RedrawSpy = [&stages](int16_t s) { stages.push_back(s); };
    struct Case {
        const char* name;
        std::function<void()> change;
        int16_t stage;
    };
    // The cases run in this order on one dialog and build on each other. 3D goes on before it goes
    // off, the depth is changed while 3D is off, and the type comes last because it rebuilds the
    // tabs. The checks after the loop read the state they leave together.
    const Case cases[] = {
        {"name", [&] { d.cdNameText->SetText(QStringLiteral("Turnover")); }, 6},
        {"operation", [&] { d.cdOpCombo->SetListIndex(3); }, 3},
        {"value field", [&] { d.cdValCombo->SetListIndex(0); }, 3},
        {"transparency", [&] { d.cdColTranspCombo->SetListIndex(4); }, 6},
        {"line style", [&] { d.cdSpecCombo[1]->SetListIndex(2); }, 6},
        {"line width", [&] { d.cdSpecCombo[2]->SetListIndex(3); }, 6},
        {"symbols", [&] { d.cdSpecCombo[3]->SetListIndex(1); }, 6},
        {"order", [&] { d.cdOrderCombo->SetListIndex(0); }, 4},
        {"descending", [&] { d.cdCheck[18]->SetValue(1); }, 4},
        {"values shown", [&] { d.cdMaxValCombo->SetListIndex(2); }, 5},
        {"other text", [&] { d.cdOtherText->SetText(QStringLiteral("Rest")); }, 5},
        {"longest label", [&] { d.cdMaxLenCombo->SetListIndex(4); }, 5},
        {"3D on", [&] { d.cdCheck[0]->SetValue(1); }, 6},
        {"3D off", [&] { d.cdCheck[0]->SetValue(0); }, 6},
        {"depth", [&] { d.cd3DSlider->SetListIndex(3); }, 6},
        {"legend", [&] { d.cdCheck[2]->SetValue(1); }, 6},
        {"legend place", [&] { d.cdLegPosCombo->SetListIndex(2); }, 6},
        {"legend border", [&] { d.cdBorderCombo0->SetListIndex(3); }, 6},
        {"plot grid", [&] { d.cdCheck[9]->SetValue(1); }, 6},
        {"data labels", [&] { d.cdCheck[12]->SetValue(1); }, 6},
        {"label format typed", [&] { d.LabelFormatCombo->SetText(QStringLiteral("{value|1}")); }, 6},
        {"pie place", [&] { d.pieLocationCombo->SetListIndex(1); }, 6},
        {"pie size", [&] { d.pieSlider[1]->SetListIndex(2); }, 6},
        {"time based", [&] { d.cdCheck[1]->SetValue(1); }, 3},
        {"interval count", [&] { d.cdDateCombo[1]->SetListIndex(5); }, 5},
        {"date format", [&] { d.cdDateText0->SetText(QStringLiteral("dd.mm.yyyy")); }, 3},
        {"type", [&] { d.cdTypeList->SetListIndex(0); }, 0},
    };
    for (const Case& c : cases) {
        stages.clear();
        c.change();
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(stages.empty()) << c.name;
        // Only the last stage is compared, as one change may ask for more than one redraw.
        EXPECT_EQ(stages.back(), c.stage) << c.name;
    }
    EXPECT_EQ(Par(d, "cd_ds_name0"), QStringLiteral("Turnover"));
    // A renamed set must also show up in the order list, where set 0 sits at index 2 behind the
    // two entries that are not sets.
    EXPECT_EQ(d.cdOrderCombo->List(2), GetText(3410, 2) + QStringLiteral(" Turnover"));
    // The depth is stored as a value, not as the index: entry 3 gives 6. It is kept although 3D
    // ended up off and the slider is disabled.
    EXPECT_EQ(Par(d, "cd_3dval"), QStringLiteral("6"));
    EXPECT_FALSE(d.cd3DSlider->Enabled());
    // The lists map an index to a value of their own: entry 2 of the values shown stores 3, entry
    // 4 of the longest label stores 7, and entry 2 of the pie size stores 30.
    EXPECT_EQ(Par(d, "cd_maxval"), QStringLiteral("3"));
    EXPECT_EQ(Par(d, "cd_arglen"), QStringLiteral("7"));
    EXPECT_EQ(Par(d, "cd_pie_size"), QStringLiteral("30"));
    EXPECT_EQ(Par(d, "cd_label_format"), QStringLiteral("{value|1}"));
    // Entry 0 of the value list is the count, which is stored as field 0.
    EXPECT_EQ(Par(d, "cd_ds_val0"), QStringLiteral("0"));
    // The manual range disables the interval count and redraws nothing.
    stages.clear();
    d.cdDateOpt[1]->SetValue(true);
    EXPECT_EQ(Par(d, "cd_date_user"), QStringLiteral("1"));
    EXPECT_FALSE(d.cdDateCombo[1]->Enabled());
    EXPECT_TRUE(stages.empty());
    // Interval presets write the format; the week days leave it.
    d.cdDateCombo[0]->SetListIndex(2);
    // The preset replaces the "dd.mm.yyyy" typed in the loop above.
    EXPECT_EQ(Par(d, "cd_date_format"), QStringLiteral(" yyyy"));
    d.cdDateCombo[0]->SetListIndex(3);
    EXPECT_EQ(Par(d, "cd_date_format"), QStringLiteral(" yyyy"));
    // Pie labels inside the sectors disable the label lines and keep their key.
    d.pieLocationCombo->SetListIndex(2);
    EXPECT_FALSE(d.cdCheck[16]->Enabled());
}

TEST_F(ChartSetupTest, ColoursAndFontsKeepTheirValueOnCancel)
{
    ChartSetupForm& d = Open(TwoSets());
    // Returning false is how both dialogs report a cancel.
    FontSettings().ColourDialog = [](uint32_t&) { return false; };
    FontSettings().FontDialog = [](FontDef&) { return false; };
    // Clicks all fourteen colour boxes in turn; a cancel must leave each of them with the colour
    // it had, whichever key stands behind it.
    for (int i = 0; i < 14; ++i) {
        const int32_t before = d.BoxColor(i);
        d.cdColPic[std::size_t(i)]->Click();
        EXPECT_EQ(d.BoxColor(i), before) << i;
    }
    // Box 0 shows the colour of the current data set, so the key and the box must still agree
    // after the cancelled click.
    EXPECT_EQ(Par(d, "cd_ds_col0"), QString::number(d.BoxColor(0)));
    // A cancelled font writes the font it showed, Arial 12 for none.
    SetPar(d.ChartPars, QStringLiteral("cd_legend_font"), QString());
    d.cdFontButt[0]->Click();
    EXPECT_EQ(Par(d, "cd_legend_font"), QStringLiteral("False\rFalse\rArial\r12"));
    // The dialog hands its choice back through the reference and confirms it with true.
    FontSettings().ColourDialog = [](uint32_t& c) {
        c = 0x00FF00;
        return true;
    };
    d.cdColPic[1]->Click();
    EXPECT_EQ(Par(d, "cd_legend_back"), QString::number(0x00FF00));
}

// Opening a chart must not change it. A list that lacks the stored value shows no selection, and
// loading must not write that missing selection back over the key.
TEST_F(ChartSetupTest, StoredValuesTheListsDoNotHoldStayAsStored)
{
    QString pars = TwoSets();
    for (const auto& [k, v] : {std::pair<const char*, const char*>{"cd_type", "99"},
                               {"cd_legend_pos", "7"},
                               {"cd_maxval", "500"},
                               {"cd_pie_backstyle", "-3"},
                               {"cd_ds_op0", "12"},
                               {"cd_3d", "2"},
                               {"cd_pie_labsolid", "1"}})
        SetPar(pars, QString::fromLatin1(k), QString::fromLatin1(v));
    ChartSetupForm& d = Open(pars);
    // -1 means that no entry is selected; the key checked below still says 99.
    EXPECT_EQ(d.cdTypeList->ListIndex(), -1);
    // The same keys as above except cd_pie_labsolid, which is checked through its box instead.
    for (const auto& [k, v] : {std::pair<const char*, const char*>{"cd_type", "99"},
                               {"cd_legend_pos", "7"},
                               {"cd_maxval", "500"},
                               {"cd_pie_backstyle", "-3"},
                               {"cd_ds_op0", "12"},
                               {"cd_3d", "2"}})
        EXPECT_EQ(Par(d, k), QString::fromLatin1(v)) << k;
    // The solid-labels box loads the key stored files hold.
    EXPECT_EQ(d.cdCheck[17]->Value(), 1);
    // Character 7 is refused with its message and the key keeps its value.
    d.cdNameText->SetText(QStringLiteral("A") + QChar(7));
    EXPECT_EQ(Par(d, "cd_ds_name0"), QStringLiteral("Amount"));
    EXPECT_FALSE(messages_.isEmpty());
}

TEST_F(ChartSetupTest, ADataSetWhoseFormIsGoneShowsItsPanel)
{
    QString pars = TwoSets();
    // No form in the test database has this ID, so set 0 cannot be resolved while set 1 stays
    // usable.
    SetPar(pars, QStringLiteral("cd_ds_form0"), QStringLiteral("999"));
    ChartSetupForm& d = Open(pars);
    EXPECT_TRUE(d.NoDSPic->Visible());
    EXPECT_EQ(d.cdButt[4]->Caption(), QStringLiteral("???"));
    EXPECT_TRUE(d.PreviewState.SampleShown);
    EXPECT_TRUE(d.cdPic1->Visible());
    // Goes on to set 1, whose form exists. The panel must disappear and the argument list must be
    // filled again, with the field's ID as item data.
    d.cdButt[1]->Click();
    EXPECT_FALSE(d.NoDSPic->Visible());
    EXPECT_EQ(d.cdArgCombo->ItemData(d.cdArgCombo->ListIndex()), kWho);
    // The count entry comes first in the value list.
    EXPECT_EQ(d.cdValCombo->List(0), GetText(3320, 0));
    // Item data 0 marks the count, since it is no field's ID.
    EXPECT_EQ(d.cdValCombo->ItemData(0), 0);
}

TEST_F(ChartSetupTest, ASourceChoiceSettlesTheFormAndACancelKeepsTheSource)
{
    const int32_t folder = SalesFolder({{"Ann", "2025-01-10", "120"}});
    ChartSetupForm& d = Open(TwoSets());
    const QString before = Par(d, "cd_ds_src1");
    d.CurDS = 1;
    d.SetCurDS();
    sourceKind_.clear();  // cancelled
    d.cdButt[4]->Click();
    EXPECT_EQ(Par(d, "cd_ds_src1"), before);
    sourceKind_ = QStringLiteral("ffff9");
    sourceFolder_ = folder;
    // With the form set back to 0, the sales form expected below can only come from the chosen
    // source.
    SetPar(d.ChartPars, QStringLiteral("cd_ds_form1"), QStringLiteral("0"));
    d.cdButt[4]->Click();
    // The stored source joins the chosen kind and the folder's ID, so folder 12 would give "9 F
    // 12".
    EXPECT_EQ(Par(d, "cd_ds_src1"), QStringLiteral("9 F %1").arg(folder));
    EXPECT_EQ(Par(d, "cd_ds_form1"), QString::number(kSalesForm));
    EXPECT_FALSE(d.NoDSPic->Visible());
}

TEST_F(ChartSetupTest, TheFuzzCorpusOpensInTheDialog)
{
    const QDir corpus(QStringLiteral(ZYM_SOURCE_DIR "/tests/fuzz/corpus/chart"));
    const QStringList files = corpus.entryList(QDir::Files);
    // Without this, a missing or empty corpus folder would let the test pass with no file opened.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // As the fuzz target reads it: five bytes of size and flags, then "key=value" lines.
        const QByteArray bytes = f.readAll().mid(5);
        // The text ends at the first zero byte, and whatever follows it is ignored; without one,
        // all of the remaining bytes are used.
        const qsizetype nul = bytes.indexOf('\0');
        QString pars;
        for (const QString& line :
             QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul)).split(QLatin1Char('\n'))) {
            // Splits at the first equals sign, so "a=b=c" gives key "a" with value "b=c". Lines
            // with no equals sign, or with nothing before it, are skipped.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                SetPar(pars, line.left(eq), line.mid(eq + 1));
        }
        ChartSetupForm& d = Open(pars);
        // Selecting every tab makes each page show its controls with the odd values, not only the
        // page that opens first.
        for (int tab = 1; tab <= d.MainTab.Count(); ++tab)
            d.MainTab.SetSelectedItem(tab);
        EXPECT_TRUE(d.IsLoaded()) << name.toStdString();
    }
}

}  // namespace

namespace {

// Cancels the conditions page once it is shown.
void CancelConditionsPage()
{
    // Looks for the page after a short delay and queues itself again until the page is there, so
    // it can be called before the click that opens it.
    uitest::Later(
        [] {
            // The form may exist without being shown, so both the name and the visibility are
            // tested. The name is also what justifies the cast below.
            for (ui::Window* w : ui::Forms())
                if (w->Name() == QLatin1String("OptionsForm") && w->Visible()) {
                    uitest::Click(static_cast<OptionsForm*>(w)->CancelButt);
                    return;
                }
            CancelConditionsPage();
        },
        20);
}

TEST_F(ChartSetupTest, ACancelledConditionsPageLeavesTheFilter)
{
    ChartSetupForm& d = Open(TwoSets());
    std::vector<int16_t> stages;
    d.RedrawSpy = [&stages](int16_t s) { stages.push_back(s); };
    // Queued before the click, so the cancel is already waiting when the page opens.
    CancelConditionsPage();
    d.cdButt[5]->Click();
    EXPECT_EQ(Par(d, "cd_ds_filter0"), QString());
    EXPECT_EQ(d.cdButt[5]->Caption(), GetText(3400, 0));
    // Even a cancelled page asks for exactly one recompute, from stage 2; the filter key and the
    // button caption stay as they were.
    EXPECT_EQ(stages, std::vector<int16_t>{2});
}

}  // namespace
