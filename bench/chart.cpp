// A chart folder over 100,000 records by day buckets: the pipeline from stage 3 and the
// drawing, from stage 1 against reading the same two fields through the record cache, and the
// drawing of 40 labels by 4 data sets at 1600 x 1200 against painting the same rectangles
// and texts with QPainter directly.
#include "bench_chart_world.h"
#include "bench_program.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "data/field_text.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_kinds.h"
#include "engine/records/record_store.h"
#include "grids/chart_data.h"
#include "grids/chart_draw.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/font_settings.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace chart_world;

// Times the chart engine at three depths: part of the pipeline with drawing, the full run, and
// drawing alone from ready-made ChartData. Data and UseRecords put the records in place before a
// timed loop, and a ChartState carries results from one ChartPrepareData call to the next. The
// drawing benchmarks need no records: FortyByFour gives the same numbers to DrawChart and to its
// QPainter peer. Each peer does the bare work of its counterpart, so the two times can be set side
// by side.
void DrawInto(const QString& pars, ChartState& s, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // Declared after img and therefore destroyed before it, since it draws on that image.
    draw::DC dc(&img);
    ChartDraw(dc, QRect(0, 0, w, h), pars, s);
}

// Stages 3 to 6 and the drawing, on records already selected.
void BM_ChartStages3To6AndDraw(benchmark::State& state)
{
    Data();
    UseRecords(int(state.range(0)));
    const QString pars = DayChart();
    ChartState s;
    // One untimed run from the beginning fills s; the timed calls pass 2 instead of 0 and go on
    // from what this run left there. Without it the loop would have no selected records to start
    // from.
    ChartPrepareData(pars, s, nullptr, 0);
    for (auto _ : state) {
        ChartPrepareData(pars, s, nullptr, 2);
        DrawInto(pars, s, 800, 600);
    }
    // Counts records, not charts: 10 iterations over 100,000 records are 1,000,000 items, so the
    // rates of the three sizes can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChartStages3To6AndDraw)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChartFromStage1(benchmark::State& state)
{
    // The timed loop is inside FullChartRuns, which the chart setup benchmark also uses as its
    // peer, so both programs measure the same full run.
    FullChartRuns(state);
}
BENCHMARK(BM_ChartFromStage1)->Unit(benchmark::kMillisecond);

// The peer: the same records' two fields read through the record cache.
void BM_ReadTwoFieldsPeer(benchmark::State& state)
{
    Data();
    UseRecords(100000);
    for (auto _ : state) {
        // Adds up the lengths of the texts read, only to give the reads a result that
        // DoNotOptimize can keep alive.
        int64_t n = 0;
        RecordData r;
        for (int32_t id : Model().RootNow.RecordIDs) {
            neLoadZqRec(id, r, false, false);
            n += GetFieldText(r, kWhen, false, true, QString()).size();
            n += GetFieldText(r, kAmount, true, true, QString()).size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadTwoFieldsPeer)->Unit(benchmark::kMillisecond);

// Values is indexed by data set first, then by label. The formula spreads the bars over 1 to 50:
// label 5 of set 2 gives (65 + 14) % 50 + 1 = 30, and label 23 of set 0 reaches the top, 299 % 50
// + 1 = 50, which is why MaxValue is 50. No value is 0, so every bar has a height.
ChartData FortyByFour()
{
    ChartData d;
    for (int k = 0; k < 40; ++k)
        d.Labels << QStringLiteral("Label %1").arg(k);
    for (int i = 0; i < 4; ++i) {
        std::vector<double> v;
        for (int k = 0; k < 40; ++k)
            v.push_back((k * 13 + i * 7) % 50 + 1);
        d.Values.push_back(v);
    }
    d.MaxValue = 50;
    return d;
}

QString BarChart()
{
    QString p;
    // The first entry spells out the pair type because the bare braces after it cannot give one.
    // cd_ds_n has to agree with the four data sets of FortyByFour.
    for (const auto& [k, v] : {std::pair<const char*, QString>{"cd_type", "0"},
                               {"cd_ds_n", "4"},
                               {"cd_axis_valx", "1"},
                               {"cd_axis_valy", "1"},
                               {"cd_axis_fontx", "False\rFalse\rArial\r8"},
                               {"cd_axis_fonty", "False\rFalse\rArial\r8"}})
        SetPar(p, QString::fromLatin1(k), v);
    return p;
}

void BM_DrawChart40x4At1600(benchmark::State& state)
{
    const ChartData d = FortyByFour();
    const QString pars = BarChart();
    QImage img(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        draw::DC dc(&img);
        DrawChart(dc, QRect(0, 0, 1600, 1200), pars, d);
    }
}
BENCHMARK(BM_DrawChart40x4At1600)->Unit(benchmark::kMillisecond);

// The peer: the same bars and label texts painted with QPainter.
void BM_QPainterPeer40x4At1600(benchmark::State& state)
{
    const ChartData d = FortyByFour();
    QImage img(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    for (auto _ : state) {
        // Made anew in each pass, as the DC is in the benchmark above; its destructor ends the
        // painting before the next pass opens the same image.
        QPainter p(&img);
        p.fillRect(img.rect(), Qt::white);
        p.setFont(font);
        // Each label gets 1500 / 40 = 37.5 pixels. A bar is a fifth of that, 7.5, so four bars
        // fill 30 and leave 7.5 as the gap to the next label.
        const double w = 1500.0 / 40;
        for (int k = 0; k < 40; ++k) {
            for (int i = 0; i < 4; ++i) {
                // 20 pixels per unit: the largest value, 50, is 1000 high and reaches from the
                // base line at 1100 up to 100. The tick texts below keep the same scale, 5 units
                // every 100 pixels.
                const double h = d.Values[std::size_t(i)][std::size_t(k)] * 20;
                p.fillRect(QRectF(50 + k * w + i * w / 5, 1100 - h, w / 5, h), QColor(40 * i, 80, 200));
            }
            p.drawText(QPointF(50 + k * w, 1150), d.Labels[k]);
        }
        for (int t = 0; t <= 10; ++t)
            p.drawText(QPointF(5, 1100 - t * 100), QString::number(t * 5));
    }
}
BENCHMARK(BM_QPainterPeer40x4At1600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}
