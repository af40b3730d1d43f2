#pragma once
// Recorded report pages put on paper.
#include <cstdint>

class ReportPages;
namespace draw {
class Printer;
}

// Pages first..last (from 0) printed on the printer as one job, each page painted from the
// printable area's corner and dropped once printed. False when the printer refuses a step (the
// job is aborted) or gives a page of no size (with a message; nothing is printed); false
// without a message when the range holds no page.
bool PrintReportPages(draw::Printer& printer, ReportPages& pages, int32_t first, int32_t last);
