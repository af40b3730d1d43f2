#include "records/records_install.h"

#include "records/element_events.h"
#include "records/record_window_pool.h"
#include "render/form_host.h"
#include "render/record_confirm.h"

void InstallRecordWindows()
{
    // Leaving a record commits what its text boxes still hold.
    RecordConfirmCalls().CommitPendingText = FinishTextElementEdit;
    RecordConfirmCalls().MultiTextSpellCheck = [](FormHost& host, RecordData& record, int16_t,
                                                  int16_t index) { MultiTextFinish(host, record, index); };
    InstallRecordShowHooks();
    InstallRecordWindowLaunchers();
}
