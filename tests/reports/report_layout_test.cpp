// The report run laid out into columns and pages, on areas of fixed heights:
// each area holds one text element as high as the area is meant to measure.
#include "common/param_string.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"
#include "reports/text_drawing.h"
#include "startup/message_box.h"
#include "support/kept_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Flags = std::vector<int32_t>;

class ReportLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(LoadEnglishTexts());
        ReportText().CharWidth = 100;
        ReportText().RowHeight = 240;
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return int32_t(kMsgNo);
        };
        SetPar(Style().Pars, QStringLiteral("width"), QStringLiteral("10000"));
    }
    void TearDown() override { ResetAllModuleState(); }

    static ReportStyle& Style() { return ReportRun().CurrentStyle; }
    static void Key(const char* key, const char* value)
    {
        SetPar(Style().Pars, QLatin1String(key), QLatin1String(value));
    }
    // The area of the role holds one element of that height, captioned with the
    // role.
    static void Area(int role, int32_t height, int32_t top = 0)
    {
        Style().AreaIDs[size_t(role)] = 10 + role;
        ReportArea& a = ReportRun().CurrentAreas[size_t(role)];
        a.ID = 10 + role;
        const int n = a.ElementCount;
        AddElement(a, n);
        a.ElementCount = int16_t(n + 1);
        ReportElement& e = a.Elements[size_t(n)];
        e.Kind = kReportText;
        e.Left = 0;
        e.Top = top;
        e.Width = 900;
        e.Height = height - top;
        SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("area%1").arg(role));
    }
    // n records, with their group flags (0 when not given).
    static void Records(int32_t n, Flags flags = {})
    {
        ReportRunState& run = ReportRun().Run;
        run.RecordCount = n;
        run.RecordIDs.assign(size_t(n) + 1, 0);
        flags.resize(size_t(n) + 1, 0);
        run.GroupFlags = flags;
    }
    void Layout(int32_t pageHeight)
    {
        canvas_ = std::make_unique<PageCanvas>(&rec_, 11900, pageHeight, true);
        RunReport(*canvas_, pageHeight);
    }
    static const ReportRunState& R() { return ReportRun().Run; }
    static std::vector<int32_t> Firsts()
    {
        return {R().ColumnFirstRecord.begin(), R().ColumnFirstRecord.begin() + std::max(R().ColumnCount, 0)};
    }
    static std::vector<int32_t> Counts()
    {
        return {R().ColumnRecordCount.begin(), R().ColumnRecordCount.begin() + std::max(R().ColumnCount, 0)};
    }
    static std::vector<int32_t> Tops()
    {
        return {R().RecordTops.begin(), R().RecordTops.begin() + R().RecordCount};
    }
    // Page p drawn: the tops (twips) of the record area's texts, in drawing
    // order.
    std::vector<int> DrawnTops(int32_t p, int32_t pageHeight, int role = kRecordArea)
    {
        draw::Recording rec;
        PageCanvas page(&rec, 11900, pageHeight, true);
        Renderer().CurrentPage = p;
        DrawReportPage(page, p, true, pageHeight);
        std::vector<int> tops;
        for (const draw::Primitive* t : rec.OfKind(draw::Prim::Text))
            if (rec.Text(*t) == QStringLiteral("area%1").arg(role))
                tops.push_back(t->rect.top() * 2);
        return tops;
    }

    draw::Recording rec_;
    std::unique_ptr<PageCanvas> canvas_;
    QStringList messages_;
};

TEST_F(ReportLayoutTest, FiveRecordsAPageInOneColumn)
{
    Area(kRecordArea, 1000);
    Records(12);
    Layout(5500);
    EXPECT_EQ(R().PageCount, 3);
    EXPECT_EQ(R().ColumnCount, 3);
    EXPECT_EQ(Firsts(), (std::vector<int32_t>{0, 5, 10}));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{5, 5, 2}));
    EXPECT_EQ(R().RecordTops[5], 0);
    EXPECT_EQ(R().RecordTops[4], 4000);
    EXPECT_TRUE(R().EqualHeights);
    EXPECT_EQ(DrawnTops(1, 5500), (std::vector<int>{0, 1000, 2000, 3000, 4000}));
}

TEST_F(ReportLayoutTest, ColumnsPagesAndTitles)
{
    struct Case {
        const char* name;
        const char* cols;  // col_n
        bool titlePage;
        int32_t inlineTitle;  // height of an inline title, 0 none
        bool oneRecordAColumn;
        int32_t records;
        int32_t columns, pages;
        std::vector<int32_t> firsts;
    };
    const std::vector<Case> cases = {
        // Columns 1 and 2 are on page 1, column 3 on page 2.
        {"two columns, title page", "1", true, 0, false, 15, 4, 3, {0, 0, 5, 10}},
        {"two columns, title page, full page", "1", true, 0, false, 10, 3, 2, {0, 0, 5}},
        // Both columns of page 0 start below the inline title.
        {"inline title 800", "1", false, 800, false, 13, 3, 2, {0, 4, 8}},
        {"one record a column, three columns", "2", false, 0, true, 7, 7, 3, {0, 1, 2, 3, 4, 5, 6}},
        // A damaged column count still gives one column.
        {"col_n -0.7", "-0.7", false, 0, false, 6, 2, 2, {0, 5}},
        {"col_n -20", "-20", false, 0, false, 6, 2, 2, {0, 5}},
        {"col_n 2.5 rounds to 2", "2.5", false, 0, false, 6, 2, 1, {0, 5}},
        // The one is added before the rounding: 0.5 + 1 makes two columns on one page.
        {"col_n 0.5 gives two columns", "0.5", false, 0, false, 6, 2, 1, {0, 5}},
    };
    for (const Case& c : cases) {
        ResetAllModuleState();
        SetPar(Style().Pars, QStringLiteral("width"), QStringLiteral("10000"));
        Key("col_n", c.cols);
        Key("title_as_front", c.titlePage ? "1" : "0");
        Key("one_rec_per_page", c.oneRecordAColumn ? "1" : "0");
        Area(kRecordArea, 1000);
        if (c.titlePage || c.inlineTitle)
            Area(kTitleArea, c.titlePage ? 2000 : c.inlineTitle);
        Records(c.records);
        Layout(5000);
        EXPECT_EQ(R().ColumnCount, c.columns) << c.name;
        EXPECT_EQ(R().PageCount, c.pages) << c.name;
        std::vector<int32_t> firsts = Firsts();
        if (c.titlePage && !firsts.empty())
            firsts[0] = 0;  // the title page's column holds no record
        EXPECT_EQ(firsts, c.firsts) << c.name;
    }
}

TEST_F(ReportLayoutTest, AnInlineTitleMovesOnlyTheFirstPagesColumns)
{
    Key("col_n", "1");
    Area(kRecordArea, 1000);
    Area(kTitleArea, 800);
    Records(13);
    Layout(5000);
    EXPECT_EQ(Tops(), (std::vector<int32_t>{800, 1800, 2800, 3800, 800, 1800, 2800, 3800, 0, 1000, 2000, 3000,
                                            4000}));
    // Drawn: the title on top of the body, the records below it in both columns.
    EXPECT_EQ(DrawnTops(0, 5000, kTitleArea), (std::vector<int>{0}));
    EXPECT_EQ(DrawnTops(0, 5000), (std::vector<int>{800, 1800, 2800, 3800, 800, 1800, 2800, 3800}));
}

TEST_F(ReportLayoutTest, EveryGroupStartsAColumnAlsoAGroupOfOne)
{
    Key("each_group_on_new_page", "1");
    Area(kRecordArea, 1000);
    Records(6, {2, 1, 4, 6, 2, 4});
    Layout(10000);
    EXPECT_EQ(Firsts(), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(R().PageCount, 3);
    // Without the key the groups run on.
    Key("each_group_on_new_page", "0");
    Layout(10000);
    EXPECT_EQ(R().PageCount, 1);
}

TEST_F(ReportLayoutTest, ARecordTallerThanTheBodyIsSplitIntoOverlappingPieces)
{
    // A red box 100 below the record's top, down to its end at 12000.
    Area(kRecordArea, 12000, 100);
    SetPar(ReportRun().CurrentAreas[kRecordArea].Elements[0].Pars, QStringLiteral("bkcol"),
           QStringLiteral("255"));
    Records(1);
    Layout(5000);
    // rest 4700, pieces Int(7300 / 4700) + 1 = 2: its own column and two more.
    EXPECT_EQ(R().ColumnCount, 3);
    EXPECT_EQ(R().PageCount, 3);
    EXPECT_EQ(Firsts(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_FALSE(R().EqualHeights);
    // Each piece goes 4700 further into the record; the later ones start below the 300 twips
    // the piece before already showed, and the body's end cuts each.
    const std::vector<std::pair<int, int>> boxes = {{100, 5000}, {300, 5000}, {300, 2600}};
    for (int32_t p = 0; p < 3; ++p) {
        draw::Recording rec;
        PageCanvas page(&rec, 11900, 5000, true);
        DrawReportPage(page, p, true, 5000);
        std::vector<std::pair<int, int>> red;
        for (const draw::Primitive& prim : rec.Items())
            if (prim.filled && prim.fill == 255)
                red.emplace_back(prim.rect.top() * 2, (prim.rect.bottom() + 1) * 2);
        ASSERT_EQ(red.size(), 1u) << p;
        EXPECT_NEAR(red[0].first, boxes[size_t(p)].first, 2) << p;
        EXPECT_NEAR(red[0].second, boxes[size_t(p)].second, 2) << p;
        EXPECT_FALSE(Renderer().RecordSplit) << "reset after the page";
    }
}

// A record split over pages that starts at the top of the body keeps the row at its very top:
// only the later pieces leave out the rows at the body's top, which the piece before showed.
TEST_F(ReportLayoutTest, ASplitRecordAtTheTopOfTheBodyKeepsItsFirstRow)
{
    Area(kRecordArea, 12000);
    Records(2);
    Layout(5000);
    ASSERT_EQ(R().PageCount, 6);
    const std::vector<std::vector<int>> tops = {{0}, {}, {}, {0}, {}, {}};
    for (int32_t p = 0; p < R().PageCount; ++p)
        EXPECT_EQ(DrawnTops(p, 5000), tops[size_t(p)]) << "page " << p;
}

// A page written for good lets go of its records' texts, but for a record the next page
// carries on; the texts asked again are computed again.
TEST_F(ReportLayoutTest, APageDoneLetsGoOfTheTextsOfItsRecordsOnly)
{
    struct Case {
        const char* name;
        int32_t recordHeight, records;
        bool titlePage;
        int32_t page;
        std::vector<int32_t> forgotten;
    };
    const std::vector<Case> cases = {
        {"first page of five records", 1000, 12, false, 0, {0, 1, 2, 3, 4}},
        {"last page", 1000, 12, false, 2, {10, 11}},
        {"a title page of its own", 1000, 12, true, 0, {}},
        {"after the title page", 1000, 12, true, 1, {0, 1, 2, 3, 4}},
        // The record's second piece is on the next page: its texts stay for it.
        {"a record split over pages", 12000, 2, false, 0, {}},
        {"its last piece", 12000, 2, false, 2, {0}},
    };
    for (const Case& c : cases) {
        ResetAllModuleState();
        SetPar(Style().Pars, QStringLiteral("width"), QStringLiteral("10000"));
        Key("title_as_front", c.titlePage ? "1" : "0");
        Area(kRecordArea, c.recordHeight);
        if (c.titlePage)
            Area(kTitleArea, 2000);
        Records(c.records);
        Layout(5500);
        ReportRunState& run = ReportRun().Run;
        ChartData().SkipRecordTexts = true;
        run.RecordTextSlots = 2;
        run.RecordTexts.assign(size_t(c.records) * 2, QStringLiteral("kept"));
        run.RecordTextsReady.assign(size_t(c.records), 1);
        ReportPages pages = CurrentReportPages(11900, 5500);
        pages.Done(c.page);
        std::vector<int32_t> forgotten;
        for (int32_t r = 0; r < c.records; ++r) {
            if (!run.RecordTextsReady[size_t(r)]) {
                forgotten.push_back(r);
                EXPECT_TRUE(run.RecordTexts[size_t(r) * 2].isEmpty()) << c.name << r;
            } else {
                EXPECT_EQ(run.RecordTexts[size_t(r) * 2], QStringLiteral("kept")) << c.name << r;
            }
        }
        EXPECT_EQ(forgotten, c.forgotten) << c.name;
        if (!c.forgotten.empty()) {
            RecordTextsOf(c.forgotten.front());
            EXPECT_TRUE(run.RecordTextsReady[size_t(c.forgotten.front())]) << c.name << ": computed again";
        }
    }
}

TEST_F(ReportLayoutTest, ASummaryThatDoesNotFitGetsAPageOfItsOwn)
{
    Area(kRecordArea, 1000);
    Area(kSummaryArea, 1500);
    Records(5);
    Layout(5500);
    EXPECT_EQ(R().PageCount, 2);
    EXPECT_EQ(R().ColumnCount, 2);
    EXPECT_EQ(R().ColumnRecordCount[1], 0);
    EXPECT_EQ(R().SummaryTop, 0);
    EXPECT_TRUE(DrawnTops(1, 5500).empty());
    EXPECT_EQ(DrawnTops(1, 5500, kSummaryArea), (std::vector<int>{0}));
    EXPECT_TRUE(DrawnTops(0, 5500, kSummaryArea).empty());
    // Below records that leave room it follows them on the last page.
    Records(3);
    Layout(5500);
    EXPECT_EQ(R().PageCount, 1);
    EXPECT_EQ(R().SummaryTop, 3000);
    EXPECT_EQ(DrawnTops(0, 5500, kSummaryArea), (std::vector<int>{3000}));
}

// The summary after a record split over pages goes below the record's last piece: on the
// last page that piece reaches h - rest - (pieces - 1) x (B - 300), or h - rest when the record
// takes two pieces in all.
TEST_F(ReportLayoutTest, TheSummaryFollowsTheLastPieceOfASplitRecord)
{
    const struct {
        int32_t recordHeight;
        int32_t pages;
        int32_t summaryTop;
    } cases[] = {
        {8000, 2, 3300},   // rest 4700: 3300 on the second page, the summary below it
        {9000, 3, 0},      // 4300 on the second page leave no room: a page of its own
        {12000, 3, 2600},  // three pieces: 2600 on the third page
    };
    for (const auto& c : cases) {
        ReportRun().CurrentAreas[kRecordArea] = ReportArea{};
        ReportRun().CurrentAreas[kSummaryArea] = ReportArea{};
        Area(kRecordArea, c.recordHeight);
        Area(kSummaryArea, 1000);
        Records(1);
        Layout(5000);
        EXPECT_EQ(R().PageCount, c.pages) << c.recordHeight;
        EXPECT_EQ(R().SummaryTop, c.summaryTop) << c.recordHeight;
        EXPECT_EQ(DrawnTops(R().PageCount - 1, 5000, kSummaryArea), (std::vector<int>{c.summaryTop}))
            << c.recordHeight;
    }
}

TEST_F(ReportLayoutTest, PageBandsFrameTheBody)
{
    Key("margin0", "500");
    Key("margin2", "300");
    Key("margin3", "200");
    Area(kRecordArea, 1000);
    Area(kPageHeader, 400);
    Area(kPageFooter, 600);
    Area(kPageSubHeader, 250);
    Records(8);
    Layout(6000);
    // Body 6000 - 300 - 200 - 400 - 600 - 250 = 4250: four records a page.
    EXPECT_EQ(R().BandHeights[1], 400);
    EXPECT_EQ(R().BandHeights[2], 600);
    EXPECT_EQ(R().BandHeights[3], 250);
    EXPECT_EQ(Renderer().LayoutBodyHeight, 4250);
    EXPECT_EQ(R().PageCount, 2);
    EXPECT_EQ(DrawnTops(1, 6000), (std::vector<int>{950, 1950, 2950, 3950}));
    EXPECT_EQ(DrawnTops(1, 6000, kPageHeader), (std::vector<int>{300}));
    EXPECT_EQ(DrawnTops(1, 6000, kPageSubHeader), (std::vector<int>{700}));
    EXPECT_EQ(DrawnTops(1, 6000, kPageFooter), (std::vector<int>{5200}));
    EXPECT_EQ(Renderer().BodyTop, 950);
    EXPECT_EQ(Renderer().FooterTop, 5200);
    // The page starts at the canvas's corner: no white mark, nothing shifted.
    draw::Recording rec;
    PageCanvas page(&rec, 11900, 6000, true);
    DrawReportPage(page, 0, false, 6000);
    EXPECT_EQ(rec.FindText(QStringLiteral(".")), nullptr);
}

// The count is one less than the title pages: -1 without one. Pages 0 to the count less one
// are drawn, so nothing is.
TEST_F(ReportLayoutTest, WithoutRecordsThereAreNoPages)
{
    const struct {
        const char* titlePage;
        int32_t pages;
    } cases[] = {{"0", -1}, {"1", 0}};
    for (const auto& c : cases) {
        Key("title_as_front", c.titlePage);
        Area(kRecordArea, 1000);
        Area(kTitleArea, 1000);
        Area(kSummaryArea, 1000);
        Records(0);
        Layout(5000);
        EXPECT_EQ(R().PageCount, c.pages) << c.titlePage;
        EXPECT_GE(R().ColumnCount, 0) << c.titlePage;
        EXPECT_EQ(CurrentReportPages(12000, 16000).PageCount(), 0) << c.titlePage;
    }
}

TEST_F(ReportLayoutTest, AcrossOrderNeedsEqualHeightsAndOnlyOffersHelp)
{
    // Group headers make the first record of each group taller.
    Key("col_n", "1");
    Key("col_order", "1");
    Key("group_line0", "500");
    Key("group_line1", "5000");
    Area(kRecordArea, 1000);
    Area(kRecordArea, 300, 0);  // in the header band
    Records(4, {2, 4, 2, 4});
    Layout(20000);
    EXPECT_FALSE(R().EqualHeights);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1571, 0));
    // With equal heights the records run across: row by row.
    messages_.clear();
    ReportRun().CurrentAreas[kRecordArea] = ReportArea{};
    Area(kRecordArea, 1000);
    Records(4);
    Layout(20000);
    EXPECT_TRUE(R().EqualHeights);
    EXPECT_TRUE(messages_.isEmpty());
    draw::Recording rec;
    PageCanvas page(&rec, 11900, 20000, true);
    DrawReportPage(page, 0, true, 20000);
    std::vector<QPoint> at;
    for (const draw::Primitive* t : rec.OfKind(draw::Prim::Text))
        if (rec.Text(*t) == QLatin1String("area0"))
            at.push_back(t->rect.topLeft() * 2);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[0].y(), at[1].y());
    EXPECT_EQ(at[1].x() - at[0].x(), 5000);
    EXPECT_EQ(at[2].y() - at[0].y(), 1000);
}

TEST_F(ReportLayoutTest, HostileSettingsEndWithinLimits)
{
    struct Case {
        const char* name;
        std::map<const char*, const char*> keys;
        int32_t recordHeight;
        int32_t pageHeight;
        int32_t records;
        int32_t maxColumns;
    };
    const std::vector<Case> cases = {
        // The body is 0 or less: each record in its own column, none split.
        {"margins beyond the page", {{"margin2", "9000"}, {"margin3", "9000"}}, 1000, 5000, 20, 20},
        {"a page of no height", {}, 1000, 0, 20, 20},
        {"a record of two billion twips", {}, 2000000000, 5000, 2, 2002},
        {"10,000 columns", {{"col_n", "10000"}}, 1000, 5000, 50, 10},
        {"huge margins", {{"margin2", "1e300"}, {"margin0", "-1e300"}}, 1000, 5000, 5, 5},
    };
    for (const Case& c : cases) {
        ResetAllModuleState();
        for (const auto& [k, v] : c.keys)
            Key(k, v);
        Area(kRecordArea, c.recordHeight);
        Records(c.records);
        Layout(c.pageHeight);
        EXPECT_GT(R().PageCount, 0) << c.name;
        EXPECT_LE(R().ColumnCount, c.maxColumns) << c.name;
        // Every page can be drawn.
        for (int32_t p = 0; p < R().PageCount; ++p)
            DrawnTops(p, c.pageHeight);
    }
}

TEST_F(ReportLayoutTest, PreparingShowsItsProgressAtItsPace)
{
    int64_t now = -150;
    ReportPagesCalls().MonotonicMs = [&] { return now += 150; };
    std::vector<int32_t> shown;
    ReportPagesCalls().ShowPrintProgress = [&](int32_t p) {
        shown.push_back(p);
        return true;
    };
    Area(kRecordArea, 1000);
    Records(20);
    Layout(5000);
    // 20 updates asked 0.15 s apart: every third is shown (halves to the even
    // neighbour).
    EXPECT_EQ(shown, (std::vector<int32_t>{50, 57, 64, 70, 77, 84, 90}));
}

TEST_F(ReportLayoutTest, ALongPreparationReadsTheClockSeldomAndStillShowsItsProgressWhileItStands)
{
    struct Case {
        int32_t records;
        int64_t msPerRead;  // how far the clock moves between two reads
        int maxReads;
        bool standsShown;  // a percentage is shown more than once
    };
    const std::vector<Case> cases = {
        // 45 steps of the percentage, and one read every 64 records while it stands.
        {9000, 1, 45 + 9000 / 64 + 2, false},
        // A slow run: the display is told again while a percentage stands, so it answers.
        {9000, 500, 45 + 9000 / 64 + 2, true},
        // Fewer records than steps: every record moves the percentage.
        {20, 1, 20, false},
    };
    for (const Case& c : cases) {
        ResetAllModuleState();
        int reads = 0;
        int64_t now = 0;
        ReportPagesCalls().MonotonicMs = [&] {
            ++reads;
            return now += c.msPerRead;
        };
        std::vector<int32_t> shown;
        ReportPagesCalls().ShowPrintProgress = [&](int32_t p) {
            shown.push_back(p);
            return true;
        };
        Area(kRecordArea, 1000);
        Records(c.records);
        Layout(5000);
        EXPECT_LE(reads, c.maxReads) << c.records;
        EXPECT_GT(reads, 0) << c.records;
        ASSERT_FALSE(shown.empty()) << c.records;
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << c.records;
        EXPECT_GE(shown.front(), 50);
        EXPECT_LE(shown.back(), 95);
        const bool stands = std::adjacent_find(shown.begin(), shown.end()) != shown.end();
        EXPECT_EQ(stands, c.standsShown) << c.records;
        EXPECT_GT(R().PageCount, 0) << c.records;
    }
}

}  // namespace
