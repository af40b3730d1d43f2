#pragma once
// Sort keys whose plain character order is the value order, safe text cuts, the lesser and
// greater of two values.
#include <QString>

#include <cstdint>

// Key kinds.
enum SortKeyKind : int16_t { kSortText = 0, kSortNumber = 1, kSortDate = 2, kSortTime = 3 };

// Kind 0: the value in lower case. Kind 1: the number (six decimals) as a fixed-width key,
// "1" + 30 digits for 0 <= v < 10^24, "0" + 30 digits for -10^8 <= v < 0; numbers beyond those
// get longer keys with a prefix that still sorts them in place. Kind 2: yyyyy mmm ddd of a
// date in the stored form "YYYY-MM-DD" (a caller brings typed dates into it first, in the
// order of the user's date format). Kind 3: hhhhh mmm sss of a time. A date or time that
// does not read stays unchanged; other kinds give the empty text.
QString MakeSortKey(const QString& value, int16_t kind);

// True when the text reads as a time of day.
bool IsTimeText(const QString& text);

// The text after position n; "" when nothing follows it.
QString TextAfterPos(const QString& text, int32_t n);
// The first / last n characters; "" for n below 1, the whole text when n reaches its length.
QString SafeLeft(const QString& text, int32_t n);
QString SafeRight(const QString& text, int32_t n);

// The lesser / greater value; on equal values the second. Texts compare by character code.
template <class T>
T MinVar(const T& a, const T& b)
{
    return a < b ? a : b;
}
template <class T>
T MaxVar(const T& a, const T& b)
{
    return a > b ? a : b;
}

// Lengths in the user's measuring unit (the option "dim": 0 centimetres, else inches).
int32_t TwipsPerUnit(bool inches);  // 1440 or 567
