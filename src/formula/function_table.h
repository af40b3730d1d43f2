#pragma once
// The function table: names, argument limits and editor texts of the built-in formula
// functions, read at start-up from the program folder's "data/math.dat".
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

struct FunctionDef {
    QString Name;
    int16_t MinArgs = 0;
    int16_t MaxArgs = 0;
    QString Caption;
    QString Description;
    int16_t Group = 0;
    std::array<uint8_t, 11> ArgKinds{};
    QString ArgHelp;
    bool Marked = false;
};

constexpr int FunctionTableSize = 202;
// The argument list of a call holds 9 values; a file entry asking for more is cut to this.
constexpr int MaxFunctionArgs = 9;

struct FunctionTableState {
    std::array<FunctionDef, FunctionTableSize> Entries;
    QString LoadedPath;
};
FunctionTableState& FunctionTable();
void ResetFunctionTable();

// The entry of a function code (-32701..-32500); an empty entry for any other code.
const FunctionDef& FunctionEntry(int code);
// The lowest code whose name equals the text ignoring case; 0 when there is none.
int16_t FindFunctionCode(const QString& name);

// At start-up, from the program folder in the interface language; also empties the
// calculated-field guard and cache.
void LoadFunctionTable();
// Reads the language variant "data/math_<lang>.dat" of the program folder when it can be
// read, else "data/math.dat".
bool LoadFunctionTableFrom(const QString& programFolder, const QString& langCode);
// Fills the table from the file's text (UTF-8, the program's own file encoding). Returns false
// when the text holds no "***" line. Records whose code or numbers do not fit are skipped.
bool LoadFunctionTableText(const QByteArray& text);
