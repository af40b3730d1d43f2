// The formula editor windows, called before they are built: each reports that it is not
// available yet and answers its failure value.
#include "windows/formula/formula_editor.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"),
                QStringLiteral("warning"));
}
}  // namespace

bool FormulaEditorVisible()
{
    return false;
}
QString FormulaEditorCaption()
{
    return QString();
}
std::optional<QString> RunFormulaEditor(const FormulaEditorRequest&)
{
    NotYet("The formula editor");
    return std::nullopt;
}
QString FormulaEditorInternalText()
{
    NotYet("The formula editor's internal text");
    return QString();
}
