#pragma once
// The report style of the style-designer benchmarks: a style of six areas with 300 texts in
// its record area (and five in each other area when asked), loaded in the designer.
#include "bench_form_world.h"

#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "windows/reports/area_form.h"

#include <QCoreApplication>

namespace benchstyle {

inline void AddText(ReportArea& area, int32_t left, int32_t top, int n)
{
    const int i = area.ElementCount++;
    AddElement(area, i);
    ReportElement& e = area.Elements[size_t(i)];
    e.Left = left;
    e.Top = top;
    e.Width = 560;
    e.Height = 240;
    SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("Text %1").arg(n));
    SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rDejaVu Sans\r8"));
}

struct Designer {
    int32_t style = 0;
    AreaForm* form = nullptr;
    int32_t Area(int role) const { return ReportTables().Styles[size_t(style)].AreaIDs[size_t(role)]; }
    ReportArea& TableArea(int role) const { return ReportTables().Areas[size_t(*FindAreaIndex(Area(role)))]; }
};

// The style made once (with five texts in each other area when otherAreas) and the designer shown
// on its record area.
inline Designer& TheDesigner(bool otherAreas)
{
    static Designer d;
    if (d.form)
        return d;
    benchform::TheWorld();
    ResetReportTables();
    d.style = CreateRS(Model().Forms[0].ID, QStringLiteral("Bench"));
    CreateRS(Model().Forms[0].ID, QStringLiteral("Other"));
    ReportArea& record = d.TableArea(kRecordArea);
    record.Height = 7600;
    for (int n = 0; n < 300; ++n)
        AddText(record, (n % 15) * 600 + 100, (n / 15) * 360 + 100, n);
    if (otherAreas)
        for (int role = 1; role < kAreaRoles; ++role)
            for (int n = 0; n < 5; ++n)
                AddText(d.TableArea(role), n * 1200 + 100, 100, n);
    AreaForm& f = AreaFormWindow();
    f.Show();
    f.actText.SetTag(QString::number(d.Area(kRecordArea)));
    f.actText.SetText(QStringLiteral("bench"));
    QCoreApplication::processEvents();
    d.form = &f;
    return d;
}

}  // namespace benchstyle
