// A user gives a form a sheet, the keyboard order left to right and a popup command of its
// own in the designer, through its pages' buttons and the input dialog; after the designer
// closes and the program starts again, the file holds them.
#include "user_session.h"

#include "common/param_string.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"

namespace {

class DesignerFormsSession : public UserSession {
protected:
    // A first form with a record, and "Tasks" of three text fields at (Left, Top) (900, 100),
    // (100, 500) and (100, 100).
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("forms.zym"));
        ModelState& m = Model();
        const int32_t nameField = m.Forms[0].Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), m.Forms[0].ID,
                   {{{nameField, QStringLiteral("Ann")}}});
        int32_t tasks = m.DatabaseNow.FormCount;
        CreateDefaultForms(tasks);
        ++m.DatabaseNow.FormCount;
        FormDef& t = m.Forms[tasks];
        t.Name = QStringLiteral("Tasks");
        for (int16_t e = 1; e < 3; ++e)
            InitFormFields(tasks, e, kElementText);
        t.ElementCount = 3;
        const int places[3][2] = {{900, 100}, {100, 500}, {100, 100}};
        const char* names[] = {"Right", "Below", "First"};
        for (int e = 0; e < 3; ++e) {
            ElementDef& el = t.Elements[static_cast<size_t>(e)];
            el.Name = QString::fromLatin1(names[e]);
            el.Left = places[e][0];
            el.Top = places[e][1];
        }
        CloseMadeDatabase();
        return path;
    }
};

TEST_F(DesignerFormsSession, ASheetTheTabOrderAndAPopupCommandReachTheFile)
{
    const ScriptEditorsLeft scriptsLeft;
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    QStringList order;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form1"));
        uitest::Pump();
        // The sheets page: a second sheet.
        w.ElPropList.SetSelectedItem(w.ElPropList.Item(QStringLiteral("pos")));
        AnswerInput(QStringLiteral("Notes"));
        uitest::Click(w.tabAddButt);
        uitest::Pump();
        EXPECT_EQ(Model().Forms[1].SheetCount, 2);
        uitest::Capture(w, QStringLiteral("session_sheet_page"));
        // The tab order along the rows.
        uitest::Click(w.tabOrdButt(3));
        for (int i = 0; i < w.TabOrdList.ListCount(); ++i)
            order << Model().Forms[1].Elements[static_cast<size_t>(w.TabOrdList.ItemData(i))].Name;
        // A popup command of the form's own.
        AnswerInput(QStringLiteral("Mark done"));
        uitest::Click(*w.FormPopupButts.Button(QStringLiteral("add")));
        uitest::Pump();
        EXPECT_EQ(w.FormPopupMenuList.ListCount(), 1);
        uitest::Click(w.FormPopupMenuOneTimeCheck);
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    EXPECT_EQ(order, QStringList({"First", "Right", "Below"}));
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const FormDef* tasks = nullptr;
    for (int i = 0; i < Model().DatabaseNow.FormCount; ++i)
        if (Model().Forms[i].Name == QLatin1String("Tasks"))
            tasks = &Model().Forms[i];
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->SheetCount, 2);
    EXPECT_EQ(tasks->Sheets[1].Name, "Notes");
    EXPECT_EQ(GetParLong(tasks->Params, "pmenu_n"), 1);
    EXPECT_EQ(GetPar(tasks->Params, "pmenu_0_name"), "Mark done");
    EXPECT_EQ(GetPar(tasks->Params, "pmenu_0_one_time"), "1");
    QStringList byTab;
    for (int want = 0; want < 3; ++want)
        for (int e = 0; e < tasks->ElementCount; ++e)
            if (GetParLong(tasks->Elements[static_cast<size_t>(e)].Params, "tabo") == want)
                byTab << tasks->Elements[static_cast<size_t>(e)].Name;
    EXPECT_EQ(byTab, QStringList({"First", "Right", "Below"}));
}

}  // namespace
