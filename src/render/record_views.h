#pragma once
// Views of records and folders in the main window and the record windows.
#include "engine/model_types.h"

#include <QString>

#include <cstdint>

class FormHost;

// Propagates a changed field value to every view that shows it.
void RefreshFieldViews(RecordData& record, int32_t fieldID, bool updateControls);
// Refreshes every view that shows the record.
void RefreshRecordViews(RecordData& record, bool wholeRecord);
// Applies the current folder's layout options to the main window's panes.
void ApplyRootLayout();
// Shows the folder (and the record, when given) in the main window.
void frSetRoot(int32_t rootID, int32_t recordID, bool flag);
// The title text of a record.
QString GetRecordTitleByID(int32_t recordID);

// Confirms the current record before it is left (unique and mandatory checks, form events)
// and writes it when it changed; false when it refused to be left.
bool ConfirmCurrentRecord(bool saving);

// The form's confirm script for a record being left (isOk "1" or "0"); false when it refused.
bool RunOnConfirm(RecordData& record, FormHost& host, const QString& isOk);
// The unique and mandatory checks of the record shown on the host; false when one fails.
bool CheckRecordBeforeSave(FormHost& host, RecordData& record);
// Applies the queued record refreshes now.
void FlushRefreshBatch();
