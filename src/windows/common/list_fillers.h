#pragma once
// The number boxes, lists and combos that dialogs share: a filter that keeps a number box
// valid while the user types, list fillers of forms, fields and record sources (each entry
// carrying its ID as item data), and select-by-value helpers.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordData;

namespace ui {
class TextBox;
class ListBox;
class ComboBox;
}  // namespace ui

// Rewrites the box's text into a valid number after each change.
void FilterNumberKey(ui::TextBox& box, bool integerOnly, double minimum, double maximum);

// The forms that are not hidden, the selected one chosen (none when no form has the ID).
void FillFormList(ui::ListBox& list, int32_t selectedFormID, bool keepEntries);
void FillFormList(ui::ComboBox& list, int32_t selectedFormID, bool keepEntries);
// The elements of a form, inserted before any kept entries.
void FillElementList(ui::ListBox& list, int32_t formID, bool dataFieldsOnly, bool keepEntries,
                     int32_t selectedElementID, bool numericOnly, bool skipSystemFields);
void FillElementList(ui::ComboBox& list, int32_t formID, bool dataFieldsOnly, bool keepEntries,
                     int32_t selectedElementID, bool numericOnly, bool skipSystemFields);

// The forms that records 0 .. count-1 belong to, in form-table order, each entry's item data
// its form ID; with none, the one entry that says there are no records, item data -1.
void FillFormCombo(ui::ComboBox& combo, const std::vector<RecordData>& records, int32_t count);

// What the record-source list needs to know of the main window's record lists.
struct RecordListFacts {
    bool MainGridKnown = false;
    int32_t SelectedGridRows = 0;
    int32_t ReportListRows = 0;
    bool ReportListVisible = false;
    int32_t MReportListRows = 0;
    bool MReportListVisible = false;
    // Which list holds the last query results, as a record-source code: kSourceUnset none,
    // kSourceReportList ReportList, kSourceSecondList MReportList.
    int16_t LastResultsList = 0;
};
void SetRecordListFacts(std::function<RecordListFacts()> facts);

// The record sources a print or a wizard may take, each entry's item data its code (1 the
// current record .. 10 a query); payload a stored source of its own, choice the current one.
void FillRecordSourceList(ui::ListBox& list, int32_t currentRecordID, const QString& payload,
                          const QString& currentChoice);
void FillRecordSourceList(ui::ComboBox& list, int32_t currentRecordID, const QString& payload,
                          const QString& currentChoice);

// Selects the first entry whose item data is the value; false (selection kept) when none.
bool SelectByItemData(ui::ListBox& list, int32_t value);
bool SelectByItemData(ui::ComboBox& list, int32_t value);
// first, first + step, ... up to last, each followed by the suffix.
void FillNumberCombo(ui::ComboBox& combo, int32_t first, int32_t last, int32_t step, const QString& suffix);
// Selects the first entry that reads as the value; the selection stays when none does.
void SelectComboNumber(ui::ComboBox& combo, int32_t value);
