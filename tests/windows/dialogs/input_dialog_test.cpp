/*
 * Drives the modal input window from within: a test hands a body to In, then calls one of the
 * question functions, which opens the window and runs that body against it. The body types, clicks
 * and closes the window; the test then compares the returned answer with what is left in
 * DialogResults(). Preset answers and the recorded answers in DialogAnswers() take a second path,
 * where the question is answered and no window opens. All of this is shared state, so bodies must
 * be queued before the call they serve.
 */
#include "dialog_fixture.h"

#include "windows/startup/file_dialogs.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/pickers.h"
#include "engine/model/model_types.h"
#include "platform/ui/dialogs.h"

namespace {

// The tests replace the file dialog hook and edit the model's global variable names without
// putting them back, so both are reset before and after each test.
class InputDialogTest : public DialogTest {
public:
    // The base fixture is set up first and torn down last, so the resets run while it stands.
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        ResetFileDialogs();
    }
    void TearDown() override
    {
        ResetFileDialogs();
        ResetModelState();
        DialogTest::TearDown();
    }
    // Queues the body for the next InputForm to open, so it has to come before the question.
    // Bodies that capture locals by reference rely on the question returning only after its window
    // is closed.
    static void In(std::function<void(InputForm&)> body)
    {
        While<InputForm>(QStringLiteral("InputForm"), body);
    }
};

TEST_F(InputDialogTest, PresetAnswersAnswerTextInputsWithoutAWindow)
{
    // A leftover cancel mark is planted, so the isEmpty check below proves that a preset answer
    // clears it.
    DialogResults().DialogResult = QStringLiteral("1");
    {
        // Good for two answers; the loop uses up both. The inner scope ends this preset before the
        // next one is made.
        PresetAnswer preset(QStringLiteral("given"), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(InputText(QStringLiteral("Name?"), QStringLiteral("old"), false, QString(), false,
                                QStringLiteral("text")),
                      QStringLiteral("given"));
            EXPECT_TRUE(DialogResults().DialogResult.isEmpty());
            EXPECT_TRUE(ui::Forms().empty());
        }
        // The third asks.
        In([](InputForm& f) { uitest::Click(f.CancelButt); });
        // Cancel gives back the starting text "old"; "given" would mean the preset was used a
        // third time.
        EXPECT_EQ(InputText(QStringLiteral("Name?"), QStringLiteral("old"), false, QString(), false,
                            QStringLiteral("text")),
                  QStringLiteral("old"));
    }
    // The other questions never take a preset answer.
    PresetAnswer preset(QStringLiteral("1"));
    In([](InputForm& f) { uitest::Click(f.CancelButt); });
    EXPECT_EQ(InputVariableName(QStringLiteral("v"), QString()), QStringLiteral("v"));
    In([](InputForm& f) { uitest::Click(f.CancelButt); });
    // A cancelled choice answers -1, because 0 already means the first option.
    EXPECT_EQ(InputValue(QStringLiteral("Which?"), QStringLiteral("a"), QStringLiteral("b")), -1);
    In([](InputForm& f) { uitest::Click(f.CancelButt); });
    EXPECT_EQ(InputThreeValues(QStringLiteral("Which?"), QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("c")),
              -1);
    // A preset made without a count holds one answer, and the three questions above left it
    // unused.
    EXPECT_EQ(DialogResults().PresetAnswerCount, 1);
}

TEST_F(InputDialogTest, OkCancelAndTheCloseBox)
{
    // An empty result stands for accepted and "1" for cancelled. Closing by the box has to count
    // as a cancel, and Enter in the text box as OK.
    struct Case {
        const char* gesture;
        const char* answer;
        const char* result;
    } cases[] = {{"ok", "typed", ""}, {"enter", "typed", ""}, {"cancel", "old", "1"}, {"close", "old", "1"}};
    for (const Case& c : cases) {
        const QString gesture = QString::fromLatin1(c.gesture);
        In([gesture](InputForm& f) {
            EXPECT_TRUE(f.Text1.Visible());
            EXPECT_FALSE(f.MText.Visible());
            EXPECT_FALSE(f.BrowseButt.Visible());
            // Typed in every case, so cancel and close have to throw it away to answer "old".
            f.Text1.SetText(QStringLiteral("typed"));
            if (gesture == QLatin1String("ok"))
                uitest::Click(f.OkButt);
            else if (gesture == QLatin1String("enter"))
                uitest::PressKey(f.Text1, 13);
            else if (gesture == QLatin1String("cancel"))
                uitest::Click(f.CancelButt);
            else
                uitest::CloseBox(f);
        });
        // Starts false, so the accepted cases pass only if the call sets it.
        bool ok = false;
        EXPECT_EQ(InputText(QStringLiteral("Name?"), QStringLiteral("old"), false, ok),
                  QString::fromLatin1(c.answer))
            << c.gesture;
        EXPECT_EQ(DialogResults().DialogResult, QString::fromLatin1(c.result)) << c.gesture;
        // The first character of an empty string is 0, so "" expects ok to be true and "1" expects
        // false.
        EXPECT_EQ(ok, *c.result == 0) << c.gesture;
        uitest::Pump();
        // Each way of closing has to bring the depth back to 0, the close box included.
        EXPECT_EQ(DialogResults().InputDialogDepth, 0) << c.gesture;
    }
}

TEST_F(InputDialogTest, PasswordMultiLineAndBrowse)
{
    // A filter alone does not bring the browse button: the multi-line case passes "x" and still
    // expects none.
    struct Case {
        bool password, multiLine;
        const char* filter;
        bool browse;
    } cases[] = {{true, false, "", false}, {false, true, "x", false}, {false, false, "Texts|*.txt", true}};
    for (const Case& c : cases) {
        In([&](InputForm& f) {
            EXPECT_EQ(f.Text1.PasswordChar(), c.password ? QStringLiteral("*") : QString());
            EXPECT_EQ(f.MText.Visible(), c.multiLine);
            // Exactly one of the two text boxes shows.
            EXPECT_EQ(f.Text1.Visible(), !c.multiLine);
            EXPECT_EQ(f.BrowseButt.Visible(), c.browse);
            // The line break has to stay CR LF both in the window and in the answer.
            if (c.multiLine)
                EXPECT_EQ(f.MText.Text(), QStringLiteral("a\r\nb"));
            uitest::Click(f.OkButt);
        });
        const QString answer =
            InputText(QStringLiteral("?"), c.multiLine ? QStringLiteral("a\r\nb") : QString(), c.password,
                      QString::fromLatin1(c.filter), c.multiLine, QStringLiteral("text"));
        if (c.multiLine)
            EXPECT_EQ(answer, QStringLiteral("a\r\nb"));
    }
    // Takes the place of the file dialog and checks that the filter arrives unchanged. TearDown
    // removes it.
    FileDialogs().Open = [](const QString& filter, const QString&, bool, const QString&) {
        EXPECT_EQ(filter, QStringLiteral("Texts|*.txt"));
        return QStringList{QStringLiteral("/tmp/chosen.txt")};
    };
    In([](InputForm& f) {
        // Browse only fills the text box; the window stays open until OK returns the chosen path.
        uitest::Click(f.BrowseButt);
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(InputText(QStringLiteral("File?"), QString(), false, QStringLiteral("Texts|*.txt"), false,
                        QStringLiteral("text")),
              QStringLiteral("/tmp/chosen.txt"));
}

TEST_F(InputDialogTest, FormulaModeRefusesABrokenFormula)
{
    // The window opens on the broken formula "(1+", so the error must show before anything is
    // typed.
    In([&](InputForm& f) {
        EXPECT_TRUE(f.MathMode);
        EXPECT_EQ(f.Text1.Top(), 360);
        EXPECT_TRUE(f.MathResLab.Visible());
        EXPECT_TRUE(f.MathResLab.Caption().startsWith(QStringLiteral("Error: ")));
        EXPECT_EQ(f.MathResLab.ForeColor(), ui::RGB(255, 0, 0));
        // OK on a broken formula gives a message and leaves the window open.
        uitest::Click(f.OkButt);
        EXPECT_TRUE(f.Visible());
        // Stops here if no message came, since the next line reads the first one.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, GetText(144, 2));
        // Setting the text is enough to work the formula out again: the red error becomes a green
        // 42 with no click in between.
        f.Text1.SetText(QStringLiteral("6*7"));
        EXPECT_EQ(f.MathResLab.Caption(), QStringLiteral("42"));
        EXPECT_EQ(f.MathResLab.ForeColor(), ui::RGB(0, 200, 0));
        EXPECT_EQ(f.MathResLab.FontSize(), 16);
        uitest::Click(f.OkButt);
    });
    // The answer is the formula as text; its value, 42, is left in DialogResults().
    EXPECT_EQ(InputText(QStringLiteral("Formula?"), QStringLiteral("(1+"), false, QString(), false,
                        QStringLiteral("math")),
              QStringLiteral("6*7"));
    EXPECT_TRUE(DialogResults().FormulaValid);
    EXPECT_EQ(DialogResults().FormulaValue, 42);
}

TEST_F(InputDialogTest, OptionsAnswerTheirIndex)
{
    // The answer is the index of the picked option, counted from 0, so {3, 2, false, 2} picks the
    // third of three and presses OK.
    struct Case {
        int three;  // 0: two options
        int pick;
        bool dblClick;
        int answer;
    } cases[] = {{0, 1, false, 1}, {0, 0, false, 0}, {0, 1, true, 1}, {3, 2, false, 2}, {3, 1, true, 1}};
    for (const Case& c : cases) {
        double height = 0;
        In([&](InputForm& f) {
            height = f.Height();
            EXPECT_EQ(f.TValOpt2.Visible(), c.three == 3);
            // The first option is chosen from the start, so OK without a pick answers 0.
            EXPECT_TRUE(f.TValOpt0.Value());
            if (c.dblClick) {
                // No OK follows, so the double click has to pick the option and close the window
                // by itself.
                uitest::DblClick(f.TValOpt(c.pick));
            } else {
                uitest::Click(f.TValOpt(c.pick));
                uitest::Click(f.OkButt);
            }
        });
        const double answer = c.three
                                  ? InputThreeValues(QStringLiteral("?"), QStringLiteral("a"),
                                                     QStringLiteral("b"), QStringLiteral("c"))
                                  : InputValue(QStringLiteral("?"), QStringLiteral("a"), QStringLiteral("b"));
        EXPECT_EQ(answer, c.answer) << c.pick;
        // A third option makes the window 360 taller: 2040 against 1680.
        EXPECT_EQ(height, c.three ? 1680 + 360 : 1680);
    }
}

TEST_F(InputDialogTest, TwoOptionAnswersAreRecordedAndReplayed)
{
    // While recording, a two-option answer is stored under "tval", with the question as context
    // and the index as text.
    DialogAnswers().Recording = true;
    In([](InputForm& f) {
        uitest::Click(f.TValOpt1);
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(InputValue(QStringLiteral("Keep it?"), QStringLiteral("yes"), QStringLiteral("no")), 1);
    ASSERT_EQ(DialogAnswers().Count, 1);
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QStringLiteral("tval"));
    EXPECT_EQ(DialogAnswers().Entries[0].Context, QStringLiteral("Keep it?"));
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("1"));

    DialogAnswers().Recording = false;
    // The first entry has no context and still answers "Keep it?". The last one is blank and lies
    // outside the Count of 2.
    DialogAnswers().Entries = {{QStringLiteral("tval"), QString(), QStringLiteral("1")},
                               {QStringLiteral("list"), QString(), QStringLiteral("ffff3")},
                               {}};
    DialogAnswers().Count = 2;
    DialogAnswers().ReplayPosition = 0;
    DialogAnswers().Replaying = true;
    EXPECT_EQ(InputValue(QStringLiteral("Keep it?"), QStringLiteral("yes"), QStringLiteral("no")), 1);
    EXPECT_TRUE(ui::Forms().empty());
    // The next recorded answer is for another dialog: the replay stops and the window asks.
    In([](InputForm& f) { uitest::Click(f.OkButt); });
    // The 0 comes from the window, where OK accepts the first option; the entry under "list" is
    // not used as an answer.
    EXPECT_EQ(InputValue(QStringLiteral("Keep it?"), QStringLiteral("yes"), QStringLiteral("no")), 0);
    EXPECT_FALSE(DialogAnswers().Replaying);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(InputDialogTest, VariableNamesBecomeGlobalOnce)
{
    Model().DatabaseNow.GlobalVarNames = QStringLiteral("total");
    // The cases build on each other, as the model is not reset between them. "Count " joins the
    // list trimmed and in lower case, so "count" in the next case is already there and is not
    // added twice. "cancel" is accepted as an answer but stays out of the list even when ticked.
    struct Case {
        const char* typed;
        bool tick;
        const char* names;
    } cases[] = {
        {"Count ", true, "total\r\ncount"},
        {"count", true, "total\r\ncount"},
        {"cancel", true, "total\r\ncount"},
        {"other", false, "total\r\ncount"},
    };
    for (const Case& c : cases) {
        In([&](InputForm& f) {
            EXPECT_TRUE(f.GlobVarCheck.Visible());
            EXPECT_TRUE(f.VarButt.Visible());
            EXPECT_EQ(f.Label1.Caption(), GetText(2150, 1));
            f.Text1.SetText(QString::fromLatin1(c.typed));
            // A click ticks the box only if it opens unticked, so the tick must not carry over
            // from the window before.
            if (c.tick)
                uitest::Click(f.GlobVarCheck);
            uitest::Click(f.OkButt);
        });
        // The answer keeps the text as typed, trailing space and capital included; only the listed
        // name is changed.
        EXPECT_EQ(InputVariableName(QStringLiteral("v"), QString()), QString::fromLatin1(c.typed));
        EXPECT_EQ(Model().DatabaseNow.GlobalVarNames, QString::fromLatin1(c.names)) << c.typed;
    }
}

TEST_F(InputDialogTest, NestedWindowsCascadeFromTheScreenCentre)
{
    // Kept outside the bodies, because each window is closed by the time the positions are
    // compared.
    double first = 0, nested = 0, again = 0;
    In([&](InputForm& outer) {
        first = outer.Left();
        // Queued while the outer window is open, so it serves the nested question, which has to
        // return before the outer one is cancelled.
        In([&](InputForm& inner) {
            nested = inner.Left();
            uitest::Click(inner.CancelButt);
        });
        InputText(QStringLiteral("inner"), QString(), false, QString(), false, QStringLiteral("text"));
        uitest::Click(outer.CancelButt);
    });
    InputText(QStringLiteral("outer"), QString(), false, QString(), false, QStringLiteral("text"));
    uitest::Pump();
    In([&](InputForm& f) {
        again = f.Left();
        uitest::Click(f.CancelButt);
    });
    InputText(QStringLiteral("later"), QString(), false, QString(), false, QStringLiteral("text"));
    // Each open window adds a step of 400. With a screen width of 15865 the first stands at 5000 +
    // 400 = 5400, the nested one at 5800, and a later one is back at 5400.
    EXPECT_EQ(first, (ui::ScreenWidth() - 5865) / 2 + 400);
    EXPECT_EQ(nested, first + 400);
    EXPECT_EQ(again, first);
}

TEST_F(InputDialogTest, PictureOfTheFormulaInput)
{
    In([](InputForm& f) {
        // Lets pending events run, so the window is drawn before its picture is taken.
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("input_formula")).isEmpty());
        uitest::Click(f.CancelButt);
    });
    InputText(QStringLiteral("The price with tax:"), QStringLiteral("120*1.2"), false, QString(), false,
              QStringLiteral("math"));
}

}  // namespace

// Stands after the unnamed namespace but can still use the fixture, whose name stays visible to
// the end of the source file.
TEST_F(InputDialogTest, AFormulaTextForAParameter)
{
    QString title;
    In([&title](InputForm& f) {
        title = f.Label1.Caption();
        EXPECT_TRUE(f.Text1.Visible());
        EXPECT_EQ(f.Text1.Text(), QStringLiteral("[Price]*2"));
        f.Text1.SetText(QStringLiteral("[Price]*3"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(InputFormulaText(QStringLiteral("[Price]*2"), QString()), QStringLiteral("[Price]*3"));
    // An empty title falls back to the standard text; the second call below passes "Total" and has
    // to show it instead.
    EXPECT_EQ(title, GetText(2150, 1));
    In([&title](InputForm& f) {
        title = f.Label1.Caption();
        f.Text1.SetText(QStringLiteral("typed"));
        uitest::Click(f.CancelButt);
    });
    // Cancel drops "typed" and gives back the formula the call started with.
    EXPECT_EQ(InputFormulaText(QStringLiteral("[Price]*2"), QStringLiteral("Total")),
              QStringLiteral("[Price]*2"));
    EXPECT_EQ(title, QStringLiteral("Total"));
    EXPECT_EQ(DialogResults().DialogResult, QStringLiteral("1"));
}
