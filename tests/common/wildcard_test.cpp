#include "common/wildcard.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MatchWildcard, Patterns)
{
    const struct {
        const char* text;
        const char* pattern;
        bool blankAll;
        bool match;
    } cases[] = {
        {"report.txt", "*.txt", false, true},
        {"report.TXT", "*.txt", false, false},  // case counts
        {".txt", "*.txt", false, true},
        {"a", "?", false, true},
        {"", "?", false, false},
        {"ab", "?", false, false},
        {"a", "a*", false, true},
        {"abc", "a*", false, true},
        {"ab", "a?", false, true},
        {"a", "a?", false, false},
        {"abc", "a?", false, false},
        {"", "*", false, true},
        {"", "**", false, true},
        {"", "?*", false, false},
        {"aXbYc", "a*b*c", false, true},
        {"abc", "a*b*c", false, true},
        {"acb", "a*b*c", false, false},
        {"a*b", "a*b", false, true},  // equal texts match whatever the pattern holds
        {"?", "?", false, true},
        {"x", "", false, false},
        {"", "", false, true},
        {"anything", "", true, true},
        {"anything", "  ", true, true},
        {"anything", "  ", false, false},
        {"  ", "  ", false, true},
        {"x", "\t", true, false},     // only blanks make a blank pattern
        {"a|b", "a|b", false, true},  // "|" is an ordinary character
        {"a", "a|b", false, false},
        {"abb", "a?b", false, true},  // the "b" that the "?" covers is passed over
        {"axb", "a?b", false, true},
        {"ab", "a?b", false, false},
        {"abab", "*ab", false, true},  // the literal's last occurrence is the one
        {"aab", "a*?b", false, true},
        {"ab", "a*?b", false, false},
        {"abcabd", "a*d", false, true},
        {"abcabd", "a*c", false, false},
        {"xyz", "x??", false, true},
        {"xyz", "x???", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" ~ \"" << c.pattern << '"');
        EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.blankAll), c.match);
    }
}

TEST(MatchWildcard, OriginalCallingForm)
{
    int32_t pos = -1, part = -1;
    bool blankAll = true;
    EXPECT_TRUE(MatchWildcard("notes.txt", "*.txt", pos, part, blankAll));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(part, 0);
    pos = part = -1;
    EXPECT_TRUE(MatchWildcard("x", " ", pos, part, blankAll));
}

TEST(MatchWildcard, StarCoversUpTo32000Characters)
{
    EXPECT_TRUE(MatchWildcard(QString(32000, 'x'), "*"));
    EXPECT_FALSE(MatchWildcard(QString(32001, 'x'), "*"));
    EXPECT_TRUE(MatchWildcard("a" + QString(32000, 'x') + "b", "a*b"));
}

TEST(MatchWildcard, PatternsOfAnyNumberOfRuns)
{
    // 130 runs: letters and "?" alternating 65 times.
    QString pattern, text, wrong;
    for (int i = 0; i < 65; ++i) {
        pattern += QChar('a' + i % 26) + QString("?");
        text += QChar('a' + i % 26) + QString("-");
        wrong += QChar('a' + (i + 1) % 26) + QString("-");
    }
    EXPECT_TRUE(MatchWildcard(text, pattern));
    EXPECT_FALSE(MatchWildcard(wrong, pattern));
    // Many stars over a text full of near misses stays quick: no backtracking blow-up.
    QString stars;
    for (int i = 0; i < 40; ++i)
        stars += "*a";
    EXPECT_FALSE(MatchWildcard(QString(5000, 'a') + "b", stars + "*c"));
    EXPECT_TRUE(MatchWildcard(QString(5000, 'a'), stars));
}

// Plain glob matching: "*" takes any run of characters, "?" exactly one, others themselves.
bool GlobMatches(const QString& text, const QString& pattern)
{
    std::vector<bool> reach(text.size() + 1, false);
    reach[0] = true;
    for (QChar p : pattern) {
        std::vector<bool> next(text.size() + 1, false);
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (!reach[i])
                continue;
            if (p == QLatin1Char('*')) {
                for (qsizetype j = i; j <= text.size(); ++j)
                    next[j] = true;
                break;
            }
            if (i < text.size() && (p == QLatin1Char('?') || p == text[i]))
                next[i + 1] = true;
        }
        reach = std::move(next);
    }
    return reach[text.size()];
}

QStringList AllStrings(const QString& alphabet, int maxLength)
{
    QStringList all{QString()};
    for (int len = 1; len <= maxLength; ++len)
        for (const QString& s : QStringList(all))
            if (s.size() == len - 1)
                for (QChar c : alphabet)
                    all.append(s + c);
    return all;
}

// Every pattern over two letters and both wildcards, against every text over the two letters
// (and the wildcard characters themselves, which a text may hold): the match is plain glob
// matching, except that a text equal to its pattern always matches.
TEST(MatchWildcard, AgreesWithGlobMatchingOnEveryShortPattern)
{
    const QStringList patterns = AllStrings("ab*?", 5);
    const QStringList texts = AllStrings("ab*", 5);
    for (const QString& pattern : patterns) {
        for (const QString& text : texts) {
            const bool want = text == pattern || (!pattern.isEmpty() && GlobMatches(text, pattern)) ||
                              (pattern.isEmpty() && text.isEmpty());
            ASSERT_EQ(MatchWildcard(text, pattern), want)
                << '"' << text.toStdString() << "\" ~ \"" << pattern.toStdString() << '"';
        }
    }
}

}  // namespace
