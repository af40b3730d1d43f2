/*
 * Wraps a QTextEdit as a control whose text, RTF and selection format the program reads and sets.
 * SelFormat walks the pieces and paragraphs of the selection and merges what they share; most
 * format setters go through ChangeSelFormat, EditSelFormats or ChangeBlockFormat. Those helpers
 * and the two text loaders put a guard on m_programmatic, and the editor's signal handlers raise
 * no event while that flag is true. The loaders then fire Change themselves, while after a format
 * setter the caller does so with RaiseChange.
 */
#include "platform/ui/rich_text_box.h"

#include "platform/draw/color.h"
#include "platform/draw/rtf_document.h"
#include "platform/ui/controls.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <cmath>

namespace ui {

RichTextBox::RichTextBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QTextEdit), m_edit(static_cast<QTextEdit*>(m_widget.data()))
{
    m_edit->setAcceptRichText(true);
    m_edit->document()->setIndentWidth(draw::TwipsToUnits(draw::kRTFBulletIndentTwips));
    // A QTextEdit receives its mouse input on the viewport, not on the outer widget.
    WatchWidget(m_edit->viewport());
    QObject::connect(m_edit, &QTextEdit::textChanged, this, [this] {
        if (!m_programmatic)
            Fire("Change", Change);
    });
    QObject::connect(m_edit, &QTextEdit::selectionChanged, this, [this] {
        if (!m_programmatic)
            Fire("SelChange", SelChange);
    });
}

QString RichTextBox::Text() const
{
    QString t = m_edit->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void RichTextBox::SetText(const QString& v)
{
    QString t = v;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Setting the text already shown keeps its formatting and fires nothing. An empty document is
    // let through, so setting "" on an empty box still fires Change.
    if (t == m_edit->toPlainText() && !m_edit->document()->isEmpty())
        return;
    {
        ProgrammaticChange guard(m_programmatic);
        m_edit->setPlainText(t);
    }
    Fire("Change", Change);
}

QString RichTextBox::TextRTF() const
{
    return draw::WriteRTF(*m_edit->document());
}

bool RichTextBox::SetTextRTF(const QString& v)
{
    bool read = true;
    {
        ProgrammaticChange guard(m_programmatic);
        QTextDocument* doc = m_edit->document();
        if (v.isEmpty())
            m_edit->clear();
        else
            read = draw::ReadRichPart(v, *doc);
        // Puts the standard indent back after each load, so a width set earlier by SetBulletIndent
        // does not outlive the old document.
        doc->setIndentWidth(draw::TwipsToUnits(draw::kRTFBulletIndentTwips));
        m_edit->moveCursor(QTextCursor::Start);
    }
    // Fires even when reading failed, because the old content is gone by then too.
    Fire("Change", Change);
    return read;
}

void RichTextBox::RaiseChange()
{
    Fire("Change", Change);
}

void RichTextBox::SetLocked(bool v)
{
    m_locked = v;
    m_edit->setReadOnly(v);
}

// Positions count a paragraph break as one character, while Text() has two there: in "a", break,
// "b" the "b" is at position 2 here but at index 3 of Text().
int RichTextBox::SelStart() const
{
    return m_edit->textCursor().selectionStart();
}

void RichTextBox::SetSelStart(int v)
{
    QTextCursor c = m_edit->textCursor();
    // characterCount includes the final paragraph mark, so the last valid caret position is one
    // less: "abc" counts 4 and allows 0 to 3. Any selection collapses to the new position.
    c.setPosition(qBound(0, v, m_edit->document()->characterCount() - 1));
    m_edit->setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = m_edit->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::SetSelLength(int v)
{
    QTextCursor c = m_edit->textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The selection grows forward from its start and is cut at the end of the text: in "hello"
    // with start 2, a length of 10 gives 2 to 5. A negative length gives an empty selection.
    c.setPosition(qBound(start, start + v, m_edit->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

namespace {

QString FamilyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return !families.isEmpty() && !families.front().isEmpty() ? families.front() : doc.defaultFont().family();
}

double SizeOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    if (f.hasProperty(QTextFormat::FontPointSize))
        return f.fontPointSize();
    // pointSizeF is -1 for a font sized in pixels; 12 points then stands in.
    const double d = doc.defaultFont().pointSizeF();
    return d > 0 ? d : 12.0;
}

// Gives the numbers that SetParaAlignment takes; the two mappings must stay in step.
int AlignmentOf(const QTextBlockFormat& f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return 3;
    if (a & Qt::AlignJustify)
        return 4;
    if (a & Qt::AlignRight)
        return 2;
    return 1;
}

// A value that turns empty once two parts of the selection differ.
template <class T>
void Meet(std::optional<T>& value, bool& first, const T& v)
{
    // Once emptied, a value stays empty: sizes 10, 12, 10 give 10, then empty, and the third
    // cannot refill it. The caller clears first only after all values of a piece are met.
    if (first)
        value = v;
    else if (value && *value != v)
        value.reset();
}

// The character formats of the selection, each piece once; the format at the caret when
// nothing is selected.
template <class F>
void ForEachSelFormat(const QTextEdit& edit, F&& f)
{
    const QTextCursor c = edit.textCursor();
    if (!c.hasSelection()) {
        f(edit.currentCharFormat());
        return;
    }
    const int start = c.selectionStart(), end = c.selectionEnd();
    const QTextDocument* doc = edit.document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // The first and last paragraphs can hold pieces wholly outside the selection. If no
            // piece overlaps it, as with an empty paragraph, f is not called at all.
            if (fr.position() + fr.length() <= start || fr.position() >= end)
                continue;
            f(fr.charFormat());
        }
}

}  // namespace

RichTextSelection RichTextBox::SelFormat() const
{
    RichTextSelection s;
    const QTextDocument& doc = *m_edit->document();
    bool first = true;
    std::optional<double> size;
    std::optional<int32_t> color;
    // Pieces without a colour of their own count as having the palette's text colour, so they
    // match pieces given that same colour explicitly.
    const int32_t text = int32_t(draw::FromQColor(m_edit->palette().color(QPalette::Text)));
    ForEachSelFormat(*m_edit, [&](const QTextCharFormat& f) {
        const double points = SizeOf(f, doc);
        Meet(s.FontName, first, FamilyOf(f, doc));
        Meet(size, first, points);
        Meet(s.Bold, first, f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() > QFont::Medium);
        Meet(s.Italic, first, f.fontItalic());
        Meet(s.Underline, first, f.fontUnderline());
        Meet(s.Offset, first, draw::OffsetTwips(f, points));
        Meet(color, first,
             f.hasProperty(QTextFormat::ForegroundBrush) ? int32_t(draw::FromQColor(f.foreground().color()))
                                                         : text);
        // The highlight is not compared between pieces; the first piece alone decides it.
        if (first)
            s.BackColor = f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
                              ? int32_t(draw::FromQColor(f.background().color()))
                              : 0;
        first = false;
    });
    s.FontSize = size.value_or(0);
    s.Color = color.value_or(-1);

    const QTextCursor c = m_edit->textCursor();
    // Alignment and line spacing come from the first paragraph only; indent and bullet are
    // compared over all of them.
    const QTextBlock at = doc.findBlock(c.selectionStart());
    s.Alignment = AlignmentOf(at.blockFormat());
    s.LineSpacing = draw::LineSpacingTwentieths(at.blockFormat());
    std::optional<int> indent;
    bool firstBlock = true;
    const int end = std::max(c.selectionEnd(), c.selectionStart());
    // The first paragraph is taken even when its position is not below end, as with a caret at 0
    // where 0 < 0 fails. A later paragraph that starts exactly at end is left out.
    for (QTextBlock b = at; b.isValid() && (firstBlock || b.position() < end); b = b.next()) {
        Meet(indent, firstBlock, draw::UnitsToTwips(b.blockFormat().leftMargin()));
        Meet(s.Bullet, firstBlock, b.textList() != nullptr);
        firstBlock = false;
    }
    s.Indent = indent.value_or(0);
    return s;
}

// Merges only the properties that apply sets, so the others in the selection stay as they are.
// With nothing selected, the change goes to the format of what is typed next.
template <class F>
void RichTextBox::ChangeSelFormat(F&& apply)
{
    QTextCursor c = m_edit->textCursor();
    QTextCharFormat f;
    apply(f);
    ProgrammaticChange guard(m_programmatic);
    if (c.hasSelection())
        c.mergeCharFormat(f);
    m_edit->mergeCurrentCharFormat(f);
}

// Edits each piece's own format: for what a merge cannot do (taking a property away, or a
// value that depends on the piece's size).
template <class F>
void RichTextBox::EditSelFormats(F&& edit)
{
    ProgrammaticChange guard(m_programmatic);
    QTextCursor c = m_edit->textCursor();
    QTextDocument* doc = m_edit->document();
    if (c.hasSelection()) {
        const int start = c.selectionStart(), end = c.selectionEnd();
        struct Piece {
            int From, To;
            QTextCharFormat Format;
        };
        // All pieces are collected before any is changed, since changing formats can split or join
        // the fragments being walked. Each is clipped to the selection: a fragment from 4 to 10
        // with a selection from 6 to 20 gives 6 to 10.
        std::vector<Piece> pieces;
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const int from = std::max(start, fr.position()),
                          to = std::min(end, fr.position() + fr.length());
                if (from < to)
                    pieces.push_back({from, to, fr.charFormat()});
            }
        QTextCursor p(doc);
        p.beginEditBlock();
        for (Piece& piece : pieces) {
            edit(piece.Format, SizeOf(piece.Format, *doc));
            p.setPosition(piece.From);
            p.setPosition(piece.To, QTextCursor::KeepAnchor);
            p.setCharFormat(piece.Format);
        }
        p.endEditBlock();
    }
    QTextCharFormat now = m_edit->currentCharFormat();
    edit(now, SizeOf(now, *doc));
    m_edit->setCurrentCharFormat(now);
}

template <class F>
void RichTextBox::ChangeBlockFormat(F&& apply)
{
    ProgrammaticChange guard(m_programmatic);
    QTextCursor c = m_edit->textCursor();
    QTextBlockFormat f;
    apply(f);
    c.mergeBlockFormat(f);
}

// Unlike SelFormat, this getter and those for size, bold and italic read only the current format
// at the caret and do not detect a mixed selection.
QString RichTextBox::SelFontName() const
{
    return FamilyOf(m_edit->currentCharFormat(), *m_edit->document());
}
void RichTextBox::SetSelFontName(const QString& v)
{
    ChangeSelFormat([&](QTextCharFormat& f) { f.setFontFamilies({v}); });
}
double RichTextBox::SelFontSize() const
{
    return SizeOf(m_edit->currentCharFormat(), *m_edit->document());
}
void RichTextBox::SetSelFontSize(double v)
{
    // SelFormat reports a mixed size as 0, so handing that value back changes nothing.
    if (v > 0)
        ChangeSelFormat([&](QTextCharFormat& f) { f.setFontPointSize(v); });
}
bool RichTextBox::SelBold() const
{
    return m_edit->currentCharFormat().fontWeight() >= QFont::Bold;
}
void RichTextBox::SetSelBold(bool v)
{
    ChangeSelFormat([&](QTextCharFormat& f) { f.setFontWeight(v ? QFont::Bold : QFont::Normal); });
}
bool RichTextBox::SelItalic() const
{
    return m_edit->currentCharFormat().fontItalic();
}
void RichTextBox::SetSelItalic(bool v)
{
    ChangeSelFormat([&](QTextCharFormat& f) { f.setFontItalic(v); });
}
void RichTextBox::SetSelUnderline(bool v)
{
    ChangeSelFormat([&](QTextCharFormat& f) { f.setFontUnderline(v); });
}

void RichTextBox::SetSelCharOffset(int twips)
{
    EditSelFormats([&](QTextCharFormat& f, double size) { draw::SetOffsetTwips(f, twips, size); });
}

void RichTextBox::SetSelColor(int32_t color)
{
    // Likewise -1, the mixed colour of SelFormat, is ignored.
    if (color < 0)
        return;
    ChangeSelFormat([&](QTextCharFormat& f) { f.setForeground(draw::ToQColor(draw::ColorRef(color))); });
}

void RichTextBox::SetSelBackColor(int32_t color)
{
    EditSelFormats([&](QTextCharFormat& f, double) {
        // Clearing the property, rather than painting a background colour, lets SelFormat find no
        // brush and report 0. Passing 0 here paints black, so that reported 0 must not be handed
        // back to mean no highlight.
        if (color == -1)
            f.clearProperty(QTextFormat::BackgroundBrush);
        else
            f.setBackground(draw::ToQColor(draw::ColorRef(color) & 0xFFFFFF));
    });
}

void RichTextBox::SetSelIndent(int twips)
{
    ChangeBlockFormat([&](QTextBlockFormat& f) { f.setLeftMargin(draw::TwipsToUnits(twips)); });
}

void RichTextBox::SetSelBullet(bool on)
{
    ProgrammaticChange guard(m_programmatic);
    QTextCursor c = m_edit->textCursor();
    if (on) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // One level of indent, whose width is the document's indent width, so SetBulletIndent
        // moves these bullets.
        lf.setIndent(1);
        c.createList(lf);
        return;
    }
    QTextDocument* doc = m_edit->document();
    const int end = c.selectionEnd();
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        if (QTextList* list = b.textList()) {
            list->remove(b);
            QTextCursor at(b);
            // Leaving a list adds the list's indent to the paragraph, so it is set back to 0. The
            // format must be read after the removal, or it would still refer to the list.
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            at.setBlockFormat(f);
        }
        // The paragraph holding the end position is included: with paragraphs at 0 and 6 and end
        // 6, 0 + 6 > 6 is false, so the second is handled too.
        if (b.position() + b.length() > end)
            break;
    }
}

int RichTextBox::BulletIndent() const
{
    return draw::UnitsToTwips(m_edit->document()->indentWidth());
}

// Applies to the whole document, not just the selection; negative widths become 0.
void RichTextBox::SetBulletIndent(int twips)
{
    m_edit->document()->setIndentWidth(draw::TwipsToUnits(std::max(0, twips)));
}

void RichTextBox::SetParaAlignment(int alignment)
{
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    if (alignment < 1 || alignment > 4)
        return;
    ChangeBlockFormat([&](QTextBlockFormat& f) { f.setAlignment(kAlign[alignment - 1]); });
}

void RichTextBox::SetLineSpacing(int value)
{
    ChangeBlockFormat([&](QTextBlockFormat& f) {
        draw::SetLineSpacingTwentieths(f, value);
        f.setBottomMargin(0);
    });
}

void RichTextBox::SetFont(const QFont& f)
{
    Control::SetFont(f);
    // FamilyOf and SizeOf fall back on this font, so it also changes what is reported for text
    // without its own.
    m_edit->document()->setDefaultFont(f);
}

void RichTextBox::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    // The cast is unchecked: other must be a RichTextBox.
    const auto& o = static_cast<const RichTextBox&>(other);
    SetLocked(o.m_locked);
}

}  // namespace ui
