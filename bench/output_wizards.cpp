// The text-output wizards: an HTML output of 10,000 records of a folder written through the
// run page's Finish, against WriteOutputFiles alone on the same records in the same run (the
// floor; counter ratio_to_floor); and a template made from a style for 10 to 100 fields,
// which should grow linearly.
#include "widget_bench_main.h"

#include "actions/record_sources.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "exchange/text_output_write.h"
#include "exchange/text_outputs.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/ui/ui_core.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_output_template.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 10000;

struct World {
    QTemporaryDir dir;
    int32_t folder = 0;
    World()
    {
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("bench.zym");
        CreateNewDB(path);
        FormDef& form = Model().Forms[0];
        form.Elements[0].Name = QStringLiteral("Name");
        const int32_t name = form.Elements[0].ID;
        folder = AddFolder(kTopRootID, QStringLiteral("Stock"));
        std::vector<FieldValues> rows;
        for (int i = 0; i < kRecords; ++i)
            rows.push_back({{name, QStringLiteral("Item %1").arg(i)}});
        AddRecords(folder, form.ID, rows);
        AddOutputTemplate(0, 0);
        TextOutTemplate& t = form.Templates.back();
        t.Name = QStringLiteral("Page");
        t.Areas = {QStringLiteral("<table>"), QStringLiteral("<tr><td>[Name]</td></tr>"),
                   QStringLiteral("</table>")};
        SetPar(t.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
        // Logged in with full rights, so that every record is the user's to see.
        ModelState& m = Model();
        GroupDef g;
        g.ID = 1;
        g.AccessLevel = 3;
        m.Groups = {g};
        m.GroupCount = 1;
        UserDef u;
        u.ID = 1;
        u.GroupID = 1;
        u.GroupIndex = 0;
        u.Login = QStringLiteral("bench");
        m.Users = {u};
        m.UserCount = 1;
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        LoadRootData(folder, Model().RootNow);
        Model().RootNow.ID = folder;
        WizardHooks h = WizardCalls();
        h.FillTemplateCombo = [](ui::ComboBox& combo, int16_t f, int16_t, int16_t, int16_t) {
            combo.AddItem(QStringLiteral("Page"));
            combo.SetItemData(combo.NewIndex(), f * 700);
        };
        h.GetComboFieldPair = [](const ui::ComboBox&, int16_t& f, int16_t& t) {
            f = 0;
            t = 0;
        };
        InstallWizardHooks(h);
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

// The run page prepared on the folder, as the user leaves it before Finish.
WizardForm& RunPage()
{
    WizardForm& w = ui::Default<WizardForm>();
    w.toType = 1;
    w.actText.SetTag(QStringLiteral("7"));
    w.actText.SetText(QString::number(QDateTime::currentMSecsSinceEpoch()));
    SelectByItemData(w.TextOutput.toCombo0, kSourceFolderNow);
    w.TextOutput.toText.SetTag(TheWorld().dir.filePath("wizard.html"));
    return w;
}

void BM_FinishAgainstWriteOutputFiles(benchmark::State& state)
{
    World& world = TheWorld();
    WizardForm& w = RunPage();
    RecordData current;
    std::vector<RecordData> floorRecords =
        FilterRecordRefs(Model().Forms[0].ID, LoadRecordsOfSource(QStringLiteral("2"), nullptr, current));
    if (floorRecords.size() != static_cast<size_t>(kRecords) || w.TextOutput.toTypeRecCount != kRecords) {
        state.SkipWithError("the folder's records were not all loaded");
        return;
    }
    double wizard = 0, floor = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.FinButt_Click();
        wizard += static_cast<double>(t.nsecsElapsed());
        state.PauseTiming();
        t.restart();
        WriteOutputFiles(world.dir.filePath("floor.html"), floorRecords,
                         static_cast<int32_t>(floorRecords.size()), Model().Forms[0].Templates[0], nullptr,
                         false);
        floor += static_cast<double>(t.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["ratio_to_floor"] = floor > 0 ? wizard / floor : 0;
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FinishAgainstWriteOutputFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TemplateFromAStyle(benchmark::State& state)
{
    TextOutFormat style;
    style.Kind = 0;
    style.Areas = {QStringLiteral("<table><tr>[td field name]</tr>"),
                   QStringLiteral("<tr>[td field value]</tr>"),
                   QStringLiteral("</table>[xml][tr field name and value][comma field value]")};
    std::vector<TemplateField> fields;
    for (int i = 0; i < state.range(0); ++i)
        fields.push_back({QStringLiteral("Field number %1").arg(i), 2});
    const TemplateTexts texts{QStringLiteral("Title"), QString(), QStringLiteral("UTF-8")};
    for (auto _ : state) {
        const GeneratedAreas g = GenerateTemplateAreas(style, 3, fields, true, texts);
        benchmark::DoNotOptimize(g.Areas[2].size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TemplateFromAStyle)->RangeMultiplier(10)->Arg(10)->Arg(30)->Arg(100)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
