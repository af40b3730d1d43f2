// Chart folders as a user meets them in the main window: each chart type drawn in the
// folder's pane, the date-range bar choosing and typing dates, a chart that cannot be
// computed, and the chart printed to a PDF file.
#include "chart_folders.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/root_element.h"
#include "engine/users/access_levels.h"
#include "grids/chart_data.h"
#include "windows/mainwin/root_chart.h"
#include "platform/draw/recording.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_date.h"
#include "platform/print/printer.h"
#include "reports/report_pdf.h"
#include "startup/font_settings.h"
#include "startup/text_table.h"
#include "support/log_in.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The fixture for the tests below. Each test builds its databases with MakeShop, opens one with
// Start and clicks a folder by name. It then reads the result from three places: the window's
// controls, RootChartState for the computed chart, and RootChartRecording for what was drawn.
class ChartSession : public ChartFolderSession {
protected:
    void SetUp() override
    {
        // The base class goes first, so the fixed clock is put on top of a session that is already
        // set up. Expected dates below are written out as constants and hold only for this day.
        UserSession::SetUp();
        // Today is 10 March 2025 for the date bar.
        vb::SetClock([] { return QDateTime(QDate(2025, 3, 10), QTime(12, 0)); });
    }
    // Undoes the settings in reverse order, with the base class last.
    void TearDown() override
    {
        vb::SetClock(nullptr);
        // An answerer may capture locals of its test by reference, as APrintThatFailsSaysSo does
        // with its flag, so it must not stay installed after the test body has ended.
        ui::SetPrintDialogAnswerer(nullptr);
        UserSession::TearDown();
    }

    // Gives a font in the text form that the chart's font keys hold. Only size and weight are set;
    // the rest stays as FontDef makes it.
    static QString FontText(int points, bool bold = false)
    {
        FontDef f;
        f.Size = int16_t(points);
        f.Bold = bold;
        return FontToText(f);
    }

    // "Sales" with six sales of three people over three months; a chart folder of each type
    // over them, a date chart by month in a user range, and one whose form is gone.
    QString MakeShop(const QString& file = QStringLiteral("shop.zym"))
    {
        // The new database is the one behind Model() until CloseMadeDatabase, so every ID below is
        // read while it is open. A test that needs two databases must pass different file names.
        const QString path = CreateDatabase(file);
        const FormDef& form = Model().Forms[0];
        // The form's first element takes the seller's name. The two fields added next take the
        // date and the amount of the sale.
        const int32_t who = form.Elements[0].ID;
        const int32_t when = AddTextField(QStringLiteral("When"), 3);
        const int32_t amount = AddTextField(QStringLiteral("Amount"), 2);
        const int32_t sales = AddFolder(kTopRootID, QStringLiteral("Sales"));
        std::vector<FieldValues> rows;
        // The sums the tests rely on: Ann 120 + 60 + 40 = 220, Bob 80 + 90 = 170, Cy 150, together
        // 540. Each of the three months has two sales, and no sale lies outside 2025. Changing a
        // row changes the expected texts, the month labels and the golden dumps.
        const std::tuple<const char*, const char*, const char*> data[] = {
            {"Ann", "2025-01-10", "120"}, {"Bob", "2025-01-20", "80"}, {"Ann", "2025-02-05", "60"},
            {"Cy", "2025-02-25", "150"},  {"Bob", "2025-03-03", "90"}, {"Ann", "2025-03-08", "40"}};
        for (const auto& [n, d, a] : data)
            rows.push_back({{who, QString::fromLatin1(n)},
                            {when, QString::fromLatin1(d)},
                            {amount, QString::fromLatin1(a)}});
        AddRecords(sales, form.ID, rows);
        // Both series read the same folder, which is named by its ID and not by its title.
        const QString source = QStringLiteral("09 F %1").arg(sales);
        const QString formId = QString::number(form.ID);
        // The keys shared by every chart here, with two series over the same sellers. Series 0
        // takes its values from the amount field; series 1 has no value field. The golden dumps
        // depend on these settings, so a changed colour, font or line width here calls for new
        // dumps.
        const QString common = Keys({{"cd_ds_n", "2"},
                                     {"cd_ds_form0", formId},
                                     {"cd_ds_src0", source},
                                     {"cd_ds_arg0", QString::number(who)},
                                     {"cd_ds_val0", QString::number(amount)},
                                     {"cd_ds_name0", "Amount"},
                                     {"cd_ds_col0", QString::number(draw::RGB(70, 120, 190))},
                                     {"cd_ds_form1", formId},
                                     {"cd_ds_src1", source},
                                     {"cd_ds_arg1", QString::number(who)},
                                     {"cd_ds_name1", "Sales"},
                                     {"cd_ds_col1", QString::number(draw::RGB(220, 120, 40))},
                                     {"cd_ds_lines1", "2"},
                                     {"cd_ds_linew0", "2"},
                                     {"cd_order", "-1"},
                                     {"cd_arglen", "20"},
                                     {"cd_maxval", "10"},
                                     {"cd_legend", "1"},
                                     {"cd_legend_back", QString::number(draw::RGB(255, 255, 255))},
                                     {"cd_legend_border", "1"},
                                     {"cd_legend_font", FontText(9)},
                                     {"cd_axis_fontx", FontText(9)},
                                     {"cd_axis_fonty", FontText(9)},
                                     {"cd_axis_valx", "1"},
                                     {"cd_axis_valy", "1"},
                                     {"cd_axis_formaty", "{value}"},
                                     {"cd_axis_drawx", "1"},
                                     {"cd_axis_drawy", "1"},
                                     {"cd_axis_tickx", "1"},
                                     {"cd_axis_ticky", "1"},
                                     {"cd_axis_titlex", "Seller"},
                                     {"cd_axis_tfontx", FontText(10, true)},
                                     {"cd_plot_hgrid", "1"},
                                     {"cd_plot_hgridc", QString::number(draw::RGB(215, 215, 215))},
                                     {"cd_plot_edge", "1"},
                                     {"cd_plot_edgec", QString::number(draw::RGB(150, 150, 150))},
                                     {"cd_label", "1"},
                                     {"cd_label_font", FontText(8)},
                                     {"cd_pie_size", "70"},
                                     {"cd_pie_format", "{label}: {value} ({percent|0}%)"},
                                     {"cd_pie_font", FontText(10)},
                                     {"cd_pie_location", "1"},
                                     {"cd_pie_line", "1"},
                                     {"cd_pie_backstyle", "3"}});
        // Nine folders, "Chart 0" to "Chart 8", differ in cd_type and, for two types, in the 3D
        // keys. The number in the name is the type, which is how the tests find them.
        for (int type = 0; type <= 8; ++type) {
            // A fresh copy in each round, so that the 3D keys set for type 0 do not carry over to
            // type 1.
            QString chart = common;
            SetPar(chart, QStringLiteral("cd_type"), QString::number(type));
            if (type == 0 || type == 7) {
                SetPar(chart, QStringLiteral("cd_3d"), QStringLiteral("1"));
                SetPar(chart, QStringLiteral("cd_3dval"), QStringLiteral("5"));
            }
            SetChart(AddFolder(kTopRootID, QStringLiteral("Chart %1").arg(type)), chart);
        }
        // Starts from the same keys and overrides some. The series count drops to 1, so the keys
        // of series 1 stay in the text but are outside the count. The argument of series 0 changes
        // from the seller to the date, which groups the sales by time.
        QString dated = common;
        for (const auto& [k, v] : {std::pair<const char*, QString>{"cd_ds_n", "1"},
                                   {"cd_ds_arg0", QString::number(when)},
                                   {"cd_date", "1"},
                                   {"cd_date_interval", "1"},
                                   {"cd_date_user", "1"},
                                   {"cd_legend_pos", "2"},
                                   {"cd_plot_back", "1"},
                                   {"cd_plot_backg", "1"},
                                   {"cd_plot_backc", QString::number(draw::RGB(255, 255, 255))},
                                   {"cd_plot_backgc", QString::number(draw::RGB(210, 225, 245))}})
            SetPar(dated, QString::fromLatin1(k), v);
        SetChart(AddFolder(kTopRootID, QStringLiteral("By month")), dated);
        // Only the form of series 0 is replaced, by an ID that no form here has; series 1 keeps a
        // valid one. One bad series is therefore enough to make the whole chart fail.
        QString broken = common;
        SetPar(broken, QStringLiteral("cd_ds_form0"), QStringLiteral("999"));
        SetChart(AddFolder(kTopRootID, QStringLiteral("Broken")), broken);
        // The file has to be closed here, because the test opens it afterwards through Start as a
        // user would.
        CloseMadeDatabase();
        return path;
    }

    // The texts of the drawing as it is now, returned by value. A test must call this again after
    // each change, and a list kept from before does not follow the pane.
    static QStringList ShownTexts() { return RootChartRecording().Texts(); }
};

TEST_F(ChartSession, EachTypeIsDrawnInTheFoldersPane)
{
    ASSERT_TRUE(Start(MakeShop()));
    MainForm& w = MainWindow();
    for (int type = 0; type <= 8; ++type) {
        // Adds the type to each failure message, since all nine rounds run the same checks.
        SCOPED_TRACE(type);
        ASSERT_TRUE(ClickFolder(QStringLiteral("Chart %1").arg(type)));
        EXPECT_TRUE(w.RootChartPic.Visible());
        EXPECT_FALSE(w.RootChartButt(0).Visible());  // no date range, no bar
        const QStringList texts = ShownTexts();
        // Type 4 writes its labels through cd_pie_format. Ann has 220 of 540, which is 40.7
        // percent and shows as 41 with no decimals. It gets a check of its own because the name
        // stands inside a longer text, where a search for "Ann" alone in the list would find
        // nothing.
        if (type == 4) {
            EXPECT_TRUE(texts.contains(QStringLiteral("Ann: 220 (41%)")))
                << texts.join(QLatin1Char('|')).toStdString();
        } else {
            // The other types show the three sellers, both series names from the legend and the
            // title of the x axis, each as a separate text.
            for (const char* t : {"Ann", "Bob", "Cy", "Amount", "Sales", "Seller"})
                EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
        }
        const QString name = QStringLiteral("chart-folder-type-%1").arg(type);
        uitest::Capture(w, name);
        const QString dump = RootChartRecording().Dump();
        // Golden writes the actual dump to the output folder before it reads the stored one. A
        // missing golden file gives an empty string, so a new chart type fails here but leaves its
        // dump ready to be compared.
        EXPECT_EQ(dump, Golden(name, dump)) << "actual dump in " << ZYM_TEST_OUTPUT_DIR;
    }
    ExpectQuietSession();
}

TEST_F(ChartSession, TheDateBarChoosesTheRangeAndTheChartRedraws)
{
    // The folder is clicked only if the program has started, because && stops at the first false.
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("By month")));
    MainForm& w = MainWindow();
    ASSERT_TRUE(RootChartState().UserRange);
    EXPECT_TRUE(w.RootChartButt(0).Visible());
    // Nothing has been typed yet, so there is no new range to apply.
    EXPECT_FALSE(w.RootChartButt(0).Enabled());
    // The first range: the 30 days up to today, so February (its 15th), not yet March.
    EXPECT_EQ(w.RootChartText(0).Text(), ChartDateText(vb::DateSerial(2025, 2, 8)));
    // The sales of 3 and 8 March lie within the 30 days, yet March gets no label, because its 15th
    // comes after today.
    EXPECT_EQ(RootChartState().Labels, QStringList{"Feb, 2025"});
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Feb, 2025")));
    uitest::Capture(w, QStringLiteral("chart-folder-date-bar"));

    // One row of the table: the index in the combo box, the two dates the boxes must show
    // afterwards, and the labels of the chart.
    struct Case {
        int choice;
        QDate first, last;
        QStringList months;
    };
    // Labels appear only for months up to the last sale: choice 8 covers all of 2025 and choice 9
    // some 1500 years, yet both give January to March. Choice 6 covers 2024, which has no sales,
    // and leaves one empty label and not an empty list, hence {""}.
    const Case cases[] = {
        // Each range widened to whole months when drawn.
        {9, {1000, 1, 1}, {2500, 1, 31}, {"Jan, 2025", "Feb, 2025", "Mar, 2025"}},
        {5, {2025, 2, 1}, {2025, 2, 28}, {"Feb, 2025"}},
        {7, {2025, 3, 1}, {2025, 3, 31}, {"Mar, 2025"}},
        {1, {2025, 3, 1}, {2025, 3, 31}, {"Mar, 2025"}},
        {8, {2025, 1, 1}, {2025, 12, 31}, {"Jan, 2025", "Feb, 2025", "Mar, 2025"}},
        {6, {2024, 1, 1}, {2024, 12, 31}, {""}},
        {2, {2025, 2, 1}, {2025, 3, 31}, {"Feb, 2025", "Mar, 2025"}},
        {3, {2025, 1, 1}, {2025, 3, 31}, {"Jan, 2025", "Feb, 2025", "Mar, 2025"}},
        {4, {2025, 3, 1}, {2025, 3, 31}, {"Mar, 2025"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        uitest::ChooseItem(w.RootChartCombo(0), 0);  // so that each choice is a change
        uitest::ChooseItem(w.RootChartCombo(0), c.choice);
        uitest::Pump();
        // With a ready-made range the boxes only display the dates, and there is nothing for the
        // button to apply.
        EXPECT_FALSE(w.RootChartText(0).Enabled());
        EXPECT_FALSE(w.RootChartButt(0).Enabled());
        QStringList months;
        for (const QString& t : RootChartState().Labels)
            months << t;
        EXPECT_EQ(months, c.months);
        {
            // The expected text goes through ChartDateText as well, so the check does not depend
            // on how dates are written.
            EXPECT_EQ(w.RootChartText(0).Text(),
                      ChartDateText(vb::DateSerial(c.first.year(), c.first.month(), c.first.day())));
            EXPECT_EQ(w.RootChartText(1).Text(),
                      ChartDateText(vb::DateSerial(c.last.year(), c.last.month(), c.last.day())));
        }
        // True for choice 6 alone. The flag must also be false for the others, which shows that it
        // is cleared when a range with sales follows an empty one.
        EXPECT_EQ(RootChartState().RangeEmpty, c.months == QStringList{""});
        if (RootChartState().RangeEmpty) {
            EXPECT_TRUE(ShownTexts().contains(GetText(3435, 0)));
            uitest::Capture(w, QStringLiteral("chart-folder-empty-range"));
        }
    }

    // Typed dates: only choice 0 opens the boxes; a text that is no date changes nothing.
    uitest::ChooseItem(w.RootChartCombo(0), 0);
    // Stops the test here if the boxes are still locked, since the typing below would prove
    // nothing.
    ASSERT_TRUE(w.RootChartText(0).Enabled());
    const QString from = RootChartState().DateFrom;
    // The box is emptied first so that the typed text is all it holds.
    w.RootChartText(0).SetText(QString());
    uitest::Type(w.RootChartText(0), QStringLiteral("no date"));
    // The accepted date lives in the state, apart from the text in the box, so a bad text leaves
    // it as it was.
    EXPECT_EQ(RootChartState().DateFrom, from);
    EXPECT_FALSE(w.RootChartButt(0).Enabled());
    w.RootChartText(0).SetText(QString());
    uitest::Type(w.RootChartText(0), QStringLiteral("2025-02-10"));
    w.RootChartText(1).SetText(QString());
    uitest::Type(w.RootChartText(1), QStringLiteral("2025-02-12"));
    // Both boxes now hold dates, so the range can be applied. It takes effect with the click that
    // follows.
    EXPECT_TRUE(w.RootChartButt(0).Enabled());
    uitest::Click(w.RootChartButt(0));
    uitest::Pump();
    // Month widening: 1 February to 28 February.
    EXPECT_EQ(w.RootChartText(0).Text(), ChartDateText(vb::DateSerial(2025, 2, 1)));
    EXPECT_EQ(w.RootChartText(1).Text(), ChartDateText(vb::DateSerial(2025, 2, 28)));
    // Neither February sale, on the 5th and the 25th, falls within the typed 10 to 12 February.
    // The month is drawn all the same, because the range was widened before the sales were picked.
    EXPECT_EQ(RootChartState().Labels, QStringList{"Feb, 2025"});
    // The range has been applied, so the button goes off again until another date is typed.
    EXPECT_FALSE(w.RootChartButt(0).Enabled());
    // A double click brings back the date last accepted.
    w.RootChartText(0).SetText(QStringLiteral("garbage"));
    uitest::DblClick(w.RootChartText(0));
    // The date restored is the widened 1 February, not the 10 February that was typed.
    EXPECT_EQ(w.RootChartText(0).Text(), ChartDateText(vb::DateSerial(2025, 2, 1)));
    uitest::Capture(w, QStringLiteral("chart-folder-typed-dates"));
    ExpectQuietSession();
}

// The range chosen in one database's chart is that database's: the next database opened in the
// same run shows its chart over the first range, the 30 days up to today.
TEST_F(ChartSession, ARangeChosenInOneDatabaseIsNotTheNextOnes)
{
    // Made before the program starts, because MakeShop works on the same Model() that the running
    // program uses. The file name differs from the default one, which the first database takes.
    const QString second = MakeShop(QStringLiteral("second.zym"));
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("By month")));
    MainForm& w = MainWindow();
    const QString firstFrom = ChartDateText(vb::DateSerial(2025, 2, 8));
    ASSERT_EQ(w.RootChartText(0).Text(), firstFrom);
    uitest::ChooseItem(w.RootChartCombo(0), 8);
    uitest::Pump();
    // Makes sure the range really moved away from the first one. Without this the checks on the
    // second database would pass even if nothing had been chosen.
    ASSERT_EQ(RootChartState().Labels, QStringList({"Jan, 2025", "Feb, 2025", "Mar, 2025"}));

    // The answer must be in place before the click, as the menu command asks for the file while it
    // runs.
    uitest::FileDialogAnswers files({second});
    uitest::Click(w.mnuFile2(1));
    ASSERT_EQ(Model().DatabaseNow.FilePath, second);
    // Both databases are built by the same steps, so this folder has the same title as the one
    // just left. The range must not be carried over on that ground.
    ASSERT_TRUE(ClickFolder(QStringLiteral("By month")));
    EXPECT_EQ(w.RootChartText(0).Text(), firstFrom);
    // The upper end is today, unwidened, as in a first opening.
    EXPECT_EQ(w.RootChartText(1).Text(), ChartDateText(vb::DateSerial(2025, 3, 10)));
    EXPECT_EQ(RootChartState().Labels, QStringList{"Feb, 2025"});
    // The choice in the combo box must go back too, not just the dates. Otherwise the bar would
    // name choice 8 above a 30-day range.
    EXPECT_EQ(w.RootChartCombo(0).ListIndex(), 0);
    EXPECT_TRUE(w.RootChartText(0).Enabled());
    uitest::Capture(w, QStringLiteral("chart-folder-next-database"));
    ExpectQuietSession();
}

TEST_F(ChartSession, AChartThatCannotBeComputedShowsWhy)
{
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("Broken")));
    MainForm& w = MainWindow();
    // The state marks the failure with this flag, although the folder's pane draws the reason and
    // not the sample.
    EXPECT_TRUE(RootChartState().SampleShown);
    // The texts are joined because a message can be drawn in several pieces. For the same reason
    // two of the checks below compare only the first ten characters.
    const QString shown = ShownTexts().join(QLatin1Char(' '));
    EXPECT_TRUE(shown.contains(GetText(3430, 2))) << shown.toStdString();
    // The star in the message is replaced by 1: the message counts series from one, while the keys
    // count from zero.
    EXPECT_TRUE(shown.contains(ReplaceStar(GetText(3420, 0), 1.0).left(10))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(GetText(3430, 3).left(10))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Tom")));  // no sample in the folder view
    EXPECT_FALSE(w.RootChartButt(0).Visible());
    uitest::Capture(w, QStringLiteral("chart-folder-failed"));
    // Another folder's chart afterwards draws afresh.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart 0")));
    // The failure must not outlast its folder: the flag is cleared and real sellers are drawn.
    EXPECT_FALSE(RootChartState().SampleShown);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ann")));
}

TEST_F(ChartSession, PrintingWritesThePdfOfTheChart)
{
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("Chart 0")));
    // Taken before the pages are made, so that it holds what the pane showed and not anything the
    // printing may draw.
    const QStringList screen = ShownTexts();
    // The printed page holds the chart's primitives over nine tenths of the page width.
    const QSizeF a4 = PaperTwips(draw::vbPRPSA4, draw::vbPRORPortrait);
    ReportPages pages = RootChartPages(a4.width(), a4.height());
    // A reference into pages, which therefore has to live as long as page is used.
    const draw::Recording& page = pages.Page(0);
    for (const char* t : {"Ann", "Bob", "Cy", "Amount", "Sales", "Seller"}) {
        EXPECT_TRUE(screen.contains(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(page.Texts().contains(QString::fromLatin1(t))) << t;
    }
    // The next line reads the first item, so an empty page must stop the test here.
    ASSERT_FALSE(page.Items().empty());
    const QRect chart = page.Items()[0].rect;  // the chart's white ground
    EXPECT_EQ(chart.topLeft(), QPoint(0, 0));
    // The rectangle has whole numbers, so a difference of 1 is allowed for rounding.
    EXPECT_NEAR(chart.width(), 0.9 * page.PageSize().width(), 1);
    // The chart keeps the 4 to 3 shape of 1600 x 1200. On a page 1000 wide it would be 900 wide
    // and 675 high.
    EXPECT_NEAR(chart.height(), 0.75 * 0.9 * page.PageSize().width(), 1);
    // Fonts grew as at 1600 x 1200: 9 points become 21 of the chart's own pixels, scaled
    // with the chart onto the page.
    const draw::Primitive* ann = page.FindText(QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    // How far the chart was scaled: a chart 3200 wide on the page gives 2 page pixels for each of
    // its own.
    const double pagePixelsPerChartPixel = chart.width() / 1600.0;
    // Works the scaling backwards. The recorded size times page resolution over screen resolution
    // is the size in page pixels, and dividing by the ratio gives the chart's own pixels. With a
    // ratio of 2, a size of 42 page pixels would come back as 21.
    EXPECT_NEAR(page.FontOf(*ann).size * page.Dpi() / draw::kScreenDpi / pagePixelsPerChartPixel, 21, 0.01);

    // Through the File menu, the print dialog answered with a file.
    EXPECT_TRUE(PrintedToPdf(QStringLiteral("chart-folder-print")));
    const QString pdf = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/chart-folder-print.pdf");
    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    // Returning false stands for the Cancel button. The file from the print before was removed
    // above, so one found afterwards could only come from this second print.
    ui::SetPrintDialogAnswerer([](ui::PrintDialogRequest&) { return false; });
    uitest::Click(MainWindow().mnuPrint);
    EXPECT_FALSE(QFile::exists(pdf));
}

// File > Print of a chart on a printer the print dialog names but the system does not have:
// the user is told that nothing was printed.
TEST_F(ChartSession, APrintThatFailsSaysSo)
{
    // The printer state is reset and the system's lists are replaced before the start, so that the
    // session does not depend on the printers of the machine running the test.
    draw::ResetPrinterForTests();
    draw::SystemPrinterNames() = [] { return QStringList(); };
    draw::SystemDefaultPrinter() = [] { return QString(); };
    ASSERT_TRUE(Start(MakeShop()) && ClickFolder(QStringLiteral("Chart 0")));
    bool asked = false;
    // The request is changed in place: printing to a file is switched off and a printer is named
    // that the empty list does not contain. Returning true accepts the dialog.
    ui::SetPrintDialogAnswerer([&](ui::PrintDialogRequest& r) {
        asked = true;
        r.printToFile = false;
        r.printerName = QStringLiteral("Office");
        return true;
    });
    uitest::Click(MainWindow().mnuPrint);
    uitest::Pump();
    // Shows that the dialog was reached, so the message below belongs to the failed print and not
    // to a command that stopped earlier.
    ASSERT_TRUE(asked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(767, 0));
    // The message and the events have been checked and are taken off their lists as expected ones.
    messages.clear();
    EXPECT_TRUE(HasEvent(QStringLiteral("warning"), QStringLiteral("The folder was not printed")));
    events.clear();
}

TEST_F(ChartSession, APrintSaysWhatThePaneSaysWhenThereIsNoChartToShow)
{
    ASSERT_TRUE(Start(MakeShop()));
    MainForm& w = MainWindow();
    const QSizeF a4 = PaperTwips(draw::vbPRPSA4, draw::vbPRORPortrait);
    // Builds the pages anew on each call, so it reflects the folder and range chosen at that
    // moment. The joined text is returned by value and outlives the pages.
    const auto printedTexts = [&] {
        ReportPages pages = RootChartPages(a4.width(), a4.height());
        return pages.Page(0).Texts().join(QLatin1Char(' '));
    };
    // A chart whose data cannot be computed: the paper tells why and shows no made-up sample.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Broken")));
    // The state does hold a sample here, which is what makes the check for its names on paper
    // meaningful.
    ASSERT_TRUE(RootChartState().SampleShown);
    const QString failed = printedTexts();
    EXPECT_TRUE(failed.contains(GetText(3430, 2))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(ReplaceStar(GetText(3420, 0), 1.0).left(10))) << failed.toStdString();
    for (const char* sample : {"Tom", "Bill", "Mary"})
        EXPECT_FALSE(failed.contains(QString::fromLatin1(sample))) << sample;
    // A failed chart still prints: the page with the explanation is written as a file.
    EXPECT_TRUE(PrintedToPdf(QStringLiteral("chart-folder-print-failed")));

    // A range without records: the paper says so as the pane does.
    ASSERT_TRUE(ClickFolder(QStringLiteral("By month")));
    uitest::ChooseItem(w.RootChartCombo(0), 6);  // last year: no sales
    uitest::Pump();
    // Confirms that the range is really empty before the paper is compared with the pane.
    ASSERT_TRUE(RootChartState().RangeEmpty);
    ASSERT_TRUE(ShownTexts().contains(GetText(3435, 0)));
    const QString empty = printedTexts();
    EXPECT_TRUE(empty.contains(GetText(3435, 0))) << empty.toStdString();
    EXPECT_TRUE(PrintedToPdf(QStringLiteral("chart-folder-print-empty-range")));
    ExpectQuietSession();
}

// A chart folder the user's group may not see shows the no-access panel, not its chart, even
// right after a chart the user may see; File > Print does not put it on paper either.
TEST_F(ChartSession, AChartTheUserMayNotSeeIsNeitherShownNorPrinted)
{
    const QString path = MakeShop();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart 1")));
    // The ID is read while the folder is the current one, because the rights are changed later
    // through it.
    const int32_t secretID = Model().RootNow.ID;
    // Moves to another folder, so that the one rewritten below is not the one on show.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart 0")));
    // The group of the user who logs in next gets no access to it.
    RootData secret;
    // The folder is loaded whole and saved back, so its chart keys stay and only the access keys
    // are added. It is still a complete chart folder, and a missing chart can be put down to the
    // rights.
    LoadRootEl(secretID, secret, 0, true);
    SetPar(secret.Params, QStringLiteral("!c"), QStringLiteral("1"));
    SetPar(secret.Params, QStringLiteral("!g1"), QStringLiteral("0"));
    SaveRootEl(secretID, secret, false);
    // The new start reads the rights from the file, as they would be met in a later session.
    ASSERT_TRUE(QuitAndStartAgain(path));
    LogInGroupUser(31, 1, 2);
    // Comes after the login and before the first click, so that access to the folders is judged
    // for the user now logged in.
    ResetAccessLevels();
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart 0")));
    // The user may see charts in general. It also leaves a drawn chart in the pane, which the next
    // folder has to hide.
    EXPECT_TRUE(w.RootChartPic.Visible());

    ASSERT_TRUE(ClickFolder(QStringLiteral("Chart 1")));
    uitest::Pump();
    EXPECT_FALSE(w.RootChartPic.Visible());
    Look(QStringLiteral("chart_no_access"));
    const QString pdf = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/chart-no-access-print.pdf");
    // The print must fail as well as the display: the last chart drawn was one this user may see,
    // and it must not reach the paper under the closed folder either.
    EXPECT_FALSE(PrintedToPdf(QStringLiteral("chart-no-access-print")));
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
