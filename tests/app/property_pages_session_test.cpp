// A user sets the properties of a form's elements in the designer: a database with one
// element of every kind, each element and the form clicked on the surface and every row of
// the property list chosen; a new name typed for an element and for the form, a tool tip and
// a list's items. After the designer closed and the program started again the record pane
// shows them, and the event switches in the file are those the database was made with.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "platform/ui/menu.h"

#include <map>

namespace {

class PropertyPagesSession : public UserSession {
protected:
    static constexpr int kKinds = kLastElementKind + 1;

    // The first form with one element of each kind after its own name field, in a row each,
    // each with its event switches set as the file keeps them.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("kinds.zym"));
        ModelState& m = Model();
        FormDef& form = m.Forms[0];
        name = form.Elements[0].Name;
        nameID = form.Elements[0].ID;
        int32_t first = 0;
        for (int16_t kind = 0; kind < kKinds; ++kind) {
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, kind);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QStringLiteral("Kind%1").arg(kind);
            el.Left = 120 + (kind % 3) * 2400;
            el.Top = 900 + (kind / 3) * 700;
            el.Width = 2000;
            el.Height = 500;
            SetPar(el.Params, QStringLiteral("onchange_use"), QStringLiteral("0"));
            SetPar(el.Params, QStringLiteral("onevent_use1"), QStringLiteral("-1"));
            SetPar(el.Params, QStringLiteral("onevent_use2"), QStringLiteral("0"));
            if (kind == kElementList)
                SetPar(el.Params, QStringLiteral("liststr"), QStringLiteral("one"));
            if (kind == kElementButtonField) {
                SetPar(el.Params, QStringLiteral("doing"), QStringLiteral("3"));
                SetPar(el.Params, QStringLiteral("rel_rectype"), QStringLiteral("999"));
            }
            ++form.ElementCount;
        }
        form.Width = std::max(form.Width, 7500);
        form.Height = std::max(form.Height, 5000);
        const int32_t nameField = form.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}}});
        CloseMadeDatabase();
        return path;
    }
    // The added element of the kind (the form's own name field is left out).
    int16_t IndexOfKind(int16_t kind) const
    {
        const FormDef& form = Model().Forms[0];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Kind == kind &&
                form.Elements[static_cast<size_t>(e)].ID != nameID)
                return e;
        return -1;
    }
    // The event switches of the added elements by element ID: closing the designer puts
    // the elements in their tab order.
    QString Switches() const
    {
        std::map<int32_t, QString> byID;
        const FormDef& form = Model().Forms[0];
        for (int16_t e = 0; e < form.ElementCount; ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            if (el.ID == nameID)
                continue;
            const QString& p = el.Params;
            byID[el.ID] =
                GetPar(p, "onchange_use") + "/" + GetPar(p, "onevent_use1") + "/" + GetPar(p, "onevent_use2");
        }
        QStringList out;
        for (const auto& [id, switches] : byID)
            out << QString::number(id) + ":" + switches;
        return out.join(' ');
    }
    int32_t nameID = 0;
    QString name;
};

TEST_F(PropertyPagesSession, EveryElementShowsItsPagesAndTheEditsReachTheFile)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    const QString before = Switches();
    bool shown = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        for (int16_t kind = 0; kind < kKinds; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            const int16_t e = IndexOfKind(kind);
            ASSERT_GE(e, 0);
            const ElementDef el = Model().Forms[0].Elements[static_cast<size_t>(e)];
            // A click on an image field opens its picture-import page, which the user closes.
            WindowsShownWhile([&] { uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60); });
            uitest::Pump(1);
            ASSERT_EQ(Designer().EdKindNow, kind);
            EXPECT_EQ(w.NameTxt.Text(), el.Name);
            // The rows greyed as the kind's pages say, on both lists.
            const PropertyPages expected = FillPages(0, e);
            for (const PropertyRow& row : expected.Rows)
                EXPECT_EQ(w.ElPropList.Item(row.Key)->Ghosted(), row.Greyed) << row.Key.toStdString();
            for (int r = 0; r < kPropertyRowCount; ++r) {
                uitest::ClickCell(w.ElPropList2, r, 2);
                uitest::Pump(1);
                EXPECT_EQ(w.ElPropList.SelectedItem()->Key(), PropertyRowKey(r));
                EXPECT_EQ(w.GhFrame.Visible(), expected.Rows[static_cast<size_t>(r)].Greyed) << r;
                if (r == kRowSpec &&
                    (kind == kElementText || kind == kElementButtonField || kind == kElementMultiRecord))
                    uitest::Capture(w, QStringLiteral("props_kind%1").arg(kind));
                if (r == kRowComm && kind == kElementHtml)
                    uitest::Capture(w, QStringLiteral("props_greyed_row"));
            }
            // The kind's own page shows what is stored.
            uitest::ClickCell(w.ElPropList2, 0, 2);
            if (kind == kElementList)
                EXPECT_EQ(w.PText1.Text(), "one");
            if (kind == kElementButtonField)
                EXPECT_EQ(w.BButt(1).Caption(), "???");
        }
        // The form: its pages, a greyed row.
        uitest::ClickAt(w.Host.MainPic, Model().Forms[0].Width - 100, Model().Forms[0].Height - 100);
        EXPECT_EQ(Designer().EdKindNow, kElementForm);
        EXPECT_TRUE(w.ElPropList.Item("rules")->Ghosted());
        uitest::ClickCell(w.ElPropList2, 0, 2);
        uitest::Capture(w, QStringLiteral("props_form"));

        // A new name for the list, letter by letter: its control follows at each key.
        const int16_t list = IndexOfKind(kElementList);
        const ElementDef& listEl = Model().Forms[0].Elements[static_cast<size_t>(list)];
        // A click on an image field opens its picture-import page, which the user closes.
        WindowsShownWhile([&] { uitest::ClickAt(w.Host.MainPic, listEl.Left + 60, listEl.Top + 60); });
        w.NameTxt.SetText(QString());
        uitest::Type(w.NameTxt, QStringLiteral("Co"));
        EXPECT_EQ(Model().Forms[0].Elements[static_cast<size_t>(list)].Name, "Co");
        uitest::Type(w.NameTxt, QStringLiteral("lours"));
        EXPECT_EQ(Model().Forms[0].Elements[static_cast<size_t>(list)].Name, "Colours");
        // Its items and tool tip.
        w.PText1.SetText(QStringLiteral("red\r\ngreen"));
        w.LText1(0).SetText(QStringLiteral("Pick one"));
        // The form's new name shows in the tree at each key.
        uitest::ClickAt(w.Host.MainPic, Model().Forms[0].Width - 100, Model().Forms[0].Height - 100);
        w.NameTxt.SetText(QStringLiteral("Club"));
        uitest::Type(w.NameTxt, QStringLiteral("s"));
        EXPECT_EQ(w.FormsList.Node(QStringLiteral("form0"))->Text(), "Clubs");
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    EXPECT_EQ(Model().Forms[0].Name, "Clubs");
    ui::Control* colours = FieldControl(QStringLiteral("Colours"));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->ToolTipText(), "Pick one");
    EXPECT_EQ(
        GetPar(Model().Forms[0].Elements[static_cast<size_t>(IndexOfKind(kElementList))].Params, "liststr"),
        "red\r\ngreen");
    EXPECT_EQ(Model().Forms[0].Elements[static_cast<size_t>(IndexOfKind(kElementList))].Name, "Colours");
    EXPECT_EQ(Switches().toStdString(), before.toStdString());
    Look(QStringLiteral("props_after_restart"));
}

}  // namespace
