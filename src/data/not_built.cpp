// Record data operations called before they are built: each reports that it is not
// available yet and returns its failure value.
#include "startup/event_report.h"
