// A rich-text value as a record, an import or a script could hold it: broken markup, deep
// nesting, pictures and style sheets naming files or addresses, any size. It is measured and
// drawn in three pieces that go on where the last stopped. Nothing may be loaded from
// outside; it must never crash, hang or grow without bound.
//
// Input: two bytes of width, then the value as UTF-8.
#include "fuzz/fuzz_world.h"
#include "platform/draw/recording.h"
#include "reports/report_surface.h"
#include "reports/rich_text_values.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-rich-text-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const double width = 100 + (data[0] | (data[1] << 8)) % 12000;
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    draw::Recording rec;
    PageCanvas page(&rec, 11906, 16838, (data[0] & 1) != 0);
    const double height = MeasureRichText(value, width, page);
    int at = 0;
    for (int piece = 0; piece < 3; ++piece)
        at = RenderRichText(value, page, 500, 500, width, height / 3 + 1, at);
    ResetRichTextLayouts();
    return 0;
}
