/*
 * Runs a chain of short commands such as "LEFT5;UCASE" on a text, each working on the result of
 * the one before. ApplyTextOperations splits the chain at ";", finds the first word in kOperations
 * that begins the piece and calls its function with the rest of the piece as OpArgs. A piece is
 * kept in two forms: without blanks and in capitals for the word and the number, and as written
 * for arguments where case and blanks count.
 */
#include "formula/text_operations.h"

#include "startup/file_paths.h"
#include "common/md5.h"
#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "common/strip_tags.h"
#include "formula/value_format.h"
#include "platform/vb/vb_number.h"
#include "startup/text_services.h"

#include <QStringList>

#include <cmath>
#include <functional>

namespace {

// LINE and LINEN split at this pair only; a lone "\n" does not start a new line.
const QString kLineBreak = QStringLiteral("\r\n");

// The arguments of one operation: n the number after the word, a the written text after it.
struct OpArgs {
    double n = 0;
    QString a;
    QString normal;  // the normalised operation less its word
};

// Counts and indexes: to the nearest whole number, a half to the even neighbour.
qsizetype Count(double n)
{
    // 2.5 gives 2 and 3.5 gives 4. The limits below keep the cast defined for numbers too large
    // for the integer type.
    const double r = vb::RoundHalfEven(n);
    if (r > 1e9)
        return 1000000000;
    if (r < -1e9)
        return -1000000000;
    return static_cast<qsizetype>(r);
}

QString Fill(const QString& t, double width, QChar c, bool before)
{
    // The width is the total length wanted, not the number of characters to add: "7" filled with
    // zeros to 3 has a gap of 2 and becomes "007". A text already that long stays whole.
    const qsizetype gap = Count(width - static_cast<double>(t.size()));
    if (gap <= 0)
        return t;
    const QString fill(gap, c);
    return before ? fill + t : t + fill;
}

// The argument has the form "old->new". Without an arrow or with nothing before it the text stays
// as it is, and anything from a second arrow on is dropped.
QString Replace(const QString& t, const QString& a, bool all)
{
    const qsizetype arrow = a.indexOf(QLatin1String("->"));
    if (arrow < 0)
        return t;
    const QString what = a.left(arrow);
    if (what.isEmpty())
        return t;
    QString by = a.mid(arrow + 2);
    const qsizetype second = by.indexOf(QLatin1String("->"));
    if (second >= 0)
        by = by.left(second);
    QString out = t;
    ReplaceNoCase(out, what, by, !all);
    return out;
}

// Counts from 0, so a missing number, read as 0, picks the first piece. The sign is tested before
// rounding: -0.4 gives the empty text, not piece 0.
QString Piece(const QStringList& pieces, double n)
{
    if (n < 0)
        return QString();
    const qsizetype i = Count(n);
    return i < pieces.size() ? pieces[i] : QString();
}

// Punctuation becomes blanks first, so "Hello, world" turns into "Hello  world", then "Hello
// world", and word 1 is "world".
QString Word(const QString& t, double n)
{
    QString copy = t;
    for (QChar& c : copy)
        if (c == u',' || c == u'.' || c == u'!' || c == u':' || c == u';')
            c = u' ';
    // One left-to-right pass: three blanks in a row become two.
    copy.replace(QLatin1String("  "), QLatin1String(" "));
    return Piece(copy.split(u' '), n);
}

// The character found is kept: "One. Two" cut at ".?!" gives "One.". Without a match the whole
// text stays.
QString CutAfterLast(const QString& t, const QString& chars)
{
    qsizetype at = -1;
    for (QChar c : chars)
        at = std::max(at, t.lastIndexOf(c));
    return at < 0 ? t : t.left(at + 1);
}

QString TrimLineBreaks(const QString& t)
{
    qsizetype from = 0, to = t.size();
    auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (from < to && isBreak(t[from]))
        ++from;
    while (to > from && isBreak(t[to - 1]))
        --to;
    return t.mid(from, to - from);
}

// A capital after every blank that is followed by no blank; the search goes on two places
// after each blank, so a word after exactly two blanks keeps its small letter.
QString Capitals(const QString& t)
{
    if (t.isEmpty())
        return t;
    QString out = t;
    out[0] = out[0].toUpper();
    qsizetype p = 0;
    for (;;) {
        const qsizetype blank = out.indexOf(u' ', p);
        // A blank at the very end has no character after it, and reading blank + 1 would run past
        // the text.
        if (blank < 0 || blank == out.size() - 1)
            break;
        if (out[blank + 1] != u' ')
            out[blank + 1] = out[blank + 1].toUpper();
        p = blank + 2;
    }
    return out;
}

QString Scramble(const QString& t, const QString& a)
{
    // Keys wrap at 255: 300 becomes 45, and 255 becomes 0, which changes nothing. fmod keeps the
    // sign, so a negative key is still seen as negative below.
    const double key = std::fmod(std::floor(ValD(a, false)), 255.0);
    // The scrambler's limits: keys below 0 and texts beyond 32,767 characters fail, and a
    // failed operation leaves the text as it was.
    if (key < 0 || t.size() > 32767)
        return t;
    if (key == 0)
        return t;
    return ScrambleText(t, static_cast<int16_t>(key));
}

// The word must be in capitals, as it is compared with the normalised operation.
struct TextOperation {
    const char* word;
    std::function<QString(const QString& t, const OpArgs& args)> apply;
};

// Tried in this order; a word comes before the shorter words it begins with.
const TextOperation kOperations[] = {
    {"LINEN", [](const QString& t, const OpArgs&) { return QString::number(t.split(kLineBreak).size()); }},
    {"LCASE", [](const QString& t, const OpArgs&) { return t.toLower(); }},
    {"UCASE", [](const QString& t, const OpArgs&) { return t.toUpper(); }},
    {"LEFT",
     [](const QString& t, const OpArgs& a) {
         if (a.n > 0)
             return t.left(Count(a.n));
         // Zero or a negative number drops characters from the start instead: -2 turns "abcdef"
         // into "cdef", and 0 keeps it whole.
         return t.mid(std::min<qsizetype>(Count(-a.n), t.size()));
     }},
    {"RIGHT",
     [](const QString& t, const OpArgs& a) {
         if (a.n > 0)
             return t.right(Count(a.n));
         // The mirror case drops from the end: -2 turns "abcdef" into "abcd". The lower bound of 0
         // matters because QString::left returns the whole text for a negative length.
         return t.left(std::max<qsizetype>(t.size() - Count(-a.n), 0));
     }},
    {"TRIMS", [](const QString& t, const OpArgs&) { return CutAfterLast(t, QStringLiteral(".?!")); }},
    {"TRIMW", [](const QString& t, const OpArgs&) { return CutAfterLast(t, QStringLiteral(" ")); }},
    {"TRIMBR", [](const QString& t, const OpArgs&) { return TrimLineBreaks(t); }},
    {"TRIM",
     [](const QString& t, const OpArgs&) {
         // Strips blanks only; QString::trimmed would also take tabs and line breaks.
         qsizetype from = 0, to = t.size();
         while (from < to && t[from] == u' ')
             ++from;
         while (to > from && t[to - 1] == u' ')
             --to;
         return t.mid(from, to - from);
     }},
    {"FLDR", [](const QString& t, const OpArgs&) { return GetFolder(t); }},
    {"FILE", [](const QString& t, const OpArgs&) { return GetFileName(t); }},
    {"LINE", [](const QString& t, const OpArgs& a) { return Piece(t.split(kLineBreak), a.n); }},
    {"WORD", [](const QString& t, const OpArgs& a) { return Word(t, a.n); }},
    {"SYMB",
     [](const QString& t, const OpArgs& a) {
         if (a.n < 0 || a.n >= static_cast<double>(t.size()))
             return QString();
         const qsizetype i = Count(a.n);
         // Needed after the check above, since rounding can reach the end: in "abc", 2.6 passes as
         // below 3 and then rounds to 3.
         return i < t.size() ? QString(t[i]) : QString();
     }},
    {"REPO", [](const QString& t, const OpArgs& a) { return Replace(t, a.a, false); }},
    {"REPM", [](const QString& t, const OpArgs& a) { return Replace(t, a.a, true); }},
    {"NOTAGS", [](const QString& t, const OpArgs&) { return StripTags(t); }},
    {"FROM",
     [](const QString& t, const OpArgs& a) {
         if (a.a.isEmpty())
             return t;
         // The search respects case, and the mark itself is left out: on "key=val", FROM= gives
         // "val" and UPTO= gives "key". A mark that is not found gives the empty text.
         const qsizetype at = t.indexOf(a.a, 0, Qt::CaseSensitive);
         return at < 0 ? QString() : t.mid(at + a.a.size());
     }},
    {"UPTO",
     [](const QString& t, const OpArgs& a) {
         if (a.a.isEmpty())
             return QString();
         const qsizetype at = t.indexOf(a.a, 0, Qt::CaseSensitive);
         return at < 0 ? QString() : t.left(at);
     }},
    {"CODE", [](const QString& t, const OpArgs& a) { return Scramble(t, a.a); }},
    {"LZRO", [](const QString& t, const OpArgs& a) { return Fill(t, a.n, u'0', true); }},
    {"LSPC", [](const QString& t, const OpArgs& a) { return Fill(t, a.n, u' ', true); }},
    {"FSPC", [](const QString& t, const OpArgs& a) { return Fill(t, a.n, u' ', false); }},
    {"CAPI", [](const QString& t, const OpArgs&) { return Capitals(t); }},
    {"MD5", [](const QString& t, const OpArgs&) { return MD5String(t); }},
    {"SIZE", [](const QString& t, const OpArgs&) { return QString::number(t.size()); }},
    {"FSTR",
     [](const QString& t, const OpArgs& a) {
         if (a.normal.isEmpty())
             return t;
         // The first character is the filler and the rest the width: "FSTR*10" fills with "*" to
         // 10. As it comes from the normalised form, a letter fills as a capital.
         return Fill(t, ValD(a.normal.mid(1), false), a.normal[0], false);
     }},
    {"LSTR",
     [](const QString& t, const OpArgs& a) {
         if (a.normal.isEmpty())
             return t;
         return Fill(t, ValD(a.normal.mid(1), false), a.normal[0], true);
     }},
};

// Names the operations that can make something out of an empty text; a new fill operation must be
// added here too.
bool IsFillOperation(const QString& normal)
{
    for (const char* w : {"LSTR", "FSTR", "LSPC", "FSPC", "LZRO"})
        if (normal.startsWith(QLatin1String(w)))
            return true;
    return false;
}

// Makes "left 5" and "LEFT5" the same. Only blanks go; line breaks stay.
QString Normalised(const QString& op)
{
    QString out;
    out.reserve(op.size());
    for (QChar c : op)
        if (c != u' ')
            out += c;
    return out.toUpper();
}

}  // namespace

// A piece that matches no word is passed over. As an empty text skips all but the fills, SIZE on
// it gives the empty text, not "0".
QString ApplyTextOperations(const QString& value, const QString& argument)
{
    // Only blanks are trimmed: a line break from [BR] may be an argument.
    qsizetype from = 0, to = argument.size();
    while (from < to && argument.at(from) == u' ')
        ++from;
    while (to > from && argument.at(to - 1) == u' ')
        --to;
    const QString ops = argument.mid(from, to - from);
    if (ops.isEmpty())
        return value;
    QString text = value;
    for (const QString& op : ops.split(u';')) {
        QString normal = Normalised(op);
        // On an empty text only the fill operations act.
        if (text.isEmpty() && !IsFillOperation(normal))
            continue;
        QString written = op;
        // Decoded only after the split, so that an escaped ";" can be an argument: "FSTR:':5"
        // fills with ";" to 5.
        FormatEscape(normal, false);
        FormatEscape(written, false);
        for (const TextOperation& operation : kOperations) {
            const QLatin1String word(operation.word);
            if (!normal.startsWith(word))
                continue;
            OpArgs args;
            args.normal = normal.mid(word.size());
            args.n = ValD(args.normal, false);
            qsizetype lead = 0;
            while (lead < written.size() && written.at(lead) == u' ')
                ++lead;
            // The fixed 4 fits because the operations that read this argument, REPO, REPM, FROM,
            // UPTO and CODE, have four-letter words. Blanks after the word belong to the argument.
            args.a = written.mid(lead + 4);
            text = operation.apply(text, args);
            break;
        }
    }
    return text;
}
