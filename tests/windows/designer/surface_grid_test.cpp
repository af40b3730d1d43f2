// The designer's grid, snapping, group box and group picture, and the tab-order reorder, as
// plain values.
#include "windows/designer/form_reorder.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "platform/draw/recording.h"
#include "startup/options_file.h"

#include "windows/render/form_fixture.h"

#include <gtest/gtest.h>

using formtest::El;

namespace {

// Tests the designer's arithmetic and drawing through plain arguments, without opening its window.
// A group passes through three steps: MeasureGroup gives the box around the flagged members,
// SnappedGroupPlace turns it into a frame, and PaintGroupSelection draws the members inside that
// frame. Flags are -1 for a member and 0 for any other element. Places are in twips and images in
// pixels, at 15 twips a pixel in the drawing tests. The last tests sort a form's elements by their
// "tabo" keys, which are compared as padded text.
TEST(DesignerGrid, SnapsToTheNearestStepOnlyWithTheGridOnAndAStep)
{
    // Halfway goes up: 60 with a step of 120 becomes 120, where rounding half to even would give
    // 0. Below zero the nearest step still wins, so -61 becomes -120. With the grid off, or a step
    // of 0 or less, the value comes back unchanged.
    struct Case {
        double value;
        int32_t step;
        bool on;
        double snapped;
    } cases[] = {
        {59, 120, true, 0}, {60, 120, true, 120}, {179, 120, true, 120},   {180, 120, true, 240},
        {0, 120, true, 0},  {-59, 120, true, 0},  {-61, 120, true, -120},  {59, 120, false, 59},
        {59, 0, true, 59},  {59, -60, true, 59},  {1234.5, 1, true, 1235},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SnapToStep(c.value, c.step, c.on), c.snapped)
            << c.value << " " << c.step << " " << c.on;
}

TEST(DesignerGrid, TheOptionsDecideTheSnapOfBothAxes)
{
    ProgramOptions& o = Options();
    // The options are shared by the whole process, so a copy is kept and put back at the end.
    const ProgramOptions saved = o;
    o.GridSnap = true;
    o.GridX = 120;
    o.GridY = 0;  // options written without "gridy"
    // Each axis looks at its own step: X snaps 179 to 120 while Y, with a step of 0, stays exact
    // although the grid is on.
    EXPECT_DOUBLE_EQ(GridSnappedX(179), 120);
    EXPECT_DOUBLE_EQ(GridSnappedY(179), 179);
    double x = 59, y = 59;
    // This pair changes its argument in place, where the calls above return the snapped value.
    SnapToGridX(x);
    SnapToGridY(y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 59);
    o.GridSnap = false;
    EXPECT_DOUBLE_EQ(GridSnappedX(179), 179);
    // The checks above do not end the test when they fail, so this line is still reached and later
    // tests get the old options.
    o = saved;
}

TEST(DesignerGrid, DotsAreDarkOnLightAndLightOnDark)
{
    EXPECT_EQ(GridDotColour(qRgb(255, 255, 255)), qRgb(0, 0, 0));
    // The limit for greys lies between these two: 151 still counts as light and gets black dots,
    // 150 gets white ones.
    EXPECT_EQ(GridDotColour(qRgb(151, 151, 151)), qRgb(0, 0, 0));
    EXPECT_EQ(GridDotColour(qRgb(150, 150, 150)), qRgb(255, 255, 255));
    EXPECT_EQ(GridDotColour(qRgb(0, 0, 128)), qRgb(255, 255, 255));
}

TEST(DesignerGrid, OneDotAtEveryMultipleOfTheSteps)
{
    // Pixels 0 to 100 are needed, because the dot at 1500 twips falls on pixel 100. A picture of
    // 100 pixels would lose the last column.
    QImage image(101, 101, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    // 1500 x 1500 twips at 15 twips a pixel, steps of 300 and 600: 6 columns, 3 rows.
    EXPECT_EQ(DrawGridDots(image, 1500, 1500, 300, 600, 15, 15, qRgb(0, 0, 0)), 6 * 3);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    // 300 / 15 is pixel 20 and 600 / 15 is pixel 40. (20, 20) lies on a column but between two
    // rows, and (21, 40) is just beside a dot.
    EXPECT_EQ(image.pixel(20, 40), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(21, 40), qRgb(255, 255, 255));
}

TEST(DesignerGrid, AStepOfZeroOrLessDrawsNoDotAndEnds)
{
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    const QImage before = image;
    // One bad step is enough to draw nothing, even if the other axis is valid. A loop that added 0
    // or -60 would never reach the far edge, so it also matters that the call returns.
    for (auto [x, y] : {std::pair{0, 60}, {60, 0}, {-60, 60}, {0, 0}})
        EXPECT_EQ(DrawGridDots(image, 750, 750, x, y, 15, 15, qRgb(0, 0, 0)), 0) << x << " " << y;
    EXPECT_EQ(image, before);
}

TEST(DesignerGrid, ASurfaceLargerThanItsPictureOnlyDotsThePicture)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    // 20,000 twips wide, but the picture is only 600 twips: dots at 0, 60, ..., 540 (585 is
    // the last pixel's twips).
    EXPECT_EQ(DrawGridDots(image, 20000, 20000, 60, 60, 15, 15, qRgb(0, 0, 0)), 10 * 10);
}

TEST(DesignerSelection, HandlesStandAroundTheControl)
{
    // The control's right edge is 1600 and its bottom 2400. Handles before it stand 100 twips out,
    // at 900 and 1900. Those in the middle are centred by half of that: 1000 + 300 - 50 = 1250 and
    // 2000 + 200 - 50 = 2150.
    const auto places = HandlePlaces(1000, 2000, 600, 400);
    // The index fixes the place: bottom right, right, bottom, left, top, top left, bottom left,
    // top right.
    const HandlePlace expected[8] = {{1600, 2400}, {1600, 2150}, {1250, 2400}, {900, 2150},
                                     {1250, 1900}, {900, 1900},  {900, 2400},  {1600, 1900}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(places[static_cast<size_t>(k)].Left, expected[k].Left) << k;
        EXPECT_DOUBLE_EQ(places[static_cast<size_t>(k)].Top, expected[k].Top) << k;
    }
}

TEST(DesignerSelection, TheOriginOfTheHandlesCountsTheSurfaceAndItsBorder)
{
    // For the form itself the origin is the second pair, 300 and 400, and the border is ignored.
    // For an element the first pair is added, 500 + 300 and 700 + 400, with 20 twips more for each
    // step of the border.
    struct Case {
        bool form;
        int border;
        double x0, y0;
    } cases[] = {{true, 1, 300, 400}, {false, 0, 800, 1100}, {false, 1, 820, 1120}, {false, 2, 840, 1140}};
    for (const Case& c : cases) {
        double x0 = 0, y0 = 0;
        SelectionOrigin(c.form, 500, 700, 300, 400, c.border, x0, y0);
        EXPECT_DOUBLE_EQ(x0, c.x0) << c.form << c.border;
        EXPECT_DOUBLE_EQ(y0, c.y0) << c.form << c.border;
    }
}

FormDef FormOf(std::vector<ElementDef> elements)
{
    FormDef form;
    form.Elements = std::move(elements);
    // The count has to be set along with the vector, because the functions under test go by
    // ElementCount.
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
    return form;
}

// The frame goes out to the grid lines around the members: one snapped to the nearest lines
// would run through the members at its edges.
TEST(DesignerSelection, TheGroupBoxSnapsOutToTheGridOrStaysExact)
{
    const FormDef form = FormOf(
        {El(1, 2, "a", 100, 200, 1000, 300), El(2, 2, "b", 1500, 600, 600, 300), El(3, 2, "c", 9000, 9000)});
    // The third element is far away at 9000 and not flagged, so it must not widen the box. The
    // right edge comes from b, 1500 + 600 = 2100, and so does the bottom, 600 + 300 = 900.
    const GroupBox box = MeasureGroup(form, {-1, -1, 0});
    EXPECT_EQ(box.Left, 100);
    EXPECT_EQ(box.Top, 200);
    EXPECT_EQ(box.Right, 2100);
    EXPECT_EQ(box.Bottom, 900);
    const GroupPlace on = SnappedGroupPlace(box, {true, 120, 120});
    // Left and top go down to a grid line, 100 to 0 and 200 to 120. Right and bottom go up, 2100
    // to 2160 and 900 to 960, so the height is 960 - 120 = 840. The nearest line for the left edge
    // would be 120, inside the first member.
    EXPECT_DOUBLE_EQ(on.Left, 0);
    EXPECT_DOUBLE_EQ(on.Top, 120);
    EXPECT_DOUBLE_EQ(on.Width, 2160);
    EXPECT_DOUBLE_EQ(on.Height, 840);
    // A box on the grid lines is the frame itself.
    const GroupPlace exact = SnappedGroupPlace(GroupBox{240, 1200, 360, 960}, {true, 120, 120});
    // GroupBox is filled in the order left, right, top, bottom, so the width is 1200 - 240 = 960
    // and the height 960 - 360 = 600. Edges already on a line are not pushed out to the next one.
    EXPECT_DOUBLE_EQ(exact.Left, 240);
    EXPECT_DOUBLE_EQ(exact.Top, 360);
    EXPECT_DOUBLE_EQ(exact.Width, 960);
    EXPECT_DOUBLE_EQ(exact.Height, 600);
    const GroupPlace off = SnappedGroupPlace(box, {false, 120, 120});
    EXPECT_DOUBLE_EQ(off.Left, 100);
    EXPECT_DOUBLE_EQ(off.Top, 200);
    EXPECT_DOUBLE_EQ(off.Width, 2000);
    EXPECT_DOUBLE_EQ(off.Height, 700);
}

TEST(DesignerSelection, FlagsShorterOrLongerThanTheFormMeasureWhatTheyCover)
{
    const FormDef form = FormOf({El(1, 2, "a", 100, 200), El(2, 2, "b", 500, 600)});
    // Without flags there is no member, and the box keeps its starting values. A left edge greater
    // than the right one is how an empty group shows.
    const GroupBox none = MeasureGroup(form, {});
    EXPECT_EQ(none.Left, 50000);
    EXPECT_EQ(none.Right, -50000);
    // Four flags for two elements: the surplus ones are ignored and no element past the end is
    // read.
    const GroupBox both = MeasureGroup(form, {-1, -1, -1, -1});
    EXPECT_EQ(both.Left, 100);
    EXPECT_EQ(both.Bottom, 900);
}

TEST(DesignerGroupPicture, EachMemberIsFilledFramedAndNamed)
{
    ElementDef plain = El(1, kElementText, "Plain", 150, 150, 600, 300);
    plain.BackColor = 0x00ff00;
    plain.ForeColor = 0x000000;
    ElementDef boxed = El(2, kElementText, "Boxed", 150, 600, 600, 300);
    boxed.BorderStyle = 2;
    ElementDef glass = El(3, kElementLabel, "Glass", 900, 150, 600, 300);
    glass.Transparent = true;
    ElementDef shape = El(4, kElementShape, "Shape", 900, 600, 300, 300);
    ElementDef button = El(5, kElementActionButton, "Go", 1500, 150, 600, 300);
    ElementDef other = El(6, kElementText, "Not in the group", 1500, 600, 600, 300);
    const FormDef form = FormOf({plain, boxed, glass, shape, button, other});
    draw::Recording rec;
    draw::DC dc;
    // The recording keeps what is drawn as a list of primitives, so order, colours and rectangles
    // can be checked without comparing pixels.
    dc.SetRecording(&rec);
    QImage surface(200, 200, QImage::Format_ARGB32);
    surface.fill(qRgb(255, 255, 255));
    PaintGroupSelection(dc, surface, form, {-1, -1, -1, -1, -1, 0}, GroupPlace{150, 150, 1950, 750}, false,
                        15, 15);

    // The surface under the box first, then per member its fill (not for the transparent
    // label and the shape) and its frame.
    const auto pictures = rec.OfKind(draw::Prim::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The frame in pixels of the surface: 150 / 15 = 10 for left and top, 1950 / 15 = 130 wide and
    // 750 / 15 = 50 high.
    EXPECT_EQ(rec.Picture(*pictures[0]).source, QRect(10, 10, 130, 50));
    std::vector<QRect> fills;
    for (const draw::Primitive* p : rec.OfKind(draw::Prim::FillRect))
        fills.push_back(p->rect);
    // The picture's own white, Plain, Boxed and the button.
    ASSERT_EQ(fills.size(), 4u);
    // Members are placed relative to the frame, so Plain at 150 starts at pixel 0. A QRect made of
    // two points includes both, so 600 twips, or 40 pixels, end at 39. Boxed starts at (600 - 150)
    // / 15 = 30.
    EXPECT_EQ(fills[1], QRect(QPoint(0, 0), QPoint(39, 19)));
    EXPECT_EQ(fills[2], QRect(QPoint(0, 30), QPoint(39, 49)));
    const auto frames = rec.OfKind(draw::Prim::FrameRect);
    // Plain blue; Boxed black and white; Glass and Shape blue; the button black, blue-less
    // grey; the whole picture blue.
    std::vector<draw::ColorRef> colours;
    for (const draw::Primitive* p : frames)
        colours.push_back(p->fill);
    const std::vector<draw::ColorRef> expected = {
        draw::RGB(0, 0, 255), draw::RGB(0, 0, 0),       draw::RGB(255, 255, 255),
        draw::RGB(0, 0, 255), draw::RGB(0, 0, 255),     draw::RGB(0, 0, 255),
        draw::RGB(0, 0, 0),   draw::RGB(128, 128, 128), draw::RGB(0, 0, 255)};
    EXPECT_EQ(colours, expected);
    // The transparent label and the shape are named although they have no fill, and the element
    // with flag 0 does not appear at all.
    EXPECT_EQ(rec.Texts(), QStringList({"Plain", "Boxed", "Glass", "Shape", "Go"}));
    // The frame of the whole picture is drawn last, so no member can cover it.
    EXPECT_EQ(frames.back()->rect, QRect(QPoint(0, 0), QPoint(129, 49)));
}

TEST(DesignerGroupPicture, IDsStandForTheNamesWhileTheyAreShown)
{
    const FormDef form = FormOf({El(41, kElementText, "Name", 0, 0, 600, 300)});
    draw::Recording rec;
    draw::DC dc;
    dc.SetRecording(&rec);
    // A null surface is enough here, as only the texts are looked at. The true asks for IDs, so
    // the text is "41" and not "Name".
    PaintGroupSelection(dc, QImage(), form, {-1}, GroupPlace{0, 0, 600, 300}, true, 15, 15);
    EXPECT_EQ(rec.Texts(), QStringList({"41"}));
}

// The group picture of the members in flags, drawn as the designer draws it: through one
// painter, on a picture of the screen's kind.
QImage GroupPicture(const FormDef& form, const std::vector<int16_t>& flags, const QImage& surface,
                    const GroupPlace& place, bool showIDs, draw::KeptParts* kept)
{
    QImage picture(static_cast<int>(place.Width / 15), static_cast<int>(place.Height / 15),
                   QImage::Format_RGB32);
    // A new QImage starts with undefined pixels. Without the fill, two pictures could differ where
    // nothing was drawn.
    picture.fill(Qt::lightGray);
    draw::DC dc(&picture);
    const draw::DC::HeldPainter held(dc);
    PaintGroupSelection(dc, surface, form, flags, place, showIDs, 15, 15, kept);
    return picture;
}

TEST(DesignerGroupPicture, MembersDrawnAgainAsTheyWereAreCopiedWithTheSamePixels)
{
    // Members of every look, names longer than their boxes, in a row that the rounds stack
    // at the left, stack at the centre, spread again and show by IDs.
    std::vector<ElementDef> elements;
    for (int n = 0; n < 24; ++n) {
        // The kinds are tested in order, so 0 and 21 are labels although 7 divides them too; only
        // 7 and 14 become buttons. Lefts go up by 290 twips, no multiple of 15, so the spread
        // members start at different fractions of a pixel.
        ElementDef e = El(100 + n,
                          n % 3 == 0   ? kElementLabel
                          : n % 7 == 0 ? kElementActionButton
                                       : kElementText,
                          QStringLiteral("Wide name %1").arg(n), 150 + n * 290, 150 + (n % 4) * 100,
                          280 + (n % 3) * 7, 260);
        e.BorderStyle = static_cast<int16_t>(n % 3);
        // The remainder 3 is turned into 0, which keeps the alignment within 0 to 2.
        e.Alignment = static_cast<int16_t>(n % 4 == 3 ? 0 : n % 4);
        e.Transparent = n % 6 == 0;
        e.BackColor = n % 5 == 0 ? 0x00E0FF : 0xFFFFFF;
        e.ForeColor = n % 4 == 0 ? 0x2000A0 : 0;
        e.Font.Name = QStringLiteral("DejaVu Sans");
        e.Font.Size = static_cast<int16_t>(7 + n % 4);
        e.Font.Bold = n % 2 == 0;
        e.Font.Italic = n % 8 == 1;
        elements.push_back(e);
    }
    elements[5].Kind = kElementShape;
    elements[9].Width = 30;                        // too narrow to keep
    elements[11].BackColor = int32_t(0x80000005);  // a colour of the desktop
    FormDef form = FormOf(elements);
    const std::vector<int16_t> flags(elements.size(), -1);
    // Large enough for every member when spread: the last ends at 150 + 23 * 290 + 294 = 7114
    // twips, and the lowest bottom is 450 + 260 = 710.
    const GroupPlace place{0, 0, 7500, 900};
    // The slanted black lines show through transparent members. A part copied with the background
    // of another place would therefore differ in its pixels.
    QImage surface(600, 100, QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, (x + y) % 5 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));

    struct Round {
        const char* name;
        int left;  // -1 spread, -2 centred, else every member's left
        bool showIDs;
    };
    // Repeated layouts give the store a chance to copy, while changed ones tempt it to copy
    // wrongly. From 300 to 315 is just one pixel, and the last two rounds change only the text
    // that is shown.
    const Round rounds[] = {{"spread", -1, false},
                            {"spread again", -1, false},
                            {"left", 300, false},
                            {"centre", -2, false},
                            {"left again", 300, false},
                            {"centre again", -2, false},
                            {"left by one pixel", 315, false},
                            {"by IDs", 315, true},
                            {"by names", 315, false}};
    // One store lives through all rounds, so later rounds can use parts kept by earlier ones.
    draw::KeptParts kept;
    int64_t copied = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.name);
        for (int n = 0; n < int(elements.size()); ++n) {
            ElementDef& e = form.Elements[static_cast<size_t>(n)];
            // The spread places are read from the untouched elements, not from the form, which the
            // round before has changed. Centring keeps the middle at 3000: a width of 280 gives a
            // left of 2860.
            e.Left = r.left == -1   ? elements[static_cast<size_t>(n)].Left
                     : r.left == -2 ? 3000 - e.Width / 2
                                    : r.left;
        }
        const int64_t before = kept.Copied();
        // The picture drawn without a store is the measure, and a copied part must match it in
        // every pixel.
        EXPECT_EQ(GroupPicture(form, flags, surface, place, r.showIDs, &kept),
                  GroupPicture(form, flags, surface, place, r.showIDs, nullptr));
        copied += kept.Copied() - before;
    }
    // Without a lower limit the test would also pass with a store that never copies anything.
    EXPECT_GT(copied, 50);
}

ElementDef Tabbed(int32_t id, const QString& tabo)
{
    ElementDef e = El(id, 2, QString::number(id));
    // A null string leaves the key out altogether, which is how the cases below make an element
    // with no "tabo".
    if (!tabo.isNull())
        SetPar(e.Params, QStringLiteral("tabo"), tabo);
    return e;
}

std::vector<int32_t> IDs(const FormDef& form)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < form.ElementCount; ++i)
        ids.push_back(form.Elements[static_cast<size_t>(i)].ID);
    return ids;
}

TEST(DesignerClose, ElementsAreReorderedByTheirTabOrderKeys)
{
    // Keys are padded with zeros to six characters and compared as text: "9" becomes "000009" and
    // comes before "000010", where the bare texts would sort the other way. Of the long keys,
    // "000005" comes first, then "1234567", then "999999".
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QString>> elements;
        std::vector<int32_t> order;
    } cases[] = {
        {"out of order", {{1, "3"}, {2, "1"}, {3, "2"}}, {2, 3, 1}},
        {"missing counts as 0", {{1, "2"}, {2, QString()}, {3, "1"}}, {2, 3, 1}},
        {"two digits after one", {{1, "10"}, {2, "9"}}, {2, 1}},
        // Longer than six digits is not padded: its text sorts by its first digit.
        {"long keys", {{1, "999999"}, {2, "1234567"}, {3, "5"}}, {3, 2, 1}},
        {"odd values", {{1, "abc"}, {2, "-5"}, {3, "1"}}, {2, 1, 3}},
        {"no elements", {}, {}},
        {"one element", {{7, "4"}}, {7}},
    };
    for (const Case& c : cases) {
        std::vector<ElementDef> elements;
        for (const auto& [id, tabo] : c.elements)
            elements.push_back(Tabbed(id, tabo));
        FormDef form = FormOf(elements);
        ReorderByTabOrder(form);
        EXPECT_EQ(IDs(form), c.order) << c.what;
    }
}

TEST(DesignerClose, EqualKeysKeepAnOrderAndLoseNoElement)
{
    FormDef form = FormOf({Tabbed(1, "1"), Tabbed(2, "1"), Tabbed(3, "1"), Tabbed(4, "0")});
    ReorderByTabOrder(form);
    std::vector<int32_t> ids = IDs(form);
    // Only the element with the lower key has a fixed place. The order among the three equal ones
    // is left open, so the IDs are sorted before they are compared, which still shows a lost or
    // doubled element.
    EXPECT_EQ(ids.front(), 4);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(TabOrderKey(Tabbed(9, "12")), "000012");
    // A missing key gives the same text as "0", so such elements come to the front.
    EXPECT_EQ(TabOrderKey(Tabbed(9, QString())), "000000");
}

TEST(DesignerClose, ElementsBeyondTheCountStayWhereTheyAre)
{
    FormDef form = FormOf({Tabbed(1, "2"), Tabbed(2, "1"), Tabbed(3, "0")});
    // The third element has the lowest key and would move to the front if it were counted. With a
    // count of 2 only the first two change places.
    form.ElementCount = 2;
    ReorderByTabOrder(form);
    EXPECT_EQ(form.Elements[0].ID, 2);
    EXPECT_EQ(form.Elements[1].ID, 1);
    EXPECT_EQ(form.Elements[2].ID, 3);
}

}  // namespace
