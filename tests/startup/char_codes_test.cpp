#include "platform/vb/vb_error.h"
#include "startup/char_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(FindInSemicolonList, PositionIgnoringCase)
{
    EXPECT_EQ(FindInSemicolonList("Sin;COS;tan", "cos"), 1);
    EXPECT_EQ(FindInSemicolonList("Sin;COS;tan", "TAN"), 2);
    EXPECT_EQ(FindInSemicolonList("Sin;COS;tan", "exp"), -1);
    EXPECT_EQ(FindInSemicolonList("", ""), -1);
    EXPECT_EQ(FindInSemicolonList("a;;b", ""), 1);
}

TEST(CharCodes, RoundTrips)
{
    EXPECT_EQ(EncodeCharCodes("abc"), "97:98:99");
    EXPECT_EQ(DecodeCharCodes("97:98:99"), "abc");
    EXPECT_EQ(EncodeCharCodes(""), "");
    EXPECT_EQ(DecodeCharCodes(""), "");
    EXPECT_EQ(EncodeCharCodes(QString::fromUtf8("\xe2\x82\xac")), "128");         // the euro's ANSI byte
    QString tricky = QString::fromUtf8("a:b;c=d \xc3\xa9\xe2\x82\xac \xd0\x96");  // Cyrillic too
    tricky += QChar(7);
    tricky += QChar(6);
    tricky += QChar(0);
    const QString codes = EncodeCharCodes(tricky);
    EXPECT_FALSE(codes.contains(QChar(7)));
    EXPECT_FALSE(codes.contains(';'));
    EXPECT_EQ(DecodeCharCodes(codes), tricky);
}

TEST(CharCodes, DecodeReadsLeadingNumbers)
{
    EXPECT_EQ(DecodeCharCodes("65x:66.4:x"), QString("AB") + QChar(0));
    EXPECT_EQ(DecodeCharCodes(":"), QString(2, QChar(0)));
}

TEST(CharCodes, DecodeOutOfRangeIsAnError)
{
    for (const char* bad : {"-1", "65536", "97:70000", "1E999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DecodeCharCodes(bad), vb::VbError);
    }
}

TEST(AddToLists, FillsSlotsAndCounts)
{
    QStringList names(2), ids(2), extras(2);
    int32_t count = 0;
    AddToLists(names, ids, extras, count, "a", "1", "x");
    AddToLists(names, ids, extras, count, "b", "2", "y");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, QStringList({"a", "b"}));
    EXPECT_EQ(ids.at(1), "2");
    EXPECT_EQ(extras.at(0), "x");
    EXPECT_THROW(AddToLists(names, ids, extras, count, "c", "3", "z"), vb::VbError);
    EXPECT_EQ(count, 2);
}

}  // namespace
