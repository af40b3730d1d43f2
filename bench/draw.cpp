// Speed of the drawing layer's busy paths: text on a page, stretched pictures with and
// without raster operations, and region frames as the report figures use them.
#include "bench_program.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/draw/region.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

using namespace draw;

namespace {

QImage Page()
{
    QImage img(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    img.fill(Qt::white);
    return img;
}

// Each pixel's colour follows from its position, which gives the stretch benchmarks varied content
// and the same picture on every run. Pixel (300, 2) gets red 300 % 256 = 44, green 2 and blue 600
// % 256 = 88.
QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return img;
}

void BM_TextOutLine(benchmark::State& state)
{
    QImage page = Page();
    DC dc(&page);
    dc.SetBkMode(TRANSPARENT);
    int y = 0;
    for (auto _ : state) {
        dc.TextOut(40, y, QStringLiteral("Invoice 2026-0042   Customer name   1,234.56"));
        // Lines step down by 17 and wrap after 100 of them: 1683 + 17 = 1700 gives 0 again. So y
        // stays within the page height of 1754 however many rounds run.
        y = (y + 17) % 1700;
    }
}
BENCHMARK(BM_TextOutLine);

void BM_TextExtent(benchmark::State& state)
{
    DC dc;
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.GetTextExtent(QStringLiteral("aAbBwWjH12{}")));
}
BENCHMARK(BM_TextExtent);

void BM_DrawTextWordBreak(benchmark::State& state)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    const QString para =
        QStringLiteral("The quick brown fox jumps over the lazy dog while the report renderer lays out a "
                       "paragraph that needs several rows inside a narrow box of a record area.");
    for (auto _ : state) {
        // Emptied every round, so that the calls recorded by earlier rounds do not pile up during
        // the run.
        rec.Clear();
        Rect r{0, 0, 300, 1000};
        benchmark::DoNotOptimize(dc.DrawText(para, r, DT_WORDBREAK));
    }
}
BENCHMARK(BM_DrawTextWordBreak);

void BM_StretchHalftone(benchmark::State& state)
{
    const QImage photo = Photo(1600, 1200);
    QImage page = Page();
    DC dc(&page);
    dc.SetStretchBltMode(HALFTONE);
    const int w = int(state.range(0));
    // The height keeps the photo's 4:3 shape: 320 gives 240 and 1200 gives 900. Both sizes shrink
    // the source, and at offset 10 both fit the 1240 by 1754 page.
    for (auto _ : state)
        dc.StretchImage(10, 10, w, w * 3 / 4, photo, 0, 0, 1600, 1200, SRCCOPY);
}
BENCHMARK(BM_StretchHalftone)->Arg(320)->Arg(1200);

void BM_StretchRop(benchmark::State& state)
{
    const QImage photo = Photo(400, 300);
    QImage page = Page();
    DC dc(&page);
    const unsigned int rop = unsigned(state.range(0));
    // The page is not reset between rounds, so each operation combines the photo with the result
    // of the round before. SRCINVERT, for example, brings back the white page every second round.
    for (auto _ : state)
        dc.StretchImage(10, 10, 800, 600, photo, 0, 0, 400, 300, rop);
    // Items are destination pixels, 480,000 a round, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_StretchRop)->Arg(SRCAND)->Arg(SRCINVERT)->Arg(0x00B8074A);

void BM_FrameRegionStar(benchmark::State& state)
{
    QImage page = Page();
    DC dc(&page);
    QVector<QPoint> star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between radius 125 and 250 around (300, 300),
        // which makes a five-pointed star. Point 0 lands at (300, 425), point 1 at (446, 502).
        const double a = 2 * M_PI * i / 10, f = i % 2 ? 1.0 : 0.5;
        star.append(QPoint(int(300 + f * 250 * std::sin(a)), int(300 + f * 250 * std::cos(a))));
    }
    const Region rgn = CreatePolygonRgn(star);
    const int width = int(state.range(0));
    for (auto _ : state) {
        dc.FillRgn(rgn, CreateSolidBrush(RGB(230, 230, 230)));
        dc.FrameRgn(rgn, CreateSolidBrush(RGB(0, 0, 0)), width, width);
    }
}
BENCHMARK(BM_FrameRegionStar)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}
