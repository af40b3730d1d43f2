#include "exchange/import_step_batch.h"

#include "engine/database/database_close.h"
#include "engine/model/root_element.h"
#include "exchange/import_windows.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

ImportStepBatch::ImportStepBatch()
    : head_(Model().DatabaseNow), forms_(Model().Forms), root_(Model().RootNow), timers_(Model().Timers),
      timerCount_(Model().TimerCount), timerLastID_(Model().TimerLastID), functions_(Model().UserFunctions),
      functionCount_(Model().UserFunctionCount), functionNextID_(Model().UserFunctionNextID),
      reports_(ReportTables()), rules_(RuleSetTable()), state_(ImportNow())
{
    batch_.emplace();
}

bool ImportStepBatch::Commit()
{
    if (!batch_)
        return false;
    if (batch_->Commit())
        return true;
    Restore();
    ShowMessage(GetText(1846, 0), kMsgExclamation);
    return false;
}

void ImportStepBatch::Abandon()
{
    Restore();
}

void ImportStepBatch::Restore()
{
    // The file first, then what memory made of it.
    batch_.reset();
    ModelState& m = Model();
    m.DatabaseNow = head_;
    m.Forms = forms_;
    m.Timers = timers_;
    m.TimerCount = timerCount_;
    m.TimerLastID = timerLastID_;
    m.UserFunctions = functions_;
    m.UserFunctionCount = functionCount_;
    m.UserFunctionNextID = functionNextID_;
    ReportTables() = reports_;
    RuleSetTable() = rules_;
    ImportNow() = state_;
    // The caches may hold what the file no longer does.
    DropDatabaseCaches();
    m.RootNow = root_;
    if (m.RootNow.ID > 0)
        LoadRootEl(m.RootNow.ID, m.RootNow, 0, true);
    ImportWindowCalls().BuildNewRecordMenu();
}
