#pragma once

#include <QString>
#include <QtGlobal>

#include <concepts>
#include <string>

// Number conversions with the original language's semantics, independent of the
// locale: '.' is the decimal point everywhere.
namespace vb {

// Val: reads the leading number of s. Blanks, tabs and line feeds are skipped
// anywhere in it (Val("1 2") = 12), it stops at the first character that cannot
// continue the number (Val("12abc") = 12), reads an exponent with E or D, and
// "&H"/"&O" prefixes. A hex or octal value up to &HFFFF is an Integer
// (Val("&HFFFF") = -1), up to &HFFFFFFFF a Long; wider raises error 6, as does
// a decimal number beyond the range of a Double.
double Val(const QString& s);

// Rounds half to even, as the original's conversions did: 2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2.
double RoundHalfEven(double x);

// CLng: a Long (32 bits), rounded half to even; outside -2147483648..2147483647
// (or NaN) raises error 6 Overflow. From text: the whole text must be a number
// (blanks around it allowed, "&H" accepted), otherwise error 13 Type mismatch.
int CLng(double x);
int CLng(const QString& s);
// CInt: the same in the 16-bit range -32768..32767.
int CInt(double x);
int CInt(const QString& s);
// CByte: 0..255, rounded half to even, else error 6.
int CByte(double x);
// CSng: the Double rounded to single precision; beyond its range raises error 6.
double CSng(double x);
// Currency: a 64-bit count of ten-thousandths (-922337203685477.5808 .. 922337203685477.5807);
// CCur rounds half to even at the fourth decimal and raises error 6 outside that range.
qint64 CCur(double x);
double CurrencyToDouble(qint64 tenThousandths);
// CStr of a Currency: no trailing zeros, no decimal point for whole values ("1.5", "-0.0001").
QString CStrCurrency(qint64 tenThousandths);
// CStr of a Single: 7 significant digits, as the original printed them.
QString CStrSingle(double x);
// CDbl of text: the whole text must be a number, else error 13.
double CDbl(const QString& s);
// True when CDbl would accept the text (the original's IsNumeric on text).
bool IsNumeric(const QString& s);

double Fix(double x);  // toward zero
double Int(double x);  // toward minus infinity
// Round half to even at the given number of decimals (0..22; negative raises 5).
double Round(double x, int decimals = 0);
int Sgn(double x);

// CStr of a Double: up to 15 significant digits as the original printed them,
// no trailing zeros, no decimal point for whole values; E notation from 1E+15
// up and below 0.0001 ("1E+20", "1.5E-07"). 0.1 -> "0.1", 1e20 -> "1E+20".
QString CStr(double x);
// The same notation with the shortest digits that read back to exactly x
// (0.1 + 0.2 -> "0.30000000000000004"): for text that must keep a Double whole.
QString CStrExact(double x);
QString CStr(int x);
QString CStr(qint64 x);
QString CStr(bool x);  // "True" / "False"

// Str: as CStr, with a leading blank for numbers that are not negative.
QString Str(double x);
QString Str(int x);
QString Str(qint64 x);

// Hex/Oct of a Long: negative values in 32-bit two's complement
// (Hex(-1) = "FFFFFFFF"). The double forms round half to even first.
QString Hex(int x);
QString Hex(qint64 x);
QString Hex(double x);
QString Oct(int x);
QString Oct(qint64 x);
QString Oct(double x);

// Other integer types (qsizetype, unsigned, ...) take the 64-bit forms, so that
// CStr(list.size()) is not ambiguous.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, qint64>) QString CStr(T x)
{
    return CStr(static_cast<qint64>(x));
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, qint64>) QString Str(T x)
{
    return Str(static_cast<qint64>(x));
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, qint64>) QString Hex(T x)
{
    return Hex(static_cast<qint64>(x));
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, qint64>) QString Oct(T x)
{
    return Oct(static_cast<qint64>(x));
}

// The decimal digits of |x| rounded to precision significant digits (0: the
// shortest that read back exactly), without trailing zeros, and the decimal
// exponent of the first: |x| = d.ddd x 10^exponent. Zero gives no digits.
void SignificantDigits(double x, int precision, std::string& digits, int& exponent);

// The Boolean values of the original: True is -1.
constexpr int kTrue = -1;
constexpr int kFalse = 0;
inline int CBoolToInt(bool b)
{
    return b ? kTrue : kFalse;
}

}  // namespace vb
