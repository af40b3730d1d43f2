#include "platform/ui/rich_text_box.h"

#include "platform/ui/controls.h"

#include <QTextCursor>
#include <QTextEdit>

namespace ui {

RichTextBox::RichTextBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QTextEdit), m_edit(static_cast<QTextEdit*>(m_widget.data()))
{
    m_edit->setAcceptRichText(true);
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
    return m_edit->toHtml();
}

void RichTextBox::SetTextRTF(const QString& v)
{
    {
        ProgrammaticChange guard(m_programmatic);
        if (v.isEmpty())
            m_edit->clear();
        else
            m_edit->setHtml(v);
    }
    Fire("Change", Change);
}

void RichTextBox::SetLocked(bool v)
{
    m_locked = v;
    m_edit->setReadOnly(v);
}

int RichTextBox::SelStart() const
{
    return m_edit->textCursor().selectionStart();
}

void RichTextBox::SetSelStart(int v)
{
    QTextCursor c = m_edit->textCursor();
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
    c.setPosition(qBound(start, start + v, m_edit->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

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

QString RichTextBox::SelFontName() const
{
    return m_edit->currentCharFormat().font().family();
}
void RichTextBox::SetSelFontName(const QString& v)
{
    ChangeSelFormat([&](QTextCharFormat& f) { f.setFontFamilies({v}); });
}
double RichTextBox::SelFontSize() const
{
    return m_edit->currentCharFormat().font().pointSizeF();
}
void RichTextBox::SetSelFontSize(double v)
{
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

void RichTextBox::SetFont(const QFont& f)
{
    Control::SetFont(f);
    m_edit->document()->setDefaultFont(f);
}

void RichTextBox::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const RichTextBox&>(other);
    SetLocked(o.m_locked);
}

}  // namespace ui
