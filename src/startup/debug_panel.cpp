/*
 * Keeps the panel's state in one object for the whole program and checks typed keys one at a time
 * against a six-character sequence. The position reached is carried from call to call until a
 * wrong key or a full match sets it back to 0.
 */
#include "startup/debug_panel.h"

#include "startup/options_file.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"

namespace {
DebugPanelState g_panel;
}

DebugPanelState& DebugPanel()
{
    return g_panel;
}
void ResetDebugPanel()
{
    g_panel = DebugPanelState{};
}

QString DebugSequence()
{
    const QString s = GetPar(OptionsModule().OptionsParams, QStringLiteral("debug_sequence"));
    // Both outcomes have six characters, so a position that runs from 0 to 5 is a valid index into
    // either.
    return s.size() == 6 ? s : QStringLiteral("qotrev");
}

bool DeveloperToolsOn()
{
    return GetParLong(OptionsModule().OptionsParams, QStringLiteral("developer_tools")) == 1;
}

DebugKeyResult FeedDebugSequence(QChar key)
{
    const QString seq = DebugSequence();
    DebugKeyResult r;
    if (key != seq.at(g_panel.SequencePos)) {
        g_panel.SequencePos = 0;
        return r;
    }
    r.Matched = true;
    if (++g_panel.SequencePos >= seq.size()) {
        g_panel.SequencePos = 0;
        r.Complete = true;
    }
    return r;
}

ZYM_REGISTER_RESET(kResetStartup, ResetDebugPanel)
