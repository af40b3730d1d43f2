// The script language against the behaviour its published reference gives, on a table host:
// values and their subtypes, errors with their numbers and places, the sandbox and the limits.
#include "actions/vbscript/vbs_engine.h"
#include "actions/vbscript/vbs_value.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"

#include "support/english_texts.h"
#include "support/fuzz_run.h"
#include "support/qt_printers.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A host object whose members are a table of calls.
class TableObject : public VbsObject {
public:
    using Member = std::function<bool(VbsInvoke, std::vector<VbsValue>&, VbsValue&)>;
    // The lookup is an exact match, so keys are written in lower case: a script that calls
    // DB.SetValue reaches the entry "setvalue". The table is filled by the test before it runs a
    // script.
    std::map<QString, Member> members;
    QString TypeName() const override { return QStringLiteral("TableObject"); }
    // Returning false tells the engine that the object does not take this call. A name that is
    // absent from the table and a member that turns down its arguments look the same from outside;
    // DB.Missing, for instance, ends as error 438.
    bool Invoke(VbsRun&, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        auto it = members.find(m);
        // The test against end() has to come first, since the right side dereferences the
        // iterator.
        return it != members.end() && it->second(kind, args, result);
    }
};

// Stands in for the user and the surroundings of a script. Boxes are logged and answered from the
// fields, which are read at the moment of the call, so a test can change them between two runs and
// see the next run behave differently.
class TableHost : public VbsHost {
public:
    // Keyed in lower case like the member tables, so that a script may write DB for "db". The map
    // shares ownership of its objects: a test that wants to see an object freed has to clear this
    // map as well as drop its own pointer.
    std::map<QString, std::shared_ptr<VbsObject>> objects;
    // One entry per box, in the order shown. ExpectValues and ExpectErrors clear it before a case,
    // while Run does not, so a test that uses Run sees the boxes of its earlier runs too.
    QStringList shown;
    int answer = 1;
    bool allowUI = true;
    bool cancelInput = false;
    int waitMs = 0;

    // Null means that the host has no object of that name. Most tests leave the map empty and
    // still use variables freely, so a null here is an ordinary answer and not a failure.
    std::shared_ptr<VbsObject> NamedObject(const QString& name) override
    {
        auto it = objects.find(name);
        return it == objects.end() ? nullptr : it->second;
    }
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        // The buttons value is logged as the engine passes it: vbYesNo + vbQuestion is 4 + 32,
        // logged as 36, and an omitted argument is logged as 0.
        shown << QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
        // Sleeps on the calling thread, so the wait falls inside the running script's own span of
        // time. The time limit test uses this to show that an open box is not charged to the
        // script.
        if (waitMs)
            QThread::msleep(static_cast<unsigned long>(waitMs));
        return answer;
    }
    bool InputBox(const QString& prompt, const QString& title, const QString& def, QString& out) override
    {
        shown << QStringLiteral("input:%1|%2|%3").arg(prompt, title, def);
        // Written even when the box is cancelled. A cancelled InputBox must still give Empty, so
        // this shows that the engine goes by the return value and not by what was left in the
        // text.
        out = QStringLiteral("typed");
        return !cancelInput;
    }
    bool AllowUI() override { return allowUI; }
    // A fixed clock makes Now, Date, Time and Timer testable as plain values. Timer counts the
    // seconds since midnight: 13 * 3600 + 5 * 60 + 9 = 47109.
    double Now() override { return vb::ToAutomationDate(QDate(2024, 3, 1), QTime(13, 5, 9)); }
};

// Gives a value a text that can be compared in a table. Empty, Null, objects and arrays are shown
// as words, so that a variable that was never set cannot be mistaken for one that holds an empty
// string.
QString Show(const VbsValue& v)
{
    switch (v.type) {
    case VbsType::Empty:
        return QStringLiteral("Empty");
    case VbsType::Null:
        return QStringLiteral("Null");
    case VbsType::Object:
        return QStringLiteral("Object");
    case VbsType::Array:
        return QStringLiteral("Array");
    default:
        return VbsToString(v);
    }
}

// The text alone does not settle a result: 15 as an Integer and 15 as a Double read alike. So the
// value goes against Show and the type against VbsTypeName, and both must match.
struct ValueCase {
    const char* code;
    const char* value;
    const char* type;
};

// Line and column count from 1 and refer to the whole text handed to the engine, prefix included.
struct ErrorCase {
    const char* code;
    int number;
    int line;
    int column;
    // Null leaves the text unchecked; number and place are compared all the same.
    const char* description;
};

// There are two ways to run a script here. The table helpers make a new engine for each case,
// while Run and Global work on the fixture's own engine, which carries globals and procedures from
// one Run to the next within a test.
class VbsTest : public ::testing::Test {
protected:
    // Each case runs on an engine of its own after the prefix; r holds its value.
    template <size_t N>
    void ExpectValues(const ValueCase (&cases)[N], const QString& prefix)
    {
        for (const ValueCase& c : cases) {
            // A shared engine would let a value of r from an earlier case stand in for a missing
            // one. The case "For i = 5 To 1" expects r to be Empty, which can hold only if nothing
            // is left over.
            VbsEngine e;
            host.shown.clear();
            // The prefix is put in front without a line break. That lets "r = " turn an expression
            // into a statement, and it means that a prefix of whole lines must end with its own
            // newline.
            const VbsError error = e.Execute(prefix + QString::fromUtf8(c.code), host);
            VbsValue r;
            // The result of the call is not checked. A script that never assigns r is a valid case
            // and shows up as Empty.
            e.GetGlobal(QStringLiteral("r"), r);
            // An EXPECT and not an ASSERT, so one failing case does not hide the rest of the
            // table. The source of the case is printed because the line number of the check is the
            // same for all of them.
            EXPECT_TRUE(error.Ok()) << c.code << ": " << error.number << " "
                                    << error.description.toStdString() << " at " << error.line << ":"
                                    << error.column;
            EXPECT_EQ(Show(r), QString::fromUtf8(c.value)) << c.code;
            EXPECT_EQ(VbsTypeName(r), QString::fromUtf8(c.type)) << c.code;
        }
    }
    // Each case stops with its error; a syntax error runs nothing (no box is shown).
    template <size_t N>
    void ExpectErrors(const ErrorCase (&cases)[N], const QString& prefix, bool syntax)
    {
        for (const ErrorCase& c : cases) {
            VbsEngine e;
            host.shown.clear();
            const VbsError error = e.Execute(prefix + QString::fromUtf8(c.code), host);
            EXPECT_EQ(error.number, c.number) << c.code << ": " << error.description.toStdString();
            EXPECT_EQ(error.line, c.line) << c.code;
            EXPECT_EQ(error.column, c.column) << c.code;
            // Tells a script that was refused by the parser from one that started and then failed.
            // The number cannot do this alone: 1023 also comes as a run-time error when Eval is
            // given a broken expression, and 28 is used for both deep nesting and deep calls.
            EXPECT_EQ(error.syntax, syntax) << c.code;
            if (c.description)
                EXPECT_EQ(error.description, QString::fromUtf8(c.description)) << c.code;
            // The check has weight where the script would show a box before the bad line, which is
            // why the syntax table starts its scripts with a MsgBox.
            if (syntax)
                EXPECT_TRUE(host.shown.isEmpty()) << c.code;
        }
    }

    // Several tests change VbsLimitsSetting() and end without putting it back. Shared state is
    // cleared here before each test, so a test can lower a limit without cleaning up after itself.
    void SetUp() override { ResetAllModuleState(); }

    // Lives as long as one test, so globals and procedures of earlier runs are still there for
    // later ones until Reset is called.
    VbsEngine engine;
    TableHost host;

    VbsError Run(const QString& code) { return engine.Execute(code, host); }

    // A name that is not known gives Empty, so a test can also use this to show that a variable is
    // gone.
    VbsValue Global(const QString& name)
    {
        VbsValue v;
        engine.GetGlobal(name, v);
        return v;
    }
};

// Each expression is assigned to r; its text by CStr and its TypeName.
TEST_F(VbsTest, ExpressionsHaveTheLanguagesValuesAndSubtypes)
{
    const ValueCase cases[] = {
        // Coercions: every bound variable starts as a String.
        {R"("10" + 5)", "15", "Double"},
        {R"("10" + "5")", "105", "String"},
        {R"("10" & 5)", "105", "String"},
        {R"(5 + "10")", "15", "Double"},
        {R"("10" - 5)", "5", "Double"},
        {R"("3" * "4")", "12", "Double"},
        {R"("1.5" + 1)", "2.5", "Double"},
        {"True + True", "-2", "Integer"},
        {"True", "True", "Boolean"},
        {"CInt(True)", "-1", "Integer"},
        {"Not False", "True", "Boolean"},
        {"True = -1", "True", "Boolean"},
        // Empty and Null under the operators.
        {"Empty + Empty", "0", "Integer"},
        {"Empty + 5", "5", "Integer"},
        {R"(Empty + "a")", "a", "String"},
        {R"(Empty & "a")", "a", "String"},
        {"Empty * 3", "0", "Integer"},
        {"Empty - 2", "-2", "Integer"},
        {"Empty = 0", "True", "Boolean"},
        {R"(Empty = "")", "True", "Boolean"},
        {"Null + 1", "Null", "Null"},
        {"Null * 2", "Null", "Null"},
        {R"(Null & "a")", "a", "String"},
        {"Null & Null", "Null", "Null"},
        {"Null = Null", "Null", "Null"},
        {"Null <> 1", "Null", "Null"},
        {"Null And False", "False", "Boolean"},
        {"Null And True", "Null", "Null"},
        {"Null Or True", "True", "Boolean"},
        {"Null Or False", "Null", "Null"},
        {"Not Null", "Null", "Null"},
        {"Len(Null)", "Null", "Null"},
        // Overflow widens the result instead of failing.
        {"32767 + 1", "32768", "Long"},
        {"2147483647 + 1", "2147483648", "Double"},
        {"-32768 - 1", "-32769", "Long"},
        {"200 * 200", "40000", "Long"},
        // Integer division and Mod round their operands half to even first.
        {R"(7 \ 2)", "3", "Integer"},
        {R"(-7 \ 2)", "-3", "Integer"},
        {R"(7.5 \ 2)", "4", "Long"},
        {R"(6.5 \ 2)", "3", "Long"},
        {"7 Mod 3", "1", "Integer"},
        {"-7 Mod 3", "-1", "Integer"},
        {"7 Mod -3", "1", "Integer"},
        {"5.5 Mod 2", "0", "Long"},
        {"10 / 4", "2.5", "Double"},
        {"10 / 5", "2", "Double"},
        {"2 ^ 10", "1024", "Double"},
        {"-2 ^ 2", "-4", "Double"},
        {"2 ^ -1", "0.5", "Double"},
        {"1 + 2 * 3", "7", "Integer"},
        {"(1 + 2) * 3", "9", "Integer"},
        {"2 * 3 Mod 4", "2", "Integer"},
        {R"("a" & 1 + 2)", "a3", "String"},
        // Comparisons: a String against a numeric literal reads as a number; texts compare
        // by their codes.
        {R"("10" > 9)", "True", "Boolean"},
        {R"("9" < 10)", "True", "Boolean"},
        {R"("abc" < "abd")", "True", "Boolean"},
        {R"("a" < "B")", "False", "Boolean"},
        {R"("a" = "A")", "False", "Boolean"},
        {"1 = 1.0", "True", "Boolean"},
        {"Nothing Is Nothing", "True", "Boolean"},
        // The logical operators are bitwise on numbers.
        {"5 And 3", "1", "Integer"},
        {"5 Or 3", "7", "Integer"},
        {"5 Xor 3", "6", "Integer"},
        {"Not 0", "-1", "Integer"},
        {"True Eqv True", "True", "Boolean"},
        {"False Imp True", "True", "Boolean"},
        {"True Imp False", "False", "Boolean"},
        {"1 < 2 And 2 < 3", "True", "Boolean"},
        // Literals.
        {"&HFF", "255", "Integer"},
        {"&HFFFF", "-1", "Integer"},
        {"&H10000", "65536", "Long"},
        {"&O17", "15", "Integer"},
        {"1.5E3", "1500", "Double"},
        {".5", "0.5", "Double"},
        {"100000", "100000", "Long"},
        {R"("say ""hi""")", R"(say "hi")", "String"},
        {"#2024-03-01#", "2024-03-01", "Date"},
        // Banker's rounding.
        {"Round(2.5)", "2", "Double"},
        {"Round(3.5)", "4", "Double"},
        {"Round(-2.5)", "-2", "Double"},
        {"Round(0.125, 2)", "0.12", "Double"},
        {"Round(7)", "7", "Integer"},
        {"CInt(2.5)", "2", "Integer"},
        {"CInt(3.5)", "4", "Integer"},
        {"CLng(-1.5)", "-2", "Long"},
        {"Int(-1.5)", "-2", "Double"},
        {"Fix(-1.5)", "-1", "Double"},
        {"Int(2)", "2", "Integer"},
        {"Abs(-3)", "3", "Integer"},
        {"Sgn(-0.5)", "-1", "Integer"},
        {"Hex(255)", "FF", "String"},
        {"Hex(-1)", "FFFF", "String"},
        {"Hex(CLng(-1))", "FFFFFFFF", "String"},
        {"Oct(8)", "10", "String"},
        // Text functions.
        {R"(Len("abc"))", "3", "Long"},
        {"Len(123)", "3", "Long"},
        {R"(Left("abcdef", 3))", "abc", "String"},
        {R"(Right("abcdef", 2))", "ef", "String"},
        {R"(Mid("abcdef", 2, 3))", "bcd", "String"},
        {R"(Mid("abcdef", 4))", "def", "String"},
        {R"(Mid("abc", 5))", "", "String"},
        {R"(InStr("abcabc", "c"))", "3", "Long"},
        {R"(InStr(4, "abcabc", "c"))", "6", "Long"},
        {R"(InStr(1, "ABC", "b", 1))", "2", "Long"},
        {R"(InStr("abc", "x"))", "0", "Long"},
        {R"(InStrRev("abcabc", "b"))", "5", "Long"},
        {R"(Replace("a-b-c", "-", "+"))", "a+b+c", "String"},
        {R"(Replace("aaa", "a", "b", 1, 2))", "bba", "String"},
        {R"(Trim("  x  "))", "x", "String"},
        {R"(LTrim("  x "))", "x ", "String"},
        {R"(RTrim(" x  "))", " x", "String"},
        {R"(UCase("abc"))", "ABC", "String"},
        {R"(LCase("ABC"))", "abc", "String"},
        {"Space(3)", "   ", "String"},
        {R"(String(3, "x"))", "xxx", "String"},
        {"String(2, 65)", "AA", "String"},
        {R"(StrReverse("abc"))", "cba", "String"},
        {R"(StrComp("a", "B"))", "1", "Integer"},
        {R"(StrComp("a", "A", 1))", "0", "Integer"},
        {R"(Join(Split("a,b,c", ","), "|"))", "a|b|c", "String"},
        {R"(UBound(Split("a,b,c", ",")))", "2", "Long"},
        {R"(UBound(Split("")))", "-1", "Long"},
        {R"(Join(Filter(Array("apple", "pear", "plum"), "a"), ","))", "apple,pear", "String"},
        {R"(Join(Filter(Array("apple", "pear", "plum"), "a", False), ","))", "plum", "String"},
        {"Chr(65)", "A", "String"},
        {R"(Asc("A"))", "65", "Integer"},
        {"AscW(ChrW(8364))", "8364", "Integer"},
        // Conversions.
        {R"(CDbl("1.5"))", "1.5", "Double"},
        {"CSng(1.5)", "1.5", "Single"},
        {R"(CBool("True"))", "True", "Boolean"},
        {"CBool(0)", "False", "Boolean"},
        {"CByte(255)", "255", "Byte"},
        {"CCur(1.23456)", "1.2346", "Currency"},
        {"CCur(1) + 1", "2", "Currency"},
        {"CStr(1.5)", "1.5", "String"},
        {"CStr(0.1 + 0.2)", "0.3", "String"},
        {"CStr(1E+20)", "1E+20", "String"},
        {R"(CDate("2024-03-01"))", "2024-03-01", "Date"},
        // TypeName and VarType of each subtype.
        {"TypeName(Empty)", "Empty", "String"},
        {"TypeName(Null)", "Null", "String"},
        {"TypeName(1)", "Integer", "String"},
        {"TypeName(100000)", "Long", "String"},
        {"TypeName(1.5)", "Double", "String"},
        {"TypeName(CSng(1))", "Single", "String"},
        {"TypeName(CCur(1))", "Currency", "String"},
        {"TypeName(Now)", "Date", "String"},
        {R"(TypeName("x"))", "String", "String"},
        {"TypeName(Nothing)", "Nothing", "String"},
        {"TypeName(True)", "Boolean", "String"},
        {"TypeName(CByte(1))", "Byte", "String"},
        {"TypeName(Array())", "Variant()", "String"},
        {R"(TypeName(CreateObject("Scripting.Dictionary")))", "Dictionary", "String"},
        {"VarType(Empty)", "0", "Integer"},
        {"VarType(Null)", "1", "Integer"},
        {"VarType(1)", "2", "Integer"},
        {"VarType(100000)", "3", "Integer"},
        {"VarType(CSng(1))", "4", "Integer"},
        {"VarType(1.5)", "5", "Integer"},
        {"VarType(CCur(1))", "6", "Integer"},
        {"VarType(Now)", "7", "Integer"},
        {R"(VarType("x"))", "8", "Integer"},
        {"VarType(Nothing)", "9", "Integer"},
        {"VarType(True)", "11", "Integer"},
        {"VarType(CByte(1))", "17", "Integer"},
        {"VarType(Array(1))", "8204", "Integer"},
        {R"(IsNumeric("12"))", "True", "Boolean"},
        {R"(IsNumeric("abc"))", "False", "Boolean"},
        {"IsNumeric(Empty)", "True", "Boolean"},
        {R"(IsDate("2024-03-01"))", "True", "Boolean"},
        {R"(IsDate("x"))", "False", "Boolean"},
        {"IsEmpty(Empty)", "True", "Boolean"},
        {"IsNull(Null)", "True", "Boolean"},
        {"IsArray(Array())", "True", "Boolean"},
        {"IsObject(Nothing)", "True", "Boolean"},
        // Dates: serials from 1899-12-30, the program's own date texts.
        {"DateSerial(2024, 1, 31)", "2024-01-31", "Date"},
        {R"(DateAdd("m", 1, #2024-01-31#))", "2024-02-29", "Date"},
        {R"(DateAdd("m", 1, #2023-01-31#))", "2023-02-28", "Date"},
        {R"(DateAdd("d", -1, #2024-03-01#))", "2024-02-29", "Date"},
        {R"(DateDiff("d", #2024-01-01#, #2024-03-01#))", "60", "Long"},
        {R"(DateDiff("yyyy", #2023-12-31#, #2024-01-01#))", "1", "Long"},
        {"Year(#2024-03-01#)", "2024", "Integer"},
        {"Month(#2024-03-01#)", "3", "Integer"},
        {"Day(#2024-03-01#)", "1", "Integer"},
        {"Weekday(#2024-03-01#)", "6", "Integer"},
        {R"(DatePart("q", #2024-05-01#))", "2", "Integer"},
        {"CDbl(#1899-12-31#)", "1", "Double"},
        {"CDbl(DateSerial(1899, 12, 30))", "0", "Double"},
        {"#2024-03-01# + 1", "2024-03-02", "Date"},
        {"#2024-03-02# - #2024-03-01#", "1", "Double"},
        {"TimeSerial(13, 5, 9)", "13:05:09", "Date"},
        {"Hour(TimeSerial(13, 5, 9))", "13", "Integer"},
        {"DateSerial(2024, 3, 1) + TimeSerial(13, 5, 9)", "2024-03-01 13:05:09", "Date"},
        {"MonthName(3)", "March", "String"},
        {"WeekdayName(1)", "Sunday", "String"},
        {"Now", "2024-03-01 13:05:09", "Date"},
        {"Date", "2024-03-01", "Date"},
        {"Time", "13:05:09", "Date"},
        {"Timer", "47109", "Single"},
        // Number formats.
        {"FormatNumber(1234.5)", "1,234.50", "String"},
        {"FormatNumber(-1234.5, 1)", "-1,234.5", "String"},
        {"FormatPercent(0.256)", "25.60%", "String"},
        {"FormatCurrency(1234.5)", "$1,234.50", "String"},
        {"FormatCurrency(-1)", "($1.00)", "String"},
        // Arithmetic functions.
        {"Sqr(16)", "4", "Double"},
        {"Exp(0)", "1", "Double"},
        {"Log(1)", "0", "Double"},
        {"Cos(0)", "1", "Double"},
        {"Atn(0)", "0", "Double"},
        // Constants.
        {"vbCrLf = Chr(13) & Chr(10)", "True", "Boolean"},
        {"vbYes", "6", "Long"},
        {"vbTrue", "-1", "Long"},
        {"Len(vbNullString)", "0", "Long"},
        {R"(Eval("1 + 2"))", "3", "Integer"},
    };
    // Keeps the table from shrinking unnoticed: with fewer than 150 cases the test does not
    // compile.
    static_assert(std::size(cases) >= 150);
    // With this prefix each entry must be a single expression. DateDiff counts the boundaries
    // crossed and not the full spans, so one day over New Year gives 1 year, and Weekday counts
    // from Sunday = 1, which makes Friday, 1 March 2024, a 6.
    ExpectValues(cases, QStringLiteral("r = "));
}

// Whole scripts: statements, procedures, arrays, Err; the value left in r.
TEST_F(VbsTest, StatementsRunAsTheLanguageRunsThem)
{
    // A finished For leaves its counter one step past the end (1 To 3 leaves 4), while Exit For
    // leaves it where it was. Inc (a) passes the value of a parenthesised expression, so a keeps
    // 1, where Inc a makes it 2. An error in a function without its own handler leaves the
    // function and skips the caller's whole statement: r stays 5 and Err holds 11, hence "511".
    // For "a12b34" the pattern finds 2 matches; the second is "34" at index 4, and the first one's
    // second group is "2", which joins to "23442".
    const ValueCase cases[] = {
        {"x = 5\nSelect Case x\nCase 1, 2\nr = \"a\"\nCase 3 To 6\nr = \"b\"\nCase Else\nr = \"c\"\nEnd "
         "Select",
         "b", "String"},
        {"x = 50\nSelect Case x\nCase Is < 10\nr = \"a\"\nCase Is >= 10\nr = \"b\"\nEnd Select", "b",
         "String"},
        {"x = \"q\"\nSelect Case x\nCase \"a\"\nr = 1\nCase Else\nr = 2\nEnd Select", "2", "Integer"},
        {"Select Case 9\nCase 1\nr = 1\nEnd Select", "Empty", "Empty"},
        {"For i = 1 To 10\ns = s + i\nNext\nr = s", "55", "Integer"},
        {"For i = 10 To 1 Step -2\nr = r & i\nNext", "108642", "String"},
        {"For i = 5 To 1\nr = 1\nNext", "Empty", "Empty"},
        {"For i = 1 To 3\nNext\nr = i", "4", "Integer"},
        {"For i = 1 To 10\nIf i = 3 Then Exit For\nNext\nr = i", "3", "Integer"},
        {"For x = 0 To 1 Step 0.25\nn = n + 1\nNext\nr = n", "5", "Integer"},
        {"For Each v In Array(1, 2, 3)\ns = s + v\nNext\nr = s", "6", "Integer"},
        {"For Each v In Array(1, 2, 3)\nIf v = 2 Then Exit For\nNext\nr = v", "2", "Integer"},
        {"i = 0\nDo While i < 5\ni = i + 1\nLoop\nr = i", "5", "Integer"},
        {"i = 0\nDo Until i = 4\ni = i + 1\nLoop\nr = i", "4", "Integer"},
        {"i = 0\nDo\ni = i + 1\nLoop Until i >= 3\nr = i", "3", "Integer"},
        {"i = 10\nDo\ni = i + 1\nLoop While i < 5\nr = i", "11", "Integer"},
        {"i = 0\nDo\ni = i + 1\nIf i = 7 Then Exit Do\nLoop\nr = i", "7", "Integer"},
        {"i = 0\nWhile i < 3\ni = i + 1\nWend\nr = i", "3", "Integer"},
        {"For i = 1 To 3\nFor j = 1 To 3\nIf j = 2 Then Exit For\nn = n + 1\nNext\nNext\nr = n", "3",
         "Integer"},
        {"Function Fact(n)\nIf n <= 1 Then\nFact = 1\nElse\nFact = n * Fact(n - 1)\nEnd If\nEnd Function\nr "
         "= Fact(5)",
         "120", "Integer"},
        {"Sub Inc(x)\nx = x + 1\nEnd Sub\na = 1\nInc a\nr = a", "2", "Integer"},
        {"Sub Inc(ByVal x)\nx = x + 1\nEnd Sub\na = 1\nInc a\nr = a", "1", "Integer"},
        {"Sub Inc(x)\nx = x + 1\nEnd Sub\na = 1\nInc (a)\nr = a", "1", "Integer"},
        {"Sub Inc(x)\nx = x + 1\nEnd Sub\na = 1\nCall Inc(a)\nr = a", "2", "Integer"},
        {"Sub Inc(x)\nx = x + 1\nEnd Sub\nDim arr(2)\narr(1) = 1\nInc arr(1)\nr = arr(1)", "2", "Integer"},
        {"Sub Inc(ByVal x)\nx = x + 1\nEnd Sub\nDim arr(2)\narr(1) = 1\nInc arr(1)\nr = arr(1)", "1",
         "Integer"},
        {"Sub S(ByVal a)\na(0) = 9\nEnd Sub\nDim b(1)\nb(0) = 1\nS b\nr = b(0)", "1", "Integer"},
        {"Sub S(a)\na(0) = 9\nEnd Sub\nDim b(1)\nb(0) = 1\nS b\nr = b(0)", "9", "Integer"},
        {"Function F()\nF = 1\nExit Function\nF = 2\nEnd Function\nr = F()", "1", "Integer"},
        {"Function F()\nF = 7\nEnd Function\nr = F", "7", "Integer"},
        {"Dim r\nSub S()\nr = 1\nExit Sub\nr = 2\nEnd Sub\nS", "1", "Integer"},
        {"r = Twice(4)\nFunction Twice(x)\nTwice = x * 2\nEnd Function", "8", "Integer"},
        {"Function F(a, b)\nF = a & b\nEnd Function\nr = F(\"x\", 1)", "x1", "String"},
        {"Sub Swap(a, b)\nt = a: a = b: b = t\nEnd Sub\nx = 1: y = 2\nSwap x, y\nr = x & y", "21", "String"},
        {"g = 1\nSub S()\ng = g + 1\nEnd Sub\nS\nr = g", "2", "Integer"},
        {"Sub S()\nlocalOnly = 5\nEnd Sub\nS\nr = IsEmpty(localOnly)", "True", "Boolean"},
        {"Dim a(1)\na(0) = 1\nb = a\nb(0) = 2\nr = a(0)", "1", "Integer"},
        {"ReDim a(2)\na(2) = \"x\"\nReDim Preserve a(5)\nr = a(2) & UBound(a)", "x5", "String"},
        {"ReDim a(2)\na(2) = \"x\"\nReDim a(5)\nr = a(2) & UBound(a)", "5", "String"},
        {"Dim m(2, 3)\nm(1, 2) = 7\nr = m(1, 2) & UBound(m, 2) & LBound(m)", "730", "String"},
        {"Dim a(2)\na(1) = 5\nErase a\nr = IsEmpty(a(1))", "True", "Boolean"},
        {"Const k = 5\nr = k * 2", "10", "Integer"},
        {"Const s = \"a\", t = -2\nr = s & t", "a-2", "String"},
        {"If 1 = 1 Then r = \"y\" Else r = \"n\"", "y", "String"},
        {"If 1 = 2 Then r = \"y\" Else r = \"n\"", "n", "String"},
        {"If True Then a = 1: r = 2", "2", "Integer"},
        {"x = 2\nIf x = 1 Then\nr = \"a\"\nElseIf x = 2 Then\nr = \"b\"\nElse\nr = \"c\"\nEnd If", "b",
         "String"},
        {"If Null Then\nr = 1\nElse\nr = 2\nEnd If", "2", "Integer"},
        {"x = 3\nIf x = 1 Then\nr = 1\nElse If x = 3 Then\nr = 3\nEnd If\nEnd If", "3", "Integer"},
        {"MsgBox (\"a\") & \"b\"\nr = Int(Rnd * 10) < 10", "True", "Boolean"},
        {"Set o = Nothing\nIf Not o Is Nothing Then r = 1 Else r = 2", "2", "Integer"},
        {"r = 1 + _\n  2", "3", "Integer"},
        {"r = 1 ' a comment\nRem another\n", "1", "Integer"},
        {"a = 1: b = 2: r = a + b", "3", "Integer"},
        {"Option Explicit\nDim r, x\nx = 3\nr = x", "3", "Integer"},
        {"r = x\nDim x", "Empty", "Empty"},
        {"On Error Resume Next\nErr.Raise 1000, \"src\", \"boom\"\nr = Err.Number & \"|\" & Err.Description "
         "& \"|\" & Err.Source",
         "1000|boom|src", "String"},
        {"On Error Resume Next\nx = 1 / 0\nr = Err.Number & \" \" & Err.Description", "11 Division by zero",
         "String"},
        {"On Error Resume Next\nErr.Raise 9\nr = Err.Description", "Subscript out of range", "String"},
        {"On Error Resume Next\nx = 1 / 0\nErr.Clear\nr = Err.Number", "0", "Long"},
        {"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nr = Err", "0", "Long"},
        {"On Error Resume Next\nr = 1\nx = 1 / 0\nr = r + 1", "2", "Integer"},
        {"Function F()\nF = 1 / 0\nr = 99\nEnd Function\nOn Error Resume Next\nr = 5\nr = F()\nr = r & "
         "Err.Number",
         "511", "String"},
        {"On Error Resume Next\nx = \"abc\" + 5\nr = Err.Number", "13", "Long"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd(\"b\") = 2\nr = d.Count & "
         "d(\"a\") & d.Exists(\"b\") & d.Exists(\"z\")",
         "21TrueFalse", "String"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"b\", 2\nd.Remove \"a\"\nr "
         "= Join(d.Keys, \",\") & Join(d.Items, \",\")",
         "b2", "String"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"x\", 1\nd.Add \"y\", 2\nFor Each k In d\nr "
         "= r & k\nNext\nd.RemoveAll\nr = r & d.Count",
         "xy0", "String"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nWith d\n.Add \"a\", 1\nr = .Count\nEnd With", "1",
         "Long"},
        {"Set re = New RegExp\nre.Pattern = \"b+\"\nr = re.Test(\"abbbc\")", "True", "Boolean"},
        {"Set re = New RegExp\nre.Pattern = \"B\"\nr = re.Test(\"abc\")", "False", "Boolean"},
        {"Set re = New RegExp\nre.Pattern = \"B\"\nre.IgnoreCase = True\nr = re.Test(\"abc\")", "True",
         "Boolean"},
        {"Set re = New RegExp\nre.Pattern = \"(\\d)(\\d)\"\nre.Global = True\nSet ms = "
         "re.Execute(\"a12b34\")\nr = ms.Count & ms(1).Value & ms(1).FirstIndex & ms(0).SubMatches(1)",
         "23442", "String"},
        {"Set re = New RegExp\nre.Pattern = \"o\"\nr = re.Replace(\"foo\", \"0\")", "f0o", "String"},
        {"Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nre.Global = True\nr = re.Replace(\"a@b c@d\", "
         "\"$2-$1\")",
         "b-a d-c", "String"},
        {"Set re = CreateObject(\"VBScript.RegExp\")\nre.Pattern = \"^b\"\nre.Multiline = True\nr = "
         "re.Test(\"a\" & vbLf & \"b\")",
         "True", "Boolean"},
        {"r = MsgBox(\"hi\", vbYesNo, \"T\")", "1", "Integer"},
        {"Execute \"q = 4\"\nr = q * 2", "8", "Integer"},
        {"s = \"\"\nFor i = 1 To 5\ns = s & i\nNext\nr = s", "12345", "String"},
        {"s = 1\ns = s & \"x\"\nr = s", "1x", "String"},
        {"Function F(x)\nF = x * 2\nEnd Function\nSub S(v)\nr = F(v)\nEnd Sub\nDim r\nS .5", "1", "Double"},
    };
    // No prefix here, so each script is complete and has to leave its result in r itself.
    ExpectValues(cases, QString());
}

// A run-time error stops at its statement with its number, place and English text.
TEST_F(VbsTest, RunTimeErrorsHaveTheirNumbersPlacesAndTexts)
{
    const ErrorCase cases[] = {
        {"x = Mid(\"a\", 0)", 5, 1, 1, "Invalid procedure call or argument"},
        {"x = 1\nx = CInt(40000)", 6, 2, 1, "Overflow"},
        {"x = CLng(1E+10)", 6, 1, 1, "Overflow"},
        {"Dim a(1)\n  a(5) = 1", 9, 2, 3, "Subscript out of range"},
        {"x = UBound(5)", 13, 1, 1, "Type mismatch"},
        {"Dim a()\nx = a()", 9, 2, 1, "Subscript out of range"},
        {"Dim a()\nMsgBox a()", 9, 2, 1, "Subscript out of range"},
        {"x = 1 / 0", 11, 1, 1, "Division by zero"},
        {"x = 5 \\ 0", 11, 1, 1, "Division by zero"},
        {"x = 5 Mod 0", 11, 1, 1, "Division by zero"},
        {"x = 0 / 0", 6, 1, 1, "Overflow"},
        {"x = \"abc\" + 5", 13, 1, 1, "Type mismatch"},
        {"x = \"abc\" * 1", 13, 1, 1, "Type mismatch"},
        {"x = 1 < \"a\"", 13, 1, 1, "Type mismatch"},
        {"x = 5\nx.Foo", 424, 2, 1, nullptr},
        {"Set x = 5", 424, 1, 1, "Object required"},
        {"Set o = CreateObject(\"WScript.Shell\")", 429, 1, 1, nullptr},
        {"Set o = CreateObject(\"Scripting.FileSystemObject\")", 429, 1, 1, nullptr},
        {"Set o = CreateObject(\"ADODB.Connection\")", 429, 1, 1, nullptr},
        {"Set o = GetObject(\"winmgmts:\")", 429, 1, 1, "ActiveX component can't create object"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Foo", 438, 2, 1, nullptr},
        {"x = Left(\"a\")", 450, 1, 1, nullptr},
        {"Sub S(a)\nEnd Sub\nS 1, 2", 450, 3, 1, nullptr},
        {"Option Explicit\nDim a\na = 1\ny = 1", 500, 4, 1, nullptr},
        {"Option Explicit\nSub S()\nz = 1\nEnd Sub\nS", 500, 3, 1, nullptr},
        {"Const k = 1\nk = 2", 501, 2, 1, "Illegal assignment"},
        {"vbCrLf = 1", 501, 1, 1, "Illegal assignment"},
        {"Dim a(2)\nReDim a(3)", 10, 2, 1, nullptr},
        {"x = CStr(Null)", 94, 1, 1, "Invalid use of Null"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, 1\nd.Add 1, 2", 457, 3, 1, nullptr},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Remove \"x\"", 32811, 2, 1, nullptr},
        {"Set o = Nothing\no.x = 1", 91, 2, 1, nullptr},
        {"For Each v In 5\nNext", 451, 1, 1, nullptr},
        {"x = Foo(1)", 13, 1, 1, nullptr},
        {"Err.Raise 1234", 1234, 1, 1, "Unknown runtime error"},
        {"Err.Raise 5, \"me\", \"custom\"", 5, 1, 1, "custom"},
        {"x = Sqr(-1)", 5, 1, 1, nullptr},
        {"x = MsgBox", 450, 1, 1, nullptr},
        {"x = CByte(256)", 6, 1, 1, "Overflow"},
        {"x = Eval(\"1 +\")", 1023, 1, 1, "Expected expression"},
    };
    // The flag is false for the Eval case as well. The script itself parsed, and the text given to
    // Eval fails while the script runs, so the error sits at the calling statement, 1:1, and not
    // at a place within that text.
    ExpectErrors(cases, QString(), false);
}

// A syntax error names its place and text, and nothing of the script runs.
TEST_F(VbsTest, SyntaxErrorsStopBeforeAnythingRuns)
{
    // The leading MsgBox is a tripwire: if parsing and running were interleaved it would be logged
    // before the bad line is reached. It also moves the faulty line to 2 or later. A block that is
    // never closed is reported where the text ends: after "x = 1", five characters long, that is
    // column 6.
    const ErrorCase cases[] = {
        {"MsgBox \"a\"\nx = 1 2", 1025, 2, 7, "Expected end of statement"},
        {"MsgBox \"a\"\nx = \"abc", 1033, 2, 9, "Unterminated string constant"},
        {"MsgBox \"a\"\nx = ", 1023, 2, 5, "Expected expression"},
        {"MsgBox \"a\"\nIf x Then\nx = 1", 1014, 3, 6, "Expected 'End'"},
        {"MsgBox \"a\"\nFor i = 1 To 3\nx = 1", 1020, 3, 6, "Expected 'Next'"},
        {"MsgBox \"a\"\nExit For", 1039, 2, 1, "Invalid 'exit' statement"},
        {"MsgBox \"a\"\nMsgBox(1, 2)", 1044, 2, 1, "Cannot use parentheses when calling a Sub"},
        {"MsgBox \"a\"\nDim 5", 1010, 2, 5, "Expected identifier"},
        {"MsgBox \"a\"\nx = 1 $ 2", 1032, 2, 7, "Invalid character"},
        {"MsgBox \"a\"\nDo\nx = 1", 1019, 3, 6, "Expected 'Loop'"},
        {"MsgBox \"a\"\nWhile x\nx = 1", 1018, 3, 6, "Expected 'Wend'"},
        {"MsgBox \"a\"\nSelect Case x\nCase 1\nx = 1", 1014, 4, 6, "Expected 'End'"},
        {"MsgBox \"a\"\nIf x\nEnd If", 1017, 2, 5, "Expected 'Then'"},
        {"MsgBox \"a\"\nFunction F()\nx = 1\nEnd Sub", 1015, 4, 5, "Expected 'Function'"},
        {"MsgBox \"a\"\nNext", 1055, 2, 1, nullptr},
        {"MsgBox \"a\"\nDim Len", 1041, 2, 5, "Name redefined"},
        {"MsgBox \"a\"\nConst k = x", 1045, 2, 11, "Expected literal constant"},
        {"MsgBox \"a\"\nx = &HFFFFFFFFF", 1031, 2, 5, "Invalid number"},
    };
    ExpectErrors(cases, QString(), true);
}

// Classes: fields, methods, properties, Me, the default member and Class_Initialize.
TEST_F(VbsTest, ClassesHoldFieldsAndRunTheirMembers)
{
    const char* counter =
        "Class Counter\n"
        "  Private mCount\n"
        "  Public Name, Items(2)\n"
        "  Private Sub Class_Initialize()\n    mCount = 10\n    Name = \"c\"\n  End Sub\n"
        "  Public Default Property Get Count()\n    Count = mCount\n  End Property\n"
        "  Public Property Let Count(v)\n    If v < 0 Then Exit Property\n    mCount = v\n  End Property\n"
        "  Public Sub Add(n)\n    Dim amount\n    amount = n\n    mCount = mCount + amount\n    Bump\n  End "
        "Sub\n"
        "  Private Sub Bump()\n    Me.Name = Name & \"+\"\n  End Sub\n"
        "  Function Twice()\n    Twice = Count * 2\n  End Function\n"
        "End Class\n";
    // Class_Initialize leaves mCount at 10 and Name at "c". Add 5 makes 15 and then calls Bump,
    // which appends "+", hence "15c+". Setting Count to 3 and then to -1 leaves 3, because the
    // Property Let exits on a negative value, and r = c reads the default property. In the last
    // case a has 11 and b still 10, so the two objects do not share their fields.
    const ValueCase cases[] = {
        {"Set c = New Counter\nr = c.Count", "10", "Integer"},
        {"Set c = New Counter\nc.Add 5\nr = c.Count & c.Name", "15c+", "String"},
        {"Set c = New Counter\nc.Count = 3\nc.Count = -1\nr = c", "3", "Integer"},
        {"Set c = New Counter\nr = c.Twice()", "20", "Integer"},
        {"Set c = New Counter\nc.Items(1) = \"x\"\nr = c.Items(1) & UBound(c.Items)", "x2", "String"},
        {"Set c = New Counter\nr = TypeName(c)", "Counter", "String"},
        {"Set a = New Counter\nSet b = New Counter\na.Add 1\nr = a.Count & b.Count & (a Is b)", "1110False",
         "String"},
    };
    ExpectValues(cases, QString::fromUtf8(counter));
    // A private member called from outside gives 438, the same number as a member that does not
    // exist. The failing call is the second line of its case, 27 + 2 = 29. An unknown class is
    // found out when New runs and not by the parser.
    const ErrorCase errors[] = {
        {"Set c = New Counter\nc.Bump", 438, 29, 1, nullptr},
        {"Set c = New Counter\nx = c.mCount", 438, 29, 1, nullptr},
        {"Set c = New Nowhere", 506, 28, 1, nullptr},
    };
    ExpectErrors(errors, QString::fromUtf8(counter), false);
    const ErrorCase syntax[] = {{"x = Me", 1037, 28, 5, "Invalid use of 'Me' keyword"}};
    ExpectErrors(syntax, QString::fromUtf8(counter), true);
}

// A failing run is not rolled back: r keeps the 1 it was given before the division, and the
// assignment after it never runs.
TEST_F(VbsTest, AnErrorKeepsWhatRanBeforeIt)
{
    const VbsError error = Run(QStringLiteral("r = 1\nx = 1 / 0\nr = 2"));
    EXPECT_EQ(error.number, 11);
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(Show(Global(QStringLiteral("r"))), QStringLiteral("1"));
}

// The second run finds both the function and the variable of the first: 1 + 3 * 2 = 7. After Reset
// the name Twice means nothing any more, so the call fails with 13 as for any unknown name used
// with arguments, and counter reads as Empty.
TEST_F(VbsTest, GlobalsAndProceduresStayUntilReset)
{
    ASSERT_TRUE(Run(QStringLiteral("Function Twice(x)\nTwice = x * 2\nEnd Function\ncounter = 1")).Ok());
    ASSERT_TRUE(Run(QStringLiteral("counter = counter + Twice(3)")).Ok());
    EXPECT_EQ(Show(Global(QStringLiteral("counter"))), QStringLiteral("7"));
    engine.Reset();
    EXPECT_EQ(Run(QStringLiteral("x = Twice(3)")).number, 13);
    EXPECT_EQ(Show(Global(QStringLiteral("counter"))), QStringLiteral("Empty"));
}

// Names are matched without regard to case in the script and in GetGlobal: Qty is read as qty and
// QTY. The bound values stay strings, so the operator decides: "10" * "2.5" is 25, "10" + 5 is 15,
// but "10" + "5" is joined to "105".
TEST_F(VbsTest, BoundVariablesAreStringsAndComeBackByName)
{
    engine.SetGlobal(QStringLiteral("Qty"), VbsValue::Str(QStringLiteral("10")));
    engine.SetGlobal(QStringLiteral("price"), VbsValue::Str(QStringLiteral("2.5")));
    ASSERT_TRUE(Run(QStringLiteral("total = qty * Price\nsum = qty + 5\njoined = qty + \"5\"")).Ok());
    EXPECT_EQ(Show(Global(QStringLiteral("total"))), QStringLiteral("25"));
    EXPECT_EQ(Show(Global(QStringLiteral("sum"))), QStringLiteral("15"));
    EXPECT_EQ(Show(Global(QStringLiteral("joined"))), QStringLiteral("105"));
    EXPECT_EQ(Show(Global(QStringLiteral("QTY"))), QStringLiteral("10"));
}

// Null has a text, the empty one, while arrays and objects have none. An empty text is therefore
// no sign of failure, and the return value of VbsTextOf has to be looked at.
TEST_F(VbsTest, FinalValuesHaveTextsExceptArraysAndObjects)
{
    // Nothing counts as an object here although it refers to none, so f is refused just like a
    // real object would be.
    ASSERT_TRUE(
        Run(QStringLiteral("a = 1.5\nb = #2024-03-01#\nc = True\nd = Null\ne = Array(1)\nSet f = Nothing"))
            .Ok());
    struct Case {
        const char* name;
        bool ok;
        const char* text;
    };
    const Case cases[] = {{"a", true, "1.5"}, {"b", true, "2024-03-01"}, {"c", true, "True"},
                          {"d", true, ""},    {"e", false, ""},          {"f", false, ""}};
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(VbsTextOf(Global(QString::fromLatin1(c.name)), text), c.ok) << c.name;
        // When VbsTextOf returns false the content of text is not specified by this test, so it is
        // compared for successful cases alone.
        if (c.ok)
            EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
    }
}

// A bindable name starts with a letter and goes on with letters, digits or underscores. It must
// also not collide with the language: a keyword (dim), a built-in function (len) and a constant
// (vbcrlf) are refused, since a variable of that name could not be used as one in a script.
TEST_F(VbsTest, OnlyPlainNamesCanBeBound)
{
    struct Case {
        const char* name;
        bool bindable;
    };
    const Case cases[] = {{"total", true},    {"a_1", true},  {"1a", false},  {"_a", false},
                          {"my var", false},  {"dim", false}, {"len", false}, {"vbcrlf", false},
                          {"nothing", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VbsEngine::IsBindableName(QString::fromUtf8(c.name)), c.bindable) << c.name;
}

// Drives one member through its three call forms: as a statement without parentheses, with Call,
// and as a function whose result is used. All three must arrive with the same two arguments in the
// same order.
TEST_F(VbsTest, HostObjectsTakeEachCallForm)
{
    auto db = std::make_shared<TableObject>();
    QStringList calls;
    // Captures the local list by reference, while the object itself is also held by the host and
    // so outlives this body. The member may therefore be called by runs within this test and not
    // later.
    db->members[QStringLiteral("setvalue")] = [&](VbsInvoke kind, std::vector<VbsValue>& args,
                                                  VbsValue& result) {
        // An assignment to the member or a wrong number of arguments is turned down before
        // anything is logged, so calls holds accepted calls alone.
        if (kind == VbsInvoke::Let || args.size() != 2)
            return false;
        calls << VbsToString(args[0]) + QLatin1Char('=') + VbsToString(args[1]);
        result = VbsValue::Bool(true);
        return true;
    };
    db->members[QStringLiteral("getvalue")] = [&](VbsInvoke, std::vector<VbsValue>& args, VbsValue& result) {
        result = VbsValue::Str(QStringLiteral("v:") + VbsToString(args.at(0)));
        return true;
    };
    auto res = std::make_shared<TableObject>();
    // Takes reads and writes alike and fills the result for reads; on a write there is no result
    // to give. The assignment in the script must succeed without leaving a trace.
    res->members[QStringLiteral("text")] = [](VbsInvoke kind, std::vector<VbsValue>&, VbsValue& result) {
        if (kind != VbsInvoke::Let)
            result = VbsValue::Str(QString());
        return true;  // writes are accepted and ignored
    };
    // The key is lower case while the script writes both DB and db, so this also checks that
    // object names ignore case.
    host.objects[QStringLiteral("db")] = db;
    host.objects[QStringLiteral("zym_res")] = res;
    const VbsError error = Run(QStringLiteral("DB.SetValue \"a\", 1\nCall DB.SetValue(\"b\", 2)\n"
                                              "ok = db.SetValue(\"c\", 3)\nx = DB.GetValue(\"name\")\n"
                                              "zym_res.Text = \"ignored\""));
    ASSERT_TRUE(error.Ok()) << error.description.toStdString();
    // Comparing the whole list shows that each form reached the member exactly once and in the
    // order of the script; a form that called it twice would show up here.
    EXPECT_EQ(calls, QStringList({"a=1", "b=2", "c=3"}));
    EXPECT_EQ(Show(Global(QStringLiteral("ok"))), QStringLiteral("True"));
    EXPECT_EQ(Show(Global(QStringLiteral("x"))), QStringLiteral("v:name"));
    // The object exists but its table has no such member, which gives 438 and not the error for a
    // missing object.
    EXPECT_EQ(Run(QStringLiteral("DB.Missing 1")).number, 438);
    // The name of a host object cannot be reused as a variable. Assigning to it gives 501, as
    // assigning to a constant does.
    EXPECT_EQ(Run(QStringLiteral("DB = 1")).number, 501);
}

// The three settings of the host are tried in turn on the same engine: boxes that are answered, an
// input that is cancelled, and a host that allows no boxes.
TEST_F(VbsTest, BoxesGoToTheHost)
{
    host.answer = 6;
    ASSERT_TRUE(
        Run(QStringLiteral("a = MsgBox(\"Go?\", vbYesNo + vbQuestion, \"Title\")\nMsgBox \"x\", , \"T2\"\n"
                           "t = InputBox(\"Name\", \"Ask\", \"def\")"))
            .Ok());
    // The second box leaves out its buttons between two commas, and the host still gets 0 for them
    // and the title in its right place.
    EXPECT_EQ(host.shown, QStringList({"Go?|36|Title", "x|0|T2", "input:Name|Ask|def"}));
    EXPECT_EQ(Show(Global(QStringLiteral("a"))), QStringLiteral("6"));
    EXPECT_EQ(Show(Global(QStringLiteral("t"))), QStringLiteral("typed"));
    host.cancelInput = true;
    ASSERT_TRUE(Run(QStringLiteral("t = InputBox(\"Name\")")).Ok());
    // t held "typed" from the run before, so Empty here shows that the cancelled box did assign a
    // value and did not just leave the variable alone.
    EXPECT_EQ(Show(Global(QStringLiteral("t"))), QStringLiteral("Empty"));
    // With AllowUI off the MsgBox call fails with error 70 and ends the run, so a script cannot
    // mistake a refused box for an answered one.
    host.allowUI = false;
    EXPECT_EQ(Run(QStringLiteral("MsgBox \"x\"")).number, 70);
}

// Hostile scripts end with their error within their limits, also under On Error Resume Next.
TEST_F(VbsTest, HostileScriptsStopAtTheirLimits)
{
    struct Case {
        const char* code;
        int number;
    };
    // The limits are lowered so that the loops end quickly; 1 << 16 is 65536 characters or
    // elements. They are set before the loop and apply to the new engine of each case, as the
    // setting is shared and not part of an engine.
    VbsLimitsSetting().maxSteps = 100000;
    VbsLimitsSetting().maxStringChars = 1 << 16;
    VbsLimitsSetting().maxArrayElements = 1 << 16;
    // The first three cases would run for ever if On Error Resume Next could swallow the step
    // limit; it cannot. In the doubling cases the text has 65536 characters after 16 rounds, so
    // the string limit is met long before the step limit. ReDim a(1000, 1000) asks for 1001 * 1001
    // = 1002001 elements, since bounds start at 0. In the last case s itself fits with 60000
    // characters, but the replacement would need 60000 * 60000.
    const Case cases[] = {
        {"On Error Resume Next\nDo: Loop", kVbsErrStepLimit},
        {"On Error Resume Next\nWhile True\nWend", kVbsErrStepLimit},
        {"On Error Resume Next\nFor i = 1 To 10 Step 0\nNext", kVbsErrStepLimit},
        {"Function F(n)\nF = F(n + 1)\nEnd Function\nx = F(1)", 28},
        {"s = \"x\"\nDo\ns = s & s\nLoop", 7},
        {"s = \"x\"\nDo\ns = s + s\nLoop", 7},
        {"ReDim a(2147483647)", 7},
        {"Dim a(100000)", 7},
        {"ReDim a(1000, 1000)", 7},
        {"x = Space(100000000)", 7},
        {"x = String(2147483647, \"a\")", 7},
        {"s = String(60000, \"a\")\nx = Replace(s, \"a\", s)", 7},
    };
    for (const Case& c : cases) {
        VbsEngine e;
        const VbsError error = e.Execute(QString::fromUtf8(c.code), host);
        EXPECT_EQ(error.number, c.number) << c.code << ": " << error.description.toStdString();
        // The exact place is left open, but a stop by a limit must still point to some line of the
        // script.
        EXPECT_GT(error.line, 0) << c.code;
    }
    // Endless recursion under On Error Resume Next unwinds too.
    VbsEngine e;
    // Unlike the step limit, running out of stack is an ordinary error that the script can handle.
    // The handler is set in the main code and not in F, so the nested calls are all left first,
    // and the statement after the failed one can read 28 from Err.
    EXPECT_TRUE(
        e.Execute(QStringLiteral("On Error Resume Next\nFunction F(n)\nF = F(n + 1)\nEnd Function\nx = F(1)\n"
                                 "r = Err.Number"),
                  host)
            .Ok());
    VbsValue r;
    e.GetGlobal(QStringLiteral("r"), r);
    EXPECT_EQ(Show(r), QStringLiteral("28"));
}

TEST_F(VbsTest, ALimitStopNamesTheLimit)
{
    // The expected descriptions below are English sentences from the program's texts, so the texts
    // have to be loaded before the first run.
    ASSERT_TRUE(LoadEnglishTexts());
    VbsLimitsSetting().maxSteps = 5000;
    VbsError error = Run(QStringLiteral("x = 1\nOn Error Resume Next\nDo\nx = x + 1\nLoop"));
    EXPECT_EQ(error.number, kVbsErrStepLimit);
    EXPECT_EQ(error.description, QStringLiteral("The script was stopped: it ran more than 5000 statements."));
    EXPECT_EQ(error.line, 4);
    // Back to the defaults first, or the limit of 5000 statements would stop the empty loop before
    // its 50 milliseconds are over. The message gives the limit in seconds, so 50 becomes 0.05.
    VbsLimitsSetting() = VbsLimits();
    VbsLimitsSetting().maxMilliseconds = 50;
    error = Run(QStringLiteral("Do\nLoop"));
    EXPECT_EQ(error.number, kVbsErrTimeLimit);
    EXPECT_EQ(error.description, QStringLiteral("The script was stopped: it ran longer than 0.05 seconds."));
}

// D(n) makes n + 1 calls, one inside the other, the last with n = 0. D(999) thus nests 1000 deep
// and adds up to 999, while D(1000) needs one call more and fails with 28. The second run defines
// D again, which is allowed.
TEST_F(VbsTest, CallsNestUpToTheirDepth)
{
    const QString depth =
        QStringLiteral("Function D(n)\nIf n > 0 Then D = D(n - 1) + 1 Else D = 0\nEnd Function\n");
    ASSERT_TRUE(Run(depth + QStringLiteral("r = D(999)")).Ok());
    EXPECT_EQ(Show(Global(QStringLiteral("r"))), QStringLiteral("999"));
    const VbsError error = Run(depth + QStringLiteral("r = D(1000)"));
    EXPECT_EQ(error.number, 28);
    EXPECT_EQ(error.description, QStringLiteral("Out of stack space"));
    EXPECT_EQ(error.line, 2);
}

TEST_F(VbsTest, TheRunHoldsItsMemoryToTheLimit)
{
    // 8 << 20 is 8388608 bytes for all that one run holds. Each script below passes it in another
    // way: by one large array, by many short texts, and by a few long ones.
    VbsLimitsSetting().maxRunBytes = 8 << 20;
    // 500001 elements leave less than 17 bytes for each within the limit, so the empty array is
    // refused by itself, before anything is stored in it.
    EXPECT_EQ(Run(QStringLiteral("ReDim a(500000)")).number, 7);
    // Many small texts in an array add up too.
    EXPECT_EQ(
        Run(QStringLiteral("ReDim a(20000)\nFor i = 0 To 20000\na(i) = String(300, \"x\")\nNext")).number, 7);
    // Many modest texts add up.
    const VbsError error =
        Run(QStringLiteral("ReDim a(100)\nFor i = 0 To 100\na(i) = String(1048576, \"x\")\nNext"));
    // A text of 1048576 characters takes 2 MiB, so the limit is reached after about four of the
    // 101 elements, though no single text comes near it.
    EXPECT_EQ(error.number, 7) << error.description.toStdString();
}

TEST_F(VbsTest, ObjectsCountTowardsTheRunsMemory)
{
    // 1 << 20 is 1 MiB, small enough for the loops below to reach it soon.
    VbsLimitsSetting().maxRunBytes = 1 << 20;
    // The two loops have no end of their own, so it is the memory held by the dictionary that must
    // stop them. The third script has no loop: a single Execute yields 100000 matches, which have
    // to be counted while they are collected.
    const char* over[] = {
        "Set d = CreateObject(\"Scripting.Dictionary\")\nDo\nd.Add i, i\ni = i + 1\nLoop",
        "Set d = CreateObject(\"Scripting.Dictionary\")\nDo\nd(i) = String(1000, \"x\")\ni = i + 1\nLoop",
        "Set re = New RegExp\nre.Pattern = \".\"\nre.Global = True\nSet m = re.Execute(String(100000, "
        "\"a\"))",
    };
    // These runs share the fixture's engine, so i goes on counting from the first script to the
    // second. That does no harm, as the loops need new keys and not keys that start at a certain
    // number.
    for (const char* code : over)
        EXPECT_EQ(Run(QString::fromUtf8(code)).number, 7) << code;
    // What a run gives back is not held against it.
    const VbsError error = Run(QStringLiteral(
        "Set d = CreateObject(\"Scripting.Dictionary\")\nFor i = 1 To 20000\nd.Add i, String(100, \"x\")\n"
        "d.Remove i\nd.Add \"k\", 1\nd.RemoveAll\nNext\nSet re = New RegExp\nre.Pattern = \".\"\nre.Global = "
        "True\n"
        "For i = 1 To 100\nn = n + re.Execute(String(1000, \"a\")).Count\nNext"));
    EXPECT_TRUE(error.Ok()) << error.number << " " << error.description.toStdString();
    // Confirms that the work was really done: 100 rounds with 1000 matches each.
    EXPECT_EQ(Show(Global(QStringLiteral("n"))), QStringLiteral("100000"));
}

// The endless loop is stopped in spite of On Error Resume Next. The box then waits 250
// milliseconds, more than twice the limit, and the loop after it must still run to its end, so the
// time spent in the host is taken out of the count.
TEST_F(VbsTest, TheTimeLimitStopsARunButNotAWaitingBox)
{
    VbsLimitsSetting().maxMilliseconds = 100;
    const VbsError error = Run(QStringLiteral("On Error Resume Next\nDo\nLoop"));
    EXPECT_EQ(error.number, kVbsErrTimeLimit);
    host.waitMs = 250;
    EXPECT_TRUE(Run(QStringLiteral("MsgBox \"wait\"\nFor i = 1 To 1000\nNext")).Ok());
}

// Nested source is followed by nested calls in a recursive parser, so depth has to be bounded
// before anything runs. The error has the number of a stack overflow, 28, but with the syntax flag
// set.
TEST_F(VbsTest, DeepNestingIsRefusedByTheParser)
{
    const QString deepParens =
        QString(300, QLatin1Char('(')) + QLatin1Char('1') + QString(300, QLatin1Char(')'));
    VbsError error = Run(QStringLiteral("x = ") + deepParens);
    EXPECT_TRUE(error.syntax);
    EXPECT_EQ(error.number, 28);
    // Statements nest by another path than expressions, so 300 open If blocks are tried as well as
    // 300 parentheses. The text is complete, with an End If for each block, so that depth is the
    // one reason left to refuse it.
    QString deepIfs;
    for (int k = 0; k < 300; ++k)
        deepIfs += QStringLiteral("If True Then\n");
    for (int k = 0; k < 300; ++k)
        deepIfs += QStringLiteral("End If\n");
    error = Run(deepIfs);
    EXPECT_TRUE(error.syntax);
    EXPECT_EQ(error.number, 28);
    // A long chain of one operator is fine until it passes its own bound.
    QString chain = QStringLiteral("x = 1");
    for (int k = 0; k < 1000; ++k)
        chain += QStringLiteral(" + 1");
    // A thousand additions in a row are a long expression but not a nested one in the source, so
    // the bound for parentheses must not apply to them: 1 + 1000 * 1 = 1001.
    EXPECT_TRUE(Run(chain).Ok());
    EXPECT_EQ(Show(Global(QStringLiteral("x"))), QStringLiteral("1001"));
    QString longChain = QStringLiteral("x = 1");
    // A hundred thousand operators pass the bound for chains, and the parser refuses the script.
    // The test asks for a syntax error and leaves its number open.
    for (int k = 0; k < 100000; ++k)
        longChain += QStringLiteral(" & 1");
    error = Run(longChain);
    EXPECT_TRUE(error.syntax);
}

// Passing a(1) by reference ties the parameter to a slot inside the array. The two scripts try the
// two ways of pulling that slot away during the call, by resizing the array and by replacing the
// variable's value.
TEST_F(VbsTest, ElementsPassedByReferenceHoldTheirArray)
{
    // ReDim of an array whose element is passed by reference would move the element.
    const VbsError error =
        Run(QStringLiteral("Dim a()\nSub S(x)\nReDim a(10)\nx = 1\nEnd Sub\nReDim a(2)\nS a(1)"));
    // The same number as for ReDim of an array with fixed bounds. The ReDim inside S is refused
    // because x still refers to an element; the later ReDim at the top level is not affected,
    // since no reference is held there.
    EXPECT_EQ(error.number, 10);
    // Replacing the whole variable leaves the reference writing to the array it came from.
    EXPECT_TRUE(
        Run(QStringLiteral("Dim a()\nSub S(x)\na = 5\nx = 1\nEnd Sub\nReDim a(2)\nS a(1)\nr = a")).Ok());
    // The order in S matters: a becomes 5 first and x = 1 is written after it. Had the reference
    // followed the variable, the late write would have disturbed the 5.
    EXPECT_EQ(Show(Global(QStringLiteral("r"))), QStringLiteral("5"));
}

}  // namespace

namespace {

// Uses a weak pointer to see when the last owner lets go. The probe sits in a dictionary that
// contains itself and another one that points back, so counting references can never free it;
// something has to break the ring.
TEST_F(VbsTest, DictionariesThatHoldEachOtherAreFreedAtReset)
{
    auto probe = std::make_shared<TableObject>();
    std::weak_ptr<TableObject> watch = probe;
    host.objects[QStringLiteral("probe")] = probe;
    // Drops the test's own reference. Without this the weak pointer could not expire, whatever the
    // engine does.
    probe.reset();
    ASSERT_TRUE(Run(QStringLiteral(
                        "Set d = CreateObject(\"Scripting.Dictionary\")\n"
                        "Set e = CreateObject(\"Scripting.Dictionary\")\n"
                        "d.Add \"other\", e\ne.Add \"other\", d\nd.Add \"self\", d\nd.Add \"probe\", probe\n"
                        "Set d = Nothing\nSet e = Nothing"))
                    .Ok());
    // The host's reference has to go as well, which leaves the dictionary as the owner under test.
    host.objects.clear();
    EXPECT_FALSE(watch.expired());  // the two still hold each other
    // Both variables are already Nothing, so Reset cannot reach the dictionaries through the
    // globals. It has to find them in another way and empty them.
    engine.Reset();
    EXPECT_TRUE(watch.expired());
}

// The object kept in the global does not freeze the state of the run it came from. The first run
// ends with 11 in its Err, yet the second reads 0 at its start and then 6 after its own Raise,
// through the same kept object.
TEST_F(VbsTest, ErrKeptInAGlobalAnswersForTheRunThatAsks)
{
    // The run counts as successful although it divided by zero, because the handled error stays in
    // Err and does not end the script.
    ASSERT_TRUE(Run(QStringLiteral("Set keptErr = Err\nOn Error Resume Next\nx = 1 / 0")).Ok());
    ASSERT_TRUE(
        Run(QStringLiteral("n = keptErr.Number\nOn Error Resume Next\nErr.Raise 6\nm = keptErr.Number"))
            .Ok());
    EXPECT_EQ(Show(Global(QStringLiteral("n"))), QStringLiteral("0"));
    EXPECT_EQ(Show(Global(QStringLiteral("m"))), QStringLiteral("6"));
}

}  // namespace

namespace {

// A plain TEST, as it needs neither the engine nor the host of the fixture; the work is done by a
// separate program.
TEST(VbsFuzzing, AnyTextParsesAndRunsWithinItsLimits)
{
#ifndef ZYM_VBSCRIPT_FUZZER
    // Reported as skipped and not as passed, so a build without the fuzz target does not look as
    // if the check had run.
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    // The paths of the program and of its seed scripts come from the build as macros, so the two
    // have to be defined together for this branch to compile.
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_VBSCRIPT_FUZZER), QStringLiteral("vbscript-fuzz"), 6,
                          QStringLiteral(ZYM_VBSCRIPT_SEEDS));
#endif
}

}  // namespace
