// The text-formula editor and the condition page: a value format set and a placeholder
// inserted in a text of 100,000 characters, each beside one search of the text plus the
// insertion alone; the condition page set up on a form of 300 fields beside filling a list
// with those fields; the sentence under the page beside the condition's text alone.
#include "bench_floor.h"

#include "data/conditions.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_rule.h"
#include "windows/formula/tf_form.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The built text comes to 99,999 characters: 99,990 of filler and the 9 of "[Price] b".
constexpr int kTextSize = 100000;
constexpr int kFields = 300;

// A long text with one placeholder near its end, the caret inside it.
QString LongText()
{
    QString text(kTextSize - 10, QLatin1Char('a'));
    // A space at every 50th position cuts the filler into words of 49 letters, so the text is not
    // one unbroken run.
    for (int i = 0; i < text.size(); i += 50)
        text[i] = QLatin1Char(' ');
    return text + QStringLiteral("[Price] b");
}

void BM_SetFormat(benchmark::State& state)
{
    // The hook answers "n2" at once, so SetFormat gets its format without a user. It is shared
    // state, which is why the hooks are reset after the loop.
    TFFormCalls().EditValueFormat = [](const QString&, int16_t) { return QStringLiteral("n2"); };
    TFForm& w = ui::Default<TFForm>();
    const QString text = LongText();
    // The last '[' stands at index 99,990 and its ']' at 99,996. The caret is 99,999 - 3 = 99,996,
    // just before the ']', so the format lands inside the placeholder.
    const int caret = static_cast<int>(text.size()) - 3;
    benchfloor::Pair pair;
    // Both sides put the text back first, so each works on the same text.
    for (auto _ : state) {
        pair.Round(
            state,
            [&] {
                w.CodeText.SetText(text);
                w.CodeText.SetSelStart(caret);
                w.CodeText.SetSelLength(0);
                w.SetFormat();
            },
            [&] {
                w.CodeText.SetText(text);
                // The search runs backwards from the caret and meets the '[' after six characters.
                // DoNotOptimize keeps the compiler from dropping a search whose result is not
                // used.
                benchmark::DoNotOptimize(text.lastIndexOf(QLatin1Char('['), caret));
                w.CodeText.SetSelStart(caret);
                w.CodeText.SetSelLength(0);
                w.CodeText.SetSelText(QStringLiteral("^n2"));
            });
    }
    pair.Report(state, 2.0);
    ResetTFFormHooks();
}
// With manual time the library takes the time handed to it through the state. Its own clock around
// the loop would count both sides of the pair.
BENCHMARK(BM_SetFormat)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_InsText(benchmark::State& state)
{
    TFForm& w = ui::Default<TFForm>();
    w.Init(QString(), -1, QString());
    const QString text = LongText();
    benchfloor::Pair pair;
    for (auto _ : state) {
        pair.Round(
            state,
            [&] {
                w.CodeText.SetText(text);
                // Index 50,000 is one of the spaces in the filler, so the insertion falls in plain
                // text, far from the placeholder.
                w.CodeText.SetSelStart(kTextSize / 2);
                w.InsText(QStringLiteral("[$total]"));
            },
            [&] {
                w.CodeText.SetText(text);
                // This search starts at the front and finds the only ']' at index 99,996, so it
                // reads nearly the whole text, unlike the short backward search in BM_SetFormat.
                benchmark::DoNotOptimize(text.indexOf(QLatin1Char(']')));
                w.CodeText.SetSelStart(kTextSize / 2);
                w.CodeText.SetSelText(QStringLiteral("[$total]"));
            });
    }
    pair.Report(state, 2.0);
}
BENCHMARK(BM_InsText)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void MakeForm()
{
    // The model is global, so it is emptied first; both condition benchmarks then start from the
    // same single form.
    ResetModelState();
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    FormDef& form = m.Forms[0];
    // The ID differs from the form's index on purpose of the calls below: ConditionFormIndex takes
    // index 0, while FillElementList and ConditionText take ID 7.
    form.ID = 7;
    for (int i = 0; i < kFields; ++i) {
        ElementDef e;
        e.ID = i + 1;
        e.Kind = kElementText;
        e.Name = QStringLiteral("Field %1").arg(i + 1);
        form.Elements.push_back(e);
    }
    // The count is kept beside the vector and has to equal its size.
    form.ElementCount = kFields;
}

RuleCondition Condition()
{
    RuleCondition c;
    // Field IDs run from 1 to 300, so 150 exists and lies in the middle of the list.
    // FillElementList is given the same ID.
    c.FieldID = 150;
    c.Operator = -3;
    c.Value = QStringLiteral("3200");
    return c;
}

void BM_ConditionPageSetUp(benchmark::State& state)
{
    MakeForm();
    WizardForm& w = ui::Default<WizardForm>();
    // SetUp takes no arguments, so the condition and the form index must be in place before it is
    // called.
    ConditionEdit().ConditionNow = Condition();
    ConditionEdit().ConditionFormIndex = 0;
    ui::ComboBox alone(&w, QStringLiteral("alone"));
    benchfloor::Pair pair;
    for (auto _ : state) {
        pair.Round(
            state, [&] { w.Rule->SetUp(); },
            [&] { FillElementList(alone, 7, true, false, 150, false, false); });
    }
    pair.Report(state, 3.0);
}
BENCHMARK(BM_ConditionPageSetUp)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_ShowRuleText(benchmark::State& state)
{
    MakeForm();
    WizardForm& w = ui::Default<WizardForm>();
    ConditionEdit().ConditionNow = Condition();
    ConditionEdit().ConditionFormIndex = 0;
    // The page is set up once, outside the timing, because both sides work on the prepared page
    // and the floor reads its CurRule.
    w.Rule->SetUp();
    benchfloor::Pair pair;
    for (auto _ : state) {
        pair.Round(
            state, [&] { w.Rule->ShowRuleText(); },
            [&] { benchmark::DoNotOptimize(ConditionText(7, w.Rule->CurRule)); });
    }
    pair.Report(state, 2.0);
}
BENCHMARK(BM_ShowRuleText)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitGlobals();
    // A message box would wait for a click that never comes in a benchmark run, so each one is
    // answered with OK at once.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgOk);
    };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
