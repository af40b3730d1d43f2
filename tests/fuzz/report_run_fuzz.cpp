// A report run as a damaged or hostile style could lay it out: any page height, margins,
// column count and switches, record areas of any height and records whose heights differ,
// laid out whole with RunReport and its first pages recorded. Bad input may lay out few pages
// or none; it must never crash, hang, allocate by a number it was given or reach undefined
// behaviour.
//
// Input: a flags byte, then five 32-bit numbers (page height, top margin, bottom margin, the
// record area's height, the title's height), a 32-bit column count as tenths (taken within
// ±33 columns: a page of thousands of columns draws the same piece over and over), then for each
// record (at most 8) a byte: its group flags (low 3 bits) and its lines of grown text.
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "fuzz/fuzz_world.h"
#include "platform/draw/recording.h"
#include "reports/area_layout.h"
#include "reports/renderer_state.h"
#include "reports/report_pages.h"
#include "reports/report_run.h"
#include "reports/text_drawing.h"

#include <QString>

#include <algorithm>
#include <array>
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

// Pages are drawn in order, as the preview and the printer take them, up to this many: a
// record thousands of pages long repeats the same piece, and drawing all of them made an
// input cost a second.
constexpr int32_t kDrawnPages = 3;

constexpr int32_t kFlagsOfCode[] = {0, 1, 2, 4, 6, 2, 1, 4};

// The areas of the style, made once: each role's text element, and the record area with a
// second element that grows. Each holds only the elements it uses, so that the copies the
// layout makes of an area stay small.
struct Fixture {
    std::array<ReportArea, kAreaRoles> Plain;
    ReportArea Growing;
    QString StylePars;  // every key the input sets, and those it does not
};

ReportArea MakeArea(int role, bool grows)
{
    ReportArea a;
    a.ID = 10 + role;
    AddElement(a, 0);
    a.ElementCount = 1;
    ReportElement& e = a.Elements[0];
    e.Kind = kReportText;
    e.Top = 0;
    SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("area %1").arg(role));
    if (grows) {
        AddElement(a, 1);
        a.ElementCount = 2;
        ReportElement& g = a.Elements[1];
        g.Kind = kReportFormula;
        g.Top = 0;
        g.Height = 240;
        SetPar(g.Pars, QStringLiteral("vary"), QStringLiteral("1"));
    }
    a.Elements.resize(size_t(a.ElementCount));
    return a;
}

const Fixture& Made()
{
    static const Fixture f = [] {
        Fixture made;
        for (int role = 0; role < kAreaRoles; ++role)
            made.Plain[size_t(role)] = MakeArea(role, false);
        made.Growing = MakeArea(kRecordArea, true);
        for (const char* key : {"margin2", "margin3", "col_n", "title_as_front", "col_order",
                                "one_rec_per_page", "each_group_on_new_page"})
            SetPar(made.StylePars, QLatin1String(key), QStringLiteral("0"));
        SetPar(made.StylePars, QStringLiteral("width"), QStringLiteral("10000"));
        SetPar(made.StylePars, QStringLiteral("group_line0"), QStringLiteral("100"));
        SetPar(made.StylePars, QStringLiteral("group_line1"), QStringLiteral("200"));
        return made;
    }();
    return f;
}

void AreaOf(int role, int32_t height, bool grows)
{
    ReportRunModule& m = ReportRun();
    m.CurrentStyle.AreaIDs[size_t(role)] = 10 + role;
    ReportArea& a = m.CurrentAreas[size_t(role)];
    a = grows ? Made().Growing : Made().Plain[size_t(role)];
    a.Elements[0].Height = height;
}

// What a run leaves behind, cleared after each input: the run, the renderer, the text drawing
// and the area layout. The run reads the rest of the program (the model, the texts, the
// installed hooks) without changing it, so that stays as the world set it up; resetting all
// of the program's state for every input cost more than the run itself.
void ResetRunState()
{
    ResetReportRun();
    ResetRendererState();
    ResetReportText();
    ResetAreaLayout();
}

}  // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-report-run-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    (void)Made();
    ResetRunState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 25)
        return 0;
    ReportText().CharWidth = 100;
    ReportText().RowHeight = 240;
    const uint8_t flags = data[0];
    const int32_t pageHeight = Int32At(data + 1), top = Int32At(data + 5), bottom = Int32At(data + 9),
                  recordHeight = Int32At(data + 13), titleHeight = Int32At(data + 17),
                  cols = Int32At(data + 21);
    ReportRunModule& m = ReportRun();
    QString& pars = m.CurrentStyle.Pars;
    pars = Made().StylePars;
    SetPar(pars, QStringLiteral("margin2"), QString::number(top));
    SetPar(pars, QStringLiteral("margin3"), QString::number(bottom));
    SetPar(pars, QStringLiteral("col_n"), QString::number((cols % 330) / 10.0));
    SetPar(pars, QStringLiteral("title_as_front"), flags & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(pars, QStringLiteral("col_order"), flags & 2 ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(pars, QStringLiteral("one_rec_per_page"), flags & 4 ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(pars, QStringLiteral("each_group_on_new_page"),
           flags & 8 ? QStringLiteral("1") : QStringLiteral("0"));
    AreaOf(kRecordArea, recordHeight, flags & 128);
    if (flags & 16)
        AreaOf(kTitleArea, titleHeight, false);
    if (flags & 32)
        AreaOf(kSummaryArea, titleHeight / 2, false);
    if (flags & 64) {
        AreaOf(kPageHeader, 500, false);
        AreaOf(kPageFooter, 400, false);
        AreaOf(kPageSubHeader, 300, false);
    }

    const int32_t n = static_cast<int32_t>(std::min<size_t>(size - 25, 8));
    ReportRunState& run = m.Run;
    run.RecordCount = n;
    run.RecordIDs.assign(size_t(n) + 1, 0);
    run.GroupFlags.assign(size_t(n) + 1, 0);
    run.RecordTextSlots = 2;
    run.RecordTexts.assign(size_t(n) * 2 + 2, QString());
    run.RecordTextsReady.assign(size_t(n) + 1, 1);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = data[25 + i];
        run.GroupFlags[size_t(i)] = kFlagsOfCode[b & 7];
        run.RecordTexts[size_t(i) * 2] = QStringLiteral("line\r\n").repeated(b >> 3);
    }

    draw::Recording scratch;
    PageCanvas measure(&scratch, 11906, 16838, true);
    RunReport(measure, pageHeight);
    ReportPages pages = CurrentReportPages(11906, double(pageHeight));
    for (int32_t p = 0; p < std::min(pages.PageCount(), kDrawnPages); ++p) {
        pages.Page(p);
        pages.Drop(p);
    }
    // Cleared at the end, not at the start of the next: an input that ends holding more than
    // it started with makes the leak check scan the whole heap after it, which cost seven
    // eighths of the run. The parameter strings' index holds copies of what was read last.
    ResetRunState();
    ResetParamStringState();
    return 0;
}
