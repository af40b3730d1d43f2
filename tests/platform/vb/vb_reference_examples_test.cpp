// The run-time functions against the language reference's own examples: each row is a
// call and what the reference says it gives ("error N" for a raised error).
#include <gtest/gtest.h>

#include "error_of.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_text.h"

#include <functional>

using namespace vb;

namespace {

QString Iso(double d)
{
    // The date and time are spelled out in a fixed pattern, so the expected texts do not hang on
    // the format settings. The first 11 characters are the date and a blank, which rows about
    // times cut off with mid(11).
    return ToDateTime(d).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Outcome(const std::function<QString()>& f)
{
    QString out;
    // When f raises, the assignment never happens and out stays empty, so the error number is
    // looked at first. This lets one text column hold both results and errors.
    const int error = ErrorOf([&] { out = f(); });
    return error != 0 ? QStringLiteral("error %1").arg(error) : out;
}

QString Num(int n)
{
    return QString::number(n);
}

QString Flag(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Calls that leave the mode out compare in binary, as the row where "abcd" comes after "ABCD"
// shows.
constexpr CompareMethod kText = CompareMethod::Text;
constexpr CompareMethod kBinary = CompareMethod::Binary;

}  // namespace

TEST(VbReference, ExamplesGiveWhatTheReferenceSays)
{
    const double jan2000 = DateSerial(2000, 1, 1);
    struct Case {
        const char* call;
        // The call is wrapped and not made while the table is built; an error raised there would
        // end the test before Outcome could catch it.
        std::function<QString()> f;
        QString want;
    };
    // In text mode the accent only breaks a tie: "àb" sorts before "ac" because b comes before c,
    // yet "a" sorts before "À". The code 298 is 42 after Mod 256, which is the asterisk. Day 0 of
    // June 1980 is 31 May, and 32767 minutes are 22 days and 1087 minutes, which leaves 18:07.
    // DateAdd rounds 1.6 to 2 and -1.6 to -2, and a month added to 31 January stops at the last
    // day of February.
    const std::vector<Case> cases = {
        // Text mode orders accented letters with their base letter, case ignored.
        {"StrComp(\"ABCD\", \"abcd\", 1)", [] { return Num(StrComp("ABCD", "abcd", kText)); }, "0"},
        {"StrComp(\"ABCD\", \"abcd\", 0)", [] { return Num(StrComp("ABCD", "abcd", kBinary)); }, "-1"},
        {"StrComp(\"abcd\", \"ABCD\")", [] { return Num(StrComp("abcd", "ABCD")); }, "1"},
        {"StrComp(\"À\", \"B\", 1)", [] { return Num(StrComp(QStringLiteral("À"), "B", kText)); }, "-1"},
        {"StrComp(\"À\", \"B\", 0)", [] { return Num(StrComp(QStringLiteral("À"), "B", kBinary)); }, "1"},
        {"StrComp(\"a\", \"À\", 1)", [] { return Num(StrComp("a", QStringLiteral("À"), kText)); }, "-1"},
        {"StrComp(\"À\", \"à\", 1)",
         [] { return Num(StrComp(QStringLiteral("À"), QStringLiteral("à"), kText)); }, "0"},
        {"StrComp(\"àb\", \"ac\", 1)", [] { return Num(StrComp(QStringLiteral("àb"), "ac", kText)); }, "-1"},
        {"\"À\" Like \"[A-E]\" (text)", [] { return Flag(Like(QStringLiteral("À"), "[A-E]", kText)); },
         "True"},
        {"\"À\" Like \"[A-E]\" (binary)", [] { return Flag(Like(QStringLiteral("À"), "[A-E]", kBinary)); },
         "False"},
        {"\"à\" Like \"[A-E]\" (text)", [] { return Flag(Like(QStringLiteral("à"), "[A-E]", kText)); },
         "True"},
        {"\"F\" Like \"[A-E]\" (text)", [] { return Flag(Like("F", "[A-E]", kText)); }, "False"},
        {"\"aBBBa\" Like \"a*a\"", [] { return Flag(Like("aBBBa", "a*a")); }, "True"},
        {"\"F\" Like \"[A-Z]\"", [] { return Flag(Like("F", "[A-Z]")); }, "True"},
        {"\"a2a\" Like \"a#a\"", [] { return Flag(Like("a2a", "a#a")); }, "True"},
        // The character code is taken Mod 256.
        {"String(5, \"*\")", [] { return String(5, QStringLiteral("*")); }, "*****"},
        {"String(5, 42)", [] { return String(5, 42); }, "*****"},
        {"String(5, 298)", [] { return String(5, 298); }, "*****"},
        {"String(10, \"ABC\")", [] { return String(10, QStringLiteral("ABC")); }, "AAAAAAAAAA"},
        // The parts are Integers: rolling over inside their range, overflow outside it.
        {"DateSerial(1969, 2, 12)", [] { return Iso(DateSerial(1969, 2, 12)); }, "1969-02-12 00:00:00"},
        {"DateSerial(1990 - 10, 8 - 2, 1 - 1)", [] { return Iso(DateSerial(1980, 6, 0)); },
         "1980-05-31 00:00:00"},
        {"DateSerial(1990, 1, 32767)", [] { return Iso(DateSerial(1990, 1, 32767)); }, "2079-09-17 00:00:00"},
        {"DateSerial(1990, 1, 40000)", [] { return Iso(DateSerial(1990, 1, 40000)); }, "error 6"},
        {"DateSerial(1990, -32769, 1)", [] { return Iso(DateSerial(1990, -32769, 1)); }, "error 6"},
        {"DateSerial(40000, 1, 1)", [] { return Iso(DateSerial(40000, 1, 1)); }, "error 6"},
        {"TimeSerial(12 - 6, -15, 0)", [] { return Iso(TimeSerial(6, -15, 0)).mid(11); }, "05:45:00"},
        {"TimeSerial(0, 32767, 0)", [] { return Iso(TimeSerial(0, 32767, 0)).mid(11); }, "18:07:00"},
        {"TimeSerial(0, 32768, 0)", [] { return Iso(TimeSerial(0, 32768, 0)); }, "error 6"},
        {"TimeSerial(0, 0, -40000)", [] { return Iso(TimeSerial(0, 0, -40000)); }, "error 6"},
        // A fractional count is rounded, not truncated.
        {"DateAdd(\"d\", 1.6, #2000-01-01#)", [=] { return Iso(DateAdd("d", 1.6, jan2000)); },
         "2000-01-03 00:00:00"},
        {"DateAdd(\"d\", -1.6, #2000-01-01#)", [=] { return Iso(DateAdd("d", -1.6, jan2000)); },
         "1999-12-30 00:00:00"},
        {"DateAdd(\"d\", 1.4, #2000-01-01#)", [=] { return Iso(DateAdd("d", 1.4, jan2000)); },
         "2000-01-02 00:00:00"},
        {"DateAdd(\"m\", 1, #1995-01-31#)", [] { return Iso(DateAdd("m", 1, DateSerial(1995, 1, 31))); },
         "1995-02-28 00:00:00"},
    };
    // Outcome turns an unexpected error into text as well, so a failing row shows its number
    // beside the call and the remaining rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(c.f), c.want) << c.call;
}
