// The rules behind the property panel's buttons, on plain form definitions: the
// front-to-back list, the scaling toggles, a group's alignment, the maximum-length field,
// the dependent lists of a combo, the duplicate relation set and a new element ID.
#include "windows/designer/panel_rules.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include "support/param_pairs.h"

#include <gtest/gtest.h>

namespace {

// The defaults put an element at the origin with a size of 1000 by 300, so a test passes on only
// what its rule reads. The name is made from the ID, E5 for 5, which keeps names distinct as long
// as the IDs are.
ElementDef Element(int32_t id, int16_t kind, int32_t left = 0, int32_t top = 0, int32_t width = 1000,
                   int32_t height = 300, const QString& params = QString())
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = QStringLiteral("E%1").arg(id);
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
    e.Params = params;
    return e;
}

// ElementCount is a separate field from the vector, so it has to be set to match it. It is read
// from f.Elements because the parameter has already been moved from. The next ID of 20 lies above
// the small IDs used here, so a rule that raises the counter can be told from one that leaves it.
FormDef Form(std::vector<ElementDef> elements)
{
    FormDef f;
    f.ID = 7;
    f.Elements = std::move(elements);
    f.ElementCount = static_cast<int16_t>(f.Elements.size());
    f.NextElementID = 20;
    return f;
}

TEST(PanelRules, FrontAndBackMoveTheIdsInTheFormsOrderList)
{
    struct Case {
        const char* stored;
        // These are positions in form.Elements, while the stored order list holds element IDs:
        // index 2 stands for ID 12 in the cases below.
        std::vector<int32_t> moved;  // element indexes
        int16_t mode;
        const char* expected;
    };
    // Mode 0 puts an ID at the start of the list and mode 1 at its end. Several elements are moved
    // one after another: from "5 9 12", indexes 1 and 2 in mode 0 give "9 5 12" and then "12 9 5".
    // An empty list starts from the element order, but a stored one is not filled up, so "12"
    // stays "12". Blanks at the ends go, those between untouched numbers stay.
    const Case cases[] = {
        {"", {2}, 0, "12 5 9"},
        {"", {0}, 1, "9 12 5"},
        {"5 9 12", {1, 2}, 0, "12 9 5"},
        {"5 9 12", {0, 1}, 1, "12 5 9"},
        {"12", {2}, 0, "12"},
        // Numbers that stand for no element stay where they are.
        {"x 44 5", {0}, 1, "x 44 5"},
        {"  9   12 ", {0}, 0, "5 9   12"},
    };
    for (const Case& c : cases) {
        FormDef form = Form({Element(5, kElementText), Element(9, kElementLabel), Element(12, kElementFlag)});
        // The first cases leave the key out altogether instead of storing an empty list, as in a
        // form whose order was never changed.
        if (*c.stored)
            SetPar(form.Params, QStringLiteral("zorder"), QLatin1String(c.stored));
        MoveElementsInZOrder(form, c.moved, c.mode);
        EXPECT_EQ(GetPar(form.Params, QStringLiteral("zorder")), c.expected)
            << c.stored << " mode " << c.mode;
    }
}

TEST(PanelRules, AtMostTwoScalingTogglesOfAnAxisAreFixed)
{
    // Toggles 0 to 2 belong to one axis and 3 to 5 to the other. The freed value is the index of
    // the toggle that was released to make room, or -1 if none was.
    struct Case {
        std::array<const char*, 6> before;
        int clicked;
        std::array<const char*, 6> after;
        int freed;
    };
    // Worked through: toggles 3 and 4 are fixed and 5 is clicked. That would make three on the
    // axis, so 3, the lower of the two that were fixed before, goes to "0" and is returned.
    const Case cases[] = {
        // A third toggle fixed frees the lower-numbered of the other two.
        {{"1", "0", "1", "0", "0", "0"}, 1, {"0", "1", "1", "0", "0", "0"}, 0},
        {{"0", "1", "1", "0", "0", "0"}, 0, {"1", "0", "1", "0", "0", "0"}, 1},
        {{"0", "0", "0", "1", "1", "0"}, 5, {"0", "0", "0", "0", "1", "1"}, 3},
        // A fixed toggle is freed; nothing else moves.
        {{"1", "1", "0", "0", "0", "0"}, 0, {"0", "1", "0", "0", "0", "0"}, -1},
        {{"0", "0", "0", "0", "0", "0"}, 4, {"0", "0", "0", "0", "1", "0"}, -1},
        // An axis does not reach into the other.
        {{"1", "1", "0", "0", "0", "0"}, 3, {"1", "1", "0", "1", "0", "0"}, -1},
        // A tag that is no number reads as free.
        {{"", "abc", "1", "0", "0", "0"}, 0, {"1", "abc", "1", "0", "0", "0"}, -1},
    };
    for (const Case& c : cases) {
        std::array<QString, 6> tags;
        for (size_t k = 0; k < 6; ++k)
            tags[k] = QLatin1String(c.before[k]);
        // The tags are changed in place, so the return value and the array are checked separately.
        // A tag that did not have to change keeps its text, even "abc", instead of being rewritten
        // as "0".
        EXPECT_EQ(FlipScalingToggle(tags, c.clicked), c.freed) << c.clicked;
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(tags[k], c.after[k]) << "clicked " << c.clicked << " toggle " << k;
    }
}

TEST(PanelRules, TheAlignmentButtonsMoveTheGroupWithinItsBox)
{
    struct Case {
        const char* tag;
        std::vector<ElementDef> elements;
        // The four numbers of a box are left, right, top and bottom, in that order. The case "ax3"
        // shows it: the box {120, 900, 0, 500} gives a left of 120 and a width of 900 - 120 = 780.
        GroupBox box;
        std::vector<std::array<int32_t, 4>> expected;  // left, top, width, height
    };
    // The bottom case works out as 800 - 300 - 2 * 15 = 470, with 15 units to a pixel, and the
    // right case as 900 - 800 = 100. The centred case is (0 + 1000 - 101) / 2 = 449.5, stored as
    // 450. The tags ending in 3 stretch an element over the whole box as well as moving it.
    const Case cases[] = {
        // Bottom leaves two pixels; right none.
        {"ay2",
         {Element(1, kElementText, 100, 500, 800, 300), Element(2, kElementText, 1100, 500, 600, 300)},
         {100, 1700, 500, 800},
         {{100, 470, 800, 300}, {1100, 470, 600, 300}}},
        {"ax2",
         {Element(1, kElementText, 100, 500, 800, 300), Element(2, kElementText, 100, 900, 800, 300)},
         {100, 900, 500, 1200},
         {{100, 500, 800, 300}, {100, 900, 800, 300}}},
        // 449.5 goes to the even neighbour.
        {"axc", {Element(1, kElementText, 30, 0, 101, 300)}, {0, 1000, 0, 300}, {{450, 0, 101, 300}}},
        {"ayc", {Element(1, kElementText, 0, 30, 100, 101)}, {0, 100, 0, 1000}, {{0, 450, 100, 101}}},
        {"ax1", {Element(1, kElementText, 300, 0, 100, 100)}, {120, 900, 0, 500}, {{120, 0, 100, 100}}},
        {"ax3", {Element(1, kElementText, 300, 0, 100, 100)}, {120, 900, 0, 500}, {{120, 0, 780, 100}}},
        {"ay1", {Element(1, kElementText, 300, 80, 100, 100)}, {120, 900, 40, 500}, {{300, 40, 100, 100}}},
        {"ay3", {Element(1, kElementText, 300, 80, 100, 100)}, {120, 900, 40, 500}, {{300, 40, 100, 460}}},
    };
    for (const Case& c : cases) {
        FormDef form = Form(c.elements);
        // The flags run parallel to form.Elements: -1 marks a member of the group and 0 an element
        // outside it. Here all of them are members.
        std::vector<int16_t> flags(form.Elements.size(), -1);
        ASSERT_TRUE(AlignGroupElements(form, flags, c.box, QLatin1String(c.tag), 15)) << c.tag;
        for (size_t j = 0; j < c.expected.size(); ++j) {
            const ElementDef& e = form.Elements[j];
            // The extra parentheses are needed because the preprocessor would otherwise split the
            // braced list at its commas into further macro arguments.
            EXPECT_EQ((std::array<int32_t, 4>{e.Left, e.Top, e.Width, e.Height}), c.expected[j])
                << c.tag << " " << j;
        }
    }
    // Elements outside the group and unknown tags are left alone.
    FormDef form = Form({Element(1, kElementText, 300, 80), Element(2, kElementText, 700, 90)});
    // Only the second element is a member, so it goes from 700 to the box's left edge at 0 while
    // the first keeps its 300.
    EXPECT_TRUE(AlignGroupElements(form, {0, -1}, {0, 2000, 0, 2000}, QStringLiteral("ax1"), 15));
    EXPECT_EQ(form.Elements[0].Left, 300);
    EXPECT_EQ(form.Elements[1].Left, 0);
    // Both elements are members here, so the unchanged position below comes from the unknown tag,
    // which is reported by the false result.
    EXPECT_FALSE(AlignGroupElements(form, {-1, -1}, {0, 2000, 0, 2000}, QStringLiteral("az1"), 15));
    EXPECT_EQ(form.Elements[0].Left, 300);
}

TEST(PanelRules, TheMaximumLengthIsFlooredOnLeavingTheField)
{
    // The case "-0.5" giving "-1" separates rounding down from cutting off the decimals, which
    // would give 0. Text is read up to the first character that is no longer part of a number, so
    // "7abc" counts as 7, and text without a leading number counts as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"12.9", "12"}, {"-0.5", "-1"}, {"abc", "0"}, {"", "0"}, {"40", "40"}, {"7abc", "7"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FloorSizeText(QLatin1String(text)), expected) << text;
}

TEST(PanelRules, TheDependentListsMakeOneBlockText)
{
    struct Case {
        const char* base;
        QString params;
        const char* expected;
    };
    // Each line of the base list becomes a header of the form ::value::, followed by the list
    // stored under "liststr_" plus that value. A value without a list still gets its header and an
    // empty line. An empty base counts as one empty value, hence "::::".
    const Case cases[] = {
        {"a\r\nb", Pars({{"liststr_a", "x"}}), "::a::\r\nx\r\n::b::\r\n"},
        {"a\r\nb", Pars({{"liststr_a", "x\r\ny"}, {"liststr_b", "z"}}), "::a::\r\nx\r\ny\r\n::b::\r\nz"},
        {"", QString(), "::::\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboBaseOnConvertToOld(QLatin1String(c.base), c.params), c.expected) << c.base;
}

TEST(PanelRules, TheBlockTextIsStoredBackPerValue)
{
    struct Case {
        const char* name;
        QString params;
        QString text;
        std::vector<std::pair<const char*, const char*>> expected;  // key, value
        // These keys must be missing altogether, which is different from being stored with an
        // empty value.
        std::vector<const char*> unset;
    };
    // The colons are taken out of a header to get the key, so "::a::b::" with blanks around it
    // stores under "liststr_ab", while blanks in the lines of a block are kept. Text before the
    // first header goes to the bare key "liststr_", but that key is left alone when there is no
    // such text. A list whose header is absent from the text keeps its old value.
    const Case cases[] = {
        {"there and back",
         QString(),
         QStringLiteral("::a::\r\nx\r\n::b::\r\n"),
         {{"liststr_a", "x"}, {"liststr_b", ""}},
         {}},
        // An emptied block empties its list.
        {"emptied",
         Pars({{"liststr_a", "old"}}),
         QStringLiteral("::a::\r\n::b::\r\nz"),
         {{"liststr_a", ""}, {"liststr_b", "z"}},
         {}},
        {"before the first header",
         QString(),
         QStringLiteral("p\r\n::a::\r\nx"),
         {{"liststr_", "p"}, {"liststr_a", "x"}},
         {}},
        {"nothing before the first header",
         Pars({{"liststr_", "kept"}}),
         QStringLiteral("::a::\r\nx"),
         {{"liststr_", "kept"}, {"liststr_a", "x"}},
         {}},
        {"headers with blanks and inner colons",
         QString(),
         QStringLiteral("  ::a::b::  \r\n  x  "),
         {{"liststr_ab", "  x  "}},
         {}},
        {"case of the marks", QString(), QStringLiteral("::A::\r\nx"), {{"liststr_A", "x"}}, {}},
        {"headers only",
         Pars({{"liststr_a", "old"}}),
         QStringLiteral("::::"),
         {{"liststr_a", "old"}, {"liststr_", ""}},
         {}},
        {"the later header wins",
         QString(),
         QStringLiteral("::a::\r\nx\r\n::a::\r\ny"),
         {{"liststr_a", "y"}},
         {}},
        {"empty text", Pars({{"liststr_a", "old"}}), QString(), {{"liststr_a", "old"}}, {"liststr_"}},
    };
    for (const Case& c : cases) {
        // The conversion writes into the parameter string it is given, so each case works on its
        // own copy.
        QString params = c.params;
        ComboBaseOnConvertToNew(c.text, params);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(GetPar(params, QLatin1String(key)), value) << c.name << ": " << key;
        for (const char* key : c.unset) {
            // Called only to set what ParFound reports. The returned text cannot tell a missing
            // key from one stored empty, so the two calls must stay next to each other.
            GetPar(params, QLatin1String(key));
            EXPECT_FALSE(ParFound()) << c.name << ": " << key;
        }
    }
}

TEST(PanelRules, TenThousandLinesOfABlockArriveWhole)
{
    QStringList lines{QStringLiteral("::a::")};
    for (int i = 0; i < 10000; ++i)
        lines << QString::number(i);
    QString params;
    ComboBaseOnConvertToNew(lines.join(QStringLiteral("\r\n")), params);
    const QStringList stored = GetPar(params, QStringLiteral("liststr_a")).split(QStringLiteral("\r\n"));
    ASSERT_EQ(stored.size(), 10000);
    EXPECT_EQ(stored.back(), "9999");
    // The way back is checked on the full text as well: with the single base value "a", the header
    // and the 10,000 lines must come out exactly as they went in.
    EXPECT_EQ(ComboBaseOnConvertToOld(QStringLiteral("a"), params), lines.join(QStringLiteral("\r\n")));
}

TEST(PanelRules, ASecondListOfTheSameRelationSetIsFound)
{
    // The list's relation set is kept under "link_id" and its related record type under
    // "rel_rectype". Two lists clash only when both match.
    const auto list = [](int32_t id, const char* set, const char* related) {
        return Element(id, kElementMultiRecord, 0, 0, 1000, 300,
                       Pars({{"link_id", set}, {"rel_rectype", related}}));
    };
    const FormDef form = Form({list(1, "0", "4"), Element(2, kElementText), list(3, "0", "4"),
                               list(4, "2", "4"), list(5, "0", "6")});
    struct Case {
        // The selected and expected values are element indexes, not IDs: the list with ID 3 is
        // index 2. The result is -1 when no other list has the pair.
        int32_t selected, set, related, expected;
    };
    // The selected list is left out of the search, so index 3 with set 2 finds nothing. With two
    // matches the first one counts: index 4 asking for set 0 and type 4 gets 0, though index 2
    // matches too.
    const Case cases[] = {
        {0, 0, 4, 2}, {2, 0, 4, 0}, {3, 2, 4, -1}, {4, 0, 6, -1}, {4, 0, 4, 0}, {0, 7, 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateRelationSet(form, c.selected, c.set, c.related), c.expected) << c.selected;
}

TEST(PanelRules, ANewElementIdMustBeAFreeWholeNumber)
{
    const FormDef form = Form({Element(5, kElementText), Element(9, kElementLabel)});
    struct Case {
        const char* entry;
        NewIdCheck expected;
        int32_t id;
    };
    // The element being changed is index 0 with ID 5, so entering 5 again is accepted while 9
    // belongs to its neighbour. The largest 32-bit number is refused, since a next ID one above it
    // would not fit. A whole number too big for 32 bits counts as out of range, not as text.
    const Case cases[] = {
        {"abc", NewIdCheck::NotANumber, 0},
        {"", NewIdCheck::NotANumber, 0},
        {"1.5", NewIdCheck::NotANumber, 0},
        {"0", NewIdCheck::OutOfRange, 0},
        {"-5", NewIdCheck::OutOfRange, 0},
        {"2147483647", NewIdCheck::OutOfRange, 0},
        {"99999999999", NewIdCheck::OutOfRange, 0},
        {"9", NewIdCheck::InUse, 9},
        {"5", NewIdCheck::Ok, 5},
        {" 30 ", NewIdCheck::Ok, 30},
        // Element IDs are 32-bit: no cap at 32,767.
        {"32768", NewIdCheck::Ok, 32768},
    };
    for (const Case& c : cases) {
        int32_t id = 0;
        EXPECT_EQ(CheckNewElementId(form, 0, QLatin1String(c.entry), id), c.expected) << c.entry;
        // The parsed ID is compared just for the two results that hand one over. With InUse it
        // names the ID that is taken.
        if (c.expected == NewIdCheck::Ok || c.expected == NewIdCheck::InUse)
            EXPECT_EQ(id, c.id) << c.entry;
    }
}

TEST(PanelRules, ANewElementIdTakesTheFormulaAndTheOrderAlong)
{
    FormDef form = Form({Element(5, kElementText), Element(9, kElementLabel)});
    // The text is filed under the element's ID and has to move from 5 to 12 with it. The lookup
    // under 5 must then be empty, and the entry of element 9 must not be touched.
    SetFormListName(form, 5, QStringLiteral("[9] + 1"));
    SetFormListName(form, 9, QStringLiteral("other"));
    SetPar(form.Params, QStringLiteral("zorder"), QStringLiteral("9 5"));
    // The second argument is the element's index and the third its new ID. In the order list the
    // number is replaced where it stands, so "9 5" becomes "9 12".
    ChangeElementId(form, 0, 12);
    EXPECT_EQ(form.Elements[0].ID, 12);
    EXPECT_EQ(GetFormListName(form, 12), "[9] + 1");
    EXPECT_EQ(GetFormListName(form, 5), "");
    EXPECT_EQ(GetFormListName(form, 9), "other");
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("zorder")), "9 12");
    // The counter is never lowered, and raised above a larger ID.
    EXPECT_EQ(form.NextElementID, 20);
    ChangeElementId(form, 1, 40);
    EXPECT_EQ(form.NextElementID, 41);
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("zorder")), "40 12");
}

TEST(PanelRules, TheScriptEditorAnnouncesTheRowsVariables)
{
    // Both tables are indexed by event row, and the flag passed below chooses the form's table.
    // Row 4 announces the same variable in both, and two variables in one row are separated by a
    // blank.
    const char* const element[] = {"old_value", "", "", "", "key"};
    const char* const form[] = {"", "is_ok cancel", "type", "", "key"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(EventScriptVariables(row, false), element[row]) << row;
        EXPECT_EQ(EventScriptVariables(row, true), form[row]) << row;
    }
}

}  // namespace
