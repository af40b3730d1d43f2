// The text-output wizards: an HTML output of 10,000 records of a folder written through the
// run page's Finish, against WriteOutputFiles alone on the same records in the same run (the
// floor; counter ratio_to_floor); a template made from a style for 10 to 100 fields, which
// should grow linearly; and the report style wizard's Finish with 50 fields from a table
// template, grouped, against BuildGroupElements and 50 AddElement calls alone.
#include "widget_bench_main.h"

#include "actions/record_sources.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/report_model/report_model.h"
#include "reports/style_building.h"
#include "startup/program_folders.h"
#include "exchange/import_steps.h"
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
#include "windows/dialogs/wizard/wizard_report_style.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Two benchmarks press Finish on a prepared wizard page and, with the benchmark's clock paused,
// time the bare work underneath on the same data, so that their counters give wizard time over
// floor time; the third times template generation alone. World and StyleWorld each create a
// database on first use and leave it open in the global Model(), together with the hooks that keep
// windows from appearing. A page can be filled only after its world exists, because its lists come
// from that database. Both pages are set up on the one default WizardForm.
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
        // Every question is answered yes at once; a real box would stop the run waiting for a
        // user.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("bench.zym");
        CreateNewDB(path);
        FormDef& form = Model().Forms[0];
        // The name has to match the [Name] placeholder in the template below, and its element ID
        // is the key under which each row's value is stored.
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
        // The three areas are the text before the records, the row written for each of them and
        // the text after them.
        t.Areas = {QStringLiteral("<table>"), QStringLiteral("<tr><td>[Name]</td></tr>"),
                   QStringLiteral("</table>")};
        SetPar(t.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
        // Logged in with full rights, so that every record is the user's to see.
        ModelState& m = Model();
        // IDs start at 1, while GroupIndex, UserIndexNow and GroupIndexNow are positions in the
        // vectors and so start at 0. The counts have to agree with the vectors' sizes.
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
        // Makes the new folder the current one, which is the source the run page selects with
        // kSourceFolderNow.
        LoadRootData(folder, Model().RootNow);
        Model().RootNow.ID = folder;
        // Starts from the hooks already installed and replaces two of them, so the rest keep
        // working. The combo gets a single entry and the pair is answered as 0 and 0, in line with
        // Forms[0].Templates[0], which the floor writes.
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
    // The default instance is shared, so whatever an earlier call set on it is still there.
    // TheWorld() must have been called before this function, as the benchmark does, so that the
    // form meets a filled database.
    WizardForm& w = ui::Default<WizardForm>();
    w.toType = 1;
    w.actText.SetTag(QStringLiteral("7"));
    w.actText.SetText(QString::number(QDateTime::currentMSecsSinceEpoch()));
    SelectByItemData(w.TextOutput->toCombo0, kSourceFolderNow);
    w.TextOutput->toText.SetTag(TheWorld().dir.filePath("wizard.html"));
    return w;
}

void BM_FinishAgainstWriteOutputFiles(benchmark::State& state)
{
    World& world = TheWorld();
    WizardForm& w = RunPage();
    RecordData current;
    std::vector<RecordData> floorRecords =
        FilterRecordRefs(Model().Forms[0].ID, LoadRecordsOfSource(QStringLiteral("2"), nullptr, current));
    // Both sides must hold all 10,000 records, or the ratio would compare different amounts of
    // work; the benchmark gives up instead of reporting a misleading figure.
    if (floorRecords.size() != static_cast<size_t>(kRecords) || w.TextOutput->toTypeRecCount != kRecords) {
        state.SkipWithError("the folder's records were not all loaded");
        return;
    }
    double wizard = 0, floor = 0, import = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.FinButt_Click();
        wizard += static_cast<double>(t.nsecsElapsed());
        // Pausing keeps the floor out of the reported time, which is therefore the wizard's alone.
        // The ratio comes from the separate QElapsedTimer sums, so the pause does not touch it.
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
    // The bracketed marks are the places where the fields go. Between them the areas use names
    // alone, values alone, and both together in three forms, so the text to generate grows with
    // the number of fields.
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
    // Gives the library the field count of this run, so that it can fit the times for 10, 30 and
    // 100 fields to a straight line.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TemplateFromAStyle)->RangeMultiplier(10)->Arg(10)->Arg(30)->Arg(100)->Complexity(benchmark::oN);

constexpr int kStyleFields = 50;

// A templates database with one table template in the user's folder, then the database of a
// record type of 50 fields; the wizard's pages filled as the user leaves them before Finish:
// every field ticked, grouped by the first.
struct StyleWorld {
    QTemporaryDir dir;
    StyleWorld()
    {
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        // Has to be set before templates.dat is created, since GetUserDataFolder() supplies the
        // path here and again when the benchmark imports the style.
        ProgramFolders().UserDataFolder = dir.filePath("user") + QLatin1Char('/');
        QDir().mkpath(ProgramFolders().UserDataFolder);
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString templates = GetUserDataFolder() + QStringLiteral("templates.dat");
        CreateNewDB(templates);
        ResetReportTables();
        const int32_t s = CreateRS(Model().Forms[0].ID, QStringLiteral("TABL Columns"));
        SetPar(ReportTables().Styles[size_t(s)].Pars, QStringLiteral("width"), QStringLiteral("10040"));
        // AddElement is given the position and leaves ElementCount alone, so the caller raises it
        // after naming the element. kRecordArea comes up twice: column_data goes to position 0 and
        // group_header to position 1 if the area starts empty.
        for (const auto& [slot, name] : {std::pair{kRecordArea, "column_data"},
                                         {kRecordArea, "group_header"},
                                         {kPageSubHeader, "column_title"},
                                         {kSummaryArea, "column_total"}}) {
            ReportArea& area = Area(s, slot);
            AddElement(area, area.ElementCount);
            SetPar(area.Elements[size_t(area.ElementCount)].Pars, QStringLiteral("specname"),
                   QLatin1String(name));
            ++area.ElementCount;
        }
        // The templates have to be on disk and closed before the second database is created, and
        // the report tables are reset after that so that the template's style does not count as
        // one of the new database's own.
        SaveDB();
        CloseDB();
        QString path = dir.filePath("styles.zym");
        CreateNewDB(path);
        ResetReportTables();
        FormDef& form = Model().Forms[0];
        int32_t first = 0;
        // Starts at 1 because the new form already has a field at position 0; positions 1 to 49
        // bring it to 50. The count and the vector are then set to the same size.
        for (int16_t e = 1; e < kStyleFields; ++e) {
            InitFormFields(first, e, 2);
            form.Elements[size_t(e)].Name = QStringLiteral("Field %1").arg(e);
            SetPar(form.Elements[size_t(e)].Params, QStringLiteral("ttype"), QStringLiteral("2"));
        }
        form.ElementCount = kStyleFields;
        form.Elements.resize(kStyleFields);
        WizardHooks h = WizardCalls();
        // Keeps Finish from opening the designer for the style it has just made.
        h.OpenReportStyleDesigner = [](int32_t) {};
        InstallWizardHooks(h);
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
    }
    // Goes from the style's slot to an area ID and from there to a position in Areas. The slot
    // must hold an existing area, because the lookup's result is used unchecked. The reference
    // points into the global table, so fetch it again after styles are created or deleted.
    static ReportArea& Area(int32_t style, int slot)
    {
        ReportTablesState& rt = ReportTables();
        return rt.Areas[size_t(*FindAreaIndex(rt.Styles[size_t(style)].AreaIDs[size_t(slot)]))];
    }
};

WizardForm& StylePage()
{
    WizardForm& w = ui::Default<WizardForm>();
    w.actText.SetTag(QString::number(kWizardReportStyle));
    w.actText.SetText(QString::number(QDateTime::currentMSecsSinceEpoch()));
    w.UseWizOpt1.SetValue(true);
    ReportStylePage& p = w.ReportStyle;
    p.tmpOpt0.SetValue(true);
    // The handler is called directly after the option is set, so that the page is up to date
    // before the fields are ticked and the group is chosen.
    p.tmpOpt_Click();
    for (int i = 0; i < w.FieldOrder->FFList.ListCount(); ++i)
        w.FieldOrder->FFList.SetSelected(i, true);
    p.tmpGroupCombo.SetListIndex(0);
    p.tmpCheck1.SetValue(ui::vbChecked);
    return w;
}

void BM_ReportStyleFinishAgainstBuilding(benchmark::State& state)
{
    // Created on the first run of this benchmark, when its database takes the place of World's in
    // Model(). It has to come before StylePage(), which ticks the fields found there.
    static StyleWorld world;
    WizardForm& w = StylePage();
    const int32_t formID = Model().Forms[0].ID;
    // All 50 fields and exactly one template must be on offer, otherwise Finish would build
    // something other than what the floor builds.
    if (w.FieldOrder->ChosenFields().size() != size_t(kStyleFields) ||
        w.ReportStyle->tmpSelCombo.ListCount() != 1) {
        state.SkipWithError("the wizard's pages were not filled");
        return;
    }
    double wizard = 0, floor = 0, import = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.FinButt_Click();
        wizard += static_cast<double>(t.nsecsElapsed());
        state.PauseTiming();
        ReportTablesState& rt = ReportTables();
        // Finish has added its style at the end of the table. Deleting it, and later the floor's
        // and the imported one, lets every pass start with the same number of styles.
        DeleteRS(rt.StyleCount - 1);
        const int32_t s = CreateRS(formID, QStringLiteral("floor"));
        // Set before BuildGroupElements runs, so that the floor is grouped by the first field just
        // as the wizard's style is.
        SetPar(rt.Styles[size_t(s)].Pars, QStringLiteral("group_by"),
               QString::number(Model().Forms[0].Elements[0].ID));
        ReportArea& area = StyleWorld::Area(s, kRecordArea);
        // Restarted after the style has been created, so the floor holds the 50 elements and the
        // grouping and nothing else.
        t.restart();
        for (int i = 0; i < kStyleFields; ++i) {
            AddElement(area, area.ElementCount);
            ++area.ElementCount;
        }
        int32_t sum = -1, right = -1;
        BuildGroupElements(s, sum, right);
        floor += static_cast<double>(t.nsecsElapsed());
        DeleteRS(s);
        // The template's copy alone, which the floor leaves out.
        t.restart();
        ImportReportStyles(GetUserDataFolder() + QStringLiteral("templates.dat"),
                           w.ReportStyle->tmpSelCombo.ItemData(0), true, true);
        import += static_cast<double>(t.nsecsElapsed());
        DeleteRS(rt.StyleCount - 1);
        state.ResumeTiming();
    }
    // The second ratio adds the import to the floor, as Finish also has to copy the template. With
    // sums of 30 for the wizard, 10 for the floor and 15 for the import, the two are 3 and 1.2.
    state.counters["ratio_to_floor"] = floor > 0 ? wizard / floor : 0;
    state.counters["ratio_to_floor_and_import"] = floor + import > 0 ? wizard / (floor + import) : 0;
}
BENCHMARK(BM_ReportStyleFinishAgainstBuilding)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
