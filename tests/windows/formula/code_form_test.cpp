// The formula editor driven as a user drives it, over a database with the form Orders (Price
// 17, Quantity 18, the calculated field Total 19) and its records.
#include "windows/formula/code_form.h"

#include "engine/record_db_fixture.h"
#include "support/english_texts.h"

#include "actions/param_prompts.h"
#include "common/param_string.h"
#include "engine/records/math_value.h"
#include "engine/records/record_fields.h"
#include "formula/function_table.h"
#include "platform/ui/menu.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"
#include "windows/dialogs/unload_windows.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The form ID (7) and its index in the model (0) differ on purpose: records carry the ID, while
// Open and the formula request take the index.
constexpr int32_t kOrders = 7, kPrice = 17, kQuantity = 18, kTotal = 19;

// Every test works on the one window that TheCodeForm returns and on global hooks, so SetUp builds
// the model anew and TearDown takes down the windows and hooks before the next test runs.
class CodeFormTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kOrders;
        form.Name = QStringLiteral("Orders");
        for (const auto& [id, name] : std::vector<std::pair<int32_t, const char*>>{
                 {kPrice, "Price"}, {kQuantity, "Quantity"}, {kTotal, "Total"}}) {
            ElementDef el;
            el.ID = id;
            el.Kind = 2;
            el.Name = QString::fromLatin1(name);
            form.Elements.push_back(el);
        }
        // The count is kept apart from the vector, so it has to match the three elements pushed
        // above.
        form.ElementCount = 3;
        folder = NewFolder();
        // Neither record gets a value for Total. The saving test relies on that to tell a record
        // with a written formula from an untouched one.
        a = NewRecord(folder, {{kPrice, "3"}, {kQuantity, "4"}}, kOrders);
        b = NewRecord(folder, {{kPrice, "5"}, {kQuantity, "2"}}, kOrders);
        ListRecords(folder, {a, b});
        ListSubFolder(kTopRootID, folder);
    }
    void TearDown() override
    {
        // The hooks hold lambdas that may refer to locals of the finished test, so they are
        // removed before the windows close. The base class comes last, so its database still
        // stands while the windows unload.
        ui::SetPopupChooser(nullptr);
        ResetParamPromptHooks();
        UnloadAllWindows();
        RecordDbTest::TearDown();
    }

    // Chooses the item of the next pop-up menu whose caption is given.
    static void ChooseNextPopup(const QString& caption)
    {
        // The caption is captured by copy because the chooser outlives this call: it stays
        // installed until another replaces it or TearDown removes it. Only the top level of the
        // menu is searched, and returning null chooses nothing.
        ui::SetPopupChooser([caption](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* item : menu.Items())
                if (item->Caption() == caption && item->Visible())
                    return item;
            return nullptr;
        });
    }

    // Takes the form's index, with -1 for no form, and the field's ID, with -1 for no field. A
    // later Open initialises the same window again, so a reference from an earlier call then shows
    // the new state.
    static CodeForm& Open(const QString& value, int32_t formIndex, int16_t mode, int32_t field = kTotal)
    {
        CodeForm& f = TheCodeForm();
        f.Init(value, formIndex, mode, field);
        f.Show();
        uitest::Pump();
        return f;
    }

    // A "^" marks the caret: "1+^2" becomes the text "1+2" with the caret at 2. Every "^" is
    // removed, so a formula that needs that sign can't be passed here, and one mark must be
    // present, since indexOf gives -1 without it. The help is refreshed last because it depends on
    // both text and caret.
    static void PutCaret(CodeForm& f, const QString& marked)
    {
        QString text = marked;
        const int caret = static_cast<int>(text.indexOf(QLatin1Char('^')));
        text.remove(QLatin1Char('^'));
        f.CodeText.SetText(text);
        f.CodeText.SetSelStart(caret);
        f.RefreshHelp();
    }

    // Closes the window by its close box once it shows (a modal chooser).
    static void CloseWhenShown(const QString& name, int tries = 500)
    {
        // A modal window holds up the test that opens it, so the closing is queued beforehand and
        // queues itself again with one try fewer until the window shows. With 500 tries it looks
        // 501 times and then stops without reporting anything.
        uitest::Later(
            [name, tries] {
                for (ui::Window* w : ui::Forms())
                    if (w->Visible() && w->Name() == name) {
                        uitest::CloseBox(*w);
                        // Leaves at once, because closing the window can change the list this loop
                        // walks through.
                        return;
                    }
                if (tries > 0)
                    CloseWhenShown(name, tries - 1);
            },
            10);
    }

    int32_t folder = 0, a = 0, b = 0;
};

TEST_F(CodeFormTest, ModesShowTheirButtons)
{
    struct Case {
        int16_t mode;
        bool special;
        bool save;
    } cases[] = {{0, false, true}, {1, true, false},  {2, false, true},
                 {3, true, false}, {4, false, false}, {5, true, false}};
    for (const Case& c : cases) {
        CodeForm& f = Open(QStringLiteral("0"), 0, c.mode);
        SCOPED_TRACE(c.mode);
        // The value "0" counts as no formula: the text box opens empty in each mode.
        EXPECT_EQ(f.CodeText.Text(), QString());
        EXPECT_EQ(f.SpecButt.Visible(), c.special);
        EXPECT_EQ(f.OkButt.Visible(), c.save);
        f.Hide();
    }
    EXPECT_EQ(Open(QString(), 0, 1).SpecButt.Caption(), GetText(1632, 0));
    // A field marked "mathstatic" is not saved from here.
    SetPar(Model().Forms[0].Elements[2].Params, QStringLiteral("mathstatic"), QStringLiteral("1"));
    // The loop above saw this button in mode 2, so its absence here comes from the parameter set
    // on Total.
    EXPECT_FALSE(Open(QString(), 0, 2).OkButt.Visible());
}

TEST_F(CodeFormTest, WithoutAFormNoFieldsAndNoMarkedFunctions)
{
    CodeForm& f = Open(QString(), -1, 4, -1);
    EXPECT_FALSE(f.EButt.Enabled());
    // The menu items carry the function's code as text in their Tag, so the item is found by code
    // and not by its translated caption.
    const int16_t length = FindFunctionCode(QStringLiteral("Length"));
    bool seen = false;
    for (int i : f.mnuFunc2.Indexes()) {
        if (f.mnuFunc2(i).Tag() == QString::number(length)) {
            seen = true;
            EXPECT_FALSE(f.mnuFunc2(i).Enabled());
        }
    }
    // Without this check the test would pass even if the menu had no item for Length.
    EXPECT_TRUE(seen);
}

TEST_F(CodeFormTest, ThePanelDescribesTheArgumentUnderTheCaret)
{
    CodeForm& f = Open(QString(), 0, 0);
    // The caret lands inside the second argument. Names are matched without regard to case: the
    // typed "orders" is listed with the form's own spelling, "Orders". Rows count from 0, so [A2]
    // is row 1.
    PutCaret(f, QStringLiteral("FolderCalc(3, |ord^ers|, |Price|, |sum|)"));
    EXPECT_EQ(f.FuncFrame.Caption(), QStringLiteral("FOLDERCALC"));
    ASSERT_EQ(f.ArgList.ListCount(), 4);
    EXPECT_EQ(f.ArgList.List(1), QStringLiteral("[A2]=Orders"));
    EXPECT_EQ(f.ArgList.List(2), QStringLiteral("[A3]=Price"));
    EXPECT_EQ(f.ArgList.ListIndex(), 1);
    EXPECT_TRUE(f.InsMisc.Visible());
    EXPECT_EQ(f.InsMisc.Caption(), GetText(1136, 0) + QStringLiteral(" (Ins)"));
    EXPECT_FALSE(f.EButt.Enabled());
    EXPECT_FALSE(f.F0Butt.Enabled());
    // A form that does not exist.
    PutCaret(f, QStringLiteral("FolderCalc(3, |No^thing|, 1, 1)"));
    EXPECT_EQ(f.ArgList.List(1), QStringLiteral("[A2]=? |Nothing|"));
    // Outside every call the tip says so, the list stays, and the buttons insert again.
    PutCaret(f, QStringLiteral("1+^2"));
    EXPECT_EQ(f.TipText.Caption(), GetText(1148, 1));
    EXPECT_EQ(f.ArgList.ListCount(), 4);
    EXPECT_FALSE(f.InsMisc.Visible());
    EXPECT_TRUE(f.EButt.Enabled());
    EXPECT_TRUE(f.F0Butt.Enabled());
}

TEST_F(CodeFormTest, MenusInsertFieldsAndFunctions)
{
    CodeForm& f = Open(QString(), 0, 0);
    // The chooser has to be in place before the click, because the click opens the menu and waits
    // for its answer.
    ChooseNextPopup(QStringLiteral("Price"));
    uitest::Click(f.EButt);
    uitest::Type(f.CodeText, QStringLiteral("*"));
    EXPECT_EQ(f.CodeText.Text(), QStringLiteral("[Price]*"));
    ChooseNextPopup(FunctionEntry(FindFunctionCode(QStringLiteral("Pow"))).Caption);
    uitest::Click(f.F0Butt);
    uitest::Pump();
    EXPECT_EQ(f.CodeText.Text(), QStringLiteral("[Price]*Pow(,)"));
    // "[Price]*" has 8 characters and "Pow(" adds 4, so 12 is the place of the first argument,
    // right after the bracket.
    EXPECT_EQ(f.CodeText.SelStart(), 12);
}

// An accepted variable name goes on to the next argument's chooser; a cancel stops them.
TEST_F(CodeFormTest, AVariableArgumentGoesOnToTheNextChooser)
{
    // Starts from a copy of the current hooks, so only the formula text prompt is replaced.
    ParamPromptHooks prompts = ParamPrompts();
    int asked = 0;
    bool cancel = false;
    prompts.InputFormulaText = [&](const QString&) {
        ++asked;
        // The prompt returns "ids" in both runs. Only the mark in DialogResult, "1" for a cancel,
        // tells the editor whether to use it.
        DialogResults().DialogResult = cancel ? QStringLiteral("1") : QString();
        return QStringLiteral("ids");
    };
    InstallParamPromptHooks(prompts);
    CodeForm& f = Open(QString(), 0, 0);
    // VarCalc(|variable|, |form|, |field|, |kind|): with one form its chooser answers at once.
    CloseWhenShown(QStringLiteral("SelectFieldForm"));
    f.InsertFunction(FindFunctionCode(QStringLiteral("VarCalc")));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.CodeText.Text().startsWith(QStringLiteral("VarCalc(|ids|,|Orders|,")))
        << f.CodeText.Text().toStdString();
    // "VarCalc(" is 8 characters long, so the caret is back at the start of the first argument
    // even though later ones were filled too.
    EXPECT_EQ(f.CodeText.SelStart(), 8);

    cancel = true;
    f.CodeText.SetText(QString());
    f.InsertFunction(FindFunctionCode(QStringLiteral("VarCalc")));
    EXPECT_EQ(asked, 2);
    // After a cancel the function is still inserted, with its three commas and four empty
    // arguments, and no form name follows.
    EXPECT_EQ(f.CodeText.Text(), QStringLiteral("VarCalc(,,,)"));
}

TEST_F(CodeFormTest, OkHandsTheFormulaBackAndAWrongFieldKeepsTheText)
{
    CodeForm& f = Open(QString(), 0, 0);
    f.CodeText.SetText(QStringLiteral("[Prize]*2"));
    uitest::Click(f.RealOkButt);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1150, 0) + QStringLiteral(" [Prize]"));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.CodeText.Text(), QStringLiteral("[Prize]*2"));
    f.CodeText.SetText(QStringLiteral("[Price]*[Quantity]"));
    uitest::Click(f.RealOkButt);
    EXPECT_FALSE(f.Visible());
    // The internal text refers to fields by ID, 17 for Price and 18 for Quantity, while the value
    // in Tag still gives back the source with the names.
    EXPECT_EQ(f.InternalText, QStringLiteral("Field(17)*Field(18)"));
    EXPECT_EQ(GetMathSourceText(f.Tag()), QStringLiteral("[Price]*[Quantity]"));
}

// In the designer, OK answered Yes writes every record of the form; Cancel writes nothing.
TEST_F(CodeFormTest, SavingIntoTheFieldAndItsRecords)
{
    // The message is added before the count is tested, so the size is 1 during the first question.
    // That one is answered with Cancel and each later one with Yes.
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        return static_cast<int32_t>(messages_.size() == 1 ? kMsgCancel : kMsgYes);
    };
    CodeForm& f = Open(QString(), 0, 2);
    f.CodeText.SetText(QStringLiteral("[Price]*[Quantity]"));
    uitest::Click(f.RealOkButt);
    EXPECT_TRUE(f.Visible());
    RecordData r;
    // Reads the record from the database again, since the window staying open doesn't prove that
    // nothing was written.
    neLoadZqRec(a, r, true, false);
    EXPECT_FALSE(IsMathField(zqGetData(r, kTotal)));
    uitest::Click(f.RealOkButt);
    EXPECT_FALSE(f.Visible());
    for (int32_t id : {a, b}) {
        RecordData rec;
        neLoadZqRec(id, rec, true, false);
        EXPECT_EQ(zqGetData(rec, kTotal), f.Tag()) << id;
    }
    // The save menu in mode 0: the field definition.
    CodeForm& g = Open(QString(), 0, 0);
    g.CodeText.SetText(QStringLiteral("[Price]+1"));
    ChooseNextPopup(GetText(1140, 0));
    uitest::Click(g.OkButt);
    EXPECT_TRUE(g.Visible());
    bool found = false;
    // ListIDs and ListTexts run in parallel: the formula of a field stands at the index where its
    // ID is found. The flag catches the case where Total was never entered.
    for (int i = 0; i < Model().Forms[0].ListCount; ++i)
        if (Model().Forms[0].ListIDs[static_cast<size_t>(i)] == kTotal) {
            found = true;
            EXPECT_EQ(GetMathSourceText(Model().Forms[0].ListTexts[static_cast<size_t>(i)]),
                      QStringLiteral("[Price]+1"));
        }
    EXPECT_TRUE(found);
    // No field: nothing is written and no cover shows.
    CodeForm& h = Open(QString(), 0, 0, -1);
    h.CodeText.SetText(QStringLiteral("1"));
    ChooseNextPopup(GetText(1140, 3));
    uitest::Click(h.OkButt);
    EXPECT_FALSE(h.UpdatingPic.Visible());
}

TEST_F(CodeFormTest, CancelAndTheCloseBoxGiveNothingBack)
{
    for (bool closeBox : {false, true}) {
        // Queued before the editor runs, because RunFormulaEditor returns only when the window has
        // closed. The changed text shows that edits are dropped too.
        uitest::Later([closeBox] {
            CodeForm& f = TheCodeForm();
            f.CodeText.SetText(QStringLiteral("[Price]*9"));
            if (closeBox)
                uitest::CloseBox(f);
            else
                uitest::Click(f.CancelButt);
        });
        FormulaEditorRequest request;
        request.Text = QStringLiteral("1");
        request.FormIndex = 0;
        request.FieldID = QString::number(kTotal);
        EXPECT_FALSE(RunFormulaEditor(request).has_value());
        // Both ways out leave the same mark on the button, so a caller can't tell the close box
        // from Cancel.
        EXPECT_EQ(TheCodeForm().CancelButt.Tag(), QStringLiteral("1"));
    }
}

TEST_F(CodeFormTest, PicturesOfTheEditor)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("zym_code_form"));
    QDir().mkpath(dir);
    for (int16_t mode : {0, 1, 5}) {
        CodeForm& f = Open(QString(), 0, mode);
        PutCaret(f, QStringLiteral("[Price]*FolderCalc(3, |ord^ers|, |Price|, |sum|)"));
        // Checks only that a picture was written; its content is for a person to look at. The
        // caret stands inside a call so that the argument panel is filled.
        EXPECT_FALSE(uitest::CaptureTo(f, dir + QStringLiteral("/code_form_mode%1.png").arg(mode)).isEmpty());
        f.Hide();
    }
}

}  // namespace
