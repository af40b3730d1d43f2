// The record types the wizards make: the record type wizard's Finish beside the import of the
// same template alone, the first form of a new database built from 200 fields beside making
// those fields' elements, and the template list read from template databases of 5 to 50 forms.
#include "bench_floor.h"

#include "data/element_prep.h"
#include "data/folder_commands.h"
#include "data/form_templates.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/serializer.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/form_templates.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Runs three benchmarks without a main window, each on a World of its own: a temporary folder with
// program icons, user data and database files, and stubs in place of the calls into the main
// window. MakeTemplates writes a template database, closes it and leaves an empty target open,
// because the engine's Model() is shared state that the benchmarks work on directly. The two
// paired benchmarks hand benchfloor::Pair the work and its floor as two lambdas per round, and the
// third times the list reading alone.
constexpr ScreenTwips kScreen{15360, 11520};

struct World {
    QTemporaryDir dir;
    QString Target;

    World()
    {
        ResetAllModuleState();
        // The trailing slash is needed: the icon paths below are made by plain concatenation.
        const QString prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        for (const char* name : {"root", "record", "noico", "recycle"})
            image.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"),
                       "BMP");
        Globals().AppPath = prog;
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
        // Every message box is answered with OK at once, so no round waits for a user.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgOk);
        };
        // Each set of hooks is copied, changed in the one or two entries that matter here and
        // installed whole, so its other entries stay as they were.
        CloseHooks close = CloseCalls();
        close.ConfirmCurrentRecord = [](bool) { return true; };
        InstallCloseHooks(close);
        MainWindowHooks main = MainWindowCalls();
        main.LoadIconToList = [](const QString&) { return 0; };
        InstallMainWindowHooks(main);
        // No main window: what the wizard shows there goes nowhere.
        WizardHooks wizard = WizardCalls();
        wizard.frSetRoot = [](int32_t, int32_t, bool) {};
        wizard.ShowFormInDesigner = [](int32_t) {};
        InstallWizardHooks(wizard);
        FolderCommandHooks folders = FolderCommandCalls();
        folders.UpdateFolderTreeNode = [](const RootData&) {};
        InstallFolderCommandHooks(folders);
        DialogMainWindowHooks links = DialogMainWindowCalls();
        links.BuildQueryMenu = [] {};
        links.BuildNewRecordMenu = [] {};
        InstallDialogMainWindowHooks(links);
    }

    // Makes a new database at the path and logs in with an empty user name and password. The path
    // is copied first because both calls work on a local variable, not on the caller's constant.
    static void Open(const QString& path)
    {
        QString file = path;
        MakeNewDatabaseFile(file);
        Globals().NoDatabase = false;
        QString user, password;
        DoLogin(file, user, password);
    }
    // The order matters: the model is saved while it still holds the forms, then the file is
    // closed, and only then is the state cleared for the next Open.
    static void Close()
    {
        SaveDB();
        CloseDBFile();
        ResetDBState();
    }

    // "templates.dat" of forms of eight fields on two sheets; then the target opened.
    void MakeTemplates(int forms)
    {
        const QString path = GetUserDataFolder() + QStringLiteral("templates.dat");
        QFile::remove(path);
        Open(path);
        ModelState& m = Model();
        for (int f = 0; f < forms; ++f) {
            // A copy of the index, so that the calls it is passed to cannot disturb the loop
            // counter.
            int32_t at = f;
            CreateDefaultForms(at);
            FormDef& form = m.Forms[f];
            form.Name = QStringLiteral("Template %1").arg(f);
            InitSheetEntry(form, 1);
            form.SheetCount = 2;
            // Starts at 1, leaving element 0 as CreateDefaultForms left it. Elements 3 and 6 get
            // kind 4 and the others kind 2; odd elements go on the second sheet and even ones on
            // the first.
            for (int16_t e = 1; e < 8; ++e) {
                InitFormFields(at, e, e % 3 == 0 ? 4 : 2);
                form.Elements[static_cast<size_t>(e)].Name = QStringLiteral("Field %1").arg(e);
                form.Elements[static_cast<size_t>(e)].SheetID = form.Sheets[e % 2].ID;
            }
            form.ElementCount = 8;
        }
        // Set before Close, whose first step is the save.
        m.DatabaseNow.FormCount = forms;
        Close();
        Target = dir.filePath(QStringLiteral("target.zym"));
        Open(Target);
    }
};

// Each round adds two forms: the database's 256 leave room for 100 rounds.
constexpr int kFinishRounds = 100;

void BM_RecordTypeFinish(benchmark::State& state)
{
    World world;
    world.MakeTemplates(3);
    WizardForm& w = ui::Default<WizardForm>();
    // This code never opens the wizard for a user, so the kind of wizard and the text are put into
    // its fields by hand.
    w.actText.SetTag(QString::number(kWizardRecordType));
    w.actText.SetText(QStringLiteral("bench"));
    RecordTypePage& r = w.RecordType;
    benchfloor::Pair pair;
    for (auto _ : state) {
        // Both lambdas import into the same open target, hence two added forms a round. The floor
        // asks the page for its chosen template, so it follows the selection made in the first
        // lambda.
        pair.Round(
            state,
            [&] {
                r.frList1a.SetSelectedItem(r.frList1a.Item(2));
                r.frList1a_RowChange();
                r.Finish();
            },
            [&] { ImportForms(TemplatesPath(), r.ChosenTemplateID(), false, false, false, false); });
    }
    pair.Report(state, 1.5);
    // Unloads the windows while the World, and with it the temporary folder, still exists.
    ui::UnloadAll();
}
// The fixed count keeps the library from choosing its own number of rounds: 100 rounds add 200
// forms, while a longer run would pass the limit of 256.
BENCHMARK(BM_RecordTypeFinish)->UseManualTime()->Iterations(kFinishRounds)->Unit(benchmark::kMillisecond);

void BM_BuildTypeForm(benchmark::State& state)
{
    World world;
    World::Open(world.dir.filePath(QStringLiteral("fields.zym")));
    std::vector<WizardField> made;
    for (int i = 0; i < 200; ++i) {
        WizardField f;
        f.Name = QStringLiteral("Field %1").arg(i);
        // The type codes repeat in a cycle, so the 200 fields are spread over all of them.
        f.TypeCode = static_cast<int16_t>(i % kFieldTypeCodes);
        made.push_back(f);
    }
    const FormDef none;
    benchfloor::Pair pair;
    for (auto _ : state) {
        pair.Round(
            state,
            [&] {
                // A fresh copy each round, so that whatever the build does to its fields cannot
                // reach the next round's input.
                std::vector<WizardField> fields = made;
                BuildTypeFormFrom(0, fields, none, QStringLiteral("Wide"), kScreen);
            },
            [&] {
                // The same 200 fields made as elements, each with its label.
                FormDef& form = Model().Forms[0];
                // Emptied first, so that each round makes its elements anew instead of writing
                // over those already in the form.
                form.Elements.clear();
                form.ElementCount = 0;
                int32_t at = 0;
                // Elements 0 to 199 follow the same cycle of type codes as the fields above; 200
                // to 399 are the labels, of kind 1.
                for (int16_t e = 0; e < 400; ++e)
                    InitFormFields(at, e, e < 200 ? MakeTypeElement(e % kFieldTypeCodes).Kind : 1);
                form.ElementCount = 400;
            });
    }
    pair.Report(state, 2.0);
}
BENCHMARK(BM_BuildTypeForm)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LoadFormTemplates(benchmark::State& state)
{
    World world;
    const auto forms = static_cast<int>(state.range(0));
    world.MakeTemplates(forms);
    WizardForm& w = ui::Default<WizardForm>();
    for (auto _ : state)
        LoadFormTemplates(w);
    // Counts templates, not calls: 10 iterations over 50 forms are 500 items, which makes the
    // rates of the four sizes comparable.
    state.SetItemsProcessed(state.iterations() * forms);
    ui::UnloadAll();
}
BENCHMARK(BM_LoadFormTemplates)->Arg(5)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is made, since Qt picks its platform there; a value from the
    // environment is overwritten.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
