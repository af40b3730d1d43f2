// The outside-database layer against its floors, 100,000 rows of 10 columns: a CSV file read
// through the layer against QFile::readLine split at commas, an SQLite table through the
// layer against a bare sqlite3 step loop, and a SELECT of 10,000 rows through the scripts'
// SQL text against the same bare loop.
#include "bench_floor.h"

#include "exchange/outside_databases.h"
#include "exchange/outside_db.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

struct Files {
    QTemporaryDir dir;
    QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QString db = dir.filePath(QStringLiteral("rows.db"));
    Files()
    {
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int c = 0; c < kColumns; ++c)
            text += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
        text += "\n";
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                text += (c ? "," : "") + QByteArray::number(r * 10 + c) + "abc";
            text += "\n";
        }
        f.write(text);
        f.close();
        sqlite3* s = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &s);
        sqlite3_exec(s, "CREATE TABLE t (c0, c1, c2, c3, c4, c5, c6, c7, c8, c9); BEGIN", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        for (int r = 0; r < kRows; ++r) {
            sqlite3_reset(ins);
            for (int c = 0; c < kColumns; ++c)
                sqlite3_bind_text(ins, c + 1, (QByteArray::number(r * 10 + c) + "abc").constData(), -1,
                                  SQLITE_TRANSIENT);
            sqlite3_step(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(s);
    }
};

Files& Data()
{
    static Files files;
    return files;
}

// Every cell taken as text, as a reader of the layer takes it.
int64_t ReadThroughLayer(const QString& path, const QString& table)
{
    OutsideError error;
    auto db = OpenOutsideDatabase(path, &error);
    auto t = db->OpenTable(table);
    int64_t chars = 0;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext())
        for (int c = 0; c < kColumns; ++c)
            chars += t->Cell(c)->size();
    return chars;
}

int64_t BareSqliteLoop(const char* sql)
{
    sqlite3* s = nullptr;
    sqlite3_open_v2(QFile::encodeName(Data().db).constData(), &s, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s, sql, -1, &st, nullptr);
    int64_t chars = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < kColumns; ++c)
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                       sqlite3_column_bytes(st, c))
                         .size();
    sqlite3_finalize(st);
    sqlite3_close(s);
    return chars;
}

void BM_CsvThroughTheLayer(benchmark::State& state)
{
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [] { benchmark::DoNotOptimize(ReadThroughLayer(Data().csv, QStringLiteral("rows"))); },
            [] {
                QFile f(Data().csv);
                f.open(QIODevice::ReadOnly);
                int64_t chars = 0;
                while (!f.atEnd())
                    for (const QByteArray& part : f.readLine().split(','))
                        chars += QString::fromUtf8(part).size();
                benchmark::DoNotOptimize(chars);
            });
    pair.Report(state, 1.5);
}

void BM_SqliteTableThroughTheLayer(benchmark::State& state)
{
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [] { benchmark::DoNotOptimize(ReadThroughLayer(Data().db, QStringLiteral("t"))); },
            [] { benchmark::DoNotOptimize(BareSqliteLoop("SELECT * FROM t")); });
    pair.Report(state, 1.5);
}

void BM_SelectThroughTheScriptsSql(benchmark::State& state)
{
    OpenExternalDB(Data().db, QStringLiteral("t"));
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [] {
                benchmark::DoNotOptimize(
                    ExternalSqlQuery(QStringLiteral("SELECT * FROM t LIMIT 10000"), "", ""));
            },
            [] { benchmark::DoNotOptimize(BareSqliteLoop("SELECT * FROM t LIMIT 10000")); });
    pair.Report(state, 2.0);
    ResetExternalDbConnection();
}

}  // namespace

BENCHMARK(BM_CsvThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SqliteTableThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectThroughTheScriptsSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
