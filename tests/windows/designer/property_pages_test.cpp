// The property pages as values: what the fill shows for every kind and the form, what the
// store writes back, the greying, page and popup-menu tables, and the scaling buttons.
#include "windows/designer/property_pages.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/param_list.h"
#include "startup/text_table.h"
#include "windows/render/form_fixture.h"
#include "support/english_texts.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Place and size are fixed because the pages under test show neither. What matters is the kind,
// the name and the parameter string.
ElementDef El(int32_t id, int16_t kind, const QString& name, const QString& params = QString())
{
    return formtest::El(id, kind, name, 0, 0, 1200, 300, params);
}

// The model, the text table, the message hook and the popup menu list are global state, so the
// fixture resets them around each test. Tests fill a PropertyPages value, change its controls as a
// user would, store it and then look at the model.
class PropertyPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        // Expected captions are read with GetText as well, so the table has to be loaded first.
        // The next line makes sure that it really holds text: with an empty table, comparing one
        // missing caption with another would pass without proving anything.
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_FALSE(GetText(130, 3).isEmpty());
        // The hook keeps the text and answers OK at once, so no test waits for a click, and a test
        // can check both that a message came and that none did.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            shown.push_back(text);
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        // The hook installed in SetUp holds a pointer to this fixture, so it has to go before the
        // fixture does.
        ResetMessageBoxHooks();
        // The popup menu entries live in a shared list outside the model. Emptying it keeps one
        // test's menu from being stored into the form of the next.
        EdParList().InitByParSS(QString(), QStringLiteral("pmenu"));
        ResetModelState();
        ResetTextTable();
    }
    // A form of the given elements, with two tab pages, as form index 0 (and a second form
    // that relations can name).
    int32_t AddForm(std::vector<ElementDef> elements, const QString& params = QString())
    {
        // The tab pages get the IDs 7 and 9, which match no position in the list. A test can
        // therefore see whether a page was stored by its ID or by its row.
        const int32_t index = formtest::AddForm(
            std::move(elements), 6000, 4000,
            {SheetDef{7, QStringLiteral("First"), {}}, SheetDef{9, QStringLiteral("Second"), {}}});
        Model().Forms[index].Params = params;
        return index;
    }
    FormDef& Form(int32_t i = 0) { return Model().Forms[i]; }
    // This returns a reference into the model, so it shows what the latest store wrote. A test
    // that needs the earlier state has to take a copy first.
    ElementDef& Element(int32_t e, int32_t f = 0) { return Form(f).Elements[static_cast<size_t>(e)]; }
    // Looks in form 0 only. A missing key and a key stored empty both come back as an empty text
    // here.
    QString Key(int32_t e, const char* key) { return GetPar(Element(e).Params, QLatin1String(key)); }
    // Fills and stores the element once, as a selection change does.
    void FillAndStore(int32_t e, int32_t f = 0)
    {
        // Nothing is edited between the two calls, so whatever differs in the model afterwards was
        // changed by filling and storing alone.
        PropertyPages p = FillPages(f, e);
        StorePages(p);
    }
    static bool Greyed(const PropertyPages& p, int row) { return p.Rows[static_cast<size_t>(row)].Greyed; }
    // The texts of the message boxes that would have appeared, in order.
    QStringList shown;
};

// --- Fill: the greying table and the common pages --------------------------------------

TEST_F(PropertyPagesTest, RowsAreGreyedAsTheKindTableSays)
{
    // The first five flags tell which rows are greyed, so true means not available. The last one
    // goes the other way: it tells that the row for the edit rule is shown.
    struct Case {
        int16_t kind;
        // Needed because the kind alone does not decide: a button field with "doing" 3 has events
        // and an edit rule, while one with "doing" 4 has neither.
        QString params;
        // comm, tooltiptext, onchange, rules, system
        bool comm, tip, events, rules, system;
        bool editRule;
    } cases[] = {
        {kElementImage, {}, false, true, false, false, false, true},
        {kElementLabel, {}, false, false, true, false, true, false},
        {kElementText, {}, false, false, false, false, false, true},
        {kElementButtonField, Pars({{"doing", "3"}}), false, false, false, false, false, true},
        {kElementButtonField, Pars({{"doing", "4"}}), false, false, true, false, false, false},
        {kElementCombo, {}, false, false, false, false, false, true},
        {kElementFlag, {}, false, false, false, false, false, true},
        {kElementMultiText, {}, false, false, false, false, false, true},
        {kElementList, {}, false, false, false, false, false, true},
        {kElementActionButton, {}, false, false, true, false, true, true},
        {kElementMultiRecord, {}, false, false, false, false, false, true},
        {kElementActionText, {}, false, false, true, false, true, false},
        {kElementShape, {}, false, false, true, false, true, false},
        {kElementStaticImage, {}, false, false, true, false, true, false},
        {kElementRichText, {}, false, false, false, false, false, true},
        {kElementHtml, {}, true, true, true, false, true, false},
    };
    std::vector<ElementDef> elements;
    // IDs start at 1 and follow the order of the cases, so case i is also element index i in the
    // form.
    for (const Case& c : cases)
        elements.push_back(El(static_cast<int32_t>(elements.size()) + 1, c.kind, "E", c.params));
    AddForm(elements);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.params.toStdString());
        const PropertyPages p = FillPages(0, static_cast<int32_t>(i));
        EXPECT_EQ(p.Kind, c.kind);
        // These four rows stay available for each kind in the table, including the HTML view,
        // which has the others greyed.
        EXPECT_FALSE(Greyed(p, kRowSpec));
        EXPECT_FALSE(Greyed(p, kRowScal));
        EXPECT_FALSE(Greyed(p, kRowPos));
        EXPECT_FALSE(Greyed(p, kRowTabs));
        EXPECT_EQ(Greyed(p, kRowComm), c.comm);
        EXPECT_EQ(Greyed(p, kRowToolTip), c.tip);
        EXPECT_EQ(Greyed(p, kRowOnChange), c.events);
        EXPECT_EQ(Greyed(p, kRowRules), c.rules);
        EXPECT_EQ(Greyed(p, kRowSystem), c.system);
        EXPECT_EQ(p.EditRuleRowShown, c.editRule);
        EXPECT_EQ(p.Rows[kRowToolTip].Caption, GetText(130, 3));
        // The label saying that there are no events is the counterpart of the greyed row: one
        // shows exactly when the other is greyed.
        EXPECT_EQ(p.ocNoEventsLab.Visible, c.events);
    }
}

TEST_F(PropertyPagesTest, TheFormGreysRulesAndSystemAndNamesTheToolTipRowPopupMenu)
{
    AddForm({El(1, kElementText, "Name")});
    // An element index of -1 selects the form itself.
    const PropertyPages form = FillPages(0, -1);
    EXPECT_EQ(form.Kind, kElementForm);
    EXPECT_TRUE(Greyed(form, kRowRules));
    EXPECT_TRUE(Greyed(form, kRowSystem));
    EXPECT_FALSE(Greyed(form, kRowOnChange));
    EXPECT_FALSE(Greyed(form, kRowToolTip));
    // The form has no tooltip. The row that holds it for elements leads to the form's popup menu
    // instead and is renamed to suit.
    EXPECT_EQ(form.Rows[kRowToolTip].Caption, GetText(4600, 0));
    EXPECT_EQ(form.evSystemCheck.Visible, false);
    EXPECT_EQ(form.RuleLab[0].Visible, true);
    EXPECT_EQ(form.TabOrdList.ListIndex, 0);
    // Selecting an element afterwards: its own captions again.
    const PropertyPages element = FillPages(0, 0);
    EXPECT_EQ(element.Rows[kRowToolTip].Caption, GetText(130, 3));
    EXPECT_EQ(element.ocLab[0].Caption, GetText(1190, 2));
    EXPECT_EQ(element.ocLab[1].Caption, GetText(1192, 1));
}

TEST_F(PropertyPagesTest, AnElementWithoutSettingsShowsTheDefaults)
{
    // The element has no parameters at all, so each value below is what the fill makes of a
    // missing key.
    AddForm({El(5, kElementText, "Plain")});
    const PropertyPages p = FillPages(0, 0);
    EXPECT_EQ(p.NameTxt.Text, "Plain");
    EXPECT_EQ(p.WEKedId.Caption, "ID: 5");
    EXPECT_EQ(p.LText1[0].Text, "");
    for (size_t r = 0; r < 5; ++r) {
        // A missing switch shows as the first entry, not as an empty choice. That is what allows a
        // store to write "0" for it later.
        EXPECT_EQ(p.ocCombo[r].ListIndex, 0) << r;
        EXPECT_EQ(p.ocButt[r].Tag, "") << r;
    }
    EXPECT_EQ(p.evCombo[0].ListIndex, 0);
    EXPECT_EQ(p.evCombo[1].ListIndex, 0);
    EXPECT_EQ(p.evSystemCheck.Tick, false);
    EXPECT_EQ(p.SysCombo[0].ListIndex, 0);
    EXPECT_EQ(p.SysCombo[1].ListIndex, 0);
    EXPECT_EQ(p.TabOrdList.ListIndex, 0);
    EXPECT_EQ(p.tabList2[1].Control.ListIndex, 0);
    // Row 0 stands for every tab page, and the form's own pages follow it. Their keys count
    // positions from 0, so the page with ID 7 is "tabi0" and not "tabi7".
    EXPECT_EQ(p.tabList2[1].Keys, (QStringList{"atab", "tabi0", "tabi1"}));
    EXPECT_EQ(p.tabList2[1].Names, (QStringList{GetText(184, 1), "First", "Second"}));
    EXPECT_EQ(p.FontLab.Caption, FontDisplayText(FontDef{}));
}

TEST_F(PropertyPagesTest, TheCommonSettingsAreShownOnTheirControls)
{
    // The event keys map to rows by number: "onchange" is row 0 and "onevent1" is row 1, while
    // "onevent_use3" switches row 3. Row 0 has an action but no switch here, and row 3 a switch
    // but no action, so the test can tell which of the two enables the edit button.
    ElementDef e = El(3, kElementText, "Amount",
                      Pars({{"tip", "Type it"},
                            {"tabo", "1"},
                            {"onchange", "ACT1"},
                            {"onevent1", "ACT2"},
                            {"onevent_use3", "1"},
                            {"visible_i", "2"},
                            {"visible_rule", "rule"},
                            {"visible_groups", "1 2"},
                            {"edit_i", "3"},
                            {"is_system", "1"},
                            {"sys_mandatory", "2"},
                            {"sys_unique", "1"}}));
    e.BorderStyle = 2;
    e.BackColor = 0x123456;
    e.ForeColor = 0x654321;
    e.Alignment = 1;
    e.SheetID = 9;
    e.HorizontalFit = 4;
    e.VerticalFit = 3;
    e.Font = FontDef{QStringLiteral("Courier"), 10, true, false};
    // The second element is needed so that a tab order of 1 lies inside the list, which depends on
    // how many elements the form has.
    AddForm({e, El(4, kElementLabel, "L")});
    const PropertyPages p = FillPages(0, 0);
    EXPECT_EQ(p.BorderCombo.ListIndex, 2);
    EXPECT_EQ(p.ColPic1.Color, 0x123456);
    EXPECT_EQ(p.ColPic2.Color, 0x654321);
    EXPECT_EQ(p.AlignCombo.ListIndex, 1);
    EXPECT_EQ(p.FontLab.Caption, GetText(210, 0) + " Courier, 10 " + GetText(210, 1));
    EXPECT_EQ(p.LText1[0].Text, "Type it");
    EXPECT_EQ(p.TabOrdList.ListIndex, 1);
    // Sheet ID 9 is the form's second page. The row for every tab page comes before the two pages,
    // so it is row 2.
    EXPECT_EQ(p.tabList2[1].Control.ListIndex, 2);
    EXPECT_EQ(p.ocButt[0].Tag, "ACT1");
    EXPECT_EQ(p.ocButt[1].Tag, "ACT2");
    EXPECT_EQ(p.ocCombo[3].ListIndex, 1);
    EXPECT_EQ(p.ocButt[3].Enabled, true);  // the row runs its action: its edit button is offered
    // Row 0 has the action "ACT1", but "onchange_use" is not set, so there is nothing to run and
    // its edit button stays disabled.
    EXPECT_EQ(p.ocButt[0].Enabled, false);
    EXPECT_EQ(p.evCombo[0].ListIndex, 2);
    EXPECT_EQ(p.evButt[0].Tag, "rule");
    // The combo shows the choice by its index and carries the list of groups in its Tag. The
    // rule's text sits in the Tag of the button next to it.
    EXPECT_EQ(p.evCombo[0].Tag, "1 2");
    EXPECT_EQ(p.evCombo[1].ListIndex, 3);
    EXPECT_EQ(p.evSystemCheck.Tick, true);
    EXPECT_EQ(p.SysCombo[0].ListIndex, 2);
    EXPECT_EQ(p.SysCombo[1].ListIndex, 1);
    // Horizontal mode 4: left margin and width fixed; vertical 3: the bottom margin.
    const char* tags[] = {"1", "1", "0", "0", "0", "1"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.ScButt[i].Tag, tags[i]) << i;
    EXPECT_EQ(p.ScButt[0].Caption, GetText(182, 1));
    EXPECT_EQ(p.ScButt[0].ForeColor, 255);
    EXPECT_EQ(p.ScButt[2].Caption, GetText(182, 0));
    EXPECT_EQ(p.ScButt[2].ForeColor, 0);
}

TEST_F(PropertyPagesTest, TabOrderAndTabPageOutsideTheirListsAreNotChosen)
{
    // The form has a single element, so a tab order of 99 points past the end of the list.
    ElementDef e = El(1, kElementText, "A", Pars({{"tabo", "99"}}));
    e.SheetID = 55;  // no tab page of the form
    AddForm({e});
    const PropertyPages p = FillPages(0, 0);
    // No value at all is different from -1: an empty optional makes no statement about the
    // selection, while -1 says that nothing is chosen.
    EXPECT_FALSE(p.TabOrdList.ListIndex.has_value());  // the list keeps its selection
    EXPECT_EQ(p.tabList2[1].Control.ListIndex, 0);     // the "every tab page" row
    // Stored back unchanged unless another row is chosen.
    PropertyPages again = p;
    // The page list shows row 0, whose own value would be 0. The stored 55 survives because the
    // row is the same one that the fill had set, so the store does not take it as a choice.
    StorePages(again);
    EXPECT_EQ(Element(0).SheetID, 55);
}

TEST_F(PropertyPagesTest, TheLookControlsFollowTheKind)
{
    // One flag for each control that depends on the kind. A label has nearly all of them, a
    // multi-record list none.
    struct Case {
        int16_t kind;
        bool border, back, transparent, align, font, secondColour, lineStyle;
    } cases[] = {
        {kElementImage, true, true, false, false, false, false, false},
        {kElementLabel, true, true, true, true, true, true, false},
        {kElementText, true, true, false, true, true, true, false},
        {kElementCombo, false, true, false, false, true, true, false},
        {kElementMultiRecord, false, false, false, false, false, false, false},
        {kElementShape, false, true, true, false, true, true, true},
        {kElementStaticImage, true, true, false, false, false, false, false},
        {kElementHtml, true, true, false, false, true, true, false},
    };
    std::vector<ElementDef> elements;
    for (const Case& c : cases)
        elements.push_back(El(static_cast<int32_t>(elements.size()) + 1, c.kind, "E"));
    AddForm(elements);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        const PropertyPages p = FillPages(0, static_cast<int32_t>(i));
        EXPECT_EQ(p.BorderCombo.Visible, c.border);
        EXPECT_EQ(p.ColPic1.Visible, c.back);
        EXPECT_EQ(p.TranspCheck.Visible, c.transparent);
        EXPECT_EQ(p.AlignCombo.Visible, c.align);
        // The caption of the alignment list is switched by Enabled, while the list itself is
        // switched by Visible. The font's label and button below work the same way.
        EXPECT_EQ(p.AlignLab.Enabled, c.align);
        EXPECT_EQ(p.FontButt.Visible, c.font);
        EXPECT_EQ(p.FontLab.Enabled, c.font);
        EXPECT_EQ(p.SecondColour, c.secondColour);
        EXPECT_EQ(p.ColPic2.Visible, c.secondColour);
        // The first colour box takes the room of the second when that one is hidden: 2775 wide
        // alone, 1555 when both are shown.
        EXPECT_EQ(p.ColPic1.Width, c.secondColour ? 1555 : 2775);
        EXPECT_EQ(p.GrCombo[2].Visible, c.lineStyle);
    }
    // The HTML view's border list stays but cannot be changed.
    EXPECT_EQ(FillPages(0, 7).BorderCombo.Enabled, false);
}

// --- Fill: the event rows ------------------------------------------------------------------

TEST_F(PropertyPagesTest, EventRowsOfEachKind)
{
    // Row 0 is shown for each kind tested and so is not listed in rows. The entries of rows 1 and
    // 2 are compared even where the row is hidden, and a kind that does not replace them must
    // leave the plain pair there.
    struct Case {
        int16_t kind;
        QString params;
        std::vector<int> rows;   // enabled rows beyond row 0
        QStringList row1, row2;  // entries, when the kind replaces the defaults
    };
    const QStringList plain{GetText(1195, 0), GetText(1195, 1)};
    // For text fields the sub-kind in "ttype" decides: 0 and 5 offer row 3, while 2 and 3 offer no
    // row beyond the first. For button fields "doing" changes the entries but not which rows are
    // shown.
    const std::vector<Case> cases = {
        {kElementImage, {}, {1, 2, 3}, plain, {GetText(1195, 4), GetText(1195, 1)}},
        {kElementText, Pars({{"ttype", "0"}}), {3}, plain, plain},
        {kElementText, Pars({{"ttype", "2"}}), {}, plain, plain},
        {kElementText, Pars({{"ttype", "3"}}), {}, plain, plain},
        {kElementText, Pars({{"ttype", "5"}}), {3}, plain, plain},
        {kElementButtonField,
         Pars({{"doing", "3"}}),
         {1, 2},
         {GetText(1195, 2), GetText(1195, 1), GetText(1195, 3), GetText(1195, 6)},
         {GetText(1195, 4), GetText(1195, 1)}},
        {kElementButtonField,
         Pars({{"doing", "0"}}),
         {1, 2},
         {GetText(1195, 5), GetText(1195, 1)},
         {GetText(1195, 4), GetText(1195, 1)}},
        {kElementMultiRecord,
         {},
         {1, 2, 3, 4},
         plain,
         {GetText(1197, 0), GetText(1195, 1), GetText(1197, 1), GetText(1197, 2)}},
        {kElementCombo, {}, {}, plain, plain},
    };
    std::vector<ElementDef> elements;
    for (const Case& c : cases)
        elements.push_back(El(static_cast<int32_t>(elements.size()) + 1, c.kind, "E", c.params));
    AddForm(elements);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.params.toStdString());
        const PropertyPages p = FillPages(0, static_cast<int32_t>(i));
        EXPECT_EQ(p.ocCombo[0].Visible, true);
        for (int r = 1; r < 5; ++r) {
            // The list in the case is turned into a yes or no for each row, so a row that appears
            // without being listed fails as well as one that is missing.
            const bool on = std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end();
            EXPECT_EQ(p.ocCombo[static_cast<size_t>(r)].Visible, on) << r;
            EXPECT_EQ(p.ocLab[static_cast<size_t>(r)].Visible, on) << r;
        }
        EXPECT_EQ(p.ocCombo[1].Entries, c.row1);
        EXPECT_EQ(p.ocCombo[2].Entries, c.row2);
    }
    EXPECT_EQ(FillPages(0, 1).ocLab[3].Caption, GetText(1192, 6));
    // Index 7 is the multi-record list, the one kind here with row 4. Its rows 3 and 4 have
    // entries of their own, three each, which the table above does not cover.
    const PropertyPages list = FillPages(0, 7);
    EXPECT_EQ(list.ocCombo[3].Entries, (QStringList{GetText(1195, 2), GetText(1195, 1), GetText(1195, 3)}));
    EXPECT_EQ(list.ocCombo[4].Entries, (QStringList{GetText(1196, 0), GetText(1195, 1), GetText(1196, 1)}));
}

// The change action runs on 1 only, the other events on 1 and -1 alike: each switch shows as
// it works, and what it does is never changed by selecting and storing.
TEST_F(PropertyPagesTest, SwitchesShowAsTheyWorkAndStoreBackUnchanged)
{
    // The shown value is the list entry, with -1 for a number that has none. The stored text has
    // to survive in either case: "onchange_use" of -1 shows as entry 0 and must still be -1 after
    // the store.
    struct Case {
        const char* key;
        QString stored;
        int32_t shown;
    } cases[] = {
        {"onchange_use", "-1", 0}, {"onchange_use", "1", 1},   {"onchange_use", "", 0},
        {"onevent_use1", "-1", 1}, {"onevent_use1", "0", 0},   {"onevent_use2", "-1", 1},
        {"onevent_use3", "7", -1}, {"onevent_use4", "-2", -1}, {"onevent_use1", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.stored.toStdString());
        ResetModelState();
        // A multi-record list is used because it has all five event rows, so each of the switches
        // has a visible control.
        AddForm({El(1, kElementMultiRecord, "List", Pars({{c.key, c.stored}}))});
        PropertyPages p = FillPages(0, 0);
        // The row is the last digit of the key, so "onevent_use3" is row 3. The change switch has
        // no digit and is row 0.
        const int row = QString::fromLatin1(c.key) == "onchange_use" ? 0 : QString(c.key).right(1).toInt();
        EXPECT_EQ(p.ocCombo[static_cast<size_t>(row)].ListIndex, c.shown);
        StorePages(p);
        // A switch that was never stored is written as "0", the value of the entry shown for it.
        // The others come back letter for letter.
        EXPECT_EQ(Key(0, c.key), c.stored.isEmpty() ? QString("0") : c.stored);
    }
}

// Selecting a text field used to write "-1" into its switches (a list stored while the fill
// had cleared it), which turned its event actions on. The fill stores nothing and the store
// writes the switches as they were.
TEST_F(PropertyPagesTest, SelectingATextFieldLeavesItsSwitchesAsTheyWere)
{
    // With "ttype" 2 the rows beyond the first are hidden, so this also covers switches whose
    // controls the user cannot see.
    const QString params = Pars({{"ttype", "2"},
                                 {"onchange_use", "0"},
                                 {"onevent_use1", "0"},
                                 {"onevent_use2", "0"},
                                 {"onevent_use3", "0"},
                                 {"onevent_use4", "0"},
                                 {"mathstatic", "1"}});
    AddForm({El(1, kElementText, "Total", params), El(2, kElementLabel, "L")});
    // Two rounds are run because damage done by the first store would be read by the second fill
    // and could then grow. Element 1 in between stands for the user moving on to a label and back.
    for (int i = 0; i < 2; ++i) {
        FillAndStore(0);
        FillAndStore(1);  // and leaving it for another element
    }
    for (const char* key : {"onchange_use", "onevent_use1", "onevent_use2", "onevent_use3", "onevent_use4"})
        EXPECT_EQ(Key(0, key), "0") << key;
    EXPECT_EQ(Key(0, "mathstatic"), "1");
}

TEST_F(PropertyPagesTest, AListWithNoEntryChosenStoresWhatItLoaded)
{
    // The shape 9 has no entry in its list, so the fill itself shows nothing as chosen. The
    // mandatory setting 2 is valid, and its choice is taken away by hand below. Both ways of
    // reaching -1 must end in the loaded value being written.
    AddForm({El(1, kElementShape, "Box", Pars({{"gr_shape", "9"}, {"sys_mandatory", "2"}}))});
    PropertyPages p = FillPages(0, 0);
    EXPECT_EQ(p.GrCombo[0].ListIndex, -1);
    p.SysCombo[0].ListIndex = -1;  // nothing chosen
    p.GrCombo[1].ListIndex = -1;   // nor here, with nothing stored
    StorePages(p);
    EXPECT_EQ(Key(0, "gr_shape"), "9");
    EXPECT_EQ(Key(0, "sys_mandatory"), "2");
    // With nothing loaded to fall back on, a missing choice is written as "0".
    EXPECT_EQ(Key(0, "gr_borderwidth"), "0");
    // A choice of the user is stored as its position.
    p.GrCombo[0].ListIndex = 3;
    // The same pages are stored a second time. A real position replaces the loaded value, even
    // though that value was outside the list.
    StorePages(p);
    EXPECT_EQ(Key(0, "gr_shape"), "3");
}

// --- Fill: the kinds' own pages ------------------------------------------------------------

TEST_F(PropertyPagesTest, TextFieldPageBySubKind)
{
    // The sub-kind comes from "ttype", and an empty type means that the key is missing. The flags
    // tell which controls are visible, and the last field is the caption of the second check box,
    // which differs between a plain text field and the others.
    struct Case {
        QString type;
        bool format, size, dateCheck, mathCheck, formula;
        QString checkCaption;
    } cases[] = {
        {"", true, true, true, false, false, GetText(137, 2)},
        {"1", false, false, false, false, false, GetText(137, 0)},
        {"2", true, false, false, false, true, GetText(137, 0)},
        {"3", true, false, true, false, false, GetText(137, 0)},
        {"5", true, false, false, true, false, GetText(137, 0)},
    };
    std::vector<ElementDef> elements;
    for (const Case& c : cases)
        elements.push_back(El(static_cast<int32_t>(elements.size()) + 1, kElementText, "T",
                              c.type.isEmpty() ? QString() : Pars({{"ttype", c.type}, {"tsize", "abc"}})));
    AddForm(elements);
    // The formula is filed under the element's ID. ID 3 is the third case, type 2, the one that
    // shows the formula controls.
    SetFormListName(Form(), 3, QStringLiteral("x"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.type.toStdString());
        const PropertyPages p = FillPages(0, static_cast<int32_t>(i));
        EXPECT_EQ(p.TFormatText.Visible, c.format);
        EXPECT_EQ(p.TFormatButt[0].Visible, c.format);
        EXPECT_EQ(p.TLabel2[0].Visible, c.format);
        EXPECT_EQ(p.TSizeText.Visible, c.size);
        // A missing size and the unreadable "abc" both show as "0", so the box holds a number from
        // the start.
        EXPECT_EQ(p.TSizeText.Text, "0");
        EXPECT_EQ(p.MathElDisableCheck[1].Visible, c.dateCheck);
        EXPECT_EQ(p.MathElDisableCheck[1].Caption, c.checkCaption);
        EXPECT_EQ(p.MathElDisableCheck[0].Visible, c.mathCheck);
        EXPECT_EQ(p.TMathCombo[0].Visible, c.formula);
        EXPECT_EQ(p.TFormatButt[1].Visible, c.formula);
        EXPECT_EQ(p.TFormatButt[2].Visible, c.formula);
        EXPECT_EQ(p.TLabel2[1].Visible, c.formula);
        EXPECT_EQ(p.TLabel2[0].Caption, c.type.isEmpty() ? GetText(1613, 5) : GetText(1613, 3));
        EXPECT_EQ(p.TranspCheck.Visible, false);
    }
    // The formula itself is the caption of its button. Index 2 is the element with ID 3.
    EXPECT_EQ(FillPages(0, 2).TFormatButt[1].Caption, "x");
}

TEST_F(PropertyPagesTest, ButtonFieldPageByDoing)
{
    ModelState& m = Model();
    // The elements refer to each other by ID: the look-up "Look" names element 1, the relation to
    // form 101, while "Gone" names a 77 that does not exist and "Lost" a form that does not exist.
    AddForm(
        {El(1, kElementButtonField, "Customer",
            Pars({{"doing", "3"}, {"rel_rectype", "101"}, {"rel_recfield", "2"}})),
         El(2, kElementButtonField, "Look", Pars({{"doing", "4"}, {"rel2_rel", "1"}, {"rel2_field", "2"}})),
         El(3, kElementButtonField, "Gone", Pars({{"doing", "4"}, {"rel2_rel", "77"}})),
         El(4, kElementButtonField, "Lost", Pars({{"doing", "3"}, {"rel_rectype", "555"}})),
         El(5, kElementButtonField, "Uid", Pars({{"doing", "5"}, {"rec_uid", "12abc"}})),
         El(6, kElementButtonField, "File", Pars({{"doing", "7"}, {"limit_file_type", "*.pdf"}})),
         El(7, kElementButtonField, "Mail", Pars({{"doing", "0"}, {"noval_text", "none"}}))});
    // The second form has to be there for the relation to resolve: it is the one named by 101, and
    // its element 2, "Shown", is the field displayed.
    AddForm({El(1, kElementText, "Other"), El(2, kElementText, "Shown")});
    ASSERT_EQ(m.DatabaseNow.FormCount, 2);

    // The button's Tag holds the form's ID for the store, while its caption is for the user and
    // shows the field's name. The two must not be mixed up when either is changed.
    const PropertyPages rel = FillPages(0, 0);
    EXPECT_EQ(rel.BButt[1].Caption, "Shown");
    EXPECT_EQ(rel.BButt[1].Tag, "101");
    EXPECT_EQ(rel.BButt[2].Caption, GetText(194, 0));
    EXPECT_EQ(rel.BButt[0].Visible, true);
    EXPECT_EQ(rel.BLab[0].Caption, GetText(190, 0));
    EXPECT_EQ(rel.BLab[2].Visible, false);

    // A look-up does not store a form of its own. The 101 on the hidden button is taken from the
    // relation field it names, and field 2 is then looked up in that form.
    const PropertyPages lookup = FillPages(0, 1);
    EXPECT_EQ(lookup.BButt[1].Caption, "Customer");
    EXPECT_EQ(lookup.BButt[0].Tag, "101");
    EXPECT_EQ(lookup.BButt[0].Visible, false);
    EXPECT_EQ(lookup.BButt[2].Caption, "Shown");
    EXPECT_EQ(lookup.BButt[2].Visible, true);
    EXPECT_EQ(lookup.BLab[1].Caption, GetText(192, 0));

    // Without its relation field a look-up has no form to choose a field from, so the field button
    // is hidden and the relation's caption is replaced by question marks. Events stay greyed as
    // for other look-ups.
    const PropertyPages gone = FillPages(0, 2);
    EXPECT_EQ(gone.BButt[1].Caption, "???");
    EXPECT_EQ(gone.BButt[2].Visible, false);
    EXPECT_TRUE(Greyed(gone, kRowOnChange));

    EXPECT_EQ(FillPages(0, 3).BButt[1].Caption, "???");  // the related form is deleted
    const PropertyPages uid = FillPages(0, 4);
    // Only the leading number of "12abc" is shown. The same reading applies when the box is
    // stored.
    EXPECT_EQ(uid.BText[0].Text, "12");
    EXPECT_EQ(uid.BText[0].Visible, true);
    EXPECT_EQ(uid.BLab[0].Caption, GetText(191, 0));
    const PropertyPages file = FillPages(0, 5);
    EXPECT_EQ(file.FileExtCombo.Text, "*.pdf");
    EXPECT_EQ(file.FileExtCombo.Visible, true);
    const PropertyPages mail = FillPages(0, 6);
    EXPECT_EQ(mail.bEmptyText.Text, "none");
    // With "doing" 0 the field relates to nothing, so its three buttons and their first label are
    // hidden, and just the text for an empty value is left.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mail.BButt[i].Visible, false) << i;
    EXPECT_EQ(mail.BLab[0].Visible, false);
}

TEST_F(PropertyPagesTest, ValueKindPages)
{
    // One element for each kind with a page of its own. The flag has no parameters, so that its
    // defaults are covered as well.
    AddForm({El(1, kElementImage, "Pic",
                Pars({{"imsize", "1"}, {"imjpeg", "2"}, {"imresize", "0"}, {"imresizeto", "640"}})),
             El(2, kElementCombo, "Pick", Pars({{"combo_type", "2"}, {"canedit", "1"}, {"combo_sort", "2"}})),
             El(3, kElementFlag, "Done"), El(4, kElementList, "Items", Pars({{"liststr", "a\r\nb"}})),
             El(5, kElementMultiText, "Notes", Pars({{"tlimit", "12.5"}, {"tspellcheck", "1"}})),
             El(6, kElementRichText, "Rich", Pars({{"tspellcheck", "1"}}))});
    const PropertyPages pic = FillPages(0, 0);
    EXPECT_EQ(pic.ICombo2.ListIndex, 1);
    // Controls without an entry list keep their raw value in the Tag: "imjpeg" on the button,
    // "imresize" and "imresizeto" on the two labels. The label's caption is a readable text made
    // up from table entries and is not read back.
    EXPECT_EQ(pic.ImFButt[0].Tag, "2");
    EXPECT_EQ(pic.ILab2[0].Tag, "0");
    EXPECT_EQ(pic.ILab2[1].Tag, "640");
    EXPECT_EQ(pic.ILab2[1].Caption, GetText(154, 0) + "\r\n" + GetText(154, 2) + GetText(153, 2) + ", " +
                                        GetText(154, 3) + GetText(153, 0));
    const PropertyPages combo = FillPages(0, 1);
    EXPECT_EQ(combo.CLab[2].Caption, GetText(5460, 2));
    EXPECT_EQ(combo.CCheck1.Tick, true);
    EXPECT_EQ(combo.CCheck1.Caption, GetText(5467, 1));
    EXPECT_EQ(combo.cSortCombo.ListIndex, 2);
    EXPECT_EQ(combo.CEditList.Enabled, false);
    const PropertyPages flag = FillPages(0, 2);
    EXPECT_EQ(flag.FCheck1.Tick, true);  // no fstyle: flat
    EXPECT_EQ(flag.SysCombo[1].Enabled, false);
    const PropertyPages list = FillPages(0, 3);
    // The list text is shown with its line breaks as they are stored, and without an "fstyle" the
    // check box of a list stays empty, unlike that of a flag.
    EXPECT_EQ(list.PText1.Text, "a\r\nb");
    EXPECT_EQ(list.PCheck1.Tick, false);
    const PropertyPages notes = FillPages(0, 4);
    EXPECT_EQ(notes.MText1.Text, "12.5");  // as stored
    EXPECT_EQ(notes.MTextSpellCombo.ListIndex, 1);
    EXPECT_EQ(FillPages(0, 5).RTFCombo[2].ListIndex, 1);
}

TEST_F(PropertyPagesTest, ListButtonAndStaticKindPages)
{
    // The record type 101 belongs to no form here, as the test adds just one. The checks below
    // therefore keep to the values that do not depend on it.
    AddForm({El(1, kElementMultiRecord, "Orders",
                Pars({{"rel_rectype", "101"}, {"link_id", "3"}, {"rel_oneway", "1"}})),
             El(2, kElementActionButton, "Go",
                Pars({{"ico", "star"}, {"hide_caption", "1"}, {"action", "ACT9"}})),
             El(3, kElementActionText, "Ask", Pars({{"action", "ACT8"}, {"at_type", "1"}})),
             El(4, kElementLabel, "Lab", Pars({{"mlinetext", "two\r\nlines"}})), El(5, kElementShape, "Box"),
             El(6, kElementStaticImage, "Logo", Pars({{"stim_pic", "logo"}})), El(7, kElementHtml, "Page")});
    const PropertyPages list = FillPages(0, 0);
    EXPECT_EQ(list.RelSetLab.Tag, "3");
    // The relation set number picks the caption: set 3 shows entry 3 of its text group.
    EXPECT_EQ(list.RelSetLab.Caption, GetText(1453, 3));
    EXPECT_EQ(list.OneWayCheck.Tick, true);
    // No "rel_root" is stored, so the folder falls back to "0" rather than to an empty Tag.
    EXPECT_EQ(list.BButt[4].Tag, "0");
    EXPECT_EQ(list.BButt[4].Caption, "");  // the path of folder 0
    EXPECT_EQ(list.BButt[3].Caption, GetText(194, 0));
    const PropertyPages go = FillPages(0, 1);
    EXPECT_EQ(go.RBButt2[0].Tag, "star");
    EXPECT_EQ(go.RBHideCaptionCheck.Tick, true);
    // An action button and an action text both keep their action under the key "action", but show
    // it on different buttons: index 2 here and index 3 for the action text below.
    EXPECT_EQ(go.RBButt2[2].Tag, "ACT9");
    const PropertyPages ask = FillPages(0, 2);
    EXPECT_EQ(ask.RBButt2[3].Tag, "ACT8");
    EXPECT_EQ(ask.RBCombo[0].ListIndex, 1);
    // The caption box shows the whole caption, the name its first line.
    EXPECT_EQ(FillPages(0, 3).LText1[1].Text, "Lab\r\ntwo\r\nlines");
    const PropertyPages box = FillPages(0, 4);
    EXPECT_EQ(box.GrCombo[0].ListIndex, 0);
    EXPECT_EQ(box.GrCombo[1].ListIndex, 0);
    EXPECT_EQ(box.GrCombo[2].ListIndex, 0);
    EXPECT_EQ(FillPages(0, 5).StImButt[0].Tag, "logo");
    const PropertyPages page = FillPages(0, 6);
    EXPECT_EQ(page.HTMLCombo[0].ListIndex, 0);
    EXPECT_EQ(page.HTMLText[0].Text, "");
}

TEST_F(PropertyPagesTest, FormPage)
{
    // The form's events have keys of their own, in the order of the rows: "onsel", "onconfirm",
    // "onadd". The popup menu is stored as a count and names numbered from 0, so a count of 2 goes
    // with the names 0 and 1.
    const QString params = Pars({{"onsel_use", "1"},
                                 {"onsel", "ACT1"},
                                 {"onadd_use", "-1"},
                                 {"hide_add_menu", "1"},
                                 {"root_default_use", "1"},
                                 {"root_default_id", "3"},
                                 {"pmenu_n", "2"},
                                 {"pmenu_0_name", "One"},
                                 {"pmenu_1_name", "Two"}});
    AddForm({El(1, kElementText, "Name")}, params);
    Form().Icon = QStringLiteral("box");
    // These fields are shown on controls shared with elements or under unrelated names: FormInt1
    // in the border list, FormInt2 in a check box, LayoutMode in the position list and FormFlag1
    // in the transparency box.
    Form().FormInt1 = 1;
    Form().FormInt2 = 1;
    Form().LayoutMode = 2;
    Form().FormFlag1 = true;
    const PropertyPages p = FillPages(0, -1);
    EXPECT_EQ(p.NameTxt.Text, "Form0");
    EXPECT_EQ(p.FormPic.Tag, "box");
    EXPECT_EQ(p.BorderCombo.ListIndex, 1);
    EXPECT_EQ(p.ColPic1.Color, 0xFFFFFF);
    // The form has no second colour, so the first colour box takes the full width, as it does for
    // elements without one.
    EXPECT_EQ(p.ColPic1.Width, 2775);
    EXPECT_EQ(p.ColPic2.Visible, false);
    EXPECT_EQ(p.ColLab.Caption, GetText(170, 1));
    EXPECT_EQ(p.FormCheck1.Tick, true);
    EXPECT_EQ(p.posCombo[1].ListIndex, 2);
    EXPECT_EQ(p.posCombo[1].Visible, true);
    // A form does not lie on a tab page, so the list for choosing one is hidden. The list of its
    // own pages, tabList2[0], is a different control.
    EXPECT_EQ(p.tabList2[1].Control.Visible, false);
    EXPECT_EQ(p.TranspCheck.Tick, true);
    EXPECT_EQ(p.FormDelBack.Enabled, false);
    EXPECT_EQ(p.FormBackButt.Caption, GetText(1061, 0));
    EXPECT_EQ(p.AlignCombo.Visible, false);
    EXPECT_EQ(p.FontButt.Visible, false);
    EXPECT_EQ(p.ocCombo[0].ListIndex, 1);
    EXPECT_EQ(p.ocButt[0].Tag, "ACT1");
    EXPECT_EQ(p.ocCombo[2].ListIndex, -1);  // taken as it stands: no entry
    EXPECT_EQ(p.ocCombo[2].Entries, (QStringList{GetText(1194, 0), GetText(1195, 1)}));
    EXPECT_EQ(p.ocLab[0].Caption, GetText(1192, 4));
    EXPECT_EQ(p.ocLab[1].Caption, GetText(1192, 5));
    EXPECT_EQ(p.ocLab[2].Caption, GetText(1193, 0));
    EXPECT_EQ(p.ocCombo[3].Visible, false);
    // This check box is the reverse of "hide_add_menu": the key is set, so the box is empty. The
    // one below follows "root_default_use" directly.
    EXPECT_EQ(p.FolderCheck[1].Tick, false);
    EXPECT_EQ(p.FolderCheck[0].Tick, true);
    EXPECT_EQ(p.FormFolderButt.Tag, "3");
    EXPECT_EQ(p.FormPopupMenuList, (QStringList{"One", "Two"}));
    // The form's own list names just the real pages. The row for every tab page belongs to the
    // list in which an element chooses its page.
    EXPECT_EQ(p.tabList2[0].Names, (QStringList{"First", "Second"}));
    EXPECT_EQ(p.tabDelButt.Enabled, true);
    EXPECT_EQ(p.FormGrPic.Visible, true);
}

TEST_F(PropertyPagesTest, AFormWithoutSettingsShowsTheDefaults)
{
    AddForm({});
    // The fixture gives each form two pages. The vector and its count are separate fields, so both
    // have to be cleared.
    Form().Sheets.clear();
    Form().SheetCount = 0;
    const PropertyPages p = FillPages(0, -1);
    EXPECT_TRUE(p.FormPopupMenuList.isEmpty());
    // Without "hide_add_menu" the add menu is shown, so this box starts ticked although no key is
    // stored.
    EXPECT_EQ(p.FolderCheck[1].Tick, true);
    EXPECT_EQ(p.FolderCheck[0].Tick, false);
    EXPECT_EQ(p.FormFolderButt.Caption, "");
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(p.ocCombo[r].ListIndex, 0) << r;
    EXPECT_TRUE(p.tabList2[0].Keys.isEmpty());
    // With no page to work on, the buttons for deleting, renaming and moving one are disabled.
    EXPECT_EQ(p.tabDelButt.Enabled, false);
    EXPECT_EQ(p.tabNameButt.Enabled, false);
    EXPECT_EQ(p.tabMoveButt[0].Enabled, false);
    // The popup menu still has its row for every tab page when the form has no pages.
    EXPECT_EQ(p.Popup.SheetCaptions, QStringList{GetText(184, 1)});
}

// --- Store ------------------------------------------------------------------------------------

// Every setting of the catalogue: an edit on its control reaches its key or field, and a
// second fill and store change nothing.
TEST_F(PropertyPagesTest, EveryEditReachesTheDefinition)
{
    using Edit = std::function<void(PropertyPages&)>;
    using Check = std::function<void(const ElementDef&)>;
    // A case checks its result in one of two ways: by key and stored text for what lives in the
    // parameter string, or by a check function for the fields of the element. The unused way is
    // left null and skipped in the loop.
    struct Case {
        int16_t kind;
        QString params;
        Edit edit;
        const char* key;
        QString stored;
        Check check;
    };
    // Some values change on the way: a size of "-12.7" loses its sign and decimals and is stored
    // as "12". A text limit is kept within 1 and 32767, so "" and "0" give "1" and "40000" gives
    // "32767". An empty list is stored as "-". A flag's first box is the reverse of "fstyle", so
    // ticking it stores "0".
    const std::vector<Case> cases = {
        {kElementText,
         {},
         [](PropertyPages& p) { p.NameTxt.Text = "New"; },
         nullptr,
         {},
         [](const ElementDef& e) { EXPECT_EQ(e.Name, "New"); }},
        {kElementText,
         {},
         [](PropertyPages& p) { p.BorderCombo.ListIndex = 2; },
         nullptr,
         {},
         [](const ElementDef& e) { EXPECT_EQ(e.BorderStyle, 2); }},
        {kElementText,
         {},
         [](PropertyPages& p) {
             // Both colours are set in one edit, so a store that mixed up the two boxes would
             // fail.
             p.ColPic1.Color = 0x808080;
             p.ColPic2.Color = 0xFF;
         },
         nullptr,
         {},
         [](const ElementDef& e) {
             EXPECT_EQ(e.BackColor, 0x808080);
             EXPECT_EQ(e.ForeColor, 0xFF);
         }},
        {kElementLabel,
         {},
         [](PropertyPages& p) { p.TranspCheck.Tick = true; },
         nullptr,
         {},
         [](const ElementDef& e) { EXPECT_TRUE(e.Transparent); }},
        {kElementText,
         {},
         [](PropertyPages& p) { p.AlignCombo.ListIndex = 2; },
         nullptr,
         {},
         [](const ElementDef& e) { EXPECT_EQ(e.Alignment, 2); }},
        {kElementText,
         {},
         [](PropertyPages& p) {
             // Toggle 1 alone is fixed on the horizontal axis, which is mode 6. On the vertical
             // axis the first and third, 3 and 5, are fixed, which is mode 1.
             p.ScButt[1].Tag = "1";
             p.ScButt[3].Tag = "1";
             p.ScButt[5].Tag = "1";
         },
         nullptr,
         {},
         [](const ElementDef& e) {
             EXPECT_EQ(e.HorizontalFit, 6);
             EXPECT_EQ(e.VerticalFit, 1);
         }},
        {kElementText,
         {},
         [](PropertyPages& p) { p.tabList2[1].Control.ListIndex = 2; },
         nullptr,
         {},
         [](const ElementDef& e) { EXPECT_EQ(e.SheetID, 9); }},
        {kElementText, {}, [](PropertyPages& p) { p.LText1[0].Text = "hint"; }, "tip", "hint", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.ocButt[0].Tag = "A"; }, "onchange", "A", nullptr},
        {kElementText,
         {},
         [](PropertyPages& p) { p.ocCombo[0].ListIndex = 1; },
         "onchange_use",
         "1",
         nullptr},
        {kElementImage, {}, [](PropertyPages& p) { p.ocButt[3].Tag = "B"; }, "onevent3", "B", nullptr},
        {kElementImage,
         {},
         [](PropertyPages& p) { p.ocCombo[2].ListIndex = 1; },
         "onevent_use2",
         "1",
         nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.evSystemCheck.Tick = true; }, "is_system", "1", nullptr},
        {kElementText,
         {},
         [](PropertyPages& p) { p.SysCombo[0].ListIndex = 2; },
         "sys_mandatory",
         "2",
         nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.SysCombo[1].ListIndex = 1; }, "sys_unique", "1", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.evCombo[0].ListIndex = 3; }, "visible_i", "3", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.evButt[1].Tag = "r"; }, "edit_rule", "r", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.evCombo[1].Tag = "4"; }, "edit_groups", "4", nullptr},
        {kElementImage, {}, [](PropertyPages& p) { p.ICombo2.ListIndex = 1; }, "imsize", "1", nullptr},
        {kElementImage, {}, [](PropertyPages& p) { p.ImFButt[0].Tag = "2"; }, "imjpeg", "2", nullptr},
        {kElementImage, {}, [](PropertyPages& p) { p.ILab2[1].Tag = "800"; }, "imresizeto", "800", nullptr},
        // The caption box holds the whole caption: its lines after the first (the name) are stored.
        {kElementLabel,
         {},
         [](PropertyPages& p) { p.LText1[1].Text = "Head\r\ncap"; },
         "mlinetext",
         "cap",
         nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.TFormatText.Text = "0.00"; }, "tformat", "0.00", nullptr},
        {kElementText,
         {},
         [](PropertyPages& p) { p.MathElDisableCheck[1].Tick = true; },
         "initdatetime",
         "1",
         nullptr},
        {kElementText,
         {},
         [](PropertyPages& p) { p.MathElDisableCheck[0].Tick = true; },
         "mathexp",
         "1",
         nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.TSizeText.Text = "-12.7"; }, "tsize", "12", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.TSizeText.Text = ""; }, "tsize", "0", nullptr},
        {kElementText, {}, [](PropertyPages& p) { p.TSizeText.Text = "abc"; }, "tsize", "0", nullptr},
        {kElementText,
         {},
         [](PropertyPages& p) { p.TMathCombo[0].ListIndex = 1; },
         "mathstatic",
         "1",
         nullptr},
        {kElementButtonField,
         {},
         [](PropertyPages& p) { p.bEmptyText.Text = "-"; },
         "noval_text",
         "-",
         nullptr},
        {kElementButtonField, Pars({{"doing", "3"}}), [](PropertyPages& p) { p.BButt[0].Tag = "12"; },
         "rel_root", "12", nullptr},
        {kElementButtonField, Pars({{"doing", "3"}}), [](PropertyPages& p) { p.BButt[1].Tag = "101"; },
         "rel_rectype", "101", nullptr},
        {kElementButtonField, Pars({{"doing", "3"}}), [](PropertyPages& p) { p.BButt[2].Tag = "5"; },
         "rel_recfield", "5", nullptr},
        {kElementButtonField, Pars({{"doing", "4"}}), [](PropertyPages& p) { p.BButt[1].Tag = "8"; },
         "rel2_rel", "8", nullptr},
        {kElementButtonField, Pars({{"doing", "4"}}), [](PropertyPages& p) { p.BButt[2].Tag = "6"; },
         "rel2_field", "6", nullptr},
        {kElementButtonField, Pars({{"doing", "5"}}), [](PropertyPages& p) { p.BText[0].Text = "12abc"; },
         "rec_uid", "12", nullptr},
        {kElementButtonField, Pars({{"doing", "5"}}), [](PropertyPages& p) { p.BText[0].Text = "abc"; },
         "rec_uid", "0", nullptr},
        {kElementButtonField, Pars({{"doing", "6"}}), [](PropertyPages& p) { p.BButt[0].Tag = "4"; },
         "inputrec_roottop", "4", nullptr},
        {kElementButtonField, Pars({{"doing", "7"}}), [](PropertyPages& p) { p.FileExtCombo.Text = "*.txt"; },
         "limit_file_type", "*.txt", nullptr},
        {kElementCombo, {}, [](PropertyPages& p) { p.CCheck1.Tick = true; }, "canedit", "1", nullptr},
        {kElementCombo, {}, [](PropertyPages& p) { p.cSortCombo.ListIndex = 1; }, "combo_sort", "1", nullptr},
        {kElementFlag, {}, [](PropertyPages& p) { p.FCheck1.Tick = false; }, "fstyle", "1", nullptr},
        {kElementFlag, {}, [](PropertyPages& p) { p.FCheck1.Tick = true; }, "fstyle", "0", nullptr},
        {kElementFlag, {}, [](PropertyPages& p) { p.FCheck2.Tick = true; }, "boxalign", "1", nullptr},
        {kElementFlag, {}, [](PropertyPages& p) { p.FText[0].Text = "Yes"; }, "tformat", "Yes", nullptr},
        {kElementMultiText, {}, [](PropertyPages& p) { p.MText1.Text = ""; }, "tlimit", "1", nullptr},
        {kElementMultiText, {}, [](PropertyPages& p) { p.MText1.Text = "0"; }, "tlimit", "1", nullptr},
        {kElementMultiText,
         {},
         [](PropertyPages& p) { p.MText1.Text = "40000"; },
         "tlimit",
         "32767",
         nullptr},
        {kElementMultiText, {}, [](PropertyPages& p) { p.MText1.Text = "12.7"; }, "tlimit", "12", nullptr},
        {kElementMultiText,
         {},
         [](PropertyPages& p) { p.MTextSpellCombo.ListIndex = 1; },
         "tspellcheck",
         "1",
         nullptr},
        {kElementList, {}, [](PropertyPages& p) { p.PText1.Text = ""; }, "liststr", "-", nullptr},
        {kElementList, {}, [](PropertyPages& p) { p.PText1.Text = "x\r\ny"; }, "liststr", "x\r\ny", nullptr},
        {kElementList, {}, [](PropertyPages& p) { p.PCheck1.Tick = false; }, "fstyle", "0", nullptr},
        {kElementActionButton,
         {},
         [](PropertyPages& p) { p.RBButt2[0].Tag = "ico1"; },
         "ico",
         "ico1",
         nullptr},
        {kElementActionButton,
         {},
         [](PropertyPages& p) { p.RBHideCaptionCheck.Tick = true; },
         "hide_caption",
         "1",
         nullptr},
        {kElementActionButton, {}, [](PropertyPages& p) { p.RBButt2[2].Tag = "S"; }, "action", "S", nullptr},
        {kElementMultiRecord, {}, [](PropertyPages& p) { p.BButt[4].Tag = "6"; }, "rel_root", "6", nullptr},
        {kElementMultiRecord, {}, [](PropertyPages& p) { p.RelSetLab.Tag = "2"; }, "link_id", "2", nullptr},
        {kElementMultiRecord,
         {},
         [](PropertyPages& p) { p.OneWayCheck.Tick = true; },
         "rel_oneway",
         "1",
         nullptr},
        {kElementMultiRecord,
         {},
         [](PropertyPages& p) { p.ocCombo[4].ListIndex = 2; },
         "onevent_use4",
         "2",
         nullptr},
        {kElementActionText, {}, [](PropertyPages& p) { p.RBButt2[3].Tag = "T"; }, "action", "T", nullptr},
        {kElementActionText,
         {},
         [](PropertyPages& p) { p.RBCombo[0].ListIndex = 1; },
         "at_type",
         "1",
         nullptr},
        {kElementShape, {}, [](PropertyPages& p) { p.GrCombo[0].ListIndex = 5; }, "gr_shape", "5", nullptr},
        {kElementShape,
         {},
         [](PropertyPages& p) { p.GrCombo[1].ListIndex = 11; },
         "gr_borderwidth",
         "11",
         nullptr},
        {kElementShape,
         {},
         [](PropertyPages& p) { p.GrCombo[2].ListIndex = 4; },
         "gr_borderstyle",
         "4",
         nullptr},
        {kElementStaticImage,
         {},
         [](PropertyPages& p) { p.StImButt[0].Tag = "pic"; },
         "stim_pic",
         "pic",
         nullptr},
        {kElementRichText,
         {},
         [](PropertyPages& p) { p.RTFCombo[2].ListIndex = 1; },
         "tspellcheck",
         "1",
         nullptr},
        {kElementHtml, {}, [](PropertyPages& p) { p.HTMLCombo[0].ListIndex = 1; }, "html_type", "1", nullptr},
        {kElementHtml, {}, [](PropertyPages& p) { p.HTMLText[0].Text = "<b>"; }, "html_text", "<b>", nullptr},
        {kElementHtml,
         {},
         [](PropertyPages& p) { p.HTMLText[1].Text = "http://x"; },
         "html_url",
         "http://x",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << (c.key ? c.key : "field"));
        // Each case starts from an empty model, so its element is always form 0, element 0, and no
        // key from the case before is left over.
        ResetModelState();
        AddForm({El(1, c.kind, "E", c.params)});
        PropertyPages p = FillPages(0, 0);
        c.edit(p);
        StorePages(p);
        // The key is checked right after the first store. Later the whole parameter string is
        // compared, so a key that a second store adds would be noticed too.
        if (c.key) {
            EXPECT_EQ(Key(0, c.key), c.stored);
        }
        if (c.check)
            c.check(Element(0));
        // Shown again and stored again: nothing moves.
        const ElementDef once = Element(0);
        // The state to compare with was copied before this call. Element returns a reference into
        // the model, and a reference would follow the second store and always compare equal.
        FillAndStore(0);
        EXPECT_EQ(Element(0).Params, once.Params);
        EXPECT_EQ(Element(0).Name, once.Name);
        EXPECT_EQ(Element(0).SheetID, once.SheetID);
        EXPECT_EQ(Element(0).HorizontalFit, once.HorizontalFit);
        EXPECT_EQ(Element(0).VerticalFit, once.VerticalFit);
        EXPECT_EQ(Element(0).BorderStyle, once.BorderStyle);
    }
}

TEST_F(PropertyPagesTest, TheStoreWritesOnlyItsKindsKeys)
{
    // Keys that a button field with "doing" 0 does not use: one of another "doing", one of another
    // kind and one that no page knows. All of them have to come through the store.
    const QString foreign = Pars({{"rel_root", "5"}, {"liststr", "keep"}, {"unknown_key", "x"}});
    AddForm({El(1, kElementButtonField, "Mail", foreign + Pars({{"doing", "0"}})),
             El(2, kElementButtonField, "Look", Pars({{"doing", "4"}, {"rel_root", "5"}}))});
    FillAndStore(0);
    EXPECT_EQ(Key(0, "rel_root"), "5");
    EXPECT_EQ(Key(0, "liststr"), "keep");
    EXPECT_EQ(Key(0, "unknown_key"), "x");
    EXPECT_EQ(Key(0, "noval_text"), "");
    // The look-up's key must not appear on a field that is no look-up.
    EXPECT_TRUE(GetPar(Element(0).Params, "rel2_rel").isEmpty());
    FillAndStore(1);
    // For a look-up its own key is written even though it was missing, while "rel_root", left over
    // from another "doing", stays at 5. Switching a field back can therefore still find its old
    // folder.
    EXPECT_EQ(Key(1, "rel2_rel"), "0");
    EXPECT_EQ(Key(1, "rel_root"), "5");
}

TEST_F(PropertyPagesTest, ChoosingATabPageRowStoresItsID)
{
    ElementDef e = El(1, kElementText, "A");
    e.SheetID = 9;
    AddForm({e});
    PropertyPages p = FillPages(0, 0);
    EXPECT_EQ(p.tabList2[1].Control.ListIndex, 2);
    // Row 0 is a real choice here, because the fill had shown row 2. It is stored as 0, the value
    // for an element that is on every tab page.
    p.tabList2[1].Control.ListIndex = 0;
    StorePages(p);
    EXPECT_EQ(Element(0).SheetID, 0);
    // The pages are filled again so that they start from the stored 0. The store tells a choice
    // from an untouched list by what the fill had loaded.
    p = FillPages(0, 0);
    p.tabList2[1].Control.ListIndex = 1;
    StorePages(p);
    EXPECT_EQ(Element(0).SheetID, 7);
}

TEST_F(PropertyPagesTest, TheFormsColourTakesItsButtonFieldsAlong)
{
    // The three elements cover the three outcomes: a button field in the form's old colour, a
    // button field with a colour of its own, and a different kind that also has the old colour.
    ElementDef white = El(1, kElementButtonField, "White");
    ElementDef blue = El(2, kElementButtonField, "Blue");
    blue.BackColor = 0xFF0000;
    ElementDef label = El(3, kElementLabel, "Label");
    AddForm({white, blue, label});
    PropertyPages p = FillPages(0, -1);
    p.ColPic1.Color = 0xC0C0C0;
    StorePages(p);
    EXPECT_EQ(Form().FormBackColor, 0xC0C0C0);
    // Only the white button field follows. The blue one keeps its colour since it did not match
    // the form before, and the label stays white because this applies to button fields alone.
    EXPECT_EQ(Element(0).BackColor, 0xC0C0C0);
    EXPECT_EQ(Element(1).BackColor, 0xFF0000);
    EXPECT_EQ(Element(2).BackColor, 0xFFFFFF);
}

TEST_F(PropertyPagesTest, TheFormBlock)
{
    // The form starts with one menu entry and an "onadd_use" of -1, a value its list has no entry
    // for. Everything else is set through the controls.
    AddForm({El(1, kElementText, "A")},
            Pars({{"pmenu_n", "1"}, {"pmenu_0_name", "Menu"}, {"onadd_use", "-1"}}));
    PropertyPages p = FillPages(0, -1);
    p.FormPic.Tag = "icon";
    p.BorderCombo.ListIndex = 2;
    p.FormCheck1.Tick = false;
    p.posCombo[1].ListIndex = 1;
    p.TranspCheck.Tick = true;
    p.ocCombo[0].ListIndex = 1;
    p.ocButt[0].Tag = "ACT";
    p.ocCombo[1].ListIndex = 1;
    // An empty box here stores "hide_add_menu" as "1", since the box stands for showing the menu.
    p.FolderCheck[1].Tick = false;
    p.FolderCheck[0].Tick = true;
    p.FormFolderButt.Tag = "12";
    // The menu is edited in the shared list and not in the pages. The entry has to be added after
    // the fill, which loads the stored entry "Menu", and before the store, which writes both back
    // and raises the count to 2.
    EdParList().Add(QStringLiteral("Second"));
    StorePages(p);
    const FormDef& f = Form();
    EXPECT_EQ(f.Icon, "icon");
    EXPECT_EQ(f.FormInt1, 2);
    // The unticked box becomes 0 here, while the border list's position goes into FormInt1 as it
    // is.
    EXPECT_EQ(f.FormInt2, 0);
    EXPECT_EQ(f.LayoutMode, 1);
    EXPECT_TRUE(f.FormFlag1);
    EXPECT_EQ(GetPar(f.Params, "onsel_use"), "1");
    EXPECT_EQ(GetPar(f.Params, "onsel"), "ACT");
    EXPECT_EQ(GetPar(f.Params, "onconfirm_use"), "1");
    EXPECT_EQ(GetPar(f.Params, "onadd_use"), "-1");  // not edited: as it was
    EXPECT_EQ(GetPar(f.Params, "hide_add_menu"), "1");
    EXPECT_EQ(GetPar(f.Params, "root_default_use"), "1");
    EXPECT_EQ(GetPar(f.Params, "root_default_id"), "12");
    EXPECT_EQ(GetPar(f.Params, "pmenu_n"), "2");
    EXPECT_EQ(GetPar(f.Params, "pmenu_1_name"), "Second");
    // No element settings on the form.
    EXPECT_TRUE(GetPar(f.Params, "tip").isEmpty());
    EXPECT_TRUE(GetPar(f.Params, "visible_i").isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

// The name box used to keep a refused character, so every keystroke showed the message again.
TEST_F(PropertyPagesTest, ARefusedFormNameIsCleanedOnceAndTheBoxShowsTheCleanName)
{
    AddForm({});
    PropertyPages p = FillPages(0, -1);
    p.NameTxt.Text = "Orders;2024";
    // The store also writes to the pages it is given: the semicolon becomes an underscore both in
    // the form's name and in the text box.
    StorePages(p);
    EXPECT_EQ(Form().Name, "Orders_2024");
    EXPECT_EQ(p.NameTxt.Text, "Orders_2024");
    // An assertion, as the count after the second store says something only if exactly one message
    // had come before.
    ASSERT_EQ(shown.size(), 1);
    // The box now holds the accepted name, so this store finds nothing to refuse and the count
    // stays at 1. If the box had kept the semicolon, a second message would come.
    StorePages(p);  // the next keystroke's store
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(PropertyPagesTest, ElementNamesAreStoredAsTyped)
{
    // Unlike a form's name, an element's name is not checked by the store: it may repeat that of
    // another element or be empty, and no message appears.
    AddForm({El(1, kElementText, "A"), El(2, kElementText, "B")});
    PropertyPages p = FillPages(0, 1);
    p.NameTxt.Text = "A";
    StorePages(p);
    EXPECT_EQ(Element(1).Name, "A");
    p.NameTxt.Text = "";
    StorePages(p);
    EXPECT_EQ(Element(1).Name, "");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PropertyPagesTest, OddSelectionsStoreNothing)
{
    // Kind 17 stands for an element that the kind table does not know. The first element is there
    // to show that the odd selections do not hit it.
    AddForm({El(1, kElementText, "A"), El(2, 17, "Future", Pars({{"liststr", "x"}}))});
    // A full copy of the form, since Form returns a reference and the stores below would change
    // both sides of the comparison.
    const FormDef before = Form();
    PropertyPages none = FillPages(0, 5);  // no such element
    StorePages(none);
    // Form index 3 does not exist either. The fill has to return pages that the store can take
    // without touching the model.
    PropertyPages noForm = FillPages(3, 0);
    StorePages(noForm);
    EXPECT_EQ(Form().Elements[0].Params, before.Elements[0].Params);
    // A kind beyond the table keeps its own keys; only the common block is written.
    PropertyPages future = FillPages(0, 1);
    EXPECT_EQ(future.Kind, 17);
    StorePages(future);
    EXPECT_EQ(Key(1, "liststr"), "x");
    // The key was missing before, so its "0" proves that the common block was written for the
    // unknown kind.
    EXPECT_EQ(Key(1, "onchange_use"), "0");
}

TEST_F(PropertyPagesTest, BadValuesAreShownWithoutFaultAndStoredBack)
{
    // Each value is outside what its control can show: text in place of a number, positions past
    // the end of a list and negative ones.
    ElementDef e = El(
        1, kElementText, "T",
        Pars({{"tsize", "abc"}, {"visible_i", "99"}, {"sys_unique", "-3"}, {"tabo", "-4"}, {"ttype", "77"}}));
    e.BorderStyle = 9;
    e.Alignment = -2;
    e.HorizontalFit = 7;
    e.VerticalFit = -1;
    // A list of 1,048,576 characters, to show that long text passes through the fill and the store
    // without being cut.
    ElementDef list = El(2, kElementList, "L", Pars({{"liststr", QString(1 << 20, QLatin1Char('x'))}}));
    AddForm({e, list});
    PropertyPages p = FillPages(0, 0);
    // A position without an entry is shown as no choice. That is also what lets the store write
    // the loaded 9 back instead of some entry's number.
    EXPECT_EQ(p.BorderCombo.ListIndex, -1);
    EXPECT_EQ(p.AlignCombo.ListIndex, -1);
    EXPECT_EQ(p.evCombo[0].ListIndex, -1);
    // Neither 7 nor -1 is a scaling mode, so the toggles of both axes are free.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.ScButt[i].Tag, "0") << i;
    StorePages(p);
    EXPECT_EQ(Element(0).BorderStyle, 9);
    EXPECT_EQ(Element(0).Alignment, -2);
    EXPECT_EQ(Key(0, "visible_i"), "99");
    EXPECT_EQ(Key(0, "sys_unique"), "-3");
    // Not all bad values are kept: the size box holds text and not a list position, so the
    // unreadable "abc" is shown and stored as "0".
    EXPECT_EQ(Key(0, "tsize"), "0");
    EXPECT_EQ(Element(0).HorizontalFit, 0);  // 7 and -1 both show all off
    FillAndStore(1);
    EXPECT_EQ(Key(1, "liststr").size(), 1 << 20);
}

// --- Scaling, popup menu and pages -------------------------------------------------------------

TEST_F(PropertyPagesTest, ScalingButtonsAndModes)
{
    // The index is made of the three toggles as bits 1, 2 and 4. For example, the first and second
    // fixed give 3 and so mode 4. None fixed and all three fixed both give mode 0.
    const int16_t modes[8] = {0, 2, 6, 4, 3, 1, 5, 0};
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(ScalingModeOfButtons(s & 1, s & 2, s & 4), modes[s]) << s;
    for (int16_t mode = 0; mode <= 6; ++mode) {
        // The way back from mode to toggles and on to the mode again has to give the same number
        // for each of the seven modes. All three fixed can never come out of it, as that state has
        // no mode of its own.
        const std::array<bool, 3> b = ScalingButtonsOfMode(mode);
        EXPECT_EQ(ScalingModeOfButtons(b[0], b[1], b[2]), mode) << mode;
    }
    for (int16_t mode : {7, -1, 100})
        EXPECT_EQ(ScalingButtonsOfMode(mode), (std::array<bool, 3>{false, false, false})) << mode;
    // The caption and colour are derived from the Tag alone, so a control with nothing else set is
    // enough here.
    PageControl on;
    on.Tag = "1";
    UpdateScalingPanel(on);
    EXPECT_EQ(on.Caption, GetText(182, 1));
    EXPECT_EQ(on.ForeColor, 255);
    PageControl off;
    off.Tag = "0";
    UpdateScalingPanel(off);
    EXPECT_EQ(off.Caption, GetText(182, 0));
    EXPECT_EQ(off.ForeColor, 0);
}

TEST_F(PropertyPagesTest, PopupMenuStates)
{
    // Alignment, border and page are each set to a different entry, so that a check mark taken
    // from the wrong setting shows up.
    ElementDef text = El(1, kElementText, "T");
    text.Alignment = 2;
    text.BorderStyle = 1;
    text.SheetID = 9;
    ElementDef label = El(2, kElementLabel, "L");
    AddForm({text, label, El(3, kElementMultiRecord, "M")});
    Form().FormInt1 = 2;

    // The popup state is part of what the fill returns, so it always belongs to the same selection
    // as the pages.
    const PopupMenuState t = FillPages(0, 0).Popup;
    EXPECT_TRUE(t.FontEnabled);
    EXPECT_TRUE(t.MiscEnabled[0]);
    EXPECT_TRUE(t.MiscEnabled[1]);
    EXPECT_TRUE(t.AddLabelEnabled);
    EXPECT_FALSE(t.MRVisible);
    EXPECT_EQ(t.TextAChecked, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(t.BorderChecked, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(t.SheetCaptions, (QStringList{GetText(184, 1), "First", "Second"}));
    // The page marks run parallel to the captions, with the row for every tab page first. Sheet ID
    // 9 is the second page and so the third mark.
    EXPECT_EQ(t.SheetChecked, (std::vector<bool>{false, false, true}));

    EXPECT_FALSE(FillPages(0, 1).Popup.AddLabelEnabled);  // a label gets no label
    const PropertyPages list = FillPages(0, 2);
    EXPECT_TRUE(list.Popup.MRVisible);
    EXPECT_FALSE(list.Popup.MiscEnabled[0]);
    EXPECT_FALSE(list.Popup.MiscEnabled[1]);
    EXPECT_FALSE(list.Popup.FontEnabled);
    // The pages are those of the multi-record list, where font and colours are off. With several
    // elements selected the menu offers them anyway, leaves out adding a label and checks no
    // alignment.
    const PopupMenuState several = ElementPopupMenuState(list, true);
    EXPECT_TRUE(several.MiscEnabled[0]);
    EXPECT_TRUE(several.FontEnabled);
    EXPECT_FALSE(several.AddLabelEnabled);
    EXPECT_EQ(several.TextAChecked, (std::array<bool, 3>{false, false, false}));

    const PopupMenuState form = FillPages(0, -1).Popup;
    EXPECT_FALSE(form.MiscEnabled[0]);  // the form has no fore colour
    EXPECT_TRUE(form.MiscEnabled[1]);
    EXPECT_FALSE(form.FontEnabled);
    EXPECT_FALSE(form.AddLabelEnabled);
    // For a form the alignment marks are absent, not merely all false as for several elements:
    // there is no statement about them.
    EXPECT_FALSE(form.TextAChecked.has_value());
    EXPECT_EQ(form.BorderChecked, (std::array<bool, 3>{false, false, true}));
    // No mark at all, not even on the first row, because a form is on no tab page. An element with
    // sheet ID 0 has that first mark, as the last check shows.
    EXPECT_EQ(form.SheetChecked, (std::vector<bool>{false, false, false}));

    ElementDef everywhere = El(4, kElementText, "E");
    Form().Elements.push_back(everywhere);
    // The count has to be raised along with the vector, otherwise index 3 would lie beyond the
    // form's elements.
    Form().ElementCount = 4;
    EXPECT_EQ(FillPages(0, 3).Popup.SheetChecked, (std::vector<bool>{true, false, false}));
}

TEST_F(PropertyPagesTest, ThePanelOfEachRow)
{
    // A row is given by its key, and the panels expected for it are listed by short names that the
    // code below assigns.
    struct Case {
        const char* key;
        bool greyed;
        int16_t kind;
        bool several;
        // The names have to stand in the order in which the code below collects them, as the two
        // lists are compared entry by entry.
        std::vector<const char*> panels;
    } cases[] = {
        {"spec", false, kElementText, false, {"private4", "name", "title"}},
        {"spec", false, kElementForm, false, {"private1", "name", "title"}},
        {"spec", false, kElementText, true, {"private4"}},
        {"comm", false, kElementText, false, {"default", "title"}},
        {"comm", false, kElementMultiRecord, false, {"default", "columns", "title"}},
        {"comm", true, kElementHtml, false, {"gh", "title"}},
        {"scal", false, kElementText, false, {"scaling", "title"}},
        {"scal", false, kElementForm, false, {"pos", "title"}},
        {"scal", true, kElementText, false, {"gh", "title"}},
        {"pos", false, kElementText, false, {"pos", "title"}},
        {"pos", false, kElementForm, false, {"tabs", "title"}},
        {"tabs", false, kElementText, false, {"private0", "title"}},
        {"tooltiptext", false, kElementLabel, false, {"tip", "title"}},
        {"tooltiptext", true, kElementImage, false, {"gh", "title"}},
        {"tooltiptext", false, kElementForm, false, {"formmenu", "title"}},
        {"onchange", false, kElementText, false, {"events", "title"}},
        {"onchange", true, kElementLabel, false, {"gh", "title"}},
        {"rules", false, kElementText, false, {"rules", "title"}},
        {"rules", true, kElementForm, false, {"gh", "title"}},
        {"system", false, kElementText, false, {"system", "title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " kind " << c.kind << (c.greyed ? " greyed" : ""));
        const PagePanels s =
            PagePanelsFor(QString::fromLatin1(c.key), c.greyed, c.kind, c.several, "Row", "Obj");
        // Each panel that is on adds its name, so one that is shown without being expected fails
        // the comparison just like a missing one.
        QStringList got;
        if (s.GhFrame)
            got << "gh";
        if (s.PosFrame)
            got << "pos";
        if (s.ScalingFrame)
            got << "scaling";
        if (s.TabsFrame)
            got << "tabs";
        if (s.DefaultFrame)
            got << "default";
        if (s.ColumnSetupButton)
            got << "columns";
        if (s.OnChangeFrame)
            got << "events";
        if (s.RulesFrame)
            got << "rules";
        if (s.ToolTipPage)
            got << "tip";
        if (s.FormMenuPage)
            got << "formmenu";
        if (s.SystemPage)
            got << "system";
        // The private panels are numbered by their index: for the "spec" row 4 is the text field's
        // and 1 the form's, and panel 0 is what the "tabs" row shows for a text field.
        for (size_t k = 0; k < s.PrivateFrame.size(); ++k)
            if (s.PrivateFrame[k])
                got << QStringLiteral("private%1").arg(k);
        if (s.NameShown)
            got << "name";
        if (s.TitleShown)
            got << "title";
        QStringList want;
        for (const char* w : c.panels)
            want << w;
        EXPECT_EQ(got, want);
        // The title is put together even when it is not shown, as for several selected elements.
        EXPECT_EQ(s.Title, "Row - Obj");
    }
}

}  // namespace
