/*
 * Checks how a text sample's field separator is guessed from candidates and how the sample's first
 * record is cut into columns. Small tables cover ties, empty input and missing separators, and
 * larger samples check that counts and lengths hold beyond 16 bits. For columns the two steps are
 * chained: FirstSampleRecord cuts off the record and SampleColumns splits what it returns.
 */
#include "exchange/text_import_sample.h"

#include <gtest/gtest.h>

namespace {

// The order matters: on equal counts the earlier entry wins, so the comma is the answer for a
// sample without any separator.
const QStringList kCandidates{QStringLiteral(","), QStringLiteral(";"), QStringLiteral("."),
                              QStringLiteral("\t")};

// "a;b;c", a line break and "1;2;3" hold four semicolons and no other candidate, so the semicolon
// wins. "a,b;c" holds one comma and one semicolon, and the comma wins by its place in the list.
// Only an empty candidate list falls back to the semicolon, even where the sample has a comma.
TEST(TextImportSample, TheSeparatorFoundMostOftenIsGuessedTheEarlierWinningATie)
{
    const struct {
        const char* name;
        QString sample;
        QStringList candidates;
        QString guessed;
    } cases[] = {
        {"semicolons", QStringLiteral("a;b;c\r\n1;2;3"), kCandidates, QStringLiteral(";")},
        {"a tie goes to the earlier", QStringLiteral("a,b;c"), kCandidates, QStringLiteral(",")},
        {"none at all gives the first", QStringLiteral("abc"), kCandidates, QStringLiteral(",")},
        {"tabs", QStringLiteral("a\tb\tc,d"), kCandidates, QStringLiteral("\t")},
        {"no candidates keep the semicolon", QStringLiteral("a,b"), QStringList(), QStringLiteral(";")},
        {"an empty sample gives the first", QString(), kCandidates, QStringLiteral(",")},
        // Overlapping occurrences count: "aaa" holds "aa" twice, against one "|".
        {"overlapping",
         QStringLiteral("aaa|bbb"),
         {QStringLiteral("aa"), QStringLiteral("|")},
         QStringLiteral("aa")},
        {"case exact",
         QStringLiteral("xXx"),
         {QStringLiteral("X"), QStringLiteral("x")},
         QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GuessFieldSeparator(c.sample, c.candidates), c.guessed);
    }
}

// Counted in 16 bits, 40,000 semicolons would read as fewer than 30,000 commas.
TEST(TextImportSample, ALongSampleComparesItsTrueCounts)
{
    // As a signed 16-bit number 40,000 would turn into -25,536, while 30,000 still fits.
    const QString sample = QString(40000, u';') + QString(30000, u',');
    EXPECT_EQ(CountSeparator(sample, QStringLiteral(";")), 40000);
    EXPECT_EQ(GuessFieldSeparator(sample, kCandidates), QStringLiteral(";"));
}

TEST(TextImportSample, TheFirstRecordIsCutIntoItsColumns)
{
    const QString crlf = QStringLiteral("\r\n");
    // With several set to false the record separator is ignored, so "a;b", a line break and "c"
    // form one record whose second column keeps the break. An empty record separator has the same
    // effect.
    const struct {
        const char* name;
        QString sample;
        QString recordSeparator;
        bool several;
        QString fieldSeparator;
        QStringList columns;
    } cases[] = {
        {"the first line only",
         QStringLiteral("a;b;c\r\n1;2;3"),
         crlf,
         true,
         QStringLiteral(";"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"one record takes the whole sample",
         QStringLiteral("a;b\r\nc"),
         crlf,
         false,
         QStringLiteral(";"),
         {QStringLiteral("a"), QStringLiteral("b\r\nc")}},
        {"empty columns stay",
         QStringLiteral(";x;"),
         crlf,
         true,
         QStringLiteral(";"),
         {QString(), QStringLiteral("x"), QString()}},
        {"no field separator, one column",
         QStringLiteral("abc"),
         crlf,
         true,
         QString(),
         {QStringLiteral("abc")}},
        {"no record separator, the whole sample",
         QStringLiteral("a,b\r\nc"),
         QString(),
         true,
         QStringLiteral(","),
         {QStringLiteral("a"), QStringLiteral("b\r\nc")}},
        {"a sample that starts with a separator has no columns",
         QStringLiteral("\r\na,b"),
         crlf,
         true,
         QStringLiteral(","),
         {}},
        {"a separator cut in two is no separator",
         QStringLiteral("a\rb\nc"),
         crlf,
         true,
         QStringLiteral(","),
         {QStringLiteral("a\rb\nc")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty first record gives no columns at all, whereas ";x;" gives three, the outer two
        // empty. The record separator has to match as a whole: a lone "\r" or "\n" does not end
        // the record.
        EXPECT_EQ(SampleColumns(FirstSampleRecord(c.sample, c.recordSeparator, c.several), c.fieldSeparator),
                  c.columns);
    }
}

}  // namespace

namespace {

// Outside samples of any size: one huge line, a million columns, only separators.
TEST(TextImportSample, HugeSamplesAreCutWhole)
{
    // Without any separator the whole line is the record, and as all candidates count zero the
    // first one is guessed.
    const QString line = QString(2000000, u'x');
    EXPECT_EQ(FirstSampleRecord(line, QStringLiteral("\r\n"), true), line);
    EXPECT_EQ(GuessFieldSeparator(line, kCandidates), QStringLiteral(","));
    const QString commas(1000000, u',');
    // A million commas enclose 1,000,001 empty columns, so none may be dropped, not even the last.
    EXPECT_EQ(SampleColumns(commas, QStringLiteral(",")).size(), 1000001);
    EXPECT_EQ(GuessFieldSeparator(commas + QStringLiteral(";;"), kCandidates), QStringLiteral(","));
}

}  // namespace
