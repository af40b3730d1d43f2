// A text output of one HTML file per record with its index page (kind 1), for records of 20
// fields, against filling the same area with the template engine and writing the same bytes
// to the same files directly; at 1,000, 3,000 and 10,000 records to show it grows linearly.
#include "actions/action_context.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "data/output_template.h"
#include "exchange/text_output_write.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// This must not be below the largest Arg of the benchmarks: they copy the range from begin() to
// begin() + n, which would run past the end for a larger n.
constexpr int kMaxRecords = 10000;
constexpr int kFields = 20;

struct Generated {
    std::vector<RecordData> Records;
    QString Area;
};

// The records and the template are built on the first call and shared by both benchmarks, so
// neither pays for them in its timed loop. The form set up in the global model has to stay as it
// is while they run.
const Generated& Database()
{
    static const Generated g = [] {
        ResetModelState();
        // The event and progress hooks become empty functions, so reporting adds no work to the
        // timing. They stay so for the rest of the process.
        EventHooks().AddLine = [](const QString&, const QString&) {};
        StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = 7;
        for (int f = 1; f <= kFields; ++f) {
            ElementDef el;
            el.ID = f;
            el.Kind = 2;
            // The name has to agree with the one written after the # in the template's
            // placeholders.
            el.Name = QStringLiteral("Field%1").arg(f);
            SetPar(el.Params, QStringLiteral("ttype"), QStringLiteral("0"));
            form.Elements.push_back(el);
        }
        form.ElementCount = kFields;
        Generated out;
        for (int i = 0; i < kMaxRecords; ++i) {
            RecordData r;
            r.ID = 1000 + i;
            r.FormID = 7;
            r.RootID = 4;
            for (int f = 1; f <= kFields; ++f)
                PutFieldData(r, f, QStringLiteral("text %1 of record %2").arg(f).arg(i), -1);
            out.Records.push_back(r);
        }
        QString t = QStringLiteral("<html><body><table>");
        // QString::arg replaces every %1 in the string, so f = 3 gives a row headed Field3 whose
        // cell holds [3#Field3].
        for (int f = 1; f <= kFields; ++f)
            t += QStringLiteral("<tr><th>Field%1</th><td>[%1#Field%1]</td></tr>").arg(f);
        out.Area = t + QStringLiteral("</table></body></html>");
        return out;
    }();
    return g;
}

// The folder is created on first use and deleted with its files when the process ends. Both
// benchmarks write into it, so the later one overwrites the files of the earlier.
QTemporaryDir& Out()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_WriteOutputFilesPerRecord(benchmark::State& state)
{
    const Generated& g = Database();
    const auto n = static_cast<size_t>(state.range(0));
    // The first n records are copied before the loop, so the copy is not timed.
    std::vector<RecordData> records(g.Records.begin(), g.Records.begin() + static_cast<qsizetype>(n));
    TextOutTemplate tpl;
    tpl.Kind = 1;
    tpl.Areas[0] = g.Area;
    SetPar(tpl.Settings, QStringLiteral("noopen"), QStringLiteral("1"));
    // The extension makes the record files end in .html, the names the peer writes as well.
    SetPar(tpl.Settings, QStringLiteral("ext"), QStringLiteral("html"));
    const ActionContext context;
    const QString path = Out().filePath(QStringLiteral("list.html"));
    for (auto _ : state)
        WriteOutputFiles(path, records, static_cast<int32_t>(n), tpl, &context, false);
    // Items are records, so linear growth shows as a rate that stays level from 1,000 to 10,000.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_WriteOutputFilesPerRecord)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer: the same fills and the same bytes written to the same files.
void BM_FillAndWriteDirectly(benchmark::State& state)
{
    const Generated& g = Database();
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<RecordData> records(g.Records.begin(), g.Records.begin() + static_cast<qsizetype>(n));
    const ActionContext context;
    const QString folder = Out().path() + u'/';
    for (auto _ : state) {
        // The index is opened anew in each iteration, and Truncate drops the lines of the
        // iteration before. Its destructor closes it at the end of the iteration, inside the
        // timing.
        QFile index(folder + QStringLiteral("list.html"));
        index.open(QIODevice::WriteOnly | QIODevice::Truncate);
        index.write("<H2>" + QByteArray::number(static_cast<qlonglong>(n)) + " File(s) Created:</H2>\r\n");
        for (size_t i = 0; i < n; ++i) {
            const QString name = QStringLiteral("rec%1.html").arg(i + 1);
            // Cutting five characters removes ".html" from the link text: rec12.html is shown as
            // rec12.
            index.write(vb::ToAnsi(QStringLiteral("<a href=\"") + name + QStringLiteral("\" target=_blank>") +
                                   name.left(name.size() - 5) + QStringLiteral("</a><br>\r\n")));
            QFile file(folder + name);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // The filled text and its closing line break are converted to the ANSI code page in
            // one go, then written with a single call.
            file.write(vb::ToAnsi(FillOutputTemplate(g.Area, records[i], QStringLiteral("list.files"),
                                                     folder + QStringLiteral("list.files"), QString(), false,
                                                     true, &context, false) +
                                  QStringLiteral("\r\n")));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_FillAndWriteDirectly)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
