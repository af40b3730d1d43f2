#pragma once
// Prompts inside condition values ("<#title#>" and "[?title]"): each distinct title asked
// once per evaluation and its answer reused; then the field placeholders filled from the
// current record. Also the small decisions of how two values are compared.
#include "data/condition_eval.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

inline constexpr int kMaxGivenAnswers = 257;
// Replacements of one expansion before it gives up: an answer that holds its own prompt
// would otherwise be expanded for ever.
inline constexpr int kMaxPromptExpansions = 1000;

enum CompareModes : int16_t { kCompareNumeric = 1, kCompareText = 2 };

struct ValuePromptsState {
    bool QueryPromptAsked = false;  // some prompt really asked the user
};
ValuePromptsState& ValuePromptsModule();
void ResetValuePromptsState();

// Expands every prompt of value in place, remembering answers in answerMemory (keys "vari",
// "titless" & i, "val" & i). Without ask, the n-th new title takes givenAnswers[n]. filled
// tells whether the field placeholders were filled. False when the user cancelled a prompt.
bool ExpandValuePrompts(QString& value, const QStringList& givenAnswers, QString& answerMemory, bool& filled,
                        bool ask, int32_t templateOption);
// The field's values are read through GetFieldText before they are compared.
bool IsDerivedType(int16_t formIndex, int32_t fieldID);
int16_t GetSortMode(int16_t formIndex, int32_t fieldID);
int16_t GetValueCompareMode(const QString& value);
void AddUsedField(RuleEvalState& state, int32_t fieldID);

// Asks the user for a prompt's answer; ok false when cancelled. Tests replace it.
std::function<QString(const QString& title, bool& ok)>& PromptAsker();
void ResetPromptAsker();
