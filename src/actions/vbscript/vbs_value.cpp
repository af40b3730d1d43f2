/*
 * Builds the script language's tagged values and carries out its conversions, comparisons and
 * operators on them. An arithmetic operand first passes through VbsDefault, which swaps an object
 * for its default value, and then VbsNumeric, which turns text and Empty into numbers. The
 * operators then compute, largely in double, and choose the result's subtype from the ranks of
 * both operands. A conversion or operation that fails throws a vb::VbError through VbsRaise. No
 * state is kept between calls; the run pointer serves only to ask an object for its default value.
 */
#include "actions/vbscript/vbs_value.h"

#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_text.h"
#include "startup/date_time_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Pairs an error number with Latin-1 text. VbsErrorText searches these before it asks the
// platform, so an entry here wins over the platform's wording.
struct ErrorText {
    int number;
    const char* text;
};

// The language's own wording of the errors the platform's table does not hold.
constexpr ErrorText kScriptErrorTexts[] = {
    {10, "This array is fixed or temporarily locked"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Object not a collection"},
    {457, "This key is already associated with an element of this collection"},
    {500, "Variable is undefined"},
    {501, "Illegal assignment"},
    {502, "Object not safe for scripting"},
    {5017, "Syntax error in regular expression"},
    {5020, "Expected ')' in regular expression"},
    {32811, "Element not found"},
};

// Types whose number is whole by nature, so that sums, differences and products of two of them may
// go to WholeOfRank.
bool IsIntegral(VbsType t)
{
    return t == VbsType::Integer || t == VbsType::Long || t == VbsType::Byte || t == VbsType::Boolean ||
           t == VbsType::Empty;
}

// The arithmetic rank of a numeric subtype; Boolean and Empty count as Integer.
int Rank(VbsType t)
{
    // VbsBinary takes the higher rank of its two operands, so this order decides the result type:
    // Integer with Currency gives max(1, 5) = 5, Currency, and Date outranks everything.
    switch (t) {
    case VbsType::Byte:
        return 0;
    case VbsType::Empty:
    case VbsType::Boolean:
    case VbsType::Integer:
        return 1;
    case VbsType::Long:
        return 2;
    case VbsType::Single:
        return 3;
    case VbsType::Double:
        return 4;
    case VbsType::Currency:
        return 5;
    case VbsType::Date:
        return 6;
    default:
        return 4;
    }
}

// A whole result in the smallest type at or above rank that holds it.
VbsValue WholeOfRank(int rank, double r)
{
    // Each test that fails hands the number on to the next wider type. Byte 200 + Byte 100 is 300,
    // too big for Byte, and becomes Integer; Byte 5 - Byte 10 is -5 and becomes Integer too.
    if (rank == 0 && r >= 0 && r <= 255)
        return VbsValue::Byte(static_cast<uint8_t>(r));
    if (rank <= 1 && r >= -32768 && r <= 32767)
        return VbsValue::Integer(static_cast<int16_t>(r));
    if (r >= -2147483648.0 && r <= 2147483647.0)
        return VbsValue::Long(static_cast<int32_t>(r));
    // Past 32 bits a whole result turns into a Double instead of an error: 2147483647 + 1 gives
    // the Double 2147483648.
    return VbsValue::Double(r);
}

// Callers may pass another rank than the operands have, to steer the result: Date minus Date
// passes 4 and gets a Double.
VbsValue OfRank(int rank, double r)
{
    if (rank <= 2)
        return WholeOfRank(rank, r);
    if (rank == 3) {
        // Single widens rather than overflows: 3E38 * 10 in Singles comes back as the Double 3E39.
        if (std::fabs(r) <= 3.402823466e38)
            return VbsValue::Single(r);
        return VbsValue::Double(r);
    }
    if (rank == 5)
        return VbsValue::Currency(vb::CCur(r));
    if (rank == 6) {
        // NaN fails both range comparisons, so it needs the test of its own. The upper bound is
        // exclusive to let the last day keep its time: 2958465.75 is still valid.
        if (!std::isfinite(r) || r < -657434.0 || r >= 2958466.0)
            VbsRaise(vb::kErrOverflow);
        return VbsValue::Date(r);
    }
    // Floating-point arithmetic runs into infinity without a sign; here that becomes the
    // language's overflow error.
    if (!std::isfinite(r))
        VbsRaise(vb::kErrOverflow);
    return VbsValue::Double(r);
}

// Reads the union member that belongs to the type. A String or Null would quietly give 0, so
// callers have to convert or reject those first; for Empty the 0 is the right value. True reads as
// -1.
double Num(const VbsValue& v)
{
    switch (v.type) {
    case VbsType::Integer:
    case VbsType::Long:
    case VbsType::Byte:
    case VbsType::Boolean:
        return v.i;
    case VbsType::Single:
    case VbsType::Double:
    case VbsType::Date:
        return v.d;
    case VbsType::Currency:
        return vb::CurrencyToDouble(v.cy);
    default:
        return 0;
    }
}

bool IsStr(const VbsValue& v)
{
    return v.type == VbsType::String;
}

int64_t WholeForDivision(const VbsValue& v)
{
    const double r = vb::RoundHalfEven(Num(v));
    if (std::isnan(r) || r < -2147483648.0 || r > 2147483647.0)
        VbsRaise(vb::kErrOverflow);
    return static_cast<int64_t>(r);
}

VbsValue BitResult(const VbsValue& a, const VbsValue& b, int64_t r)
{
    // Only two Booleans give a Boolean; True And 3 is Integer 3. The narrowing casts below lose
    // nothing, since bitwise operations on sign-extended 16-bit or 32-bit values stay within that
    // width.
    if (a.type == VbsType::Boolean && b.type == VbsType::Boolean)
        return VbsValue::Bool(r != 0);
    const bool small = Rank(a.type) <= 1 && Rank(b.type) <= 1;
    if (small)
        return VbsValue::Integer(static_cast<int16_t>(r));
    return VbsValue::Long(static_cast<int32_t>(r));
}

int32_t BitOperand(const VbsValue& v)
{
    // These types already hold a whole number in i. The others are rounded, and raise overflow
    // outside 32 bits, so 2.5 takes part as 2.
    if (v.type == VbsType::Boolean || v.type == VbsType::Integer || v.type == VbsType::Long ||
        v.type == VbsType::Byte)
        return v.i;
    return static_cast<int32_t>(WholeForDivision(v));
}

}  // namespace

VbsValue VbsValue::Null()
{
    VbsValue v;
    v.type = VbsType::Null;
    return v;
}

VbsValue VbsValue::Int(int32_t x)
{
    return x >= -32768 && x <= 32767 ? Integer(static_cast<int16_t>(x)) : Long(x);
}

VbsValue VbsValue::Integer(int16_t x)
{
    VbsValue v;
    v.type = VbsType::Integer;
    v.i = x;
    return v;
}

VbsValue VbsValue::Long(int32_t x)
{
    VbsValue v;
    v.type = VbsType::Long;
    v.i = x;
    return v;
}

VbsValue VbsValue::Byte(uint8_t x)
{
    VbsValue v;
    v.type = VbsType::Byte;
    v.i = x;
    return v;
}

VbsValue VbsValue::Double(double x)
{
    VbsValue v;
    v.type = VbsType::Double;
    v.d = x;
    return v;
}

VbsValue VbsValue::Single(double x)
{
    VbsValue v;
    v.type = VbsType::Single;
    // The trip through float drops the digits a Single can't hold, although d stays a double. A
    // Single made from 0.1 therefore doesn't equal the Double 0.1.
    v.d = static_cast<double>(static_cast<float>(x));
    return v;
}

VbsValue VbsValue::Currency(int64_t x)
{
    // The amount arrives already scaled: 15000 is 1.5. A plain double has to go through vb::CCur
    // first.
    VbsValue v;
    v.type = VbsType::Currency;
    v.cy = x;
    return v;
}

VbsValue VbsValue::Date(double x)
{
    VbsValue v;
    v.type = VbsType::Date;
    v.d = x;
    return v;
}

VbsValue VbsValue::Bool(bool x)
{
    VbsValue v;
    v.type = VbsType::Boolean;
    // True has all bits set, which lets the bitwise operators serve as logical ones: -1 And x is
    // x, and the complement of -1 is 0.
    v.i = x ? -1 : 0;
    return v;
}

VbsValue VbsValue::Str(const QString& x)
{
    VbsValue v;
    v.type = VbsType::String;
    v.s = x;
    return v;
}

VbsValue VbsValue::Object(std::shared_ptr<VbsObject> o)
{
    VbsValue v;
    v.type = VbsType::Object;
    v.obj = std::move(o);
    return v;
}

VbsValue VbsValue::Array(std::shared_ptr<VbsArray> a)
{
    VbsValue v;
    v.type = VbsType::Array;
    v.arr = std::move(a);
    return v;
}

bool VbsValue::IsNumericType() const
{
    switch (type) {
    case VbsType::Empty:
    case VbsType::Integer:
    case VbsType::Long:
    case VbsType::Single:
    case VbsType::Double:
    case VbsType::Currency:
    case VbsType::Date:
    case VbsType::Boolean:
    case VbsType::Byte:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<VbsArray> VbsArray::Clone() const
{
    auto copy = std::make_shared<VbsArray>();
    copy->upper = upper;
    copy->data = data;
    copy->fixed = fixed;
    // Copying data copies only the pointer of a nested array, so both outer arrays would share its
    // elements; each nested array is cloned in turn. Objects stay shared. The copy's locks start
    // at 0, as nothing refers to its new storage yet.
    for (VbsValue& v : copy->data)
        if (v.type == VbsType::Array && v.arr)
            v.arr = v.arr->Clone();
    return copy;
}

int64_t VbsArray::Offset(const std::vector<int32_t>& subscripts) const
{
    // An array not dimensioned yet has no element, also for no subscripts at all.
    if (upper.empty() || subscripts.size() != upper.size())
        return -1;
    // The stride is the number of elements one step in the current dimension skips. With upper {2,
    // 3} and subscripts {1, 2}, the first adds 1 * 1, the stride grows to 3, the second adds 2 *
    // 3, and the offset is 7.
    int64_t offset = 0;
    int64_t stride = 1;
    for (size_t k = 0; k < upper.size(); ++k) {
        if (subscripts[k] < 0 || subscripts[k] > upper[k])
            return -1;
        offset += stride * subscripts[k];
        // Widened before adding 1, because an upper bound of 2147483647 would overflow in 32 bits.
        stride *= int64_t(upper[k]) + 1;
    }
    return offset;
}

QString VbsErrorText(int number)
{
    auto it = std::find_if(std::begin(kScriptErrorTexts), std::end(kScriptErrorTexts),
                           [number](const ErrorText& e) { return e.number == number; });
    if (it != std::end(kScriptErrorTexts))
        return QString::fromLatin1(it->text);
    const QString text = vb::ErrorDescription(number);
    // The platform's catch-all text is recognised by its exact wording; if that wording changes
    // there, this replacement stops working.
    return text == QLatin1String("Application-defined or object-defined error")
               ? QStringLiteral("Unknown runtime error")
               : text;
}

void VbsRaise(int number)
{
    // Being declared noreturn, this may end a case or a function that returns a value: the Array
    // case of VbsNumeric does not run on into the next one.
    throw vb::VbError(number, VbsErrorText(number));
}

void VbsRaise(int number, const QString& description)
{
    throw vb::VbError(number, description);
}

bool VbsTextIsNumber(const QString& s, double& value)
{
    // On false, value is left as it was, so callers must test the result before using it.
    if (!vb::IsNumeric(s))
        return false;
    const QString t = s.trimmed();
    // The program's reading of decimal texts; the prefixed forms only the language knows.
    if (t.startsWith(QLatin1Char('&')) || t.contains(QLatin1Char(',')))
        value = vb::CDbl(s);
    else
        value = ValD(t);
    return true;
}

VbsValue VbsDefault(VbsRun* run, const VbsValue& v)
{
    // Values that are no object come back unchanged, so a second call on a resolved value does no
    // harm. VbsBinary counts on this when it hands resolved operands to VbsNumeric.
    if (v.type != VbsType::Object)
        return v;
    // Nothing has no target to ask and raises 91, before the null pointer could be used.
    if (!v.obj)
        VbsRaise(91);
    std::vector<VbsValue> args;
    VbsValue result;
    // The empty member name asks for the default member. Without a run no object can be asked, so
    // conversions such as VbsToDouble, which pass a null run, raise 438 for an object; resolve it
    // with VbsDefault beforehand.
    if (!run || !v.obj->Invoke(*run, QString(), VbsInvoke::Get, args, result))
        VbsRaise(438);
    // A default value that is itself an object is not followed further, so objects that name each
    // other can't cause an endless loop.
    if (result.type == VbsType::Object)
        VbsRaise(vb::kErrTypeMismatch);
    return result;
}

VbsValue VbsNumeric(VbsRun* run, const VbsValue& v0)
{
    const VbsValue v = VbsDefault(run, v0);
    switch (v.type) {
    case VbsType::String: {
        double d = 0;
        if (!VbsTextIsNumber(v.s, d))
            VbsRaise(vb::kErrTypeMismatch);
        return VbsValue::Double(d);
    }
    case VbsType::Empty:
        return VbsValue::Integer(0);
    case VbsType::Array:
        VbsRaise(vb::kErrTypeMismatch);
    default:
        // Null and Boolean keep their type here: callers test for Null themselves, and the logical
        // operators need to see Boolean to answer with one.
        return v;
    }
}

double VbsToDouble(const VbsValue& v)
{
    // Has to come first: VbsNumeric lets Null through, and Num would then read it as 0.
    if (v.type == VbsType::Null)
        VbsRaise(94);
    return Num(VbsNumeric(nullptr, v));
}

int32_t VbsToLong(const VbsValue& v)
{
    return vb::CLng(VbsToDouble(v));
}

int16_t VbsToInteger(const VbsValue& v)
{
    return static_cast<int16_t>(vb::CInt(VbsToDouble(v)));
}

bool VbsToBool(const VbsValue& v)
{
    // The two words are matched whatever their case and outer spaces, so " TRUE " is true. Other
    // text must read as a number: "0" is false, "abc" raises a type mismatch.
    if (v.type == VbsType::String) {
        const QString t = v.s.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return VbsToDouble(v) != 0;
}

double VbsToDate(const VbsValue& v)
{
    if (v.type == VbsType::Null)
        VbsRaise(94);
    // The order matters for text that more than one reader accepts: the platform's date rules win,
    // then the lenient date form, and only then is the text taken as a serial number.
    if (v.type == VbsType::String) {
        double d = 0;
        if (vb::TryCDate(v.s, d))
            return d;
        QDate date;
        if (ParseLenientDate(v.s, date))
            return vb::ToAutomationDate(date);
        if (VbsTextIsNumber(v.s, d))
            return d;
        VbsRaise(vb::kErrTypeMismatch);
    }
    const double d = VbsToDouble(v);
    if (d < -657434.0 || d >= 2958466.0)
        VbsRaise(vb::kErrOverflow);
    return d;
}

QString VbsDateText(double serial)
{
    const QDate date = vb::DatePartOf(serial);
    const QTime time = vb::TimePartOf(serial);
    const QString dateText = FormatDateParts(QString::number(date.year()), QString::number(date.month()),
                                             QString::number(date.day()));
    const QString timeText = FormatTimeParts(QString::number(time.hour()), QString::number(time.minute()),
                                             QString::number(time.second()));
    const bool hasTime = time != QTime(0, 0);
    // Day 0 with a time counts as a time alone. Serial 0.5 gives only the time, 2.0 only the date,
    // 2.5 both, and 0 the date, since it has no time to show.
    if (std::trunc(serial) == 0 && hasTime)
        return timeText;
    return hasTime ? dateText + QLatin1Char(' ') + timeText : dateText;
}

QString VbsCurrencyText(int64_t cy)
{
    return vb::CStrCurrency(cy);
}

int64_t VbsCurrencyFromDouble(double d)
{
    return vb::CCur(d);
}

int64_t VbsToCurrency(const VbsValue& v)
{
    // Handed over as it is, because a double has 53 bits of precision and could change a large
    // 64-bit amount.
    if (v.type == VbsType::Currency)
        return v.cy;
    return vb::CCur(VbsToDouble(v));
}

QString VbsToString(const VbsValue& v)
{
    switch (v.type) {
    case VbsType::Empty:
        return QString();
    case VbsType::Null:
        VbsRaise(94);
    case VbsType::String:
        return v.s;
    case VbsType::Boolean:
        return v.i ? QStringLiteral("True") : QStringLiteral("False");
    case VbsType::Integer:
    case VbsType::Long:
    case VbsType::Byte:
        return QString::number(v.i);
    case VbsType::Single:
        return vb::CStrSingle(v.d);
    case VbsType::Double:
        return vb::CStr(v.d);
    case VbsType::Currency:
        return vb::CStrCurrency(v.cy);
    case VbsType::Date:
        return VbsDateText(v.d);
    // Objects land here as well, even those with a default value; callers that accept objects run
    // VbsDefault first, as Concat does.
    default:
        VbsRaise(vb::kErrTypeMismatch);
    }
}

bool VbsTextOf(const VbsValue& v, QString& text)
{
    // Sorts out the types VbsToString would raise for; Null is handled below for the same reason.
    // On false, text is not touched.
    if (v.type == VbsType::Array || v.type == VbsType::Object)
        return false;
    text = v.type == VbsType::Null ? QString() : VbsToString(v);
    return true;
}

QString VbsTypeName(const VbsValue& v)
{
    switch (v.type) {
    case VbsType::Empty:
        return QStringLiteral("Empty");
    case VbsType::Null:
        return QStringLiteral("Null");
    case VbsType::Integer:
        return QStringLiteral("Integer");
    case VbsType::Long:
        return QStringLiteral("Long");
    case VbsType::Single:
        return QStringLiteral("Single");
    case VbsType::Double:
        return QStringLiteral("Double");
    case VbsType::Currency:
        return QStringLiteral("Currency");
    case VbsType::Date:
        return QStringLiteral("Date");
    case VbsType::String:
        return QStringLiteral("String");
    case VbsType::Object:
        return v.obj ? v.obj->TypeName() : QStringLiteral("Nothing");
    case VbsType::Boolean:
        return QStringLiteral("Boolean");
    case VbsType::Byte:
        return QStringLiteral("Byte");
    case VbsType::Array:
        return QStringLiteral("Variant()");
    }
    return QString();
}

int VbsVarType(const VbsValue& v)
{
    // An array reports 8204 rather than its enum value 32. The other enum values go out as they
    // are, so renumbering VbsType would change what scripts see.
    return v.type == VbsType::Array ? 8192 + 12 : static_cast<int>(v.type);
}

int VbsCompare(VbsRun* run, const VbsValue& a0, const VbsValue& b0, bool literalA, bool literalB,
               bool textCompare)
{
    const VbsValue a = VbsDefault(run, a0);
    const VbsValue b = VbsDefault(run, b0);
    // Tested before arrays, so Null against an array gives 2 and no error.
    if (a.type == VbsType::Null || b.type == VbsType::Null)
        return 2;
    if (a.type == VbsType::Array || b.type == VbsType::Array)
        VbsRaise(vb::kErrTypeMismatch);
    auto numbers = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    auto texts = [textCompare](const QString& x, const QString& y) {
        return vb::StrComp(x, y, textCompare ? vb::CompareMethod::Text : vb::CompareMethod::Binary);
    };
    if (IsStr(a) && IsStr(b))
        return texts(a.s, b.s);
    if (!IsStr(a) && !IsStr(b)) {
        // Compared as integers, since two large amounts that differ by one ten-thousandth could
        // become equal as doubles.
        if (a.type == VbsType::Currency && b.type == VbsType::Currency)
            return a.cy < b.cy ? -1 : (a.cy > b.cy ? 1 : 0);
        return numbers(Num(a), Num(b));
    }
    // One String, one other value.
    const VbsValue& str = IsStr(a) ? a : b;
    const VbsValue& other = IsStr(a) ? b : a;
    // The comparisons below are made from the String's side; the sign turns the answer round when
    // the String is the right operand.
    const int sign = IsStr(a) ? 1 : -1;
    // Empty acts as "" beside a String, while beside a number Num gives it 0. It is therefore
    // equal to both "" and 0.
    if (other.type == VbsType::Empty)
        return sign * texts(str.s, QString());
    // With the literal 9, "10" is read as 10 and compares greater. Between two variables no
    // conversion takes place, so "5" and the number 5 are unequal and the String is the greater.
    if (literalA || literalB) {
        double d = 0;
        if (!VbsTextIsNumber(str.s, d))
            VbsRaise(vb::kErrTypeMismatch);
        const int r = numbers(d, Num(other));
        return IsStr(a) ? r : -r;
    }
    // A number sorts before any text.
    return sign;
}

VbsValue VbsUnary(VbsRun* run, VbsOp op, const VbsValue& a0)
{
    const VbsValue a = VbsNumeric(run, a0);
    if (a.type == VbsType::Null)
        return a;
    if (op == VbsOp::Not) {
        // A Boolean is flipped as a Boolean; other numbers get a bitwise complement, so Not 5 is
        // -6.
        if (a.type == VbsType::Boolean)
            return VbsValue::Bool(a.i == 0);
        const int32_t x = BitOperand(a);
        return Rank(a.type) <= 1 ? VbsValue::Integer(static_cast<int16_t>(~x)) : VbsValue::Long(~x);
    }
    // Negation keeps the subtype, widening where the negative has no room.
    switch (a.type) {
    case VbsType::Byte:
    case VbsType::Boolean:
    case VbsType::Integer:
        // VbsValue::Int picks the width: negating -32768 gives the Long 32768. Negating True gives
        // Integer 1.
        return VbsValue::Int(-a.i);
    case VbsType::Long:
        // The lowest Long has no positive counterpart in 32 bits, and negating it as int32_t would
        // be undefined.
        return a.i == INT32_MIN ? VbsValue::Double(2147483648.0) : VbsValue::Long(-a.i);
    case VbsType::Single:
        return VbsValue::Single(-a.d);
    case VbsType::Currency:
        if (a.cy == std::numeric_limits<int64_t>::min())
            VbsRaise(vb::kErrOverflow);
        return VbsValue::Currency(-a.cy);
    case VbsType::Date:
        return VbsValue::Date(-a.d);
    default:
        return VbsValue::Double(-Num(a));
    }
}

VbsValue VbsBinary(VbsRun* run, VbsOp op, const VbsValue& a0, const VbsValue& b0, bool literalA,
                   bool literalB)
{
    // Concat, the comparisons and Is finish inside this switch, before the shared resolving of
    // operands below. Each object is thus asked for its default value once, and Is sees the
    // objects themselves.
    switch (op) {
    case VbsOp::Concat: {
        const VbsValue a = VbsDefault(run, a0);
        const VbsValue b = VbsDefault(run, b0);
        // Only two Nulls give Null; a single one counts as empty text, so Null & "a" is "a".
        if (a.type == VbsType::Null && b.type == VbsType::Null)
            return a;
        const QString x = a.type == VbsType::Null ? QString() : VbsToString(a);
        const QString y = b.type == VbsType::Null ? QString() : VbsToString(b);
        return VbsValue::Str(x + y);
    }
    case VbsOp::Eq:
    case VbsOp::Ne:
    case VbsOp::Lt:
    case VbsOp::Le:
    case VbsOp::Gt:
    case VbsOp::Ge: {
        const int c = VbsCompare(run, a0, b0, literalA, literalB);
        // Must be caught before the tests below, where 2 would make Ne, Gt and Ge true.
        if (c == 2)
            return VbsValue::Null();
        switch (op) {
        case VbsOp::Eq:
            return VbsValue::Bool(c == 0);
        case VbsOp::Ne:
            return VbsValue::Bool(c != 0);
        case VbsOp::Lt:
            return VbsValue::Bool(c < 0);
        case VbsOp::Le:
            return VbsValue::Bool(c <= 0);
        case VbsOp::Gt:
            return VbsValue::Bool(c > 0);
        default:
            return VbsValue::Bool(c >= 0);
        }
    }
    case VbsOp::Is:
        if (a0.type != VbsType::Object || b0.type != VbsType::Object)
            VbsRaise(424);
        // Compares identity, not content. Nothing Is Nothing is true, as both pointers are null.
        return VbsValue::Bool(a0.obj == b0.obj);
    default:
        break;
    }

    const VbsValue ad = VbsDefault(run, a0);
    const VbsValue bd = VbsDefault(run, b0);
    if (op == VbsOp::Add) {
        // Two Strings are joined even if both look like numbers: "1" + "2" is "12", whereas "1" +
        // 2 goes on to the arithmetic and gives the Double 3.
        if (IsStr(ad) && IsStr(bd))
            return VbsValue::Str(ad.s + bd.s);
        // Empty leaves the other operand and its type alone, so Empty + "abc" is "abc" and no type
        // mismatch. A Boolean becomes Integer, so Empty + True is -1. Null and arrays go on to the
        // general rules.
        if (ad.type == VbsType::Empty && bd.type != VbsType::Empty && bd.type != VbsType::Null &&
            bd.type != VbsType::Array)
            return bd.type == VbsType::Boolean ? VbsValue::Integer(static_cast<int16_t>(bd.i)) : bd;
        if (bd.type == VbsType::Empty && ad.type != VbsType::Empty && ad.type != VbsType::Null &&
            ad.type != VbsType::Array)
            return ad.type == VbsType::Boolean ? VbsValue::Integer(static_cast<int16_t>(ad.i)) : ad;
    }

    // The logical operators know more of Null than the rest.
    if (op == VbsOp::And || op == VbsOp::Or || op == VbsOp::Xor || op == VbsOp::Eqv || op == VbsOp::Imp) {
        const VbsValue a = VbsNumeric(run, ad);
        const VbsValue b = VbsNumeric(run, bd);
        const bool an = a.type == VbsType::Null;
        const bool bn = b.type == VbsType::Null;
        if (an || bn) {
            if (an && bn)
                return a;
            const VbsValue& other = an ? b : a;
            const int32_t x = BitOperand(other);
            // The result is known despite the Null where the other operand settles every bit: 0
            // for And, -1 for Or. Imp is (Not a) Or b, so it is settled by -1 on the right or 0 on
            // the left. In other cases the answer is Null.
            if (op == VbsOp::And && x == 0)
                return other.type == VbsType::Boolean ? VbsValue::Bool(false) : BitResult(other, other, 0);
            if (op == VbsOp::Or && x == -1)
                return other.type == VbsType::Boolean ? VbsValue::Bool(true) : BitResult(other, other, -1);
            if (op == VbsOp::Imp && ((an && x == -1) || (bn && x == 0)))
                return other.type == VbsType::Boolean ? VbsValue::Bool(true) : BitResult(other, other, -1);
            return VbsValue::Null();
        }
        const int64_t x = BitOperand(a);
        const int64_t y = BitOperand(b);
        int64_t r = 0;
        switch (op) {
        case VbsOp::And:
            r = x & y;
            break;
        case VbsOp::Or:
            r = x | y;
            break;
        case VbsOp::Xor:
            r = x ^ y;
            break;
        case VbsOp::Eqv:
            r = ~(x ^ y);
            break;
        default:
            r = (~x) | y;
            break;
        }
        return BitResult(a, b, r);
    }

    const VbsValue a = VbsNumeric(run, ad);
    const VbsValue b = VbsNumeric(run, bd);
    // Checked only after both operands are converted, so Null + an array or non-numeric text still
    // raises a type mismatch.
    if (a.type == VbsType::Null || b.type == VbsType::Null)
        return VbsValue::Null();
    const int rank = std::max(Rank(a.type), Rank(b.type));
    // Single with Long widens to Double, as the language does.
    const int mixed = (rank == 3 && (Rank(a.type) == 2 || Rank(b.type) == 2)) ? 4 : rank;
    switch (op) {
    case VbsOp::Add:
    case VbsOp::Sub:
    case VbsOp::Mul: {
        // Adding scaled integers is exact and can detect overflow. Multiplication stays out,
        // because the product of two scaled amounts would carry the scale twice; it goes through
        // double and is scaled again by OfRank.
        if (rank == 5 && a.type == VbsType::Currency && b.type == VbsType::Currency && op != VbsOp::Mul) {
            int64_t r = 0;
            const bool overflow = op == VbsOp::Add ? __builtin_add_overflow(a.cy, b.cy, &r)
                                                   : __builtin_sub_overflow(a.cy, b.cy, &r);
            if (overflow)
                VbsRaise(vb::kErrOverflow);
            return VbsValue::Currency(r);
        }
        const double x = Num(a);
        const double y = Num(b);
        const double r = op == VbsOp::Add ? x + y : (op == VbsOp::Sub ? x - y : x * y);
        if (rank == 6) {
            // Date minus Date is a number of days; Date times anything is no Date.
            if (op == VbsOp::Mul || (op == VbsOp::Sub && a.type == VbsType::Date && b.type == VbsType::Date))
                return OfRank(4, r);
            return OfRank(6, r);
        }
        // Working in double keeps the operation from wrapping round, and the size of the result
        // picks its type: Integer 300 * Integer 300 is 90000 and becomes Long.
        if (rank <= 2 && IsIntegral(a.type) && IsIntegral(b.type))
            return WholeOfRank(rank, r);
        return OfRank(mixed, r);
    }
    case VbsOp::Div: {
        const double x = Num(a);
        const double y = Num(b);
        if (y == 0) {
            // 0 / 0 raises overflow, any other number over 0 division by zero.
            if (x == 0)
                VbsRaise(vb::kErrOverflow);
            VbsRaise(vb::kErrDivisionByZero);
        }
        const double r = x / y;
        if (!std::isfinite(r))
            VbsRaise(vb::kErrOverflow);
        // Without Currency as the higher rank the quotient is a Double, even when whole: 6 / 3
        // gives the Double 2.
        return rank == 5 ? VbsValue::Currency(vb::CCur(r)) : VbsValue::Double(r);
    }
    case VbsOp::IntDiv:
    case VbsOp::Mod: {
        const int64_t x = WholeForDivision(a);
        const int64_t y = WholeForDivision(b);
        if (y == 0)
            VbsRaise(vb::kErrDivisionByZero);
        const int64_t r = op == VbsOp::IntDiv ? x / y : x % y;
        const bool small = Rank(a.type) <= 1 && Rank(b.type) <= 1;
        if (small && r >= -32768 && r <= 32767)
            return VbsValue::Integer(static_cast<int16_t>(r));
        if (r < INT32_MIN || r > INT32_MAX)
            VbsRaise(vb::kErrOverflow);
        return VbsValue::Long(static_cast<int32_t>(r));
    }
    case VbsOp::Pow: {
        const double x = Num(a);
        const double y = Num(b);
        // Such a power has no real result; std::pow would give NaN, which the last check would
        // report as overflow.
        if (x < 0 && y != std::trunc(y))
            VbsRaise(vb::kErrInvalidCall);
        const double r = std::pow(x, y);
        // 0 to a negative power is infinite and counts as division by zero, so this comes before
        // the general overflow check.
        if (std::isinf(r) && x == 0)
            VbsRaise(vb::kErrDivisionByZero);
        if (!std::isfinite(r))
            VbsRaise(vb::kErrOverflow);
        return VbsValue::Double(r);
    }
    default:
        VbsRaise(vb::kErrTypeMismatch);
    }
}
