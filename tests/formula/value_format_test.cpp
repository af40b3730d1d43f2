/*
 * Checks the small language of format strings with which FormatByFormatString turns a value into
 * display text. A format starts with a kind word such as text, math, date or rset; "^" chains
 * several formats, each working on the previous result, and ";" separates the operations of a text
 * format. Most tests feed tables of format, value and expected output through ExpectFormats. Tests
 * that replace host services, the random source or the date form change program-wide state, and
 * put it back before they end.
 */
#include "formula/value_format.h"

#include <gtest/gtest.h>

namespace {

// FROM keeps what follows its marker and UPTO what precedes it, each working on what the last one
// left. In the first case FROM leaves "bob#-port:6420" and UPTO then cuts it to "bob". A marker
// that is not found empties the text.
TEST(FormatByFormatString, TextFromAndUpto)
{
    const struct {
        const char* format;
        const char* value;
        const char* out;
    } cases[] = {
        {"text FROM-user:;UPTO#", "x -user:bob#-port:6420", "bob"},
        {"text FROM-user:;UPTO#", "x -user:bob", ""},  // no "#" after the name
        {"text FROM-port:;UPTO ;", "-port:6420 -mon_id:3", "6420"},
        {"text FROM-port:;UPTO ;", "-port:6420", ""},  // no blank after the number
        {"text from-X", "a-xb-Xc", "c"},               // the word in any case, marker exact
        {"text FROM F ;", "9 F 123", "123"},
        {"text FROM F ;", "9 Q 123", ""},
        {"text FROMREL_FIELD;UPTO ;", "REL_FORM12 REL_FIELD7 REL_RECS1", "7"},
        {"text FROM ;", "a;b;c", ""},    // a trimmed-away marker: all of it
        {"text FROM", "abc", "abc"},     // FROM without marker keeps the text
        {"text UPTO", "abc", ""},        // UPTO without marker empties it
        {"text XYZ;FROMb", "abc", "c"},  // unknown operations are skipped
        {"  text FROMb", "abc", "c"},    // blanks before the kind word
        {"", "abc", "abc"},
        {"   ", "abc", "abc"},
        {"TEXT FROMb", "abc", "abc"},             // kind words are lower case
        {"math 0.00", "abc", "0.00"},             // no number reads as 0
        {"xyzw 0.00", "abc", "abc"},              // other kinds: unchanged
        {"text FROMa^text UPTOc", "xabcd", "b"},  // chained
        {"text FROMa^", "xabc", "bc"},            // an empty piece changes nothing
        {"text FROM[br]", "a\r\nb", "b"},         // [BR] is a line break
        {"text FROM b", "a b", ""},               // the marker keeps its blanks
        {"text FROM", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " / " << c.value);
        EXPECT_EQ(FormatByFormatString(c.value, c.format), QString::fromUtf8(c.out));
    }
}

}  // namespace

#include "formula/builtin_functions.h"
#include "formula/formula_host.h"
#include "host_record.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"

#include <map>

namespace {

struct FormatCase {
    const char* format;
    const char* value;
    const char* out;
};

// The tables list the format first, but FormatByFormatString takes the value first. A mismatch
// does not stop the loop, so one run reports every failing row with its format and value.
void ExpectFormats(const std::vector<FormatCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " / " << c.value);
        EXPECT_EQ(FormatByFormatString(QString::fromUtf8(c.value), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.out));
    }
}

// For bool, an empty text, "0", "-" and "False" select the part after the slash, which is empty if
// there is no slash; the other values tried select the first part. "date numb" gives the day
// number counted from 30 December 1899, so 1 January 1900 is 2.
TEST(FormatByFormatString, KindsChainsAndBooleans)
{
    ExpectFormats({
        {"text UCASE^text LEFT3", "abcdef", "ABC"},
        {"text LEFT3^", "abcdef", "abc"},
        {"text REPMx->[BR]", "axbX", "a\r\nb\r\n"},
        {"bool Ja/Nein", "yes", "Ja"},
        {"bool Ja/Nein", "2", "Ja"},
        {"bool Ja/Nein", "", "Nein"},
        {"bool Ja/Nein", "0", "Nein"},
        {"bool Ja/Nein", "-", "Nein"},
        {"bool Ja/Nein", "False", "Nein"},
        {"bool Yes", "0", ""},
        {"bool Yes", "1", "Yes"},
        {"spfr", "x", ""},
        {"date numb", "1900-01-01", "2"},
        {"date numb", "no date", "0"},
        {"main 0.00", "3.14159", "3.14"},
        {"main #,##0", "1234567", "1,234,567"},
        {"main yyyy-mm-dd", "2024-03-01 10:00", "2024-03-01"},
        {"date dd.mm.yyyy", "2024-03-01", "01.03.2024"},
        {"MAIN 0.00", "3.14159", "3.14159"},
    });
}

TEST(FormatByFormatString, TimeAndShortDateUseTheNormalisedForms)
{
    // These replacements know one input each and return an empty text for the rest, so the
    // expected results can come only from the host's answer.
    TestHost().NormalizeTime = [](const QString& t) {
        return t == "9:05" ? QStringLiteral("09:05:00") : QString();
    };
    TestHost().NormalizeDate = [](const QString& t) {
        return t == "1.3.2024" ? QStringLiteral("2024-03-01") : QString();
    };
    ExpectFormats({
        {"time hh:nn", "9:05", "09:05"},
        {"date", "1.3.2024", "3/1/2024"},
        {"date", "nothing", ""},
    });
    // Brings back the host installed at start; otherwise later tests would still get the
    // replacements.
    ResetFormulaServices();
}

// The program's own readers of typed dates and times, not stand-ins.
TEST(FormatByFormatString, TimeAndDateKindsReadTypedValues)
{
    ResetFormulaServices();
    // A plain number is read as hours with a decimal fraction: 13.5 is 13:30 and 7.25 is 07:15.
    // After hours, "mm" gives minutes just as "nn" does.
    ExpectFormats({
        {"time hh:mm", "13.5", "13:30"},
        {"time hh:nn:ss", "7.25", "07:15:00"},
        {"time hh:nn", "9:05", "09:05"},
        {"date", "2024-1-5", "1/5/2024"},
        {"date", "5.3.2024", "3/5/2024"},
        {"date", "soon", ""},
    });
}

TEST(FormatByFormatString, DateNumbersReadTypedDatesInTheOrderOfTheDateFormat)
{
    ResetFormulaServices();
    struct Case {
        const char* form;
        const char* value;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"dd/mm/yyyy", "03/05/2024", "45415"},  // 3 May 2024
        {"m/d/yyyy", "03/05/2024", "45356"},    // 5 March 2024
        {"dd/mm/yyyy", "2024-03-05", "45356"}, {"dd.mm.yyyy", "3.5.2024", "45415"},
        {"dd/mm/yyyy", "soon", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " / " << c.value);
        // Must come before the formatting, since the form decides whether 03/05 is 3 May or 5
        // March. A date written year first reads the same under either order.
        SetShortDateForm(QString::fromLatin1(c.form));
        EXPECT_EQ(FormatByFormatString(QString::fromLatin1(c.value), QStringLiteral("date numb")),
                  QString::fromLatin1(c.out));
    }
    // The date form is a format setting of its own, so it is reset here, separately from the
    // formula services.
    vb::ResetFormatSettings();
}

TEST(FormatByFormatString, RandomElementOfAList)
{
    // The fixed draw makes the choice predictable: 0.7 times 3 elements is 2.1, cut down to index
    // 2, which is "c". With a single element 0.7 is cut to index 0.
    FormulaSeams().Random = [] { return 0.7; };
    ExpectFormats({{"rrec", "a b c", "c"}, {"rrec", "one", "one"}, {"rrec", "", ""}, {"rrec", "a  b", "b"}});
    ResetFormulaServices();
}

TEST(FormatByFormatString, RecordSetLists)
{
    // Record 3 has a name here, so its empty result below proves that RecordAvailable hides it,
    // not that the name is missing.
    std::map<int32_t, QString> names = {{1, "Ann"}, {2, "Bob"}, {3, "Hidden"}};
    TestFormulaHostCalls& s = TestHost();
    s.RecordAvailable = [](int32_t id) { return id == 1 || id == 2; };
    s.LoadRecord = [](int32_t id) {
        auto r = std::make_shared<RecordData>();
        r->ID = id;
        r->FormID = 5;
        return r;
    };
    s.FormIndex = [](int32_t) -> int16_t { return 0; };
    s.FieldIdOfName = [](int16_t, const QString& name) { return name == "name" ? 11 : -1; };
    // The formatter itself turns "_id" into field -7; through FieldIdOfName it would be -1 and
    // give no text. The lambda holds a reference to the local names map, so it must be gone before
    // this test returns.
    s.FieldText = [&](const RecordData* r, int32_t field, bool) {
        return field == 11 ? names[r->ID] : field == -7 ? QString::number(r->ID) : QString();
    };
    // The text after the last field separates records and is dropped at the end, so two names give
    // "Name: Ann, Name: Bob". Output follows the order of the id list. An odd number of pipes
    // returns an error message as the result, and a format without fields returns nothing.
    ExpectFormats({
        {"rset Name: |name|, ", "1 2", "Name: Ann, Name: Bob"},
        {"rset |name|", "1 2", "AnnBob"},
        {"rset |_id|=|name|;", "2 3 1", "2=Bob;1=Ann"},
        {"rset Name: |name", "1 2", "Error in format string. Incorrect number of |"},
        {"rset no fields", "1 2", ""},
        {"rset |NO_LAST|", "1 2", ""},
        {"rset |name|,|no_last|", "1 2", "Ann,Bob"},
        {"rset |name|", "3", ""},
    });
    ResetFormulaServices();
}

TEST(FormatEscape, RoundTripsAndDecodesTabs)
{
    // Covers the characters that have a meaning inside a format string, such as ";" and "^".
    // Escaping lets a marker contain them: "a:':b" stands for "a;b". A tab is left as it is when
    // escaping.
    const QString plain = QStringLiteral("a;b[c]d->e^f\tg");
    QString text = plain;
    FormatEscape(text, true);
    EXPECT_EQ(text, QStringLiteral("a:':b:{:c:}:d:>:e:/\\:f\tg"));
    FormatEscape(text, false);
    EXPECT_EQ(text, plain);
    // Tabs work one way only: ":>>:" decodes to a tab, though escaping does not produce it.
    QString tab = QStringLiteral("x:>>:y");
    FormatEscape(tab, false);
    EXPECT_EQ(tab, QStringLiteral("x\ty"));
}

// A negative count drops that many characters from the named side, so LEFT-2 turns "abcdef" into
// "cdef", while 0 leaves the text whole. Fractional counts round halves to even: 2.5 takes two
// characters, 3.5 takes four. LINE, WORD and SYMB count from 0, and an index past the end gives an
// empty text.
TEST(TextOperations, WorkedExamplesAndEdges)
{
    // REPO replaces the first match and REPM all of them, both ignoring case; without a search
    // text or an arrow the value stays as it is. Padding never shortens, so LZRO2 leaves "123"
    // alone.
    ExpectFormats({
        {"text LEFT-2", "abcdef", "cdef"},
        {"text RIGHT-2", "abcdef", "abcd"},
        {"text LEFT0", "abcdef", "abcdef"},
        {"text LEFT99", "abcdef", "abcdef"},
        {"text RIGHT2", "abcdef", "ef"},
        {"text l e f t 3", "abcdef", "abc"},
        {"text XYZ;UCASE", "ab", "AB"},
        {"text UCASE;LZRO3", "", "000"},
        {"text SIZE", "", ""},
        {"text SIZE", "abc", "3"},
        {"text LINE1", "a\r\nb", "b"},
        {"text LINE2", "a\r\nb", ""},
        {"text LINEN", "a\r\nb", "2"},
        {"text WORD1", "Hello, world!", "world"},
        {"text WORD2", "Hello, world!", ""},
        {"text SYMB0", "abc", "a"},
        {"text SYMB3", "abc", ""},
        {"text REPOa->x", "AaA", "xaA"},
        {"text REPMa->x", "AaA", "xxx"},
        {"text REPM->x", "AaA", "AaA"},
        {"text REPOa", "AaA", "AaA"},
        {"text REPMa->b->c", "aa", "bb"},
        {"text TRIMW", "one two three", "one two "},
        {"text TRIMS", "Done. More", "Done."},
        {"text TRIMBR", "\r\n\r\n", ""},
        {"text TRIMBR", "\r\na\r\nb\r\n", "a\r\nb"},
        {"text TRIM", "  a b  ", "a b"},
        {"text CAPI", "the big  dog", "The Big  dog"},
        {"text CAPI", "a   b", "A   B"},
        {"text LSTR*5", "42", "***42"},
        {"text FSTR-4", "ab", "ab--"},
        {"text LSTRx5", "42", "XXX42"},
        {"text LZRO2", "123", "123"},
        {"text LSPC4", "ab", "  ab"},
        {"text FSPC4;", "ab", "ab  "},
        {"text FLDR", "/a/b/c.txt", "/a/b/"},
        {"text FILE", "C:\\x\\y.doc", "y.doc"},
        {"text NOTAGS", "<b>bold</b> text", " bold text "},
        {"text MD5", "abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"text FROMa:':b", "xa;by", "y"},
        {"text LEFT2.5", "abcdef", "ab"},
        {"text LEFT3.5", "abcdef", "abcd"},
    });
}

TEST(TextOperations, CodeScramblesReversiblyAndRefusesNegativeKeys)
{
    // Applying the same key twice restores the text, so one operation serves both directions. The
    // key is taken modulo 255, which makes 255 act as 0 and change nothing, as a negative key does
    // too.
    const QString once = FormatByFormatString("Secret", "text CODE7");
    EXPECT_NE(once, "Secret");
    EXPECT_EQ(FormatByFormatString(once, "text CODE7"), "Secret");
    EXPECT_EQ(FormatByFormatString("Secret", "text CODE262"), once);  // 262 mod 255 = 7
    EXPECT_EQ(FormatByFormatString("Secret", "text CODE-7"), "Secret");
    EXPECT_EQ(FormatByFormatString("Secret", "text CODE255"), "Secret");
    // A text this long comes back unchanged, even with a key that alters short ones.
    EXPECT_EQ(FormatByFormatString(QString(40000, u'a'), "text CODE7"), QString(40000, u'a'));
}

// Digits fill the layout from the right, and its grouping repeats when the number is longer than
// the pattern. Zeros after the point fix the number of decimals; without them the value keeps its
// own, so 1234.5 under "### ###" stays "1 234.5".
TEST(NumberLayout, WorkedExamplesAndEdges)
{
    // NO_ZERO blanks a value of zero, including text that reads as zero, but keeps 0.5. In "#0,*"
    // the comma becomes the decimal mark and the star keeps the decimals as they are. A point
    // followed by "#" is a group mark, hence "12.34.56".
    ExpectFormats({
        {"math ### ###0.00", "1234567.891", "1 234 567.89"},
        {"math $ ### ###0.00 net", "5", "$ 5.00 net"},
        {"math ### ###", "1234.5", "1 234.5"},
        {"math ### ###0.00|NO_ZERO|", "0", ""},
        {"math #0,*", "7.25", "7,25"},
        {"math ### ###", "1000000", "1 000 000"},
        {"math ### ###", "1000001", "1 000 001"},
        {"math ##.##", "123456", "12.34.56"},
        {"math ### ###0.00", "-3.5", "-3.50"},
        {"math ### ###0.00", "0.004", "0.00"},
        {"math #0000", "42", "0042"},
        {"math #|NO_ZERO|", "abc", ""},
        {"math #|no_zero|", "0.5", "0.5"},
        {"math #", "12", "12"},
        {"math #", "12.30", "12.30"},
        {"math Sum: ### ###.00 EUR", "5", "Sum: 05 EUR"},
        {"math Sum: ### ##0.00 EUR", "5", "Sum: 5.00 EUR"},
        {"math ### ###0.00", "1,5", "1.50"},
        // Without "#" the integer digits still show.
        {"math 0.00", "12.5", "12.50"},
        // A tail that is exactly one line break counts as not set.
        {"math #0.00[BR]", "1", "1.00"},
    });
}

// Decision: a fraction that rounds to a whole unit carries into the integer part.
TEST(NumberLayout, DecimalsCarryIntoTheIntegerPart)
{
    // The carry has to happen before the digits are grouped: 999.999 becomes 1000.00, which gains
    // a fourth integer digit and so a separator. For a negative value it moves away from zero, so
    // -0.96 gives "-1.0".
    ExpectFormats({
        {"math ### ###0.00", "1.999", "2.00"},
        {"math ### ###0.00", "2.999", "3.00"},
        {"math ### ###0.00", "999.999", "1 000.00"},
        {"math ### ###0.0", "-0.96", "-1.0"},
    });
}

}  // namespace
