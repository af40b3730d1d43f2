// A user places a calculated field in the form designer; the formula editor opens on it, the
// field button inserts Price, "*" is typed, the Data menu's field function is chosen and its
// chooser answered with Quantity, and OK hands the formula to the field. After a restart every
// record's Total is Price times Quantity. A wrong field name is refused with the box kept.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/formula/code_form.h"
#include "common/param_string.h"
#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "engine/model/root_walk.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "platform/ui/menu.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include "engine/records/math_value.h"

#include <QDir>
#include <QMenu>

namespace {

class FormulaEditorSession : public UserSession {
protected:
    QString MakeShop()
    {
        const QString path = CreateDatabase();
        price = AddTextField(QStringLiteral("Price"), 2);
        quantity = AddTextField(QStringLiteral("Quantity"), 2);
        const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
        records = AddRecords(folder, Model().Forms[0].ID,
                             {{{price, QStringLiteral("3")}, {quantity, QStringLiteral("4")}},
                              {{price, QStringLiteral("2.5")}, {quantity, QStringLiteral("2")}}});
        CloseMadeDatabase();
        return path;
    }
    // The item of the next pop-up menu with this caption is chosen.
    static void ChooseInNextPopup(const QString& caption)
    {
        ui::SetPopupChooser([caption](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* item : menu.Items())
                if (item->Caption() == caption && item->Visible() && item->Enabled())
                    return item;
            ADD_FAILURE() << "no item " << caption.toStdString();
            return nullptr;
        });
    }
    static void Arm(DesignerForm& w, const char* key)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << key;
    }
    // Price times Quantity as a field value holding the formula, with the function table loaded.
    QString PriceTimesQuantity() const
    {
        EXPECT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        CompiledFormula compiled;
        EXPECT_EQ(
            CheckFormula(QStringLiteral("Field(%1)*Field(%2)").arg(price).arg(quantity), compiled).Number,
            -1);
        return MakeMathValue(QStringLiteral("[Price]*[Quantity]"), compiled);
    }
    // The field computes the formula for every record, as the designer keeps it.
    static void KeepOnField(FormDef& form, int32_t field, const QString& formula)
    {
        ElementDef& el = form.Elements[static_cast<size_t>(GetElementIndex(field, form))];
        SetPar(el.Params, QStringLiteral("mathstatic"), QStringLiteral("1"));
        SetPar(el.Params, QStringLiteral("mathformula"), EncodeText(formula));
        SetFormListName(form, field, formula);
    }
    int32_t price = 0, quantity = 0;
    std::vector<int32_t> records;
};

TEST_F(FormulaEditorSession, ACalculatedFieldPlacedInTheDesignerComputesAfterARestart)
{
    const QString path = MakeShop();
    ASSERT_TRUE(Start(path));
    bool editorShown = false, wrongRefused = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        WhenShown(QStringLiteral("CodeForm"), [&](ui::Window& editorWindow) {
            editorShown = true;
            auto& f = static_cast<CodeForm&>(editorWindow);
            EXPECT_EQ(f.EditMode(), 2);
            // A wrong name first: refused, the box keeps what was typed.
            uitest::Type(f.CodeText, QStringLiteral("[Prise]"));
            uitest::Click(f.RealOkButt);
            wrongRefused = f.Visible() && f.CodeText.Text() == QLatin1String("[Prise]") &&
                           messages.size() == 1 &&
                           messages[0].Text == GetText(1150, 0) + QStringLiteral(" [Prise]");
            f.CodeText.SetText(QString());
            ChooseInNextPopup(QStringLiteral("Price"));
            uitest::Click(f.EButt);
            uitest::Type(f.CodeText, QStringLiteral("*"));
            WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& chooserWindow) {
                auto& chooser = static_cast<SelectFieldForm&>(chooserWindow);
                bool found = false;
                for (int p = 0; p < chooser.lv2.PositionCount() && !found; ++p)
                    if (uitest::CellText(chooser.lv2, p, 3) == QLatin1String("Quantity")) {
                        chooser.lv2.SelectRow(chooser.lv2.IndexAt(p));
                        found = true;
                    }
                EXPECT_TRUE(found);
                uitest::Click(chooser.OkButt);
            });
            ChooseInNextPopup(FunctionEntry(FindFunctionCode(QStringLiteral("Field"))).Caption);
            uitest::Click(f.F2Butt);
            uitest::Pump();
            ui::SetPopupChooser(nullptr);
            const QString shot = QDir(dir.path()).filePath(QStringLiteral("code_form_session.png"));
            uitest::CaptureTo(f, shot);
            EXPECT_EQ(f.CodeText.Text(), QStringLiteral("[Price]*Field(|Quantity|)"));
            // The save button's menu offers the designer only all records of the form; chosen,
            // every record holds the formula at once.
            QStringList offered;
            ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
                QMenu* shown = menu.SubMenu();
                shown->adjustSize();
                uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/code_form_save_menu.png"));
                ui::Menu* all = nullptr;
                for (ui::Menu* item : menu.Items())
                    if (item->Visible()) {
                        offered << item->Caption();
                        all = item;
                    }
                return all;
            });
            uitest::Click(f.OkButt);
            uitest::Pump();
            ui::SetPopupChooser(nullptr);
            EXPECT_EQ(offered, QStringList{GetText(1140, 3)});
            for (int32_t id : records) {
                RecordData rec;
                neLoadZqRec(id, rec, false, false);
                EXPECT_EQ(GetMathSourceText(zqGetData(rec, f.EditElementID)),
                          QStringLiteral("[Price]*Field(|Quantity|)"))
                    << id;
            }
            uitest::Click(f.RealOkButt);
        });
        AnswerInput(QStringLiteral("Total"));
        Arm(w, "elma3");
        uitest::ClickAt(w.Host.MainPic, 300, 2400);
        uitest::Pump();
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(wrongRefused);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const FormDef& form = Model().Forms[0];
    int32_t total = 0;
    for (int16_t e = 0; e < form.ElementCount; ++e)
        if (form.Elements[static_cast<size_t>(e)].Name == QLatin1String("Total"))
            total = form.Elements[static_cast<size_t>(e)].ID;
    ASSERT_NE(total, 0);
    const ElementDef el = GetElementDef(total, form);
    int checked = 0;
    RootDataEx walk;
    int32_t start = kTopRootID;
    bool recursive = true;
    RootWalkNext(walk, start, recursive);
    for (;;) {
        int32_t next = 0;
        RecordData r = RootWalkNext(walk, next, recursive);
        if (r.ID == -1)
            break;
        RecordData rec;
        neLoadZqRec(r.ID, rec, false, false);
        const double expected = ValD(zqGetData(rec, price)) * ValD(zqGetData(rec, quantity));
        EXPECT_EQ(ValD(CalcFieldText(rec, total, el.Compiled)), expected) << r.ID;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

}  // namespace

namespace {

// Orders whose Total reads itself: opening their folder tells the user of the recursion once,
// naming the field, and the grid shows the error value instead of a number.
TEST_F(FormulaEditorSession, ATotalThatReadsItselfIsReportedWhenItsFolderOpens)
{
    const QString path = CreateDatabase();
    price = AddTextField(QStringLiteral("Price"), 2);
    const int32_t total = AddTextField(QStringLiteral("Total"), 2);
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    CompiledFormula compiled;
    ASSERT_EQ(CheckFormula(QStringLiteral("Field(%1)+Field(%2)").arg(total).arg(price), compiled).Number, -1);
    const QString formula = MakeMathValue(QStringLiteral("Field(|Total|)+[Price]"), compiled);
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
    AddRecords(
        folder, Model().Forms[0].ID,
        {{{price, QStringLiteral("3")}, {total, formula}}, {{price, QStringLiteral("4")}, {total, formula}}});
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
    int reported = 0;
    for (const auto& m : messages)
        if (m.Text.startsWith(GetText(1160, 0)) && m.Text.endsWith(QStringLiteral("Field: [Total]")))
            ++reported;
    EXPECT_EQ(reported, 1);
    const ui::Grid& grid = MainWindow().MainGrid;
    int errorCells = 0;
    for (int p = 0; p < grid.PositionCount(); ++p)
        for (int c = 1; c <= grid.ColumnCount(); ++c)
            if (grid.CellText(p, c) == GetText(1160, 3))
                ++errorCells;
    EXPECT_EQ(errorCells, 2);
}

}  // namespace

namespace {

// A Total placed earlier as Price times Quantity: in the form designer the user selects it,
// presses the button of its formula on the text page, types Price plus Quantity in the
// formula editor and keeps it. The button names the new formula, the list shows the new
// totals, and so does the file after a restart.
TEST_F(FormulaEditorSession, TheFormulaOfAPlacedCalculatedFieldIsChangedInTheDesigner)
{
    const QString path = CreateDatabase();
    price = AddTextField(QStringLiteral("Price"), 2);
    quantity = AddTextField(QStringLiteral("Quantity"), 2);
    const int32_t total = AddTextField(QStringLiteral("Total"), 2);
    FormDef& form = Model().Forms[0];
    ElementDef& placed = form.Elements[static_cast<size_t>(GetElementIndex(total, form))];
    placed.Left = 1200;
    placed.Width = 2400;
    KeepOnField(form, total, PriceTimesQuantity());
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
    AddRecords(folder, form.ID,
               {{{price, QStringLiteral("3")}, {quantity, QStringLiteral("4")}},
                {{price, QStringLiteral("2.5")}, {quantity, QStringLiteral("2")}}});
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
    ASSERT_TRUE(Listed(QStringLiteral("12")) && Listed(QStringLiteral("5"))) << Shown(ListRows());
    bool edited = false;
    QString captionBefore, captionAfter, offered;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const ElementDef& el = GetElementDef(total, Model().Forms[0]);
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump(1);
        auto* button = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("TFormatButt"), 1));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->Visible());
        captionBefore = button->Caption();
        WhenShown(QStringLiteral("CodeForm"), [&](ui::Window& editorWindow) {
            auto& f = static_cast<CodeForm&>(editorWindow);
            offered = f.CodeText.Text();
            f.CodeText.SetText(QString());
            uitest::Type(f.CodeText, QStringLiteral("[Price]+[Quantity]"));
            uitest::Click(f.RealOkButt);
            edited = !f.Visible();
        });
        uitest::Click(*button);
        uitest::Pump();
        captionAfter = button->Caption();
        uitest::Capture(w, QStringLiteral("designer_formula_button"));
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    EXPECT_TRUE(edited);
    EXPECT_EQ(offered, QStringLiteral("[Price]*[Quantity]"));
    EXPECT_EQ(captionBefore, QStringLiteral("[Price]*[Quantity]"));
    EXPECT_EQ(captionAfter, QStringLiteral("[Price]+[Quantity]"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
    EXPECT_TRUE(Listed(QStringLiteral("7")) && Listed(QStringLiteral("4.5"))) << Shown(ListRows());

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Orders")));
    EXPECT_TRUE(Listed(QStringLiteral("7")) && Listed(QStringLiteral("4.5"))) << Shown(ListRows());
    EXPECT_EQ(GetMathSourceText(GetFormListName(Model().Forms[0], total)),
              QStringLiteral("[Price]+[Quantity]"));
}

}  // namespace

namespace {

// Orders with a Total of Price times Quantity, kept by the field (as the designer places it)
// or by each record (as the editor's save writes it), the Total standing above the two. The
// user changes the Quantity of the shown order and leaves the box: the Total in the pane
// follows at once, as the list does, and the file holds the new Quantity after a restart.
TEST_F(FormulaEditorSession, TheShownTotalFollowsAQuantityTheUserChanges)
{
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "the field's formula" : "each record's formula");
        ResetAll();
        Hooks();
        messages.clear();
        events.clear();
        const QString path = CreateDatabase(kept ? QStringLiteral("kept.zym") : QStringLiteral("own.zym"));
        const int32_t total = AddTextField(QStringLiteral("Total"), 2);
        price = AddTextField(QStringLiteral("Price"), 2);
        quantity = AddTextField(QStringLiteral("Quantity"), 2);
        const QString formula = PriceTimesQuantity();
        FormDef& form = Model().Forms[0];
        if (kept)
            KeepOnField(form, total, formula);
        const QString own = kept ? QString() : formula;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Orders")), form.ID,
                   {{{price, QStringLiteral("3")}, {quantity, QStringLiteral("4")}, {total, own}},
                    {{price, QStringLiteral("2.5")}, {quantity, QStringLiteral("2")}, {total, own}}});
        CloseMadeDatabase();

        ASSERT_TRUE(Start(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Orders")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("3"), QStringLiteral("Price")));
        EXPECT_EQ(FieldText(QStringLiteral("Total")), QStringLiteral("12"));
        ASSERT_TRUE(TypeOver(QStringLiteral("Quantity"), QStringLiteral("5")));
        EXPECT_TRUE(Listed(QStringLiteral("15"))) << Shown(ListRows());
        EXPECT_EQ(FieldText(QStringLiteral("Total")), QStringLiteral("15"));
        ASSERT_TRUE(TypeOver(QStringLiteral("Price"), QStringLiteral("2")));
        EXPECT_EQ(FieldText(QStringLiteral("Total")), QStringLiteral("10"));
        Look(kept ? QStringLiteral("total_follows_kept") : QStringLiteral("total_follows_own"));
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Orders")));
        EXPECT_TRUE(Listed(QStringLiteral("10"))) << Shown(ListRows());
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("2"), QStringLiteral("Price")));
        EXPECT_EQ(FieldText(QStringLiteral("Total")), QStringLiteral("10"));
        uitest::Click(MainWindow().mnuQuit(3));
        uitest::Pump();
    }
}

}  // namespace
