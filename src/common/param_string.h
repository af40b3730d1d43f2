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

// A name made of a text and numbers (a column's or a rule's option), put together on the stack:
// such names are made for every column at every look-up, and a text of their own would cost an
// allocation each time. Names are short; one longer than the room is cut, which no name the
// program makes reaches.
class ParName {
public:
    explicit ParName(const char* text) { Add(text); }
    ParName(const char* text, int32_t number)
    {
        Add(text);
        Add(number);
    }
    ParName& Add(const char* text);
    ParName& Add(int32_t number);
    operator QStringView() const { return QStringView(m_text, m_size); }
    QString ToString() const { return QStringView(*this).toString(); }

private:
    static constexpr qsizetype kRoom = 64;
    char16_t m_text[kRoom];
    qsizetype m_size = 0;
};

// True when the last lookup (GetPar, GetParLong) found the name, also with an empty value.
// Read it right after the lookup: every lookup overwrites it.
bool ParFound();

// The value stored under name; empty when absent. Names compare exactly and only as a whole.
QString GetPar(const QString& pars, QStringView name);
inline QString GetPar(const QString& pars, const QString& name)
{
    return GetPar(pars, QStringView(name));
}
// The value as a signed 32-bit number: 0 when absent, empty, "0", unreadable or out of range.
int32_t GetParLong(const QString& pars, QStringView name);
inline int32_t GetParLong(const QString& pars, const QString& name)
{
    return GetParLong(pars, QStringView(name));
}
// Half to even rounding within the 32-bit range; any number outside it gives 0.
int32_t DoubleToLong(double value);

// Sets name to value, adding the pair at the end when new. Refuses (with a message, leaving pars
// unchanged) a name or value holding character 7 and a value starting with character 6; an empty
// name does nothing.
void SetPar(QString& pars, QStringView name, const QString& value);
inline void SetPar(QString& pars, const QString& name, const QString& value)
{
    SetPar(pars, QStringView(name), value);
}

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
