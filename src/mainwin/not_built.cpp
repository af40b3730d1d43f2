// Operations of this folder that other parts call before they are built here. Each reports
// that it is not available yet and answers with its failure value.
#include "mainwin/main_window.h"
#include "startup/event_report.h"

void CloseSoftware()
{
    ReportEvent(QStringLiteral("CloseSoftware is not available yet"), QStringLiteral("error"));
}

#include "engine/view_state.h"

void CollectExpandedRoots(DatabaseDef&)
{
    // Without the folder tree the list read from the head stays as it is.
    ReportEvent(QStringLiteral("The folder tree is not available yet"), QStringLiteral("log"));
}

void PrepareWorkMode(bool)
{
    // Without the main window no database reaches work mode: NoDatabase stays set.
    ReportEvent(QStringLiteral("Work mode is not available yet"), QStringLiteral("error"));
}

void ClearMainRecordGrid()
{
    ReportEvent(QStringLiteral("The main record grid is not available yet"), QStringLiteral("log"));
}

void RequestMainActivation()
{
    ReportEvent(QStringLiteral("Bringing the main window to the front is not available yet"),
                QStringLiteral("log"));
}

void ShowFolderTreePage()
{
    ReportEvent(QStringLiteral("The folder tree page is not available yet"), QStringLiteral("log"));
}
