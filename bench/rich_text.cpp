// Speed of rich text kept as RTF: reading a 1 MB RTF against QTextDocument::setHtml of the
// same content, writing it against toHtml, and measuring 50 pages of it for a report against
// one layout of the same document.
#include "bench_floor.h"
#include "bench_program.h"
#include "platform/draw/recording.h"
#include "platform/draw/rtf_document.h"
#include "reports/report_surface.h"
#include "reports/rich_text_values.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// About 500,000 characters in 4,000 paragraphs, a format change every few words.
const QString& MegabyteRtf()
{
    // The text is built on the first call and kept until the process ends, so the returned
    // reference stays valid and later calls cost nothing.
    static const QString rtf = [] {
        QString s = QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier;}}"
            "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue200;}\n");
        // kOn and kOff are read with the same index: an entry of kOff ends what the same entry of
        // kOn began. Both need seven entries to match k % 7.
        static const char* const kOn[] = {"\\b ",    "\\i ",  "\\ul ",        "\\cf1 ",
                                          "\\fs28 ", "\\f1 ", "\\highlight2 "};
        static const char* const kOff[] = {"\\b0 ",   "\\i0 ", "\\ulnone ",    "\\cf0 ",
                                           "\\fs24 ", "\\f0 ", "\\highlight0 "};
        int k = 0;
        for (int p = 0; p < 4000; ++p) {
            s += p % 3 == 0 ? QStringLiteral("\\pard\\qc ") : QStringLiteral("\\pard\\li300 ");
            for (int w = 0; w < 6; ++w) {
                s += QLatin1String(kOn[k % 7]);
                // The \'e9 escape is an e with an acute accent in code page 1252, so the reader
                // also has to decode characters.
                s += QStringLiteral("words of text caf\\'e9 ");
                s += QLatin1String(kOff[k % 7]);
                s += QStringLiteral("and some plain words here ");
                // k runs on across paragraphs. With six runs a paragraph and seven formats, the
                // starting format shifts: paragraph 0 begins with entry 0, paragraph 1 with entry
                // 6, paragraph 2 with entry 5.
                ++k;
            }
            s += QStringLiteral("end of the paragraph.\\par\n");
        }
        s += QLatin1Char('}');
        return s;
    }();
    return rtf;
}

const QString& SameAsHtml()
{
    // The HTML is exported from a document read from the RTF, so both sides of the comparison
    // carry the same content.
    static const QString html = [] {
        QTextDocument doc;
        draw::ReadRTF(MegabyteRtf(), doc);
        return doc.toHtml();
    }();
    return html;
}

void BM_ReadRtfAgainstSetHtml(benchmark::State& state)
{
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [] {
                QTextDocument doc;
                draw::ReadRTF(MegabyteRtf(), doc);
                benchmark::DoNotOptimize(doc.characterCount());
            },
            [] {
                QTextDocument doc;
                doc.setHtml(SameAsHtml());
                benchmark::DoNotOptimize(doc.characterCount());
            });
    pair.Report(state, 3.0);
    // size() counts UTF-16 units, which equals bytes here because the text is pure ASCII, the
    // accented letter being written as an escape.
    state.counters["rtf_bytes"] = double(MegabyteRtf().size());
}
// Manual time is needed because a round runs both sides; its plain wall time would add the two
// together.
BENCHMARK(BM_ReadRtfAgainstSetHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteRtfAgainstToHtml(benchmark::State& state)
{
    // Read once, outside the timing; both sides then write out this same document without changing
    // it.
    QTextDocument doc;
    draw::ReadRTF(MegabyteRtf(), doc);
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { benchmark::DoNotOptimize(draw::WriteRTF(doc).size()); },
            [&] { benchmark::DoNotOptimize(doc.toHtml().size()); });
    pair.Report(state, 2.0);
}
BENCHMARK(BM_WriteRtfAgainstToHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// About 50 pages of text, measured for a report against one layout of the document.
void BM_MeasureFiftyPagesAgainstOneLayout(benchmark::State& state)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}");
    for (int p = 0; p < 1000; ++p)
        rtf +=
            QStringLiteral("\\b Bold\\b0  words of a paragraph that runs for a line or two on the page and "
                           "then goes on a little more.\\par\n");
    rtf += QLatin1Char('}');
    // The measured value holds plain text, character 8 and then the RTF. The peer below gets the
    // RTF part alone.
    const QString value = QStringLiteral("plain") + QChar(8) + rtf;
    draw::Recording rec;
    PageCanvas page(&rec, 11906, 16838, false);
    // There are 1440 twips to an inch, so 15 twips a pixel would give 96 dpi.
    const double dpi = 1440.0 / page.TwipsPerPixelX();
    // One pixel is enough: the image is not drawn on and just lends the layout its resolution. At
    // 96 dpi that is 3780 dots a metre.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                // Clears kept layouts first, so that a round measures afresh instead of finding
                // the result of the round before.
                ResetRichTextLayouts();
                benchmark::DoNotOptimize(MeasureRichText(value, 9000, page));
            },
            [&] {
                // The same document read and laid out once on a device of the page's resolution.
                QTextDocument doc;
                doc.documentLayout()->setPaintDevice(&device);
                draw::ReadRTF(rtf, doc);
                doc.setDocumentMargin(0);
                // The same 9000 twips as the measured side, in pixels: 600 at 96 dpi. The zero
                // margin above leaves the whole width to the text.
                doc.setTextWidth(9000 * dpi / 1440.0);
                // Asking for the size makes Qt finish the layout, which it may otherwise leave
                // partly undone.
                benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
            });
    pair.Report(state, 1.5);
}
BENCHMARK(BM_MeasureFiftyPagesAgainstOneLayout)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}
