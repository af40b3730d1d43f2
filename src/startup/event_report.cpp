#include "startup/event_report.h"

#include <cstdio>

// Until the log file and the network window's log grid exist, events go to standard error
// so that nothing reported is lost.
void ReportEvent(const QString& text, const QString& kind, bool /*quiet*/) {
  if (kind == QLatin1String("debug")) return;
  std::fprintf(stderr, "[%s] %s\n", kind.toUtf8().constData(), text.toUtf8().constData());
}

void WriteLog(const QString& /*text*/, const QString& /*tag*/) {}
