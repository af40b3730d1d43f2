// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "formula/text_formula_editor.h"
#include "startup/event_report.h"

bool PopupTextFormulaVariables(const std::function<void(const QString&)>&)
{
    ReportEvent(QStringLiteral("The variables menu of the text-formula editor is not available yet"),
                QStringLiteral("warning"));
    return false;
}
