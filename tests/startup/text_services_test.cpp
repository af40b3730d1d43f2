#include "platform/vb/vb_error.h"
#include "startup/text_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RegExpMatch, FirstGroupOrWholeMatch)
{
    const struct {
        const char* text;
        const char* pattern;
        const char* out;
    } cases[] = {
        {"abc123", "[0-9]+", "1"},  // a match without groups
        {"abc123", "([a-z]+)([0-9]+)", "abc"},
        {"abc123", "x", ""},
        {"ABC123", "^(abc)", "ABC"},     // letter case ignored
        {"one\ntwo", "^t(w)o$", "w"},    // "^" and "$" at every line
        {"a1 b2", "[a-z]([0-9])", "1"},  // the first match only
        {"ab", "(x)?b", ""},             // a group that took no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(RegExpMatch(c.text, c.pattern), c.out);
    }
    EXPECT_THROW(RegExpMatch("abc", "(unclosed"), vb::VbError);
}

// A pattern that backtracks without end stops at the match limit instead of running on or
// overflowing the stack.
TEST(RegExpMatch, RunawayPatternStopsWithAnError)
{
    const QString text = QString(40, QLatin1Char('a')) + QLatin1Char('!');
    EXPECT_THROW(RegExpMatch(text, "^(a+)+$"), vb::VbError);
    const QString lines = QString(200000, QLatin1Char('x'));
    EXPECT_EQ(RegExpMatch(lines, "(x+)$"), lines);
}

class FreeFileName : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Touch(const QString& name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(FreeFileName, CountsUpBeforeTheExtension)
{
    const QString report = dir.filePath("Report.txt");
    EXPECT_EQ(MakeFreeFileName(report), report);  // nothing there yet
    Touch("Report.txt");
    EXPECT_EQ(MakeFreeFileName(report), dir.filePath("Report1.txt"));
    Touch("Report1.txt");
    EXPECT_EQ(MakeFreeFileName(report), dir.filePath("Report2.txt"));
    Touch("Report7.txt");
    EXPECT_EQ(MakeFreeFileName(dir.filePath("Report7.txt")), dir.filePath("Report2.txt"));
    Touch("b");
    EXPECT_EQ(MakeFreeFileName(dir.filePath("b")), dir.filePath("b1"));
}

TEST_F(FreeFileName, DotInAFolderNameIsNoExtension)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("v1.2"));
    Touch("v1.2/notes");
    EXPECT_EQ(MakeFreeFileName(dir.filePath("v1.2/notes")), dir.filePath("v1.2/notes1"));
    Touch("v1.2/7");
    // A name of digits only keeps nothing but its folder.
    EXPECT_EQ(MakeFreeFileName(dir.filePath("v1.2/7")), dir.filePath("v1.2/1"));
}

}  // namespace
