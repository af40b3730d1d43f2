#include "formula/number_text.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

double ValD(const QString& text, bool strict) {
  try {
    return vb::Val(ExtractNumber(text, strict));
  } catch (const vb::VbError&) {
    return 0;  // an overflowing exponent and the like read as no number
  }
}

double ClampToLong(double value) {
  if (value >= -2147483648.0 && value <= 2147483647.0) return value;
  return 0;
}

QString SafeMid(const QString& text, int start, int length) {
  if (start < 1 || length <= 0) return QString();
  if (qint64(start) - 1 + length > text.size()) return QString();
  return text.mid(start - 1, length);
}
