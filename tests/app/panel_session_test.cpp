// A user gives a designed form its look and behaviour through the property panel: colours
// (one dialog answered, one cancelled), a font, a border and an alignment from the element
// menu, two scaling toggles, a change event, a hidden label, a combo's typed list, a
// relation field's field, a relation set's name, a new element ID (one in use refused), the
// back of the order, and a group aligned. After Close, Quit and a new start the record pane
// and the file show it.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "data/record_relations.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "platform/ui/menu.h"
#include "startup/font_settings.h"

namespace {

class PanelSession : public UserSession {
protected:
    // The first form: its name field, then a text field, a label, a combo, a relation field
    // onto the form itself and a multi-record list.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("panel.zym"));
        FormDef& form = Model().Forms[0];
        nameElement = form.Elements[0].Name;
        const int32_t nameField = form.Elements[0].ID;
        const auto add = [&](int16_t kind, const QString& name, int32_t left, int32_t top,
                             std::initializer_list<std::pair<const char*, const char*>> pars) {
            int32_t first = 0;
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, kind);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = name;
            el.Left = left;
            el.Top = top;
            el.Width = 1800;
            el.Height = 400;
            for (const auto& [k, v] : pars)
                SetPar(el.Params, QLatin1String(k), QLatin1String(v));
            ++form.ElementCount;
            return el.ID;
        };
        phoneID = add(kElementText, QStringLiteral("Phone"), 300, 1200, {{"ttype", "0"}});
        form.Elements[static_cast<size_t>(form.ElementCount - 1)].HorizontalFit =
            ScalingModeOfButtons(false, false, false);
        add(kElementLabel, QStringLiteral("Hint"), 2400, 1200, {});
        add(kElementCombo, QStringLiteral("Colour"), 300, 1900, {{"combo_type", "0"}});
        add(kElementButtonField, QStringLiteral("Partner"), 2400, 1900,
            {{"doing", "3"}, {"rel_rectype", QByteArray::number(form.ID).constData()}});
        add(kElementMultiRecord, QStringLiteral("Orders"), 300, 2700,
            {{"rel_rectype", QByteArray::number(form.ID).constData()}, {"link_id", "0"}});
        form.Width = std::max(form.Width, 6000);
        form.Height = std::max(form.Height, 4200);
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}}});
        CloseMadeDatabase();
        return path;
    }
    static int16_t IndexOf(const QString& name)
    {
        const FormDef& form = Model().Forms[0];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == name)
                return e;
        return -1;
    }
    static ElementDef& Named(const QString& name)
    {
        return Model().Forms[0].Elements[static_cast<size_t>(IndexOf(name))];
    }
    static void ClickElement(DesignerForm& w, const QString& name)
    {
        const ElementDef el = Named(name);
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump(1);
    }
    static void ShowRow(DesignerForm& w, int row)
    {
        uitest::ClickCell(w.ElPropList2, row, 2);
        uitest::Pump(1);
    }
    // The field chooser answered with the row that shows the text, or its text mode with
    // the text.
    static void AnswerChooserRow(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& window) {
            auto& f = static_cast<SelectFieldForm&>(window);
            EXPECT_TRUE(ClickRowWith(f.lv2, text)) << text.toStdString();
            uitest::Click(f.OkButt);
        });
    }
    static void AnswerChooserText(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& window) {
            auto& f = static_cast<SelectFieldForm&>(window);
            f.ListText.SetText(text);
            uitest::Click(f.OkButt);
        });
    }

    QString nameElement;
    int32_t phoneID = 0;
};

TEST_F(PanelSession, ThePanelGivesTheFormItsLookAndBehaviour)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    // The system's colour and font dialogs, answered as the user would.
    bool colourAnswered = true;
    FontSettings().ColourDialog = [&](uint32_t& colour) {
        colour = 0x00C0FF;
        return colourAnswered;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Name = QStringLiteral("Serif");
        font.Size = 14;
        font.Bold = true;
        return true;
    };
    bool shown = false;
    int32_t newID = 0;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();

        // The text field: a back colour chosen, a fore colour cancelled.
        ClickElement(w, QStringLiteral("Phone"));
        ASSERT_EQ(Designer().EdKindNow, kElementText);
        ShowRow(w, kRowComm);
        const int32_t fore = Named(QStringLiteral("Phone")).ForeColor;
        uitest::Click(w.ColPic1);
        EXPECT_EQ(Named(QStringLiteral("Phone")).BackColor, 0x00C0FF);
        colourAnswered = false;
        uitest::Click(w.ColPic2);
        EXPECT_EQ(Named(QStringLiteral("Phone")).ForeColor, fore);
        EXPECT_EQ(static_cast<int32_t>(w.ColPic2.BackColor()), fore);
        uitest::Capture(w, QStringLiteral("panel_style_page"));
        // Font, border and alignment from the element menu.
        uitest::Click(w.mnuEpFont);
        EXPECT_TRUE(Named(QStringLiteral("Phone")).Font.Bold);
        EXPECT_EQ(w.FontLab.Caption(), FontDisplayText(Named(QStringLiteral("Phone")).Font));
        uitest::Click(w.mnuEpBorder2(2));
        EXPECT_EQ(Named(QStringLiteral("Phone")).BorderStyle, 2);
        EXPECT_EQ(w.BorderCombo.ListIndex(), 2);
        uitest::Click(w.mnuEpTextA2(1));
        EXPECT_EQ(Named(QStringLiteral("Phone")).Alignment, 1);
        // Two scaling toggles fixed: the left and the right margin.
        ShowRow(w, kRowScal);
        uitest::Click(w.ScButt(0));
        uitest::Click(w.ScButt(2));
        EXPECT_EQ(w.ScButt(0).Caption(), GetText(182, 1));
        EXPECT_EQ(Named(QStringLiteral("Phone")).HorizontalFit, ScalingModeOfButtons(true, false, true));
        // Its change event runs a script.
        ShowRow(w, kRowOnChange);
        uitest::ChooseItem(w.ocCombo(0), 1);
        EXPECT_TRUE(w.ocButt(0).Enabled());
        EXPECT_EQ(GetPar(Named(QStringLiteral("Phone")).Params, "onchange_use"), "1");
        uitest::Capture(w, QStringLiteral("panel_events_page"));

        // A new ID: one in use is refused, a free one taken, and the values' note told.
        w.WEKedId.SetVisible(true);
        const int32_t hintID = Named(QStringLiteral("Hint")).ID;
        AnswerInput(QString::number(hintID));
        uitest::Click(w.WEKedId);
        EXPECT_EQ(Named(QStringLiteral("Phone")).ID, phoneID);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, ReplaceStar(GetText(5495, 2), QString::number(hintID)));
        for (const char* refused : {"abc", "0", "-5"}) {
            AnswerInput(QLatin1String(refused));
            uitest::Click(w.WEKedId);
            EXPECT_EQ(Named(QStringLiteral("Phone")).ID, phoneID) << refused;
        }
        newID = Model().Forms[0].NextElementID + 100;
        AnswerInput(QString::number(newID));
        uitest::Click(w.WEKedId);
        EXPECT_EQ(Model().Forms[0].Elements[static_cast<size_t>(IndexOf(QStringLiteral("Phone")))].ID, newID);
        EXPECT_EQ(w.WEKedId.Caption(), QStringLiteral("ID: ") + QString::number(newID));
        EXPECT_GT(Model().Forms[0].NextElementID, newID);
        w.WEKedId.SetVisible(false);
        // The next choice stores the panel under the new ID, not the old.
        ClickElement(w, QStringLiteral("Hint"));
        EXPECT_EQ(Named(QStringLiteral("Phone")).BackColor, 0x00C0FF);

        // The label is hidden.
        ShowRow(w, kRowRules);
        uitest::ChooseItem(w.evCombo(0), 1);
        EXPECT_FALSE(w.evButt(0).Enabled());
        EXPECT_EQ(w.evButt(0).Caption(), GetText(2640, 0));
        uitest::Capture(w, QStringLiteral("panel_rules_page"));
        ClickElement(w, QStringLiteral("Colour"));
        EXPECT_EQ(GetPar(Named(QStringLiteral("Hint")).Params, "visible_i"), "1");
        // It goes to the back.
        ClickElement(w, QStringLiteral("Hint"));
        uitest::Click(w.mnuOrder2(1));
        EXPECT_TRUE(GetPar(Model().Forms[0].Params, "zorder")
                        .endsWith(QString::number(Named(QStringLiteral("Hint")).ID)));

        // The combo's list typed in the long-text editor.
        ClickElement(w, QStringLiteral("Colour"));
        ShowRow(w, kRowSpec);
        AnswerChooserText(QStringLiteral("red\r\ngreen\r\nblue"));
        uitest::Click(w.CEditList);
        EXPECT_EQ(GetPar(Named(QStringLiteral("Colour")).Params, "liststr"), "red\r\ngreen\r\nblue");

        // The relation field shows the text field of the related form.
        ClickElement(w, QStringLiteral("Partner"));
        ShowRow(w, kRowSpec);
        AnswerChooserRow(QStringLiteral("Phone"));
        uitest::Click(w.BButt(1));
        EXPECT_EQ(GetPar(Named(QStringLiteral("Partner")).Params, "rel_recfield"), QString::number(newID));

        // The multi-record list's relation set: set 3, named.
        ClickElement(w, QStringLiteral("Orders"));
        ShowRow(w, kRowSpec);
        AnswerChooserRow(GetText(1453, 3));
        AnswerInput(QStringLiteral("Suppliers"));
        uitest::Click(w.RelSetLab);
        EXPECT_EQ(GetPar(Named(QStringLiteral("Orders")).Params, "link_id"), "3");
        EXPECT_EQ(w.RelSetLab.Caption(), "Suppliers");

        // Three elements in a group, aligned left, top and to one width.
        std::vector<ElementDef> group;
        for (const char* name : {"Hint", "Colour", "Partner"})
            group.push_back(Named(QLatin1String(name)));
        SelectElements(group);
        ASSERT_TRUE(w.msSelPic.Visible());
        const int32_t left = Designer().EdBoxLeft;
        const int32_t top = Designer().EdBoxTop;
        const int32_t width = Designer().EdBoxRight - Designer().EdBoxLeft;
        uitest::Capture(w, QStringLiteral("panel_group_page"));
        uitest::Click(w.AlignButt2(0));
        uitest::Click(w.AlignButt2(4));
        uitest::Click(w.AlignButt2(2));
        for (const char* name : {"Hint", "Colour", "Partner"}) {
            const ElementDef& el = Named(QLatin1String(name));
            EXPECT_EQ(el.Left, left) << name;
            EXPECT_EQ(el.Top, top) << name;
            EXPECT_EQ(el.Width, width) << name;
        }
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    const ElementDef& phone = Named(QStringLiteral("Phone"));
    EXPECT_EQ(phone.ID, newID);
    EXPECT_EQ(phone.BackColor, 0x00C0FF);
    EXPECT_EQ(phone.BorderStyle, 2);
    EXPECT_EQ(phone.Alignment, 1);
    EXPECT_TRUE(phone.Font.Bold);
    EXPECT_EQ(GetPar(phone.Params, "onchange_use"), "1");
    ui::Control* box = FieldControl(QStringLiteral("Phone"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BackColor(), static_cast<ui::Color>(0x00C0FF));
    EXPECT_TRUE(box->Widget()->font().bold());
    EXPECT_EQ(box->Widget()->font().pointSize(), 14);
    auto* text = dynamic_cast<ui::TextBox*>(box);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Alignment(), 1);
    ui::Control* hint = FieldControl(QStringLiteral("Hint"));
    EXPECT_TRUE(hint == nullptr || !hint->Visible());
    auto* combo = dynamic_cast<ui::ComboBox*>(FieldControl(QStringLiteral("Colour")));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->ListCount(); ++i)
        items << combo->List(i);
    for (const char* item : {"red", "green", "blue"})
        EXPECT_TRUE(items.contains(QLatin1String(item))) << items.join(',').toStdString();
    EXPECT_EQ(GetRelSetName(Model().Forms[0].ID, Model().Forms[0].ID, 3), "Suppliers");
    Look(QStringLiteral("panel_after_restart"));
}

}  // namespace
