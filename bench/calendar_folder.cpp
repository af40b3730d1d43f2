// The folder properties of a calendar folder whose record type has 200 fields (its five field
// lists filled), from the launcher's call to the first paint, beside its peer, the same
// folder without a calendar, in the same run; and the automatic pick of the record type from
// the first record of a source of 100 and of 100,000 records (it reads one record).
#include "widget_bench_main.h"

#include "common/param_string.h"
#include "windows/dialogs/options/calendar_settings.h"
#include "windows/dialogs/dialog_launchers.h"
#include "data/element_prep.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace {

// Builds one temporary database on first use and times two things on it: showing the options form
// for a folder until it has painted and been cancelled, and picking the calendar's record type on
// a form made once. Both load a folder of that database into Model().RootNow before their timed
// loop. The page runs rely on a zero timer to paint and close the form, so CancelWhenPainted is
// queued before each show. The database lives in a function static, which all the benchmarks
// share.
constexpr int kFields = 200;

// Holds the IDs the benchmarks need: the record type, the folder set up as a calendar, its plain
// peer, and the source folders of 100 and 100,000 records. Calendar and Plain hold no records of
// their own; the calendar's source is Small.
struct World {
    QTemporaryDir dir;
    int32_t FormID = 0;
    int32_t Calendar = 0, Plain = 0, Small = 0, Big = 0;

    World()
    {
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath(QStringLiteral("calendar.zym"));
        CreateNewDB(path);
        Globals().NoDatabase = false;
        FormDef& form = Model().Forms[0];
        // Starts at 1 because element 0 is already there in the new form; the names and positions
        // of all 200, element 0 included, are set in the loop further down.
        for (int i = 1; i < kFields; ++i) {
            int32_t formIndex = 0;
            InitFormFields(formIndex, static_cast<int16_t>(i), 2);
        }
        form.ElementCount = kFields;
        for (int i = 0; i < kFields; ++i) {
            ElementDef& e = form.Elements[static_cast<size_t>(i)];
            e.Name = QStringLiteral("Field %1").arg(i + 1);
            e.Top = 300 * i;
            // Every tenth a date, every tenth a time: the lists hold them all.
            SetPar(e.Params, QStringLiteral("ttype"), QString::number(i % 10 == 3 ? 3 : i % 10 == 4 ? 4 : 0));
        }
        form.TitleFieldID = form.Elements[0].ID;
        FormID = form.ID;
        // Comes after the names, positions and types are set, so that it works on the final 200
        // definitions.
        PrepareAllElements();
        const int32_t field = form.Elements[0].ID;
        {
            // One batch spans the folders and all 100,100 records. It is committed and its scope
            // closed before the calendar folder is loaded and saved again below.
            StorageBatch batch;
            Small = AddFolder(3, QStringLiteral("Small"));
            Big = AddFolder(3, QStringLiteral("Big"));
            std::vector<FieldValues> rows(100, FieldValues{{field, QStringLiteral("x")}});
            AddRecords(Small, FormID, rows);
            rows.assign(100000, FieldValues{{field, QStringLiteral("x")}});
            AddRecords(Big, FormID, rows);
            Calendar = AddFolder(3, QStringLiteral("Diary"));
            Plain = AddFolder(3, QStringLiteral("Plain"));
            batch.Commit();
        }
        RootData r;
        LoadRootEl(Calendar, r, 0, true);
        // Only these settings set Calendar apart from Plain, so a difference between the two page
        // times comes from the calendar part of the form.
        SetPar(r.Params, QStringLiteral("root_content_type"), QStringLiteral("3"));
        SetPar(r.Params, QStringLiteral("xcal_form"), QString::number(FormID));
        SetPar(r.Params, QStringLiteral("xcal_recs"), QStringLiteral("9 F %1").arg(Small));
        SaveRootEl(Calendar, r, false);
    }
};

World& TheWorld()
{
    // Built by the first benchmark that asks, before its timed loop, so the 100,000 records are
    // never part of a measured time.
    static World w;
    return w;
}

// A zero timer fires once an event loop runs, which is after the form's show has begun. If no
// options form is up yet, the timer is queued again until there is one.
void CancelWhenPainted()
{
    QTimer::singleShot(0, [] {
        for (OptionsForm* f : ShownOptionsForms()) {
            // repaint draws at once rather than queueing the paint, so the drawing is done, and
            // counted, before the click closes the form.
            f->Widget()->repaint();
            f->CancelButt.Click();
            // Ends the walk after one form, so the list is not followed further once the click has
            // changed what is shown, and no new timer is queued.
            return;
        }
        CancelWhenPainted();
    });
}

void FolderPage(benchmark::State& state, bool calendar)
{
    World& w = TheWorld();
    LoadRootEl(calendar ? w.Calendar : w.Plain, Model().RootNow, 0, true);
    for (auto _ : state) {
        CancelWhenPainted();
        ShowOptionsForm(4, false);
    }
}
void CalendarFolderPage200Fields(benchmark::State& state)
{
    FolderPage(state, true);
}
void PlainFolderPage(benchmark::State& state)
{
    FolderPage(state, false);
}
BENCHMARK(CalendarFolderPage200Fields)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainFolderPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The form is made before the loop and released after it, so only the pick is timed. The two
// callers differ just in the folder ID inside source; a gap between their times would show a cost
// that grows with the number of records.
void PickFrom(benchmark::State& state, bool big)
{
    World& w = TheWorld();
    LoadRootEl(w.Calendar, Model().RootNow, 0, true);
    OptionsForm* f = NewOptionsForm();
    f->actText.SetTag(QStringLiteral("4"));
    f->actText.SetText(FreshDialogToken());
    const QString source = QStringLiteral("9 F %1").arg(big ? w.Big : w.Small);
    for (auto _ : state) {
        // Set again in each pass, so that every pick starts from the same source.
        f->Calendar().Source = source;
        SetCalFormFromSource(*f);
    }
    ReleaseOptionsForm(f);
}
void PickFrom100Records(benchmark::State& state)
{
    PickFrom(state, false);
}
void PickFrom100000Records(benchmark::State& state)
{
    PickFrom(state, true);
}
BENCHMARK(PickFrom100Records)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(PickFrom100000Records)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    // Declared here so that the folder outlives the whole run; the variables are set before the
    // run starts, so that no settings of the user's own account are found through them.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
