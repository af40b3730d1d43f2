// Speed of report pages as display lists: a list page of 40 rows of 5 bordered text elements
// and a picture, recorded once; painted into PDF (with its peer, the same page drawn straight
// into PDF by QPainter) and into a preview picture at 60 %; a paragraph wrapped in a narrow
// box; the bytes a recorded page holds at 10 and at 1,000 pages.
#include "bench_program.h"
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/recording.h"
#include "reports/element_frame.h"
#include "reports/pictures.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRows = 40, kColumns = 5;
constexpr double kPageW = 11906, kPageH = 16838;  // A4 in twips
// The cells stay on the page: 900 + 5 * 2000 = 10900 across and 1400 + 40 * 330 = 14600 down. All
// four numbers are even, so the peer can halve them into pixels without rounding.
constexpr int32_t kRowH = 330, kColW = 2000, kLeft = 900, kTop = 1400;

// The pixels are computed, so no picture file is needed and each run has the same one. Pixel (300,
// 10) gets red 44, green 10 and blue 3000 % 256 = 184.
QImage Photo()
{
    QImage img(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return img;
}

// Built at the first call and then shared, so all pages are given the same picture.
const QImage& ThePhoto()
{
    static const QImage photo = Photo();
    return photo;
}

// An area of one text element with borders, drawn at every cell with the cell's value.
ReportArea ListArea()
{
    ReportArea area;
    AddElement(area, 0);
    // Set by hand after AddElement. The element gets no place of its own, as RecordPage passes one
    // for each cell.
    area.ElementCount = 1;
    ReportElement& e = area.Elements[0];
    e.Kind = 2;  // a formula: the value text is drawn
    SetPar(e.Pars, QStringLiteral("linew"), QStringLiteral("1"));
    // 8421504 is 128 * 65536 + 128 * 256 + 128, the grey (128, 128, 128) that the direct peer uses
    // for its lines.
    SetPar(e.Pars, QStringLiteral("bordercol"), QStringLiteral("8421504"));
    SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rDejaVu Sans\r9"));
    return area;
}

QString Cell(int page, int row, int col)
{
    // Of one length on every page, so that pages differ only by their number.
    return QStringLiteral("Item %1-%2 col %3").arg(page, 4, 10, QLatin1Char('0')).arg(row).arg(col);
}

// Adds one page's content to the recording's current page. It neither clears nor turns the page:
// the caller does that with Clear or NextPage.
void RecordPage(draw::Recording& rec, ReportArea& area, int page)
{
    PageCanvas canvas(&rec, kPageW, kPageH, true);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            DrawElement(canvas, area, 0, kLeft + col * kColW, kTop + row * kRowH, kColW, kRowH,
                        Cell(page, row, col), false, false);
    const QImage& photo = ThePhoto();
    // This place is in pixels, while the cells' is in twips. At two twips a pixel the picture
    // starts at the cells' left edge, 900 / 2 = 450, and ends at 250 + 450 = 700, where the first
    // row begins. Its shape stays 4 to 3, as in the photo.
    StretchPicture(canvas, 450, 250, 600, 450, photo, 0, 0, photo.width(), photo.height(), draw::SRCCOPY, 2,
                   2);
}

void BM_RecordListPage(benchmark::State& state)
{
    ReportArea area = ListArea();
    draw::Recording rec;
    for (auto _ : state) {
        rec.Clear();
        RecordPage(rec, area, 0);
    }
    state.counters["primitives"] = double(rec.Items().size());
    state.counters["page_bytes"] = double(rec.ByteSize());
}
BENCHMARK(BM_RecordListPage)->Unit(benchmark::kMicrosecond);

void BM_PageBytes(benchmark::State& state)
{
    ReportArea area = ListArea();
    const int pages = int(state.range(0));
    // Kept outside the loop because the recording is destroyed at the end of each iteration.
    std::size_t bytes = 0;
    for (auto _ : state) {
        draw::Recording rec;
        for (int p = 0; p < pages; ++p) {
            // A new recording can be drawn on at once, so the page is turned between pages and not
            // before the first.
            if (p)
                rec.NextPage();
            RecordPage(rec, area, p);
        }
        bytes = rec.ByteSize();
    }
    state.counters["bytes_per_page"] = double(bytes) / pages;
}
// One pass is enough, as the figure wanted is the byte count and not the time.
BENCHMARK(BM_PageBytes)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The caller owns the writer, while the buffer stays the caller's own and must outlive it. With no
// margins the painter's origin is the corner of the paper, and at the printer's resolution one
// unit is one printer pixel. All of this is set before a painter starts.
QPdfWriter* NewPdf(QBuffer& out)
{
    auto* pdf = new QPdfWriter(&out);
    pdf->setPageSize(QPageSize(QPageSize::A4));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf->setResolution(int(draw::kPrinterDpi));
    return pdf;
}

void BM_PaintPageIntoPdf(benchmark::State& state)
{
    ReportArea area = ListArea();
    draw::Recording rec;
    RecordPage(rec, area, 0);
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        std::unique_ptr<QPdfWriter> pdf(NewPdf(out));
        QPainter p(pdf.get());
        // The factor turns the recording's pixels into the writer's; at equal resolutions it is 1.
        draw::PaintRecording(p, rec, 0, pdf->resolution() / rec.Dpi());
        // The PDF is completed when painting ends, so the size is read after this.
        p.end();
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_PaintPageIntoPdf)->Unit(benchmark::kMillisecond);

// The peer: the same texts, lines and picture drawn straight into PDF by QPainter.
void BM_DirectPageIntoPdf(benchmark::State& state)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(90);  // 9 points at 720 dpi
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // drawText takes the baseline, so the ascent is added to the top of the cell, along with an
    // inset of 8.
    const int ascent = QFontMetrics(font).ascent();
    const int px = 2;  // twips a pixel
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        std::unique_ptr<QPdfWriter> pdf(NewPdf(out));
        QPainter p(pdf.get());
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setFont(font);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                // Row 1, column 2 gives l = 4900 / 2 = 2450 and t = 1730 / 2 = 865, with r = 3450
                // and b = 1030.
                const int l = (kLeft + col * kColW) / px, t = (kTop + row * kRowH) / px;
                const int r = l + kColW / px, b = t + kRowH / px;
                // Set again for each cell, since the border's pen is still in the painter from the
                // cell before.
                p.setPen(Qt::black);
                p.drawText(QPointF(l + 8, t + 8 + ascent), Cell(0, row, col));
                QPen border(QColor(128, 128, 128));
                border.setWidth(8);
                p.setPen(border);
                p.drawLine(l, t, r, t);
                p.drawLine(r, t, r, b);
                p.drawLine(l, b, r, b);
                p.drawLine(l, t, l, b);
            }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(450, 250, 600, 450), ThePhoto());
        p.end();
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_DirectPageIntoPdf)->Unit(benchmark::kMillisecond);

void BM_PaintPagePreview60(benchmark::State& state)
{
    ReportArea area = ListArea();
    draw::Recording rec;
    RecordPage(rec, area, 0);
    const double scale = draw::kScreenDpi * 0.6 / rec.Dpi();
    // The conversion to int cuts off the fraction; the added pixel keeps the page's last part
    // inside the picture.
    QImage img(int(rec.PageSize().width() * scale) + 1, int(rec.PageSize().height() * scale) + 1,
               QImage::Format_RGB32);
    for (auto _ : state) {
        // The image is reused, so the page painted before has to be covered first. This is part of
        // the measured time.
        img.fill(Qt::white);
        QPainter p(&img);
        draw::PaintRecording(p, rec, 0, scale);
    }
}
BENCHMARK(BM_PaintPagePreview60)->Unit(benchmark::kMillisecond);

void BM_WrapParagraph(benchmark::State& state)
{
    QStringList words;
    const char* const kWords[] = {"report",  "of",      "the", "quarter", "with",
                                  "several", "figures", "and", "notes"};
    // Nine words in turn: 33 full rounds and three words more.
    for (int i = 0; i < 300; ++i)
        words << QLatin1String(kWords[i % 9]);
    const QString text = words.join(QLatin1Char(' '));
    draw::Recording rec;
    PageCanvas canvas(&rec, kPageW, kPageH, true);
    QString pars;
    SetPar(pars, QStringLiteral("linespace"), QStringLiteral("1"));
    SetPar(pars, QStringLiteral("vary"), QStringLiteral("1"));
    SetPar(pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rDejaVu Sans\r10"));
    int64_t rows = 0, measured = 0;
    for (auto _ : state) {
        // A shared counter; starting from 0 each time leaves the measurements of a single call.
        ReportText().Measurements = 0;
        const TextSize size = DrawTextElement(canvas, pars, 0, 0, 2000, 1000, text, 0, 0, true);
        // Read before the TextHeight call below, which therefore cannot add to it.
        measured = ReportText().Measurements;
        // Height divided by that of one line, measured on a sample with tall and deep characters.
        // The lower bound of 1 keeps the division from failing on a height of 0, and a rest
        // smaller than a line is dropped.
        rows = size.Height / std::max<int32_t>(1, int32_t(canvas.TextHeight(QStringLiteral("aAbBwWjH12{}"))));
    }
    state.counters["rows"] = double(rows);
    // With no rows counted the figure is 0 instead of a division by zero.
    state.counters["measures_per_row"] = rows ? double(measured) / double(rows) : 0;
}
BENCHMARK(BM_WrapParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}
