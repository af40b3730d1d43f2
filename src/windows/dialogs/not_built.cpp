// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "startup/event_report.h"

bool ShowWizardKind(int kind, const QString&, const QString&)
{
    ReportEvent(MissingWizardName(kind) + QStringLiteral(" is not available yet"), QStringLiteral("warning"));
    return false;
}

#include "windows/dialogs/choosers/field_chooser.h"

void PrepareFormToFormList(SelectFieldForm&)
{
    ReportEvent(QStringLiteral("The field mapping between two forms is not available yet"),
                QStringLiteral("warning"));
}

#include "windows/dialogs/dialog_launchers.h"

namespace {
void ReportDialogMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("warning"));
}
}  // namespace

void ShowTextOutput(int16_t, bool, bool)
{
    ReportDialogMissing("The text-output template editor");
}

#include "windows/dialogs/options/options_form.h"

namespace {
bool PageMissing(const char* what)
{
    ReportDialogMissing(what);
    return false;
}
}  // namespace

bool LoadExportTargetPages(OptionsForm&)
{
    return PageMissing("The properties dialog: the export target page");
}
