// The outside-database layer against its floors, 100,000 rows of 10 columns: a CSV file read
// through the layer against QFile::readLine split at commas, an SQLite table through the
// layer against a bare sqlite3 step loop, a SELECT of 10,000 rows through the scripts' SQL
// text against the same bare loop, and an xlsx sheet through the layer against inflating its
// part with zlib alone.
#include "bench_floor.h"

#include "exchange/outside_databases.h"
#include "exchange/outside_db.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

// Each cell is computed from its row and column as r * 10 + c, so the three files hold the same
// table without any being read back. The last cell, row 99999 column 9, is 999999, which fits an
// int.
constexpr int kRows = 100000;
constexpr int kColumns = 10;

// The folder must stay the first member: members are initialized in the order they are declared,
// and the three paths are built from it. It also outlives them, and its destructor removes the
// files.
struct Files {
    QTemporaryDir dir;
    QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QString db = dir.filePath(QStringLiteral("rows.db"));
    QString xlsx = dir.filePath(QStringLiteral("rows.xlsx"));
    Files()
    {
        // Texts inline, as a sheet of constant memory writes them, numbers beside them.
        lxw_workbook_options options = {LXW_TRUE, nullptr, LXW_FALSE};
        // In constant memory mode libxlsxwriter keeps one row at a time and flushes it when a
        // later row begins. The rows must therefore be written in ascending order, the heading in
        // row 0 first.
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(xlsx).constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "rows");
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), ("c" + QByteArray::number(c)).constData(),
                                   nullptr);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                // Odd columns hold numbers and even ones texts, in the sheet alone: row 3 has
                // "34abc" in column 4 and the number 35 in column 5. The CSV file and the SQLite
                // table hold text in all ten columns.
                if (c % 2)
                    worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), r * 10 + c, nullptr);
                else
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                           (QByteArray::number(r * 10 + c) + "abc").constData(), nullptr);
            }
        // Closing is what assembles the xlsx file on disk, and it frees the workbook and its
        // sheet.
        workbook_close(wb);
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int c = 0; c < kColumns; ++c)
            text += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
        text += "\n";
        // Row 3 becomes "30abc,31abc," and so on to "39abc". No value holds a comma or a quote, so
        // a plain split at commas cuts it rightly.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                text += (c ? "," : "") + QByteArray::number(r * 10 + c) + "abc";
            text += "\n";
        }
        f.write(text);
        f.close();
        sqlite3* s = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &s);
        // The columns have no declared type, so SQLite keeps the bound texts as texts. BEGIN puts
        // all the inserts in one transaction; without it each row would be committed by itself,
        // which is far slower.
        sqlite3_exec(s, "CREATE TABLE t (c0, c1, c2, c3, c4, c5, c6, c7, c8, c9); BEGIN", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(s, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        for (int r = 0; r < kRows; ++r) {
            // A statement that has been stepped must be reset before its parameters can be bound
            // again. On the first row the reset does nothing.
            sqlite3_reset(ins);
            // Parameters count from 1, hence c + 1. SQLITE_TRANSIENT makes SQLite copy the text at
            // once, which is needed because the QByteArray is gone before sqlite3_step runs.
            for (int c = 0; c < kColumns; ++c)
                sqlite3_bind_text(ins, c + 1, (QByteArray::number(r * 10 + c) + "abc").constData(), -1,
                                  SQLITE_TRANSIENT);
            sqlite3_step(ins);
        }
        // The statement goes before the connection, since sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(ins);
        sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(s);
    }
};

// The files are made on the first call and shared by every benchmark after it, so whichever runs
// first has them built. They are only read from then on.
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
    // The sizes are summed to give the caller a result that depends on every cell, which
    // DoNotOptimize then keeps alive.
    int64_t chars = 0;
    for (t->MoveFirst(); !t->Eof(); t->MoveNext())
        for (int c = 0; c < kColumns; ++c)
            chars += t->Cell(c)->size();
    return chars;
}

// The floor for both the whole table and the limited SELECT. It opens, prepares and closes on each
// call, and turns each cell into a QString so that both sides pay for the decoding from UTF-8. The
// query must return at least kColumns columns.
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
                // The sum only keeps the work alive and is compared with nothing: it takes in the
                // heading line and the line end that readLine leaves on the last part.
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
    // ExternalSqlQuery is given no path, so the database has to be named before the rounds, and
    // the reset after them keeps it from reaching a later benchmark.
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

// The sheet's part of the container inflated, nothing read from it; with tokens, every XML
// token of it read by QXmlStreamReader as well, nothing kept.
int64_t InflateSheetAlone(bool tokens = false)
{
    QFile f(Data().xlsx);
    f.open(QIODevice::ReadOnly);
    const QByteArray zip = f.readAll();
    const QByteArray name = "xl/worksheets/sheet1.xml";
    qsizetype at = 0;
    // A local file header starts with this signature and has its name at offset 30. A match with
    // another name moves on by one byte; if no header fits, indexOf gives -1 and the function
    // returns 0.
    while ((at = zip.indexOf("PK\x03\x04", at)) >= 0 && zip.mid(at + 30, name.size()) != name)
        ++at;
    if (at < 0)
        return 0;
    // The header's numbers are little-endian: bytes 18 00 in hex give 24, the length of the name
    // sought. With no extra field the data then starts at at + 30 + 24.
    const auto le16 = [&](qsizetype p) { return int(uchar(zip[p])) | int(uchar(zip[p + 1])) << 8; };
    const qsizetype data = at + 30 + le16(at + 26) + le16(at + 28);
    z_stream z{};
    // Negative window bits ask for raw deflate, as a zip entry has no zlib header of its own.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
    // All the rest of the file is offered as input, so the entry's packed size need not be known:
    // inflate returns Z_STREAM_END where the entry's stream ends, and that ends the loop.
    z.avail_in = uInt(zip.size() - data);
    QByteArray out(256 * 1024, '\0');
    int64_t total = 0;
    int rc = Z_OK;
    QXmlStreamReader xml;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
        total += out.size() - z.avail_out;
        if (tokens) {
            xml.addData(out.left(out.size() - z.avail_out));
            // At the end of a block the reader returns Invalid for want of more data; this is not
            // final, and the next addData lets it go on from there.
            while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid)
                ++total;
        }
    }
    inflateEnd(&z);
    return total;
}

void BM_XlsxSheetThroughTheLayer(benchmark::State& state)
{
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [] { benchmark::DoNotOptimize(ReadThroughLayer(Data().xlsx, QStringLiteral("rows"))); },
            [] { benchmark::DoNotOptimize(InflateSheetAlone()); });
    pair.Report(state, 2.0);
    // What the XML tokens alone take, beside the floor.
    double tokens = 1e9;
    // The least of three runs is kept, the one least disturbed by other work; 1e9 is merely a
    // start that any run beats.
    for (int i = 0; i < 3; ++i)
        tokens =
            std::min(tokens, benchfloor::Timed([] { benchmark::DoNotOptimize(InflateSheetAlone(true)); }));
    // Seconds to microseconds: 0.25 becomes 250000.
    state.counters["tokens_us"] = tokens * 1e6;
}

}  // namespace

// With manual time the reported figure is the one set on the state in each round, not the length
// of the whole loop body, which runs the floor too.
BENCHMARK(BM_CsvThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SqliteTableThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectThroughTheScriptsSql)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_XlsxSheetThroughTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
