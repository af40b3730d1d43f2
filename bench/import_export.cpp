// The import and export of outside tables without the window: 10,000 and 100,000 CSV rows of
// 10 columns imported into a folder, beside the command-line sqlite3's ".import" of the same
// file into a fresh SQLite file (counter sqlite3_ms, same run); a 1 GB CSV file and a 1 GB
// SQLite file opened up to the columns of their table; 100,000 records exported into a CSV
// file and an SQLite table.
#include "data/new_records.h"
#include "data/record_operations.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "engine/model/model_lookups.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "exchange/im_ex.h"
#include "exchange/outside_db.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "bench_program_folder.h"

#include <benchmark/benchmark.h>

namespace {

// Times imports, openings and exports of outside tables against a throwaway database. A benchmark
// builds its own World, a new database file whose first form gets ten fields with the IDs 1 to 10,
// and Setup maps the ten table columns to those IDs. Import rounds read a generated CSV file into
// a new folder; the export fills one folder once and writes it out in each round. Both open the
// outside database before their own timer starts, so the counters in milliseconds describe the
// transfer alone, while the opening has benchmarks of its own.
constexpr int kColumns = 10;

// The temporary directory holds the database and the generated files, and deletes them when the
// World goes.
struct World {
    QTemporaryDir dir;

    World()
    {
        PrepareBenchProgram(dir, kMsgOk);
        QString path = dir.filePath(QStringLiteral("bench.zym"));
        MakeNewDatabaseFile(path);
        Globals().NoDatabase = false;
        QString user;
        QString password;
        DoLogin(path, user, password);
        // The form that the new database brings is reshaped in memory after the login. Its ID must
        // stay 1 and its element IDs 1 to kColumns, because Setup, CreateRecordEl(1) and
        // PutFieldData below address them by these numbers.
        FormDef& form = Model().Forms[0];
        form.ID = 1;
        form.Elements.clear();
        for (int32_t e = 1; e <= kColumns; ++e) {
            ElementDef el;
            el.ID = e;
            el.Kind = 2;
            el.Name = QStringLiteral("F%1").arg(e);
            form.Elements.push_back(el);
        }
        form.ElementCount = kColumns;
    }

    // Writes a header line c0 to c9 and then rows lines whose cells are all different: the cell in
    // row 2, column 3 (both from 0) is "value 23".
    QString Csv(int rows)
    {
        const QString path = dir.filePath(QStringLiteral("rows%1.csv").arg(rows));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int c = 0; c < kColumns; ++c)
            text += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
        text += '\n';
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                text += (c ? "," : "") + QByteArray("value ") + QByteArray::number(r * kColumns + c);
            text += '\n';
            // Hands the text over whenever it passes 1 MiB, so memory stays small for 100,000 rows
            // too; the write after the loop takes the remainder.
            if (text.size() > (1 << 20)) {
                f.write(text);
                text.clear();
            }
        }
        f.write(text);
        return path;
    }

    int32_t Folder(const QString& name)
    {
        QString n = name;
        bool noShow = true;
        QString icon;
        return NewRoot(kTopRootID, Model().UserIndexNow, 0, n, noShow, icon);
    }
};

// Serves both directions; the import flag tells them apart.
ImExSetup Setup(const QString& file, const QString& table, int32_t folder, bool import)
{
    ImExSetup s;
    s.IsImport = import;
    s.File = file;
    s.Table = table;
    s.FormID = 1;
    // Entry 0 names field 1 and entry 9 names field 10, in the order of the table's columns.
    for (int c = 1; c <= kColumns; ++c)
        s.FieldMap.push_back(c);
    // The folder travels as decimal text: ID 42 becomes "42". It is the target of an import and
    // the source of an export.
    s.Where = QString::number(folder);
    return s;
}

// The command-line shell's import of the same file into a fresh SQLite file, in milliseconds.
double Sqlite3Import(const QString& csv, const QString& target)
{
    // The shell's .import creates table t from the header line only if t does not exist yet. In a
    // file left from before, the header would go in as a data row.
    QFile::remove(target);
    QElapsedTimer t;
    // The time includes starting the shell and its exit, as the wait has no time limit.
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {target, QStringLiteral(".mode csv"), QStringLiteral(".import ") + csv + QStringLiteral(" t")});
    p.waitForFinished(-1);
    return p.exitCode() == 0 ? static_cast<double>(t.nsecsElapsed()) / 1e6 : -1;
}

void BM_ImportCsv(benchmark::State& state)
{
    World world;
    const int rows = static_cast<int>(state.range(0));
    const QString csv = world.Csv(rows);
    int round = 0;
    double best = 0;
    for (auto _ : state) {
        // A folder of its own for each round (in0, in1) keeps the rows of one round out of the
        // folder of the next.
        const int32_t folder = world.Folder(QStringLiteral("in%1").arg(round++));
        OutsideError e;
        auto db = OpenOutsideDatabase(csv, &e);
        auto table = db->OpenTable(db->TableNames().value(0));
        // Started after the table is open, so import_ms leaves out the folder and the opening,
        // which the benchmark's own time includes.
        QElapsedTimer t;
        t.start();
        const ImExResult r = RunImport(*db, *table, Setup(csv, db->TableNames().value(0), folder, true), -1);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        // Keeps the fastest round; 0 stands for no round yet. Rounds of 420 and 400 ms give 420,
        // then 400.
        best = best == 0 ? ms : std::min(best, ms);
        // The header line does not count: a file of 10,001 lines must report 10,000.
        if (r.Count != rows)
            state.SkipWithError("not every row was imported");
    }
    state.SetItemsProcessed(state.iterations() * rows);
    // Runs after the loop, so the shell's time does not enter the benchmark's own.
    const double sqlite = Sqlite3Import(csv, world.dir.filePath(QStringLiteral("shell.sqlite")));
    state.counters["import_ms"] = best;
    state.counters["sqlite3_ms"] = sqlite;
    // 300 ms against 150 ms gives 2, so higher is slower than the shell. Without a usable shell
    // time the ratio is -1.
    state.counters["ratio_to_sqlite3"] = sqlite > 0 ? best / sqlite : -1;
    // 100,000 rows in 500 ms give 200,000 rows per second.
    state.counters["rows_per_s"] = best > 0 ? rows / (best / 1000) : 0;
}
BENCHMARK(BM_ImportCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening up to the columns of the table, as the dialog's ready state needs: the rest of
// the file is read only by the count, which runs aside.
void OpenToColumns(benchmark::State& state, const QString& file)
{
    // Database and table live inside the loop body, so every round opens the file anew and closing
    // it is timed as well.
    for (auto _ : state) {
        OutsideError e;
        auto db = OpenOutsideDatabase(file, &e);
        // A null database gives an empty list, and an empty list a null table, so the one test
        // below catches both failures.
        const QStringList tables = db ? db->TableNames() : QStringList();
        auto table = db && !tables.isEmpty() ? db->OpenTable(tables[0]) : nullptr;
        // The null test has to come first, since the other two call into the table.
        if (!table || !table->MoveFirst() || table->Columns().empty()) {
            state.SkipWithError("the table did not open");
            // SkipWithError does not leave the loop by itself.
            return;
        }
        benchmark::DoNotOptimize(table->Cell(0));
    }
}

constexpr qint64 kLarge = 1024LL * 1024 * 1024;

void BM_OpenLargeCsv(benchmark::State& state)
{
    World world;
    const QString path = world.dir.filePath(QStringLiteral("large.csv"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("a,b,c\n");
        QByteArray chunk;
        // Whole lines of 35 bytes are added until the chunk reaches 1 MiB, which takes 29,960
        // lines or 1,048,600 bytes. No line is cut at a chunk's edge, and 1,024 chunks fill the
        // file to just over kLarge. The enclosing block closes the file, and so flushes it, before
        // it is opened for reading.
        while (chunk.size() < (1 << 20))
            chunk += "some text,12345,more text and more\n";
        for (qint64 written = 0; written < kLarge; written += chunk.size())
            f.write(chunk);
    }
    OpenToColumns(state, path);
}
// With a fixed iteration count the library does not call the function again to find one, so the
// large file is written once.
BENCHMARK(BM_OpenLargeCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLargeSqlite(benchmark::State& state)
{
    World world;
    const QString path = world.dir.filePath(QStringLiteral("large.sqlite"));
    QProcess p;
    // The recursive query counts i from 1 to 1,000,000, and 512 random bytes in hex make 1,024
    // characters a row. That text is 1,024,000,000 bytes, a little under kLarge; row and page
    // overhead has to bring the file over it.
    p.start(QStringLiteral("sqlite3"),
            {path, QStringLiteral(
                       "CREATE TABLE t (a TEXT, b INTEGER);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                       "INSERT INTO t SELECT hex(randomblob(512)), i FROM n;")});
    p.waitForFinished(-1);
    // size() is 0 for a file that does not exist, so this also ends the benchmark when the shell
    // made nothing.
    if (QFileInfo(path).size() < kLarge) {
        state.SkipWithError("the 1 GB file could not be made");
        return;
    }
    OpenToColumns(state, path);
}
BENCHMARK(BM_OpenLargeSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fills the folder through the record store instead of an import, then exports it into an empty
// table in each round.
void Export(benchmark::State& state, bool toCsv)
{
    World world;
    const int records = static_cast<int>(state.range(0));
    const int32_t folder = world.Folder(QStringLiteral("out"));
    {
        StorageBatch batch;
        RootData root;
        LoadRootEl(folder, root, 0, false);
        // The loop below stores IDs by index and does not append, so the array needs its room
        // beforehand.
        GrowRootIdArray(root, records);
        for (int i = 0; i < records; ++i) {
            RecordData r = CreateRecordEl(1);
            r.RootID = folder;
            // Fields count from 1 here: record 0 holds "value 1" to "value 10", record 2 has
            // "value 23" in field 3.
            for (int c = 1; c <= kColumns; ++c)
                PutFieldData(r, c, QStringLiteral("value %1").arg(i * kColumns + c), -2);
            SaveRecEl(r, -1);
            // Record and folder refer to each other: RootID names the folder, and the folder's
            // list names the record. RecordCount is both the next free place and the final length.
            root.RecordIDs[static_cast<size_t>(root.RecordCount++)] = r.ID;
        }
        // Saved once, after the list is complete, and before the commit so that folder and records
        // land in the same batch.
        SaveRootEl(folder, root, true);
        batch.Commit();
    }
    double best = 0;
    for (auto _ : state) {
        // Making and opening the empty target is kept out of the benchmark's time. The old file is
        // removed first, so a round never adds to the rows of the one before.
        state.PauseTiming();
        const QString file =
            world.dir.filePath(toCsv ? QStringLiteral("out.csv") : QStringLiteral("out.sqlite"));
        QFile::remove(file);
        // Either way the target starts with ten named columns and no rows, because the field map
        // needs a column for each of its ten entries.
        if (toCsv) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write("c1,c2,c3,c4,c5,c6,c7,c8,c9,c10\n");
        } else {
            QProcess p;
            p.start(QStringLiteral("sqlite3"),
                    {file, QStringLiteral("CREATE TABLE t (c1, c2, c3, c4, c5, c6, c7, "
                                          "c8, c9, c10);")});
            // The table must exist before the file is opened below.
            p.waitForFinished(-1);
        }
        OutsideError e;
        auto db = OpenOutsideDatabase(file, &e);
        auto table = db->OpenTable(db->TableNames().value(0));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        ImExSetup s = Setup(file, db->TableNames().value(0), folder, false);
        const ImExResult r = RunExport(*db, *table, s);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        best = best == 0 ? ms : std::min(best, ms);
        if (r.Count != records)
            state.SkipWithError("not every record was exported");
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["export_ms"] = best;
    state.counters["rows_per_s"] = best > 0 ? records / (best / 1000) : 0;
}

void BM_ExportCsv(benchmark::State& state)
{
    Export(state, true);
}
BENCHMARK(BM_ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportSqlite(benchmark::State& state)
{
    Export(state, false);
}
BENCHMARK(BM_ExportSqlite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    // The application object exists before any World is built, since the worlds are made inside
    // the benchmark functions.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
