// A user designs forms: the designer opened from the Editor menu over a database of three
// forms, each form clicked in the tree, an element and the empty surface clicked, a form
// node right-clicked, the designer closed, and the main window shows its record again. And
// the program ended while the designer shows a form: the form's elements reach the file in
// their tab order. A record window's button opens the designer over it: after fields were
// deleted, renamed and added, what is typed into the window reaches the field its box shows.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "platform/ui/menu.h"
#include "engine/records/record_fields.h"
#include "engine/model/form_lookups.h"
#include "support/action_text.h"
#include "windows/records/record_form.h"
#include "windows/render/element_controls.h"

#include <algorithm>
#include <cmath>

namespace {

class DesignerSession : public UserSession {
protected:
    // The club of the user session with two more forms: "Visits" on two sheets, and "Tasks"
    // whose three fields stand in the list against their tab order.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("design.zym"));
        ModelState& m = Model();
        FormDef& first = m.Forms[0];
        name = first.Elements[0].Name;
        const int32_t nameField = first.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), first.ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});

        int32_t visits = m.DatabaseNow.FormCount;
        CreateDefaultForms(visits);
        ++m.DatabaseNow.FormCount;
        FormDef& v = m.Forms[visits];
        v.Name = QStringLiteral("Visits");
        InitSheetEntry(v, 0);
        InitSheetEntry(v, 1);
        v.SheetCount = 2;
        InitFormFields(visits, 1, kElementFlag);
        v.ElementCount = 2;
        v.Elements[1].Name = QStringLiteral("Paid");
        v.Elements[1].Top = 1200;
        v.Elements[1].SheetID = v.Sheets[1].ID;

        int32_t tasks = m.DatabaseNow.FormCount;
        CreateDefaultForms(tasks);
        ++m.DatabaseNow.FormCount;
        FormDef& t = m.Forms[tasks];
        t.Name = QStringLiteral("Tasks");
        for (int16_t e = 1; e < 3; ++e)
            InitFormFields(tasks, e, kElementText);
        t.ElementCount = 3;
        const char* names[] = {"Third", "First", "Second"};
        const char* tabs[] = {"2", "0", "1"};
        for (int e = 0; e < 3; ++e) {
            ElementDef& el = t.Elements[static_cast<size_t>(e)];
            el.Name = QString::fromLatin1(names[e]);
            el.Top = 300 + 500 * e;
            SetPar(el.Params, QStringLiteral("tabo"), QString::fromLatin1(tabs[e]));
        }
        CloseMadeDatabase();
        return path;
    }

    // The grid option on, as the user left it in the options file.
    void GridOptionOn()
    {
        UseProgramFolder();
        ReadOptionsIni();
        Options().GridSnap = true;
        Options().GridX = 120;
        Options().GridY = 120;
        SaveOptionsIni();
        ResetAll();
        Hooks();
    }

    static QStringList ElementNames(const FormDef& form)
    {
        QStringList names;
        for (int16_t e = 0; e < form.ElementCount; ++e)
            names << form.Elements[static_cast<size_t>(e)].Name;
        return names;
    }

    QString name;
};

TEST_F(DesignerSession, TheEditorMenuOpensTheDesignerAndClosingShowsTheRecordAgain)
{
    const QString path = MakeFixture();
    GridOptionOn();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));

    bool shown = false;
    QStringList forms;
    QStringList popupItems;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        EXPECT_TRUE(w.mnuGrid.Checked());
        for (int i = 0; i < 3; ++i) {
            uitest::ClickNode(w.FormsList, QStringLiteral("form") + QString::number(i));
            uitest::Pump();
            forms << (w.Host.FormFormI == i ? Model().Forms[i].Name : QStringLiteral("?"));
            EXPECT_EQ(Designer().EdKindNow, kElementForm) << i;
        }
        uitest::Capture(w, QStringLiteral("designer_grid"));
        // The text field of the first form, then the empty surface.
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        const ElementDef& field = Model().Forms[0].Elements[0];
        uitest::ClickAt(w.Host.MainPic, field.Left + 60, field.Top + 60);
        EXPECT_EQ(Designer().EdKindNow, field.Kind);
        EXPECT_EQ(Designer().EdElementIndexNow, 0);
        EXPECT_TRUE(w.SelPic(0).Visible());
        uitest::Capture(w, QStringLiteral("designer_handles"));
        uitest::ClickAt(w.Host.MainPic, Model().Forms[0].Width - 100, Model().Forms[0].Height - 100);
        EXPECT_EQ(Designer().EdKindNow, kElementForm);
        // A right click on the second form's node lays that form out and offers its commands.
        ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* item : menu.Items())
                if (item->Visible())
                    popupItems << item->Caption();
            return nullptr;
        });
        const QPointF at = uitest::NodePoint(w.FormsList, QStringLiteral("form1"));
        uitest::ClickAt(w.FormsList, at.x(), at.y(), ui::vbRightButton);
        ui::SetPopupChooser(nullptr);
        EXPECT_EQ(w.Host.FormFormI, 1);
        // The smallest window keeps its surface frame.
        w.SetWindowState(ui::vbNormal);
        w.Move(w.Left(), w.Top(), 1500, 1500);
        uitest::Pump();
        EXPECT_GE(w.Host.BackPic.Width(), 300);
        EXPECT_GE(w.Host.BackPic.Height(), 300);
        uitest::Capture(w, QStringLiteral("designer_smallest"));
        w.Move(w.Left(), w.Top(), DesignerForm::kDesignWidth, DesignerForm::kDesignHeight);
        uitest::Pump();
        for (ui::Menu* menu : {&w.mnuForms, &w.mnuFrEdit, &w.mnuEditOpt}) {
            QMenu* shown = menu->SubMenu();
            shown->popup(w.Widget()->mapToGlobal(QPoint(40, 40)));
            uitest::Pump();
            uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/designer_menu_") + menu->Name() +
                                         QStringLiteral(".png"));
            shown->hide();
        }
        uitest::Click(w.mnuDBMode);
    });
    // The menu bar offers the Editor menu, and its first entry opens the designer.
    ASSERT_TRUE(MainWindow().mnuMod.Visible() && MainWindow().mnuMod.Enabled());
    ASSERT_TRUE(MainWindow().mnuDesigner(0).Visible() && MainWindow().mnuDesigner(0).Enabled());
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    EXPECT_EQ(forms, QStringList({Model().Forms[0].Name, "Visits", "Tasks"}));
    EXPECT_EQ(popupItems, QStringList({GetText(75, 2), GetText(75, 3)}));
    EXPECT_FALSE(DesignerWindow().Visible());
    EXPECT_EQ(FieldText(name), "Bob");
    Look(QStringLiteral("designer_closed_main"));
    ExpectQuietSession();
}

TEST_F(DesignerSession, EndingTheProgramWhileDesigningStoresTheTabOrder)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form2"));
        EXPECT_EQ(ElementNames(Model().Forms[2]), QStringList({"Third", "First", "Second"}));
        // The main window's Quit, as the program's end reaches it while the designer shows.
        uitest::Click(MainWindow().mnuQuit(3));
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    ASSERT_TRUE(Start(path));
    EXPECT_EQ(ElementNames(Model().Forms[2]), QStringList({"First", "Second", "Third"}));
}

// A found record opened in its own window, whose button opens the form designer: there the
// user deletes the town field, renames the phone field and adds a mail field; back in the
// window, typed values go into the fields whose boxes show them, and the file keeps them.
TEST_F(DesignerSession, FieldsChangedInTheDesignerOverAnOpenRecordWindowTakeWhatIsTypedThere)
{
    const QString path = CreateDatabase(QStringLiteral("window.zym"));
    const int32_t town = AddTextField(QStringLiteral("Town"), 0);
    const int32_t phone = AddTextField(QStringLiteral("Phone"), 0);
    AddButton(0, QStringLiteral("Design"),
              ScriptOfActions({Act(QStringLiteral("design"), {QStringLiteral("de1")})}));
    const FormDef& form = Model().Forms[0];
    name = form.Elements[0].Name;
    const int32_t nameField = form.Elements[0].ID;
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
               {{{nameField, QStringLiteral("Ann")}},
                {{nameField, QStringLiteral("Bob")},
                 {town, QStringLiteral("Oslo")},
                 {phone, QStringLiteral("111")}}});
    SetPar(Model().DatabaseNow.Params, QStringLiteral("find_records_action"), QStringLiteral("1"));
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
    ASSERT_TRUE(FindWithDialog(QStringLiteral("Bob")));
    int32_t mail = 0;
    bool designed = false, closed = false;
    // The shown box of a text field that stands at the height.
    const auto boxAt = [](RecordForm& record, double top) -> ui::TextBox* {
        for (int i : record.Host.SomeText.Indexes()) {
            ui::TextBox& b = record.Host.SomeText(i);
            if (b.Visible() && std::abs(b.Top() - top) < 1)
                return &b;
        }
        return nullptr;
    };
    WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
        auto& record = static_cast<RecordForm&>(window);
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& shown) {
            auto& w = static_cast<DesignerForm&>(shown);
            designed = true;
            const auto element = [](int32_t id) {
                return Model().Forms[0].Elements[size_t(GetElementIndex(id, Model().Forms[0]))];
            };
            uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
            uitest::Pump();
            const ElementDef t = element(town);
            uitest::ClickAt(w.Host.MainPic, t.Left + 60, t.Top + 60);
            ASSERT_EQ(Designer().EdElementIndexNow, GetElementIndex(town, Model().Forms[0]));
            answers = {kMsgOk};
            for (int b = 0; b <= 6; ++b)
                if (ui::ToolbarButton* del = w.EditorBar(b).Button(QStringLiteral("del")))
                    uitest::Click(*del);
            uitest::Pump();
            ASSERT_LT(GetElementIndex(town, Model().Forms[0]), 0);
            const ElementDef p = element(phone);
            uitest::ClickAt(w.Host.MainPic, p.Left + 60, p.Top + 60);
            uitest::Focus(w.NameTxt);
            uitest::PressKey(w.NameTxt, 'A', kCtrl);
            uitest::Type(w.NameTxt, QStringLiteral("Mobile"));
            uitest::Pump();
            EXPECT_EQ(element(phone).Name, QStringLiteral("Mobile"));
            AnswerInput(QStringLiteral("Mail"));
            for (int b = 0; b <= 6; ++b)
                if (ui::ToolbarButton* add = w.EditorBar(b).Button(QStringLiteral("elma0")))
                    uitest::Click(*add);
            uitest::ClickAt(w.Host.MainPic, 300, p.Top + 900);
            uitest::Pump();
            const FormDef& f = Model().Forms[0];
            for (int16_t e = 0; e < f.ElementCount; ++e)
                if (f.Elements[size_t(e)].Name == QLatin1String("Mail"))
                    mail = f.Elements[size_t(e)].ID;
            EXPECT_NE(mail, 0);
            uitest::Click(w.mnuDBMode);
        });
        const FormDef& now = Model().Forms[0];
        ui::CommandButton* design = nullptr;
        for (int16_t e = 0; e < now.ElementCount; ++e)
            if (now.Elements[size_t(e)].Name == QLatin1String("Design"))
                design = dynamic_cast<ui::CommandButton*>(GetElementControl(record.Host, e));
        ASSERT_TRUE(design);
        // The phone's box stands lowest of the three, the name's highest; the name is typed
        // into before the designer opens.
        double phoneTop = 0;
        ui::TextBox* nameBox = nullptr;
        for (int i : record.Host.SomeText.Indexes())
            if (ui::TextBox& b = record.Host.SomeText(i); b.Visible()) {
                phoneTop = std::max(phoneTop, b.Top());
                if (!nameBox || b.Top() < nameBox->Top())
                    nameBox = &b;
            }
        ASSERT_TRUE(nameBox);
        uitest::Focus(*nameBox);
        uitest::PressKey(*nameBox, kKeyEnd);
        uitest::Type(*nameBox, QStringLiteral(" Jr"));
        uitest::Click(*design);
        uitest::Pump();
        ASSERT_TRUE(designed);
        // The phone's box, where it stood, as the user finds it under its new name.
        ui::TextBox* box = boxAt(record, phoneTop);
        ASSERT_TRUE(box);
        uitest::Capture(record, QStringLiteral("designer_over_record_window"));
        uitest::Focus(*box);
        uitest::PressKey(*box, 'A', kCtrl);
        uitest::Type(*box, QStringLiteral("555"));
        uitest::PressKey(*box, kKeyTab);
        uitest::Click(record.OkButt);
        closed = !record.Visible();
        if (!closed)
            CloseAsTheUser(record);
    });
    FindForm& find = FindDialog();
    uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
    ASSERT_TRUE(WaitFor([&] { return closed; }));
    uitest::CloseBox(find);
    ASSERT_TRUE(designed);
    messages.clear();
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob Jr"), name));
    EXPECT_EQ(zqGetData(Model().RecordNow, phone), QStringLiteral("555"));
    EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QStringLiteral("Bob Jr"));
    EXPECT_EQ(zqGetData(Model().RecordNow, mail), QString());
}

}  // namespace
