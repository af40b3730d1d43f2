// The set-ups of the group totals page (six field lists) and of the chart data page (the
// argument and four value lists) on a form of 300 fields, each against filling the same
// lists with FillElementList alone in the same run (the floor): ratio_to_floor. And the text
// import page's separator guess with its association list for a sample of 100 KB to 1 MB,
// against splitting the same sample by lines and by the guessed separator.
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "widget_bench_main.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kFields = 300;

// A database whose first form has 300 text fields, every other one a number.
struct World {
    QTemporaryDir dir;
    int32_t FormID = 0;
    World()
    {
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        QDir().mkpath(prog + "data");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("bench.zym");
        CreateNewDB(path);
        int32_t first = 0;
        FormDef& form = Model().Forms[0];
        while (form.ElementCount < kFields) {
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, 2);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QStringLiteral("Field %1").arg(e);
            SetPar(el.Params, "ttype", e % 2 ? "5" : "0");
            ++form.ElementCount;
        }
        FormID = form.ID;
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

// Runs the kind's set-up as a request does, without showing the window.
void SetUp(WizardForm& w, int kind, int* token)
{
    // One count for the whole run: a benchmark starting its own count at 1 would write the
    // text that the previous one began with, and its first set-up would not run.
    static int requests = 0;
    ++*token;
    w.actText.SetTag(QString::number(kind));
    w.actText.SetText(QString::number(++requests));
}

template <class Fill>
double FloorSeconds(int64_t iterations, Fill fill)
{
    QElapsedTimer t;
    t.start();
    for (int64_t i = 0; i < iterations; ++i)
        fill();
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_GroupTotalsSetUp(benchmark::State& state)
{
    const World& world = TheWorld();
    WizardForm& w = ui::Default<WizardForm>();
    GroupCalcPars().clear();
    SetPar(GroupCalcPars(), "ts_form_id", QString::number(world.FormID));
    SetPar(GroupCalcPars(), "ts_grcalc0f2", QString::number(Model().Forms[0].Elements[40].ID));
    w.tsGroupLevel = 0;
    int token = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        SetUp(w, 15, &token);
    const double spent = double(t.nsecsElapsed()) / 1e9;
    ui::ComboBox& list = w.Group.GroupFieldCombo(0);
    const double floor = FloorSeconds(state.iterations(), [&] {
        for (int i = 0; i < kGroupRows; ++i) {
            list.Clear();
            list.AddItem(QString());
            FillElementList(list, world.FormID, true, true, 0, false, false);
        }
    });
    state.counters["ratio_to_floor"] = spent / floor;
}
BENCHMARK(BM_GroupTotalsSetUp)->Unit(benchmark::kMillisecond);

void BM_ChartSetUp(benchmark::State& state)
{
    const World& world = TheWorld();
    WizardForm& w = ui::Default<WizardForm>();
    ChartWizard().FormId = QString::number(world.FormID);
    ChartWizard().Pars.clear();
    SetPar(ChartWizard().Pars, "chart_val2", QString::number(Model().Forms[0].Elements[41].ID));
    int token = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        SetUp(w, 11, &token);
    const double spent = double(t.nsecsElapsed()) / 1e9;
    ui::ComboBox& list = w.Chart.ChartValCombo(0);
    const double floor = FloorSeconds(state.iterations(), [&] {
        FillElementList(w.Chart.chartArgCombo, world.FormID, true, false, -1, false, false);
        for (int i = 0; i < kChartValueLists; ++i) {
            list.Clear();
            list.AddItem(QString());
            FillElementList(list, world.FormID, true, true, 0, true, false);
        }
    });
    state.counters["ratio_to_floor"] = spent / floor;
}
BENCHMARK(BM_ChartSetUp)->Unit(benchmark::kMillisecond);

// Lines of four fields, three ";" and one "," each, about as long as a line of addresses.
QString SampleOf(int64_t bytes)
{
    const QString line =
        QStringLiteral("Ann Lee;12 Mill Street, Leeds;0113 496 0100;customer since 2019\r\n");
    QString sample;
    sample.reserve(static_cast<qsizetype>(bytes + line.size()));
    while (sample.size() < bytes)
        sample += line;
    return sample;
}

void BM_TextImportGuess(benchmark::State& state)
{
    TheWorld();
    WizardForm& w = ui::Default<WizardForm>();
    const QString sample = SampleOf(state.range(0));
    int token = 0;
    // The sample goes into its box once, as the request puts it there.
    w.SetTag(sample);
    SetUp(w, 19, &token);
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        w.TextImport->GuessNewPSSeparators();
    const double spent = double(t.nsecsElapsed()) / 1e9;
    if (w.TextImport->NewPSText1.Text().size() != sample.size())
        state.SkipWithError("the sample box does not hold the whole sample");
    if (w.TextImport->NewPsCombo1.Text() != QLatin1String(";") || w.TextImport->NewPSList0.ListCount() != 4)
        state.SkipWithError("the guess or the list is not what the sample holds");
    qsizetype parts = 0;
    const double floor = FloorSeconds(state.iterations(), [&] {
        parts += sample.split(QStringLiteral("\r\n")).size();
        parts += sample.split(QStringLiteral(";")).size();
    });
    benchmark::DoNotOptimize(parts);
    state.counters["ratio_to_floor"] = spent / floor;
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextImportGuess)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
