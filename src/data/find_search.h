#pragma once
// Finding records by words joined by AND and OR, and replacing the word found: the find
// text cut into conditions, one word matched (case, whole words), the conditions judged on
// one field text from left to right, and one record searched or changed. The find window
// walks the records and lists them; this holds the rules.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kMaxFindConditions = 129;

struct FindState {
    std::vector<QString> ConditionWords;
    std::vector<bool> ConditionJoins;  // entry i joins condition i to i + 1: true AND
    bool MatchCase = false;
    bool WholeWord = false;
    int32_t FormFilter = -1;   // forms-table index of the only form searched; -1 every form
    int32_t FieldFilter = -1;  // element ID of the only field searched; -1 every field
    int32_t MatchCount = 0;
    int32_t RecordCount = 0;
    int32_t SkippedReplacements = 0;  // replaced texts that were no valid value of their field
    QString ReplacementText;
};

// Cuts at " AND " and " OR " (any case, one blank each side); at most 129 conditions, the
// rest of the text staying in the last one.
void CutFindText(FindState& state, const QString& findText);
// The first occurrence of word at or after start (1-based); found false when none.
void FindWordFrom(const FindState& state, const QString& text, int32_t start, const QString& word,
                  int32_t& position, bool& found);
// The passage matched (find) or "replaced" (replace, text changed); empty when the
// conditions do not hold from start. Advances start past what was matched or inserted.
QString MatchConditions(const FindState& state, QString& text, int32_t& start, bool replace);

struct RecordSearchResult {
    QString Line;  // the record's found passages, one per line (find)
    bool Changed = false;
    std::vector<int32_t> ChangedFields;
    bool Refused = false;  // the changed record's checks refused it (replace)
};
// Searches the record's fields, or replaces in them and stores the changed values (types
// text, date, time and number only). Saving is the caller's.
RecordSearchResult SearchRecord(FindState& state, RecordData& record, bool replace);
// Replaces in the record and, when it changed and passed its checks, saves it.
RecordSearchResult ReplaceInRecord(FindState& state, RecordData& record);

// The record layer's checks a replacement runs; they default to the real ones, and a test
// may set them (and reset them).
struct ReplaceChecks {
    std::function<void(RecordData& record, int32_t fieldID)> FieldOnChange;
    std::function<bool(RecordData& record)> CheckRecordBeforeSave;
};
ReplaceChecks& ReplaceRecordChecks();
void ResetReplaceChecks();
