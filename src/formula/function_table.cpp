/*
 * Loads the table of formula functions from a text file and answers lookups by name or code. A
 * load picks the file for the language, clears the old table, skips the header up to a "***" line,
 * cuts the rest into a flat list of fields and turns each 14 of them into one entry. Entries sit
 * at their code minus FirstFunctionCode, so a lookup by code is a plain index while one by name is
 * a search. All of it shares one global table, which stays empty after a failed load.
 */
#include "formula/function_table.h"

#include "formula/calc_fields.h"
#include "formula/compiled_formula.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include "platform/vb/module_reset.h"

namespace {

FunctionTableState g_table;
// Handed out for codes outside the table, so FunctionEntry can return a reference in every case.
const FunctionDef g_emptyEntry;

// Splits the records part of the file into fields: commas and line ends separate, a field in
// double quotes keeps its commas, unquoted fields lose their surrounding blanks. Blank lines
// separate nothing.
QStringList SplitFields(const QString& text, int from)
{
    QStringList fields;
    const int n = text.size();
    int i = from;
    auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (i < n) {
        // Line ends are skipped only before a field, so records are told apart by field count and
        // not by line.
        while (i < n && isLineEnd(text[i]))
            ++i;  // a record may spread over lines
        if (i >= n)
            break;
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        QString field;
        if (i < n && text[i] == u'"') {
            const int close = text.indexOf(u'"', i + 1);
            // The next quote closes the field, so a doubled quote is no escape. Without a closing
            // quote the field takes the rest of the text, line ends included.
            const int end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Anything between the closing quote and the next separator is dropped: "a,b" x,c
            // gives the two fields a,b and c.
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const int start = i;
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
            field = text.mid(start, i - start).trimmed();
        }
        fields.append(field);
        if (i < n && text[i] == u',') {
            // Without the extra field, "a," at a line end would give one field instead of two, and
            // every later record would shift by one.
            ++i;
            // A comma right before a line end leaves an empty last field on that line.
            if (i >= n || isLineEnd(text[i]))
                fields.append(QString());
        }
    }
    return fields;
}

bool ReadInt(const QString& field, int low, int high, int& out)
{
    bool ok = false;
    const int v = field.toInt(&ok);
    // An empty or non-numeric field fails like one out of range, and out keeps its old value.
    if (!ok || v < low || v > high)
        return false;
    out = v;
    return true;
}

}  // namespace

FunctionTableState& FunctionTable()
{
    return g_table;
}

void ResetFunctionTable()
{
    g_table = FunctionTableState{};
}

const FunctionDef& FunctionEntry(int code)
{
    // This check keeps the index below inside the table for whatever code a caller passes.
    if (code < FirstFunctionCode || code > LastFunctionCode)
        return g_emptyEntry;
    return g_table.Entries[code - FirstFunctionCode];
}

int16_t FindFunctionCode(const QString& name)
{
    // Unused slots have empty names, so an empty name would otherwise match the first of them and
    // return its code.
    if (name.isEmpty())
        return 0;
    for (int i = 0; i < FunctionTableSize; ++i) {
        // Names of another length never match; the length test spares most comparisons.
        const QString& entry = g_table.Entries[i].Name;
        if (entry.size() == name.size() && entry.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int16_t>(FirstFunctionCode + i);
    }
    return 0;
}

bool LoadFunctionTableText(const QByteArray& bytes)
{
    // Cleared before parsing, so a text without the marker leaves no entries of the previous load.
    // LoadedPath is not touched here.
    g_table.Entries = {};
    const QString text = QString::fromUtf8(bytes);
    // The header runs up to and including the first line that is exactly "***".
    int pos = 0;
    int recordsFrom = -1;
    while (pos < text.size()) {
        int end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const bool isMarker = QStringView(text).mid(pos, end - pos) == u"***";
        // CR, LF and CR LF each count as one line end. In "v1", CR LF, "***", CR LF the marker
        // starts at 4 and the records at 9.
        if (end < text.size() && text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        pos = end;
        if (isMarker) {
            recordsFrom = pos;
            break;
        }
    }
    // Still -1 only when no marker was found; a marker on the very last line is valid and gives an
    // empty table.
    if (recordsFrom < 0)
        return false;

    const QStringList fields = SplitFields(text, recordsFrom);
    constexpr int kFieldsPerRecord = 14;
    // An incomplete record at the end is ignored: with 30 fields, records start at 0 and 14, and
    // the last two fields are left over.
    for (int r = 0; r + kFieldsPerRecord <= fields.size(); r += kFieldsPerRecord) {
        const QString* f = fields.constData() + r;
        QString name = f[0];
        // A nameless record still uses up its 14 fields, so the next one stays aligned; it is
        // passed over without an event.
        if (name.isEmpty())
            continue;
        int code = 0, minArgs = 0, maxArgs = 0, group = 0;
        // The limits differ on purpose of use: a minimum above MaxFunctionArgs rejects the record,
        // while a larger maximum is accepted and cut down below.
        if (!ReadInt(f[1], FirstFunctionCode, LastFunctionCode, code) ||
            !ReadInt(f[2], 0, MaxFunctionArgs, minArgs) || !ReadInt(f[3], 0, 32767, maxArgs) ||
            !ReadInt(f[4], -32768, 32767, group)) {
            ReportEvent(QStringLiteral("Function table: record skipped: ") + name, QStringLiteral("warning"));
            continue;
        }
        FunctionDef def;
        bool kindsOk = true;
        // Fields 5 to 10 hold the six argument kinds. All are read before the record is judged,
        // and a bad one gives a single event and no entry.
        for (int k = 0; k < 6; ++k) {
            int kind = 0;
            if (!ReadInt(f[5 + k], 0, 255, kind))
                kindsOk = false;
            def.ArgKinds[k] = static_cast<uint8_t>(kind);
        }
        if (!kindsOk) {
            ReportEvent(QStringLiteral("Function table: record skipped: ") + name, QStringLiteral("warning"));
            continue;
        }
        def.Marked = name.contains(u'*');
        if (def.Marked)
            name.remove(0, 1);
        def.Name = name;
        def.MinArgs = static_cast<int16_t>(minArgs);
        // The argument list of a call holds nine values.
        def.MaxArgs = static_cast<int16_t>(std::min(maxArgs, MaxFunctionArgs));
        def.Group = static_cast<int16_t>(group);
        def.Caption = f[11];
        def.Description = f[12];
        def.ArgHelp = f[13];
        // Two records with the same code share a slot, so the later one in the file wins.
        g_table.Entries[code - FirstFunctionCode] = def;
    }
    return true;
}

void LoadFunctionTable()
{
    // The result is not passed on; a failure shows as the reported event and an empty table.
    LoadFunctionTableFrom(Globals().AppPath, Options().LangCode);
}

bool LoadFunctionTableFrom(const QString& programFolder, const QString& langCode)
{
    // Runs before anything can fail, so the calculation bookkeeping is reset even when no file can
    // be opened.
    ResetCalcBookkeeping();
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString path = folder + QStringLiteral("data/math_") + langCode + QStringLiteral(".dat");
    // With "de" the first choice is data/math_de.dat; an empty code or an unreadable file falls
    // back to data/math.dat.
    if (langCode.isEmpty() || !QFileInfo(path).isReadable())
        path = folder + QStringLiteral("data/math.dat");
    ResetFunctionTable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportEvent(QStringLiteral("Function table missing: ") + path, QStringLiteral("error"));
        return false;
    }
    // Set before parsing, so it still names the file when the marker turns out to be absent.
    g_table.LoadedPath = path;
    if (!LoadFunctionTableText(file.readAll())) {
        ReportEvent(QStringLiteral("Function table without \"***\" line: ") + path, QStringLiteral("error"));
        return false;
    }
    return true;
}

// After this reset every name lookup gives 0 until a table is loaded again.
ZYM_REGISTER_RESET(kResetFormula, ResetFunctionTable)
