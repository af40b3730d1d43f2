// An area of report elements as a damaged file or a hostile script could leave it: any
// kinds, geometry, settings (growth, alignment chains, absolute positions, tables, rich text,
// pictures), style settings and values, laid out and drawn, measured and not, in the designer
// and not. Bad input may draw nothing; it must never crash, hang or allocate by a number it
// was given.
//
// Input: a flags byte and a band-mode byte, then text: chunks separated by character 30. The
// first chunk holds the style's settings as lines "key=value"; each further chunk but the
// last is an element: a first line "kind left top width height", then settings lines (a
// chart element takes them as its chart settings too, and a chart of the values as its data);
// the last chunk is the values, separated by character 31.
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "fuzz/fuzz_world.h"
#include "platform/draw/recording.h"
#include "reports/area_layout.h"
#include "reports/chart_data.h"
#include "reports/design_marks.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "reports/report_surface.h"
#include "reports/rich_text_values.h"
#include "reports/text_drawing.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ApplySettings(QString& pars, const QStringList& lines, qsizetype from)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.left(eq).contains(QChar(7)))
            SetPar(pars, line.left(eq), QString(line.mid(eq + 1)).remove(QChar(7)));
    }
}

}  // namespace

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-report-area-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 200000)
        return 0;
    const uint8_t flags = data[0];
    const int32_t bandMode = int32_t(data[1] % 8);
    const bool design = flags & 1, measureOnly = flags & 2, paper = flags & 4;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QStringList chunks = text.split(QChar(30));
    if (chunks.size() < 2)
        return 0;

    ReportRunModule& run = ReportRun();
    ReportArea area;
    area.ID = 9;
    area.FormID = -1;
    if (flags & 8)
        run.CurrentStyle.AreaIDs[kRecordArea] = area.ID;
    ApplySettings(run.CurrentStyle.Pars, chunks[0].split(QLatin1Char('\n')), 0);
    const qsizetype elements = std::min<qsizetype>(chunks.size() - 2, 200);
    for (qsizetype c = 0; c < elements; ++c) {
        const QStringList lines = chunks[c + 1].split(QLatin1Char('\n'));
        const int i = area.ElementCount;
        AddElement(area, i);
        ++area.ElementCount;
        ReportElement& e = area.Elements[std::size_t(i)];
        const QStringList geometry = lines.value(0).split(QLatin1Char(' '));
        e.Kind = int16_t(geometry.value(0).toInt() % 9);
        e.Left = geometry.value(1).toInt();
        e.Top = geometry.value(2).toInt();
        e.Width = geometry.value(3).toInt();
        e.Height = geometry.value(4).toInt();
        ApplySettings(e.Pars, lines, 1);
        if (e.Kind == kReportChart)
            ApplySettings(e.Formula, lines, 1);
    }
    const QStringList valueList = chunks.back().split(QChar(31));
    const std::vector<QString> values(valueList.begin(), valueList.end());
    // Every chart element gets a chart of the values: their texts as labels, their numbers
    // and lengths as two series.
    ChartDataState& charts = ChartData();
    for (int i = 0; i < area.ElementCount && charts.ChartsInRun < kMaxRunCharts; ++i) {
        const ReportElement& e = area.Elements[std::size_t(i)];
        if (e.Kind != kReportChart)
            continue;
        charts.Charts.resize(std::size_t(charts.ChartsInRun) + 1);
        ReportChart& chart = charts.Charts[std::size_t(charts.ChartsInRun)];
        chart.LoadSettings(e.Formula);
        chart.SetDataSize(2, int32_t(values.size()));
        std::array<double, kChartValueSlots> point{};
        for (const QString& v : values) {
            point[0] = ValD(v);
            point[1] = double(v.size());
            chart.AddDataPoint(v, v, point);
        }
        chart.SetDataSize(2, int32_t(values.size()), true);
        ++charts.ChartsInRun;
        SetPar(charts.ReportChartPars, QStringLiteral("ocx_index9_") + QString::number(i),
               QString::number(charts.ChartsInRun));
        SetPar(charts.ReportChartPars, QStringLiteral("ocx_sort9_") + QString::number(i),
               QString::number(int(flags % 5) - 1));
    }
    DesignMarks().SelectedElements.assign(std::size_t(area.ElementCount) / 2, 1);

    draw::Recording rec;
    PageCanvas page(&rec, 11906, 16838, paper);
    ReportText().OverviewMode = flags & 16;
    RendererState& r = Renderer();
    r.PageClipOn = flags & 32;
    r.RecordSplit = flags & 64;
    r.GroupsOnly = flags & 128;
    r.PieceIndex = data[1] / 8 % 4;
    r.BodyTop = 1000;
    r.FooterTop = 15000;
    r.BodyHeight = 14000;
    r.LayoutBodyHeight = 14000;
    DrawArea(page, area, 500, 500, values, design, true, bandMode);
    DrawArea(page, area, 500, 500, values, design, measureOnly, bandMode);
    ResetReportText();
    ResetRendererState();
    ResetAreaLayout();
    ResetDesignMarks();
    ResetReportRun();
    ResetRichTextLayouts();
    ResetChartData();
    // The parameter strings' index holds copies of what was read last: emptied, so that an
    // input ends with what it started with and the leak check has no cause to scan the heap.
    ResetParamStringState();
    return 0;
}
