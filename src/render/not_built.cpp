// Rendering operations called before they are built: each reports that it is not available
// yet and returns its failure value. With no window built yet there is no view to refresh.
#include "render/record_views.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void RefreshFieldViews(RecordData&, int32_t, bool)
{
    NotYet("RefreshFieldViews");
}
void RefreshRecordViews(RecordData&, bool)
{
    NotYet("RefreshRecordViews");
}
void ApplyRootLayout()
{
    NotYet("ApplyRootLayout");
}
void frSetRoot(int32_t, int32_t, bool)
{
    NotYet("frSetRoot");
}

bool ConfirmCurrentRecord(bool)
{
    // Nothing is shown, so nothing can refuse to be left; a shown record needs the record pane.
    if (Model().RecordNow.ID < 1)
        return true;
    NotYet("ConfirmCurrentRecord");
    return false;
}

bool RunOnConfirm(RecordData&, FormHost&, const QString&)
{
    NotYet("RunOnConfirm");
    return false;
}
bool CheckRecordBeforeSave(FormHost&, RecordData&)
{
    NotYet("CheckRecordBeforeSave");
    return false;
}
void FlushRefreshBatch()
{
    NotYet("FlushRefreshBatch");
}

#include "render/root_html.h"

void BuildRootHtml(ui::WebView&, const QString&, const ActionContext*)
{
    NotYet("BuildRootHtml");
}
