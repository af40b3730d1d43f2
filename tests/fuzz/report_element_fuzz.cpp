// A report element as a damaged or hostile file could hold it: any geometry, kind, settings
// and value, measured and drawn on a page canvas; and any bytes as a stored picture, drawn
// fitted into a box. Bad input may draw nothing; it must never crash, hang, allocate by a
// number it was given or reach undefined behaviour.
//
// Input: four 32-bit numbers (left, top, width, height), a kind byte, a flags byte, then the
// settings as lines "key=value", a NUL, and the value text; with flag 8 the rest after the
// flags byte is the picture's bytes instead.
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "fuzz/fuzz_world.h"
#include "platform/draw/recording.h"
#include "reports/element_frame.h"
#include "reports/pictures.h"
#include "reports/renderer_state.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int32_t Int32At(const uint8_t* data)
{
    uint32_t v = 0;
    std::memcpy(&v, data, sizeof v);
    return static_cast<int32_t>(v);
}

}  // namespace

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-report-element-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 18)
        return 0;
    const int32_t left = Int32At(data), top = Int32At(data + 4), width = Int32At(data + 8),
                  height = Int32At(data + 12);
    const int16_t kind = static_cast<int16_t>(data[16] % 9);
    const uint8_t flags = data[17];
    const bool design = flags & 1, measureOnly = flags & 2, paper = flags & 4;
    const char* rest = reinterpret_cast<const char*>(data + 18);
    const qsizetype restSize = static_cast<qsizetype>(size - 18);

    draw::Recording rec;
    PageCanvas page(&rec, 11906, 16838, paper);
    ReportText().OverviewMode = flags & 16;
    RendererState& r = Renderer();
    r.PageClipOn = flags & 32;
    r.RecordSplit = flags & 64;
    r.BodyTop = 1000;
    r.FooterTop = 15000;
    r.BodyHeight = 14000;

    if (flags & 8) {
        const QImage picture = DecodeStoredPicture(QByteArray(rest, restSize));
        DrawPictureInBox(page, left, top, width, height, picture);
        return 0;
    }
    const QByteArray bytes(rest, restSize);
    const qsizetype nul = bytes.indexOf('\0');
    const QString settings = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QString value = nul < 0 ? QString() : QString::fromUtf8(bytes.mid(nul + 1));

    ReportArea area;
    AddElement(area, 0);
    area.ElementCount = 1;
    ReportElement& e = area.Elements[0];
    e.Kind = kind;
    for (const QString& line : settings.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.left(eq).contains(QChar(7)))
            SetPar(e.Pars, line.left(eq), QString(line.mid(eq + 1)).remove(QChar(7)));
    }
    DrawElement(page, area, 0, left, top, width, height, value, design, true);
    DrawElement(page, area, 0, left, top, width, height, value, design, measureOnly);
    // The value as a table cell's text, where a picture may stand for itself.
    DrawTextElement(page, e.Pars, left, top, width, height, value, data[16] % 4, 0, measureOnly, true);
    ResetReportText();
    ResetRendererState();
    // The parameter strings' index holds copies of what was read last: emptied, so that an
    // input ends with what it started with and the leak check has no cause to scan the heap.
    ResetParamStringState();
    return 0;
}
