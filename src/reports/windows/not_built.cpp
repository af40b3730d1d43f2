// Commands of the style designer that other parts of it call before they are built here.
// Each reports that it is not available yet and changes nothing.
#include "reports/windows/area_form.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" in the report-style designer is not available yet"),
                QStringLiteral("log"));
}
}  // namespace

void AreaForm::AddElBar_ButtonClick(int, ui::ToolbarButton*)
{
    NotYet("Adding elements");
}

void AreaForm::ElOpBar_ButtonClick(ui::ToolbarButton*)
{
    NotYet("Cutting, copying, pasting and deleting elements");
}

void AreaForm::BringToFront()
{
    NotYet("Ordering elements");
}

void AreaForm::SendToBack()
{
    NotYet("Ordering elements");
}

int AreaForm::ChooseSpecialValue(int, const QString&)
{
    NotYet("Choosing a special value");
    return -1;
}

void AreaForm::AlignMultiSel(const QString&)
{
    NotYet("Lining up elements");
}
