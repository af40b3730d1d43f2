/*
 * Implements 1-based text functions on top of QString's 0-based code units: arguments are checked
 * first, then positions go down by one on the way in and up by one on the way out. Text mode takes
 * two routes: searches hand Qt a case-insensitive flag, while StrComp and the bracket ranges of
 * Like go through the collation keys of Collate. Like parses its pattern into tokens before it
 * walks the text. The functions keep no state between calls, and MidAssign is the one that alters
 * its caller's string.
 */
#include "platform/vb/vb_text.h"

#include <algorithm>
#include <vector>

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_error.h"

namespace vb {

namespace {

// Text comparison folds case one code unit at a time, so positions in the
// folded text are positions in the original.
QString Fold(const QString& s)
{
    QString out(s.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < s.size(); ++i)
        d[i] = s[i].toCaseFolded();
    return out;
}

// Must fold exactly as Fold does, because Like compares pattern literals folded here with text
// folded there.
QChar FoldChar(QChar c)
{
    return c.toCaseFolded();
}

// Text comparison orders as a locale's collation does: by the base letters first, case
// ignored, and by the accents only where the base letters are the same ("À" sorts
// between "A" and "B"). Equal texts stay those that differ in case only.
struct CollationKeys {
    QString primary;
    QString secondary;  // each base letter's accents, then a separator
};

// Splits s into two keys that CollatedCompare reads in turn. "À" decomposes to A and a combining
// grave, giving primary "a" and secondary grave plus separator; plain "A" gives the same primary
// and a lone separator, so it sorts first.
CollationKeys Collate(const QString& s)
{
    CollationKeys k;
    k.primary.reserve(s.size());
    k.secondary.reserve(s.size());
    const QChar separator(u'\x01');
    auto add = [&](QChar c) {
        if (c.isMark()) {
            // The mark belongs to the letter before it, so that letter's closing separator is
            // taken off and put back after the mark. A mark at the very start has no separator to
            // remove.
            if (!k.secondary.isEmpty())
                k.secondary.chop(1);
            k.secondary += c;
            k.secondary += separator;
            return;
        }
        k.primary += c.toCaseFolded();
        k.secondary += separator;
    };
    for (const QChar c : s) {
        // ASCII has no decomposition, and characters without a canonical one are kept whole, so
        // the costlier normalization runs only where it can split off accents.
        if (c.unicode() < 0x80 || c.decompositionTag() != QChar::Canonical) {
            add(c);
            continue;
        }
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
            add(d);
    }
    return k;
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CollatedCompare(const QString& a, const QString& b)
{
    const CollationKeys ka = Collate(a), kb = Collate(b);
    const int primary = QString::compare(ka.primary, kb.primary, Qt::CaseSensitive);
    if (primary != 0)
        return Sign(primary);
    // Reached only when the letters agree: "Àb" against "Ac" is already settled by b before c,
    // whatever the accents.
    return Sign(QString::compare(ka.secondary, kb.secondary, Qt::CaseSensitive));
}

// Qt folds case one character at a time too, so positions stay the original's.
Qt::CaseSensitivity Sensitivity(CompareMethod compare)
{
    return compare == CompareMethod::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Callers rely on the raise leaving the function, since they pass the length on to Qt straight
// after, where a negative one can have its own meaning.
void RequireNonNegative(int n)
{
    if (n < 0)
        RaiseError(kErrInvalidCall);
}

}  // namespace

int Len(const QString& s)
{
    return static_cast<int>(s.size());
}

QString Mid(const QString& s, int start)
{
    if (start < 1)
        RaiseError(kErrInvalidCall);
    if (start > s.size())
        return QString();
    return s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1)
        RaiseError(kErrInvalidCall);
    RequireNonNegative(length);
    if (start > s.size())
        return QString();
    return s.mid(start - 1, length);
}

// Copies as many characters as the smallest of length, the replacement and the room left. With
// target "abcdef", start 5 and replacement "XYZ", the room is 6 - 4 = 2, so the result is
// "abcdXY". Unlike Mid, a start past the end raises an error.
void MidAssign(QString& target, int start, int length, const QString& replacement)
{
    if (start < 1 || start > target.size())
        RaiseError(kErrInvalidCall);
    RequireNonNegative(length);
    const qsizetype room = target.size() - (start - 1);
    const qsizetype n = std::min<qsizetype>({static_cast<qsizetype>(length), replacement.size(), room});
    for (qsizetype i = 0; i < n; ++i)
        target[start - 1 + i] = replacement[i];
}

void MidAssign(QString& target, int start, const QString& replacement)
{
    MidAssign(target, start, static_cast<int>(replacement.size()), replacement);
}

QString Left(const QString& s, int length)
{
    RequireNonNegative(length);
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    RequireNonNegative(length);
    return s.right(length);
}

int InStr(const QString& haystack, const QString& needle)
{
    return InStr(1, haystack, needle, CompareMethod::Binary);
}

int InStr(int start, const QString& haystack, const QString& needle, CompareMethod compare)
{
    if (start < 1)
        RaiseError(kErrInvalidCall);
    if (haystack.isEmpty())
        return 0;
    // One past the end is still a valid place for an empty needle: InStr(4, "abc", "") gives 4,
    // while start 5 gives 0.
    if (start > haystack.size())
        return (needle.isEmpty() && start == haystack.size() + 1) ? start : 0;
    if (needle.isEmpty())
        return start;
    // The added 1 makes the position 1-based and also turns Qt's -1 for no match into 0.
    return static_cast<int>(haystack.indexOf(needle, start - 1, Sensitivity(compare)) + 1);
}

int InStrRev(const QString& haystack, const QString& needle, int start, CompareMethod compare)
{
    if (start == 0 || start < -1)
        RaiseError(kErrInvalidCall);
    if (haystack.isEmpty())
        return 0;
    if (start == -1)
        start = static_cast<int>(haystack.size());
    if (start > haystack.size())
        return 0;
    if (needle.isEmpty())
        return start;
    // Turns the limit on the match's end into the highest index where it may begin. For "bc" in
    // "abcabc" with start 5, last is 3, so the match at index 4 is passed over and the one at
    // index 1 gives 2.
    const qsizetype last = start - needle.size();  // the match must end at or before start
    // Has to be caught here, because lastIndexOf takes a negative index as counted from the end
    // and would search text beyond start.
    if (last < 0)
        return 0;
    return static_cast<int>(haystack.lastIndexOf(needle, last, Sensitivity(compare)) + 1);
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

// Builds the result from the stretches between matches. The search resumes after each match in the
// source text, so replacements are not searched again and matches don't overlap: replacing "aa" by
// "b" in "aaa" gives "ba".
QString Replace(const QString& expression, const QString& find, const QString& replacement, int start,
                int count, CompareMethod compare)
{
    if (start < 1 || count < -1)
        RaiseError(kErrInvalidCall);
    if (start > expression.size())
        return QString();
    const QString text = expression.mid(start - 1);
    // An empty find would match at every position without moving from forward, so it must not
    // reach the loop.
    if (find.isEmpty() || count == 0)
        return text;
    const Qt::CaseSensitivity cs = Sensitivity(compare);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    int done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = text.indexOf(find, from, cs);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = at + find.size();
        ++done;
    }
    out += QStringView(text).mid(from);
    return out;
}

QStringList Filter(const QStringList& items, const QString& match, bool include, CompareMethod compare)
{
    QStringList out;
    // InStr finds an empty match in any item that has text but not in an empty item, so an empty
    // match with include keeps just the non-empty items.
    for (const QString& item : items)
        if ((InStr(1, item, match, compare) > 0) == include)
            out.push_back(item);
    return out;
}

QStringList Split(const QString& expression, const QString& delimiter, int limit, CompareMethod compare)
{
    if (limit < -1)
        RaiseError(kErrInvalidCall);
    QStringList out;
    if (expression.isEmpty() || limit == 0)
        return out;
    if (delimiter.isEmpty() || limit == 1) {
        out.append(expression);
        return out;
    }
    const Qt::CaseSensitivity cs = Sensitivity(compare);
    qsizetype from = 0;
    // Stops one item short of the limit, leaving room for the remainder: "a,b,c" with limit 2
    // gives "a" and "b,c".
    while (limit < 0 || out.size() < limit - 1) {
        const qsizetype at = expression.indexOf(delimiter, from, cs);
        if (at < 0)
            break;
        out.append(expression.mid(from, at - from));
        from = at + delimiter.size();
    }
    // Runs even when nothing is left, so "a," gives "a" and an empty item.
    out.append(expression.mid(from));
    return out;
}

QString Join(const QStringList& list, const QString& delimiter)
{
    return list.join(delimiter);
}

QString LCase(const QString& s)
{
    return s.toLower();
}

QString UCase(const QString& s)
{
    return s.toUpper();
}

int StrComp(const QString& a, const QString& b, CompareMethod compare)
{
    if (compare == CompareMethod::Text)
        return CollatedCompare(a, b);
    return Sign(QString::compare(a, b, Qt::CaseSensitive));
}

namespace {

// One element of a Like pattern. Every kind but Star matches exactly one
// character, which keeps matching a simple two-pointer walk.
struct LikeToken {
    enum Kind { Literal, AnyChar, Digit, Set, Star } kind;
    QChar ch;
    bool negated = false;
    bool collated = false;  // text mode: ranges by the text order, not by code
    std::vector<std::pair<QChar, QChar>> ranges;
};

// Turns the pattern into tokens, raising an error for an unclosed list or a range that runs
// backwards by character code. With fold set, literals are folded here, while sets keep their case
// and are marked for collated comparison, which ignores it.
std::vector<LikeToken> ParseLike(const QString& pattern, bool fold)
{
    std::vector<LikeToken> tokens;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            // A run of stars matches the same as one, so it is stored as a single token.
            if (tokens.empty() || tokens.back().kind != LikeToken::Star)
                tokens.push_back({LikeToken::Star, {}, false, false, {}});
        } else if (c == u'?') {
            tokens.push_back({LikeToken::AnyChar, {}, false, false, {}});
        } else if (c == u'#') {
            tokens.push_back({LikeToken::Digit, {}, false, false, {}});
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                RaiseError(kErrInvalidPattern);
            qsizetype j = i + 1;
            LikeToken t{LikeToken::Set, {}, false, fold, {}};
            if (j < close && pattern[j] == u'!') {
                t.negated = true;
                ++j;
            }
            if (j == close && !t.negated) {  // "[]" matches the empty string: no token
                i = close;
                continue;
            }
            while (j < close) {
                QChar lo = pattern[j];
                QChar hi = lo;
                // A hyphen makes a range only with a character on both sides inside the brackets.
                // In "[a-c-]" the first three characters form a range and the last hyphen stands
                // for itself.
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    hi = pattern[j + 2];
                    j += 3;
                    if (hi < lo)
                        RaiseError(kErrInvalidPattern);
                } else {
                    ++j;
                }
                // Ends that ascend by code can descend in text order: "[Z-a]" passes the check
                // above, but z sorts after a, so they are swapped to keep the range from being
                // empty.
                if (fold && CollatedCompare(QString(lo), QString(hi)) > 0)
                    std::swap(lo, hi);
                t.ranges.emplace_back(lo, hi);
            }
            tokens.push_back(std::move(t));
            i = close;
        } else {
            tokens.push_back({LikeToken::Literal, fold ? FoldChar(c) : c, false, false, {}});
        }
    }
    return tokens;
}

bool TokenMatches(const LikeToken& t, QChar c)
{
    switch (t.kind) {
    case LikeToken::Literal:
        return t.ch == c;
    case LikeToken::AnyChar:
        return true;
    case LikeToken::Digit:
        return c >= u'0' && c <= u'9';
    case LikeToken::Set: {
        bool in = false;
        for (const auto& r : t.ranges) {
            // In text mode c arrives folded while the range ends are not, so the collated
            // comparisons bridge the difference in case.
            if (t.collated ? r.first == c || r.second == c ||
                                 (CollatedCompare(QString(r.first), QString(c)) <= 0 &&
                                  CollatedCompare(QString(c), QString(r.second)) <= 0)
                           : c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        }
        return in != t.negated;
    }
    case LikeToken::Star:
        return false;
    }
    return false;
}

}  // namespace

// Walks text and tokens together, remembering only the latest star. On a mismatch that star takes
// one more character and matching resumes behind it. For "aXbXc" against "*X?", the first X leaves
// text over, so the star grows until the second X fits and the match succeeds.
bool Like(const QString& text, const QString& pattern, CompareMethod compare)
{
    const bool fold = compare == CompareMethod::Text;
    const std::vector<LikeToken> tokens = ParseLike(pattern, fold);
    const QString s = fold ? Fold(text) : text;
    const qsizetype n = s.size();
    const qsizetype m = static_cast<qsizetype>(tokens.size());
    qsizetype si = 0, ti = 0;
    qsizetype starToken = -1, starText = 0;
    while (si < n) {
        if (ti < m && tokens[ti].kind == LikeToken::Star) {
            starToken = ti++;
            starText = si;
        } else if (ti < m && TokenMatches(tokens[ti], s[si])) {
            ++si;
            ++ti;
        } else if (starToken >= 0) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, and only a star can match nothing, so any other token left over means
    // failure.
    while (ti < m && tokens[ti].kind == LikeToken::Star)
        ++ti;
    return ti == m;
}

QString Space(int count)
{
    RequireNonNegative(count);
    return QString(count, u' ');
}

QString String(int count, QChar ch)
{
    RequireNonNegative(count);
    return QString(count, ch);
}

QString String(int count, char16_t ch)
{
    return String(count, QChar(ch));
}

QString String(int count, const QString& ch)
{
    if (ch.isEmpty())
        RaiseError(kErrInvalidCall);
    return String(count, ch[0]);
}

// 321 gives 321 - 256 = 65, the letter A. A negative code keeps its sign under % unless it is a
// multiple of 256, and Chr then raises the error.
QString String(int count, int charCode)
{
    // Codes past 255 wrap, as the original takes the code Mod 256.
    return String(count, Chr(charCode % 256)[0]);
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        RaiseError(kErrInvalidCall);
    return QString(QChar(static_cast<char16_t>(code)));
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        RaiseError(kErrInvalidCall);
    const char16_t u = s[0].unicode();
    // Returned without consulting the code page, which keeps Asc the inverse of Chr for codes 128
    // to 255 as well.
    if (u <= 0xFF)
        return u;
    const int b = AnsiByteOf(s[0]);
    return b < 0 ? '?' : b;
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        RaiseError(kErrInvalidCall);
    // Maps the negative half onto the upper codes: -1 becomes 65535, which AscW returns as 65535,
    // not -1.
    if (code < 0)
        code += 65536;
    return QString(QChar(static_cast<char16_t>(code)));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        RaiseError(kErrInvalidCall);
    return s[0].unicode();
}

QString StrReverse(const QString& s)
{
    QString out = s;
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace vb
