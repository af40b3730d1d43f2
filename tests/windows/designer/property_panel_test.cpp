// The property pages on the designer window: filled when the selection changes, stored and
// applied on the surface at every edit, and nothing stored while the pages are being filled.
#include "windows/designer/property_panel.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "windows/designer/selection.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/globals.h"

#include "windows/designer/designer_fixture.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

using PropertyPanel = DesignerTest;

// Choosing a text field used to store its formula list while the fill had cleared the event
// lists: "-1" in every switch, and empty actions ran instead of the field's own behaviour.
TEST_F(PropertyPanel, ChoosingATextFieldLeavesItsSwitchesAsTheyWere)
{
    // A "ttype" of 2 makes this a calculated field, and "mathstatic" is 1 while the five switches
    // are 0. A store that ran from half-filled pages would therefore show in either direction, as
    // a lost 1 or as a switch turned to -1.
    const QString switches = Pars({{"ttype", "2"},
                                   {"mathstatic", "1"},
                                   {"onchange_use", "0"},
                                   {"onevent_use1", "0"},
                                   {"onevent_use2", "0"},
                                   {"onevent_use3", "0"},
                                   {"onevent_use4", "0"}});
    AddForm({El(1, kElementText, "Total", 100, 100, 1200, 300, switches),
             El(2, kElementLabel, "Note", 100, 900)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    EXPECT_EQ(w.NameTxt.Text(), "Total");
    // Leaving the field for the label and then for the form fills the pages twice more. The Params
    // are read only after that, so a store made on the way out of the field would show too.
    SelectElementControl(kElementLabel, 0);
    SelectElementControl(kElementForm, 0);
    for (const char* key : {"onchange_use", "onevent_use1", "onevent_use2", "onevent_use3", "onevent_use4"})
        EXPECT_EQ(GetPar(Element(0).Params, key), "0") << key;
    EXPECT_EQ(GetPar(Element(0).Params, "mathstatic"), "1");
}

TEST_F(PropertyPanel, NothingIsStoredWhileThePagesAreFilled)
{
    AddForm({El(1, kElementText, "Total", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    // EdBusy is the flag that holds back both StoreElementProperties and ApplyPropertyEdit. The
    // name box already says "Typed", yet the element keeps "Total" while the flag is set.
    Designer().EdBusy = true;
    w.NameTxt.SetText(QStringLiteral("Typed"));
    StoreElementProperties();
    ApplyPropertyEdit(QString());
    EXPECT_EQ(Element(0).Name, "Total");
    // Nothing but the flag changes here. The same box text is now stored, which shows that the
    // flag alone held it back.
    Designer().EdBusy = false;
    StoreElementProperties();
    EXPECT_EQ(Element(0).Name, "Typed");
}

TEST_F(PropertyPanel, TypingANameAppliesItToTheElementAtEachKey)
{
    AddForm({El(1, kElementLabel, "Old", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementLabel, 0);
    w.NameTxt.SetText(QString());
    // The two keys arrive one after the other and the next call adds a third, with no call to
    // ApplyPropertyEdit in between. Model, label and heading must follow from the typing itself.
    uitest::Type(w.NameTxt, QStringLiteral("Ne"));
    EXPECT_EQ(Element(0).Name, "Ne");
    // The caption on the surface is trimmed because only the name in it matters here, not blanks
    // around it.
    EXPECT_EQ(w.Host.SomeLabel(0).Caption().trimmed(), "Ne");
    uitest::Type(w.NameTxt, QStringLiteral("w"));
    EXPECT_EQ(w.Host.SomeLabel(0).Caption().trimmed(), "New");
    EXPECT_TRUE(w.ElPropTabLab.Caption().endsWith(" - New"));
}

// A refused character in the form's name used to show the message at every later key.
TEST_F(PropertyPanel, ARefusedFormNameIsToldOnceAndTheTreeShowsTheCleanName)
{
    AddForm({El(1, kElementText, "A", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementForm, 0);
    w.NameTxt.SetText(QStringLiteral("Orders"));
    // The ";" is refused and becomes "_" in the box itself, so the following "2" is checked
    // against "Orders_" and raises no second message. That is why two keys give "Orders_2" and one
    // entry in shown.
    uitest::Type(w.NameTxt, QStringLiteral(";2"));
    EXPECT_EQ(Model().Forms[0].Name, "Orders_2");
    EXPECT_EQ(w.NameTxt.Text(), "Orders_2");
    EXPECT_EQ(w.FormsList.Node(QStringLiteral("form0"))->Text(), "Orders_2");
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(PropertyPanel, RowsAndPagesFollowTheSelection)
{
    AddForm({El(1, kElementHtml, "Page", 100, 100), El(2, kElementText, "T", 100, 900)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementHtml, 0);
    EXPECT_TRUE(w.ElPropList.Item("comm")->Ghosted());
    EXPECT_TRUE(w.ElPropList.Item("system")->Ghosted());
    EXPECT_FALSE(w.ElPropList.Item("rules")->Ghosted());
    // A ghosted row can still be chosen. Its page is then GhFrame in place of DefaultFrame.
    w.ElPropList.SetSelectedItem(w.ElPropList.Item("comm"));
    ShowPropertyEditor();
    EXPECT_TRUE(w.GhFrame.Visible());
    EXPECT_FALSE(w.DefaultFrame.Visible());
    // "comm" is still the chosen row. The change of element alone must lift its ghosting and swap
    // the two frames, without another call to ShowPropertyEditor.
    SelectElementControl(kElementText, 0);
    EXPECT_FALSE(w.ElPropList.Item("comm")->Ghosted());
    EXPECT_TRUE(w.DefaultFrame.Visible());
    EXPECT_FALSE(w.GhFrame.Visible());
    SelectElementControl(kElementForm, 0);
    EXPECT_TRUE(w.ElPropList.Item("rules")->Ghosted());
    EXPECT_EQ(w.ElPropList.Item("tooltiptext")->Text(), GetText(4600, 0));
}

TEST_F(PropertyPanel, TheFormsColourIsLaidOutAtOnce)
{
    AddForm({El(1, kElementButtonField, "Mail", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementForm, 0);
    // Setting the colour of the box stores nothing by itself, so the edit is applied by hand on
    // the next line. 0xC0C0C0 has three equal bytes and reads the same in either order of red and
    // blue.
    w.ColPic1.SetBackColor(0xC0C0C0);
    ApplyPropertyEdit(QString());
    EXPECT_EQ(Model().Forms[0].FormBackColor, 0xC0C0C0);
    // The button field takes the form's colour in the same call, as does the canvas below. No new
    // selection or layout is asked for in between.
    EXPECT_EQ(Element(0).BackColor, 0xC0C0C0);
    EXPECT_EQ(static_cast<int32_t>(w.Host.MainPic.BackColor()), 0xC0C0C0);
}

}  // namespace
