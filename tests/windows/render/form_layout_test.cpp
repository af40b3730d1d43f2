/*
 * Checks how frSet lays out a form on a host window and how its helper steps behave. Forms are
 * built with AddForm and El, and results are read back from the host's control arrays, from
 * FormFormI and FormFormPart, and from the shared Model() and Render() state. The last argument of
 * frSet is true where the host is a designer. Several tests lay out twice on one host, because
 * what matters there is what the earlier layout left behind.
 */
#include "windows/render/form_layout.h"

#include "common/id_list.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_fixture.h"
#include "windows/render/tab_order.h"
#include "startup/text_table.h"

#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

struct FormLayout : FormTest {};

// An element may lie partly off the form as long as 100 units of it stay on. On a form of 8000 by
// 6000, a left of 20000 becomes 8000 - 100 = 7900, and a left of -900 with width 500 becomes 100 -
// 500 = -400. Tops follow the same rule with the height.
TEST_F(FormLayout, ElementsOutsideTheFormArePulledBack)
{
    struct Case {
        int32_t left, top, width, height;
        int32_t newLeft, newTop;
    } cases[] = {
        {20000, 100, 500, 300, 7900, 100}, {-900, 100, 500, 300, -400, 100}, {100, 9000, 500, 300, 100, 5900},
        {100, -800, 500, 300, 100, -200},  {100, 100, 500, 300, 100, 100},
    };
    for (const Case& c : cases) {
        ElementDef el = El(1, 2, "x", c.left, c.top, c.width, c.height);
        EXPECT_EQ(RepairElementPlace(el, 8000, 6000), c.newLeft != c.left || c.newTop != c.top);
        EXPECT_EQ(el.Left, c.newLeft);
        EXPECT_EQ(el.Top, c.newTop);
    }
}

// Elements a, b and d share ID 5. Each repeat is reported against the nearest earlier holder, so d
// is paired with b and not with a, and three holders give two messages.
TEST_F(FormLayout, ThreeElementsWithOneIdGiveTwoWarnings)
{
    const int32_t f = AddForm({El(5, 2, "a"), El(5, 2, "b"), El(6, 2, "c"), El(5, 2, "d")});
    CheckDuplicateElementIDs(f);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].endsWith("recreate one of the fields: b or a"));
    EXPECT_TRUE(shown[1].endsWith("recreate one of the fields: d or b"));
}

TEST_F(FormLayout, ANegativeIndexChangesNothing)
{
    HostWindow w;
    frSet(w.Host, -1, false);
    EXPECT_EQ(w.Host.FormFormI, -1);
    EXPECT_EQ(Render().FormHostNow, nullptr);
}

TEST_F(FormLayout, SpareControlsOfAnEarlierFormAreHidden)
{
    // Controls are numbered per kind in element order. The big form takes two texts (kind 2) and
    // three combos (kind 4); the small form's combo is its second element but still SomeCombo(0).
    const int32_t big =
        AddForm({El(1, 2, "a"), El(2, 2, "b"), El(3, 4, "c1"), El(4, 4, "c2"), El(5, 4, "c3")});
    const int32_t small = AddForm({El(1, 2, "only"), El(2, 4, "one combo")});
    HostWindow w;
    frSet(w.Host, big, false);
    EXPECT_TRUE(w.Host.SomeText(1).Visible());
    frSet(w.Host, small, false);
    EXPECT_TRUE(w.Host.SomeText(0).Visible());
    EXPECT_FALSE(w.Host.SomeText(1).Visible());
    // Still three: combos loaded for the earlier form are hidden, not removed, when a later form
    // needs fewer.
    EXPECT_EQ(frGetObjN(w.Host, 4), 3);
    EXPECT_TRUE(w.Host.SomeCombo(0).Visible());
    EXPECT_FALSE(w.Host.SomeCombo(1).Visible());
    EXPECT_FALSE(w.Host.SomeCombo(2).Visible());
    EXPECT_EQ(Render().FormHostNow, &w.Host);
}

// The bar needs at least two sheets, except on the designer, which shows it even for a form
// without sheets.
TEST_F(FormLayout, TheSheetBarShowsForTwoSheetsAndOnTheDesignerForOne)
{
    struct Case {
        int sheets;
        FormHostKind kind;
        bool bar;
    } cases[] = {{1, FormHostKind::RecordWindow, false},
                 {1, FormHostKind::Designer, true},
                 {2, FormHostKind::RecordWindow, true},
                 {0, FormHostKind::Designer, true}};
    for (const Case& c : cases) {
        ResetModelState();
        std::vector<SheetDef> sheets;
        for (int i = 0; i < c.sheets; ++i)
            sheets.push_back({i + 1, QStringLiteral("Sheet %1").arg(i), {}});
        const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000, sheets);
        HostWindow w(c.kind);
        frSet(w.Host, f, c.kind == FormHostKind::Designer);
        EXPECT_EQ(w.Host.FormsSwitch.Visible(), c.bar) << c.sheets;
        EXPECT_TRUE(w.Host.MainPic.Visible());
    }
}

// FormFormPart is a zero-based sheet index. It survives a new layout of the same form while in
// range, and falls back to 0 when the form changes or when it points past the last sheet, as 5
// does for the two sheets of g.
TEST_F(FormLayout, TheSameFormKeepsItsSheetAndAnotherStartsOnTheFirst)
{
    std::vector<SheetDef> sheets = {{1, "A", {}}, {2, "B", {}}, {3, "C", {}}};
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4000, sheets);
    const int32_t g = AddForm({El(1, 2, "a")}, 6000, 4000, {{1, "A", {}}, {2, "B", {}}});
    HostWindow w;
    frSet(w.Host, f, false);
    w.Host.FormFormPart = 2;
    frSet(w.Host, f, false);
    EXPECT_EQ(w.Host.FormFormPart, 2);
    frSet(w.Host, g, false);
    EXPECT_EQ(w.Host.FormFormPart, 0);
    w.Host.FormFormPart = 5;
    frSet(w.Host, g, false);
    EXPECT_EQ(w.Host.FormFormPart, 0);
}

// Each listed element is sent to the back in turn, so the last one listed ends up rearmost. With
// "12 7 99", 12 goes back first and 7 then goes behind it; 99 matches no element, and 3, which is
// not listed, stays in front.
TEST_F(FormLayout, ZOrderListSendsElementsBackInListOrder)
{
    const int32_t f = AddForm({El(7, 1, "seven"), El(12, 1, "twelve"), El(3, 1, "three")});
    SetPar(Model().Forms[f].Params, "zorder", "12 7 99");
    HostWindow w;
    frSet(w.Host, f, false);
    std::vector<QString> order;
    for (QObject* o : w.Host.MainPic.ClientWidget()->children()) {
        auto* wid = qobject_cast<QWidget*>(o);
        for (int16_t i = 0; i < 3; ++i)
            if (wid == w.Host.SomeLabel(i).Widget())
                order.push_back(w.Host.SomeLabel(i).Caption().trimmed());
    }
    // Children run from the back to the front.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "seven");
    EXPECT_EQ(order[1], "twelve");
    EXPECT_EQ(order[2], "three");
}

// ApplyZOrder must stack exactly as single ZOrder(1) calls would, so those calls are made first
// and their result is the expected one. In the mixed case, start 3 1 4 8 5 2 6 7 with list 6 2 7 1
// 8 gives 8 1 7 2 6 from the back, followed by 3 4 5 in their old order.
TEST_F(FormLayout, TheZOrderListStacksAsLoweringEachElementInTurnDoes)
{
    std::vector<ElementDef> elements;
    for (int32_t id = 1; id <= 8; ++id)
        elements.push_back(El(id, 1, QString::number(id)));
    const int32_t f = AddForm(elements);
    HostWindow w;
    frSet(w.Host, f, false);
    QWidget* canvas = w.Host.MainPic.ClientWidget();
    const auto stacking = [&] {
        // Every widget on the canvas from the back to the front, the elements by ID.
        QStringList out;
        for (QObject* o : canvas->children())
            if (auto* wid = qobject_cast<QWidget*>(o)) {
                // Widgets that are not elements stay in the string, so a change in their place
                // among the labels fails the comparison too.
                QString name = QStringLiteral("other");
                for (int16_t i = 0; i < 8; ++i)
                    if (wid == w.Host.SomeLabel(i).Widget())
                        name = QString::number(i + 1);
                out << name;
            }
        return out.join(u' ');
    };
    struct Case {
        const char* name;
        std::vector<int> start;  // element IDs from the back to the front
        QString list;
    };
    const Case cases[] = {
        {"unknown IDs passed over", {1, 2, 3, 4, 5, 6, 7, 8}, "12 7 99 3"},
        {"a group to the front", {8, 7, 6, 5, 4, 3, 2, 1}, "2 5 8 1 3 4 6 7"},
        {"a group to the back", {8, 7, 6, 5, 4, 3, 2, 1}, "1 3 4 6 7 2 5 8"},
        {"all in the order they stand", {8, 7, 6, 5, 4, 3, 2, 1}, "1 2 3 4 5 6 7 8"},
        {"all turned round", {8, 7, 6, 5, 4, 3, 2, 1}, "8 7 6 5 4 3 2 1"},
        {"an ID twice: its last turn counts", {3, 1, 4, 8, 5, 2, 6, 7}, "5 3 5 9 2 2 1"},
        {"mixed", {3, 1, 4, 8, 5, 2, 6, 7}, "6 2 7 1 8"},
        {"nothing", {3, 1, 4, 8, 5, 2, 6, 7}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ZOrder(0) brings a label to the front, so the first ID of the start list ends up
        // rearmost. Both ways of stacking must begin from this same state.
        const auto restart = [&] {
            for (int id : c.start)
                w.Host.SomeLabel(static_cast<int16_t>(id - 1)).ZOrder(0);
        };
        restart();
        // The range check keeps IDs without a label, such as 99, from becoming a control index.
        for (int32_t id : SplitIdList(c.list))
            if (id >= 1 && id <= 8)
                w.Host.SomeLabel(static_cast<int16_t>(id - 1)).ZOrder(1);
        const QString expected = stacking();
        restart();
        SetPar(Model().Forms[f].Params, "zorder", c.list);
        ApplyZOrder(w.Host, f);
        EXPECT_EQ(stacking(), expected);
    }
}

// On the main window frSet stores the form's height in on_main_height, hands the host a pane
// height and notes the form's index and ID in the model. The pane gets the form height plus 1000,
// here 5321, until h_for_mainform gives a height, which is then used unchanged.
TEST_F(FormLayout, TheMainWindowNotesTheFormHeightAndThePaneHeight)
{
    struct PaneHost : MainHost {
        using MainHost::MainHost;
        int32_t pane = -1;
        void SetFormPaneHeight(int32_t h) override { pane = h; }
    };
    struct W : ui::Window {
        W() : ui::Window("MainForm"), Host(this, FormHostKind::MainWindow) {}
        PaneHost Host;
    } w;
    const int32_t f = AddForm({El(1, 2, "a")}, 6000, 4321);
    SetPar(Model().DatabaseNow.Params, "mainform_set_height_each_form", "1");
    frSet(w.Host, f, false);
    EXPECT_EQ(GetParLong(Model().Forms[f].Params, "on_main_height"), 4321);
    EXPECT_EQ(w.Host.pane, 4321 + 1000);
    EXPECT_EQ(Model().FormIndexNow, f);
    EXPECT_EQ(Model().FormIDNow, Model().Forms[f].ID);
    SetPar(Model().Forms[f].Params, "h_for_mainform", "2500");
    frSet(w.Host, f, false);
    EXPECT_EQ(w.Host.pane, 2500);
}

// The same layout call on a record window must leave the main window's notes alone; the unset
// on_main_height reads as 0.
TEST_F(FormLayout, ARecordWindowLeavesTheMainFormIndexAlone)
{
    const int32_t f = AddForm({El(1, 2, "a")});
    HostWindow w;
    frSet(w.Host, f, false);
    EXPECT_EQ(Model().FormIndexNow, -1);
    EXPECT_EQ(Model().FormIDNow, 0);
    EXPECT_EQ(GetParLong(Model().Forms[f].Params, "on_main_height"), 0);
}

// The form index is valid, yet frSet lays nothing out: the host keeps -1, no text control is
// counted and no current host is recorded.
TEST_F(FormLayout, ListOnlyResultModeOnlyRebuildsTheFieldMenu)
{
    struct ListOnlyHost : MainHost {
        using MainHost::MainHost;
        bool ListOnlyResultMode() const override { return true; }
    };
    struct W : ui::Window {
        W() : ui::Window("MainForm"), Host(this, FormHostKind::MainWindow) {}
        ListOnlyHost Host;
    } w;
    const int32_t f = AddForm({El(1, 2, "a")});
    frSet(w.Host, f, false);
    EXPECT_EQ(w.Host.FormFormI, -1);
    EXPECT_EQ(frGetObjN(w.Host, 2), 0);
    EXPECT_EQ(Render().FormHostNow, nullptr);
}

TEST_F(FormLayout, TheDesignerNamesTheFormAndColoursTheHandlesAgainstTheCanvas)
{
    struct HandleHost : FormHost {
        HandleHost(ui::Window* w) : FormHost(w, FormHostKind::Designer)
        {
            for (int k = 0; k < 8; ++k)
                handles.emplace_back(std::make_unique<ui::PictureBox>(w, QStringLiteral("SelPic"), k));
        }
        ui::PictureBox* SelPic(int k) override { return handles[static_cast<size_t>(k)].get(); }
        // The host owns the handles. As a member of W it is destroyed before the Window base, so
        // the handles go while their window still exists.
        std::vector<std::unique_ptr<ui::PictureBox>> handles;
    };
    struct W : ui::Window {
        W() : ui::Window("DesignerForm"), Host(this) {}
        HandleHost Host;
    } w;
    LoadEnglishTexts();
    // The handles follow the canvas as the last layout left it: the designer lays the form
    // out again after every change, so from the second layout on they match its colour.
    struct Case {
        int32_t back;
        ui::Color handle;
    } cases[] = {{0xFFFFFF, ui::RGB(0, 0, 0)}, {0, ui::RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        const int32_t f = AddForm({El(1, 2, "a")});
        Model().Forms[f].Name = "Contacts";
        Model().Forms[f].FormBackColor = c.back;
        frSet(w.Host, f, true);
        frSet(w.Host, f, true);
        EXPECT_EQ(w.Caption(), "Form designer - Contacts");
        EXPECT_EQ(w.Host.handles[3]->BackColor(), c.handle) << c.back;
    }
    ResetTextTable();
}

// Each button asks the hook for the name in its "ico" parameter, so two buttons with one icon give
// two calls. The picture stands left of the caption, or centred when hide_caption is 1.
TEST_F(FormLayout, ButtonIconsComeFromTheIconList)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QStringList asked;
    RenderCalls().IconPicture = [&](const QString& name) {
        asked << name;
        return icon;
    };
    const int32_t f =
        AddForm({El(1, 8, "Save", 0, 0, 1200, 400, Pars({{"ico", "disk"}})),
                 El(2, 8, "Only icon", 0, 500, 1200, 400, Pars({{"ico", "disk"}, {"hide_caption", "1"}}))});
    HostWindow w;
    frSet(w.Host, f, false);
    EXPECT_EQ(asked, QStringList({"disk", "disk"}));
    EXPECT_EQ(w.Host.SomeRB(0).Picture(), icon);
    EXPECT_EQ(w.Host.SomeRB(0).PictureAlignment(), ui::PictureLeftOfCaption);
    EXPECT_EQ(w.Host.SomeRB(1).PictureAlignment(), ui::PictureCentred);
}

struct TabOrder : FormTest {};

// AssignTabOrder returns element indexes in tab order and writes each position back to "tabo". For
// -3, 0, 1 the order is 1, 2, 0, while the stored numbers, listed by element, become 2, 0, 1.
// Kinds 1, 11 and 12 are left out and keep their old numbers.
TEST_F(TabOrder, NumbersBecomePositionsAndRepairsStayInTheDefinition)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, QString>> elements;  // kind, "tabo"
        std::vector<int16_t> order;
        std::vector<QString> stored;
    } cases[] = {
        {"ties and a gap", {{2, "0"}, {2, "0"}, {2, "5"}}, {0, 1, 2}, {"0", "1", "2"}},
        {"a negative number goes last", {{2, "-3"}, {2, "0"}, {2, "1"}}, {1, 2, 0}, {"2", "0", "1"}},
        {"labels, shapes and static images take no place",
         {{1, "0"}, {11, "0"}, {12, "1"}, {2, "1"}},
         {3},
         {"0", "0", "1", "0"}},
        {"absent numbers read as 0", {{2, ""}, {4, "1"}}, {0, 1}, {"", "1"}},
    };
    for (const Case& c : cases) {
        ResetModelState();
        std::vector<ElementDef> els;
        for (size_t i = 0; i < c.elements.size(); ++i)
            els.push_back(
                El(static_cast<int32_t>(i + 1), c.elements[i].first, QStringLiteral("e%1").arg(i), 0, 0, 1200,
                   300, c.elements[i].second.isEmpty() ? QString() : Pars({{"tabo", c.elements[i].second}})));
        const int32_t f = AddForm(els);
        EXPECT_EQ(AssignTabOrder(Model().Forms[f]), c.order) << c.what;
        for (size_t i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(GetPar(Model().Forms[f].Elements[i].Params, "tabo"), c.stored[i]) << c.what << " " << i;
    }
}

// Text controls are numbered by element order but tab indexes follow "tabo": Second is SomeText(0)
// with tab index 2, First is SomeText(1) with 1. The label gets no line although it has a number
// stored.
TEST_F(TabOrder, ControlsGetTabIndexesAndTheDesignerListsThem)
{
    struct ListingHost : FormHost {
        using FormHost::FormHost;
        QStringList lines;
        void ClearTabOrderList() override { lines.clear(); }
        void AddTabOrderLine(const QString& t, int) override { lines << t; }
    };
    struct W : ui::Window {
        W() : ui::Window("DesignerForm"), Host(this, FormHostKind::Designer) {}
        ListingHost Host;
    } w;
    const int32_t f = AddForm({El(1, 1, "Caption", 0, 0, 1200, 300, Pars({{"tabo", "0"}})),
                               El(2, 2, "Second", 0, 0, 1200, 300, Pars({{"tabo", "1"}})),
                               El(3, 2, "First", 0, 0, 1200, 300, Pars({{"tabo", "0"}}))});
    frSet(w.Host, f, true);
    EXPECT_EQ(w.Host.lines, QStringList({"1 - First", "2 - Second"}));
    EXPECT_EQ(w.Host.SomeText(1).TabIndex(), 1);
    EXPECT_EQ(w.Host.SomeText(0).TabIndex(), 2);
}

// FirstFocusElement takes a zero-based sheet index and returns an element index, choosing the
// lowest "tabo" there. On sheet A the 0 of "on B" does not count, and the frame's 1 beats the
// 32000 of "late".
TEST_F(TabOrder, TheFirstFocusOfASheet)
{
    std::vector<SheetDef> sheets = {{11, "A", {}}, {12, "B", {}}};
    std::vector<ElementDef> els = {El(1, 1, "label", 0, 0, 1200, 300, Pars({{"tabo", "-5"}})),
                                   El(2, 2, "on B", 0, 0, 1200, 300, Pars({{"tabo", "0"}})),
                                   El(3, 11, "frame", 0, 0, 1200, 300, Pars({{"tabo", "1"}})),
                                   El(4, 2, "late", 0, 0, 1200, 300, Pars({{"tabo", "32000"}}))};
    els[1].SheetID = 12;
    const int32_t f = AddForm(els, 6000, 4000, sheets);
    EXPECT_EQ(FirstFocusElement(Model().Forms[f], 1), 1);
    // On sheet A a shape with the lowest number is chosen; only labels are skipped.
    EXPECT_EQ(FirstFocusElement(Model().Forms[f], 0), 2);
    // 40000 is above the 16-bit maximum of 32767; the form's only element, index 0, still comes
    // back.
    const int32_t g = AddForm({El(1, 2, "elsewhere", 0, 0, 1200, 300, Pars({{"tabo", "40000"}}))}, 6000, 4000,
                              {{5, "A", {}}});
    EXPECT_EQ(FirstFocusElement(Model().Forms[g], 0), 0);
}

}  // namespace
