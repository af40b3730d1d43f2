// A small report page as its display list, against a golden dump: the texts in their cells
// and fonts, the background, the borders, a figure and its frame, as the test fonts measure.
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/element_frame.h"
#include "reports/report_surface.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Three elements, a text, a value and a figure, are set up by hand and drawn through DrawElement
// onto a canvas backed by a recording. The recording's dump must equal the golden file character
// for character, so a deliberate change in drawing needs a new golden file.
TEST(ReportGolden, AnElementPageRecordsAsItsGoldenDump)
{
    ResetAllModuleState();
    draw::Recording rec;
    PageCanvas page(&rec, 11906, 16838, true);
    ReportArea area;
    for (int i = 0; i < 3; ++i) {
        AddElement(area, i);
        SetPar(area.Elements[std::size_t(i)].Pars, QStringLiteral("font"),
               QStringLiteral("False\rFalse\rDejaVu Sans\r10"));
    }
    // AddElement leaves the count to its caller, so it is set here.
    area.ElementCount = 3;
    ReportElement& text = area.Elements[0];
    SetPar(text.Pars, QStringLiteral("text"), QStringLiteral("Invoice total and the tax of the quarter"));
    SetPar(text.Pars, QStringLiteral("linew"), QStringLiteral("1"));
    // Colours are stored as decimal numbers with red in the lowest byte: 255 + 255 × 256 + 200 ×
    // 65536 = 13172735.
    SetPar(text.Pars, QStringLiteral("bkcol"), QString::number(draw::RGB(255, 255, 200)));
    SetPar(text.Pars, QStringLiteral("talign"), QStringLiteral("3"));
    ReportElement& value = area.Elements[1];
    value.Kind = 2;
    SetPar(value.Pars, QStringLiteral("talign"), QStringLiteral("1"));
    ReportElement& figure = area.Elements[2];
    figure.Kind = 5;
    SetPar(figure.Pars, QStringLiteral("fig_i"), QStringLiteral("3"));
    SetPar(figure.Pars, QStringLiteral("fig_vertex"), QStringLiteral("5"));
    SetPar(figure.Pars, QStringLiteral("bkcol"), QString::number(draw::RGB(0, 128, 255)));
    SetPar(figure.Pars, QStringLiteral("linew"), QStringLiteral("2"));
    DrawElement(page, area, 0, 1000, 1000, 2400, 700, QString(), false, false);
    // This element has no text key; its text comes in with the call.
    DrawElement(page, area, 1, 3600, 1000, 1500, 300, QStringLiteral("1,234.50"), false, false);
    DrawElement(page, area, 2, 5400, 1000, 900, 900, QString(), false, false);
    // Reset before the checks, because a failing ASSERT_TRUE leaves the test at once.
    ResetAllModuleState();

    const QString actual = rec.Dump();
    QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
    // Written before the golden file is opened, so a missing or differing one still leaves the
    // actual dump to compare.
    QFile out(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-element-page.txt"));
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/reports/golden/element_page.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(actual, QString::fromUtf8(golden.readAll())) << "actual dump: " << out.fileName().toStdString();
}

}  // namespace
