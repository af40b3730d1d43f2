// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "records/file_fields.h"

#include "startup/event_report.h"

bool DownloadFieldFile(const QString& url, const QString&)
{
    ReportEvent(QStringLiteral("Downloading a file into a field is not available yet: ") + url,
                QStringLiteral("error"));
    return false;
}

#include "records/related_list_ops.h"
#include "records/element_operations.h"

namespace {
void ReportElementOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void AddNewRelatedRecord(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportElementOperationMissing("Adding a related record");
}

void LinkChosenRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportElementOperationMissing("Linking records");
}

void UnlinkSelectedRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportElementOperationMissing("Unlinking records");
}

void DeleteSelectedRelatedRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportElementOperationMissing("Deleting related records");
}

void MoveSelectedRecordLinks(int16_t, FormHost&, RecordData&, int32_t)
{
    ReportElementOperationMissing("Moving record links");
}

void ImageFieldMenu(int16_t, FormHost&, RecordData&, const QString&)
{
    ReportElementOperationMissing("The image field menu");
}

void RunImageElementMenu(int16_t, FormHost&, RecordData&, const QString&)
{
    ReportElementOperationMissing("RunImageElementMenu");
}

void ActivateRTFBox(ui::RichTextBox&, FormHost&)
{
    ReportElementOperationMissing("ActivateRTFBox");
}

void RefreshRTFToolbar()
{
    ReportElementOperationMissing("RefreshRTFToolbar");
}

void RTFToolbarClick(const QString&, int)
{
    ReportElementOperationMissing("RTFToolbarClick");
}

void RTFColourButton(int, double)
{
    ReportElementOperationMissing("RTFColourButton");
}

void RTFFontNameChange()
{
    ReportElementOperationMissing("RTFFontNameChange");
}

void RTFFontSizeChange()
{
    ReportElementOperationMissing("RTFFontSizeChange");
}

void PollScanner()
{
    // Polled ten times a second from the window's load on: said once, not every tick.
    static bool reported = false;
    if (!reported)
        ReportElementOperationMissing("PollScanner");
    reported = true;
}
