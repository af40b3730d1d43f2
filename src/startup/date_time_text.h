#pragma once
// Dates and times as the program stores them: "YYYY-MM-DD" and "hh:mm:ss", built from their
// parts and read from what users type.
#include <QDate>
#include <QString>

// The text with "0" put in front until it has width characters; longer texts stay whole.
QString PadZeros(const QString& text, int width);
QString FormatDateParts(const QString& year, const QString& month, const QString& day);
QString FormatTimeParts(const QString& hour, const QString& minute, const QString& second);

// True when a date (time) was recognised; result receives the stored form, else "". A text
// already shaped like the stored form passes unchanged, unchecked.
bool NormalizeDateText(const QString& text, QString& result);
bool NormalizeTimeText(const QString& text, QString& result);

// The lenient reader of typed dates: ISO "YYYY-MM-DD", the short date form's order of day,
// month and year, day-month-year with ".", "/" or "-", month names of the user's language
// and of English, an optional time after the date. Two-digit years fall in 1930..2029; a day
// and month alone are in the current year.
bool ParseLenientDate(const QString& text, QDate& date);
// The stored form of a date typed into a date field's box or list cell, read as above so
// that a date typed back the way it is shown keeps its day; "" for a text that is no date or
// holds a time.
QString TypedDateText(const QString& text);
// True when the text reads as a time of day (a date alone counts as midnight); the parts
// are set when it does.
bool ParseTimeOfDay(const QString& text, int& hour, int& minute, int& second);

// The short date form in the Format notation ("m/d/yyyy", "dd.mm.yy"): the options file's
// setting, else the user's locale.
QString ShortDateForm();
// The locale's short date form, in that notation.
QString LocaleShortDateForm();
// Sets the form the named format "Short Date" and the reader use; empty takes the locale's.
void SetShortDateForm(const QString& form);
