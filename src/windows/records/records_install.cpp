#include "windows/records/records_install.h"

#include "engine/engine_notices.h"
#include "windows/records/element_events.h"
#include "windows/records/record_window_pool.h"
#include "windows/records/rtf_toolbar.h"
#include "windows/render/form_host.h"
#include "windows/render/record_confirm.h"

void InstallRecordWindows()
{
    // Leaving a record commits what its text boxes still hold.
    RecordConfirmCalls().CommitPendingText = FinishTextElementEdit;
    RecordConfirmCalls().MultiTextSpellCheck = [](FormHost& host, RecordData& record, int16_t,
                                                  int16_t index) { MultiTextFinish(host, record, index); };
    InstallRecordShowHooks();
    InstallRTFToolbarHooks();
    InstallRecordWindowLaunchers();
    // The record the choosing action ran for last is a record ID of the database let go: a
    // record of the same number in the next one is chosen anew.
    DatabaseStateResetListeners().Subscribe([] { ElementBehaviour().LastOnSelectRecordID = 0; });
}
