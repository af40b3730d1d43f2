// The property panel's own handlers on the designer window: the colour boxes and their
// cancel, the group's colour, border and alignment commands, the formula type list during a
// fill, the rules page by mode, the scaling toggles, the combo list editor's edge cases and
// the relation-set check.
#include "windows/designer/panel_handlers.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "actions/param_values.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/element_controls.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include "windows/designer/designer_fixture.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

struct PanelHandlers : DesignerTest {
    void SetUp() override
    {
        DesignerTest::SetUp();
        FontSettings().ColourDialog = [this](uint32_t& colour) {
            ++colourDialogs;
            if (!answer)
                return false;
            colour = *answer;
            return true;
        };
    }
    void TearDown() override
    {
        ResetFontSettings();
        DesignerTest::TearDown();
    }
    std::optional<uint32_t> answer;
    int colourDialogs = 0;
};

// A cancelled colour dialog used to store black: the element turned black, and with the
// form selected its button fields were repainted.
TEST_F(PanelHandlers, ACancelledColourKeepsTheColourOfTheElementAndOfTheForm)
{
    AddForm({El(1, kElementText, "Total", 100, 100), El(2, kElementButtonField, "Mail", 100, 900)});
    Element(0).ForeColor = 0x336699;
    Element(1).BackColor = 0xFFFFFF;
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    answer.reset();
    uitest::Click(w.ColPic2);
    uitest::Click(w.ColPic1);
    EXPECT_EQ(colourDialogs, 2);
    EXPECT_EQ(Element(0).ForeColor, 0x336699);
    EXPECT_EQ(Element(0).BackColor, 0xFFFFFF);
    SelectElementControl(kElementForm, 0);
    uitest::Click(w.ColPic1);
    EXPECT_EQ(Model().Forms[0].FormBackColor, 0xFFFFFF);
    EXPECT_EQ(Element(1).BackColor, 0xFFFFFF);
    // Answered, the form and the button fields painted like it follow.
    answer = 0x00FF00;
    uitest::Click(w.ColPic1);
    EXPECT_EQ(Model().Forms[0].FormBackColor, 0x00FF00);
    EXPECT_EQ(Element(1).BackColor, 0x00FF00);
    SelectElementControl(kElementText, 0);
    uitest::Click(w.ColPic2);
    EXPECT_EQ(Element(0).ForeColor, 0x00FF00);
    EXPECT_EQ(static_cast<int32_t>(GetElementControl(w.Host, 0)->ForeColor()), 0x00FF00);
}

// A 999-point font made a field vanish without a word: the size is set to the largest that
// fits the form, and the user is told.
TEST_F(PanelHandlers, AFontTooLargeForTheFormIsSetToTheLargestThatFits)
{
    AddForm({El(1, kElementText, "Total", 100, 100)});
    Model().Forms[0].Height = 4000;
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    FontSettings().FontDialog = [](FontDef& f) {
        f.Size = 999;
        f.Italic = true;
        return true;
    };
    QStringList told;
    MessageBoxes().Show = [&told](const QString& text, int32_t, const QString&) {
        told << text;
        return 1;
    };
    uitest::Click(w.FontButt);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("999")) && told[0].contains(QStringLiteral("200")))
        << told[0].toStdString();
    EXPECT_EQ(Element(0).Font.Size, 200);
    EXPECT_TRUE(Element(0).Font.Italic);
    // A size that fits is taken as chosen, without a word.
    FontSettings().FontDialog = [](FontDef& f) {
        f.Size = 20;
        return true;
    };
    uitest::Click(w.FontButt);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(Element(0).Font.Size, 20);
}

// The element menu's font for a group went past the form's height unchecked.
TEST_F(PanelHandlers, AGroupsFontTooLargeForTheFormIsSetToTheLargestThatFits)
{
    AddForm({El(1, kElementText, "A", 100, 100), El(2, kElementText, "B", 100, 900)});
    Model().Forms[0].Height = 3000;
    DesignerForm& w = Design(0);
    SelectElements({Element(0), Element(1)});
    ASSERT_TRUE(w.msSelPic.Visible());
    FontSettings().FontDialog = [](FontDef& f) {
        f.Size = 999;
        return true;
    };
    QStringList told;
    MessageBoxes().Show = [&told](const QString& text, int32_t, const QString&) {
        told << text;
        return 1;
    };
    uitest::Click(w.mnuEpFont);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("999")) && told[0].contains(QStringLiteral("150")))
        << told[0].toStdString();
    EXPECT_EQ(Element(0).Font.Size, 150);
    EXPECT_EQ(Element(1).Font.Size, 150);
}

TEST_F(PanelHandlers, TheElementMenuColoursBordersAndAlignsTheWholeGroup)
{
    AddForm({El(1, kElementText, "A", 100, 100), El(2, kElementText, "B", 100, 900),
             El(3, kElementText, "C", 100, 1700)});
    DesignerForm& w = Design(0);
    SelectElements({Element(0), Element(2)});
    ASSERT_TRUE(w.msSelPic.Visible());
    answer.reset();
    uitest::Click(w.mnuEpMisc(1));
    EXPECT_EQ(Element(0).BackColor, 0xFFFFFF);
    answer = 0x0000FF;
    uitest::Click(w.mnuEpMisc(1));
    uitest::Click(w.mnuEpMisc(0));
    uitest::Click(w.mnuEpBorder2(1));
    uitest::Click(w.mnuEpTextA2(2));
    for (int e : {0, 2}) {
        EXPECT_EQ(Element(e).BackColor, 0x0000FF) << e;
        EXPECT_EQ(Element(e).ForeColor, 0x0000FF) << e;
        EXPECT_EQ(Element(e).BorderStyle, 1) << e;
        EXPECT_EQ(Element(e).Alignment, 2) << e;
    }
    EXPECT_EQ(Element(1).BackColor, 0xFFFFFF);
    EXPECT_EQ(Element(1).BorderStyle, 0);
    // Front for the group: the highest index ends in front.
    uitest::Click(w.mnuOrder2(0));
    EXPECT_EQ(GetPar(Model().Forms[0].Params, "zorder"), "3 1 2");
}

// The fill of the text page sets the formula type after the page's other fields: a store
// at that moment wrote "-1" into the event switches.
TEST_F(PanelHandlers, TheFormulaTypeStoresNothingWhileThePageIsFilled)
{
    AddForm({El(1, kElementText, "Sum", 100, 100, 1200, 300,
                Pars({{"ttype", "2"}, {"mathstatic", "0"}, {"onevent_use1", "0"}}))});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    Designer().EdBusy = true;
    w.ocCombo(1).SetListIndex(-1);
    w.TMathCombo(0).SetListIndex(1);
    Designer().EdBusy = false;
    EXPECT_EQ(GetPar(Element(0).Params, "onevent_use1"), "0");
    EXPECT_EQ(GetPar(Element(0).Params, "mathstatic"), "0");
    // Chosen by the user it is stored at once and names the type.
    FillElementPropertyList();
    ASSERT_EQ(w.TMathCombo(0).ListIndex(), 0);
    uitest::ChooseItem(w.TMathCombo(0), 1);
    EXPECT_EQ(GetPar(Element(0).Params, "mathstatic"), "1");
    EXPECT_EQ(w.TLabel2(1).Caption(), GetText(1044, 1));
    EXPECT_EQ(GetPar(Element(0).Params, "onevent_use1"), "0");
}

TEST_F(PanelHandlers, TheRulesPageFollowsEachRowsMode)
{
    AddForm({El(1, kElementLabel, "Note", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementLabel, 0);
    struct Case {
        int mode;
        bool noteShown, buttonEnabled;
        QString caption;
    };
    const Case cases[] = {
        {0, false, false, GetText(2640, 0)},
        {1, false, false, GetText(2640, 0)},
        {2, true, true, GetText(2640, 1)},
        {3, true, true, GetText(2640, 2)},
    };
    for (int row : {0, 1}) {
        for (const Case& c : cases) {
            uitest::ChooseItem(w.evCombo(row), c.mode);
            EXPECT_EQ(w.evLab(2 * row + 1).Visible(), c.noteShown) << row << " mode " << c.mode;
            EXPECT_EQ(w.evButt(row).Enabled(), c.buttonEnabled) << row << " mode " << c.mode;
            EXPECT_EQ(w.evButt(row).Caption(), c.caption) << row << " mode " << c.mode;
        }
    }
    // Groups: their names joined.
    Model().Groups.resize(2);
    Model().Groups[0].ID = 2;
    Model().Groups[0].Name = QStringLiteral("Staff");
    Model().Groups[1].ID = 5;
    Model().Groups[1].Name = QStringLiteral("Guests");
    Model().GroupCount = 2;
    w.evCombo(0).SetTag(QStringLiteral("2 5"));
    uitest::ChooseItem(w.evCombo(0), 0);
    uitest::ChooseItem(w.evCombo(0), 3);
    EXPECT_EQ(w.evLab(1).Caption(), "Staff, Guests");
}

TEST_F(PanelHandlers, AThirdScalingToggleFreesTheFirstAndTheModeIsStored)
{
    AddForm({El(1, kElementText, "A", 100, 100)});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementText, 0);
    uitest::Click(w.ScButt(0));
    uitest::Click(w.ScButt(1));
    EXPECT_EQ(Element(0).HorizontalFit, ScalingModeOfButtons(true, true, false));
    uitest::Click(w.ScButt(2));
    EXPECT_EQ(w.ScButt(0).Tag(), "0");
    EXPECT_EQ(w.ScButt(0).Caption(), GetText(182, 0));
    EXPECT_EQ(w.ScButt(2).Caption(), GetText(182, 1));
    EXPECT_EQ(static_cast<int32_t>(w.ScButt(2).ForeColor()), 255);
    EXPECT_EQ(Element(0).HorizontalFit, ScalingModeOfButtons(false, true, true));
    EXPECT_EQ(Element(0).VerticalFit, ScalingModeOfButtons(false, false, false));
}

TEST_F(PanelHandlers, AComboWhoseBaseIsGoneShowsNothingAndChangesNothing)
{
    const QString pars = Pars({{"combo_type", "1"}, {"base_on", "77"}, {"liststr_a", "x"}});
    AddForm({El(1, kElementCombo, "Town", 100, 100, 1200, 300, pars)});
    Design(0);
    SelectElementControl(kElementCombo, 0);
    StoreElementProperties();
    const QString stored = Element(0).Params;
    EditComboList();
    EXPECT_EQ(Element(0).Params, stored);
    EXPECT_EQ(GetPar(stored, "liststr_a"), "x");
}

TEST_F(PanelHandlers, ASecondListOfTheSameSetIsAskedAboutAndNoKeepsBoth)
{
    const QString pars = Pars({{"rel_rectype", "100"}, {"link_id", "0"}});
    AddForm({El(1, kElementMultiRecord, "First", 100, 100, 2000, 800, pars),
             El(2, kElementMultiRecord, "Second", 100, 1200, 2000, 800, pars),
             El(3, kElementMultiRecord, "Other", 2500, 100, 2000, 800,
                Pars({{"rel_rectype", "101"}, {"link_id", "0"}}))});
    AddForm({});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementMultiRecord, 1);
    // The message box answers OK, not Yes: both lists keep their set.
    CheckRelSet();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("\"First\"")) << shown[0].toStdString();
    EXPECT_EQ(styles[0], 36);
    EXPECT_EQ(GetPar(Element(1).Params, "link_id"), "0");
    SelectElementControl(kElementMultiRecord, 2);
    CheckRelSet();
    EXPECT_EQ(shown.size(), 1);
    (void)w;
}

}  // namespace

namespace {

TEST_F(PanelHandlers, TheKindPagesButtonsDoWhatTheySay)
{
    AddForm({El(1, kElementHtml, "Page", 100, 100),
             El(2, kElementActionButton, "Go", 100, 900, 1200, 300, Pars({{"ico", "star"}})),
             El(3, kElementRichText, "Notes", 100, 1700), El(4, kElementLabel, "Note", 100, 2500),
             El(5, kElementText, "Plain", 2000, 100, 1200, 300, Pars({{"ttype", "0"}, {"tformat", "x"}}))});
    DesignerForm& w = Design(0);
    w.Show();
    // The HTML element's type decides which box shows.
    SelectElementControl(kElementHtml, 0);
    uitest::ChooseItem(w.HTMLCombo(0), 1);
    uitest::Capture(w, QStringLiteral("panel_html_page"));
    EXPECT_FALSE(w.HTMLText(0).Visible());
    EXPECT_TRUE(w.HTMLText(1).Visible());
    EXPECT_EQ(w.HTMLLab(1).Caption(), GetText(6520, 1));
    // The button's icon removed.
    SelectElementControl(kElementActionButton, 0);
    uitest::Capture(w, QStringLiteral("panel_button_page"));
    uitest::Click(w.RBButt2(1));
    EXPECT_EQ(GetPar(Element(1).Params, "ico"), "");
    EXPECT_EQ(w.RBButt2(0).Tag(), "");
    // The rich-text toolbar is the database's, whatever element is chosen.
    SelectElementControl(kElementRichText, 0);
    uitest::ChooseItem(w.RTFCombo(0), 2);
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "rtfbox_pos"), "2");
    EXPECT_EQ(GetPar(Element(2).Params, "rtfbox_pos"), "");
    // A label cannot be converted; a plain text has no value format.
    SelectElementControl(kElementText, 0);
    w.ElPropList.SetSelectedItem(w.ElPropList.Item("system"));
    ShowPropertyEditor();
    uitest::Capture(w, QStringLiteral("panel_system_page"));
    SelectElementControl(kElementLabel, 0);
    uitest::Click(w.SysConvertButt);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.back(), GetText(6450, 1));
    SelectElementControl(kElementText, 0);
    uitest::Click(w.TFormatButt);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.back(), GetText(1614, 0));
    EXPECT_EQ(GetPar(Element(4).Params, "tformat"), "x");
    // The maximum length follows the text field's box.
    w.MathElDisableCheck.SetValue(1);
    EXPECT_TRUE(w.TSizeText.Enabled());
    w.MathElDisableCheck.SetValue(0);
    EXPECT_FALSE(w.TSizeText.Enabled());
}

}  // namespace

namespace {

// The properties dialog answered with OK or Cancel once it shows.
void AnswerOptionsDialog(bool ok)
{
    uitest::Later(
        [ok] {
            for (ui::Window* f : ui::Forms())
                if (f->Name() == QLatin1String("OptionsForm") && f->Visible()) {
                    auto& dialog = static_cast<OptionsForm&>(*f);
                    uitest::Click(ok ? dialog.OkButt : dialog.CancelButt);
                    return;
                }
            AnswerOptionsDialog(ok);
        },
        20);
}

TEST_F(PanelHandlers, ACancelledRuleEditKeepsTheRuleAndOKTakesIt)
{
    AddForm({El(1, kElementLabel, "Note", 100, 100, 1200, 300, Pars({{"visible_i", "2"}}))});
    DesignerForm& w = Design(0);
    SelectElementControl(kElementLabel, 0);
    ASSERT_EQ(w.evCombo(0).ListIndex(), 2);
    ASSERT_EQ(w.evButt(0).Tag(), "");
    AnswerOptionsDialog(false);
    uitest::Click(w.evButt(0));
    EXPECT_EQ(w.evButt(0).Tag(), "");
    AnswerOptionsDialog(true);
    uitest::Click(w.evButt(0));
    const QString rule = w.evButt(0).Tag();
    EXPECT_FALSE(rule.isEmpty());
    EXPECT_EQ(w.evLab(1).Caption(), DescribeParamValue(162, rule));
    SelectElementControl(kElementForm, 0);
    EXPECT_EQ(GetPar(Element(0).Params, "visible_rule"), rule);
}

}  // namespace

namespace {

// Rows 1 to 4 of the events page are made when the window loads; their lists stored nothing.
TEST_F(PanelHandlers, EveryEventRowEnablesItsScriptButtonAndStoresAtOnce)
{
    AddForm({El(1, kElementText, "Total", 100, 100, 1200, 300, Pars({{"ttype", "0"}}))});
    DesignerForm& w = Design(0);
    w.Show();
    SelectElementControl(kElementText, 0);
    uitest::ChooseItem(w.ocCombo(2), 1);
    EXPECT_TRUE(w.ocButt(2).Enabled());
    EXPECT_EQ(GetPar(Element(0).Params, "onevent_use2"), "1");
    uitest::ChooseItem(w.ocCombo(2), 0);
    EXPECT_FALSE(w.ocButt(2).Enabled());
    EXPECT_EQ(GetPar(Element(0).Params, "onevent_use2"), "0");
}

}  // namespace

namespace {

// The chooser answered with the row that shows the text, or with Cancel when it is empty;
// each answer in turn, the names of the choosers' captions kept.
void AnswerChoosers(std::vector<QString> answers, QStringList& captions, int tries = 100)
{
    if (answers.empty() || tries == 0)
        return;
    uitest::Later(
        [answers, &captions, tries] {
            SelectFieldForm* shown = nullptr;
            for (ui::Window* w : ui::Forms())
                if (w->Name() == QLatin1String("SelectFieldForm") && w->Visible())
                    shown = static_cast<SelectFieldForm*>(w);
            if (!shown) {
                AnswerChoosers(answers, captions, tries - 1);
                return;
            }
            SelectFieldForm& f = *shown;
            uitest::Pump();
            captions << f.Caption();
            const QString text = answers.front();
            AnswerChoosers(std::vector<QString>(answers.begin() + 1, answers.end()), captions);
            if (text.isEmpty()) {
                uitest::Click(f.CancelButt);
                return;
            }
            for (int p = 0; p < f.lv2.PositionCount(); ++p)
                if (uitest::CellText(f.lv2, p, 3) == text)
                    f.lv2.SelectRow(f.lv2.IndexAt(p));
            uitest::Click(f.OkButt);
        },
        20);
}

// A relation field whose related form was deleted asks for a form before the field; one
// whose form exists goes straight to the field, and a cancelled form choice stores nothing.
TEST_F(PanelHandlers, ARelationFieldWhoseFormIsGoneAsksForAFormFirst)
{
    struct Case {
        const char* name;
        int32_t storedForm;
        std::vector<QString> answers;
        int choosers;
        int32_t form, field;
    };
    const Case cases[] = {
        {"form gone, chosen", 999, {"Orders", "Amount"}, 2, 101, 22},
        {"form gone, cancelled", 999, {""}, 1, 999, 0},
        {"form there", 101, {"Item"}, 1, 101, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model().DatabaseNow.FormCount = 0;
        AddForm({El(
            1, kElementButtonField, "Customer", 100, 100, 1200, 300,
            Pars({{"doing", "3"}, {"rel_rectype", QString::number(c.storedForm)}, {"rel_recfield", "0"}}))});
        AddForm({El(21, kElementText, "Item", 100, 100), El(22, kElementText, "Amount", 100, 600)});
        Model().Forms[1].Name = QStringLiteral("Orders");
        DesignerForm& w = Design(0);
        SelectElementControl(kElementButtonField, 0);
        QStringList captions;
        AnswerChoosers(c.answers, captions);
        uitest::Click(w.BButt(1));
        uitest::Pump();
        EXPECT_EQ(captions.size(), c.choosers) << captions.join('|').toStdString();
        StoreElementProperties();
        EXPECT_EQ(GetParLong(Element(0).Params, "rel_rectype"), c.form);
        EXPECT_EQ(GetParLong(Element(0).Params, "rel_recfield"), c.field);
        ResetDesignerWindow();
        ResetDesignerState();
    }
}

}  // namespace
