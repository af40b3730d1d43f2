/*
 * Answers the form host's layout questions from the shared root view and panes, and stores a new
 * pane height in the open database's definition.
 */
#include "windows/mainwin/main_pane.h"

#include "engine/model/model_types.h"
#include "windows/mainwin/main_window.h"
#include "platform/ui/picture_box.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"

bool MainPane::RootFormHidden() const
{
    return RootView().FormPaneHidden;
}

bool MainPane::ListOnlyResultMode() const
{
    return RootView().QueryResultMode && RootView().QueryListOnly;
}

double MainPane::RecordBarHeight() const
{
    const ui::PictureBox* bar = RootPanes().RecordBarPic;
    // A missing or hidden bar takes no height; at 15 twips per pixel a visible one takes 330.
    return bar && bar->Visible() ? 22.0 * TwipsYValue() : 0;
}

void MainPane::FormLaidOut()
{
    SetStatusLamp();
    RefreshRootView(false);
}

void MainPane::SetFormPaneHeight(int32_t height)
{
    Model().DatabaseNow.PaneSize4 = height;
}
