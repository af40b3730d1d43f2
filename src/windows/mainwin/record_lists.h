#pragma once
// The main window's lists of records that other windows fill: the report list, and a
// record opened in its own window.
#include <QString>

#include <cstdint>
#include <vector>

// The report list shows the records under the table style, with barText on the record bar.
void ShowRecordsInReportList(const std::vector<int32_t>& ids, const QString& style, const QString& barText);
// The record in a record window of its own, for editing.
void OpenRecordInWindow(int32_t recordID);
// Shows the record of the main list nearest to the display position that the user may see:
// that row, then the rows above it, then those below; the folder alone when there is none.
void ShowNearestRecord(int32_t position);
// The display position of the record's row in the main list; 0 when no row shows it.
int32_t MainGridRowPosition(int32_t recordID);
// A record the user may no longer see is left for the nearest one, when the main list
// stands on it.
void LeaveInaccessibleRecord(int32_t recordID);
