#pragma once
// What the main window shows of the open database: its panes and the open folders of its
// tree. Kept with the database head.
#include "engine/model/model_types.h"

struct MainViewState {
    bool FoldersShown = true;
    bool RecordsShown = true;
    bool QueryResultsShown = true;
    bool ToolbarShown = true;
};
MainViewState& MainView();
void ResetMainView();
