// The statistics page's verdict and size text, and the structure report's escaping.
#include "windows/dialogs/database/database_statistics.h"

#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class DatabaseStatisticsTest : public ::testing::Test {
protected:
    // Verdicts are compared with entries of the text table, so the table has to be loaded before
    // each test. It is emptied again so that other tests do not inherit it.
    void SetUp() override { LoadEnglishTexts(); }
    void TearDown() override { ResetTextTable(); }
};

TEST_F(DatabaseStatisticsTest, TheVerdictAsksForOptimisingOnlyWithAsMuchFreeAsUsed)
{
    struct Case {
        const char* name;
        int32_t slotCount;
        int64_t inUse, freeFirst, freeSecond;
        int verdict;
    };
    // Verdict 2 appears with 100 slots, 40 in use and 40 free of the second kind. One free slot
    // fewer gives 1, and so do 50 free of the first kind, which do not count. With none in use the
    // comparison 10 >= 0 would hold, yet the verdict stays 1.
    const Case cases[] = {
        {"under 100 slots, however free", 99, 1, 500, 500, 1},
        {"40 in use, 40 free", 100, 40, 0, 40, 2},
        {"40 in use, 39 free", 100, 40, 0, 39, 1},
        {"40 in use, 50 of the first kind", 100, 40, 50, 0, 1},
        {"none in use", 500, 0, 0, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatCounts counts;
        counts.Slots = c.slotCount;
        counts.InUse = c.inUse;
        counts.FreeFirst = c.freeFirst;
        counts.FreeSecond = c.freeSecond;
        EXPECT_EQ(StatVerdict(counts), GetText(432, c.verdict));
    }
}

TEST_F(DatabaseStatisticsTest, KilobytesAreCutToOneDecimal)
{
    // 1525 / 1024 is about 1.489, which rounding to one decimal would turn into 1.5, so this case
    // shows that the rest is cut off. Whole values carry no decimal, and the last size, 2 to the
    // power of 33, does not fit in 32 bits.
    const std::pair<double, const char*> cases[] = {{1500, "1.4"},     {1525, "1.4"},
                                                    {1024, "1"},       {0, "0"},
                                                    {1048576, "1024"}, {4294967296.0 * 2, "8388608"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(KilobyteText(bytes), QLatin1String(text)) << bytes;
}

TEST_F(DatabaseStatisticsTest, TheReportShowsNamesAsText)
{
    // The ampersand has to be escaped before the other characters or in the same pass. Done last,
    // it would turn "&lt;" into "&amp;lt;".
    EXPECT_EQ(HtmlEscaped(QStringLiteral("<b>Tom & \"Jerry\"'s</b>")),
              QStringLiteral("&lt;b&gt;Tom &amp; &quot;Jerry&quot;&#39;s&lt;/b&gt;"));
    EXPECT_EQ(HtmlEscaped(QStringLiteral("plain")), QStringLiteral("plain"));
    // An ending of html or htm is kept as typed, capitals included. Any other ending stays and
    // ".html" is added behind it.
    const std::pair<const char*, const char*> names[] = {{"stat.html", "stat.html"},
                                                         {"stat.HTM", "stat.HTM"},
                                                         {"stat", "stat.html"},
                                                         {"stat.txt", "stat.txt.html"}};
    for (const auto& [given, used] : names)
        EXPECT_EQ(ReportFilePath(QLatin1String(given)), QLatin1String(used)) << given;
}

TEST_F(DatabaseStatisticsTest, ElementTagsAreCountedByKind)
{
    // Seven tags go in and the three counters add up to four, so not every tag counts as a record,
    // folder or stored file. The values all fit a signed 32-bit integer, so the cast leaves them
    // unchanged.
    StatCounts c;
    for (uint32_t tag :
         {0x30000001u, 0x30000003u, 0x40000002u, 0x50000001u, 0x50000002u, 0x10000016u, 0x20000001u})
        CountElementTag(c, static_cast<int32_t>(tag));
    EXPECT_EQ(c.Records, 2);
    EXPECT_EQ(c.Folders, 1);
    EXPECT_EQ(c.StoredFiles, 1);
}

}  // namespace
