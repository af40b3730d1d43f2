#pragma once
// The main window's side of a saved query's run: its results shown in the report list or
// the folder view's result list with the query's table style, record bar, button bar,
// refresh button and totals line; printing the report's records; the print item of the
// report-list menu; and result rows whose records went away.
#include <QString>

struct ActionContext;
struct QueryResultView;
namespace ui {
class Grid;
}

struct QueryResultsState {
    // The grid of the last run that showed records.
    ui::Grid* LastResultGrid = nullptr;
};
QueryResultsState& QueryResults();
void ResetQueryResults();

void ShowQueryResults(const QueryResultView& view);
// The records of the report through the print dialog, with the run's context.
void PrintCurrentRecord(ActionContext& context);
// The report-list menu's print item is offered only while the report list has rows.
void RefreshListMenuItem();
// Removes the chosen rows whose records are gone or may no longer be seen.
void DropUnavailableGridRows(ui::Grid& grid);

// Installs the query runner's window steps and the report lists' runs.
void InstallQueryResultHooks();
// The totals line of the result list.
class MainForm;
void WireQueryResults(MainForm& w);
