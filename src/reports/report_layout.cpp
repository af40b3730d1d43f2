// The report run laid out into columns and pages, and one page of it drawn.
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/users/help_access.h"
#include "reports/area_layout.h"
#include "reports/chart_data.h"
#include "reports/pictures.h"
#include "reports/renderer_state.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"
#include "reports/rich_text_values.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A record is cut into at most this many pieces; what lies beyond is not shown.
// Pieces are counted in 64 bits before the cut, so a record of two billion
// twips does not wrap.
constexpr int64_t kMaxPieces = 1000;
// Twips held within this, so that sums of two stay within 32 bits.
constexpr double kMaxTwips = 1e9;

int32_t Twips(const QString& pars, const char* key)
{
    return int32_t(std::nearbyint(std::clamp(ValD(GetPar(pars, QLatin1String(key))), -kMaxTwips, kMaxTwips)));
}

struct RunSettings {
    int32_t cols = 1;
    bool across = false;
    int32_t t = 0;  // 1: the title has a page of its own
    bool oneRecordAColumn = false;
    bool eachGroupOnNew = false;
    int32_t left = 0, top = 0, bottom = 0;
    double width = 0;
};

RunSettings ReadSettings()
{
    const QString& pars = ReportRun().CurrentStyle.Pars;
    RunSettings s;
    // One more than col_n, rounded after the one is added (0.5 makes two columns); at least
    // one column, also for a damaged col_n of -0.5 or less.
    s.cols = int32_t(std::max(
        1.0, std::nearbyint(std::clamp(ValD(GetPar(pars, QStringLiteral("col_n"))), -1.0, 1e6) + 1)));
    s.across = GetPar(pars, QStringLiteral("col_order")) == QLatin1String("1");
    s.t = GetPar(pars, QStringLiteral("title_as_front")) == QLatin1String("1") ? 1 : 0;
    s.oneRecordAColumn = GetPar(pars, QStringLiteral("one_rec_per_page")) == QLatin1String("1");
    s.eachGroupOnNew = GetParLong(pars, QStringLiteral("each_group_on_new_page")) == 1;
    s.left = Twips(pars, "margin0");
    s.top = Twips(pars, "margin2");
    s.bottom = Twips(pars, "margin3");
    s.width = std::clamp(ValD(GetPar(pars, QStringLiteral("width"))), -kMaxTwips, kMaxTwips);
    return s;
}

// Top and bottom page margins that take the whole sheet left the records no room, and a
// negative one put them off the sheet: such margins come from outside the page setup, which
// takes 0 to 100 units. They are shrunk in proportion to leave the body half the sheet.
void KeepBodyOnSheet(RunSettings& s, int32_t pageHeight)
{
    s.top = std::max(s.top, 0);
    s.bottom = std::max(s.bottom, 0);
    const int64_t both = int64_t(s.top) + s.bottom;
    if (pageHeight <= 0 || both < pageHeight)
        return;
    const double k = pageHeight / 2.0 / double(both);
    s.top = int32_t(std::floor(s.top * k));
    s.bottom = int32_t(std::floor(s.bottom * k));
}

// A left margin past the sheet's right edge put every column off the sheet, and a negative one
// left of it: the page setup takes up to 100 units, more than a sheet is wide, and a file may
// hold anything. Such a margin leaves the content its width where the sheet has room for it,
// else half the sheet, as the top and bottom margins leave the body.
void KeepLeftOnSheet(RunSettings& s, double pageWidth)
{
    s.left = std::max(s.left, 0);
    if (!(pageWidth > 0) || s.left < pageWidth)
        return;
    const double sheet = std::min(pageWidth, kMaxTwips);
    s.left = int32_t(std::floor(std::clamp(sheet - s.width, 0.0, sheet / 2)));
}

// A printer key of the style (prn_size, prn_orient) that names a sheet;
// fallback when it names none.
int PrinterCode(const QString& pars, const char* key, int fallback)
{
    const double v = std::nearbyint(ValD(GetPar(pars, QLatin1String(key))));
    return v >= 1 && v <= 32767 ? int(v) : fallback;
}

ReportArea& Area(int role)
{
    return ReportRun().CurrentAreas[static_cast<size_t>(role)];
}

std::span<const QString> AreaTextsOf(int role)
{
    return ReportRun().Run.AreaTexts[static_cast<size_t>(role)];
}

// The height of a fixed area (page bands, title, summary) measured on the
// target; 0 when the style has none in that role.
int32_t FixedAreaHeight(ReportSurface& target, int role)
{
    if (!HasRunArea(role))
        return 0;
    return DrawArea(target, Area(role), 0, 0, AreaTextsOf(role), false, true, kBandAll).Bottom;
}

AreaExtent DrawFixedArea(ReportSurface& target, int role, double x, double y)
{
    if (!HasRunArea(role))
        return {};
    return DrawArea(target, Area(role), x, y, AreaTextsOf(role), false, false, kBandAll);
}

// Whether the record area's height can differ from record to record: an element
// that grows, a table or rich text.
bool RecordAreaCanGrow()
{
    const ReportArea& area = Area(kRecordArea);
    for (int i = 0; i < UsedElements(area); ++i) {
        const QString& pars = area.Elements[static_cast<size_t>(i)].Pars;
        if (GetPar(pars, QStringLiteral("varx")) == QLatin1String("1") ||
            GetPar(pars, QStringLiteral("vary")) == QLatin1String("1"))
            return true;
        const int16_t kind = GetElementValueKind(area, i);
        if (kind == 3 || kind == 4)
            return true;
    }
    return false;
}

// Column arrays grown ahead of the column being filled.
void RoomForColumn(ReportRunState& run, int32_t col)
{
    if (int64_t(run.ColumnFirstRecord.size()) < int64_t(col) + 100) {
        run.ColumnFirstRecord.resize(size_t(col) + 201, 0);
        run.ColumnRecordCount.resize(size_t(col) + 201, 0);
    }
}

// A column continues its predecessor's record when it begins with the same record and the
// predecessor holds some: its piece index is one more than the predecessor's.
void CountColumnPieces(ReportRunState& run, int32_t t)
{
    const size_t n = std::min(run.ColumnFirstRecord.size(), run.ColumnRecordCount.size());
    run.ColumnPieceIndex.assign(n, 0);
    for (size_t c = size_t(std::max(t, 0)) + 1; c < n; ++c)
        if (run.ColumnFirstRecord[c - 1] == run.ColumnFirstRecord[c] && run.ColumnRecordCount[c - 1] > 0)
            run.ColumnPieceIndex[c] = run.ColumnPieceIndex[c - 1] + 1;
}

// How many columns right before c begin with record rec: only a column's first record can
// continue from the column before it.
int32_t PieceIndexOf(const ReportRunState& run, int64_t c, int64_t rec, int32_t t)
{
    if (c < 0 || size_t(c) >= run.ColumnFirstRecord.size() || run.ColumnFirstRecord[size_t(c)] != rec)
        return 0;
    if (size_t(c) < run.ColumnPieceIndex.size())
        return run.ColumnPieceIndex[size_t(c)];
    int32_t piece = 0;  // a layout made without RunReport
    for (int64_t b = c - 1;
         b >= t && run.ColumnFirstRecord[size_t(b)] == rec && run.ColumnRecordCount[size_t(b)] > 0; --b)
        ++piece;
    return piece;
}

}  // namespace

void RunReport(ReportSurface& target, int32_t pageHeight)
{
    ReportRunModule& m = ReportRun();
    ReportRunState& run = m.Run;
    RunSettings s = ReadSettings();
    KeepBodyOnSheet(s, pageHeight);
    const int32_t n = std::max<int32_t>(run.RecordCount, 0);
    const int32_t cols = s.cols;
    const int32_t t = s.t;
    run.ColumnCount = t;
    run.RichTextPositions.clear();
    // Pictures and rich texts are decoded and laid out anew each run: a stored file replaced
    // since the last run shows as it is now.
    ResetStoredPictures();
    ResetRichTextLayouts();

    int64_t top = s.top, bottom = s.bottom;
    run.BandHeights[1] = FixedAreaHeight(target, kPageHeader);
    run.BandHeights[2] = FixedAreaHeight(target, kPageFooter);
    run.BandHeights[3] = FixedAreaHeight(target, kPageSubHeader);
    top += int64_t(run.BandHeights[1]) + run.BandHeights[3];
    bottom += run.BandHeights[2];
    const int64_t B =
        std::clamp<int64_t>(int64_t(pageHeight) - top - bottom, -int64_t(kMaxTwips), int64_t(kMaxTwips));
    Renderer().LayoutBodyHeight = int32_t(B);

    int32_t col = t;
    int64_t y = 0, maxY = 0, titleH = 0;
    int32_t inCol = 0, onPage = 0;
    run.EqualHeights = true;
    run.ColumnRecordCount.assign(size_t(n) + 1, 0);
    run.ColumnFirstRecord.assign(size_t(n) + 1, 0);
    run.RecordHeights.resize(size_t(n) + 1, 0);
    run.RecordTops.resize(size_t(n) + 1, 0);
    run.GroupFlags.resize(size_t(n) + 1, 0);
    const auto newColumn = [&](int32_t& c) {
        ++c;
        RoomForColumn(run, c);
        return (c - t) % cols == 0;
    };

    const bool measureEach = RecordAreaCanGrow();
    std::map<int32_t, int32_t> heightOfBand;  // without growth: one measurement a band mode
    // The display is told when the percentage moves, and every so many records while it
    // stands (its updates keep the windows answering): asking the clock for every record cost
    // more than measuring the records of a fixed height.
    constexpr int32_t kRecordsBetweenUpdates = 64;
    int32_t told = -1;
    for (int32_t i = 0; i < n; ++i) {
        ++onPage;
        const int32_t percent = int32_t(std::nearbyint(double(i) / n * 45 + 50));
        if (percent != told || i % kRecordsBetweenUpdates == 0) {
            ShowReportProgress(percent);
            told = percent;
        }
        if (i == 0 && HasRunArea(kTitleArea) && t == 0) {
            titleH = FixedAreaHeight(target, kTitleArea);
            y += titleH;
        }
        const int32_t flags = run.GroupFlags[size_t(i)];
        int64_t h = 0;
        if (HasRunArea(kRecordArea)) {
            const auto known = heightOfBand.find(flags);
            if (!measureEach && known != heightOfBand.end()) {
                h = known->second;
            } else {
                h = DrawArea(target, Area(kRecordArea), 0, 0, RecordTextsOf(i), false, true, flags).Bottom;
                if (!measureEach)
                    heightOfBand.emplace(flags, int32_t(h));
            }
        }
        h = std::clamp<int64_t>(h, 0, int64_t(kMaxTwips) * 2);
        run.RecordHeights[size_t(i)] = int32_t(h);
        if (i > 0 && h != run.RecordHeights[size_t(i) - 1])
            run.EqualHeights = false;

        const bool fits = (y + h <= B || inCol == 0) && (!s.oneRecordAColumn || i == 0);
        const bool groupBreak = (flags == 2 || flags == 6) && inCol > 0 && s.eachGroupOnNew;
        if (!fits || groupBreak) {
            run.ColumnRecordCount[size_t(col)] = inCol;
            if (newColumn(col)) {
                maxY = 0;
                onPage = 0;
            }
            inCol = 0;
            y = col < cols ? titleH : 0;
        }
        RoomForColumn(run, col);
        run.RecordTops[size_t(i)] = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
        maxY = std::max(maxY, y + h);
        int64_t advance = h;
        if (h > B && B > 1000) {
            run.EqualHeights = false;
            const int64_t rest = B - y - kPieceOverlap;
            if (inCol == 0)
                run.ColumnFirstRecord[size_t(col)] = i;
            run.ColumnRecordCount[size_t(col)] = inCol + 1;
            // The second piece ends h - rest down its column; a later piece starting a page
            // gives that page its own bottom below.
            if (newColumn(col))
                maxY = h - rest;
            const int64_t step = B - kPieceOverlap;
            const int64_t pieces = std::min((h - rest) / step + 1, kMaxPieces);
            for (int64_t q = 0; q <= pieces - 2; ++q) {
                run.ColumnFirstRecord[size_t(col)] = i;
                run.ColumnRecordCount[size_t(col)] = 1;
                if (newColumn(col))
                    maxY = h - rest - (q + 1) * step;
            }
            inCol = 0;
            y = 0;
            advance = B;
        }
        if (inCol == 0)
            run.ColumnFirstRecord[size_t(col)] = i;
        ++inCol;
        y += advance;
    }

    if (s.across && !run.EqualHeights && cols > 1 && n > 1 &&
        ShowMessage(GetText(1571, 0), kMsgYesNo | kMsgQuestion, QString()) == kMsgYes)
        ShowHelp(QStringLiteral("rs_options.htm"));

    // Without records the count of columns comes to one less than the title pages, and so
    // does the count of pages: -1 without a title page, which every caller reads as nothing
    // to draw. The columns are indexes elsewhere, so they stop at 0.
    const int32_t columns = inCol > 0 ? col + 1 : col - 1;
    if (inCol > 0)
        run.ColumnRecordCount[size_t(col)] = inCol;
    run.ColumnCount = std::max(columns, 0);
    run.PageCount = t + (col - t) / cols + columns - col;

    y = maxY;
    if (HasRunArea(kSummaryArea)) {
        const int64_t summary = FixedAreaHeight(target, kSummaryArea);
        if (y + summary > B && inCol > 0 &&
            (ValD(GetPar(m.CurrentStyle.Pars, QStringLiteral("col_order"))) == 0 || !run.EqualHeights ||
             (int64_t(onPage / cols) + 1) * run.RecordHeights[0] + summary > B)) {
            RoomForColumn(run, run.ColumnCount);
            run.ColumnFirstRecord[size_t(run.ColumnCount)] = n;
            run.ColumnRecordCount[size_t(run.ColumnCount)] = 0;
            ++run.ColumnCount;
            ++run.PageCount;
            y = 0;
        }
    }
    run.SummaryTop = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    CountColumnPieces(run, t);
}

namespace {

// The run records page `page` draws, from first to end - 1 (none on a title page of its own).
std::pair<int64_t, int64_t> PageRecords(const ReportRunState& run, const RunSettings& s, int32_t page)
{
    if (page < s.t || page >= run.PageCount)
        return {0, 0};
    const int64_t first = s.t + int64_t(page - s.t) * s.cols;
    const int64_t last = std::min<int64_t>(first + s.cols - 1, int64_t(run.ColumnCount) - 1);
    if (first < 0 || first > last || last >= int64_t(run.ColumnFirstRecord.size()) ||
        last >= int64_t(run.ColumnRecordCount.size()))
        return {0, 0};
    const int64_t end = std::min<int64_t>(
        int64_t(run.ColumnFirstRecord[size_t(last)]) + run.ColumnRecordCount[size_t(last)], run.RecordCount);
    return {run.ColumnFirstRecord[size_t(first)], end};
}

// Lets go of the texts of page p's records, but for a record carried on to the next page.
void ForgetPageTexts(int32_t p)
{
    const ReportRunState& run = ReportRun().Run;
    const RunSettings s = ReadSettings();
    auto [first, end] = PageRecords(run, s, p);
    const auto [nextFirst, nextEnd] = PageRecords(run, s, p + 1);
    if (nextEnd > nextFirst)
        end = std::min(end, nextFirst);
    ForgetRecordTexts(first, end);
}

}  // namespace

void DrawReportPage(ReportSurface& target, int32_t page, bool /*printing*/, int32_t pageHeight)
{
    ReportRunState& run = ReportRun().Run;
    RendererState& r = Renderer();
    RunSettings s = ReadSettings();
    KeepBodyOnSheet(s, pageHeight);
    KeepLeftOnSheet(s, target.Width());
    const int32_t cols = s.cols;
    const int32_t t = s.t;
    const int64_t left = s.left, top = s.top, bottom = s.bottom;
    const int64_t bh1 = run.BandHeights[1], bh2 = run.BandHeights[2], bh3 = run.BandHeights[3];
    r.BodyHeight =
        int32_t(std::clamp<int64_t>(pageHeight - top - bottom - bh1 - bh2 - bh3, INT32_MIN, INT32_MAX));
    r.FooterTop = int32_t(std::clamp<int64_t>(pageHeight - bottom - bh2, INT32_MIN, INT32_MAX));
    r.BodyTop = int32_t(std::clamp<int64_t>(top + bh1 + bh3, INT32_MIN, INT32_MAX));

    if (t == 1 && page <= 0) {
        DrawFixedArea(target, kTitleArea, double(left), double(top));
        return;
    }
    int64_t titleH = 0;
    if (page == 0 && t == 0 && HasRunArea(kTitleArea))
        titleH = DrawFixedArea(target, kTitleArea, double(left), double(top + bh1)).Bottom;

    r.PageClipOn = true;
    const int64_t first = t + int64_t(page - t) * cols;
    const int64_t last = std::min<int64_t>(first + cols - 1, int64_t(run.ColumnCount) - 1);
    const double w = s.width / cols;
    const bool lastPage = page == run.PageCount - 1;
    const bool summary = lastPage && HasRunArea(kSummaryArea);
    const auto firstOf = [&](int64_t c) { return run.ColumnFirstRecord[size_t(c)]; };
    const auto countOf = [&](int64_t c) { return run.ColumnRecordCount[size_t(c)]; };
    const bool columnsOk = first >= 0 && first <= last && last < int64_t(run.ColumnFirstRecord.size());
    const auto drawRecord = [&](int32_t rec, double x, double y, int32_t band) {
        r.CurrentRecordNumber = rec + 1;
        DrawArea(target, Area(kRecordArea), x, y, RecordTextsOf(rec), false, false, band);
    };

    if (s.across && run.EqualHeights) {
        const double rowH = run.RecordHeights.empty() ? 0 : run.RecordHeights[0];
        int32_t k = 0;
        int64_t row = 0;
        double y0 = r.BodyTop;
        if (columnsOk) {
            // Both may be near the edge of 32 bits with huge margins: added as doubles.
            y0 = double(r.BodyTop) + run.RecordTops[size_t(firstOf(first))];
            const int64_t end = int64_t(firstOf(last)) + countOf(last);
            for (int64_t rec = firstOf(first); rec < end && rec < run.RecordCount; ++rec) {
                if (HasRunArea(kRecordArea))
                    drawRecord(int32_t(rec), double(left) + k * w, y0 + double(row) * rowH, kBandAll);
                if (++k == cols) {
                    k = 0;
                    ++row;
                }
            }
        }
        if (summary) {
            if (k > 0)
                ++row;
            DrawFixedArea(target, kSummaryArea, double(left), y0 + double(row) * rowH);
        }
    } else {
        if (columnsOk) {
            for (int64_t c = first; c <= last; ++c) {
                r.CurrentColumn = int32_t(c);
                const int64_t end = int64_t(firstOf(c)) + countOf(c);
                for (int64_t rec = firstOf(c); rec < end && rec < run.RecordCount; ++rec) {
                    const int32_t piece = PieceIndexOf(run, c, rec, t);
                    r.PieceIndex = piece;
                    r.RecordSplit = piece > 0 || (c < int64_t(run.ColumnCount) - 1 && firstOf(c + 1) == rec &&
                                                  countOf(c + 1) > 0);
                    if (HasRunArea(kRecordArea))
                        drawRecord(int32_t(rec), double(left) + double(c - first) * w,
                                   double(r.BodyTop) + run.RecordTops[size_t(rec)],
                                   run.GroupFlags[size_t(rec)]);
                }
            }
        }
        if (summary) {
            // Below the last piece of a split record, not shifted and cut as a piece.
            r.PieceIndex = 0;
            r.RecordSplit = false;
            DrawFixedArea(target, kSummaryArea, double(left), double(top + run.SummaryTop + bh1 + bh3));
        }
    }

    r.PageClipOn = false;
    r.PieceIndex = 0;
    r.RecordSplit = false;
    r.InPageBand = true;
    DrawFixedArea(target, kPageHeader, double(left), double(top));
    DrawFixedArea(target, kPageSubHeader, double(left), double(top + bh1 + titleH));
    r.InPageBand = false;
    DrawFixedArea(target, kPageFooter, double(left), double(r.FooterTop));
}

ReportPages CurrentReportPages(double widthTwips, double heightTwips)
{
    const ReportStyle& style = ReportRun().CurrentStyle;
    const int32_t pageHeight = int32_t(std::clamp(std::nearbyint(heightTwips), -kMaxTwips, kMaxTwips));
    ReportPages pages(ReportRun().Run.PageCount, widthTwips, heightTwips,
                      [pageHeight](ReportSurface& page, int32_t p) {
                          Renderer().CurrentPage = p;
                          DrawReportPage(page, p, true, pageHeight);
                      });
    pages.PaperSize = PrinterCode(style.Pars, "prn_size", 9);
    pages.Orientation = PrinterCode(style.Pars, "prn_orient", 1);
    pages.Title = style.Name;
    pages.Release = ForgetPageTexts;
    return pages;
}
