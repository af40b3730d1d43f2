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
