// A calendar folder over 500 and 5,000 records shown in the month view, each filled and then
// painted once, beside its floor in the same loop: the same records filled into the record
// grid (FillRootList). A repaint of a week view holding 500 events; and a drag written back
// into its record (the fields set, the record saved, the event drawn again) in the folder of
// 5,000.
#include "widget_bench_main.h"

#include "actions/action_context.h"
#include "app/install_hooks.h"
#include "app/start_sequence.h"
#include "bench_floor.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/mainwin/calendar_events.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/root_calendar.h"
#include "windows/render/record_views.h"
#include "windows/render/root_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <map>
#include <utility>
#include <vector>

namespace {

struct World {
    QTemporaryDir dir;
    QString Path;
    // Per size: the folder of the records and the calendar folder over it.
    std::map<int, std::pair<int32_t, int32_t>> Folders;
    int32_t WeekCalendar = 0;

    World()
    {
        const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
        Globals().AppPathOverride = prog;
        InitGlobals();
        txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        Path = dir.filePath(QStringLiteral("calendar.zym"));
        QString p = Path;
        CreateNewDB(p);
        FormDef& form = Model().Forms[0];
        int32_t formIndex = 0;
        InitFormFields(formIndex, 1, 2);
        InitFormFields(formIndex, 2, 2);
        form.ElementCount = 3;
        const int32_t title = form.Elements[0].ID, start = form.Elements[1].ID, from = form.Elements[2].ID;
        SetPar(form.Elements[1].Params, QStringLiteral("ttype"), QStringLiteral("3"));
        const int32_t formID = form.ID;
        for (int n : {500, 5000}) {
            StorageBatch batch;
            const int32_t folder = AddFolder(3, QStringLiteral("Records %1").arg(n));
            std::vector<FieldValues> rows(static_cast<size_t>(n));
            // Spread over one month, a few an hour of the working day.
            for (int r = 0; r < n; ++r)
                rows[size_t(r)] = {
                    {title, QStringLiteral("Event %1").arg(r)},
                    {start, QStringLiteral("2025-03-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'))},
                    {from, QStringLiteral("%1:00:00").arg(8 + r % 9, 2, 10, QLatin1Char('0'))}};
            AddRecords(folder, formID, rows);
            const int32_t cal =
                AddCalendar(QStringLiteral("Calendar %1").arg(n), formID, folder, start, from, 2);
            Folders[n] = {folder, cal};
            if (n == 500)
                WeekCalendar = AddCalendar(QStringLiteral("Week"), formID, folder, start, from, 1);
            batch.Commit();
        }
        SaveDB();
        CloseDB();
        InstallAllHooks();
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        if (!RunProgramStart(Path, prog))
            std::fprintf(stderr, "the database did not open\n");
        MainWindow().Show();
        MainWindow().Widget()->resize(1200, 800);
        QCoreApplication::processEvents();
    }
    static int32_t AddCalendar(const QString& name, int32_t formID, int32_t folder, int32_t start,
                               int32_t from, int defview)
    {
        const int32_t id = AddFolder(3, name);
        RootData root;
        LoadRootEl(id, root, 0, true);
        for (const auto& [k, v] : {std::pair<const char*, QString>{"root_content_type", QStringLiteral("3")},
                                   {"xcal_form", QString::number(formID)},
                                   {"xcal_recs", QStringLiteral("09 F %1").arg(folder)},
                                   {"xcal_date1", QString::number(start)},
                                   {"xcal_time1", QString::number(from)},
                                   {"xcal_dragmove", QStringLiteral("1")},
                                   {"xcal_defview", QString::number(defview)}})
            SetPar(root.Params, QLatin1String(k), v);
        SaveRootEl(id, root, false);
        return id;
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

void Paint(ui::Calendar& cal)
{
    QImage image(cal.Widget()->size(), QImage::Format_RGB32);
    QPainter p(&image);
    cal.Paint(p, image.rect());
}

// The month view filled from the folder's records and painted, against the records filled
// into the record grid.
void MonthFillAndPaint(benchmark::State& state)
{
    World& w = TheWorld();
    const auto [folder, calendar] = w.Folders[int(state.range(0))];
    frSetRoot(calendar, 0, false);
    ui::Calendar& cal = MainWindow().xCal;
    cal.SetViewType(ui::calMonthView);
    cal.SetShownDate(QDate(2025, 3, 1));
    ModelState& m = Model();
    ui::Grid& grid = MainWindow().MainGrid;
    benchfloor::Pair pair;
    for (auto _ : state) {
        // The calendar's folder is held aside while the records' folder is the one shown, so
        // that the floor fills the grid that folder set up with the same records.
        frSetRoot(calendar, 0, false);
        RootData calendarRoot = m.RootNow;
        frSetRoot(folder, 0, false);
        pair.Round(
            state,
            [&] {
                std::swap(m.RootNow, calendarRoot);
                ActionContext context;
                FillRootCalendar(context);
                Paint(cal);
                std::swap(m.RootNow, calendarRoot);
            },
            [&] { FillRootList(grid, m); });
        if (cal.EventCount() != state.range(0) || grid.RowCount() != state.range(0)) {
            state.SkipWithError("the calendar or the grid does not hold every record");
            break;
        }
    }
    pair.Report(state, 2.0);
    state.counters["per_record_us"] = state.counters["work_us"] / double(state.range(0));
}
BENCHMARK(MonthFillAndPaint)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A week view of 500 events painted again (goal: under 16 ms).
void WeekRepaint(benchmark::State& state)
{
    World& w = TheWorld();
    frSetRoot(w.WeekCalendar, 0, false);
    ui::Calendar& cal = MainWindow().xCal;
    cal.SetViewType(ui::calFullWeekView);
    cal.SetShownDate(QDate(2025, 3, 5));
    // Every record in the shown week, so that all 500 are drawn.
    std::vector<ui::CalendarEvent> events = cal.Events();
    for (size_t i = 0; i < events.size(); ++i) {
        ui::CalendarEvent e = events[i];
        e.Start = QDateTime(QDate(2025, 3, 3 + int(i % 7)), QTime(8 + int(i % 9), 0));
        e.End = e.Start.addSecs(3600);
        cal.AddEvent(e);
    }
    for (auto _ : state)
        Paint(cal);
    state.counters["events"] = double(cal.EventCount());
}
BENCHMARK(WeekRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A drag in the folder of 5,000 written back: the record's fields, its save and the event.
void DragWrittenBack(benchmark::State& state)
{
    World& w = TheWorld();
    frSetRoot(w.Folders[5000].second, 0, false);
    ui::Calendar& cal = MainWindow().xCal;
    cal.SetViewType(ui::calFullWeekView);
    ui::CalendarEvent e = cal.Events().front();
    int i = 0;
    for (auto _ : state) {
        e.Start = QDateTime(QDate(2025, 3, 3 + i % 7), QTime(9 + i % 5, 0));
        e.End = e.Start;
        ++i;
        xCal_EventDragged(e);
    }
}
BENCHMARK(DragWrittenBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
