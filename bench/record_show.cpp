// Showing record after record of a 100,000-record folder in a form of 100 elements of mixed
// kinds (frSetRecord: the record read, the controls filled, rules and locks applied), against
// its floor: the same record read, the same fields' texts taken with GetFieldText and put
// into bare Qt widgets of the same kinds and fonts with the Qt calls the controls come down to;
// and both in one loop (ratio_to_floor, goal 1.15).
#include "bench_floor.h"
#include "widget_bench_main.h"
#include "session/database_session.h"
#include "bench_login.h"
#include "app/install_hooks.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "data/field_text.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"
#include "windows/render/record_show.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// ZYM_BENCH_RECORDS makes the folder smaller, for profiling.
const int kRecords = qEnvironmentVariableIsSet("ZYM_BENCH_RECORDS")
                         ? qEnvironmentVariableIntValue("ZYM_BENCH_RECORDS")
                         : 100000;
constexpr int kElements = 100;
// Kinds that hold values, and some that only show: text, number, combo, flag, memo, list,
// button, label, action button, frame.
constexpr int16_t kKindsUsed[] = {2, 2, 2, 4, 5, 6, 7, 3, 1, 8, 11, 2};

class PaneWindow : public ui::Window {
public:
    PaneWindow() : ui::Window("MainForm"), Host(this, FormHostKind::MainWindow)
    {
        Move(0, 0, 16000, 12000);
        Host.PlaceFormArea(0, 0, 15500, 11500);
        SetMainFormHost(&Host);
    }
    ~PaneWindow() override { SetMainFormHost(nullptr); }
    FormHost Host;
};

struct World {
    QTemporaryDir dir;
    int32_t Folder = 0;
    std::vector<int32_t> Ids;
    std::vector<int32_t> FieldIDs;
    PaneWindow* Window = nullptr;

    World()
    {
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        // A new database takes its default picture and icons from the program folder.
        Globals().AppPathOverride = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
        InitGlobals();
        QString path = dir.filePath("bench.zym");
        CreateNewDB(path);
        Globals().NoDatabase = false;
        if (Model().UserIndexNow < 0) {
            LogInFullAccessUser(31);
        }
        CreateEl(Folder, kRootTag);
        RootData root;
        root.ID = Folder;
        root.ParentID = kTopRootID;
        root.Name = "Records";
        SaveRootEl(Folder, root, true);
        Model().RootNow.ID = Folder;
        BuildForm();
        const int32_t formID = Model().Forms[0].ID;
        Ids.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            FieldValues fields;
            for (size_t f = 0; f < FieldIDs.size(); ++f)
                fields.emplace_back(FieldIDs[f], f % 4 == 1 ? QString::number(i % 1000)
                                                            : QStringLiteral("value %1").arg(i));
            Ids.push_back(NewRecordElement(Folder, formID, fields));
        }
        Window = new PaneWindow;
        Window->Show();
    }

    void BuildForm()
    {
        FormDef& form = Model().Forms[0];
        form.Elements.clear();
        form.Sheets.clear();
        form.SheetCount = 0;
        form.Width = 15000;
        form.Height = 11000;
        for (int n = 0; n < kElements; ++n) {
            ElementDef e;
            e.ID = 1000 + n;
            e.Kind = kKindsUsed[n % std::size(kKindsUsed)];
            e.Name = QStringLiteral("E%1").arg(n);
            e.Left = (n % 10) * 1500;
            e.Top = (n / 10) * 1000;
            e.Width = 1400;
            e.Height = e.Kind == 6 || e.Kind == 7 ? 900 : 330;
            if (n % 12 == 1)
                SetPar(e.Params, "ttype", "5");
            if (e.Kind == 4 || e.Kind == 7)
                SetPar(e.Params, "liststr", "one\r\ntwo\r\nthree");
            if (e.Kind == 3)
                SetPar(e.Params, "doing", "7");
            // Some elements carry an edit rule.
            if (n % 5 == 0)
                SetPar(e.Params, "edit_i", "1");
            form.Elements.push_back(e);
            if (e.Kind != 1 && e.Kind != 8 && e.Kind != 11)
                FieldIDs.push_back(e.ID);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        PrepareAllElements();
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

void ShowRecordAfterRecord(benchmark::State& state)
{
    World& w = TheWorld();
    size_t i = 0;
    for (auto _ : state) {
        // Leaving the shown record is the leaving code's work; here it is let go unsaved.
        if (Model().RecordNow.ID > 0)
            RecordCacheRelease(Model().RecordNow, false, true);
        Model().RecordNow = RecordData();
        if (!frSetRecord(w.Ids[i++ % w.Ids.size()], false, false, false) || Model().RecordNow.ID < 1)
            state.SkipWithError("the record was not shown");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(ShowRecordAfterRecord)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BareFieldTexts(benchmark::State& state)
{
    World& w = TheWorld();
    size_t i = 0;
    for (auto _ : state) {
        RecordData r;
        neLoadZqRec(w.Ids[i++ % w.Ids.size()], r, false, true);
        for (const int32_t f : w.FieldIDs)
            benchmark::DoNotOptimize(GetFieldText(r, f, false, false, QString()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BareFieldTexts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The floor: bare Qt widgets for the form's elements, filled from the record's field texts.
struct BareForm {
    QWidget Top;
    struct Face {
        QWidget* Widget;
        QImage Image;
    };
    std::vector<std::pair<int32_t, QLineEdit*>> Texts;
    std::vector<std::pair<int32_t, QPlainTextEdit*>> Memos;
    std::vector<std::pair<int32_t, QComboBox*>> Combos;
    std::vector<std::pair<int32_t, QCheckBox*>> Flags;
    std::vector<std::pair<int32_t, QListWidget*>> Lists;
    std::vector<std::pair<int32_t, Face>> Faces;
    // Each element's kind and place in its kind's list, in the form's order.
    std::vector<std::pair<int16_t, size_t>> Order;

    BareForm()
    {
        Top.resize(16000 / 15, 12000 / 15);
        for (const ElementDef& e : Model().Forms[0].Elements) {
            const QRect r(int(e.Left / 15), int(e.Top / 15), int(e.Width / 15), int(e.Height / 15));
            QWidget* w = nullptr;
            switch (e.Kind) {
            case 2:
                Texts.emplace_back(e.ID, new QLineEdit(&Top));
                w = Texts.back().second;
                break;
            case 6:
                Memos.emplace_back(e.ID, new QPlainTextEdit(&Top));
                w = Memos.back().second;
                break;
            case 4: {
                auto* c = new QComboBox(&Top);
                c->setEditable(true);
                c->addItems({"one", "two", "three", QString()});
                c->setCurrentIndex(3);
                Combos.emplace_back(e.ID, c);
                w = c;
                break;
            }
            case 5:
                Flags.emplace_back(e.ID, new QCheckBox(&Top));
                w = Flags.back().second;
                break;
            case 7: {
                auto* l = new QListWidget(&Top);
                l->addItems({"one", "two", "three"});
                Lists.emplace_back(e.ID, l);
                w = l;
                break;
            }
            case 3:
                Faces.push_back({e.ID, {new QWidget(&Top), QImage(r.size(), QImage::Format_RGB32)}});
                w = Faces.back().second.Widget;
                break;
            default:
                continue;
            }
            Order.emplace_back(e.Kind, e.Kind == 2   ? Texts.size() - 1
                                       : e.Kind == 6 ? Memos.size() - 1
                                       : e.Kind == 4 ? Combos.size() - 1
                                       : e.Kind == 5 ? Flags.size() - 1
                                       : e.Kind == 7 ? Lists.size() - 1
                                                     : Faces.size() - 1);
            w->setGeometry(r);
            // The controls show the element's own font; shaping costs differ between fonts.
            QFont font(e.Font.Name);
            font.setPointSize(e.Font.Size);
            font.setBold(e.Font.Bold);
            font.setItalic(e.Font.Italic);
            w->setFont(font);
        }
        Top.show();
    }

    void FillText(RecordData& r, std::pair<int32_t, QLineEdit*>& t)
    {
        t.second->setText(GetFieldText(r, t.first, false, false, QString()));
    }
    void FillMemo(RecordData& r, std::pair<int32_t, QPlainTextEdit*>& m)
    {
        m.second->setPlainText(GetFieldText(r, m.first, false, false, QString()));
    }
    void FillCombo(RecordData& r, std::pair<int32_t, QComboBox*>& c)
    {
        // The entry of the record's own value takes this record's value.
        c.second->setItemText(3, GetFieldText(r, c.first, false, false, QString()));
        c.second->setCurrentIndex(3);
    }
    void FillFlag(RecordData& r, std::pair<int32_t, QCheckBox*>& f)
    {
        f.second->setChecked(GetFieldText(r, f.first, false, false, QString()) == QLatin1String("1"));
    }
    void FillList(RecordData& r, std::pair<int32_t, QListWidget*>& l)
    {
        const QString value = GetFieldText(r, l.first, false, false, QString());
        for (int i = 0; i < l.second->count(); ++i)
            l.second->item(i)->setSelected(l.second->item(i)->text() == value);
    }
    void FillFace(RecordData& r, std::pair<int32_t, Face>& f)
    {
        Face& face = f.second;
        face.Image.fill(Qt::white);
        QPainter p(&face.Image);
        p.drawText(face.Image.rect(), Qt::AlignVCenter | Qt::AlignLeft,
                   GetFieldText(r, f.first, false, false, QString()));
        p.end();
        face.Widget->update();
    }

    // Kind after kind: each Qt path runs many times in a row, warm in the caches.
    void Fill(RecordData& r)
    {
        for (auto& t : Texts)
            FillText(r, t);
        for (auto& m : Memos)
            FillMemo(r, m);
        for (auto& c : Combos)
            FillCombo(r, c);
        for (auto& f : Flags)
            FillFlag(r, f);
        for (auto& l : Lists)
            FillList(r, l);
        for (auto& f : Faces)
            FillFace(r, f);
    }

    // Element after element, the order in which a form fills its controls.
    void FillInFormOrder(RecordData& r)
    {
        for (const auto& [kind, i] : Order) {
            switch (kind) {
            case 2:
                FillText(r, Texts[i]);
                break;
            case 6:
                FillMemo(r, Memos[i]);
                break;
            case 4:
                FillCombo(r, Combos[i]);
                break;
            case 5:
                FillFlag(r, Flags[i]);
                break;
            case 7:
                FillList(r, Lists[i]);
                break;
            default:
                FillFace(r, Faces[i]);
                break;
            }
        }
    }
};

// Its widgets go before the application does (main ends it): a widget that outlives the
// application crashes in its destructor.
std::unique_ptr<BareForm> g_bareForm;

BareForm& TheBareForm()
{
    if (!g_bareForm)
        g_bareForm = std::make_unique<BareForm>();
    return *g_bareForm;
}

// Record after record through the bare form's fill.
void RunBareForm(benchmark::State& state, void (BareForm::*fill)(RecordData&))
{
    World& w = TheWorld();
    BareForm& form = TheBareForm();
    size_t i = 0;
    for (auto _ : state) {
        RecordData r;
        neLoadZqRec(w.Ids[i++ % w.Ids.size()], r, false, true);
        (form.*fill)(r);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BareWidgetFloor(benchmark::State& state)
{
    RunBareForm(state, &BareForm::Fill);
}
BENCHMARK(BareWidgetFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same floor filled in the form's element order, as the program fills a form.
void BareWidgetFloorInFormOrder(benchmark::State& state)
{
    RunBareForm(state, &BareForm::FillInFormOrder);
}
BENCHMARK(BareWidgetFloorInFormOrder)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Showing records and the floor filling the bare form, in turns of 50 records each.
void ShowRecordAgainstBareWidgets(benchmark::State& state)
{
    constexpr int kTurn = 50;
    World& w = TheWorld();
    BareForm& form = TheBareForm();
    // The floor reads records the program's turns have not read: both meet a first read of
    // the file, instead of the floor taking the records the program has just kept.
    size_t shown = 0, filled = w.Ids.size() / 2;
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                for (int k = 0; k < kTurn; ++k) {
                    if (Model().RecordNow.ID > 0)
                        RecordCacheRelease(Model().RecordNow, false, true);
                    Model().RecordNow = RecordData();
                    if (!frSetRecord(w.Ids[shown++ % w.Ids.size()], false, false, false))
                        state.SkipWithError("the record was not shown");
                }
            },
            [&] {
                for (int k = 0; k < kTurn; ++k) {
                    RecordData r;
                    neLoadZqRec(w.Ids[filled++ % w.Ids.size()], r, false, true);
                    form.Fill(r);
                }
            });
    pair.Report(state, 1.15, kTurn);
}
BENCHMARK(ShowRecordAgainstBareWidgets)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { g_bareForm.reset(); });
}
