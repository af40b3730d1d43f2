#pragma once

#include <QString>
#include <QVariant>

#include "platform/vb/vb_date.h"

// The original language's Format function, independent of the locale: English
// names, '.' as the decimal point, ',' between thousands.
//
// Numbers: 0 # . , % E+ E- e+ e-, "quoted text", \x, other characters as they
// are; up to four sections "positive;negative;zero;null" (an empty section uses
// the first). Rounding is half away from zero on the decimal digits of the value
// (Format(1.005, "0.00") = "1.01"), as the original's Format did. Commas just
// before the decimal point divide by 1,000 each.
// Dates and times: d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm (m after an hour
// is the minute) q y yy yyyy h hh n nn s ss ttttt AM/PM am/pm A/P a/p AMPM c,
// with / and : as they are.
// Text: @ & < > !, two sections "text;empty".
// Named formats: General Number, Currency, Fixed, Standard, Percent, Scientific,
// Yes/No, True/False, On/Off, General Date, Long Date, Medium Date, Short Date,
// Long Time, Medium Time, Short Time.
//
// A value is what a Variant was: numbers and Booleans; QDate/QDateTime/QTime as
// dates; text that is a number or a date is formatted as one; an invalid or null
// QVariant is Null. A number formatted with a date pattern is an automation date.
// An empty pattern gives what CStr gave.
//
// One fault of the original is not kept: a negative number that rounds to zero
// shows no minus sign (Format(-0.001, "0.00") is "0.00", not "-0.00").
namespace vb {

QString Format(const QVariant& value, const QString& pattern = QString(), int firstDayOfWeek = vbSunday,
               int firstWeekOfYear = vbFirstJan1);
QString Format(double value, const QString& pattern = QString(), int firstDayOfWeek = vbSunday,
               int firstWeekOfYear = vbFirstJan1);
// The value is an automation date, whatever the pattern looks like.
QString FormatDate(double date, const QString& pattern, int firstDayOfWeek = vbSunday,
                   int firstWeekOfYear = vbFirstJan1);

// CStr of a date: "General Date".
QString CStrDate(double date);

// The patterns behind the named formats that depend on a locale; English
// (United States) forms unless set.
struct FormatSettings {
    QString shortDate = QStringLiteral("m/d/yyyy");
    QString mediumDate = QStringLiteral("dd-mmm-yy");
    QString longDate = QStringLiteral("dddd, mmmm d, yyyy");
    QString longTime = QStringLiteral("h:nn:ss AM/PM");
    QString mediumTime = QStringLiteral("hh:nn AM/PM");
    QString shortTime = QStringLiteral("hh:nn");
    QString currency = QStringLiteral("$#,##0.00;($#,##0.00)");
};

const FormatSettings& GetFormatSettings();
void SetFormatSettings(const FormatSettings& settings);
void ResetFormatSettings();

}  // namespace vb
