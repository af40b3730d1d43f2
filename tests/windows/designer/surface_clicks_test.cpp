// Double-clicks on the design surface: which element's name is asked for, what a calculated
// field and a cancel leave alone; and a release on the frame around the canvas.
#include "windows/designer/surface_clicks.h"

#include "common/param_string.h"
#include "windows/designer/answering_fixture.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"

using namespace formtest;

namespace {

// Runs a table of double-clicks over one form that is not reset between cases, so a name given in
// one case is the starting name of a later one. SurfaceDblClick takes no arguments and works on
// the current selection, so SelectElementControl has to come first. The input answerer plays the
// user and notes whether it was asked and with which proposal. The last test raises a mouse
// release on the frame and reads the new selection from the designer's state.
struct SurfaceClicks : AnsweringDesignerTest {};

TEST_F(SurfaceClicks, ADoubleClickRenamesWhatHasANameToGive)
{
    AddForm({El(1, kElementText, "Name", 100, 100), El(2, kElementLabel, "Caption", 100, 600),
             El(3, kElementText, "Total", 100, 1100, 1200, 300, Pars({{"ttype", "2"}})),
             El(4, kElementFlag, "Paid", 100, 1600)});
    Design(0);
    const struct {
        const char* what;
        // control counts within one kind while element is the index in the form: "Total" is text
        // control 1 but element 2.
        int16_t kind, control;
        int element;
        bool asked;
        bool ok;
        QString name;
    } cases[] = {
        {"a label", kElementLabel, 0, 1, true, true, "Title"},
        {"a text field", kElementText, 0, 0, true, true, "Full name"},
        {"a cancel keeps the name", kElementText, 0, 0, true, false, "Full name"},
        {"a calculated field keeps its name", kElementText, 1, 2, false, true, "Total"},
        {"a flag has no name to ask", kElementFlag, 0, 3, false, true, "Paid"},
    };
    for (const auto& c : cases) {
        SelectElementControl(c.kind, c.control);
        bool asked = false;
        QString proposed;
        SetInputAnswerer([&](const QString& prompt, QString& typed) {
            asked = true;
            EXPECT_EQ(prompt, GetText(499, 3));
            proposed = typed;
            typed = c.name;
            return c.ok;
        });
        // Read before the double-click, because a rename replaces the name that the proposal is
        // compared with.
        const QString before = Form().Elements[static_cast<size_t>(c.element)].Name;
        SurfaceDblClick();
        EXPECT_EQ(asked, c.asked) << c.what;
        if (c.asked)
            EXPECT_EQ(proposed, before) << c.what;
        EXPECT_EQ(Form().Elements[static_cast<size_t>(c.element)].Name, c.name) << c.what;
    }
}

TEST_F(SurfaceClicks, AReleaseOnTheFrameChoosesTheForm)
{
    AddForm({El(1, kElementText, "Name", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    // The text field must really be chosen first, or the form could have been the selection all
    // along.
    ASSERT_EQ(Designer().EdKindNow, kElementText);
    w.Host.BackPic.MouseUp(ui::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
}

}  // namespace
