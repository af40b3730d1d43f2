#pragma once
// The designer window over forms of the in-memory model, for driving its surface and palette
// by mouse: the grid off, the window's state reset before and after.
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/surface_mouse.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "platform/uitest/ui_driver.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include "windows/render/form_fixture.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

struct SurfaceTest : formtest::FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ResetDesignerState();
        ResetSurfaceDrag();
        Globals().NoDatabase = false;
        saved = Options();
        Options().GridSnap = false;
    }
    void TearDown() override
    {
        ResetInputAnswerer();
        ResetDesignerWindow();
        ResetDesignerState();
        ResetSurfaceDrag();
        Options() = saved;
        FormTest::TearDown();
    }
    // The form laid out on the designer with the form itself chosen; shown, so that its
    // controls take the mouse.
    static DesignerForm& Design(int32_t form)
    {
        DesignerForm& w = DesignerWindow();
        w.SetFormsList();
        w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form") + QString::number(form)));
        w.Show();
        uitest::Pump();
        return w;
    }
    // A click on the palette button with the key.
    static void Press(DesignerForm& w, const char* key)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << key;
    }
    // The pointer goes from (50, 50) of the handle by (dx, dy) twips on the screen, in two
    // steps; the handle moves under it meanwhile.
    static void DragHandle(ui::PictureBox& handle, double dx, double dy)
    {
        const double left0 = handle.Left(), top0 = handle.Top();
        uitest::MouseDown(handle, ui::vbLeftButton, 0, 50, 50);
        for (double part : {0.5, 1.0}) {
            const double x = 50 + dx * part - (handle.Left() - left0);
            const double y = 50 + dy * part - (handle.Top() - top0);
            uitest::MouseMove(handle, ui::vbLeftButton, 0, x, y);
        }
        uitest::MouseUp(handle, ui::vbLeftButton, 0, 50, 50);
        uitest::Pump();
    }
    ProgramOptions saved;
};
