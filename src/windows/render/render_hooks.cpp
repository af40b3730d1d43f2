/*
 * Holds the two process-wide objects the form display works with, the hook table and the display
 * state, each built on first use and put back to its defaults by a registered window reset.
 */
#include "windows/render/render_hooks.h"
#include "common/hook_table.h"
#include "platform/vb/module_reset.h"

RenderHooks& RenderCalls()
{
    static HookTable<RenderHooks> table(
        "RenderHooks", RenderHooks{},
        {ZYM_HOOK(RenderHooks, ResetRichTextBox), ZYM_HOOK(RenderHooks, PlaceRTFBox),
         ZYM_HOOK(RenderHooks, IconPicture), ZYM_HOOK(RenderHooks, ApplyTableStyle)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(RenderCalls)

void ResetRenderHooks()
{
    RenderCalls() = RenderHooks();
}

RenderState& Render()
{
    static RenderState state;
    return state;
}

void ResetRenderState()
{
    // The remembered host is forgotten, not deleted.
    Render() = RenderState();
}

ZYM_REGISTER_RESET(kResetWindows, ResetRenderHooks)
ZYM_REGISTER_RESET(kResetWindows, ResetRenderState)
