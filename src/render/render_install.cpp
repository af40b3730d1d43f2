/*
 * Connects the folder layout and the window title to the engine's notices.
 */
#include "render/render_install.h"
#include "render/main_caption.h"

#include "engine/engine_notices.h"
#include "render/record_views.h"

void InstallRenderServices()
{
    FolderLayoutListeners().Subscribe(ApplyRootLayout);
    MainCaptionListeners().Subscribe(SetMainCaption);
}
