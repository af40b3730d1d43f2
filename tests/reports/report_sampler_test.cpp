// One report page with every primitive, recorded once and painted twice: into a picture at
// 100 % and into a PDF file whose page is turned into a picture again. Both are saved under
// the build folder for a person to look at, and must look alike.
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/recording.h"
#include "reports/element_frame.h"
#include "reports/figures.h"
#include "reports/pictures.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws one page of text, figures, a picture and framed cells into a recording, then replays that
// recording at two scales and compares the results pixel by pixel. Layout happens once, while
// recording, so a difference can come just from the replay or from turning the PDF into a picture.
// Positions are in twips, 1440 to the inch: 11906 / 1440 is about 8.27 inches, the width of A4.
// The picture and the PDF are written before the external converter is looked for, so they exist
// even where the comparison is skipped.
constexpr double kPageW = 11906, kPageH = 16838;  // A4, twips

QString Pars(std::initializer_list<std::pair<const char*, QString>> pairs)
{
    QString pars;
    for (const auto& [k, v] : pairs)
        SetPar(pars, QLatin1String(k), v);
    return pars;
}

void DrawSampler(draw::Recording& rec)
{
    PageCanvas page(&rec, kPageW, kPageH, true);
    page.SetFont(draw::Font{QStringLiteral("DejaVu Sans"), 16, draw::FW_BOLD});
    DrawTextLines(page, 900, 700, QStringLiteral("Report sampler"), QString(), draw::RGB(0, 0, 128), 0);
    page.SetFont(draw::Font{});
    DrawTextLines(page, 900, 1200, QStringLiteral("A comment box\r\non two lines"), QStringLiteral("comm"),
                  -1, 0);
    DrawTextLines(page, 0, 1200, QStringLiteral("right on the page"), QString(), draw::RGB(128, 0, 0), 100);

    const QString paragraph =
        QStringLiteral("Text elements are broken into rows that fit their box, measured at the resolution of "
                       "paper, so the preview, the printed page and the PDF break at the same words. "
                       "This paragraph is justified: each row but the last is spread over the box.");
    const QString pars = Pars({{"linespace", "1.2"}, {"font", "False\rFalse\rDejaVu Serif\r10"}});
    // Both boxes share text, parameters and size, and differ in the alignment argument and colour:
    // 3 gives the justified paragraph, 2 another alignment beside it.
    DrawTextElement(page, pars, 900, 2200, 4600, 3000, paragraph, 3, draw::RGB(0, 0, 0), false);
    DrawTextElement(page, pars, 6200, 2200, 4600, 3000, paragraph, 2, draw::RGB(0, 90, 0), false);

    const struct {
        const char* kind;
        const char* extra;
    } figures[] = {{"0", ""}, {"1", ""}, {"3", "6"}, {"4", "5"}, {"2", ""}};
    for (int i = 0; i < 5; ++i) {
        // The background's blue part grows by 60 per figure and ends at 240, within a colour byte.
        // Each figure is 1800 wide in steps of 2100, which leaves a gap of 300; the last one ends
        // at 11100, still on the page.
        QString fp = Pars({{"fig_i", QLatin1String(figures[i].kind)},
                           {"bkcol", QString::number(draw::RGB(255, 200, 60 * i))},
                           {"bordercol", QString::number(draw::RGB(0, 0, 160))},
                           {"linew", QString::number(i + 1)},
                           {"fig_star", "5"},
                           {"fig_rot", "15"}});
        // Kinds without a vertex count keep the key absent instead of storing an empty value.
        if (*figures[i].extra)
            SetPar(fp, QStringLiteral("fig_vertex"), QLatin1String(figures[i].extra));
        DrawFigure(page, 900 + i * 2100, 5600, 1800, 1500, fp);
    }
    DrawArrowHead(page, 10800, 5600, 400, 135, draw::RGB(0, 0, 160));

    // Red grows to the right and green downwards, so a mirrored or turned picture would show. The
    // 160 by 120 source and the 800 by 600 target have the same proportions.
    QImage photo(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 160, y * 255 / 120, 160));
    StretchPicture(page, 450, 4600, 800, 600, photo, 0, 0, 160, 120, draw::SRCCOPY, 2, 2);

    ReportArea area;
    for (int i = 0; i < 3; ++i) {
        AddElement(area, i);
        area.Elements[std::size_t(i)].Kind = 2;
        SetPar(area.Elements[std::size_t(i)].Pars, QStringLiteral("linew"), QString::number(i + 1));
        SetPar(area.Elements[std::size_t(i)].Pars, QStringLiteral("bordercol"), QStringLiteral("8421504"));
        SetPar(area.Elements[std::size_t(i)].Pars, QStringLiteral("font"),
               QStringLiteral("False\rTrue\rDejaVu Sans\r11"));
    }
    area.ElementCount = 3;
    SetPar(area.Elements[1].Pars, QStringLiteral("border_skip_part1"), QStringLiteral("1"));
    // The second value carries its colours behind the visible text, between \x07 marks. The
    // literal is split after the first mark because a hex escape takes every hex digit that
    // follows: written in one piece, the c of col would become part of the escape.
    const QString values[] = {QStringLiteral("Plain cell"),
                              QStringLiteral("Coloured by a rule\x07"
                                             "col\x07") +
                                  QString::number(draw::RGB(255, 240, 200)) + QLatin1Char(' ') +
                                  QString::number(draw::RGB(160, 0, 0)),
                              QStringLiteral("Wide border")};
    for (int i = 0; i < 3; ++i)
        DrawElement(page, area, i, 900 + i * 3400, 8000, 3000, 600, values[i], false, false);
}

// Gives the mean difference per colour channel, from 0 for equal pictures to 255 for black against
// white. The second picture is first scaled to the size of the first, so a pixel of rounding in
// the page size does no harm. Neither picture may be empty, as the sum is divided by the pixel
// count.
double MeanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(x.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

TEST(ReportSampler, OnePageRecordedOncePaintsAlikeOnAPictureAndIntoPdf)
{
    draw::Recording rec;
    DrawSampler(rec);
    // Two blank pages would also look alike, so an empty recording has to stop the test here.
    ASSERT_FALSE(rec.Items().empty());
    const QString dir = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-sampler");
    QDir().mkpath(dir);

    const double scale = draw::kScreenDpi / rec.Dpi();
    QImage png(int(std::lround(rec.PageSize().width() * scale)),
               int(std::lround(rec.PageSize().height() * scale)), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the recording need not cover the whole page.
    png.fill(Qt::white);
    {
        QPainter p(&png);
        draw::PaintRecording(p, rec, 0, scale);
    }
    ASSERT_TRUE(png.save(dir + QStringLiteral("/sampler.png")));

    const QString pdfPath = dir + QStringLiteral("/sampler.pdf");
    {
        // Page size, margins and resolution are set before the painter starts, so they hold for
        // the first page. Zero margins put the origin at the paper's corner, as in the picture.
        // The painter is destroyed before the writer, which completes the file before it is read
        // below.
        QPdfWriter pdf(pdfPath);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(int(draw::kPrinterDpi));
        QPainter p(&pdf);
        draw::PaintRecording(p, rec, 0, pdf.resolution() / rec.Dpi());
    }
    QFile pdfFile(pdfPath);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5).startsWith("%PDF"));
    pdfFile.close();

    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString stem = dir + QStringLiteral("/sampler-pdf");
    // Without this, a picture left by an earlier run could be compared if the converter wrote
    // nothing.
    QFile::remove(stem + QStringLiteral("-1.png"));
    // The 96 has to agree with the screen resolution used for the PNG, or the sizes below would
    // differ: 11906 / 1440 * 96 is about 794 pixels. A converter that fails to start or crashes
    // gives a negative result, so the check for 0 covers that too.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                             QStringLiteral("96"), pdfPath, stem}),
              0);
    const QImage fromPdf(stem + QStringLiteral("-1.png"));
    ASSERT_FALSE(fromPdf.isNull());
    EXPECT_NEAR(fromPdf.width(), png.width(), 2);
    EXPECT_NEAR(fromPdf.height(), png.height(), 2);
    // Alike: the same ink in the same places, up to smoothing.
    EXPECT_LT(MeanDifference(png, fromPdf), 6.0);
}

}  // namespace
