#include "render/render_hooks.h"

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
