/*
 * Turns RTF into a QTextDocument and back, and takes Qt's rich HTML as a second input form. Reader
 * walks the source once with a stack of group states; text gathers as runs, which EndParagraph
 * puts into the document as one block. Writer produces the body first, collecting fonts and
 * colours on the way, and then puts their tables in front of it. Pictures that were read carry
 * their source or their bytes as properties of their image format, from which Writer emits them
 * again. HTML is accepted only within nesting limits and loses its pictures.
 */
#include "platform/draw/rtf_document.h"

#include "platform/vb/vb_codepage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace draw {

namespace {

constexpr int kMaxTwips = 31680;  // 22 inches: lengths beyond are clamped
// The largest font size or baseline shift, 1638 points.
constexpr int kMaxHalfPoints = 3276;
constexpr double kTwipsPerUnit = 15.0;  // the document's lengths are 96-dpi pixels

// Takes the wide value so that a huge parameter is limited before it is narrowed to int.
int Clamp(qint64 v, int lo, int hi)
{
    return int(std::clamp<qint64>(v, lo, hi));
}

// Code pages by the character set numbers of a font table.
QString CodePageOfCharset(int charset, const QString& ansi)
{
    // A character set not listed, such as the 1 that a Font starts with, falls back to the page
    // the document declared with \ansicpg.
    switch (charset) {
    case 0:
    case 2:
        return QStringLiteral("windows-1252");
    case 77:
        return QStringLiteral("macintosh");
    case 128:
        return QStringLiteral("Shift_JIS");
    case 129:
        return QStringLiteral("EUC-KR");
    case 134:
        return QStringLiteral("GBK");
    case 136:
        return QStringLiteral("Big5");
    case 161:
        return QStringLiteral("windows-1253");
    case 162:
        return QStringLiteral("windows-1254");
    case 163:
        return QStringLiteral("windows-1258");
    case 177:
        return QStringLiteral("windows-1255");
    case 178:
        return QStringLiteral("windows-1256");
    case 186:
        return QStringLiteral("windows-1257");
    case 204:
        return QStringLiteral("windows-1251");
    case 222:
        return QStringLiteral("windows-874");
    case 238:
        return QStringLiteral("windows-1250");
    case 255:
        return QStringLiteral("IBM437");
    default:
        return ansi;
    }
}

QString CodePageOfNumber(int cpg)
{
    switch (cpg) {
    case 932:
        return QStringLiteral("Shift_JIS");
    case 936:
        return QStringLiteral("GBK");
    case 949:
        return QStringLiteral("EUC-KR");
    case 950:
        return QStringLiteral("Big5");
    case 10000:
        return QStringLiteral("macintosh");
    case 65001:
        return QStringLiteral("UTF-8");
    case 437:
    case 850:
    case 852:
    case 866:
        return QStringLiteral("IBM%1").arg(cpg);
    default:
        // Numbers outside the known pages end as windows-1252, so a caller gets a usable name for
        // whatever number the source holds.
        if (cpg == 874 || (cpg >= 1250 && cpg <= 1258))
            return QStringLiteral("windows-%1").arg(cpg);
        return QStringLiteral("windows-1252");
    }
}

// The character properties a closing brace restores. Its default values are what \plain returns
// to, and comparing two of them decides whether text can join the run before it and whether the
// cached format still holds.
struct CharState {
    int Font = -1;  // -1: the default font
    int HalfPoints = 24;
    bool Bold = false, Italic = false, Underline = false;
    int Fore = 0, Back = 0;  // colour table entries; 0 the automatic colour
    int OffsetHalfPoints = 0;
    int SuperSub = 0;  // 1 superscript, -1 subscript
    bool operator==(const CharState&) const = default;
};

enum class ListKind { None, Bullet, Numbered };

// Paragraph properties, lengths in twips. They live in the Reader and not in Group, so a closing
// brace leaves them alone: the list kind chosen inside a \pn group has to outlast that group.
// \pard resets them.
struct ParaState {
    int Align = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int Left = 0, Right = 0, First = 0, Before = 0, After = 0, Line = 0;
    bool LineMult = false;
    ListKind List = ListKind::None;
};

// Where the characters and control words now being read belong. Text and ControlWord both branch
// on it, so a new destination needs a case in each.
enum class Dest { Text, FontTable, ColourTable, Picture, ListTable, ListOverrides, Bullet };

// What an opening brace saves and its closing brace brings back. A new group starts as a copy of
// the one around it and so inherits its destination too.
struct Group {
    CharState Char;
    Dest Where = Dest::Text;
    int Uc = 1;
};

struct Font {
    QString Name;
    bool Closed = false;  // its name has ended with ';'
    int Charset = 1;
    int CodePage = 0;
};

enum class PictureKind { None, Png, Jpeg, Other };

// The picture group being read. Its data is collected decoded in Bytes, while Start remembers
// where its source begins, for kinds that can only be written back unchanged.
struct Picture {
    PictureKind Kind = PictureKind::None;
    QByteArray Bytes;
    bool TooLarge = false;
    // The first hex digit of a byte whose second has not come yet, or -1. It is kept here because
    // line breaks split the data over several calls of Text.
    int Nibble = -1;
    int GoalW = 0, GoalH = 0, W = 0, H = 0, ScaleX = 100, ScaleY = 100;
    qsizetype Start = 0;
};

// A stretch of the paragraph in one format. Char is kept beside the finished Format because it is
// cheap to compare when more text arrives.
struct Run {
    QString Text;
    QTextCharFormat Format;
    CharState Char;
    // Marks a picture's placeholder: text is not appended to it, and Sanitise must not replace its
    // character.
    bool Object = false;
};

void Sanitise(QString& text);

// Reads one source into one document. Position and state are members that Read does not reset, so
// an object serves for a single reading.
class Reader {
public:
    // Only a view of the source is held, so the characters must outlive the Reader.
    Reader(QStringView src, bool bytes, QTextDocument& doc) : m_s(src), m_bytes(bytes), m_doc(doc) {}
    void Read();

private:
    // The source
    QStringView m_s;
    qsizetype m_i = 0;
    qsizetype m_wordStart = 0;  // where the control word being read begins
    bool m_bytes;
    QTextDocument& m_doc;
    QTextCursor m_cursor;

    // The state
    std::vector<Group> m_groups;
    // The state in force now; m_groups holds those of the groups around it.
    Group m_g;
    int m_flatDepth = 0;  // opening braces past the depth limit, read as flat
    ParaState m_para;
    QString m_ansi = QStringLiteral("windows-1252");
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_tableFont = 0;
    // An invalid colour stands for an entry without components, the automatic colour.
    std::vector<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSeen = false;
    QHash<int, int> m_listKinds;  // list id -> number format of its first level
    QHash<int, int> m_overrides;  // \ls number -> list id
    int m_curListNfc = -1, m_curLevel = 0, m_curOverrideList = 0;
    int m_skip = 0;        // characters still to skip after \u
    QByteArray m_pending;  // bytes of \'hh waiting for their code page
    Picture m_pict;
    int m_pictures = 0;
    // A cell has ended but its tab is not yet written. The tab appears only when something follows
    // in the row, so the last cell leaves none behind.
    bool m_pendingCell = false;

    // The paragraph being read
    std::vector<Run> m_runs;
    // Format() keeps its last result in m_format, valid for the CharState in m_formatOf.
    bool m_formatValid = false;
    QTextCharFormat m_format;
    CharState m_formatOf;
    // A cleared document already has one empty block, which the first paragraph must use instead
    // of inserting another.
    bool m_firstBlock = true;
    // The list that the previous paragraph belonged to, or null; the next item of the same kind
    // joins it.
    QTextList* m_list = nullptr;
    ListKind m_listKind = ListKind::None;

    void OpenGroup();
    void CloseGroup();
    void ControlWord(QStringView word, bool hasParam, qint64 param);
    void ControlSymbol(QChar c);
    void Text(QStringView text);
    void Char(QChar c) { Text(QStringView(&c, 1)); }
    void Byte(uchar b);
    void FlushBytes();
    QString CodePage() const;
    void SkipGroup();
    void EndParagraph();
    void Cell();
    const QTextCharFormat& Format();
    QTextBlockFormat BlockFormat() const;
    void EndPicture(qsizetype end);
    void AppendObject(const QTextCharFormat& f);
    qint64 ReadNumber(bool& has);
};

qint64 Reader::ReadNumber(bool& has)
{
    has = false;
    bool negative = false;
    if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('-')) {
        negative = true;
        ++m_i;
    }
    qint64 v = 0;
    int digits = 0;
    while (m_i < m_s.size() && m_s[m_i].unicode() >= '0' && m_s[m_i].unicode() <= '9') {
        // Digits past the twelfth are consumed but not counted in, so a long row of digits cannot
        // overflow the value or spill into the text.
        if (digits < 12)
            v = v * 10 + (m_s[m_i].unicode() - '0');
        ++digits;
        ++m_i;
        has = true;
    }
    return negative ? -v : v;
}

void Reader::Read()
{
    m_doc.clear();
    // Without this the load would be recorded as steps the user could undo; undo is switched on
    // again once the document is complete.
    m_doc.setUndoRedoEnabled(false);
    m_doc.setIndentWidth(TwipsToUnits(kRTFBulletIndentTwips));
    m_cursor = QTextCursor(&m_doc);
    // Grouping the insertions lets a layout attached to the document react once, at endEditBlock.
    m_cursor.beginEditBlock();
    const qsizetype n = m_s.size();
    while (m_i < n) {
        const QChar c = m_s[m_i];
        const char16_t u = c.unicode();
        if (u == '{') {
            ++m_i;
            OpenGroup();
        } else if (u == '}') {
            ++m_i;
            CloseGroup();
        } else if (u == '\\') {
            // Remembered because \pict needs the place of its own backslash, which has been passed
            // by the time ControlWord runs.
            m_wordStart = m_i;
            ++m_i;
            if (m_i >= n)
                break;
            const QChar d = m_s[m_i];
            if ((d >= QLatin1Char('a') && d <= QLatin1Char('z')) ||
                (d >= QLatin1Char('A') && d <= QLatin1Char('Z'))) {
                const qsizetype start = m_i;
                while (m_i < n && m_i - start < 32 && m_s[m_i].isLetter() && m_s[m_i].unicode() < 128)
                    ++m_i;
                const QStringView word = m_s.mid(start, m_i - start);
                bool has = false;
                const qint64 param = ReadNumber(has);
                // One space ends a control word and belongs to it; a second one is text. In "\b
                // x" the bold text is " x".
                if (m_i < n && m_s[m_i] == QLatin1Char(' '))
                    ++m_i;
                ControlWord(word, has, param);
            } else {
                ++m_i;
                ControlSymbol(d);
            }
        } else if (u == '\r' || u == '\n') {
            // Line breaks in the source only wrap it and are no part of the text.
            ++m_i;
        } else {
            // In byte input a high character is a raw code page byte. It joins the \'hh bytes, so
            // that a character made of two bytes is decoded whole. In string input the same
            // character is already Unicode.
            if (m_bytes && u >= 0x80) {
                ++m_i;
                if (m_skip > 0)
                    --m_skip;
                else
                    Byte(uchar(u));
                continue;
            }
            // A stretch of plain text at once.
            const qsizetype start = m_i;
            while (m_i < n) {
                const char16_t v = m_s[m_i].unicode();
                if (v == '{' || v == '}' || v == '\\' || v == '\r' || v == '\n' || (m_bytes && v >= 0x80))
                    break;
                ++m_i;
            }
            qsizetype from = start;
            while (m_skip > 0 && from < m_i) {
                --m_skip;
                ++from;
            }
            if (from < m_i)
                Text(m_s.mid(from, m_i - from));
        }
    }
    FlushBytes();
    // A picture cut off by the end of the text is dropped: written back it would leave its
    // group open.
    if (m_g.Where == Dest::Picture)
        m_pict.TooLarge = true;
    // Nested groups inside the picture are closed as well, until the state around it is back;
    // EndPicture then sees TooLarge and inserts nothing.
    while (!m_groups.empty() && m_g.Where == Dest::Picture)
        CloseGroup();
    // Text without a final \par still becomes a paragraph. After a closing \par there are no runs,
    // so no empty paragraph is added.
    if (!m_runs.empty() || m_pendingCell)
        EndParagraph();
    m_cursor.endEditBlock();
    m_doc.setUndoRedoEnabled(true);
    m_doc.setModified(false);
}

void Reader::OpenGroup()
{
    // Waiting bytes are decoded before the state can change, because their code page depends on
    // the current font.
    FlushBytes();
    m_skip = 0;
    // Past the limit braces are only counted, which bounds the stack. Their contents are read in
    // the state of the deepest group kept, and CloseGroup uses up the count before it pops
    // anything.
    if (int(m_groups.size()) >= kRTFDepthLimit) {
        ++m_flatDepth;
        return;
    }
    m_groups.push_back(m_g);
    // "{\*\word": a destination we skip unless we know the word.
    if (m_i + 1 < m_s.size() && m_s[m_i] == QLatin1Char('\\') && m_s[m_i + 1] == QLatin1Char('*')) {
        m_i += 2;
        while (m_i < m_s.size() && (m_s[m_i] == QLatin1Char(' ') || m_s[m_i] == QLatin1Char('\r') ||
                                    m_s[m_i] == QLatin1Char('\n')))
            ++m_i;
        // These words are left for ControlWord. It does nothing for shppict, and that is enough:
        // the \pict inside is then read as usual.
        static const char* const kKnown[] = {"pn", "shppict", "listtable", "listoverridetable"};
        bool known = false;
        if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('\\'))
            for (const char* k : kKnown) {
                const QLatin1StringView kw(k);
                const qsizetype e = m_i + 1 + kw.size();
                // The word must end here, so that "pn" matches \pn but not \pntxtb.
                if (m_s.mid(m_i + 1).startsWith(kw) && (e >= m_s.size() || !m_s[e].isLetter()))
                    known = true;
            }
        if (!known)
            SkipGroup();
    }
}

void Reader::CloseGroup()
{
    FlushBytes();
    m_skip = 0;
    if (m_flatDepth > 0) {
        --m_flatDepth;
        return;
    }
    if (m_groups.empty())
        return;
    // Only the brace that leaves the whole picture ends it; groups nested inside have a picture
    // around them. This comes before the pop because EndPicture takes the surrounding state from
    // the top of the stack. m_i is already past the brace, so the picture's source includes it.
    if (m_g.Where == Dest::Picture && m_groups.back().Where != Dest::Picture)
        EndPicture(m_i);
    m_g = m_groups.back();
    m_groups.pop_back();
    m_formatValid = m_formatValid && m_formatOf == m_g.Char;
    // What follows the document's own group is no part of it.
    if (m_groups.empty())
        m_i = m_s.size();
}

// Passes over the rest of the group just opened, braces and \bin data counted.
void Reader::SkipGroup()
{
    int depth = 1;
    const qsizetype n = m_s.size();
    while (m_i < n) {
        const char16_t u = m_s[m_i].unicode();
        if (u == '\\') {
            ++m_i;
            // Binary data may contain braces and backslashes, so it has to be jumped over by its
            // count, which is limited to what is left of the source.
            if (m_i < n && m_s.mid(m_i).startsWith(QLatin1StringView("bin"))) {
                m_i += 3;
                bool has = false;
                const qint64 count = ReadNumber(has);
                if (m_i < n && m_s[m_i] == QLatin1Char(' '))
                    ++m_i;
                m_i += std::clamp<qint64>(count, 0, n - m_i);
                continue;
            }
            // The character after a backslash is passed unseen, so \{ and \} do not change the
            // depth.
            if (m_i < n)
                ++m_i;
        } else if (u == '{') {
            ++depth;
            ++m_i;
        } else if (u == '}') {
            if (--depth == 0)
                break;
            ++m_i;
        } else {
            ++m_i;
        }
    }
    // Left on the closing brace, which closes the group as any other.
}

QString Reader::CodePage() const
{
    // A font name is decoded by the character set of the entry being defined, not by the font of
    // the surrounding text.
    if (m_g.Where == Dest::FontTable) {
        const auto it = m_fonts.constFind(m_tableFont);
        return CodePageOfCharset(it == m_fonts.cend() ? 1 : it->Charset, m_ansi);
    }
    const int font = m_g.Char.Font < 0 ? m_defaultFont : m_g.Char.Font;
    const auto it = m_fonts.constFind(font);
    if (it == m_fonts.cend())
        return m_ansi;
    // A page given by \cpg takes precedence over the one implied by the character set.
    if (it->CodePage > 0)
        return CodePageOfNumber(it->CodePage);
    return CodePageOfCharset(it->Charset, m_ansi);
}

void Reader::Byte(uchar b)
{
    // Bytes are gathered rather than decoded at once, since one character may take two of them.
    // Other destinations have no use for encoded text and drop them.
    if (m_g.Where != Dest::Text && m_g.Where != Dest::FontTable)
        return;
    m_pending.append(char(b));
}

void Reader::FlushBytes()
{
    if (m_pending.isEmpty())
        return;
    // The member must be empty before Text is called: Text flushes waiting bytes itself, and the
    // two would otherwise call each other without end.
    const QByteArray bytes = std::exchange(m_pending, QByteArray());
    const QString cp = CodePage();
    QString text;
    if (cp == QLatin1String("windows-1252")) {
        text.resize(bytes.size());
        for (qsizetype k = 0; k < bytes.size(); ++k)
            text[k] = vb::Windows1252ToChar(uchar(bytes[k]));
    } else {
        text = vb::DecodeText(bytes, cp);
    }
    Text(text);
}

// Builds the Qt format for the current CharState, or hands back the last one if the state is the
// same. The reference is to a member that the next call may overwrite, so callers copy it.
const QTextCharFormat& Reader::Format()
{
    if (m_formatValid && m_formatOf == m_g.Char)
        return m_format;
    const CharState& c = m_g.Char;
    QTextCharFormat f;
    const auto font = m_fonts.constFind(c.Font < 0 ? m_defaultFont : c.Font);
    if (font != m_fonts.cend() && !font->Name.isEmpty())
        f.setFontFamilies(QStringList{font->Name});
    const double points = c.HalfPoints / 2.0;
    f.setFontPointSize(points);
    if (c.Bold)
        f.setFontWeight(QFont::Bold);
    if (c.Italic)
        f.setFontItalic(true);
    if (c.Underline)
        f.setFontUnderline(true);
    // Entry 0, entries beyond the table and entries without a colour set no brush, which leaves
    // the choice to whoever draws the text. The background follows the same rule.
    if (c.Fore > 0 && c.Fore < int(m_colours.size()) && m_colours[c.Fore].isValid())
        f.setForeground(m_colours[c.Fore]);
    if (c.Back > 0 && c.Back < int(m_colours.size()) && m_colours[c.Back].isValid())
        f.setBackground(m_colours[c.Back]);
    if (c.OffsetHalfPoints != 0)
        SetOffsetTwips(f, c.OffsetHalfPoints * 10, points);
    if (c.SuperSub > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.SuperSub < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    m_format = f;
    m_formatOf = c;
    m_formatValid = true;
    return m_format;
}

void Reader::Text(QStringView text)
{
    if (text.isEmpty())
        return;
    // Bytes of \'hh before this text come first.
    if (!m_pending.isEmpty())
        FlushBytes();
    if (m_g.Where == Dest::FontTable) {
        Font& font = m_fonts[m_tableFont];
        for (const QChar c : text) {
            if (font.Closed)
                break;
            // The name ends at the first ';' and later text of the entry is ignored. Until then it
            // may arrive in several pieces, so it is appended to.
            if (c == QLatin1Char(';')) {
                font.Name = font.Name.trimmed();
                font.Closed = true;
            } else if (font.Name.size() < 256 && c.unicode() >= 0x20) {
                font.Name += c;
            }
        }
        return;
    }
    if (m_g.Where == Dest::ColourTable) {
        for (const QChar c : text)
            if (c == QLatin1Char(';')) {
                // The semicolon completes an entry. In "{\colortbl ;\red255\green0\blue0;}" the
                // first has seen no component and stores the automatic colour as entry 0, the
                // second stores red as entry 1.
                m_colours.push_back(m_colourSeen ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourSeen = false;
            }
        return;
    }
    if (m_g.Where == Dest::Picture) {
        if (m_pict.TooLarge)
            return;
        for (const QChar c : text) {
            const int u = c.unicode();
            int v = -1;
            if (u >= '0' && u <= '9')
                v = u - '0';
            else if (u >= 'a' && u <= 'f')
                v = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                v = u - 'A' + 10;
            // Spaces and other characters between the hex digits are passed over.
            if (v < 0)
                continue;
            if (m_pict.Nibble < 0) {
                m_pict.Nibble = v;
            } else {
                // "4f" gives 4 * 16 + 15 = 79, one byte.
                m_pict.Bytes.append(char(m_pict.Nibble * 16 + v));
                m_pict.Nibble = -1;
                // Past the limit the bytes are let go at once, and the flag makes the rest of the
                // data and the picture itself be ignored.
                if (m_pict.Bytes.size() > kRTFPictureLimit) {
                    m_pict.TooLarge = true;
                    m_pict.Bytes = QByteArray();
                    return;
                }
            }
        }
        return;
    }
    if (m_g.Where != Dest::Text)
        return;
    if (m_pendingCell) {
        // Cleared before the tab is sent, because Char comes back into this method and would
        // otherwise find the flag still set.
        m_pendingCell = false;
        Char(QLatin1Char('\t'));
    }
    // Neighbouring pieces in equal format grow one run, so a text broken up by escapes or line
    // breaks is still inserted in one go.
    if (!m_runs.empty() && !m_runs.back().Object && m_runs.back().Char == m_g.Char) {
        m_runs.back().Text.append(text);
        return;
    }
    Run r;
    r.Text = text.toString();
    r.Format = Format();
    r.Char = m_g.Char;
    m_runs.push_back(std::move(r));
}

void Reader::AppendObject(const QTextCharFormat& f)
{
    if (m_pendingCell) {
        m_pendingCell = false;
        Char(QLatin1Char('\t'));
    }
    Run r;
    // QTextDocument represents an inline picture as this one character carrying an image format.
    r.Text = QString(QChar::ObjectReplacementCharacter);
    r.Format = f;
    r.Char = m_g.Char;
    r.Object = true;
    m_runs.push_back(std::move(r));
}

QTextBlockFormat Reader::BlockFormat() const
{
    QTextBlockFormat f;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (m_para.Align > 0)
        f.setAlignment(kAlign[m_para.Align]);
    if (m_para.Left)
        f.setLeftMargin(TwipsToUnits(m_para.Left));
    if (m_para.Right)
        f.setRightMargin(TwipsToUnits(m_para.Right));
    if (m_para.First)
        f.setTextIndent(TwipsToUnits(m_para.First));
    if (m_para.Before)
        f.setTopMargin(TwipsToUnits(m_para.Before));
    if (m_para.After)
        f.setBottomMargin(TwipsToUnits(m_para.After));
    // \sl counts 240ths of a line when \slmult is on: 360 gives 150 percent. Otherwise it is a
    // height in twips, where a negative value is exact and a positive one is the least height.
    if (m_para.Line != 0) {
        if (m_para.LineMult && m_para.Line > 0)
            f.setLineHeight(m_para.Line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (m_para.Line < 0)
            f.setLineHeight(TwipsToUnits(-m_para.Line), QTextBlockFormat::FixedHeight);
        else if (!m_para.LineMult)
            f.setLineHeight(TwipsToUnits(m_para.Line), QTextBlockFormat::MinimumHeight);
    }
    return f;
}

// Puts the gathered runs into the document as one block. Paragraph properties are read only now,
// so a \qc in the middle of a paragraph applies to all of it.
void Reader::EndParagraph()
{
    FlushBytes();
    m_pendingCell = false;
    if (!m_firstBlock)
        m_cursor.insertBlock();
    m_firstBlock = false;
    m_cursor.setBlockFormat(BlockFormat());
    // With no text to carry it, the character format goes on the block, which keeps the height of
    // an empty line.
    if (m_runs.empty())
        m_cursor.setBlockCharFormat(Format());
    for (Run& r : m_runs) {
        if (!r.Object)
            Sanitise(r.Text);
        m_cursor.insertText(r.Text, r.Format);
    }
    m_runs.clear();
    // A paragraph outside lists ends the current one, so the next numbered item after it starts a
    // new list and counts from the beginning.
    if (m_para.List == ListKind::None) {
        m_list = nullptr;
    } else if (m_list && m_listKind == m_para.List) {
        m_list->add(m_cursor.block());
    } else {
        QTextListFormat lf;
        lf.setStyle(m_para.List == ListKind::Bullet ? QTextListFormat::ListDisc
                                                    : QTextListFormat::ListDecimal);
        lf.setIndent(1);
        m_list = m_cursor.createList(lf);
        m_listKind = m_para.List;
    }
}

void Reader::EndPicture(qsizetype end)
{
    // Taking the picture out also resets m_pict, whichever way this method returns.
    Picture p = std::exchange(m_pict, Picture());
    // A picture is placed only when the group around it is text; one that grew too large is
    // dropped whole.
    if (m_groups.empty() || m_groups.back().Where != Dest::Text || p.TooLarge)
        return;
    const qsizetype from = std::clamp<qsizetype>(p.Start, 0, m_s.size());
    const QStringView rest = m_s.mid(from, std::max<qsizetype>(0, std::min(end, m_s.size()) - from));
    // Hex takes two characters a byte; the extra 4096 leaves room for the control words.
    if (rest.size() > kRTFPictureLimit * 2 + 4096)
        return;
    // The source starts at the \pict word, so the opening brace is supplied here; the closing one
    // is already in it. Anything that stood before \pict in the group is left out.
    const QString source = QLatin1Char('{') + rest.toString();
    // A wanted size in twips wins over the picture's own. An image 96 pixels wide without one is
    // 96 * 15 = 1440 twips, an inch; at a scale of 50 it becomes 720.
    auto goal = [](int goal, int own, int scale, double unit) {
        const double v = goal > 0 ? goal : own * unit;
        return std::clamp(v * std::clamp(scale, 1, 1000) / 100.0, 0.0, double(kMaxTwips));
    };
    QImage image;
    // The image stays null for other kinds and also when the data cannot be decoded; both are then
    // shown as a frame.
    if (p.Kind == PictureKind::Png || p.Kind == PictureKind::Jpeg)
        image = QImage::fromData(p.Bytes, p.Kind == PictureKind::Png ? "PNG" : "JPEG");
    // Pixels at 96 dpi for the pictures we show; other kinds give their size in 0.01 mm.
    const double unit = image.isNull() ? 1440.0 / 2540.0 : kTwipsPerUnit;
    const double w = goal(p.GoalW, image.isNull() ? p.W : image.width(), p.ScaleX, unit);
    const double h = goal(p.GoalH, image.isNull() ? p.H : image.height(), p.ScaleY, unit);
    // The picture stands in the text of the group around it, in its character format.
    const Group inner = m_g;
    // Format() works from m_g, so the outer state is put in place for the call and the inner one
    // restored after it.
    m_g = m_groups.back();
    QTextImageFormat f;
    f.merge(Format());
    m_g = inner;
    // The counter gives each picture its own resource name; a shared name would make one picture
    // show in place of another.
    f.setName(QStringLiteral("rtfpict:%1").arg(++m_pictures));
    f.setWidth(TwipsToUnits(w));
    f.setHeight(TwipsToUnits(h));
    if (image.isNull()) {
        // Shown as an empty frame of its size; written back as it came.
        QImage frame(32, 32, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setPen(QColor(150, 150, 150));
        painter.drawRect(0, 0, 31, 31);
        painter.end();
        image = frame;
        f.setProperty(kRTFPictureSource, source);
    } else {
        // The bytes are kept as they came, so writing does not have to encode the picture again.
        f.setProperty(kRTFPictureBytes, p.Bytes);
        f.setProperty(kRTFPictureKind,
                      p.Kind == PictureKind::Png ? QStringLiteral("png") : QStringLiteral("jpeg"));
    }
    m_doc.addResource(QTextDocument::ImageResource, QUrl(f.name()), QVariant(image));
    // AppendObject may first write the tab of an ended cell. With the picture's state in force
    // Text would take that tab for picture data.
    m_g = m_groups.back();
    AppendObject(f);
    m_g = inner;
}

// Writes the tab of the previous cell and leaves this one waiting. "a\cell b\cell\row" becomes
// "a", tab, "b"; "a\cell\cell\row" keeps its empty second cell as "a", tab.
void Reader::Cell()
{
    if (m_g.Where != Dest::Text)
        return;
    if (m_pendingCell) {
        m_pendingCell = false;
        Char(QLatin1Char('\t'));
    }
    m_pendingCell = true;
}

void Reader::ControlSymbol(QChar c)
{
    if (c == QLatin1Char('\'')) {
        int v = 0, digits = 0;
        while (digits < 2 && m_i < m_s.size()) {
            const int u = m_s[m_i].unicode();
            int d = -1;
            if (u >= '0' && u <= '9')
                d = u - '0';
            else if (u >= 'a' && u <= 'f')
                d = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                d = u - 'A' + 10;
            if (d < 0)
                break;
            v = v * 16 + d;
            ++digits;
            ++m_i;
        }
        // The whole \'hh counts as one fallback character, and its digits are consumed before it
        // is dropped.
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (digits == 2)
            Byte(uchar(v));
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    // Symbols add text directly, so bytes read before them have to be decoded first to keep the
    // order.
    FlushBytes();
    switch (c.unicode()) {
    case '\\':
    case '{':
    case '}':
        Char(c);
        break;
    case '~':
        Char(QChar(0xA0));
        break;
    case '_':
        Char(QChar(0x2011));
        break;
    case '\r':
    case '\n':
        // A backslash before a line break means the same as \par.
        if (m_g.Where == Dest::Text)
            EndParagraph();
        break;
    case '\t':
        Char(QLatin1Char('\t'));
        break;
    default:
        break;  // \- \| \: and unknown symbols
    }
}

void Reader::ControlWord(QStringView w, bool has, qint64 param)
{
    // Handled before the skip count, because the data has to be jumped over even when the word is
    // being skipped; read as source, its bytes could pass for braces. Word and data together count
    // as one skipped character.
    if (w == u"bin") {
        // Raw bytes: picture data, or skipped.
        const qint64 count = std::clamp<qint64>(has ? param : 0, 0, m_s.size() - m_i);
        if (m_g.Where == Dest::Picture && !m_pict.TooLarge) {
            if (m_pict.Bytes.size() + count > kRTFPictureLimit) {
                m_pict.TooLarge = true;
                m_pict.Bytes = QByteArray();
            } else {
                for (qint64 k = 0; k < count; ++k)
                    m_pict.Bytes.append(char(m_s[m_i + k].unicode() & 0xFF));
            }
        }
        m_i += count;
        if (m_skip > 0)
            --m_skip;
        return;
    }
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    FlushBytes();
    // The lowest int is left out of the range, so p can be negated without overflow.
    const int p = int(std::clamp<qint64>(param, -2147483647LL, 2147483647LL));
    CharState& c = m_g.Char;
    // A switch word is on without a parameter: \b and \b1 turn bold on, \b0 turns it off.
    auto on = [&] { return !has || param != 0; };
    auto twips = [&](int lo = -kMaxTwips) { return Clamp(param, lo, kMaxTwips); };

    // The characters of the text and of font names
    if (w == u"uc") {
        m_g.Uc = Clamp(param, 0, 10);
        return;
    }
    if (w == u"u") {
        if (has && param >= -32768 && param <= 65535)
            Char(QChar(char16_t(param < 0 ? param + 65536 : param)));
        m_skip = m_g.Uc;
        return;
    }

    // Destinations, opened in the text only
    const bool inText = m_g.Where == Dest::Text;
    // Within another destination these words do not switch it; they fall through to the branch of
    // the destination in force.
    if (!inText && (w == u"fonttbl" || w == u"colortbl" || w == u"pict" || w == u"listtable" ||
                    w == u"listoverridetable" || w == u"pn")) {
        // Ignored where it stands.
    } else if (w == u"fonttbl") {
        m_g.Where = Dest::FontTable;
        return;
    } else if (w == u"colortbl") {
        m_g.Where = Dest::ColourTable;
        // A later table replaces the earlier one, since entries are counted from its start.
        m_colours.clear();
        return;
    } else if (w == u"pict") {
        m_g.Where = Dest::Picture;
        m_pict = Picture();
        // The picture's own source begins here: text before it in its group is text.
        m_pict.Start = m_wordStart;
        return;
    } else if (w == u"listtable") {
        m_g.Where = Dest::ListTable;
        return;
    } else if (w == u"listoverridetable") {
        m_g.Where = Dest::ListOverrides;
        return;
    } else if (w == u"pn") {
        m_g.Where = Dest::Bullet;
        // Numbered unless \pnlvlblt follows inside the group.
        m_para.List = ListKind::Numbered;
        return;
    }
    // Groups starting with these words hold nothing to show, or repeat what is read elsewhere:
    // \pntext and \listtext spell out the list marker that the document's own list already draws.
    static const char16_t* const kSkipped[] = {
        u"stylesheet", u"info",       u"header",    u"headerl",      u"headerr",   u"headerf",
        u"footer",     u"footerl",    u"footerr",   u"footerf",      u"pntext",    u"fldinst",
        u"objdata",    u"nonshppict", u"revtbl",    u"filetbl",      u"rsidtbl",   u"xe",
        u"tc",         u"template",   u"themedata", u"latentstyles", u"datastore", u"listtext"};
    for (const char16_t* s : kSkipped)
        if (w == QStringView(s)) {
            // With no group open there is no closing brace to stop at, and skipping would swallow
            // the rest of the source.
            if (!m_groups.empty())
                SkipGroup();
            return;
        }

    // Destinations other than text return from here, so their words cannot reach the formatting
    // below. That matters for \f, which defines an entry in the font table but selects a font in
    // the text.
    switch (m_g.Where) {
    case Dest::FontTable:
        if (w == u"f") {
            m_tableFont = p;
            // Naming an entry starts it afresh; the character set, code page and name that follow
            // go to it through m_tableFont.
            m_fonts[p] = Font();
        } else if (w == u"fcharset") {
            m_fonts[m_tableFont].Charset = p;
        } else if (w == u"cpg") {
            m_fonts[m_tableFont].CodePage = p;
        }
        return;
    case Dest::ColourTable:
        if (w == u"red")
            m_red = Clamp(param, 0, 255), m_colourSeen = true;
        else if (w == u"green")
            m_green = Clamp(param, 0, 255), m_colourSeen = true;
        else if (w == u"blue")
            m_blue = Clamp(param, 0, 255), m_colourSeen = true;
        return;
    case Dest::Picture:
        if (w == u"pngblip")
            m_pict.Kind = PictureKind::Png;
        else if (w == u"jpegblip")
            m_pict.Kind = PictureKind::Jpeg;
        else if (w == u"emfblip" || w == u"wmetafile" || w == u"macpict" || w == u"dibitmap" ||
                 w == u"wbitmap" || w == u"pmmetafile")
            m_pict.Kind = PictureKind::Other;
        else if (w == u"picwgoal")
            m_pict.GoalW = twips(0);
        else if (w == u"pichgoal")
            m_pict.GoalH = twips(0);
        else if (w == u"picw")
            m_pict.W = Clamp(param, 0, 100000);
        else if (w == u"pich")
            m_pict.H = Clamp(param, 0, 100000);
        else if (w == u"picscalex")
            m_pict.ScaleX = Clamp(param, 1, 1000);
        else if (w == u"picscaley")
            m_pict.ScaleY = Clamp(param, 1, 1000);
        return;
    case Dest::ListTable:
        if (w == u"list") {
            m_curListNfc = -1;
            m_curLevel = 0;
        } else if (w == u"listlevel") {
            // Only the first level's format decides the list kind. The -1 set by \list lets the
            // first of \levelnfc and \levelnfcn win.
            ++m_curLevel;
        } else if ((w == u"levelnfc" || w == u"levelnfcn") && m_curLevel == 1 && m_curListNfc < 0) {
            m_curListNfc = p;
        } else if (w == u"listid") {
            // The id comes after the levels of its list, when the format is known.
            m_listKinds[p] = m_curListNfc;
        }
        return;
    case Dest::ListOverrides:
        // In an override entry the list id comes before its \ls number, so it is held until that
        // arrives.
        if (w == u"listid")
            m_curOverrideList = p;
        else if (w == u"ls")
            m_overrides[p] = m_curOverrideList;
        return;
    case Dest::Bullet:
        if (w == u"pnlvlblt")
            m_para.List = ListKind::Bullet;
        return;
    case Dest::Text:
        break;
    }

    // The document
    if (w == u"ansicpg") {
        m_ansi = CodePageOfNumber(p);
    } else if (w == u"deff") {
        m_defaultFont = p;
    }
    // Characters
    else if (w == u"plain") {
        c = CharState();
    } else if (w == u"b") {
        c.Bold = on();
    } else if (w == u"i") {
        c.Italic = on();
    } else if (w == u"ul") {
        c.Underline = on();
    } else if (w == u"ulnone") {
        c.Underline = false;
    } else if (w == u"fs") {
        c.HalfPoints = has ? Clamp(param, 2, kMaxHalfPoints) : 24;
    } else if (w == u"f") {
        c.Font = p;
    } else if (w == u"cf") {
        c.Fore = Clamp(param, 0, 1 << 20);
    } else if (w == u"highlight" || w == u"cb" || w == u"chcbpat") {
        c.Back = Clamp(param, 0, 1 << 20);
    } else if (w == u"up") {
        c.OffsetHalfPoints = has ? Clamp(param, 0, kMaxHalfPoints) : 6;
    } else if (w == u"dn") {
        c.OffsetHalfPoints = -(has ? Clamp(param, 0, kMaxHalfPoints) : 6);
    } else if (w == u"super") {
        c.SuperSub = 1;
    } else if (w == u"sub") {
        c.SuperSub = -1;
    } else if (w == u"nosupersub") {
        c.SuperSub = 0;
    }
    // Paragraphs
    else if (w == u"par" || w == u"sect" || w == u"page") {
        EndParagraph();
    } else if (w == u"pard") {
        m_para = ParaState();
    } else if (w == u"line") {
        // Breaks the line without ending the paragraph, so its format and list item go on.
        Char(QChar::LineSeparator);
    } else if (w == u"tab") {
        Char(QLatin1Char('\t'));
    } else if (w == u"ql") {
        m_para.Align = 0;
    } else if (w == u"qc") {
        m_para.Align = 1;
    } else if (w == u"qr") {
        m_para.Align = 2;
    } else if (w == u"qj") {
        m_para.Align = 3;
    } else if (w == u"li") {
        m_para.Left = twips();
    } else if (w == u"ri") {
        m_para.Right = twips();
    } else if (w == u"fi") {
        m_para.First = twips();
    } else if (w == u"sb") {
        m_para.Before = twips(0);
    } else if (w == u"sa") {
        m_para.After = twips(0);
    } else if (w == u"sl") {
        m_para.Line = twips();
    } else if (w == u"slmult") {
        m_para.LineMult = on();
    } else if (w == u"ls") {
        // Goes from the \ls number to a list id and on to its number format. With \ls1 standing
        // for list 5 of format 0, the result is Numbered; a number missing from either table
        // counts as 23 and gives a bullet.
        const auto list = m_overrides.constFind(p);
        const int nfc = list == m_overrides.cend() ? 23 : m_listKinds.value(*list, 23);
        m_para.List = nfc == 23 || nfc == 255 || nfc < 0 ? ListKind::Bullet : ListKind::Numbered;
    }
    // Tables: a row is one paragraph, its cells apart by tabs.
    else if (w == u"cell" || w == u"nestcell") {
        Cell();
    } else if (w == u"row" || w == u"nestrow") {
        m_pendingCell = false;
        EndParagraph();
    }
    // Special characters
    else if (w == u"emdash") {
        Char(QChar(0x2014));
    } else if (w == u"endash") {
        Char(QChar(0x2013));
    } else if (w == u"bullet") {
        Char(QChar(0x2022));
    } else if (w == u"lquote") {
        Char(QChar(0x2018));
    } else if (w == u"rquote") {
        Char(QChar(0x2019));
    } else if (w == u"ldblquote") {
        Char(QChar(0x201C));
    } else if (w == u"rdblquote") {
        Char(QChar(0x201D));
    } else if (w == u"emspace") {
        Char(QChar(0x2003));
    } else if (w == u"enspace") {
        Char(QChar(0x2002));
    }
}

// Characters that the document takes as its own structure (block and frame marks, objects)
// are text here.
void Sanitise(QString& text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == 0x2029)
            c = QChar::LineSeparator;
        else if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            c = QChar::ReplacementCharacter;
    }
}

bool LooksLikeRTF(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    // Only the opening is looked at, after any leading white space; a version number is not asked
    // for.
    return s.mid(i).startsWith(QLatin1StringView("{\\rtf"));
}

// The writer

struct CharOut {
    int Font = 0;
    int HalfPoints = 24;
    bool Bold = false, Italic = false, Underline = false;
    int Fore = 0, Back = 0;
    int Offset = 0;  // half points
    int SuperSub = 0;
};

// Writes one document once. m_out serves first for the body and then for the whole text, and is
// moved out at the end.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc) {}
    QString Write();

private:
    const QTextDocument& m_doc;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // Colour k of this list is entry k + 1 in the file, since entry 0 is the automatic colour.
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_colourIndex;
    QString m_out;
    // What the words written so far have set. It carries on from paragraph to paragraph, because
    // \pard does not reset character properties.
    CharOut m_now;

    QString FamilyOf(const QTextCharFormat& f) const;
    double SizeOf(const QTextCharFormat& f) const;
    int FontOf(const QString& family);
    int ColourOf(const QBrush& b);
    CharOut Describe(const QTextCharFormat& f);
    void Words(const CharOut& to);
    void Paragraph(const QTextBlock& b);
    void Text(QStringView text);
    void Pictures(const QTextImageFormat& f, int count);
    void Number(const char* word, int v)
    {
        m_out += QLatin1Char('\\');
        m_out += QLatin1StringView(word);
        m_out += QString::number(v);
    }
};

QString Writer::FamilyOf(const QTextCharFormat& f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return m_doc.defaultFont().family();
}

double Writer::SizeOf(const QTextCharFormat& f) const
{
    if (f.hasProperty(QTextFormat::FontPointSize))
        return f.fontPointSize();
    const double d = m_doc.defaultFont().pointSizeF();
    // A default font set in pixels has no point size and answers -1; 12 points stand in for it.
    return d > 0 ? d : 12.0;
}

// A font table name ends at ';' and holds no group marks.
QString TableName(const QString& name)
{
    QString family;
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && c != QLatin1Char(';') && c != QLatin1Char('{') && c != QLatin1Char('}') &&
            c != QLatin1Char('\\'))
            family += c;
    // Trimmed again because the cut may leave a space at the end. The length of 255 stays within
    // what Reader accepts for a name.
    return family.trimmed().left(255).trimmed();
}

int Writer::FontOf(const QString& name)
{
    QString family = TableName(name);
    // A name with nothing left of it is the document's own font.
    if (family.isEmpty())
        family = TableName(m_doc.defaultFont().family());
    // The lookup uses the cleaned name, so two names that differ only in removed characters share
    // an entry.
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.cend())
        return *it;
    m_fonts.push_back(family);
    return m_fontIndex[family] = int(m_fonts.size()) - 1;
}

int Writer::ColourOf(const QBrush& b)
{
    if (b.style() == Qt::NoBrush)
        return 0;
    // Transparency is dropped, as the table holds only red, green and blue.
    const QRgb rgb = b.color().rgb() & 0xFFFFFF;
    const auto it = m_colourIndex.constFind(rgb);
    if (it != m_colourIndex.cend())
        return *it;
    m_colours.push_back(rgb);
    return m_colourIndex[rgb] = int(m_colours.size());
}

// Translates a Qt format into RTF units. It also enters the font and colours it meets into the
// tables, which is why the tables can be written only after the text.
CharOut Writer::Describe(const QTextCharFormat& f)
{
    CharOut c;
    c.Font = FontOf(FamilyOf(f));
    const double size = SizeOf(f);
    // Sizes are rounded to half points: 10.25 points is 20.5 and becomes 21.
    c.HalfPoints = std::clamp(int(std::lround(size * 2)), 2, kMaxHalfPoints);
    // RTF knows only bold or not, so any weight above medium counts as bold.
    c.Bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() > QFont::Medium;
    c.Italic = f.fontItalic();
    c.Underline = f.fontUnderline();
    c.Fore = f.hasProperty(QTextFormat::ForegroundBrush) ? ColourOf(f.foreground()) : 0;
    c.Back = f.hasProperty(QTextFormat::BackgroundBrush) ? ColourOf(f.background()) : 0;
    c.Offset = int(std::lround(OffsetTwips(f, size) / 10.0));
    const auto va = f.verticalAlignment();
    c.SuperSub = va == QTextCharFormat::AlignSuperScript ? 1 : va == QTextCharFormat::AlignSubScript ? -1 : 0;
    return c;
}

void Writer::Words(const CharOut& to)
{
    const qsizetype before = m_out.size();
    CharOut& n = m_now;
    if (to.Font != n.Font)
        Number("f", to.Font);
    if (to.HalfPoints != n.HalfPoints)
        Number("fs", to.HalfPoints);
    if (to.Bold != n.Bold)
        m_out += to.Bold ? QLatin1StringView("\\b") : QLatin1StringView("\\b0");
    if (to.Italic != n.Italic)
        m_out += to.Italic ? QLatin1StringView("\\i") : QLatin1StringView("\\i0");
    if (to.Underline != n.Underline)
        m_out += to.Underline ? QLatin1StringView("\\ul") : QLatin1StringView("\\ulnone");
    if (to.Fore != n.Fore)
        Number("cf", to.Fore);
    if (to.Back != n.Back)
        Number("highlight", to.Back);
    if (to.Offset != n.Offset) {
        if (to.Offset >= 0)
            Number("up", to.Offset);
        else
            Number("dn", -to.Offset);
    }
    if (to.SuperSub != n.SuperSub)
        m_out += to.SuperSub > 0   ? QLatin1StringView("\\super")
                 : to.SuperSub < 0 ? QLatin1StringView("\\sub")
                                   : QLatin1StringView("\\nosupersub");
    n = to;
    // The space ends the last control word, which would otherwise run into the text. If no word
    // was written, a space would itself be text.
    if (m_out.size() != before)
        m_out += QLatin1Char(' ');
}

void Writer::Text(QStringView text)
{
    static const char kHex[] = "0123456789abcdef";
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}')
                m_out += QLatin1Char('\\');
            m_out += ch;
        } else if (u == '\t') {
            m_out += QLatin1StringView("\\tab ");
        } else if (u == QChar::LineSeparator) {
            m_out += QLatin1StringView("\\line ");
        } else if (u == 0xA0) {
            m_out += QLatin1StringView("\\~");
        } else {
            const int b = vb::CharToWindows1252(ch);
            // A character that windows-1252 has is written as its byte, 0xE9 as \'e9.
            if (b >= 0 && (u >= 0x80 || u < 0x20)) {
                m_out += QLatin1StringView("\\'");
                m_out += QLatin1Char(kHex[b >> 4]);
                m_out += QLatin1Char(kHex[b & 15]);
            } else {
                m_out += QLatin1StringView("\\u");
                m_out += QString::number(int(int16_t(u)));
                m_out += QLatin1Char('?');
            }
        }
    }
}

void Writer::Pictures(const QTextImageFormat& f, int count)
{
    // Equal pictures side by side form one fragment, whose length is their number.
    for (int k = 0; k < count; ++k) {
        const QString source = f.property(kRTFPictureSource).toString();
        if (!source.isEmpty()) {
            m_out += source;
            continue;
        }
        QByteArray bytes = f.property(kRTFPictureBytes).toByteArray();
        QString kind = f.property(kRTFPictureKind).toString();
        QImage image;
        const QVariant r = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (r.canConvert<QImage>())
            image = r.value<QImage>();
        // Without original bytes of a known kind, as for a picture put in by other code, the image
        // resource is encoded as PNG. If there is no image either, nothing is written.
        if (bytes.isEmpty() || (kind != QLatin1String("png") && kind != QLatin1String("jpeg"))) {
            if (image.isNull())
                continue;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = QStringLiteral("png");
        }
        const int w = image.isNull() ? 0 : image.width(), h = image.isNull() ? 0 : image.height();
        m_out += kind == QLatin1String("png") ? QLatin1StringView("{\\pict\\pngblip")
                                              : QLatin1StringView("{\\pict\\jpegblip");
        Number("picw", w);
        Number("pich", h);
        Number("picwgoal", f.width() > 0 ? UnitsToTwips(f.width()) : int(w * kTwipsPerUnit));
        Number("pichgoal", f.height() > 0 ? UnitsToTwips(f.height()) : int(h * kTwipsPerUnit));
        // The line break ends the last number; hex digits straight after it would be read as part
        // of it.
        m_out += QLatin1Char('\n');
        const QByteArray hex = bytes.toHex();
        // 128 digits are 64 bytes, so a line cannot split a byte.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_out += QLatin1StringView(hex.constData() + i, std::min<qsizetype>(128, hex.size() - i));
            m_out += QLatin1Char('\n');
        }
        m_out += QLatin1Char('}');
    }
}

void Writer::Paragraph(const QTextBlock& b)
{
    const QTextBlockFormat f = b.blockFormat();
    // Every paragraph starts from the defaults, so only properties that differ from them need
    // writing below, and none leak in from the paragraph before.
    m_out += QLatin1StringView("\\pard");
    if (const QTextList* list = b.textList()) {
        const auto style = list->format().style();
        // The bullet is written twice: \pntext for readers without lists, and \pn for those that
        // build their own. Reader skips the first and acts on the second.
        if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
            style == QTextListFormat::ListSquare)
            m_out += QLatin1StringView("{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent150{\\pntxtb\\'95}}");
        else
            m_out += QLatin1StringView("{\\*\\pn\\pnlvlbody\\pndec\\pnindent150{\\pntxta.}}");
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_out += QLatin1StringView("\\qc");
    else if (a & Qt::AlignJustify)
        m_out += QLatin1StringView("\\qj");
    else if ((a & Qt::AlignRight) || (a & Qt::AlignTrailing))
        m_out += QLatin1StringView("\\qr");
    auto length = [&](const char* word, double units) {
        const int t = UnitsToTwips(units);
        if (t != 0)
            Number(word, t);
    };
    length("li", f.leftMargin());
    length("ri", f.rightMargin());
    length("fi", f.textIndent());
    length("sb", f.topMargin());
    length("sa", f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // The counterpart of the reading: 150 percent * 2.4 = 360, in 240ths of a line. The cases
        // below use the sign, negative for an exact height.
        Number("sl", int(std::lround(f.lineHeight() * 2.4)));
        m_out += QLatin1StringView("\\slmult1");
        break;
    case QTextBlockFormat::FixedHeight:
        Number("sl", -UnitsToTwips(f.lineHeight()));
        m_out += QLatin1StringView("\\slmult0");
        break;
    case QTextBlockFormat::MinimumHeight:
        Number("sl", UnitsToTwips(f.lineHeight()));
        m_out += QLatin1StringView("\\slmult0");
        break;
    default:
        break;
    }
    // A space after a group would be text.
    if (!m_out.endsWith(QLatin1Char('}')))
        m_out += QLatin1Char(' ');
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (!fr.isValid())
            continue;
        any = true;
        const QTextCharFormat cf = fr.charFormat();
        Words(Describe(cf));
        if (cf.isImageFormat())
            Pictures(cf.toImageFormat(), fr.length());
        else
            Text(fr.text());
    }
    // An empty paragraph still states its character format, which gives the line its height.
    if (!any)
        Words(Describe(b.charFormat()));
    m_out += QLatin1StringView("\\par\n");
}

QString Writer::Write()
{
    // The default font comes first, so that \deff0 names it.
    FontOf(m_doc.defaultFont().family());
    QString body;
    m_out.reserve(qsizetype(m_doc.characterCount()) * 2 + 256);
    m_now.HalfPoints = 24;
    m_now.Font = 0;
    // The body is made before the head because this pass fills the font and colour tables.
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
        Paragraph(b);
    body.swap(m_out);

    m_out.reserve(body.size() + 256 + m_fonts.size() * 32);
    m_out += QLatin1StringView("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (int k = 0; k < m_fonts.size(); ++k) {
        m_out += QLatin1StringView("{\\f");
        m_out += QString::number(k);
        m_out += QLatin1StringView("\\fnil\\fcharset0 ");
        // Goes through the same escaping as the text, so names outside ASCII survive.
        Text(m_fonts[k]);
        m_out += QLatin1StringView(";}");
    }
    // The empty first entry is the automatic colour that \cf0 refers to.
    m_out += QLatin1StringView("}\n{\\colortbl ;");
    for (const QRgb c : m_colours) {
        Number("red", qRed(c));
        Number("green", qGreen(c));
        Number("blue", qBlue(c));
        m_out += QLatin1Char(';');
    }
    m_out += QLatin1StringView("}\n\\uc1");
    m_out += body;
    m_out += QLatin1Char('}');
    return std::move(m_out);
}

bool IsVoidTag(QStringView name)
{
    // Paragraphs and list items are here because their closing tags may be left out; a long page
    // of them would otherwise look deeply nested.
    static const char* const kVoid[] = {"br",   "img", "hr",    "meta",   "input", "link", "col",     "area",
                                        "base", "wbr", "param", "source", "p",     "li",   "!doctype"};
    for (const char* v : kVoid)
        if (name.compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// How deep the markup's elements nest (closing tags counted back, elements that need no
// closing tag left out). Tables are counted in the document read, where the parser made them.
int NestingDepth(const QString& markup)
{
    int deepest = 0, depth = 0;
    const qsizetype n = markup.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (markup[i] != QLatin1Char('<'))
            continue;
        const bool closing = markup[i + 1] == QLatin1Char('/');
        qsizetype s = i + (closing ? 2 : 1), e = s;
        while (e < n && (markup[e].isLetterOrNumber() || markup[e] == QLatin1Char('!')))
            ++e;
        if (e == s)
            continue;
        const QStringView name = QStringView(markup).mid(s, e - s);
        qsizetype close = markup.indexOf(QLatin1Char('>'), e);
        // Without a closing '>' the rest holds no further complete tag.
        if (close < 0)
            break;
        const bool selfClosing = markup[close - 1] == QLatin1Char('/');
        i = close;
        if (IsVoidTag(name) || selfClosing)
            continue;
        // Stray closing tags stop at zero, so they cannot offset elements opened later.
        // "<div><div></div><b>" goes 1, 2, 1, 2 and answers 2.
        if (closing)
            depth = std::max(0, depth - 1);
        else
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// Whether the document holds tables in tables deeper than the limit. Cells outside any table
// make tables of their own, each inside the last cell, so the markup alone does not tell.
bool TablesTooDeep(QTextFrame* root)
{
    struct Open {
        QTextFrame* Frame;
        int Tables;
    };
    // An explicit stack takes the place of recursion, so the depth of the frames does not use up
    // the call stack. Frames that are no tables pass their count on unchanged.
    std::vector<Open> open{{root, 0}};
    while (!open.empty()) {
        const Open at = open.back();
        open.pop_back();
        for (QTextFrame* child : at.Frame->childFrames()) {
            const int tables = at.Tables + (qobject_cast<QTextTable*>(child) ? 1 : 0);
            if (tables > kRichHtmlTableNestingLimit)
                return true;
            open.push_back({child, tables});
        }
    }
    return false;
}

// Takes the pictures out of HTML: Qt's picture handler reads a file that the markup names
// straight from the disk when the document gives it nothing.
void RemovePictures(QTextDocument& doc)
{
    std::vector<std::pair<int, int>> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.emplace_back(it.fragment().position(), it.fragment().length());
    QTextCursor cursor(&doc);
    // Removed from the back, so that positions still to come stay right: with pictures at 3 and 8,
    // removing the first would move the second to 7.
    for (auto p = pictures.rbegin(); p != pictures.rend(); ++p) {
        cursor.setPosition(p->first);
        cursor.setPosition(p->first + p->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

}  // namespace

bool ReadRTF(QStringView rtf, QTextDocument& doc)
{
    if (!LooksLikeRTF(rtf)) {
        doc.clear();
        return false;
    }
    Reader(rtf, false, doc).Read();
    return true;
}

bool ReadRTF(QByteArrayView rtf, QTextDocument& doc)
{
    // Latin-1 maps every byte to the character of the same number, so Reader can turn it back into
    // the byte and decode it by the proper code page. The string has to live until Read returns,
    // as Reader only views it.
    const QString latin = QString::fromLatin1(rtf.data(), rtf.size());
    if (!LooksLikeRTF(latin)) {
        doc.clear();
        return false;
    }
    Reader(latin, true, doc).Read();
    return true;
}

QString WriteRTF(const QTextDocument& doc)
{
    return Writer(doc).Write();
}

bool IsRichHtml(QStringView rich)
{
    qsizetype i = 0;
    while (i < rich.size() && rich[i].isSpace())
        ++i;
    const QStringView s = rich.mid(i);
    return s.startsWith(QLatin1StringView("<!DOCTYPE HTML"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1StringView("<html"), Qt::CaseInsensitive);
}

bool ReadRichHtml(const QString& html, QTextDocument& doc)
{
    // Checked on the markup, before the parser has to work through it. The tables can be counted
    // only afterwards. Either refusal leaves the document empty.
    if (NestingDepth(html) > kRichHtmlNestingLimit) {
        doc.clear();
        return false;
    }
    doc.setHtml(html);
    if (TablesTooDeep(doc.rootFrame())) {
        doc.clear();
        return false;
    }
    RemovePictures(doc);
    return true;
}

bool ReadRichPart(QStringView rich, QTextDocument& doc)
{
    if (IsRichHtml(rich)) {
        // The document may have a layout, which lays out at every change of the parse: the
        // markup is tried first in one without.
        const QString html = rich.toString();
        QTextDocument trial;
        if (!ReadRichHtml(html, trial)) {
            doc.clear();
            return false;
        }
        return ReadRichHtml(html, doc);
    }
    return ReadRTF(rich, doc);
}

void SetOffsetTwips(QTextCharFormat& f, int twips, double pointSize)
{
    if (twips == 0) {
        f.clearProperty(kRTFOffsetTwips);
        f.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    f.setProperty(kRTFOffsetTwips, twips);
    const double size = pointSize > 0 ? pointSize : 12.0;
    // Qt takes the baseline shift as a percentage of the font size: twips / 20 are points, times
    // 100 / size. At 12 points, 60 twips give 25 percent.
    f.setBaselineOffset(twips * 5.0 / size);
}

int OffsetTwips(const QTextCharFormat& f, double pointSize)
{
    // The stored twips are exact and do not depend on the size. Only a shift set by other means is
    // worked out from the percentage: 25 * 12 / 5 = 60.
    if (f.hasProperty(kRTFOffsetTwips))
        return f.intProperty(kRTFOffsetTwips);
    if (!f.hasProperty(QTextFormat::TextBaselineOffset))
        return 0;
    const double size = pointSize > 0 ? pointSize : 12.0;
    return int(std::lround(f.baselineOffset() * size / 5.0));
}

void SetLineSpacingTwentieths(QTextBlockFormat& f, int value)
{
    // 20 twentieths are single spacing, 100 percent; 30 give 150.
    f.setLineHeight(value * 5.0, QTextBlockFormat::ProportionalHeight);
}

int LineSpacingTwentieths(const QTextBlockFormat& f)
{
    // Zero tells the caller that the spacing is not given as a proportion.
    if (f.lineHeightType() != QTextBlockFormat::ProportionalHeight)
        return 0;
    return int(std::lround(f.lineHeight() / 5.0));
}

double TwipsToUnits(double twips)
{
    return twips / kTwipsPerUnit;
}

int UnitsToTwips(double units)
{
    // Rounded to whole twips, so a length that was read from twips returns to the same number.
    return int(std::lround(units * kTwipsPerUnit));
}

}  // namespace draw
