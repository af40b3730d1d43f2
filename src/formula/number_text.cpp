/*
 * Reads numbers and dates out of loose text and classifies characters. Number reading goes through
 * ExtractNumber first and vb::Val second, so the cut decides what the reader sees. The number and
 * date readers catch vb::VbError and answer 0 or false instead, so their callers need no handler
 * of their own. The functions keep no state and can be called in any order.
 */
#include "formula/number_text.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace {

bool InRange(double x, double low, double high) { return x >= low && x <= high; }

// Takes the part as a callable so that YearOf, MonthOf and DayOf share one catch; 0 is no month or
// day, so it marks a date that could not be read.
template <typename F>
int16_t DatePartOr0(double date, F part) {
  try {
    return static_cast<int16_t>(part(date));
  } catch (const vb::VbError&) {
    return 0;
  }
}

}  // namespace

double ValD(const QString& text, bool strict) {
  try {
    return vb::Val(ExtractNumber(text, strict));
  } catch (const vb::VbError&) {
    return 0;  // an overflowing exponent and the like read as no number
  }
}

// A value outside the range becomes 0, not the nearest limit, and NaN does too because it fails
// both comparisons. A fraction is kept: 2.5 stays 2.5.
double ClampToLong(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0) return value;
  return 0;
}

QString SafeMid(const QString& text, int start, int length) {
  if (start < 1 || length <= 0) return QString();
  // Widened to 64 bits so that a large start plus a large length cannot overflow int. With 5
  // characters, start 4 and length 2 end at 5 and fit; length 3 ends at 6 and gives the empty
  // text.
  if (qint64(start) - 1 + length > text.size()) return QString();
  return text.mid(start - 1, length);
}

bool IsValidNumberText(const QString& text) {
  if (text.size() >= 36) return false;
  try {
    vb::Val(ExtractNumber(text, false));
    return true;
  } catch (const vb::VbError&) {
    return false;
  }
}

// Checks characters and their order only: one point at most, one minus before any digit or point,
// commas anywhere. No digit is required, so an empty text or a lone "-" passes.
bool IsNumberText(const QString& text, bool noPoint) {
  bool point = false, digit = false;
  int minus = 0;
  for (const QChar c : text) {
    if (IsDigitChar(c)) {
      digit = true;
    } else if (c == u'.') {
      if (noPoint || point) return false;
      point = true;
    } else if (c == u'-') {
      if (++minus > 1 || digit || point) return false;
    } else if (c != u',') {
      return false;
    }
  }
  return true;
}

// Handles two token shapes: a single number, and a difference of two, where 0 and 5 come to -5.
// Other formulas give defaultText.
QString ConstantFormulaText(const CompiledFormula& f, const QString& defaultText) {
  if (f.TokenCount == 3) return ExtractNumber(vb::CStr(f.Numbers[1]), false);
  if (f.TokenCount == 5 && f.Tokens[3] == MinusToken)
    return ExtractNumber(vb::CStr(f.Numbers[1] - f.Numbers[2]), false);
  return defaultText;
}

bool IsDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsOperatorChar(QChar c) {
  return c == u'-' || c == u'+' || c == u'/' || c == u'*' || c == u'%';
}

// Defined by exclusion: letters, blanks, quotes and square brackets all count as name characters.
bool IsNameChar(QChar c) {
  if (c.isNull() || IsDigitChar(c)) return false;
  switch (c.unicode()) {
    case u'.': case u',': case u'-': case u'+': case u'/': case u'*': case u'%': case u'(':
    case u')':
      return false;
    default:
      return true;
  }
}

// Differs from IsOperatorChar: the comma and parentheses belong here, "%" does not.
bool IsSeparatorChar(QChar c) {
  switch (c.unicode()) {
    case u',': case u'-': case u'+': case u'/': case u'*': case u'(': case u')': return true;
    default: return false;
  }
}

bool IsBlankChar(QChar c) { return c == u' ' || c == u'\n' || c == u'\r'; }

bool IsPipeQuoted(const QString& text) {
  const QString t = text.trimmed();
  return t.startsWith(u'|') && t.endsWith(u'|');
}

int16_t ClampToInteger(double value) {
  if (!InRange(value, -32768.0, 32767.0)) return 0;
  const double r = vb::RoundHalfEven(value);
  // 32767.6 lies in the range but rounds out of it.
  return InRange(r, -32768.0, 32767.0) ? static_cast<int16_t>(r) : 0;
}

// The CInt conversions stand inside the try, so a part they refuse gives 0 as well.
double MakeDateValue(double year, double month, double day) {
  try {
    return vb::DateSerial(vb::CInt(year), vb::CInt(month), vb::CInt(day));
  } catch (const vb::VbError&) {
    return 0;
  }
}

double StripTime(double date) {
  try {
    return vb::DateSerial(vb::Year(date), vb::Month(date), vb::Day(date));
  } catch (const vb::VbError&) {
    return 0;
  }
}

int16_t YearOf(double date) { return DatePartOr0(date, [](double d) { return vb::Year(d); }); }
int16_t MonthOf(double date) { return DatePartOr0(date, [](double d) { return vb::Month(d); }); }
int16_t DayOf(double date) { return DatePartOr0(date, [](double d) { return vb::Day(d); }); }
