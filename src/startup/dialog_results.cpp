/*
 * Keeps one shared results object, into which a PresetAnswer writes its text and count when built
 * and zeroes the count when destroyed.
 */
#include "startup/dialog_results.h"
#include "platform/vb/module_reset.h"

namespace {
DialogResultsState g_results;
}

DialogResultsState& DialogResults()
{
    return g_results;
}

void ResetDialogResults()
{
    g_results = DialogResultsState{};
}

PresetAnswer::PresetAnswer(const QString& text, int16_t count)
{
    g_results.PresetAnswerText = text;
    g_results.PresetAnswerCount = count;
}

PresetAnswer::~PresetAnswer()
{
    // The text stays behind; the count alone switches it off.
    g_results.PresetAnswerCount = 0;
}

ZYM_REGISTER_RESET(kResetStartup, ResetDialogResults)
