// A user designs forms: the designer opened from the Editor menu over a database of three
// forms, each form clicked in the tree, an element and the empty surface clicked, a form
// node right-clicked, the designer closed, and the main window shows its record again. And
// the program ended while the designer shows a form: the form's elements reach the file in
// their tab order.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "platform/ui/menu.h"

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

}  // namespace
