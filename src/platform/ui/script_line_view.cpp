/*
 * Shows script rows in a read-only plain text editor, keeping exactly one text block per row so
 * that block number and row index are interchangeable. The view holds the row data; the editor's
 * background painting and the highlighter read it by reference, while the margin widget reads it
 * through the view. Row data must therefore be stored before the document text changes, since that
 * change triggers highlighting. Text goes in with inner breaks turned into line separators and
 * comes out with them as CR LF. Searching runs on a separate case-folded copy that has to change
 * together with the rows.
 */
#include "platform/ui/script_line_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace ui {

namespace {

// Breaks a line inside a block without starting a new block, which is what lets a row of several
// lines remain one block.
const QChar kLineSeparator(0x2028);

// QPlainTextEdit keeps its block geometry and margins protected. Row backgrounds are painted
// here across the whole width, which block formats set row by row would make slow to fill.
class OpenEdit : public QPlainTextEdit {
public:
    explicit OpenEdit(const std::vector<ScriptRow>& rows) : m_rows(rows) {}
    using QPlainTextEdit::blockBoundingGeometry;
    using QPlainTextEdit::contentOffset;
    void SetLeftMargin(int width) { setViewportMargins(width, 0, 0, 0); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner scope ends this painter before the base class opens its own on the same
            // viewport. The backgrounds go first so that the text and the current row mark land on
            // top of them.
            QPainter p(viewport());
            const QPointF offset = contentOffset();
            for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
                if (!b.isVisible())
                    continue;
                const QRectF box = blockBoundingGeometry(b).translated(offset);
                if (box.top() > event->rect().bottom())
                    break;
                const int row = b.blockNumber();
                // An empty document still has block 0 while there are no rows, so the index is
                // checked before use. White rows are skipped because they need no fill of their
                // own.
                if (row < static_cast<int>(m_rows.size()) &&
                    m_rows[static_cast<size_t>(row)].Back != Qt::white)
                    p.fillRect(QRectF(0, box.top(), viewport()->width(), box.height()),
                               m_rows[static_cast<size_t>(row)].Back);
            }
        }
        QPlainTextEdit::paintEvent(event);
    }

private:
    // Refers to the view's own vector, which is assigned to but never replaced as an object, so
    // the reference stays good across SetRows.
    const std::vector<ScriptRow>& m_rows;
};

QString Shown(const QString& text)
{
    QString t = text;
    // CR LF has to go first: replaced singly, its two characters would give two breaks. "a\r\nb"
    // becomes a, one separator, b.
    t.replace(QStringLiteral("\r\n"), QString(kLineSeparator));
    t.replace(QLatin1Char('\n'), kLineSeparator);
    t.replace(QLatin1Char('\r'), kLineSeparator);
    return t;
}

}  // namespace

// Each row's colours over its whole text, then variable references and quoted texts marked.
class ScriptRowHighlighter : public QSyntaxHighlighter {
public:
    ScriptRowHighlighter(QTextDocument* doc, const std::vector<ScriptRow>& rows)
        : QSyntaxHighlighter(doc), m_rows(rows)
    {}

protected:
    void highlightBlock(const QString& text) override
    {
        const int row = currentBlock().blockNumber();
        if (row < 0 || row >= static_cast<int>(m_rows.size()))
            return;
        const ScriptRow& r = m_rows[static_cast<size_t>(row)];
        QTextCharFormat base;
        base.setForeground(r.Fore);
        base.setFontUnderline(r.Underlined);
        setFormat(0, static_cast<int>(text.size()), base);
        // Matches [$...] or a quoted text, whichever starts first, and goes on after its end, so a
        // reference inside quotes is only italic. In say "hi" [$x] the quoted part is 4 characters
        // from 4 and the reference 4 from 9. An unclosed quote keeps the base format.
        static const QRegularExpression reference(QStringLiteral(R"(\[\$[^\]]*\]|"[^"]*")"));
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Starts from the base format because setFormat replaces what was set for those
            // characters; a fresh format would lose the row's colour and underline.
            QTextCharFormat marked = base;
            if (m.captured().startsWith(QLatin1Char('[')))
                marked.setFontWeight(QFont::Bold);
            else
                marked.setFontItalic(true);
            setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), marked);
        }
    }

private:
    const std::vector<ScriptRow>& m_rows;
};

// Column 0 (number and marks) and column 1 (icon) beside the text.
class ScriptLineMargin : public QWidget {
public:
    explicit ScriptLineMargin(ScriptLineView* view) : QWidget(view->Editor()), m_view(view) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(236, 236, 236));
        QPlainTextEdit* edit = m_view->Editor();
        // What MarginWidth leaves once the icon, as wide as the font is high, and a gap of 2 are
        // taken off. With digits 8 wide, a font 16 high and 50 rows, the margin is 48, the numbers
        // end at 30 and the icon fills 32 to 48.
        const int numberWidth = width() - IconWidth() - 2;
        for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next()) {
            // An empty document still holds one block, which stands for no row.
            if (!b.isVisible() || b.blockNumber() >= m_view->Rows())
                continue;
            const QRectF box = BlockBox(edit, b);
            if (box.bottom() < event->rect().top())
                continue;
            if (box.top() > event->rect().bottom())
                break;
            const ScriptRow& r = m_view->Row(b.blockNumber());
            // One text line only, so in a row of several lines the number and icon stand beside
            // the first.
            const int lineHeight = edit->fontMetrics().height();
            p.setPen(r.Number.startsWith(QLatin1Char('B')) ? QColor(200, 0, 0) : QColor(90, 90, 90));
            p.drawText(QRect(0, static_cast<int>(box.top()), numberWidth, lineHeight),
                       Qt::AlignRight | Qt::AlignVCenter, r.Number);
            if (!r.Icon.isNull())
                p.drawPixmap(QRect(numberWidth + 2, static_cast<int>(box.top()), IconWidth(), lineHeight),
                             r.Icon);
        }
    }
    void mousePressEvent(QMouseEvent*) override { m_view->Editor()->setFocus(); }

public:
    int IconWidth() const { return m_view->Editor()->fontMetrics().height(); }
    static QRectF BlockBox(QPlainTextEdit* edit, const QTextBlock& b);

private:
    ScriptLineView* m_view;
};

QRectF ScriptLineMargin::BlockBox(QPlainTextEdit* edit, const QTextBlock& b)
{
    // The cast holds because the view's constructor always creates its editor as an OpenEdit.
    auto* open = static_cast<OpenEdit*>(edit);
    return open->blockBoundingGeometry(b).translated(open->contentOffset());
}

// The editor is created before m_rows is constructed, so OpenEdit's constructor may only bind the
// reference, not read it. In the body the order counts too: the margin takes the editor as its
// parent and the connections use the margin. The editor owns the margin, and the document owns the
// highlighter.
ScriptLineView::ScriptLineView(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new OpenEdit(m_rows)),
      m_edit(static_cast<QPlainTextEdit*>(m_widget.data()))
{
    m_edit->setReadOnly(true);
    m_edit->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setUndoRedoEnabled(false);
    m_edit->setCursorWidth(0);  // the current row is marked instead
    m_highlighter = new ScriptRowHighlighter(m_edit->document(), m_rows);
    m_margin = new ScriptLineMargin(this);
    WatchWidget(m_edit->viewport());
    // A non-zero dy means the text scrolled, so the margin's pixels are moved along; otherwise
    // just the strip beside the changed area is repainted.
    QObject::connect(m_edit, &QPlainTextEdit::updateRequest, m_margin, [this](const QRect& rect, int dy) {
        if (dy)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    QObject::connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, [this] { MarkCurrent(); });
    static_cast<OpenEdit*>(m_edit)->SetLeftMargin(MarginWidth());
}

// The margin is in no layout, so each resize of the editor has to place it again.
bool ScriptLineView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::Resize)
        PlaceMargin();
    return Control::eventFilter(watched, event);
}

void ScriptLineView::PlaceMargin()
{
    static_cast<OpenEdit*>(m_edit)->SetLeftMargin(MarginWidth());
    const QRect r = m_edit->contentsRect();
    m_margin->setGeometry(QRect(r.topLeft(), QSize(MarginWidth(), r.height())));
}

int ScriptLineView::MarginWidth() const
{
    // Two digits at least, plus one place for a mark letter such as the B of "B12": 3 places up to
    // 99 rows, 4 from 100, 5 from 1000.
    const int digits = static_cast<int>(QString::number(std::max(Rows(), 99)).size()) + 1;
    return m_edit->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits +
           m_edit->fontMetrics().height() + 8;
}

void ScriptLineView::SetRows(const std::vector<ScriptRow>& rows, int current)
{
    m_rows = rows;
    // Rows compared case-folded once here, so that a find step is a plain search.
    m_folded.clear();
    m_folded.reserve(rows.size());
    for (const ScriptRow& r : rows)
        m_folded.push_back(r.Text.toCaseFolded());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    for (const ScriptRow& r : rows)
        texts << Shown(r.Text);
    {
        // Holds back the editor's cursor and update signals while the text is replaced, which is
        // why the mark and margin are refreshed by hand below. The document's own signals still
        // reach the highlighter.
        const QSignalBlocker block(m_edit);
        m_edit->setPlainText(texts.join(QLatin1Char('\n')));
    }
    // New blocks start visible, so only hidden rows need a change. Visibility alone does not lay
    // the text out again; marking the contents dirty does.
    for (int i = 0; i < Rows(); ++i)
        if (m_rows[static_cast<size_t>(i)].Hidden)
            ApplyRowLook(i);
    m_edit->document()->markContentsDirty(0, m_edit->document()->characterCount());
    // The number of rows may have gained or lost a digit, which changes the margin's width.
    PlaceMargin();
    if (current >= 0 && current < Rows())
        SetCurrentRow(current);
    else
        MarkCurrent();
    m_margin->update();
}

void ScriptLineView::ApplyRowLook(int row)
{
    QTextBlock b = m_edit->document()->findBlockByNumber(row);
    if (b.isValid())
        b.setVisible(!m_rows[static_cast<size_t>(row)].Hidden);
}

// Ignores a row out of range. The current row is noted before the edit and set again after it,
// which also drops any selection and scrolls that row into view.
void ScriptLineView::SetRow(int row, const ScriptRow& look)
{
    if (row < 0 || row >= Rows())
        return;
    m_rows[static_cast<size_t>(row)] = look;
    m_folded[static_cast<size_t>(row)] = look.Text.toCaseFolded();
    QTextBlock b = m_edit->document()->findBlockByNumber(row);
    const int keep = CurrentRow();
    if (b.text() != Shown(look.Text)) {
        const QSignalBlocker block(m_edit);
        QTextCursor c(b);
        // The selection stops before the block's end mark, and Shown leaves no CR or LF in the new
        // text, so the number of blocks stays the same.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(Shown(look.Text));
    }
    ApplyRowLook(row);
    // A change of colour or underline alone does not alter the document, so the highlighter has to
    // be told.
    m_highlighter->rehighlightBlock(m_edit->document()->findBlockByNumber(row));
    m_edit->document()->markContentsDirty(b.position(), b.length());
    if (keep >= 0)
        SetCurrentRow(keep);
    m_margin->update();
    m_edit->viewport()->update();
}

// Every inner break comes back as CR LF, even one given as a lone CR or LF.
QString ScriptLineView::RowText(int row) const
{
    QString t = m_edit->document()->findBlockByNumber(row).text();
    t.replace(kLineSeparator, QStringLiteral("\r\n"));
    return t;
}

int ScriptLineView::CurrentRow() const
{
    // Without this check the single block of an empty document would be reported as row 0.
    if (m_rows.empty())
        return -1;
    return m_edit->textCursor().blockNumber();
}

void ScriptLineView::SetCurrentRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    QTextCursor c(m_edit->document()->findBlockByNumber(row));
    m_edit->setTextCursor(c);
    m_edit->ensureCursorVisible();
    // Called directly because the cursor signal is not sent when the cursor already stands there,
    // as with row 0 just after SetRows.
    MarkCurrent();
}

std::vector<int> ScriptLineView::SelectedRows() const
{
    const QTextCursor c = m_edit->textCursor();
    std::vector<int> rows;
    if (!c.hasSelection() || m_rows.empty())
        return rows;
    const QTextDocument* doc = m_edit->document();
    // Start and end are in document order whichever way the selection was made, so the rows
    // ascend. A partly selected row counts as a whole one.
    const int first = doc->findBlock(c.selectionStart()).blockNumber();
    const int last = doc->findBlock(c.selectionEnd()).blockNumber();
    for (int r = first; r <= last; ++r)
        rows.push_back(r);
    return rows;
}

void ScriptLineView::SelectRows(int first, int last)
{
    if (first < 0 || last >= Rows() || first > last)
        return;
    QTextCursor c(m_edit->document()->findBlockByNumber(first));
    const QTextBlock end = m_edit->document()->findBlockByNumber(last);
    // A block's length includes its end mark, so one less stops after the row's last character.
    // For rows "ab" and "cde" the second block is at 3 with length 4, giving 6. Going one further
    // would bring the next row into SelectedRows.
    c.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
    MarkCurrent();
}

int ScriptLineView::RowAt(double x, double y) const
{
    // Scales by the ratio of the viewport's pixels to its size in event units: if 600 pixels
    // measure 9000 units, x = 4500 gives 300. The lower bound of 1.0 prevents division by zero.
    const QPoint px(static_cast<int>(x * m_edit->viewport()->width() /
                                     std::max(1.0, ScaleX(m_edit->viewport()->width()))),
                    static_cast<int>(y * m_edit->viewport()->height() /
                                     std::max(1.0, ScaleY(m_edit->viewport()->height()))));
    const QTextCursor c = m_edit->cursorForPosition(px);
    const QTextBlock b = c.block();
    if (!b.isValid() || m_rows.empty() || !b.isVisible())
        return -1;
    const QRectF box = ScriptLineMargin::BlockBox(m_edit, b);
    // cursorForPosition gives the nearest text even for a point below the last row, so the height
    // is checked against the block; x is left out on purpose by using the box's own left edge.
    return box.contains(QPointF(box.left(), px.y())) ? b.blockNumber() : -1;
}

int ScriptLineView::FindRow(const QString& text, int from, bool forward, bool skipFrom) const
{
    const int n = Rows();
    if (n == 0 || text.isEmpty())
        return -1;
    int r = std::clamp(from, 0, n - 1);
    const int step = forward ? 1 : -1;
    const QString find = text.toCaseFolded();
    // Adding n keeps the remainder from going negative: with 5 rows, back from 0 gives (0 - 1 + 5)
    // % 5 = 4. The loop tries n rows, so a skipped starting row is still tried, last of all.
    // Hidden rows are searched as well.
    if (skipFrom)
        r = (r + step + n) % n;
    for (int k = 0; k < n; ++k, r = (r + step + n) % n)
        if (m_folded[static_cast<size_t>(r)].contains(find))
            return r;
    return -1;
}

void ScriptLineView::MarkCurrent()
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextEdit::ExtraSelection current;
    current.format.setBackground(QColor(200, 220, 255, 120));
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = m_edit->textCursor();
    // Clears only this copy of the cursor, so the user's selection stays. A full-width mark needs
    // just a position, and setExtraSelections replaces the earlier mark.
    current.cursor.clearSelection();
    marks << current;
    m_edit->setExtraSelections(marks);
}

}  // namespace ui
