// Commands of the style designer that other parts of it call before they are built here.
// Each reports that it is not available yet and changes nothing, or does the least the page
// needs without the property panel.
#include "reports/windows/area_form.h"
#include "startup/event_report.h"

#include <algorithm>
#include <cmath>

namespace {
void NotYet(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" in the report-style designer is not available yet"),
                QStringLiteral("log"));
}
int32_t Whole(double v)
{
    return int32_t(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}
}  // namespace

void AreaForm::ChangeText()
{
    NotYet("Changing an element");
}

// Without the panel no element grows to its content; called after every sizing.
void AreaForm::FitVariableSize(int) {}

// Without the property panel there is nothing to fill; it is called on every change of the
// selection, so it stays silent.
void AreaForm::FillElementPanel() {}
void AreaForm::UpdatePanelSections() {}
void AreaForm::ShowPanelCaption(const QString&) {}

void AreaForm::UpdateMultiSelControls()
{
    if (mnuEdit2.Exists(0))
        mnuEdit2(0).SetEnabled(SelEl != -1 && !MultiSelShown());
}

// Without relative placement an element's place is only its own.
bool AreaForm::SetElementX(int index, double newLeft, double newWidth)
{
    if (index < 0 || index >= UsedElements(CurArea))
        return false;
    ReportElement& e = CurArea.Elements[size_t(index)];
    const int32_t left = Whole(newLeft), width = Whole(newWidth);
    const bool changed = left != e.Left || width != e.Width;
    e.Left = left;
    e.Width = width;
    return changed;
}

bool AreaForm::SetElementY(int index, double newTop, double newHeight)
{
    if (index < 0 || index >= UsedElements(CurArea))
        return false;
    ReportElement& e = CurArea.Elements[size_t(index)];
    const int32_t top = Whole(newTop), height = Whole(newHeight);
    const bool changed = top != e.Top || height != e.Height;
    e.Top = top;
    e.Height = height;
    return changed;
}

bool AreaForm::ChangeRecSource(QString&, bool)
{
    NotYet("Choosing a record source");
    return false;
}

bool AreaForm::AskChartWizard(QString&)
{
    NotYet("Adding a chart");
    return false;
}

void AreaForm::WriteChartContent(ReportElement&, const QString&) {}
