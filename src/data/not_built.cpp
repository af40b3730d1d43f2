// Record data operations called before they are built: each reports that it is not
// available yet and returns its failure value.
#include "data/record_title.h"
#include "startup/event_report.h"

// An empty title is also a real answer, so the missing one is reported as a warning.
QString GetRecordTitle(const RecordData&)
{
    ReportEvent(QStringLiteral("GetRecordTitle is not available yet"), QStringLiteral("warning"));
    return QString();
}

#include "data/record_links.h"

int32_t FindRecordInRoot(const RecordData&)
{
    ReportEvent(QStringLiteral("FindRecordInRoot is not available yet"), QStringLiteral("warning"));
    return 0;
}

#include "data/record_operations.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QStringLiteral("%1 is not available yet").arg(QLatin1String(name)),
                QStringLiteral("warning"));
}
}  // namespace

bool MoveRecords(std::vector<int32_t>&, int32_t, int32_t, int32_t, int32_t&)
{
    NotYet("MoveRecords");
    return false;
}
bool CloneRecords(int32_t, std::vector<int32_t>&, int32_t, int32_t, bool, bool)
{
    NotYet("CloneRecords");
    return false;
}
bool MoveRoot(int32_t&, int32_t&, int16_t, int32_t)
{
    NotYet("MoveRoot");
    return false;
}
int32_t NewRoot(int32_t, int32_t, int32_t, QString&, bool&, QString&)
{
    NotYet("NewRoot");
    return -1;
}
bool AskNewRoot(int32_t, bool)
{
    NotYet("AskNewRoot");
    return false;
}
RecordData NewRecord(int32_t, int32_t, int32_t, bool, bool, const QString&, bool)
{
    NotYet("NewRecord");
    return RecordData();
}
bool DeleteCurrentRoot()
{
    NotYet("DeleteCurrentRoot");
    return false;
}
void EmptyRecycleBin()
{
    NotYet("EmptyRecycleBin");
}
void SortRootRecords(const QString&, bool)
{
    NotYet("SortRootRecords");
}
void DeleteRecordFiles(RecordData&)
{
    NotYet("DeleteRecordFiles");
}
