#pragma once
// A report laid out into columns and pages, and its pages recorded one at a time. RunReport
// lays the current run out into the run state, DrawReportPage draws one page of it on any
// surface, and ReportPages records pages on paper page canvases for the preview, the
// printer and PDF files, keeping only the pages used last.
#include "reports/report_surface.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class QTextLayout;

namespace draw {
class Recording;
}

// Pages recorded on demand. Page p is recorded the first time it is wanted, the pages before
// it first, in order (a page may carry on what the one before began); the pages used last
// stay, and a page that comes back is recorded again the same. Printing and PDF take the
// pages in order and drop each once painted, so memory does not grow with the pages.
class ReportPages {
public:
    // Draws page p (from 0) on a fresh page canvas.
    using DrawPage = std::function<void(ReportSurface& page, int32_t p)>;
    static constexpr int kCachedPages = 16;

    // pageCount pages of width × height twips (the printable area, painted from its corner).
    ReportPages(int32_t pageCount, double widthTwips, double heightTwips, DrawPage draw);
    ~ReportPages();
    ReportPages(ReportPages&&) noexcept;
    ReportPages& operator=(ReportPages&&) noexcept;

    int32_t PageCount() const { return m_pageCount; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }

    // The sheet of a PDF file, in the printer keys' numbers (prn_size, prn_orient), and the
    // document's title.
    int PaperSize = 9;
    int Orientation = 1;
    QString Title;

    // Page p recorded (0 <= p < PageCount()). The reference holds until the page is dropped
    // or leaves the cache.
    const draw::Recording& Page(int32_t p);
    // Page p to be painted now (a preview, a PDF file, a printer): recorded now, it keeps its
    // texts as they were shaped when measured, so that painting it does not shape them again
    // (the page that kept them before lets them go). A page already held is answered as it is.
    const draw::Recording& PageToPaint(int32_t p);
    // Forgets page p; asked again, it is recorded again.
    void Drop(int32_t p);
    // Takes the texts `before`'s pages kept shaped as layouts to shape this one's texts with:
    // pages made again (another style, changed fields) reuse the layouts of the pages they
    // replace instead of freeing a page's worth of them and making as many anew.
    void TakeSpareLayouts(ReportPages& before);
    // Lets go of what page p needed that no later page needs (its records' texts), once the
    // page is painted for good.
    using ReleasePage = std::function<void(int32_t p)>;
    ReleasePage Release;
    // Page p painted for good (a file written in page order): dropped, and what only it
    // needed let go. Asked again, it is made again.
    void Done(int32_t p);
    // How many recorded pages are held.
    int HeldPages() const { return static_cast<int>(m_held.size()); }
    // How many times pages were recorded (for tests of the cache).
    int64_t RecordedCount() const { return m_recorded; }
    // The most bytes the held pages took at once.
    int64_t PeakHeldBytes() const { return m_peakBytes; }

private:
    const draw::Recording& Page(int32_t p, bool shaped);
    std::unique_ptr<draw::Recording> Record(int32_t p, bool shaped);
    // Takes the page's shaped texts as spare layouts.
    void KeepSpares(draw::Recording& page);

    int32_t m_pageCount;
    double m_width, m_height;
    DrawPage m_draw;
    int32_t m_nextFirstTime = 0;  // pages below it were recorded at least once
    std::list<std::pair<int32_t, std::unique_ptr<draw::Recording>>> m_held;  // used last first
    int64_t m_recorded = 0;
    int64_t m_peakBytes = 0;
    // The layouts of the page painted last, for the next page's texts.
    std::vector<std::shared_ptr<QTextLayout>> m_spareLayouts;
};

// The current run (records, style and value texts loaded) laid out for pages
// pageHeight twips high: every record's height measured on target, the records
// filled into columns and pages with the page bands, the title (inline or on a
// page of its own), group and record breaks, records taller than the body split
// into overlapping pieces, and the summary, on a page of its own when it does
// not fit. Fills the layout of the run state (PageCount and the rest).
void RunReport(ReportSurface& target, int32_t pageHeight);
// Draws page `page` (from 0) of the last run on target, pages pageHeight twips
// high, from the target's corner (on a printer, the printable area's); a left margin is held
// within the target's width.
void DrawReportPage(ReportSurface& target, int32_t page, bool printing, int32_t pageHeight);
// The pages of the last run, width × height twips each (the height the run was
// laid out for), on the style's paper, titled with its name.
ReportPages CurrentReportPages(double widthTwips, double heightTwips);

// The progress of a run being prepared or printed, in percent: below 100 shows it, 100 or more
// ends it. Updates come at most every 0.4 seconds, except the one that opens or ends the
// display. It goes to the print dialog's wait panel while that dialog is shown, else to the
// main window's progress line.
void ShowReportProgress(int32_t percent);

// What the report pages ask of the windows, and the clock of the progress display.
struct ReportPagesHooks {
    // The print dialog's wait panel; false when the dialog is not shown (the real answer
    // while there is no print dialog).
    std::function<bool(int32_t percent)> ShowPrintProgress;
    // Milliseconds on a monotonic clock (a seam for tests).
    std::function<int64_t()> MonotonicMs;
};
ReportPagesHooks& ReportPagesCalls();
void InstallReportPagesHooks(const ReportPagesHooks& calls);
void ResetReportPagesHooks();
