#pragma once
// The chart pane of a chart folder: its data prepared when the folder is shown, the chart
// drawn whenever the folder view is arranged, the date-range bar over it (a choice of ranges,
// the first and last day, an apply button), and the chart printed as a page.
#include "reports/report_pages.h"

#include <QString>

#include <functional>

struct ActionContext;
struct ChartState;
class MainForm;
namespace draw {
class Recording;
}

// The current folder's chart state (the folder view's and its printing's).
ChartState& RootChartState();
void ResetRootChart();
// The open database's chart state (the chosen date range with it) goes with the database.
void ForgetRootChartState();

void PrepareRootChart(ActionContext& context);
void ShowRootChartFilter(bool show);
void DrawRootChart();

// The date-range bar's handlers.
void RootChartCombo_Click(MainForm& w);
void RootChartText_Change(MainForm& w, int index);
void RootChartText_DblClick(MainForm& w, int index);
void RootChartButt_Click(MainForm& w);
void WireRootChart(MainForm& w);

// What the pane shows, as the primitives it was drawn with.
const draw::Recording& RootChartRecording();
// The chart as it is printed, on one recorded page of the size (the printable area): laid out
// at 1600 x 1200 pixels, fonts grown to match, over nine tenths of the page width, four to
// three, at the top left.
ReportPages RootChartPages(double widthTwips, double heightTwips);
// That page on A4 written as a PDF file; false (and a message) when it could not be written.
bool WriteRootChartPdf(const QString& path);
// The folder's chart settings in the chart setup dialog; after OK its chart keys are saved
// into the folder and the folder is shown again.
void EditRootChart();
// The print command of a chart folder.
void PrintRootChart();

// A folder's printed pages made for a printable area.
using FolderPagesOfSize = std::function<ReportPages(double widthTwips, double heightTwips)>;
// The pages written as a PDF file on the paper (A4 for 0) in the orientation (2 landscape);
// false (and a message) when it could not be written.
bool WriteFolderPagesPdf(const FolderPagesOfSize& pagesOfSize, const QString& path, int paperSize = 0,
                         int orientation = 0);
// The print dialog, then the pages on the chosen printer or into the chosen file.
void PrintFolderPagesThroughDialog(const FolderPagesOfSize& pagesOfSize);
