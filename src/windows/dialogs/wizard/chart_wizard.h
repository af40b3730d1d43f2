#pragma once
// What the chart wizards share with their caller: the chart's data settings (a parameter
// string) and the form whose fields they offer.
#include <QString>

#include <functional>

struct ChartWizardState {
    QString Pars;    // kind 11 starts from it; finishing leaves the result in it
    QString FormId;  // the form's ID as text
};
ChartWizardState& ChartWizard();

// The parameter string whose group totals the totals wizard edits (a table style, or a query
// for the results' totals): set by the caller before the request, taken back after a finish.
QString& GroupCalcPars();

// Shows the chart wizard of kind 11 (data source of a chart) or 12 (new chart): true when it
// was finished. Unset, the wizard window; a test may answer in its place.
using ChartWizardShower = std::function<bool(int kind)>;
void SetChartWizardShower(ChartWizardShower shower);
void ResetChartWizardShower();
bool ShowChartWizard(int kind);
