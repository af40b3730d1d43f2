#pragma once
// What one import step changes in the open database stands or falls together: its writes go
// into one storage batch, and when that fails the tables in memory, the import state and the
// caches go back to what they were before the step, and the user is told.
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/report_model/report_model.h"
#include "exchange/import_state.h"
#include "platform/storage/storage_library.h"

#include <optional>

class ImportStepBatch {
public:
    // Opened after the switch back to the open database.
    ImportStepBatch();
    ImportStepBatch(const ImportStepBatch&) = delete;
    ImportStepBatch& operator=(const ImportStepBatch&) = delete;
    // True when the step's writes were kept; else everything is as before and the user told.
    bool Commit();
    // The step gives up: its writes and its changes in memory go, without a word.
    void Abandon();

private:
    void Restore();
    DatabaseDef head_;
    FormTable forms_;
    RootData root_;
    std::vector<TimerDef> timers_;
    int16_t timerCount_;
    int32_t timerLastID_;
    std::vector<UserFunction> functions_;
    int16_t functionCount_;
    int32_t functionNextID_;
    ReportTablesState reports_;
    RuleSetState rules_;
    ImportStateData state_;
    std::optional<StorageBatch> batch_;
};
