// The built-in functions and constants of the script language. Each wraps the platform's
// function of the same name, so that a script computes what the program computes.
#include "actions/vbscript/vbs_run.h"
#include "actions/vbscript/vbs_syntax.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_random.h"
#include "platform/vb/vb_text.h"
#include "startup/date_time_text.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

using A = VbsArgs;

// Looks at the subtype only. An object whose default value is Null passes for Null only after
// VbsDefault has replaced it, which is why NULL_IN calls that first.
bool IsNull(const VbsValue& v)
{
    return v.type == VbsType::Null;
}

// An object argument is replaced by its default value before the conversion; the other conversion
// helpers below work the same way.
QString Text(VbsRun& r, const VbsValue& v)
{
    return VbsToString(VbsDefault(&r, v));
}

int32_t Long(VbsRun& r, const VbsValue& v)
{
    return VbsToLong(VbsDefault(&r, v));
}

double Dbl(VbsRun& r, const VbsValue& v)
{
    return VbsToDouble(VbsDefault(&r, v));
}

bool Bool(VbsRun& r, const VbsValue& v)
{
    return VbsToBool(VbsDefault(&r, v));
}

double DateOf(VbsRun& r, const VbsValue& v)
{
    return VbsToDate(VbsDefault(&r, v));
}

// Reads the optional compare argument at position k. An omitted one means an exact comparison, 1
// ignores case, and a number other than 0 and 1 raises an error instead of being rounded to one of
// them.
vb::CompareMethod Compare(VbsRun& r, A& a, size_t k)
{
    if (!a.Has(k))
        return vb::CompareMethod::Binary;
    const int32_t c = Long(r, a[k]);
    if (c != 0 && c != 1)
        VbsRaise(vb::kErrInvalidCall);
    return c == 1 ? vb::CompareMethod::Text : vb::CompareMethod::Binary;
}

VbsValue Str(const QString& s)
{
    return VbsValue::Str(s);
}

// A Null argument makes a Null result in the text and date functions.
#define NULL_IN(k)                                                                                           \
    if (a.Has(k) && IsNull(VbsDefault(&r, a[k])))                                                            \
        return VbsValue::Null();

// NULL_IN returns from the function it stands in and uses the names r and a, so a built-in that
// needs it must keep those parameter names and place it before the argument is converted.
VbsValue Len(VbsRun& r, A& a)
{
    NULL_IN(0);
    // The size of a QString can be wider than 32 bits, so it is held at INT32_MAX rather than
    // wrapped to a negative length.
    return VbsValue::Long(Text(r, a[0]).size() > INT32_MAX ? INT32_MAX
                                                           : static_cast<int32_t>(Text(r, a[0]).size()));
}
VbsValue Left(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::Left(Text(r, a[0]), Long(r, a[1])));
}
VbsValue Right(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::Right(Text(r, a[0]), Long(r, a[1])));
}
VbsValue Mid(VbsRun& r, A& a)
{
    NULL_IN(0);
    const QString s = Text(r, a[0]);
    const int start = Long(r, a[1]);
    if (a.Has(2))
        return Str(vb::Mid(s, start, Long(r, a[2])));
    return Str(vb::Mid(s, start));
}
// With three or more arguments the first is the start and the texts move up by one: InStr(3, s, t)
// has h = 1 and searches from 3, InStr(s, t) has h = 0 and searches from 1. A compare mode can
// therefore be given only together with a start.
VbsValue InStr(VbsRun& r, A& a)
{
    const bool withStart = a.size() >= 3;
    const size_t h = withStart ? 1 : 0;
    int start = 1;
    if (withStart) {
        // A Null start is an error, whereas a Null in either text makes the result Null.
        if (IsNull(a[0]))
            VbsRaise(94);
        start = Long(r, a[0]);
        if (start < 1)
            VbsRaise(vb::kErrInvalidCall);
    }
    NULL_IN(h);
    NULL_IN(h + 1);
    return VbsValue::Long(vb::InStr(start, Text(r, a[h]), Text(r, a[h + 1]), Compare(r, a, h + 2)));
}
VbsValue InStrRev(VbsRun& r, A& a)
{
    NULL_IN(0);
    NULL_IN(1);
    // -1 stands for the end of the text and is also the default; 0 and numbers below -1 name no
    // position and are refused.
    const int start = a.Has(2) ? Long(r, a[2]) : -1;
    if (start == 0 || start < -1)
        VbsRaise(vb::kErrInvalidCall);
    return VbsValue::Long(vb::InStrRev(Text(r, a[0]), Text(r, a[1]), start, Compare(r, a, 3)));
}
// Bounds the size of the result before building it. For a text of 10 characters, a find of 2 and a
// replacement of 5 the bound is 10 + 10 / 2 * 3 = 25. A replacement no longer than what it
// replaces cannot make the text grow, and an empty find would divide by zero, so both skip the
// check.
VbsValue Replace(VbsRun& r, A& a)
{
    NULL_IN(0);
    const QString s = Text(r, a[0]);
    const QString find = Text(r, a[1]);
    const QString with = Text(r, a[2]);
    const int start = a.Has(3) ? Long(r, a[3]) : 1;
    // A count of -1 sets no limit on the replacements.
    const int count = a.Has(4) ? Long(r, a[4]) : -1;
    if (start < 1 || count < -1)
        VbsRaise(vb::kErrInvalidCall);
    // The longest result it could make, before it is made.
    if (!find.isEmpty() && with.size() > find.size())
        r.CheckString(int64_t(s.size()) + (int64_t(s.size()) / find.size()) * (with.size() - find.size()));
    return Str(vb::Replace(s, find, with, start, count, Compare(r, a, 5)));
}
VbsValue Trim(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::Trim(Text(r, a[0])));
}
VbsValue LTrim(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::LTrim(Text(r, a[0])));
}
VbsValue RTrim(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::RTrim(Text(r, a[0])));
}
VbsValue UCase(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::UCase(Text(r, a[0])));
}
VbsValue LCase(VbsRun& r, A& a)
{
    NULL_IN(0);
    return Str(vb::LCase(Text(r, a[0])));
}
VbsValue Space(VbsRun& r, A& a)
{
    const int n = Long(r, a[0]);
    if (n < 0)
        VbsRaise(vb::kErrInvalidCall);
    // Checked before the text is built, so that a huge count meets the run's limit and not the
    // memory's.
    r.CheckString(n);
    return Str(vb::Space(n));
}
VbsValue StringOf(VbsRun& r, A& a)
{
    NULL_IN(1);
    const int n = Long(r, a[0]);
    if (n < 0)
        VbsRaise(vb::kErrInvalidCall);
    r.CheckString(n);
    // The subtype picks the meaning: String(3, "5") repeats the character 5, while String(3, 65)
    // repeats the character with code 65. Converting the argument earlier would lose that
    // difference.
    const VbsValue c = VbsDefault(&r, a[1]);
    if (c.type == VbsType::String)
        return Str(vb::String(n, c.s));
    return Str(vb::String(n, Long(r, c)));
}
VbsValue StrReverse(VbsRun& r, A& a)
{
    // Null is an error here, where UCase or Trim would hand it on as the result.
    if (IsNull(a[0]))
        VbsRaise(94);
    return Str(vb::StrReverse(Text(r, a[0])));
}
VbsValue StrComp(VbsRun& r, A& a)
{
    NULL_IN(0);
    NULL_IN(1);
    return VbsValue::Integer(
        static_cast<int16_t>(vb::StrComp(Text(r, a[0]), Text(r, a[1]), Compare(r, a, 2))));
}

// The upper bound is the count less one, so an empty list asks for an array with the upper bound
// -1 and the loop writes nothing.
VbsValue ArrayOfTexts(VbsRun& r, const QStringList& items)
{
    auto arr = r.NewArray({static_cast<int32_t>(items.size()) - 1});
    for (qsizetype k = 0; k < items.size(); ++k)
        arr->data[static_cast<size_t>(k)] = Str(items[k]);
    return VbsValue::Array(arr);
}

// Gives a reference into the array that v holds, so v must outlive its use. A value that is no
// array is a type mismatch; an array with several dimensions, or none yet, is a subscript error.
const VbsArray& OneDimension(const VbsValue& v)
{
    if (v.type != VbsType::Array || !v.arr)
        VbsRaise(vb::kErrTypeMismatch);
    if (v.arr->upper.size() != 1)
        VbsRaise(vb::kErrSubscript);
    return *v.arr;
}

// With the text alone it cuts at single spaces, sets no limit on the parts (-1) and compares
// exactly.
VbsValue Split(VbsRun& r, A& a)
{
    NULL_IN(0);
    const QString delimiter = a.Has(1) ? Text(r, a[1]) : QStringLiteral(" ");
    const int limit = a.Has(2) ? Long(r, a[2]) : -1;
    return ArrayOfTexts(r, vb::Split(Text(r, a[0]), delimiter, limit, Compare(r, a, 3)));
}
VbsValue Join(VbsRun& r, A& a)
{
    const VbsArray& arr = OneDimension(a[0]);
    const QString delimiter = a.Has(1) ? Text(r, a[1]) : QStringLiteral(" ");
    QStringList items;
    int64_t total = 0;
    for (const VbsValue& v : arr.data) {
        // A Null element joins as an empty text; Filter raises an error for one.
        items << (IsNull(v) ? QString() : Text(r, v));
        // Counts a delimiter after each item, one more than the result has: "ab" and "c" with ", "
        // count 4 + 3 = 7 for a result of 5. The bound is thus never too low.
        total += items.back().size() + delimiter.size();
        // Checked at each item, so that an oversized join can stop before the remaining elements
        // have been converted and collected.
        r.CheckLength(total);
    }
    r.CheckString(total);
    return Str(vb::Join(items, delimiter));
}
// Converts the whole array first, so one Null element fails the call even if the other elements
// match. Without a third argument the matching elements are kept; a false one keeps those that do
// not match.
VbsValue Filter(VbsRun& r, A& a)
{
    const VbsArray& arr = OneDimension(a[0]);
    QStringList items;
    for (const VbsValue& v : arr.data) {
        if (IsNull(v))
            VbsRaise(94);
        items << Text(r, v);
    }
    const bool include = a.Has(2) ? Bool(r, a[2]) : true;
    return ArrayOfTexts(r, vb::Filter(items, Text(r, a[1]), include, Compare(r, a, 3)));
}
VbsValue Chr(VbsRun& r, A& a)
{
    return Str(vb::Chr(Long(r, a[0])));
}
VbsValue ChrW(VbsRun& r, A& a)
{
    return Str(vb::ChrW(Long(r, a[0])));
}
VbsValue Asc(VbsRun& r, A& a)
{
    if (IsNull(a[0]))
        VbsRaise(94);
    return VbsValue::Integer(static_cast<int16_t>(vb::Asc(Text(r, a[0]))));
}
VbsValue AscW(VbsRun& r, A& a)
{
    if (IsNull(a[0]))
        VbsRaise(94);
    return VbsValue::Int(vb::AscW(Text(r, a[0])));
}

// ---- conversions

VbsValue CStr(VbsRun& r, A& a)
{
    return Str(Text(r, a[0]));
}
VbsValue CInt(VbsRun& r, A& a)
{
    return VbsValue::Integer(VbsToInteger(VbsDefault(&r, a[0])));
}
VbsValue CLng(VbsRun& r, A& a)
{
    return VbsValue::Long(Long(r, a[0]));
}
VbsValue CDbl(VbsRun& r, A& a)
{
    return VbsValue::Double(Dbl(r, a[0]));
}
VbsValue CSng(VbsRun& r, A& a)
{
    return VbsValue::Single(vb::CSng(Dbl(r, a[0])));
}
// Null is tested before the conversion, so it raises an error and never turns into True or False.
VbsValue CBool(VbsRun& r, A& a)
{
    if (IsNull(a[0]))
        VbsRaise(94);
    return VbsValue::Bool(Bool(r, a[0]));
}
VbsValue CByte(VbsRun& r, A& a)
{
    return VbsValue::Byte(static_cast<uint8_t>(vb::CByte(Dbl(r, a[0]))));
}
VbsValue CDate(VbsRun& r, A& a)
{
    return VbsValue::Date(DateOf(r, a[0]));
}
VbsValue CCur(VbsRun& r, A& a)
{
    // Hands over the value itself and not a double, as CSng and CByte do, so the conversion still
    // sees the subtype.
    return VbsValue::Currency(VbsToCurrency(VbsDefault(&r, a[0])));
}

// Int, Fix, Abs and Round keep the subtype of their argument; a text becomes a Double.
VbsValue SameType(const VbsValue& of, double x)
{
    // The result may no longer fit the subtype it came from. The size of the lowest Long,
    // 2147483648, is one above the Long range and comes back as a Double; a Byte result outside 0
    // to 255 is handed to Int.
    switch (of.type) {
    case VbsType::Empty:
    case VbsType::Boolean:
    case VbsType::Integer:
        return VbsValue::Int(static_cast<int32_t>(x));
    case VbsType::Byte:
        return x >= 0 && x <= 255 ? VbsValue::Byte(static_cast<uint8_t>(x))
                                  : VbsValue::Int(static_cast<int32_t>(x));
    case VbsType::Long:
        return x >= -2147483648.0 && x <= 2147483647.0 ? VbsValue::Long(static_cast<int32_t>(x))
                                                       : VbsValue::Double(x);
    case VbsType::Single:
        return VbsValue::Single(x);
    case VbsType::Currency:
        return VbsValue::Currency(vb::CCur(x));
    case VbsType::Date:
        return VbsValue::Date(x);
    default:
        return VbsValue::Double(x);
    }
}

// Int goes down and Fix goes towards zero: -2.5 gives -3 here and -2 in Fix. Null comes back as
// Null in both.
VbsValue IntOf(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    return SameType(v, vb::Int(VbsToDouble(v)));
}
VbsValue Fix(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    return SameType(v, vb::Fix(VbsToDouble(v)));
}
VbsValue Abs(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    // A Currency changes the sign of its stored value directly, so it does not pass through a
    // double and lose digits.
    if (v.type == VbsType::Currency)
        return VbsValue::Currency(v.cy < 0 ? -v.cy : v.cy);
    // SameType reads only the subtype of its first argument, so the Double 0 serves to turn the
    // size of a Date into a plain number.
    return SameType(v.type == VbsType::Date ? VbsValue::Double(0) : v, std::fabs(VbsToDouble(v)));
}
VbsValue Sgn(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    return VbsValue::Integer(static_cast<int16_t>(vb::Sgn(VbsToDouble(v))));
}
VbsValue Round(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    const int decimals = a.Has(1) ? Long(r, a[1]) : 0;
    if (decimals < 0)
        VbsRaise(vb::kErrInvalidCall);
    const double x = vb::Round(VbsToDouble(v), decimals);
    // A Date would keep its subtype in SameType, as it does in Int and Fix; a rounded one is
    // returned as a number instead.
    if (v.type == VbsType::Date || v.type == VbsType::String)
        return VbsValue::Double(x);
    return SameType(v, x);
}
VbsValue Hex(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    // These subtypes are shown in 16 bits. The cast to an unsigned type keeps the sign from
    // spreading: an Integer -1 gives FFFF, a Long -1 gives FFFFFFFF below.
    if (v.type == VbsType::Integer || v.type == VbsType::Byte || v.type == VbsType::Boolean)
        return Str(vb::Hex(static_cast<int>(static_cast<uint16_t>(v.i))));
    return Str(vb::Hex(VbsToLong(v)));
}
VbsValue Oct(VbsRun& r, A& a)
{
    const VbsValue v = VbsNumeric(&r, a[0]);
    if (IsNull(v))
        return v;
    // The same 16-bit view as in Hex: an Integer -1 is 65535 without its sign, which is 177777 in
    // octal.
    if (v.type == VbsType::Integer || v.type == VbsType::Byte || v.type == VbsType::Boolean)
        return Str(vb::Oct(static_cast<int>(static_cast<uint16_t>(v.i))));
    return Str(vb::Oct(VbsToLong(v)));
}

// ---- tests of a value

VbsValue IsNumeric(VbsRun& r, A& a)
{
    VbsValue v = a[0];
    if (v.type == VbsType::Object && v.obj) {
        // An object is judged by its default value. If reading that raises an error the answer is
        // False, so that a mere test does not stop the script.
        try {
            v = VbsDefault(&r, v);
        } catch (const vb::VbError&) {
            return VbsValue::Bool(false);
        }
    }
    // Empty and Boolean reach the default branch and count as numeric, like the number subtypes. A
    // Date does not, although it is stored as a number.
    switch (v.type) {
    case VbsType::String:
        return VbsValue::Bool(vb::IsNumeric(v.s));
    case VbsType::Null:
    case VbsType::Date:
    case VbsType::Array:
    case VbsType::Object:
        return VbsValue::Bool(false);
    default:
        return VbsValue::Bool(true);
    }
}
VbsValue IsDate(VbsRun&, A& a)
{
    // An object is swapped for a blank value and so is no date; its default value is not read,
    // unlike in IsNumeric.
    const VbsValue v = a[0].type == VbsType::Object ? VbsValue() : a[0];
    if (v.type == VbsType::Date)
        return VbsValue::Bool(true);
    if (v.type != VbsType::String)
        return VbsValue::Bool(false);
    double d = 0;
    QDate date;
    // A text is a date when either the platform's conversion or the program's lenient parser takes
    // it. The parsed values are dropped; only the verdict counts.
    return VbsValue::Bool(vb::TryCDate(v.s, d) || ParseLenientDate(v.s, date));
}
// This test and the subtype tests after it look at the argument as passed. An object is not
// replaced by its default value, so IsNull is False for an object whose default is Null.
VbsValue IsEmpty(VbsRun&, A& a)
{
    return VbsValue::Bool(a[0].type == VbsType::Empty);
}
VbsValue IsNullOf(VbsRun&, A& a)
{
    return VbsValue::Bool(a[0].type == VbsType::Null);
}
VbsValue IsArray(VbsRun&, A& a)
{
    return VbsValue::Bool(a[0].type == VbsType::Array);
}
VbsValue IsObject(VbsRun&, A& a)
{
    return VbsValue::Bool(a[0].type == VbsType::Object);
}
VbsValue TypeName(VbsRun&, A& a)
{
    return Str(VbsTypeName(a[0]));
}
VbsValue VarType(VbsRun&, A& a)
{
    return VbsValue::Integer(static_cast<int16_t>(VbsVarType(a[0])));
}

// ---- dates

VbsValue Now(VbsRun& r, A&)
{
    // Dates count in days, so times 86400 gives seconds; adding a half before the floor rounds to
    // the nearest second. 0.50001 days are 43200.864 seconds and become 43201.
    return VbsValue::Date(std::floor(r.host.Now() * 86400.0 + 0.5) / 86400.0);
}
VbsValue DateNow(VbsRun& r, A&)
{
    // Without its fraction the date stands for midnight at the start of the current day.
    return VbsValue::Date(std::floor(r.host.Now()));
}
VbsValue TimeNow(VbsRun& r, A&)
{
    const double now = r.host.Now();
    // The fraction of the day, rounded to whole seconds: 0.25 is 21600 seconds, which is six in
    // the morning.
    return VbsValue::Date(std::round((now - std::floor(now)) * 86400.0) / 86400.0);
}
VbsValue Timer(VbsRun& r, A&)
{
    const double now = r.host.Now();
    // Seconds since midnight with their fraction, so that a script can time steps shorter than a
    // second.
    return VbsValue::Single((now - std::floor(now)) * 86400.0);
}

// Defines the built-in for one part of a date: Null in gives Null out, otherwise the argument is
// converted to a date and the part returned as an Integer. CALL must take a double and give a
// number that fits 16 bits.
#define DATE_PART(NAME, CALL)                                                                                \
    VbsValue NAME(VbsRun& r, A& a)                                                                           \
    {                                                                                                        \
        NULL_IN(0);                                                                                          \
        return VbsValue::Integer(static_cast<int16_t>(CALL(DateOf(r, a[0]))));                               \
    }
DATE_PART(Year, vb::Year)
DATE_PART(Month, vb::Month)
DATE_PART(Day, vb::Day)
DATE_PART(Hour, vb::Hour)
DATE_PART(Minute, vb::Minute)
DATE_PART(Second, vb::Second)

int FirstDay(VbsRun& r, A& a, size_t k)
{
    // An omitted first day means Sunday. The 0 that scripts write as vbUseSystemDayOfWeek is
    // accepted too but also becomes Sunday, so the result does not change with the settings of the
    // machine.
    const int d = a.Has(k) ? Long(r, a[k]) : vb::vbSunday;
    if (d < 0 || d > 7)
        VbsRaise(vb::kErrInvalidCall);
    return d == 0 ? vb::vbSunday : d;
}

// Numbers the day from the chosen first day: with Monday (2) as the first, a Monday gives 1 and a
// Sunday 7.
VbsValue Weekday(VbsRun& r, A& a)
{
    NULL_IN(0);
    return VbsValue::Integer(static_cast<int16_t>(vb::Weekday(DateOf(r, a[0]), FirstDay(r, a, 1))));
}
VbsValue DateAdd(VbsRun& r, A& a)
{
    // Only a Null date makes the result Null; the interval and the count go straight to their
    // conversions.
    NULL_IN(2);
    return VbsValue::Date(vb::DateAdd(Text(r, a[0]), Dbl(r, a[1]), DateOf(r, a[2])));
}
VbsValue DateDiff(VbsRun& r, A& a)
{
    NULL_IN(1);
    NULL_IN(2);
    // A 0, vbUseSystem in scripts, is replaced in the call below by 1, the rule that week one is
    // the week with January 1.
    const int week = a.Has(4) ? Long(r, a[4]) : vb::vbFirstJan1;
    const qint64 d = vb::DateDiff(Text(r, a[0]), DateOf(r, a[1]), DateOf(r, a[2]), FirstDay(r, a, 3),
                                  week == 0 ? 1 : week);
    // Seconds between distant dates outgrow a Long: a hundred years are about 3.16 billion, above
    // 2147483647, and are returned as a Double.
    if (d < INT32_MIN || d > INT32_MAX)
        return VbsValue::Double(static_cast<double>(d));
    return VbsValue::Long(static_cast<int32_t>(d));
}
VbsValue DatePart(VbsRun& r, A& a)
{
    NULL_IN(1);
    // The week rule 0 is read as 1, as in DateDiff, so that both number weeks alike.
    const int week = a.Has(3) ? Long(r, a[3]) : vb::vbFirstJan1;
    return VbsValue::Integer(static_cast<int16_t>(
        vb::DatePart(Text(r, a[0]), DateOf(r, a[1]), FirstDay(r, a, 2), week == 0 ? 1 : week)));
}
VbsValue DateSerial(VbsRun& r, A& a)
{
    // The three parts go through the 16-bit Integer conversion, and there is no early return for
    // Null as in the functions that take a whole date.
    return VbsValue::Date(vb::DateSerial(VbsToInteger(VbsDefault(&r, a[0])),
                                         VbsToInteger(VbsDefault(&r, a[1])),
                                         VbsToInteger(VbsDefault(&r, a[2]))));
}
VbsValue TimeSerial(VbsRun& r, A& a)
{
    return VbsValue::Date(vb::TimeSerial(VbsToInteger(VbsDefault(&r, a[0])),
                                         VbsToInteger(VbsDefault(&r, a[1])),
                                         VbsToInteger(VbsDefault(&r, a[2]))));
}
VbsValue DateValue(VbsRun& r, A& a)
{
    NULL_IN(0);
    const double d = DateOf(r, a[0]);
    // Cut towards zero because the fraction of a negative date is still a time counted forward:
    // -1.25 is day -1 at six in the morning. A floor would give -2, the day before.
    return VbsValue::Date(std::trunc(d));
}
VbsValue TimeValue(VbsRun& r, A& a)
{
    NULL_IN(0);
    const double d = DateOf(r, a[0]);
    // The time is the fraction without its sign: for -1.25 it is |-1.25 - (-1)| = 0.25, six in the
    // morning, the same as for 1.25.
    return VbsValue::Date(std::fabs(d - std::trunc(d)));
}
VbsValue FormatDateTime(VbsRun& r, A& a)
{
    NULL_IN(0);
    const double d = DateOf(r, a[0]);
    const int kind = a.Has(1) ? Long(r, a[1]) : 0;
    // The kinds are the values of vbGeneralDate (0) to vbShortTime (4) in the table of constants;
    // another number is refused.
    switch (kind) {
    case 0:
        return Str(vb::CStrDate(d));
    case 1:
        return Str(vb::FormatDate(d, QStringLiteral("Long Date")));
    case 2:
        return Str(vb::FormatDate(d, QStringLiteral("Short Date")));
    case 3:
        return Str(vb::FormatDate(d, QStringLiteral("Long Time")));
    case 4:
        return Str(vb::FormatDate(d, QStringLiteral("Short Time")));
    default:
        VbsRaise(vb::kErrInvalidCall);
    }
}
VbsValue MonthName(VbsRun& r, A& a)
{
    const int m = Long(r, a[0]);
    if (m < 1 || m > 12)
        VbsRaise(vb::kErrInvalidCall);
    return Str(vb::MonthName(m, a.Has(1) && Bool(r, a[1])));
}
VbsValue WeekdayName(VbsRun& r, A& a)
{
    // A position in the week, counted from the first day in the third argument, not a fixed day:
    // with Monday (2) as the first day, 1 is Monday and 7 is Sunday.
    const int w = Long(r, a[0]);
    if (w < 1 || w > 7)
        VbsRaise(vb::kErrInvalidCall);
    return Str(vb::WeekdayName(w, a.Has(1) && Bool(r, a[1]), FirstDay(r, a, 2)));
}

// ---- arithmetic

template <double (*F)(double)>
VbsValue Math(VbsRun& r, A& a)
{
    NULL_IN(0);
    const double x = F(Dbl(r, a[0]));
    // An infinite or undefined result, such as that of Exp(1000), becomes an overflow error here,
    // so the script does not go on calculating with it.
    if (!std::isfinite(x))
        VbsRaise(vb::kErrOverflow);
    return VbsValue::Double(x);
}
// Refuses a negative number itself. std::sqrt would give a result that is no number, and Math
// would then report an overflow instead of an invalid call.
double SqrOf(double x)
{
    if (x < 0)
        VbsRaise(vb::kErrInvalidCall);
    return std::sqrt(x);
}
// Zero is refused as well: std::log(0) is minus infinity, which Math would report as an overflow.
double LogOf(double x)
{
    if (x <= 0)
        VbsRaise(vb::kErrInvalidCall);
    return std::log(x);
}
// A plain function of one double that Math can take as its template argument; the standard
// function is a set of overloads. The wrappers for the sine, cosine, tangent and arctangent serve
// the same purpose.
double ExpOf(double x)
{
    return std::exp(x);
}
double SinOf(double x)
{
    return std::sin(x);
}
double CosOf(double x)
{
    return std::cos(x);
}
double TanOf(double x)
{
    return std::tan(x);
}
double AtnOf(double x)
{
    return std::atan(x);
}
VbsValue Rnd(VbsRun& r, A& a)
{
    return VbsValue::Single(a.Has(0) ? vb::Rnd(Dbl(r, a[0])) : vb::Rnd());
}
VbsValue Randomize(VbsRun& r, A& a)
{
    // With an argument the script chooses the seed; without one the platform does.
    if (a.Has(0))
        vb::Randomize(Dbl(r, a[0]));
    else
        vb::Randomize();
    return VbsValue();
}

// FormatNumber, FormatCurrency and FormatPercent: the pattern their switches make.
VbsValue FormatWith(VbsRun& r, A& a, const QString& prefix, const QString& suffix, bool parensDefault,
                    double scale)
{
    NULL_IN(0);
    // A percentage is multiplied by 100 here and divided by it again in the last line, so the two
    // must change together.
    const double x = Dbl(r, a[0]) * scale;
    int digits = a.Has(1) ? Long(r, a[1]) : -1;
    // Both an omitted count and an explicit -1 mean two decimals, whatever the settings of the
    // machine say.
    if (digits == -1)
        digits = 2;
    if (digits < -1 || digits > 255)
        VbsRaise(vb::kErrInvalidCall);
    // Reads a switch with three states: omitted or -2 (vbUseDefault) takes the given default, 0 is
    // off, and another number is on.
    auto tri = [&](size_t k, bool byDefault) {
        if (!a.Has(k))
            return byDefault;
        const int v = Long(r, a[k]);
        return v == -2 ? byDefault : v != 0;
    };
    const bool leading = tri(2, true);
    const bool parens = tri(3, parensDefault);
    const bool group = tri(4, true);
    // The leading switch decides between 0 and # in the units place: 0.5 shows as 0.50 with it and
    // as .50 without.
    QString number = group ? (leading ? QStringLiteral("#,##0") : QStringLiteral("#,###"))
                           : (leading ? QStringLiteral("0") : QStringLiteral("#"));
    // With no decimals the point is left out too, since a pattern ending in a point would print
    // it.
    if (digits > 0)
        number += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    const QString positive = prefix + number + suffix;
    const QString negative =
        parens ? QLatin1Char('(') + positive + QLatin1Char(')') : QLatin1Char('-') + positive;
    // The part after the semicolon formats negative numbers and gets them without their sign, so
    // the minus or the parentheses must be written into it. FormatNumber(-1234.5) uses
    // #,##0.00;-#,##0.00 and shows -1,234.50 where comma and point are the separators.
    QString pattern = positive + QLatin1Char(';') + negative;
    // Format's percent sign multiplies by 100 itself.
    return Str(vb::Format(suffix == QLatin1String("%") ? x / scale : x, pattern));
}
VbsValue FormatNumber(VbsRun& r, A& a)
{
    return FormatWith(r, a, QString(), QString(), false, 1);
}
VbsValue FormatCurrency(VbsRun& r, A& a)
{
    // The backslash makes the dollar sign a literal character of the pattern, so it does not
    // follow the machine's currency. Negative amounts stand in parentheses unless the fourth
    // argument says otherwise.
    return FormatWith(r, a, QStringLiteral("\\$"), QString(), true, 1);
}
VbsValue FormatPercent(VbsRun& r, A& a)
{
    // For 0.25 the scale makes 25, FormatWith divides it back to 0.25, and the percent sign of the
    // pattern shows 25.00%.
    return FormatWith(r, a, QString(), QStringLiteral("%"), false, 100);
}

// ---- arrays

VbsValue ArrayOf(VbsRun& r, A& a)
{
    // A call without arguments is allowed and asks for the upper bound -1, an empty array.
    auto arr = r.NewArray({static_cast<int32_t>(a.size()) - 1});
    for (size_t k = 0; k < a.size(); ++k) {
        const VbsValue& v = a[k];
        // A nested array is cloned, so that later writes to the script's own array do not show up
        // in the new element.
        arr->data[k] = v.type == VbsType::Array && v.arr ? VbsValue::Array(v.arr->Clone()) : v;
    }
    return VbsValue::Array(arr);
}
VbsValue Bound(VbsRun& r, A& a, bool upper)
{
    const VbsValue& v = a[0];
    if (v.type != VbsType::Array || !v.arr)
        VbsRaise(vb::kErrTypeMismatch);
    // Dimensions count from 1 in scripts and from 0 in the stored bounds, hence the dim - 1 below.
    const int dim = a.Has(1) ? Long(r, a[1]) : 1;
    if (dim < 1 || dim > static_cast<int>(v.arr->upper.size()))
        VbsRaise(vb::kErrSubscript);
    // Arrays start at 0 in each dimension, so LBound needs no stored value; the dimension is still
    // checked, so that LBound fails wherever UBound would.
    return VbsValue::Long(upper ? v.arr->upper[static_cast<size_t>(dim - 1)] : 0);
}
VbsValue UBound(VbsRun& r, A& a)
{
    return Bound(r, a, true);
}
VbsValue LBound(VbsRun& r, A& a)
{
    return Bound(r, a, false);
}

// ---- the boxes, objects and code

VbsValue MsgBox(VbsRun& r, A& a)
{
    const QString prompt = IsNull(a[0]) ? QString() : Text(r, a[0]);
    const int buttons = a.Has(1) ? Long(r, a[1]) : 0;
    const QString title = a.Has(2) ? Text(r, a[2]) : QString();
    // Asked before the clock is paused: where the host allows no boxes the script gets an error it
    // can see, not a made-up answer.
    if (!r.host.AllowUI())
        VbsRaise(vb::kErrPermissionDenied);
    // The time the user takes to answer is kept out of the run's clock.
    r.PauseClock();
    // The destructor starts the clock again on each way out, an exception from the host's box
    // included; a resume written after the call would be skipped then.
    struct Resume {
        VbsRun& r;
        ~Resume() { r.ResumeClock(); }
    } resume{r};
    return VbsValue::Integer(static_cast<int16_t>(r.host.MsgBox(prompt, buttons, title)));
}
VbsValue InputBox(VbsRun& r, A& a)
{
    const QString prompt = Text(r, a[0]);
    const QString title = a.Has(1) ? Text(r, a[1]) : QString();
    const QString defaultText = a.Has(2) ? Text(r, a[2]) : QString();
    if (!r.host.AllowUI())
        VbsRaise(vb::kErrPermissionDenied);
    r.PauseClock();
    // Restarts the clock on leaving, as in MsgBox, whether the box gave an answer, gave none or
    // failed.
    struct Resume {
        VbsRun& r;
        ~Resume() { r.ResumeClock(); }
    } resume{r};
    QString answer;
    // Without an answer the result is a blank value and not an empty String, so a script can tell
    // this from an empty line the user confirmed.
    if (!r.host.InputBox(prompt, title, defaultText, answer))
        return VbsValue();
    return Str(answer);
}
VbsValue CreateObject(VbsRun& r, A& a)
{
    const QString id = Text(r, a[0]);
    // Looked up in lower case, so the script may write the name in any case; the error text below
    // keeps the script's own spelling.
    if (auto object = VbsCreateObject(r, id.toLower()))
        return VbsValue::Object(std::move(object));
    VbsRaise(429, VbsErrorText(429) + QStringLiteral(": '") + id + QLatin1Char('\''));
}
VbsValue GetObject(VbsRun&, A&)
{
    // Fails on each call with the number that CreateObject uses for an object it cannot make.
    VbsRaise(429);
}
VbsValue ErrOf(VbsRun& r, A&)
{
    // Gives out the run's own error object and not a copy, so what a script does to it acts on the
    // state of the run.
    return VbsValue::Object(r.errObject);
}
VbsValue ScriptEngine(VbsRun&, A&)
{
    return Str(QStringLiteral("VBScript"));
}

// Passes a parse failure on as a run-time error, because the faulty text appears only while the
// calling script is already running.
[[noreturn]] void RaiseSyntax(const VbsSyntaxError& e)
{
    VbsRaise(e.number, e.description);
}

// Code made at run time names new globals: their table is bounded too.
void CheckNames(VbsRun& r)
{
    // The limit for array elements serves for the name table as well. The names are counted before
    // the new text is parsed.
    if (static_cast<int64_t>(r.engine.Names().names.size()) > r.limits.maxArrayElements)
        VbsRaise(vb::kErrOutOfMemory);
}

VbsValue Eval(VbsRun& r, A& a)
{
    CheckNames(r);
    VbsExprPtr expr;
    VbsSyntaxError error;
    VbsParseLimits limits;
    // Text made at run time gets the nesting limit of the run, so deep parentheses end in a syntax
    // error before they exhaust the stack.
    limits.maxNesting = r.limits.maxNesting;
    // Parsed against the engine's own name table, so that a name in the text means the same global
    // as in the script around it.
    if (!VbsParseExpression(Text(r, a[0]), r.engine.Names(), limits, expr, error))
        RaiseSyntax(error);
    return r.Eval(*expr);
}
// Parses the text as a whole program and runs it at once; a syntax error is raised before its
// first statement has run. ExecuteGlobal shares this function.
VbsValue Execute(VbsRun& r, A& a)
{
    CheckNames(r);
    auto program = std::make_shared<VbsProgram>();
    VbsSyntaxError error;
    VbsParseLimits limits;
    limits.maxNesting = r.limits.maxNesting;
    if (!VbsParseProgram(Text(r, a[0]), r.engine.Names(), limits, *program, error))
        RaiseSyntax(error);
    // The program gets a new frame of its own; that of the calling procedure is not handed to it.
    VbsFrame frame;
    // Remembered because running the program moves current on to its own statements.
    const VbsStmt* caller = r.current;
    try {
        r.RunProgram(*program, frame);
    } catch (...) {
        // The program dies with this call: the error's place is the statement that called it.
        r.current = caller;
        throw;
    }
    // Needed after a normal end too: the program is freed on return, and current would be left
    // pointing into it.
    r.current = caller;
    return VbsValue();
}

// Each row gives the name in lower case, the least and greatest number of arguments, and the
// function. The functions read their required arguments without testing for them, so a minimum set
// too low would let them read past the end. An optional argument needs both a higher maximum here
// and a test with Has in the function.
const VbsBuiltin kBuiltins[] = {
    {"len", 1, 1, Len},
    {"left", 2, 2, Left},
    {"right", 2, 2, Right},
    {"mid", 2, 3, Mid},
    {"instr", 2, 4, InStr},
    {"instrrev", 2, 4, InStrRev},
    {"replace", 3, 6, Replace},
    {"trim", 1, 1, Trim},
    {"ltrim", 1, 1, LTrim},
    {"rtrim", 1, 1, RTrim},
    {"ucase", 1, 1, UCase},
    {"lcase", 1, 1, LCase},
    {"space", 1, 1, Space},
    {"string", 2, 2, StringOf},
    {"strreverse", 1, 1, StrReverse},
    {"strcomp", 2, 3, StrComp},
    {"split", 1, 4, Split},
    {"join", 1, 2, Join},
    {"filter", 2, 4, Filter},
    {"chr", 1, 1, Chr},
    {"chrw", 1, 1, ChrW},
    {"asc", 1, 1, Asc},
    {"ascw", 1, 1, AscW},
    {"cstr", 1, 1, CStr},
    {"cint", 1, 1, CInt},
    {"clng", 1, 1, CLng},
    {"cdbl", 1, 1, CDbl},
    {"csng", 1, 1, CSng},
    {"cbool", 1, 1, CBool},
    {"cbyte", 1, 1, CByte},
    {"cdate", 1, 1, CDate},
    {"ccur", 1, 1, CCur},
    {"int", 1, 1, IntOf},
    {"fix", 1, 1, Fix},
    {"round", 1, 2, Round},
    {"abs", 1, 1, Abs},
    {"sgn", 1, 1, Sgn},
    {"hex", 1, 1, Hex},
    {"oct", 1, 1, Oct},
    {"isnumeric", 1, 1, IsNumeric},
    {"isdate", 1, 1, IsDate},
    {"isempty", 1, 1, IsEmpty},
    {"isnull", 1, 1, IsNullOf},
    {"isarray", 1, 1, IsArray},
    {"isobject", 1, 1, IsObject},
    {"typename", 1, 1, TypeName},
    {"vartype", 1, 1, VarType},
    {"now", 0, 0, Now},
    {"date", 0, 0, DateNow},
    {"time", 0, 0, TimeNow},
    {"timer", 0, 0, Timer},
    {"year", 1, 1, Year},
    {"month", 1, 1, Month},
    {"day", 1, 1, Day},
    {"hour", 1, 1, Hour},
    {"minute", 1, 1, Minute},
    {"second", 1, 1, Second},
    {"weekday", 1, 2, Weekday},
    {"dateadd", 3, 3, DateAdd},
    {"datediff", 3, 5, DateDiff},
    {"datepart", 2, 4, DatePart},
    {"dateserial", 3, 3, DateSerial},
    {"timeserial", 3, 3, TimeSerial},
    {"datevalue", 1, 1, DateValue},
    {"timevalue", 1, 1, TimeValue},
    {"formatdatetime", 1, 2, FormatDateTime},
    {"monthname", 1, 2, MonthName},
    {"weekdayname", 1, 3, WeekdayName},
    {"sqr", 1, 1, Math<SqrOf>},
    {"exp", 1, 1, Math<ExpOf>},
    {"log", 1, 1, Math<LogOf>},
    {"sin", 1, 1, Math<SinOf>},
    {"cos", 1, 1, Math<CosOf>},
    {"tan", 1, 1, Math<TanOf>},
    {"atn", 1, 1, Math<AtnOf>},
    {"rnd", 0, 1, Rnd},
    {"randomize", 0, 1, Randomize},
    {"formatnumber", 1, 5, FormatNumber},
    {"formatpercent", 1, 5, FormatPercent},
    {"formatcurrency", 1, 5, FormatCurrency},
    {"array", 0, 1 << 20, ArrayOf},
    {"ubound", 1, 2, UBound},
    {"lbound", 1, 2, LBound},
    {"msgbox", 1, 5, MsgBox},
    {"inputbox", 1, 7, InputBox},
    {"createobject", 1, 2, CreateObject},
    {"getobject", 0, 2, GetObject},
    {"err", 0, 0, ErrOf},
    {"scriptengine", 0, 0, ScriptEngine},
    {"eval", 1, 1, Eval},
    {"execute", 1, 1, Execute},
    {"executeglobal", 1, 1, Execute},
};

const std::unordered_map<QString, int>& BuiltinIndex()
{
    // Built at the first lookup and kept for the life of the program. The values are positions in
    // kBuiltins, so the order of the rows does not matter to a lookup by name.
    static const std::unordered_map<QString, int> index = [] {
        std::unordered_map<QString, int> m;
        // emplace keeps the first entry, so a second row with the same name would never be found.
        for (size_t k = 0; k < std::size(kBuiltins); ++k)
            m.emplace(QString::fromLatin1(kBuiltins[k].name), static_cast<int>(k));
        return m;
    }();
    return index;
}

const std::unordered_map<QString, VbsValue>& Constants()
{
    // Built once, at the first lookup. The keys are in lower case, as the lookup does not fold
    // case itself.
    static const std::unordered_map<QString, VbsValue> table = [] {
        std::unordered_map<QString, VbsValue> m;
        auto text = [&m](const char* name, const QString& v) {
            m.emplace(QString::fromLatin1(name), VbsValue::Str(v));
        };
        auto number = [&m](const char* name, int32_t v) {
            m.emplace(QString::fromLatin1(name), VbsValue::Long(v));
        };
        text("vbcrlf", QStringLiteral("\r\n"));
        text("vbnewline", QStringLiteral("\r\n"));
        text("vbcr", QStringLiteral("\r"));
        text("vblf", QStringLiteral("\n"));
        text("vbtab", QStringLiteral("\t"));
        text("vbformfeed", QStringLiteral("\f"));
        text("vbverticaltab", QStringLiteral("\v"));
        text("vbnullstring", QString());
        // A text of one character with code 0, so its length is 1, unlike vbNullString, whose
        // length is 0.
        text("vbnullchar", QString(QChar(0)));
        // Held as Long numbers and not as Booleans. True is -1, with all bits set, so that a
        // bitwise Not turns it into 0.
        m.emplace(QStringLiteral("vbtrue"), VbsValue::Long(-1));
        m.emplace(QStringLiteral("vbfalse"), VbsValue::Long(0));
        // The numbers are those that VBScript itself gives these names, since scripts also write
        // them as plain figures. The box styles are made to be added: vbYesNo + vbQuestion is 4 +
        // 32 = 36. Colours keep red in the lowest byte, so vbRed is 255 and vbBlue is 255 * 65536
        // = 16711680.
        static const std::pair<const char*, int32_t> numbers[] = {
            {"vbusedefault", -2},
            {"vbbinarycompare", 0},
            {"vbtextcompare", 1},
            {"vbokonly", 0},
            {"vbokcancel", 1},
            {"vbabortretryignore", 2},
            {"vbyesnocancel", 3},
            {"vbyesno", 4},
            {"vbretrycancel", 5},
            {"vbcritical", 16},
            {"vbquestion", 32},
            {"vbexclamation", 48},
            {"vbinformation", 64},
            {"vbdefaultbutton1", 0},
            {"vbdefaultbutton2", 256},
            {"vbdefaultbutton3", 512},
            {"vbdefaultbutton4", 768},
            {"vbapplicationmodal", 0},
            {"vbsystemmodal", 4096},
            {"vbok", 1},
            {"vbcancel", 2},
            {"vbabort", 3},
            {"vbretry", 4},
            {"vbignore", 5},
            {"vbyes", 6},
            {"vbno", 7},
            {"vbusesystemdayofweek", 0},
            {"vbsunday", 1},
            {"vbmonday", 2},
            {"vbtuesday", 3},
            {"vbwednesday", 4},
            {"vbthursday", 5},
            {"vbfriday", 6},
            {"vbsaturday", 7},
            {"vbusesystem", 0},
            {"vbfirstjan1", 1},
            {"vbfirstfourdays", 2},
            {"vbfirstfullweek", 3},
            {"vbgeneraldate", 0},
            {"vblongdate", 1},
            {"vbshortdate", 2},
            {"vblongtime", 3},
            {"vbshorttime", 4},
            {"vbobjecterror", -2147221504},
            {"vbempty", 0},
            {"vbnull", 1},
            {"vbinteger", 2},
            {"vblong", 3},
            {"vbsingle", 4},
            {"vbdouble", 5},
            {"vbcurrency", 6},
            {"vbdate", 7},
            {"vbstring", 8},
            {"vbobject", 9},
            {"vberror", 10},
            {"vbboolean", 11},
            {"vbvariant", 12},
            {"vbdataobject", 13},
            {"vbdecimal", 14},
            {"vbbyte", 17},
            {"vbarray", 8192},
            {"vbblack", 0},
            {"vbred", 255},
            {"vbgreen", 65280},
            {"vbyellow", 65535},
            {"vbblue", 16711680},
            {"vbmagenta", 16711935},
            {"vbcyan", 16776960},
            {"vbwhite", 16777215},
        };
        for (const auto& [name, v] : numbers)
            number(name, v);
        return m;
    }();
    return table;
}

}  // namespace

// Expects the name in lower case already and gives its position in kBuiltins, or -1 when no
// built-in has that name.
int VbsFindBuiltin(const QString& lowerName)
{
    const auto& index = BuiltinIndex();
    auto it = index.find(lowerName);
    return it == index.end() ? -1 : it->second;
}

// Does not test the index: the caller must pass a position from VbsFindBuiltin and must have ruled
// out -1. The reference stays valid for the whole run of the program, as the table is static.
const VbsBuiltin& VbsBuiltinAt(int index)
{
    return kBuiltins[index];
}

// Expects the name in lower case. When it is not found, value keeps what it held, so the caller
// must go by the result.
bool VbsFindConstant(const QString& lowerName, VbsValue& value)
{
    const auto& table = Constants();
    auto it = table.find(lowerName);
    if (it == table.end())
        return false;
    value = it->second;
    return true;
}
