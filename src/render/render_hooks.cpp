/*
 * Holds the render hooks and render state, each created on first use and replaced by defaults at
 * the windows reset.
 */
#include "render/render_hooks.h"
#include "platform/vb/module_reset.h"

RenderHooks& RenderCalls()
{
    static RenderHooks hooks;
    return hooks;
}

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
    Render() = RenderState();
}

ZYM_REGISTER_RESET(kResetWindows, ResetRenderHooks)
ZYM_REGISTER_RESET(kResetWindows, ResetRenderState)
