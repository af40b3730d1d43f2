// A chart's settings and field texts as any database could hold them: the texts go through
// the pipeline's grouping, order and output, and the chart is laid out and drawn into a
// recording at any size. Bad input may draw nothing; it must never crash, hang or take
// memory by a number it was given.
//
// Input: two 16-bit numbers (width, height), a flags byte, then the settings as lines
// "key=value", a NUL, and the field texts one a line (each counted by data set line % 4).
#include "common/param_string.h"
#include "fuzz/fuzz_world.h"
#include "grids/chart_data.h"
#include "grids/chart_draw.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-chart-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = (data[0] | data[1] << 8) % 4000, height = (data[2] | data[3] << 8) % 4000;
    const uint8_t flags = data[4];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));
    const qsizetype nul = bytes.indexOf('\0');
    const QString settings = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QStringList texts =
        nul < 0 ? QStringList() : QString::fromUtf8(bytes.mid(nul + 1)).split(QLatin1Char('\n'));
    QString pars;
    for (const QString& line : settings.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.left(eq).contains(QChar(7)))
            SetPar(pars, line.left(eq), QString(line.mid(eq + 1)).remove(QChar(7)));
    }
    ChartState s;
    InitChartData(pars, s, nullptr);
    s.ErrorText.clear();
    s.Stage = 4;
    s.SeriesCount = std::min<int32_t>(s.SeriesCount, 4);
    s.Series.resize(std::size_t(s.SeriesCount));
    ResetChartValues(pars, s);
    for (qsizetype i = 0; i < texts.size() && s.SeriesCount > 0; ++i)
        AddChartValue(s, int32_t(i % s.SeriesCount), texts[i], double(i % 17) - 3);
    if (flags & 1) {
        s.DateFrom = texts.value(0);
        s.DateTo = texts.value(1);
    }
    OrderChartArgs(pars, s);
    BuildChartOutput(pars, s);
    if (!s.ErrorText.isEmpty())
        MakeSampleData(pars, s);
    draw::Recording rec;
    draw::DC dc;
    dc.SetRecording(&rec);
    if (flags & 2)
        dc.SetResolution(720, 720);
    ChartDraw(dc, QRect(0, 0, width, height), pars, s, (flags & 4) ? 40 : 0);
    // The parameter strings' index holds copies of what was read last: emptied, so that an
    // input ends with what it started with and the leak check has no cause to scan the heap.
    ResetParamStringState();
    return 0;
}
