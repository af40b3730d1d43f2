#pragma once
// Parameter strings: the one text in which an object keeps all its named settings.
//
// Current form: for each pair <7><6>name<7>value, then one closing <7>.
// Older form (still read everywhere): name<7>value<7>name<7>value...
// Only SetPar writes, and it always writes the current form.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>

// True when the last lookup (GetPar, GetParLong) found the name, also with an empty value.
// Read it right after the lookup: every lookup overwrites it.
bool ParFound();

// The value stored under name; empty when absent. Names compare exactly and only as a whole.
QString GetPar(const QString& pars, const QString& name);
// The value as a signed 32-bit number: 0 when absent, empty, "0", unreadable or out of range.
int32_t GetParLong(const QString& pars, const QString& name);
// Half to even rounding within the 32-bit range; any number outside it gives 0.
int32_t DoubleToLong(double value);

// Sets name to value, adding the pair at the end when new. Refuses (with a message, leaving pars
// unchanged) a name or value holding character 7 and a value starting with character 6; an empty
// name does nothing.
void SetPar(QString& pars, const QString& name, const QString& value);

// Splits into pairs, either form. The lists hold count + 2 slots (the spare ones empty).
void SplitPars(const QString& pars, QStringList& names, QStringList& values, int& count);
// Sets every pair of source in target, in order; no pairs in source leaves target as it was.
void MergePars(const QString& source, QString& target);
// The same pairs in the older form, with nothing after the last value.
QString FlattenPars(const QString& pars);

// The two lookups behind GetPar, and the exact search they use (1-based, 0 when absent).
QString GetParCurrent(const QString& pars, const QString& name);
QString GetParLegacy(const QString& pars, const QString& name);
int InStrFrom(int start, QStringView text, QStringView find);

// Back to the start state (ParFound false, lookup cache empty), for tests.
void ResetParamStringState();
