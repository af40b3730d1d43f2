#pragma once
// The record windows by form: one pooled window per form index, prepared once for its form
// and reused; a record opened while its form's pooled window is on screen gets a throw-away
// window instead. The launchers show existing records or a new one modally.
#include "windows/records/record_form.h"

#include <QString>

#include <array>
#include <utility>
#include <cstdint>
#include <vector>

inline constexpr int kRecordWindowPoolSize = 257;

struct RecordWindowPoolState {
    std::array<RecordForm*, kRecordWindowPoolSize> RecordWindowPool{};
    std::array<bool, kRecordWindowPoolSize> RecordWindowInUse{};
};
RecordWindowPoolState& RecordWindowPool();
// Unloads and deletes the pooled windows.
void ResetRecordWindowPool();

// The window to use for a form: its pooled window, or sharedWindow while that one is on
// screen. A form index outside 0..256 throws std::out_of_range.
RecordForm* GetRecordFormInstance(int formIndex, RecordForm* sharedWindow);

// Shows the records modally in a record window; sizeText "w/h" (or "w\h") in pixels.
void OpenRecordsEditor(ui::Window* ownerHost, const std::vector<int32_t>& ids, int32_t startID,
                       const QString& sizeText);
// Shows a just-created record modally for entering its values.
void ShowNewRecordWindow(int32_t recordID, int32_t formIndex);
// Shows the input dialog's scratch record (RecordForms().RecordEdit) modally; true when it
// was confirmed, with the entered values in RecordEdit and, in lists, each multi-record
// list's element ID with the IDs of its selected rows.
bool ShowRecordInputWindow(const QString& title, const QString& sizeText,
                           std::vector<std::pair<int32_t, QString>>* lists = nullptr);
// Every record window on screen lays its form out again, after the designer changed the forms.
void LayOutShownRecordWindowsAgain();
// Shows a prepared record window modally as the host of the record being edited.
void ShowRecordWindowModal(RecordForm& window);
// Asks for a number that may be typed as a formula.
QString InputMathValue(const QString& defaultValue);

// Installs the launchers for the layers below.
void InstallRecordWindowLaunchers();
