/*
 * Checks that a button face is redrawn when something it shows has changed and is left alone when
 * nothing has. The expected pixels are not written down: a second window lays out the same form,
 * gets the same change before its first drawing, and its face serves as the model.
 * SetButtonElementText is what draws a face, so a change is followed by a call to it before images
 * are compared.
 */
#include "windows/render/element_controls.h"
#include "windows/render/form_canvas.h"
#include "windows/render/form_fixture.h"
#include "windows/render/form_layout.h"

#include <QPainter>

#include <functional>

using namespace formtest;

namespace {

// Adds a form with a single element of kind 3, whose face is SomeButt(0) on a host laid out from
// it. The form index stays -1 until SetUp has run.
struct ButtonFaces : FormTest {
    int32_t form = -1;
    void SetUp() override
    {
        FormTest::SetUp();
        ElementDef e = El(1, 3, "face", 100, 100, 1500, 400);
        e.BackColor = 0xE0F0FF;
        form = AddForm({e});
    }
};

// The black block covers x 4 to 9 of 24, left of the middle, so a picture drawn mirrored sideways
// gives other pixels.
QImage Picture(QColor colour)
{
    QImage pic(24, 12, QImage::Format_RGB32);
    pic.fill(colour);
    QPainter p(&pic);
    p.fillRect(4, 3, 6, 6, Qt::black);
    return pic;
}

// A face drawn again after what it shows changed shows the change: the same pixels as a
// face drawn the first time in that state. Drawn again from the same, it keeps its pixels
// without being drawn.
TEST_F(ButtonFaces, AFaceDrawnAgainShowsWhatChangedAndKeepsWhatDidNot)
{
    // looksOtherwise tells whether the face must differ from its first drawing with "Name 1"; the
    // match with a fresh face is required in every case.
    struct Case {
        const char* what;
        std::function<void(FormHost&, ui::PictureBox&)> change;
        QString text;
        bool looksOtherwise;
    };
    const QImage red = Picture(Qt::red), green = Picture(Qt::green);
    // Two cases touch the face without changing its look: paint put over it must vanish with the
    // next drawing, and a disabled face has the same pixels as an enabled one.
    const std::vector<Case> cases = {
        {"nothing", [](FormHost&, ui::PictureBox&) {}, "Name 1", false},
        {"the text", [](FormHost&, ui::PictureBox&) {}, "Name 2", true},
        {"the text's lines", [](FormHost&, ui::PictureBox&) {}, "Name\r\n1", true},
        {"bold", [](FormHost&, ui::PictureBox& f) { f.SetFontBold(true); }, "Name 1", true},
        {"the font size", [](FormHost&, ui::PictureBox& f) { f.SetFontSize(14); }, "Name 1", true},
        {"the focus frame", [](FormHost&, ui::PictureBox& f) { f.SetFontUnderline(true); }, "Name 1", true},
        {"the size", [](FormHost&, ui::PictureBox& f) { f.Move(f.Left(), f.Top(), 2400, 600); }, "Name 1",
         true},
        {"a picture", [&](FormHost&, ui::PictureBox& f) { f.SetPicture(red); }, "Name 1", true},
        {"the back colour", [](FormHost&, ui::PictureBox& f) { f.SetBackColor(0x80FF80); }, "Name 1", true},
        {"the fore colour", [](FormHost&, ui::PictureBox& f) { f.SetForeColor(0x0000FF); }, "Name 1", true},
        {"the alignment",
         [](FormHost& h, ui::PictureBox&) {
             // The alignment lives in the form and not in the control, so this change reaches both
             // windows and outlasts the case.
             Model().Forms[h.FormFormI].Elements[0].Alignment = ui::vbRightJustify;
         },
         "Name 1", true},
        {"drawn over",
         [](FormHost&, ui::PictureBox& f) { f.Line(0, 0, 600, 300, 0x0000FF, ui::LineBoxFilled); }, "Name 1",
         false},
        {"disabled", [](FormHost&, ui::PictureBox& f) { f.SetEnabled(false); }, "Name 1", false},
    };
    for (const Case& c : cases) {
        // Undoes the alignment case for those that follow it.
        Model().Forms[form].Elements[0].Alignment = 0;
        HostWindow shown;
        frSet(shown.Host, form, false);
        ui::PictureBox& face = shown.Host.SomeButt(0);
        SetButtonElementText(shown.Host, 0, "Name 1");
        // QImage copies its pixels on write, so drawing on the face later does not alter this
        // copy.
        const QImage before = face.Image();
        c.change(shown.Host, face);
        SetButtonElementText(shown.Host, 0, c.text);

        HostWindow fresh;
        frSet(fresh.Host, form, false);
        ui::PictureBox& first = fresh.Host.SomeButt(0);
        // The change comes before any text is drawn here, so this face holds nothing left from an
        // earlier state.
        c.change(fresh.Host, first);
        SetButtonElementText(fresh.Host, 0, c.text);

        EXPECT_EQ(face.Image(), first.Image()) << c.what;
        EXPECT_EQ(face.Image() != before, c.looksOtherwise) << c.what;
        // Drawn once more from the same: nothing is drawn.
        const uint64_t stamp = face.Stamp();
        SetButtonElementText(shown.Host, 0, c.text);
        EXPECT_EQ(face.Stamp(), stamp) << c.what;
        EXPECT_EQ(face.Image(), first.Image()) << c.what;
    }
}

// A picture in place of another of the same size, and a face that had a picture taking text
// again, are drawn anew.
TEST_F(ButtonFaces, AnotherPictureOrTextInPlaceOfAPictureIsDrawn)
{
    HostWindow shown;
    frSet(shown.Host, form, false);
    ui::PictureBox& face = shown.Host.SomeButt(0);
    // Both pictures are 24 by 12 and differ in colour alone, so telling them apart by size would
    // miss the change.
    face.SetPicture(Picture(Qt::red));
    SetButtonElementText(shown.Host, 0, "Name 1");
    face.SetPicture(Picture(Qt::green));
    SetButtonElementText(shown.Host, 0, "Name 1");
    HostWindow fresh;
    frSet(fresh.Host, form, false);
    fresh.Host.SomeButt(0).SetPicture(Picture(Qt::green));
    SetButtonElementText(fresh.Host, 0, "Name 1");
    EXPECT_EQ(face.Image(), fresh.Host.SomeButt(0).Image());

    // A null image takes the picture away; the text must then look as it does on a face that never
    // had one.
    face.SetPicture(QImage());
    SetButtonElementText(shown.Host, 0, "Name 1");
    HostWindow plain;
    frSet(plain.Host, form, false);
    SetButtonElementText(plain.Host, 0, "Name 1");
    EXPECT_EQ(face.Image(), plain.Host.SomeButt(0).Image());
}

}  // namespace
