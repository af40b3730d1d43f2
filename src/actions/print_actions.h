#pragma once
// What the print actions ask of the windows: the main window printing what it shows, the
// print dialog and the query-results window. Each entry reports that it is not available
// and does nothing (or answers false) until the program installs it.
#include <QString>

#include <cstdint>
#include <functional>

struct ActionContext;
struct RecordData;

struct PrintArmHooks {
    // The main window prints what it shows (the record list, the folder's page or chart).
    std::function<void()> PrintShownView;
    // The print dialog for the records of the source with the style (-1 none); printNow
    // prints at once unseen, hideChoices hides the three lists for this request.
    std::function<void(ActionContext& context, RecordData& record, const QString& source, int32_t styleID,
                       int32_t printNow, bool hideChoices)>
        PrintAutomatic;
    // The query-results window prepared for the style in the mode ("report", "print",
    // "summary") on the source's records, and shown modally when it is ready; false when not.
    std::function<bool(int32_t styleID, const QString& mode, QString& source, ActionContext& context)>
        ShowQueryResults;
};
PrintArmHooks& PrintArmCalls();
void InstallPrintArmHooks(const PrintArmHooks& calls);
void ResetPrintArmHooks();

// The results window of the action "summary": the kind's first three characters choose the
// mode ("rep" report, "prn" print, anything else summary). True when the window was shown.
bool ShowResultsWindow(int32_t number, const QString& kind, QString& source, int32_t spare,
                       ActionContext& context);
