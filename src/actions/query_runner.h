#pragma once
// Running a saved query: its records collected, sorted and limited, changed one by one by its
// action, and shown in one of the main window's two result lists with its totals, button bar
// and follow-ups. The windows take the results through QueryRunCalls().
#include "engine/model/model_types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct ActionContext;

// What the windows show of a run.
struct QueryResultView {
    int32_t QueryID = 0;
    QString QueryName;
    QString Params;            // the query's settings, its table style among them
    int16_t WindowType = 0;    // 0 the report list, 1 the folder view's result list
    bool NoWindow = false;     // filled but not switched to
    int32_t ListOnly = 0;      // for the folder view's query-result mode
    std::vector<int32_t> Ids;  // collection order
    std::vector<int32_t> Order;
    int32_t Count = 0;  // the rows shown: the first Count of the display order
    bool ShowToolbar = false;
    QString Toolbar;
    bool ShowRefresh = false;
    bool ShowTotals = false;
    QString TotalsText;
    bool SelectFirst = false;  // the first record is selected and shown
};

struct QueryRunState {
    std::array<int32_t, 2> ResultListQueryIDs{};
    std::array<QString, 2> ResultListRootIds;
    int16_t QueryWindowType = 0;
};
QueryRunState& QueryRunModule();
void ResetQueryRunState();

// What a run asks of the windows.
struct QueryRunHooks {
    // The actions of a run, on the record with the main window's form as host, in the
    // caller's context.
    std::function<void(const QString& action, RecordData& record, ActionContext& context)> RunAction;
    // The results shown (the list, its style, record bar, button bar, refresh
    // button and totals box).
    std::function<void(const QueryResultView& view)> ShowResults;
    // The follow-ups: printing the current record, the wizard of kind 7.
    std::function<void(ActionContext& context)> PrintCurrentRecord;
    std::function<void()> ShowQueryWizard;
};
QueryRunHooks& QueryRunCalls();
void InstallQueryRunHooks(const QueryRunHooks& calls);
void ResetQueryRunHooks();

// The number of records shown, 0 when the run stopped before showing any. forceResultList
// shows them in the folder view's result list.
int32_t RunQuery(int32_t queryID, RecordData& record, ActionContext& context, bool forceResultList);
void RunQueryByID(int32_t queryID, RecordData& record);
