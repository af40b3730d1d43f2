#pragma once
// The values of the script language: a small tagged Variant with the language's own coercions,
// arrays that copy on assignment, and objects reached by member name.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum class VbsType : uint8_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,  // Nothing is an Object without a target
    Boolean = 11,
    Byte = 17,
    Array = 0x20,
};

struct VbsArray;
class VbsObject;

struct VbsValue {
    VbsType type = VbsType::Empty;
    union {
        int32_t i;   // Integer, Long, Byte, Boolean (-1 / 0)
        double d;    // Single, Double, Date
        int64_t cy;  // Currency in ten-thousandths
    };
    QString s;
    std::shared_ptr<VbsArray> arr;
    std::shared_ptr<VbsObject> obj;

    VbsValue() : i(0) {}
    static VbsValue Null();
    static VbsValue Int(int32_t v);  // Integer when it fits 16 bits, else Long
    static VbsValue Integer(int16_t v);
    static VbsValue Long(int32_t v);
    static VbsValue Byte(uint8_t v);
    static VbsValue Double(double v);
    static VbsValue Single(double v);
    static VbsValue Currency(int64_t tenThousandths);
    static VbsValue Date(double serial);
    static VbsValue Bool(bool v);
    static VbsValue Str(const QString& v);
    static VbsValue Object(std::shared_ptr<VbsObject> o);  // nullptr: Nothing
    static VbsValue Array(std::shared_ptr<VbsArray> a);

    bool IsNumericType() const;  // Empty, Boolean and Date count: they take part in arithmetic
    bool IsObject() const { return type == VbsType::Object; }
    bool IsNothing() const { return type == VbsType::Object && !obj; }
};

// Subscripts run from 0 to upper per dimension; elements are kept first subscript fastest, so
// that ReDim Preserve of the last dimension keeps every element where it was.
struct VbsArray {
    std::vector<int32_t> upper;  // empty: a dynamic array not dimensioned yet
    std::vector<VbsValue> data;
    bool fixed = false;  // declared with Dim a(n): ReDim and Erase may not free it
    int locks = 0;       // an element is passed by reference: its storage must not move

    std::shared_ptr<VbsArray> Clone() const;
    int64_t Offset(const std::vector<int32_t>& subscripts) const;  // -1 when out of range
};

enum class VbsInvoke : uint8_t { Get, Call, Let, Set };

class VbsRun;

// An object of the script world. Member names arrive in lower case; the empty name is the
// default member. For Let and Set the assigned value is the last argument.
class VbsObject {
public:
    virtual ~VbsObject() = default;
    virtual QString TypeName() const = 0;
    // False: the object has no such member (the caller raises 438).
    virtual bool Invoke(VbsRun& run, const QString& member, VbsInvoke kind, std::vector<VbsValue>& args,
                        VbsValue& result) = 0;
    // For Each over the object; false: it is not a collection (451).
    virtual bool Enumerate(std::vector<VbsValue>&) { return false; }
    // Lets go of every value it holds, so that objects that hold each other are freed.
    virtual void Drop() {}
};

// Raises the language's run-time error: vb::VbError with the number's English text.
[[noreturn]] void VbsRaise(int number);
[[noreturn]] void VbsRaise(int number, const QString& description);
QString VbsErrorText(int number);

// Conversions by the language's rules; each raises 13 (or 6, 94) where the language did.
double VbsToDouble(const VbsValue& v);
int32_t VbsToLong(const VbsValue& v);  // rounded half to even; outside 32 bits raises 6
int16_t VbsToInteger(const VbsValue& v);
bool VbsToBool(const VbsValue& v);
double VbsToDate(const VbsValue& v);
QString VbsToString(const VbsValue& v);  // Null raises 94
int64_t VbsToCurrency(const VbsValue& v);
// A value as a number for arithmetic: Strings read as Double, Empty as Integer 0, Boolean as
// Integer; Null stays Null. Objects give their default value; arrays raise 13.
VbsValue VbsNumeric(VbsRun* run, const VbsValue& v);
// An object's default value (13 when there is none); other values pass unchanged.
VbsValue VbsDefault(VbsRun* run, const VbsValue& v);
bool VbsTextIsNumber(const QString& s, double& value);

// The text CStr gives, for handing a value back to the program; false for an array or an
// object, which have none. Null gives the empty text.
bool VbsTextOf(const VbsValue& v, QString& text);

QString VbsTypeName(const VbsValue& v);
int VbsVarType(const VbsValue& v);

enum class VbsOp : uint8_t {
    Pow,
    Neg,
    Mul,
    Div,
    IntDiv,
    Mod,
    Add,
    Sub,
    Concat,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Is,
    Not,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};
// One operator over two values (Neg and Not take a only). literalA/literalB: the operand is a
// numeric literal, so a String against it is read as a number.
VbsValue VbsBinary(VbsRun* run, VbsOp op, const VbsValue& a, const VbsValue& b, bool literalA = false,
                   bool literalB = false);
VbsValue VbsUnary(VbsRun* run, VbsOp op, const VbsValue& a);
// -1, 0, 1, or 2 for Null; the comparison of the relational operators.
int VbsCompare(VbsRun* run, const VbsValue& a, const VbsValue& b, bool literalA, bool literalB,
               bool textCompare = false);

// Currency as text ("1.5", "-0.0001") and from a double (rounded half to even, 6 on overflow).
QString VbsCurrencyText(int64_t cy);
int64_t VbsCurrencyFromDouble(double d);
QString VbsDateText(double serial);
