/*
 * Records report pages on demand and throttles the progress display of a run. A wanted page is
 * looked up among the held ones and, if absent, recorded after all pages before it that were never
 * recorded; the list stays ordered by last use and drops its tail beyond kCachedPages. Text
 * layouts circulate: pages to be painted receive spare ones, and held pages give theirs back
 * before the next such recording. Progress goes through a hook table first, with the startup hooks
 * as the fallback.
 */
#include "reports/report_pages.h"

#include "common/hook_table.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QElapsedTimer>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

int64_t SinceStart()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

HookTable<ReportPagesHooks>& Hooks()
{
    static HookTable<ReportPagesHooks> table(
        "ReportPagesHooks",
        [] {
            ReportPagesHooks h;
            // Answering false by default sends progress on to the startup display in
            // ShowReportProgress.
            h.ShowPrintProgress = [](int32_t) { return false; };
            h.MonotonicMs = SinceStart;
            return h;
        }(),
        {ZYM_HOOK(ReportPagesHooks, ShowPrintProgress), ZYM_HOOK_SEAM(ReportPagesHooks, MonotonicMs)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

struct ProgressState {
    std::optional<int64_t> lastUpdate;  // none before the first update
    bool shown = false;                 // between an update below 100 and one of 100 or more
};
ProgressState g_progress;

void ResetProgress()
{
    // With lastUpdate empty again, the next update passes the interval check whatever the clock
    // says.
    g_progress = ProgressState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetProgress)

// Updates of the display come at most this often, unless it opens or closes.
constexpr int64_t kProgressIntervalMs = 400;

}  // namespace

ReportPagesHooks& ReportPagesCalls()
{
    return Hooks().Calls();
}
void InstallReportPagesHooks(const ReportPagesHooks& calls)
{
    Hooks().Install(calls);
}
void ResetReportPagesHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetReportPagesHooks)

void ShowReportProgress(int32_t percent)
{
    const bool open = percent < 100;
    const int64_t now = ReportPagesCalls().MonotonicMs();
    // Skipped updates leave lastUpdate alone, so they don't prolong the wait: after 10 percent at
    // 0 ms, 11 at 399 ms is skipped and 12 at 400 ms goes out. A 100 at 401 ms still passes
    // because it changes shown, but a second 100 right after it is skipped.
    if (g_progress.lastUpdate && now - *g_progress.lastUpdate < kProgressIntervalMs &&
        g_progress.shown == open)
        return;
    g_progress.shown = open;
    if (!ReportPagesCalls().ShowPrintProgress(percent)) {
        if (open)
            StartupCalls().ShowProgress(QString::number(percent), GetText(2701, 0), false);
        else
            StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    }
    g_progress.lastUpdate = now;
}

ReportPages::ReportPages(int32_t pageCount, double widthTwips, double heightTwips, DrawPage draw)
    : m_pageCount(std::max<int32_t>(pageCount, 0)), m_width(widthTwips), m_height(heightTwips),
      m_draw(std::move(draw))
{}

// The destructor and moves are defined here because the header only declares draw::Recording, and
// destroying the held unique_ptrs needs the complete type.
ReportPages::~ReportPages() = default;
ReportPages::ReportPages(ReportPages&&) noexcept = default;
ReportPages& ReportPages::operator=(ReportPages&&) noexcept = default;

std::unique_ptr<draw::Recording> ReportPages::Record(int32_t p, bool shaped)
{
    auto rec = std::make_unique<draw::Recording>();
    if (shaped) {
        // One page at a time keeps its shaping: a page's layouts weigh more than its list.
        for (auto& held : m_held)
            KeepSpares(*held.second);
        rec->GiveSpareLayouts(std::move(m_spareLayouts));
        // Leaves the vector in a known empty state after the move, ready for the next KeepSpares.
        m_spareLayouts.clear();
        rec->KeepShaping(true);
    }
    {
        // The canvas writes to rec through a plain pointer, so its block ends before the recording
        // is handed to the caller.
        PageCanvas canvas(rec.get(), m_width, m_height, true);
        if (m_draw)
            m_draw(canvas, p);
    }
    rec->KeepShaping(false);
    ++m_recorded;
    return rec;
}

const draw::Recording& ReportPages::Page(int32_t p)
{
    return Page(p, false);
}

const draw::Recording& ReportPages::PageToPaint(int32_t p)
{
    return Page(p, true);
}

const draw::Recording& ReportPages::Page(int32_t p, bool shaped)
{
    static const draw::Recording kNoPage;
    if (p < 0 || p >= m_pageCount)
        return kNoPage;
    auto it = std::find_if(m_held.begin(), m_held.end(), [p](const auto& e) { return e.first == p; });
    if (it != m_held.end()) {
        // Splicing relinks the node without moving the recording, so references handed out earlier
        // stay valid.
        m_held.splice(m_held.begin(), m_held, it);
        return *m_held.front().second;
    }
    const auto hold = [this](int32_t page, std::unique_ptr<draw::Recording> rec) {
        // New pages enter at the front and eviction takes the back, so the page just added
        // survives. The peak is measured after eviction.
        m_held.emplace_front(page, std::move(rec));
        while (m_held.size() > static_cast<size_t>(kCachedPages))
            m_held.pop_back();
        int64_t bytes = 0;
        for (const auto& held : m_held)
            bytes += int64_t(held.second->ByteSize());
        m_peakBytes = std::max(m_peakBytes, bytes);
    };
    // Pages never recorded before this one come first, in order.
    for (int32_t q = m_nextFirstTime; q < p; ++q) {
        // On a fresh object, page 3 records 0, 1 and 2 first. m_nextFirstTime rises only after the
        // loop, so if drawing throws midway, pages already held are visited again; dropping them
        // first keeps a page from being listed twice.
        Drop(q);
        hold(q, Record(q, false));
    }
    m_nextFirstTime = std::max(m_nextFirstTime, p + 1);
    hold(p, Record(p, shaped));
    return *m_held.front().second;
}

void ReportPages::Drop(int32_t p)
{
    m_held.remove_if([this, p](const auto& e) {
        if (e.first != p)
            return false;
        // The layouts must be collected here, before remove_if destroys the recording.
        KeepSpares(*e.second);
        return true;
    });
}

void ReportPages::KeepSpares(draw::Recording& page)
{
    page.ReleaseShaped(m_spareLayouts);
}

void ReportPages::TakeSpareLayouts(ReportPages& before)
{
    // Without this check the final clear would throw away the object's own spares.
    if (&before == this)
        return;
    for (auto& held : before.m_held)
        before.KeepSpares(*held.second);
    if (m_spareLayouts.empty()) {
        m_spareLayouts = std::move(before.m_spareLayouts);
    } else {
        m_spareLayouts.insert(m_spareLayouts.end(), std::make_move_iterator(before.m_spareLayouts.begin()),
                              std::make_move_iterator(before.m_spareLayouts.end()));
    }
    before.m_spareLayouts.clear();
}

void ReportPages::Done(int32_t p)
{
    Drop(p);
    // Release runs even if the page was no longer held, but not for numbers outside the report.
    if (Release && p >= 0 && p < m_pageCount)
        Release(p);
}
