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

#include "render/root_html.h"

void BuildRootHtml(ui::WebView&, const QString&, const ActionContext*)
{
    NotYet("BuildRootHtml");
}
