#include "common/wildcard.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_text.h"

#include <vector>

namespace {

constexpr int kStarRunMax = 32000;

// A pattern is alternating runs: literal text, or wildcards with a minimum length (the "?"
// count) and a maximum (the minimum, or kStarRunMax when the run holds a "*").
struct WildcardPart {
    bool literal = false;
    QString text;
    int min = 0;
    bool star = false;
};

std::vector<WildcardPart> CompilePattern(const QString& pattern)
{
    std::vector<WildcardPart> parts;
    for (QChar c : pattern) {
        const bool wild = c == QLatin1Char('?') || c == QLatin1Char('*');
        if (parts.empty() || parts.back().literal == wild) {
            parts.emplace_back();
            parts.back().literal = !wild;
        }
        WildcardPart& p = parts.back();
        if (!wild)
            p.text.append(c);
        else if (c == QLatin1Char('?'))
            ++p.min;
        else
            p.star = true;
    }
    return parts;
}

}  // namespace

bool MatchWildcard(const QString& text, const QString& pattern, bool blankMatchesAll)
{
    if (text == pattern)
        return true;
    if (blankMatchesAll && vb::Trim(pattern).isEmpty())
        return true;
    if (pattern.isEmpty())
        return false;
    const std::vector<WildcardPart> parts = CompilePattern(pattern);
    const qsizetype n = text.size();
    // reach[p]: the parts so far can end with p characters of the text consumed. Walking every
    // reachable position at once tries every way a wildcard run could stretch (also a literal
    // that first occurs inside the characters a "?" must cover), without backtracking.
    std::vector<char> reach(n + 1, 0), next(n + 1, 0);
    reach[0] = 1;
    for (const WildcardPart& part : parts) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        if (part.literal) {
            const QStringView lit(part.text);
            for (qsizetype p = 0; p + lit.size() <= n; ++p) {
                if (reach[p] && QStringView(text).sliced(p, lit.size()) == lit) {
                    next[p + lit.size()] = 1;
                    any = true;
                }
            }
        } else {
            const qsizetype max = part.star ? qsizetype(kStarRunMax) : qsizetype(part.min);
            // Marks [p + min, p + max] for every reachable p with a running count of open ranges.
            std::vector<int> delta(n + 2, 0);
            for (qsizetype p = 0; p <= n; ++p) {
                if (!reach[p] || p + part.min > n)
                    continue;
                delta[p + part.min] += 1;
                const qsizetype end = std::min<qsizetype>(n, p + max);
                delta[end + 1] -= 1;
            }
            int open = 0;
            for (qsizetype p = 0; p <= n; ++p) {
                open += delta[p];
                if (open > 0) {
                    next[p] = 1;
                    any = true;
                }
            }
        }
        if (!any)
            return false;
        reach.swap(next);
    }
    return reach[n] != 0;
}

bool MatchWildcard(const QString& text, const QString& pattern, int32_t& position, int32_t& partIndex,
                   bool& blankMatchesAll)
{
    if (position == -1) {
        position = 1;
        partIndex = 0;
    }
    return MatchWildcard(text, pattern, blankMatchesAll);
}
