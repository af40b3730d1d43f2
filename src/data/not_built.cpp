// Record data operations called before they are built: each reports that it is not available
// yet and returns its failure value.
#include "data/record_fields.h"
#include "startup/event_report.h"

int16_t GetFieldDataType(const FormDef&, int32_t, bool) {
  ReportEvent(QStringLiteral("GetFieldDataType is not available yet"), QStringLiteral("warning"));
  return 0;
}
