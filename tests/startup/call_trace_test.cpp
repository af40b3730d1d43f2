#include "startup/call_trace.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class CallTraceTest : public ::testing::Test {
protected:
    QString shownError, shownReport;
    bool ignore = true;
    int ended = 0;
    void SetUp() override
    {
        InitTrace();
        ErrorReportCalls().ShowErrorWindow = [this](const QString& error, const QString& report) {
            shownError = error;
            shownReport = report;
            return ignore;
        };
        ErrorReportCalls().EndNow = [this] { ++ended; };
    }
    void TearDown() override
    {
        ResetCallTrace();
        ResetErrorReportHooks();
        ResetTextTable();
    }
    // The trace entries of the report, after its "Stack:" part.
    static QStringList Entries(const QString& report)
    {
        QStringList lines = report.split(QStringLiteral("\r\n"));
        const int blank = static_cast<int>(lines.indexOf(QString(), 5));
        return lines.mid(blank + 1);
    }
};

TEST_F(CallTraceTest, StampsCarryTheMillisecondsPlusAThousand)
{
    const QString stamp = TraceStamp();
    const QString ms = stamp.section(QLatin1Char(' '), -1);
    ASSERT_EQ(ms.size(), 4);
    EXPECT_GE(ms.toInt(), 1000);
    EXPECT_LE(ms.toInt(), 1999);
}

TEST_F(CallTraceTest, BeforeTheRingWrapsTheReportListsWhatWasWrittenInOrder)
{
    TraceEnter(QStringLiteral("A"), QStringLiteral("1"));
    TraceEnter(QStringLiteral("B"), QString());
    HandleError(QStringLiteral("B"), QStringLiteral("x"), 12, 13, QStringLiteral("Type mismatch"));
    EXPECT_EQ(shownError, QStringLiteral("Number: 13, Desc: Type mismatch"));
    const QStringList entries = Entries(shownReport);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral(" B A (1)")));
    EXPECT_TRUE(entries[2].endsWith(QStringLiteral(" X B (x)")));
    EXPECT_EQ(entries[3], QStringLiteral("Line: 12, Error #13 -  Type mismatch"));
    EXPECT_TRUE(shownReport.contains(QStringLiteral("Stack: \r\nA\r\nB\r\n")));
    EXPECT_EQ(CallTrace().CallPath, QStringLiteral(" A "));  // the failed procedure left it
}

TEST_F(CallTraceTest, AfterTheRingWrapsTheReportHoldsTheLast1024Entries)
{
    // 1028 entries and the two of the error: 1030 written, the first six overwritten.
    for (int i = 0; i < 1028; ++i)
        TraceLeave(QStringLiteral("P") + QString::number(i), i);
    HandleError(QStringLiteral("Q"), QString(), 1, 5, QStringLiteral("d"));
    EXPECT_TRUE(CallTrace().TraceWrapped);
    const QStringList entries = Entries(shownReport);
    ASSERT_EQ(entries.size(), 1024);
    EXPECT_TRUE(entries.front().contains(QStringLiteral(" E P6, ExTime = 6ms.")));
    EXPECT_EQ(entries.back(), QStringLiteral("Line: 1, Error #5 -  d"));
}

TEST_F(CallTraceTest, RecursionStandsTwiceAndLeavingRemovesTheFirst)
{
    TraceEnter(QStringLiteral("Walk"), QString());
    TraceEnter(QStringLiteral("Other"), QString());
    TraceEnter(QStringLiteral("walk"), QString());
    TraceLeave(QStringLiteral("WALK"), 1);
    EXPECT_EQ(CallTrace().CallPath, QStringLiteral(" Other  walk "));
}

TEST_F(CallTraceTest, IgnoredErrorsAreCountedAndACloseEndsAtOnce)
{
    HandleError(QStringLiteral("A"), QString(), 1, 1, QStringLiteral("first"));
    EXPECT_EQ(CallTrace().IgnoredErrors, 1);
    HandleError(QStringLiteral("A"), QString(), 1, 1, QStringLiteral("second"));
    EXPECT_TRUE(shownReport.contains(QStringLiteral("Ignored errors: 1\r\n")));
    EXPECT_EQ(ended, 0);
    ignore = false;
    HandleError(QStringLiteral("A"), QString(), 1, 1, QStringLiteral("third"));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(CallTrace().IgnoredErrors, 2);
}

TEST_F(CallTraceTest, ReplaceInPlaceGoesOnBehindEachReplacement)
{
    struct Case {
        const char *text, *sought, *replacement;
        bool onlyFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"aAa", "a", "aa", false, "aaaaaa"},
        {"aAa", "A", "b", true, "bAa"},
        {"abc", "", "x", false, "abc"},
        {"Hello hello", "HELLO", "bye", false, "bye bye"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        ReplaceInPlace(text, QString::fromLatin1(c.sought), QString::fromLatin1(c.replacement), c.onlyFirst);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST_F(CallTraceTest, TheReportTravelsAsOneUrlEncodedFormField)
{
    EXPECT_EQ(ErrorReportBody(QStringLiteral("a&b=c+d e\r\n")),
              QByteArray("logtext=a%26b%3Dc%2Bd+e%0D%0A\r\n\r\n"));
}

// Without a reply the user is told that the report was not sent, never thanked; only an
// https address receives a report.
TEST_F(CallTraceTest, AReportWithoutAnswerIsNotCalledSent)
{
    LoadEnglishTexts();
    EXPECT_EQ(ErrorReportResultText(false, QString()), GetText(1470, 1));
    EXPECT_FALSE(ErrorReportResultText(false, QString()).startsWith(GetText(1470, 0)));
    EXPECT_EQ(ErrorReportResultText(true, QStringLiteral("ok")), GetText(1470, 0) + QStringLiteral("ok"));
    for (const auto& [address, accepted] :
         std::vector<std::pair<QString, bool>>{{QStringLiteral("https://reports.example/err"), true},
                                               {QStringLiteral("HTTPS://reports.example/err"), true},
                                               {QStringLiteral("http://reports.example/err"), false},
                                               {QStringLiteral("https://"), false},
                                               {QString(), false},
                                               {QStringLiteral("ftp://reports.example"), false}})
        EXPECT_EQ(IsErrorReportAddress(address), accepted) << address.toStdString();
}

}  // namespace
