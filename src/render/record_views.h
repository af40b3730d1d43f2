#pragma once
// Views of records and folders in the main window and the record windows.
#include "engine/model_types.h"

#include <QString>

#include <cstdint>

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
