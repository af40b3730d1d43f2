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

namespace {
void ReportListOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("error"));
}
}  // namespace

void AddNewRelatedRecord(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportListOperationMissing("Adding a related record");
}

void LinkChosenRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportListOperationMissing("Linking records");
}

void UnlinkSelectedRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportListOperationMissing("Unlinking records");
}

void DeleteSelectedRelatedRecords(int16_t, FormHost&, RecordData&, int16_t&)
{
    ReportListOperationMissing("Deleting related records");
}

void MoveSelectedRecordLinks(int16_t, FormHost&, RecordData&, int32_t)
{
    ReportListOperationMissing("Moving record links");
}

void ImageFieldMenu(int16_t, FormHost&, RecordData&, const QString&)
{
    ReportListOperationMissing("The image field menu");
}
