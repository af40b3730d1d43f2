// The text-formula editor: what an insertion writes into a box, where the format button finds
// the placeholder, how a script link is built, which variable lists it offers, and the editor
// as a dialog with its cancel mark.
#include "windows/dialogs/dialog_fixture.h"

#include "actions/action_catalogue.h"
#include "actions/editor_results.h"
#include "common/action_string.h"
#include "windows/dialogs/action_editor.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "formula/formula_editing.h"
#include "formula/text_formula_editor.h"
#include "startup/dialog_results.h"
#include "startup/globals.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/formula/formula_launchers.h"
#include "windows/formula/tf_form.h"

#include <QLineEdit>

namespace {

// The window of another part whose text box the service writes into.
class BoxWindow : public ui::Window {
public:
    BoxWindow() : ui::Window(QStringLiteral("BoxWindow")) {}
    ui::TextBox Box{this, "Box"};
};

// Sets the model and the editor variables back both before and after each test, since they are
// global. The format dialog is replaced by a hook that notes the format it was offered and answers
// with formatAnswer.
class TFFormTest : public DialogTest {
public:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        ResetEditorVariables();
        TFFormCalls().EditValueFormat = [this](const QString& format, int16_t) {
            formatsAsked << format;
            return formatAnswer;
        };
    }
    void TearDown() override
    {
        ResetTFFormHooks();
        ResetEditorVariables();
        ResetModelState();
        DialogTest::TearDown();
    }
    QStringList formatsAsked;
    QString formatAnswer = QStringLiteral("d2");
};

TEST(TextFormulaNames, ABareNameLosesOnlyTheMarksItBeginsWith)
{
    // The brackets go first, then the leading marks: "[$x]" gives "x", while the "%" in "[Cost%]"
    // is part of the name and stays. Text without brackets, such as "x", gives an empty name.
    const struct {
        const char* placeholder;
        const char* bare;
    } cases[] = {
        {"[Cost%]", "Cost%"}, {"[$x]", "x"},          {"[%a+b]", "a+b"}, {"[$_date]", "_date"},
        {"[Name]", "Name"},   {"[Price$]", "Price$"}, {"[]", ""},        {"x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BareNameOf(QString::fromLatin1(c.placeholder)), QString::fromLatin1(c.bare))
            << c.placeholder;
}

TEST(TextFormulaPlaceholder, TheCaretFindsOnlyThePlaceholderItStandsInOrRightAfter)
{
    const QString text = QStringLiteral("[A^n2] x [B]");
    // caret -> "[" position, -1 for none
    const int open[] = {-1, 0, 0, 0, 0, 0, 0, -1, -1, -1, 9, 9, 9};
    // The text has 12 characters, so the caret has 13 places, the last one after the final
    // bracket. Place 6, right after the first "]", still belongs to [A^n2]; place 9, just before
    // the second "[", belongs to nothing.
    for (int caret = 0; caret <= text.size(); ++caret) {
        const std::optional<PlaceholderSpan> span = PlaceholderAtCaret(text, caret);
        SCOPED_TRACE(caret);
        if (open[caret] < 0) {
            EXPECT_FALSE(span.has_value());
            continue;
        }
        ASSERT_TRUE(span.has_value());
        EXPECT_EQ(span->Open, open[caret]);
        EXPECT_EQ(span->Close, open[caret] == 0 ? 5 : 11);
        // Positions count from the start of the whole text, so the "^" of the first placeholder is
        // at 2. The second one has no format and reports -1.
        EXPECT_EQ(span->Caret, open[caret] == 0 ? 2 : -1);
    }
    const QString plain = QStringLiteral("no brackets ^ here");
    for (int caret = 0; caret <= plain.size(); ++caret)
        EXPECT_FALSE(PlaceholderAtCaret(plain, caret).has_value()) << caret;
    EXPECT_FALSE(PlaceholderAtCaret(QStringLiteral("[never closed"), 5).has_value());
    EXPECT_FALSE(PlaceholderAtCaret(QStringLiteral("a] b"), 4).has_value());
}

TEST_F(TFFormTest, TheFormatButtonRewritesOnlyThePlaceholderAtTheCaret)
{
    const QString text = QStringLiteral("[A^n2] x [B]");
    for (int caret = 0; caret <= text.size(); ++caret) {
        SCOPED_TRACE(caret);
        TFForm& w = ui::Default<TFForm>();
        w.Init(text, -1, QString());
        w.CodeText.SetSelStart(caret);
        w.CodeText.SetSelLength(0);
        // Both logs are emptied for each caret place, so that the checks below see only what this
        // click caused.
        shown.clear();
        formatsAsked.clear();
        uitest::Click(w.FormatButt);
        // These are the same ranges that PlaceholderAtCaret gives. In the first, the old format
        // "n2" is offered and replaced by "d2". In the second there is none, so an empty format is
        // offered and "^d2" goes in before the bracket. Elsewhere a message appears and the format
        // dialog isn't asked.
        if (caret >= 1 && caret <= 6) {
            EXPECT_EQ(w.CodeText.Text(), QStringLiteral("[A^d2] x [B]"));
            EXPECT_EQ(formatsAsked, QStringList{QStringLiteral("n2")});
        } else if (caret >= 10) {
            EXPECT_EQ(w.CodeText.Text(), QStringLiteral("[A^n2] x [B^d2]"));
            EXPECT_EQ(formatsAsked, QStringList{QString()});
        } else {
            EXPECT_EQ(w.CodeText.Text(), text);
            EXPECT_TRUE(formatsAsked.isEmpty());
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].first, GetText(2303, 0));
        }
    }
}

TEST_F(TFFormTest, AnEmptyFormatIsWrittenAsReturned)
{
    formatAnswer.clear();
    TFForm& w = ui::Default<TFForm>();
    w.Init(QStringLiteral("[A^n2] [B]"), -1, QString());
    w.CodeText.SetSelStart(2);
    w.SetFormat();
    // An empty answer clears the format but leaves the "^" standing.
    EXPECT_EQ(w.CodeText.Text(), QStringLiteral("[A^] [B]"));
    // The text is now "[A^] [B]", 8 characters long, so 10 lies past its end. The test counts on
    // such a position acting as the end, right after the second placeholder.
    w.CodeText.SetSelStart(10);
    w.SetFormat();
    EXPECT_EQ(w.CodeText.Text(), QStringLiteral("[A^] [B^]"));
}

TEST_F(TFFormTest, ABoxOfMode1TakesTheBareNameAndModeZeroReplacesTheSelection)
{
    auto* other = ui::New<BoxWindow>();
    TFForm& w = ui::Default<TFForm>();
    w.Init(QString(), -1, QString());
    w.SetTextOutObj(other->Box, 1);
    other->Box.SetText(QStringLiteral("old"));
    for (const char* placeholder : {"[$x]", "[%a+b]", "[Cost%]", "[$_date]"}) {
        w.InsText(QString::fromLatin1(placeholder));
        // In mode 1 each insertion replaces the whole content, so neither "old" nor the name
        // before it remains.
        EXPECT_EQ(other->Box.Text(), BareNameOf(QString::fromLatin1(placeholder)));
    }
    w.SetTextOutObj(other->Box, 0);
    other->Box.SetText(QStringLiteral("a BIG b"));
    // Selects the three characters of "BIG". In mode 0 only these give way, and InsVar itself puts
    // the "[$" and "]" around the name.
    other->Box.SetSelStart(2);
    other->Box.SetSelLength(3);
    w.InsVar(QStringLiteral("x"));
    EXPECT_EQ(other->Box.Text(), QStringLiteral("a [$x] b"));
    // A target that is gone is dropped: nothing is written anywhere.
    other->Unload();
    // Lets pending events run, so that the unloaded window is really gone before the target is
    // asked for.
    uitest::Pump();
    EXPECT_EQ(w.TextOutObj(), nullptr);
    // Has no expectation of its own: the call must simply come back without touching the box that
    // was destroyed.
    w.InsVar(QStringLiteral("y"));
}

TEST_F(TFFormTest, TheVariableMenuInsertsIntoTheInputDialogsBoxAsABareName)
{
    ModelState& m = Model();
    m.DatabaseNow.Params.clear();
    ScriptArrays& script = EditorVariables().ScriptEditor;
    script.GlobalNames.Items = {QStringLiteral("total")};
    // The count is kept beside the list, so both have to be set for the name to be offered.
    script.GlobalNames.Count = 1;
    // The submenu is found by its name and not by its caption, which depends on the language. An
    // empty submenu gives null, so nothing is chosen.
    ui::SetPopupChooser([](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        // Global variables, first entry.
        for (ui::Menu* sub : menu.Items())
            if (sub->Name() == QLatin1String("mnuInsVarG"))
                return sub->Items().empty() ? nullptr : sub->Items().front();
        return nullptr;
    });
    QString answer;
    // Set up before the dialog opens, because InputVariableName returns only after the dialog has
    // closed.
    While<InputForm>(QStringLiteral("InputForm"), [](InputForm& f) {
        uitest::Click(f.VarButt);
        EXPECT_EQ(f.Text1.Text(), QStringLiteral("total"));
        uitest::Click(f.OkButt);
    });
    answer = InputVariableName(QStringLiteral("x"), QString());
    ui::SetPopupChooser(nullptr);
    EXPECT_EQ(answer, QStringLiteral("total"));
}

// The action editor's result box names the variable itself, so a chosen variable goes in by its
// bare name, not as a reference; a variable row takes the reference, which OK makes bare.
TEST_F(TFFormTest, TheActionEditorTakesItsVariablesFromTheMenuByName)
{
    // Connects the action editor's variable buttons with the text-formula editor, whose menu they
    // open.
    InstallTextFormulaEditor();
    ASSERT_TRUE(
        LoadActionCatalogueText(QByteArrayLiteral("Test.\n***\n0,v,act_var_set,var_set,\"*VAR: Set\",1\n"
                                                  "The value\n150,\"!Variable\",\"\"\n")));
    // These names are in ScriptVars and not in GlobalNames, so the chooser below looks in
    // mnuInsVarL instead of mnuInsVarG.
    ActionEditorVars().ScriptVars.Items = {QStringLiteral("total")};
    ActionEditorVars().ScriptVars.Count = 1;
    ui::SetPopupChooser([](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        for (ui::Menu* sub : menu.Items())
            if (sub->Name() == QLatin1String("mnuInsVarL"))
                return sub->Items().empty() ? nullptr : sub->Items().front();
        return nullptr;
    });
    // ActionNow is shared between the editor and its caller: it is set before the window is
    // initialised, and the accepted action is read from it at the end.
    ActionNow() = ParseActionStr(ActionStrFromCode(QStringLiteral("var_set")));
    SelectActForm& f = ActionEditorWindow();
    f.Init(QString());
    While<SelectActForm>(QStringLiteral("SelectActForm"), [](SelectActForm& f) {
        uitest::Click(f.VarButt);
        EXPECT_EQ(f.VarText.Text(), QStringLiteral("total"));
        // The same menu choice now gives "[$total]", because this box belongs to a parameter row.
        // Only OK turns it into the bare name checked at the end.
        uitest::Click(f.parButt(0));
        EXPECT_EQ(f.EditedAction.Params[0], QStringLiteral("[$total]"));
        uitest::Click(f.OkButt);
    });
    f.Show(ui::vbModal);
    ui::SetPopupChooser(nullptr);
    ResetActionCatalogue();
    EXPECT_EQ(ActionNow().Params[0], QStringLiteral("total"));
}

TEST_F(TFFormTest, TheSystemVariablesAreWrittenWithAnUnderscore)
{
    // Has to run before Init, because the system variable menu is compared with the built-in names
    // held in the globals.
    InitGlobals();
    TFForm& w = ui::Default<TFForm>();
    w.Init(QString(), -1, QString());
    ASSERT_EQ(w.mnuInsVarS2.Count(), Globals().BuiltinVarNames.size());
    EXPECT_EQ(w.mnuInsVarS2(0).Caption(), QStringLiteral("date"));
    uitest::Click(w.mnuInsVarS2(0));
    // The menu shows the name as "date"; the underscore is added on insertion and keeps it apart
    // from a user's variable called date.
    EXPECT_EQ(w.CodeText.Text(), QStringLiteral("[$_date]"));
}

TEST_F(TFFormTest, AFormWithoutDataFieldsKeepsTheFieldMenusFirstItem)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 2;
    m.Forms[0].ID = 5;
    m.Forms[0].ElementCount = 1;
    m.Forms[0].Elements.resize(1);
    m.Forms[0].Elements[0].ID = 1;
    // The only element is of kind 0, which doesn't count as a data field. The second form has no
    // elements at all, so both ways of having no fields are covered.
    m.Forms[0].Elements[0].Kind = 0;
    m.Forms[0].Elements[0].Name = QStringLiteral("Title");
    m.Forms[1].ID = 6;
    TFForm& w = ui::Default<TFForm>();
    // Init takes the form's ID, here 5 and then 6, not its index.
    w.Init(QString(), 5, QString());
    const QString first = w.mnuInsField2(0).Caption();
    w.Init(QString(), 6, QString());
    EXPECT_EQ(w.mnuInsField2(0).Caption(), first);
    EXPECT_TRUE(w.mnuInsField2(0).Visible());
}

TEST(TextFormulaVariables, TheListsComeFromTheEditorThatIsOpen)
{
    // Each set holds a different name, so the name that comes back tells which editor was chosen.
    EditorVariableSets sets;
    sets.ActionEditor.GlobalNames = {{QStringLiteral("act")}, 1};
    sets.FolderProperties.GlobalNames = {{QStringLiteral("folder")}, 1};
    sets.ScriptEditor.SavedNames = {{QStringLiteral("saved only")}, 1};
    // Only saved names: the script editor's set does not count.
    EXPECT_EQ(ChooseVariableLists(false, true, sets).GlobalNames.Items,
              QStringList{QStringLiteral("folder")});
    EXPECT_EQ(ChooseVariableLists(true, true, sets).GlobalNames.Items, QStringList{QStringLiteral("act")});
    sets.ScriptEditor.ScriptVars = {{QStringLiteral("local")}, 1};
    // With a local variable the script editor's set counts and goes before the folder properties.
    // The action editor still goes before both, whatever the second flag says.
    EXPECT_EQ(ChooseVariableLists(false, true, sets).ScriptVars.Items, QStringList{QStringLiteral("local")});
    EXPECT_EQ(ChooseVariableLists(true, false, sets).GlobalNames.Items, QStringList{QStringLiteral("act")});
    sets.ScriptEditor = ScriptArrays();
    // The folder properties still hold a name, but with both flags false their lists are not used
    // and the result is empty.
    EXPECT_EQ(ChooseVariableLists(false, false, sets).GlobalNames.Count, 0);
}

class ActionLinkTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetModelState();
        ModelState& m = Model();
        m.UserFunctions.resize(3);
        m.UserFunctionCount = 3;
        const char* names[] = {"none", "one", "two"};
        for (int i = 0; i < 3; ++i) {
            // The script at index i takes i parameters: ID 10 is "none", 11 is "one" and 12 is
            // "two". The last has the names p0 and p1 with the descriptions d0 and d1.
            UserFunction& f = m.UserFunctions[static_cast<size_t>(i)];
            f.ID = 10 + i;
            f.Name = QString::fromLatin1(names[i]);
            SetPar(f.Params, QStringLiteral("parn"), QString::number(i));
            for (int k = 0; k < i; ++k) {
                SetPar(f.Params, QStringLiteral("parname") + QString::number(k),
                       QStringLiteral("p%1").arg(k));
                SetPar(f.Params, QStringLiteral("pardesc") + QString::number(k),
                       QStringLiteral("d%1").arg(k));
            }
        }
    }
    void TearDown() override { ResetModelState(); }
};

TEST_F(ActionLinkTest, LinksOfZeroOneAndTwoParametersAndEachCancel)
{
    struct Case {
        const char* what;
        std::vector<int32_t> picks;
        std::vector<const char*> values;  // nullptr: cancelled
        bool second;
        std::optional<QString> link;
    };
    const QString tail = QStringLiteral("!>Run</a>");
    // A pick of 0 means that no script was chosen. As the first pick it cancels the link; as the
    // second it leaves the slash with nothing after it, "<!none/". A value cancelled in either
    // script drops the whole link, even when the first script was complete.
    const Case cases[] = {
        {"no parameters", {10}, {}, false, QStringLiteral("<!none") + tail},
        {"one parameter", {11}, {"v"}, false, QStringLiteral("<!one {v}") + tail},
        {"two parameters", {12}, {"a", "b"}, false, QStringLiteral("<!two {a},{b}") + tail},
        {"two scripts", {11, 10}, {"v"}, true, QStringLiteral("<!one {v}/none") + tail},
        {"yes then no second script", {10, 0}, {}, true, QStringLiteral("<!none/") + tail},
        {"first choice cancelled", {0}, {}, false, std::nullopt},
        {"a value cancelled", {12}, {"a", nullptr}, false, std::nullopt},
        {"a value of the second cancelled", {10, 11}, {nullptr}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t pick = 0, value = 0;
        QStringList prompts;
        ActionLinkAsks asks;
        // When the listed picks are used up the answer is 0, so a surplus question reads as a
        // cancel instead of running past the end.
        asks.PickScript = [&](bool) { return pick < c.picks.size() ? c.picks[pick++] : 0; };
        asks.AskValue = [&](const QString& prompt, QString& v) {
            prompts << prompt;
            const char* given = value < c.values.size() ? c.values[value++] : nullptr;
            v = given ? QString::fromLatin1(given) : QString();
            // The return value carries the cancel, which keeps it apart from an empty value that
            // was accepted.
            return given != nullptr;
        };
        asks.AskSecond = [&] { return c.second; };
        EXPECT_EQ(BuildActionLink(asks, QStringLiteral("Run")), c.link);
        if (c.link && QString::fromLatin1(c.what) == QLatin1String("two parameters"))
            EXPECT_EQ(prompts, (QStringList{QStringLiteral("p0(d0):"), QStringLiteral("p1(d1):")}));
    }
}

TEST_F(TFFormTest, TheDialogGivesTheEditedTextOrTheGivenTextWithTheCancelMark)
{
    While<TFForm>(QStringLiteral("TFForm"), [](TFForm& f) {
        // Typing goes in at the caret, so it is moved to the end to get "text more".
        f.CodeText.SetSelStart(f.CodeText.Text().size());
        uitest::Type(f.CodeText, QStringLiteral(" more"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(ShowTFDialog(QStringLiteral("text"), -1, 0, QString()), QStringLiteral("text more"));
    EXPECT_TRUE(DialogResults().DialogResult.isEmpty());
    While<TFForm>(QStringLiteral("TFForm"), [](TFForm& f) {
        uitest::Type(f.CodeText, QStringLiteral("typed"));
        uitest::Click(f.CancelButt);
    });
    // A cancel returns the given text, just as OK does when nothing was changed. The mark in
    // DialogResult is what tells the two apart.
    EXPECT_EQ(ShowTFDialog(QStringLiteral("kept"), -1, 0, QString()), QStringLiteral("kept"));
    EXPECT_EQ(DialogResults().DialogResult, QStringLiteral("1"));
}

TEST_F(TFFormTest, TheMathButtonInsertsTheFormulasInternalTextUnlessCancelled)
{
    // The formula editor's door as installed, answered here: a cancel gives back the empty text.
    const FormulaEditingHooks saved = FormulaEditingCalls();
    QString answer;
    FormulaEditingCalls().EditFormula = [&](const QString& text, int16_t mode, int32_t, const QString&,
                                            const QString&) {
        EXPECT_EQ(mode, 5);
        // Returning the given text unchanged stands for a cancel, so the first click must leave
        // "x" as it is.
        return answer.isEmpty() ? text : answer;
    };
    TFForm& w = ui::Default<TFForm>();
    w.Init(QStringLiteral("x"), -1, QString());
    w.CodeText.SetSelStart(1);
    uitest::Click(w.InsMathButt);
    EXPECT_EQ(w.CodeText.Text(), QStringLiteral("x"));
    answer = QStringLiteral("formula value");
    FormulaEditorWindowCalls().InternalText = [] { return QStringLiteral("1+f(3)"); };
    uitest::Click(w.InsMathButt);
    // What goes in is the internal text, wrapped in "[%" and "]", and not the "formula value" that
    // the editor returned.
    EXPECT_EQ(w.CodeText.Text(), QStringLiteral("x[%1+f(3)]"));
    ResetFormulaEditorWindowHooks();
    InstallFormulaEditingHooks(saved);
}

TEST_F(TFFormTest, PicturesOfTheEditorAndItsVariableMenu)
{
    ScriptArrays& script = EditorVariables().ScriptEditor;
    script.GlobalNames = {{QStringLiteral("total"), QStringLiteral("count")}, 2};
    TFForm& w = ui::Default<TFForm>();
    w.Init(QStringLiteral("Dear [Name],\nyour order [$number] costs [%f(3)*2^n2]."), -1,
           QStringLiteral("The text of the mail"));
    w.Show(ui::vbModeless);
    uitest::Pump();
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("tf_form")).isEmpty());
    QString path;
    // The menu is captured from inside the chooser, the point at which the editor hands it over.
    // Its size is adjusted first so that the picture holds all entries, and null is returned so
    // that no variable is inserted.
    ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        QMenu* shown = menu.SubMenu();
        shown->adjustSize();
        path = uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/tf_form_variables.png"));
        return nullptr;
    });
    uitest::Click(w.InsVarButt);
    ui::SetPopupChooser(nullptr);
    // The path is filled only inside the chooser, so this also fails when the click opened no
    // menu.
    EXPECT_FALSE(path.isEmpty());
}

}  // namespace
