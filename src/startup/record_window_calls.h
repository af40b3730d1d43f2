#pragma once
// The record windows as the layers below them reach them: a record (or a list of records)
// opened in a window of its own, a new record shown for entering its values, and a number
// asked for as a formula. The windows install these at start; until then each reports that
// it is not available and answers its failure value.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordWindowHooks {
    // Shows the records modally, one at a time, starting at startID; sizeText "w/h" in pixels.
    std::function<void(const std::vector<int32_t>& ids, int32_t startID, const QString& sizeText)>
        OpenRecordsEditor;
    // Shows a just-created record modally for entering its values.
    std::function<void(int32_t recordID, int32_t formIndex)> ShowNewRecordWindow;
    // Asks for a number that may be typed as a formula; the entry (the default on cancel).
    std::function<QString(const QString& defaultValue)> InputMathValue;
};
RecordWindowHooks& RecordWindowCalls();
void InstallRecordWindowHooks(const RecordWindowHooks& calls);
void ResetRecordWindowHooks();
