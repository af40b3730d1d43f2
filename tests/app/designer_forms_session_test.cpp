// A user gives a form a sheet, the keyboard order left to right and a popup command of its
// own in the designer, through its pages' buttons and the input dialog; after the designer
// closes and the program starts again, the file holds them. A form moved up or down while
// one of its fields is selected leaves the fields of the form it passes as they were.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "platform/ui/dialogs.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"

#include <map>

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
    // The designer on the form "Tasks", its sheets page showing a second sheet "Notes" added by
    // the user.
    static void AddNotesSheet(DesignerForm& w)
    {
        uitest::ClickNode(w.FormsList, QStringLiteral("form1"));
        uitest::Pump();
        w.ElPropList.SetSelectedItem(w.ElPropList.Item(QStringLiteral("pos")));
        AnswerInput(QStringLiteral("Notes"));
        uitest::Click(w.tabAddButt);
        uitest::Pump();
    }
    static const FormDef* FormNamed(const QString& name)
    {
        for (int i = 0; i < Model().DatabaseNow.FormCount; ++i)
            if (Model().Forms[i].Name == name)
                return &Model().Forms[i];
        return nullptr;
    }
    // Each form's named elements by form name and ID: name, kind and value type.
    static std::map<std::pair<QString, int32_t>, QString> FieldsByForm()
    {
        std::map<std::pair<QString, int32_t>, QString> fields;
        for (int f = 0; f < Model().DatabaseNow.FormCount; ++f)
            for (const ElementDef& el : Model().Forms[f].Elements)
                if (el.Kind >= 0 && !el.Name.isEmpty())
                    fields[{Model().Forms[f].Name, el.ID}] = el.Name + QLatin1Char('/') +
                                                             QString::number(el.Kind) + QLatin1Char('/') +
                                                             GetPar(el.Params, QStringLiteral("ttype"));
        return fields;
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
        // The sheets page: a second sheet.
        AddNotesSheet(w);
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
    const FormDef* tasks = FormNamed(QStringLiteral("Tasks"));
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

// The sheets page's name button opens the properties of the sheet chosen in its list: the
// second sheet renamed and given a colour of its own, and after the designer closes and the
// program starts again the file holds them for that sheet, the first sheet as it was.
TEST_F(DesignerFormsSession, TheSheetNameButtonEditsTheChosenSheet)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x00336699;
        return true;
    });
    bool designer = false, sheetPage = false;
    QString caption;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        designer = true;
        AddNotesSheet(w);
        ASSERT_TRUE(ClickRowWith(w.tabList2(0), QStringLiteral("Notes")));
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& d) {
            auto& f = static_cast<OptionsForm&>(d);
            OptionsPages& p = f.Pages();
            sheetPage = true;
            caption = f.Caption();
            EXPECT_EQ(p.SheetPropText.Text(), QStringLiteral("Notes"));
            uitest::Focus(p.SheetPropText);
            uitest::PressKey(p.SheetPropText, 'A', kCtrl);
            uitest::Type(p.SheetPropText, QStringLiteral("Remarks"));
            uitest::Click(p.SheetPropCheck0);
            uitest::Click(p.SheetPropPic);
            uitest::Capture(f, QStringLiteral("designer_sheet_properties"));
            uitest::Click(f.OkButt);
        });
        uitest::Click(w.tabNameButt);
        uitest::Pump();
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ui::SetColorDialogAnswerer({});
    ASSERT_TRUE(designer);
    EXPECT_TRUE(sheetPage) << "the name button opened nothing";
    EXPECT_EQ(caption, ReplaceStar(GetText(5600, 0), QStringLiteral("Notes")));
    ASSERT_TRUE(QuitAndStartAgain(path));
    const FormDef* tasks = FormNamed(QStringLiteral("Tasks"));
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->SheetCount, 2);
    EXPECT_EQ(tasks->Sheets[0].Name, QStringLiteral("Sheet A"));
    EXPECT_EQ(tasks->Sheets[1].Name, QStringLiteral("Remarks"));
    EXPECT_EQ(GetPar(tasks->Params, "sheet_col_use1"), QStringLiteral("1"));
    EXPECT_EQ(GetPar(tasks->Params, "sheet_col1"), QString::number(0x00336699));
    EXPECT_NE(GetPar(tasks->Params, "sheet_col_use0"), QStringLiteral("1"));
}

// A click on an image field opens its picture-import settings with what the field holds; the
// answers confirmed reach the field and, after the designer closes and the program starts
// again, the file; a second visit cancelled changes nothing.
TEST_F(DesignerFormsSession, AnImageFieldsImportSettingsAreShownAndKept)
{
    const QString path = CreateDatabase(QStringLiteral("images.zym"));
    {
        ElementDef& el =
            AddFormElement(0, kElementImage, QStringLiteral("Photo"), QRect(3000, 1500, 2000, 1500));
        SetPar(el.Params, QStringLiteral("imjpeg"), QStringLiteral("1"));
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), Model().Forms[0].ID, {{}});
        CloseMadeDatabase();
    }
    const auto photo = [] {
        for (const ElementDef& el : Model().Forms[0].Elements)
            if (el.Name == QLatin1String("Photo"))
                return el;
        return ElementDef();
    };
    ASSERT_TRUE(Start(path));
    const ElementDef shown = photo();
    int dialogs = 0;
    bool neverShownBefore = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        for (const bool confirm : {true, false}) {
            WhenShown(QStringLiteral("OptionsForm"), [&, confirm](ui::Window& d) {
                auto& f = static_cast<OptionsForm&>(d);
                OptionsPages& p = f.Pages();
                ++dialogs;
                if (confirm) {
                    // What the field holds is what the page shows.
                    neverShownBefore = p.JPEGOption1.Value();
                    uitest::Click(p.JPEGOption2);
                    uitest::Click(p.SizeOption2);
                    // Pasted: typed digit by digit, the box lifts a first 8 to its least, 10.
                    p.ImSizeText.SetText(QStringLiteral("800"));
                    uitest::Capture(f, QStringLiteral("designer_image_import"));
                    uitest::Click(f.OkButt);
                } else {
                    EXPECT_TRUE(p.JPEGOption2.Value());
                    EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("800"));
                    uitest::Click(p.JPEGOption0);
                    uitest::Click(f.CancelButt);
                }
            });
            uitest::ClickAt(w.Host.MainPic, shown.Left + 60, shown.Top + 60);
            uitest::Pump();
        }
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(neverShownBefore) << "the page did not show the field's setting";
    ASSERT_TRUE(QuitAndStartAgain(path));
    const ElementDef kept = photo();
    EXPECT_EQ(GetPar(kept.Params, QStringLiteral("imjpeg")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(kept.Params, QStringLiteral("imresize")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(kept.Params, QStringLiteral("imresizeto")), QStringLiteral("800"));
}

// On the delivered demo, a field of one form selected and the form moved down or up by the
// palette's buttons: the form that takes its place keeps its own field of the same ID, and
// the moved form its field, in the file after a restart.
TEST_F(DesignerFormsSession, MovingAFormWithAFieldSelectedLeavesTheOtherFormsFieldsAlone)
{
    struct Case {
        const char* button;
        int from;
    };
    for (const Case c : {Case{"fdown", 0}, Case{"fup", 1}}) {
        SCOPED_TRACE(c.button);
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        ASSERT_TRUE(Start(path));
        const std::map<std::pair<QString, int32_t>, QString> before = FieldsByForm();
        bool shown = false;
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
            auto& w = static_cast<DesignerForm&>(window);
            shown = true;
            uitest::ClickNode(w.FormsList, QStringLiteral("form") + QString::number(c.from));
            uitest::Pump();
            // The second field, which has an ID the other form's second field has too.
            const ElementDef& field = Model().Forms[c.from].Elements[1];
            uitest::ClickAt(w.Host.MainPic, field.Left + 60, field.Top + 60);
            uitest::Pump();
            ASSERT_EQ(Designer().EdElementIndexNow, 1);
            uitest::Click(*w.EditorBar(3).Button(QLatin1String(c.button)));
            uitest::Pump();
            uitest::Capture(w, QStringLiteral("designer_form_moved_") + QLatin1String(c.button));
            uitest::Click(w.mnuDBMode);
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
        ASSERT_TRUE(shown);
        ExpectQuietSession();
        ASSERT_TRUE(QuitAndStartAgain(path));
        std::map<std::pair<QString, int32_t>, QString> after = FieldsByForm();
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [key, was] : before) {
            ASSERT_TRUE(after.count(key)) << key.first.toStdString() << " " << key.second;
            EXPECT_EQ(after[key].toStdString(), was.toStdString())
                << key.first.toStdString() << " " << key.second;
        }
        ResetAll();
    }
}

}  // namespace
