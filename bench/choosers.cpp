// The choosers over the field chooser, each beside its floor in the same loop: a query chosen
// among 1,024 and an item among 5,000, from the call until the chooser is up and answers,
// against the field chooser shown directly with the same lists; the action palette of 128
// actions drawn, against drawing the same boxes, icons and captions on its surface alone;
// and how often mouse moves inside one item redraw the palette (goal: never).
#include "widget_bench_main.h"

#include "bench_floor.h"
#include "engine/model/model_types.h"
#include "platform/draw/color.h"
#include "platform/ui/ui_core.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/object_choosers.h"

#include <benchmark/benchmark.h>

#include <QTimer>

namespace {

// Times choosers that all end up in the one shared SelectFieldForm, each against a floor run in
// the same pass by benchfloor::Pair. The choosers are modal, so whatever is to happen while one is
// up is queued as a zero timer before the call that shows it. For the query and list choosers that
// is just a cancel; for the palette the whole benchmark loop runs inside the timer. Prepare comes
// first in every benchmark, since the choosers need the text table.
constexpr int kQueries = 1024;
constexpr int kItems = 5000;
constexpr int kActions = 128;

// The flag makes every call after the first return at once, so the benchmarks can run in any order
// or singly, and repeated calls by the library cost nothing.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    Globals().AppPathOverride = prog;
    InitGlobals();
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
}

// The chooser answers as soon as its modal show has started.
void CancelWhenShown()
{
    // The form is looked up when the timer fires, not when it is queued. It is not asked whether
    // it is up, so this belongs directly before a call that shows it, once per show.
    QTimer::singleShot(0, [] { ui::Default<SelectFieldForm>().CancelButt_Click(); });
}

// Parallel lists: the same index in all three is one row of the chooser.
struct Lists {
    QStringList names, keys, icons;
};

// Puts the queries into the model for ChooseQuery and returns the same rows for the floor. IDs
// start at 1 and names at 0, so key ffff5 belongs to Query 4, at index 4.
Lists QueryWorld()
{
    ModelState& m = Model();
    m.DatabaseNow.Queries.resize(kQueries);
    Lists l;
    for (int i = 0; i < kQueries; ++i) {
        QueryDef& q = m.DatabaseNow.Queries[static_cast<size_t>(i)];
        q.ID = i + 1;
        q.Name = QStringLiteral("Query %1").arg(i);
        q.FormID = 1;
        l.names << q.Name;
        l.keys << QStringLiteral("ffff%1").arg(q.ID);
        l.icons << QStringLiteral("dbnext");
    }
    // Kept equal to the size given to Queries above; the two are set separately.
    m.DatabaseNow.QueryCount = kQueries;
    return l;
}

void QueryChooser(benchmark::State& state)
{
    Prepare();
    Lists l = QueryWorld();
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [] {
                CancelWhenShown();
                benchmark::DoNotOptimize(ChooseQuery(5));
            },
            [&l] {
                CancelWhenShown();
                // ffff5 is the key of the query with ID 5, the one ChooseQuery(5) starts from, so
                // both sides open on the same row.
                benchmark::DoNotOptimize(ShowFieldChooser(l.names, l.keys, l.icons, kQueries,
                                                          QStringLiteral("ffff5"), GetText(1230, 0),
                                                          QString()));
            });
    pair.Report(state, 1.5);
}
// With manual time the library reports the time handed to it and not that of the whole loop body,
// which also contains the floor.
BENCHMARK(QueryChooser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void ListChooser(benchmark::State& state)
{
    Prepare();
    QStringList items;
    Lists l;
    for (int i = 0; i < kItems; ++i) {
        items << QStringLiteral("Item %1").arg(i);
        l.names << items.back();
        l.keys << QStringLiteral("ffff%1").arg(i);
        l.icons << QStringLiteral("dbnext");
    }
    // Joined before the loop. ChooseFromList gets this single string, while the floor gets its
    // rows ready-made, so handling the string counts as work of the chooser.
    const QString list = items.join(QLatin1Char(';'));
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&list] {
                CancelWhenShown();
                benchmark::DoNotOptimize(ChooseFromList(list, QStringLiteral("Item 7")));
            },
            [&l] {
                CancelWhenShown();
                // Here keys use the index itself, unlike those of the queries: ffff7 is Item 7,
                // the item the chooser above is given.
                benchmark::DoNotOptimize(ShowFieldChooser(
                    l.names, l.keys, l.icons, kItems, QStringLiteral("ffff7"), GetText(499, 0), QString()));
            });
    pair.Report(state, 1.5);
}
BENCHMARK(ListChooser)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The palette shown once, its rows filled; the benchmark draws while it is up.
template <typename Body>
void WithPalette(Body&& body)
{
    Prepare();
    QStringList names, keys, icons;
    for (int i = 0; i < kActions; ++i) {
        names << QStringLiteral("Action %1").arg(i);
        keys << QStringLiteral("ffff%1").arg(i);
        icons << QStringLiteral("dbnext");
    }
    SelectFieldForm& f = ui::Default<SelectFieldForm>();
    f.UseActionsPalette = true;
    // Captures f and body by reference, which holds because ShowFieldChooser below does not return
    // until the cancel at the end of this timer. The body must finish its loop over state before
    // it returns.
    QTimer::singleShot(0, [&f, &body] {
        body(f);
        f.CancelButt_Click();
    });
    ShowFieldChooser(names, keys, icons, kActions, QString(), QStringLiteral("Actions"), QString());
    // The form is shared, so the flag is taken back; otherwise the next chooser shown would come
    // up as a palette too.
    f.UseActionsPalette = false;
}

void PaletteRedraw(benchmark::State& state)
{
    WithPalette([&state](SelectFieldForm& f) {
        ui::PictureBox& pic = f.ActPic;
        benchfloor::Pair pair;
        for (auto _ : state)
            pair.Round(
                state, [&f] { RedrawActions(f); },
                [&f, &pic] {
                    pic.Cls();
                    // Uses the boxes the palette has laid out itself, so the floor draws at the
                    // same places. A box is left, top, right, bottom in the units of the picture
                    // box; the icon is placed in pixels, hence the conversion. Box i goes with row
                    // i of lv2.
                    for (size_t i = 0; i < f.PaletteBoxes.size(); ++i) {
                        const auto& b = f.PaletteBoxes[i];
                        pic.Line(b[0], b[1], b[2], b[3], draw::RGB(255, 255, 255), ui::LineBoxFilled);
                        f.Icons().Draw(pic.hDC(), QStringLiteral("1"), static_cast<int>(pic.ToPixelX(b[0])),
                                       static_cast<int>(pic.ToPixelY(b[1])), 1);
                        pic.SetCurrentX(b[0] + 285);
                        pic.SetCurrentY(b[1] + 30);
                        pic.Print(f.lv2.CellValue(f.lv2.IndexAt(static_cast<int>(i)), 2).toString(), false);
                    }
                    pic.UpdateCanvas();
                });
        pair.Report(state, 2.0);
    });
}
BENCHMARK(PaletteRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void PaletteMovesInsideOneItem(benchmark::State& state)
{
    WithPalette([&state](SelectFieldForm& f) {
        // A copy, so the bounds stay fixed while the mouse moves. at() throws if the palette has
        // fewer than 11 boxes.
        const auto b = f.PaletteBoxes.at(10);
        f.ActPic.MouseMove(0, 0, b[0] + 10, b[1] + 10);
        // Read after a first move into the item, so that a redraw caused by entering it is not
        // counted. The loop compares with this one value, and redraws stays 0 as long as no move
        // changes the stamp.
        const uint64_t stamp = f.ActPic.Stamp();
        int redraws = 0;
        double x = b[0] + 10;
        for (auto _ : state) {
            // Steps 7 to the right and goes back to the start before coming within 10 of the right
            // edge. In a box from 100 to 200, x runs 110, 117 and so on to 187; 194 would pass
            // 190, so the next is 110.
            x = x + 7 > b[2] - 10 ? b[0] + 10 : x + 7;
            f.ActPic.MouseMove(0, 0, x, b[1] + 100);
            if (f.ActPic.Stamp() != stamp)
                ++redraws;
        }
        state.counters["redraws"] = redraws;
    });
}
BENCHMARK(PaletteMovesInsideOneItem)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
