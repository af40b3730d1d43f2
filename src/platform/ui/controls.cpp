/*
 * Puts the program's controls on top of Qt widgets: a control holds its widget, keeps the property
 * values it answers for in fields, and turns the widget's signals into events through Fire. Where
 * a setter changes something that the widget also signals, it does so under a ProgrammaticChange
 * guard, which makes the signal handler return early, and then fires the event itself, so one
 * change gives one event whether the user or the program made it. The fields are set before the
 * event, because handlers read them back. Every CopyFrom casts its argument without a check, so
 * the source must be a control of the same type, as it is when ControlArray::Load copies the
 * design member.
 */
#include "platform/ui/controls.h"

#include "platform/ui/window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>

#include <algorithm>
#include <stdexcept>

namespace ui {

// Ends the range checks of the setters; for a ListIndex out of range on a control named Combo the
// text reads "Invalid property value: Combo.ListIndex". It never returns, so callers go on below
// it as if the value were good, and they call it before they change anything.
[[noreturn]] void InvalidValue(const Control& c, const char* what)
{
    throw std::runtime_error(
        QStringLiteral("Invalid property value: %1.%2").arg(c.Name(), QLatin1String(what)).toStdString());
}

namespace {

// Positions in the program's CR LF text and in the editor's LF text.
int CrlfToLf(const QString& crlf, int pos)
{
    // Counts the characters before pos but leaves out a CR that an LF follows. In "a\r\nb"
    // position 3, before the b, gives 2; position 2, between CR and LF, gives 1, the place before
    // the break. A pos beyond the end counts as the end.
    int out = 0;
    for (int i = 0; i < pos && i < crlf.size(); ++i) {
        if (crlf.at(i) == QLatin1Char('\r') && i + 1 < crlf.size() && crlf.at(i + 1) == QLatin1Char('\n'))
            continue;
        ++out;
    }
    return out;
}
// The way back: each LF before pos counts as two characters, so position 2 in "a\nb" gives 3.
int LfToCrlf(const QString& lf, int pos)
{
    int out = 0;
    for (int i = 0; i < pos && i < lf.size(); ++i)
        out += lf.at(i) == QLatin1Char('\n') ? 2 : 1;
    return out;
}

class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A user's click goes between checked and unchecked, also from grayed.
    void nextCheckState() override
    {
        // A tristate box in Qt would step through the partial state as well. Here a grayed box
        // becomes checked with the first click and unchecked with the next.
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // The whole control takes the click, not only the box and its text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// With nextCheckState empty, a click leaves the button's checked state alone but still emits
// clicked; OptionButton answers that signal with SetValue(true), which also clears the other
// options.
class RadioWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // The control sets the state itself, with its container's rule.
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Puts the lock and the DropDown event in front of Qt's combo box. While locked is set, the list
// doesn't open and the wheel and the keys change nothing; ComboBox::SetLocked keeps the flag in
// step with m_locked.
class ComboWidget : public QComboBox {
public:
    explicit ComboWidget(ComboBox* owner) : m_owner(owner) {}
    bool locked = false;

protected:
    void showPopup() override
    {
        if (locked)
            return;
        // The event comes before the list opens, so a handler can still fill the list that is
        // about to show.
        m_owner->Fire("DropDown", m_owner->DropDown);
        QComboBox::showPopup();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (!locked)
            QComboBox::wheelEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!locked)
            QComboBox::keyPressEvent(e);
    }

private:
    ComboBox* m_owner;
};

// Qt looks for a button's siblings among all children of its parent whenever it is
// unchecked, unless the button has a group; a group of its own keeps that search away,
// which matters with hundreds of controls on one window.
void OwnGroup(QAbstractButton* button)
{
    // The button is the group's parent, so the group goes with it. A group is exclusive by
    // default, which would keep its only checked button from being unchecked by a click, hence
    // setExclusive(false).
    auto* group = new QButtonGroup(button);
    group->setExclusive(false);
    group->addButton(button);
}

// Finds the place after the last item that sorts before or equal to the new one, ignoring case;
// equal items thus stay in the order they were added. For "BEE" in Ant, bee, Cow the answer is 2.
// The items must already be in order, as the search stops at the first greater one.
int SortedPosition(const QStringList& items, const QString& item)
{
    int i = 0;
    while (i < items.size() && items.at(i).compare(item, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

}  // namespace

// Drops the access key marks from a caption and turns a doubled mark into one character: "&Save &&
// Exit" becomes "Save & Exit". A single mark at the very end is dropped too.
QString StripAccessKey(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

// ---- Label

Label::Label(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QLabel), m_label(static_cast<QLabel*>(m_widget.data()))
{
    // Plain text keeps Qt from reading a caption that looks like markup as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The widget itself always wraps; m_wordWrap only decides how Fit measures the text.
    m_label->setWordWrap(true);
    InitColors(vbButtonText, vbButtonFace);
}

void Label::SetCaption(const QString& v)
{
    if (v == m_caption)
        return;
    m_caption = v;
    m_label->setText(m_useMnemonic ? StripAccessKey(v) : v);
    // Fit measures the text held by the widget, so it has to follow setText. Change comes last,
    // when a handler can read both the new caption and the new size.
    Fit();
    Fire("Change", Change);
}

void Label::SetUseMnemonic(bool v)
{
    m_useMnemonic = v;
    m_label->setText(v ? StripAccessKey(m_caption) : m_caption);
}

void Label::SetAutoSize(bool v)
{
    m_autoSize = v;
    Fit();
}

void Label::SetWordWrap(bool v)
{
    m_wordWrap = v;
    Fit();
}

void Label::FontChanged()
{
    Fit();
}

// Gives an auto-sized label the size of its text; without m_autoSize it does nothing. Position and
// size are in the container's units, so they are multiplied by the unit's twips on the way to
// pixels and divided by them on the way back: a width of 2 in units of 1440 twips is 2880 twips.
// Without a container one unit is one twip.
void Label::Fit()
{
    if (!m_autoSize)
        return;
    const double ux = GetContainer() ? GetContainer()->UnitTwipsX() : 1.0;
    const double uy = GetContainer() ? GetContainer()->UnitTwipsY() : 1.0;
    QFontMetrics fm(m_label->font());
    QSize px;
    // When wrapping, the width stays and only the height follows the text; the 100000 is just room
    // enough for the measuring. Without wrapping both follow the text, and line breaks in the
    // caption still make new lines.
    if (m_wordWrap) {
        const int w = TwipsToPixelsX(Width() * ux);
        px = QSize(w, fm.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, m_label->text()).height());
    } else {
        px = fm.size(0, m_label->text());
    }
    Control::Move(Left(), Top(), PixelsToTwipsX(px.width()) / ux, PixelsToTwipsY(px.height()) / uy);
}

void Label::SetAlignment(int v)
{
    Control::SetAlignment(v);
    // Indexed by the property value: 0 is left, 1 right, 2 centred. Another value is stored by the
    // base as given but shown as left.
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    m_label->setAlignment((v >= 0 && v < 3 ? h[v] : Qt::AlignLeft) | Qt::AlignTop);
}

void Label::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    ApplyFrame();
}

void Label::SetAppearance(int v)
{
    Control::SetAppearance(v);
    ApplyFrame();
}

// Works out the frame from two properties kept in the base, so both setters store their value
// there before they call it. Border style 0 hides the frame whatever the appearance; otherwise
// appearance 0 is a flat line of one pixel and other values a sunken edge of two.
void Label::ApplyFrame()
{
    if (BorderStyle() == 0) {
        m_label->setFrameStyle(QFrame::NoFrame);
    } else if (Appearance() == 0) {
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label->setLineWidth(1);
    } else {
        m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_label->setLineWidth(2);
    }
}

void Label::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const Label&>(other);
    m_useMnemonic = o.m_useMnemonic;
    m_wordWrap = o.m_wordWrap;
    m_autoSize = o.m_autoSize;
    // The caption goes straight to field and widget instead of through SetCaption, which would
    // fire Change. Fit comes last because it needs the text and both size flags.
    m_caption = o.m_caption;
    m_label->setText(m_useMnemonic ? StripAccessKey(m_caption) : m_caption);
    Fit();
}

// ---- TextBox

TextBox::TextBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QLineEdit), m_line(static_cast<QLineEdit*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    SetUpEditor();
    Control::SetBorderStyle(1);
}

QWidget* TextBox::Editor() const
{
    return m_multiLine ? static_cast<QWidget*>(m_plain) : static_cast<QWidget*>(m_line);
}

void TextBox::BuildEditor()
{
    // The editor is the control's widget: a line box is one widget, as most boxes are; the
    // kind is made anew when it changes.
    {
        // The old editor says nothing while it goes.
        ProgrammaticChange guard(m_programmatic);
        // Afterwards exactly one of the two pointers is set, and the other methods choose their
        // branch by testing them. m_multiLine must therefore have its new value before this method
        // is called.
        m_line = nullptr;
        m_plain = nullptr;
        if (m_multiLine) {
            m_plain = new QPlainTextEdit;
            ReplaceWidget(m_plain);
        } else {
            m_line = new QLineEdit;
            ReplaceWidget(m_line);
        }
    }
    // The text outlives the old editor in m_lastText, from which the new one is filled.
    SetUpEditor();
}

// Brings a fresh editor to the state kept in the fields. The text goes in before textChanged is
// connected, so filling the editor is not taken for a change. The setters at the end are called
// with their own stored values, just to pass them on to the new widget.
void TextBox::SetUpEditor()
{
    const QString& text = m_lastText;
    if (m_plain) {
        m_plain->setTabChangesFocus(true);
        m_plain->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QObject::connect(m_plain, &QPlainTextEdit::textChanged, this, [this] { UserChanged(); });
        // In a scroll area the mouse events arrive at the viewport and not at the outer widget, so
        // the viewport has to be watched as well.
        WatchWidget(m_plain->viewport());
    } else {
        if (!text.isEmpty())
            m_line->setText(text);
        QObject::connect(m_line, &QLineEdit::textChanged, this, [this] { UserChanged(); });
    }
    SetLocked(m_locked);
    SetPasswordChar(m_passwordChar);
    ApplyMaxLength();
    SetScrollBars(m_scrollBars);
    SetAlignment(Alignment());
    SetBorderStyle(BorderStyle());
}

// Reads what the editor really holds, in the program's CR LF form. Text() answers from m_lastText
// instead and spares this conversion, so whatever changes the editor's text must bring m_lastText
// up to date.
QString TextBox::RawText() const
{
    if (m_plain)
        return m_plain->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return m_line->text();
}

QString TextBox::Text() const
{
    return m_lastText;
}

// Receives textChanged from either kind of editor, for typing as well as for SetSelText, which
// works without a guard. The comparison is needed because a multi-line editor also signals changes
// of format that leave the text as it was.
void TextBox::UserChanged()
{
    if (m_programmatic)
        return;
    const QString now = RawText();
    if (now == m_lastText)
        return;
    m_lastText = now;
    Fire("Change", Change);
}

void TextBox::SetText(const QString& v)
{
    if (v == m_lastText)
        return;
    // A memo's document gives back a text of plain printable characters as it was given:
    // reading it back is skipped for those.
    bool kept = false;
    {
        ProgrammaticChange guard(m_programmatic);
        if (m_plain) {
            // Line breaks, tabs and characters outside ASCII fail this test, so such a text is
            // converted and read back.
            kept = std::all_of(v.cbegin(), v.cend(),
                               [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7f; });
            m_plain->setPlainText(kept ? v : QString(v).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        } else {
            m_line->setText(v);
        }
    }
    // The editor may hold less than it was given: with a maximum length of 3, "abcd" becomes "abc"
    // in a line box. Comparing the result, and not v, keeps Change from firing when "abc" was
    // there before.
    const QString now = kept ? v : RawText();
    if (now == m_lastText)
        return;
    m_lastText = now;
    Fire("Change", Change);
}

// Without a selection a line edit reports -1 as its selection start, so the cursor position stands
// in for it. In a multi-line editor the position is converted to count a line break as two
// characters.
int TextBox::SelStart() const
{
    if (m_line)
        return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    const QTextCursor c = m_plain->textCursor();
    return LfToCrlf(m_plain->toPlainText(), c.selectionStart());
}

// Moves the cursor and drops the selection, so a caller sets SelStart first and SelLength after
// it. A position beyond the end becomes the end; a negative one throws.
void TextBox::SetSelStart(int v)
{
    if (v < 0)
        InvalidValue(*this, "SelStart");
    if (m_line) {
        m_line->setCursorPosition(std::min(v, int(m_line->text().size())));
        return;
    }
    QTextCursor c = m_plain->textCursor();
    const int lf = std::min(CrlfToLf(m_lastText, v), int(m_plain->toPlainText().size()));
    c.setPosition(lf);
    m_plain->setTextCursor(c);
}

int TextBox::SelLength() const
{
    if (m_line)
        return int(m_line->selectedText().size());
    const QTextCursor c = m_plain->textCursor();
    const QString t = m_plain->toPlainText();
    // Both ends are converted and then subtracted, so a break inside the selection counts as two:
    // with all of "a\nb" selected the length is 4.
    return LfToCrlf(t, c.selectionEnd()) - LfToCrlf(t, c.selectionStart());
}

void TextBox::SetSelLength(int v)
{
    if (v < 0)
        InvalidValue(*this, "SelLength");
    const int start = SelStart();
    if (m_line) {
        m_line->setSelection(start, std::min(v, int(m_line->text().size()) - start));
        return;
    }
    QTextCursor c = m_plain->textCursor();
    // Start and end are converted one by one, since v counts a line break as two characters and
    // the editor as one. In "a\r\nb" start 1 and length 2 become the editor's positions 1 and 2,
    // which is just the break.
    const int lfStart = CrlfToLf(m_lastText, start);
    const int lfEnd = std::min(CrlfToLf(m_lastText, start + v), int(m_plain->toPlainText().size()));
    c.setPosition(lfStart);
    c.setPosition(lfEnd, QTextCursor::KeepAnchor);
    m_plain->setTextCursor(c);
}

QString TextBox::SelText() const
{
    if (m_line)
        return m_line->selectedText();
    // Qt's cursor returns line breaks in a selection as paragraph separators, not as LF, so it is
    // these that are turned into CR LF.
    return m_plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
}

// Replaces the selection, or inserts at the cursor when there is none. No guard is set on purpose
// of the event: the editor's textChanged runs UserChanged, which updates m_lastText and fires
// Change.
void TextBox::SetSelText(const QString& v)
{
    if (m_line) {
        m_line->insert(v);
    } else {
        m_plain->textCursor().insertText(QString(v).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

// True means that the key is used up. Only Enter in a multi-line box is of interest; with Ctrl it
// makes a new line, or is swallowed when the box is locked.
bool TextBox::WindowTakesKey(QKeyEvent* event)
{
    if (!m_plain || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    if (event->modifiers() & Qt::ControlModifier) {
        // Qt would take Ctrl+Enter for nothing: it is the new line here.
        if (m_locked)
            return true;
        m_plain->textCursor().insertText(QStringLiteral("\n"));
        return true;
    }
    // Enter without Ctrl is offered to the window's default button, whose answer decides whether
    // the editor still gets the key.
    return ParentWindow() && ParentWindow()->PressDefaultButton(false);
}

void TextBox::SetMultiLine(bool v)
{
    if (v == m_multiLine)
        return;
    m_multiLine = v;
    BuildEditor();
}

// Returns early only when both the field and the editor already have the value. After a rebuild
// m_locked may be true while the new editor can still be written to, and then the setting must go
// through.
void TextBox::SetLocked(bool v)
{
    // A multi-line editor tells its widgets of every read-only setting, also an unchanged one.
    if (v == m_locked && (m_line || m_plain) && (m_line ? m_line->isReadOnly() : m_plain->isReadOnly()) == v)
        return;
    m_locked = v;
    if (m_line)
        m_line->setReadOnly(v);
    if (m_plain)
        m_plain->setReadOnly(v);
}

// Only the first character is kept, and for the widget only its presence counts: Qt draws a mask
// of its own. A multi-line box just stores it until it becomes a line box.
void TextBox::SetPasswordChar(const QString& v)
{
    m_passwordChar = v.left(1);
    if (m_line)
        m_line->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

// Zero, and a negative value taken as zero, means no limit of its own; the line edit then gets
// Qt's usual 32767. A multi-line box only remembers the number, which SetUpEditor applies once
// there is a line edit.
void TextBox::SetMaxLength(int v)
{
    m_maxLength = std::max(0, v);
    if (m_line)
        m_line->setMaxLength(m_maxLength == 0 ? 32767 : m_maxLength);
}

void TextBox::ApplyMaxLength()
{
    // Qt sets its text again on every new limit, the same or not.
    if (m_line && m_line->maxLength() != (m_maxLength == 0 ? 32767 : m_maxLength))
        SetMaxLength(m_maxLength);
}

void TextBox::SetScrollBars(int v)
{
    m_scrollBars = v;
    if (!m_plain)
        return;
    // Bit 1 stands for the horizontal bar and bit 2 for the vertical one, so 3 shows both. Without
    // its bit the vertical bar still appears when the text needs it, while the horizontal one
    // stays away because the lines wrap.
    m_plain->setHorizontalScrollBarPolicy((v & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_plain->setVerticalScrollBarPolicy((v & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // Without a horizontal bar long lines wrap, as in the original.
    m_plain->setLineWrapMode((v & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TextBox::SetAlignment(int v)
{
    Control::SetAlignment(v);
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (m_line)
        m_line->setAlignment((v >= 0 && v < 3 ? h[v] : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TextBox::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    if (m_line)
        m_line->setFrame(v != 0);
    if (m_plain)
        m_plain->setFrameShape(v != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
}

// The fields come first, because BuildEditor sets up a new editor from them. The base copy
// follows, so that it works on the editor that stays and not on one about to be replaced.
void TextBox::CopyFrom(const Control& other)
{
    const auto& o = static_cast<const TextBox&>(other);
    m_locked = o.m_locked;
    m_passwordChar = o.m_passwordChar;
    m_maxLength = o.m_maxLength;
    m_scrollBars = o.m_scrollBars;
    m_hideSelection = o.m_hideSelection;
    if (m_multiLine != o.m_multiLine) {
        m_multiLine = o.m_multiLine;
        BuildEditor();
    }
    Control::CopyFrom(other);
    SetLocked(m_locked);
    SetPasswordChar(m_passwordChar);
    ApplyMaxLength();
    SetScrollBars(m_scrollBars);
    // The text goes in after the length limit, under the guard so that no Change fires, and is
    // read back because the editor may have shortened it.
    ProgrammaticChange guard(m_programmatic);
    if (m_plain)
        m_plain->setPlainText(QString(o.m_lastText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else if (m_line->text() != o.m_lastText)
        m_line->setText(o.m_lastText);
    m_lastText = RawText();
}

// ---- CommandButton

CommandButton::CommandButton(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QPushButton), m_button(static_cast<QPushButton*>(m_widget.data()))
{
    // In a dialog Qt makes an auto-default button the default as soon as it has the focus; with
    // this off the choice is left to SetDefault.
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, this, [this] { Fire("Click", Click); });
}

void CommandButton::SetCaption(const QString& v)
{
    m_caption = v;
    m_button->setText(v);
}

void CommandButton::SetDefault(bool v)
{
    m_default = v;
    // Turning a button on takes the mark from the window's other command buttons, in the field and
    // in the widget's ui_default property together; turning it off touches only this button. Kind
    // is compared before the cast, since the list holds controls of every type.
    if (v && ParentWindow()) {
        // One default button a window.
        for (Control* c : ParentWindow()->Controls())
            if (c != this && c->Kind() == QLatin1String("CommandButton"))
                static_cast<CommandButton*>(c)->m_default = false,
                c->Widget()->setProperty("ui_default", false);
    }
    m_button->setProperty("ui_default", v);
    m_button->setDefault(v);
}

// Works like SetDefault, but Qt's button has no cancel role to set, so the mark lives only in
// m_cancel and the ui_cancel property.
void CommandButton::SetCancel(bool v)
{
    m_cancel = v;
    if (v && ParentWindow()) {
        for (Control* c : ParentWindow()->Controls())
            if (c != this && c->Kind() == QLatin1String("CommandButton"))
                static_cast<CommandButton*>(c)->m_cancel = false,
                c->Widget()->setProperty("ui_cancel", false);
    }
    m_button->setProperty("ui_cancel", v);
}

// A button keeps no value: setting true acts as a click and fires the event directly, setting
// false does nothing.
void CommandButton::SetValue(bool v)
{
    if (v)
        Fire("Click", Click);
}

void CommandButton::SetPicture(const QImage& picture)
{
    m_button->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    // Without this Qt would scale the picture down to the icon size of the style.
    if (!picture.isNull())
        m_button->setIconSize(picture.size());
}

void CommandButton::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    // Caption and icon are taken over here, but not m_default and m_cancel, so that a new array
    // member doesn't compete with its model for those roles.
    const auto& o = static_cast<const CommandButton&>(other);
    SetCaption(o.m_caption);
    m_button->setIcon(o.m_button->icon());
    m_button->setIconSize(o.m_button->iconSize());
}

// ---- CheckBox

ToggleButton::ToggleButton(Container* parent, const QString& name, int index, QAbstractButton* button)
    : Control(parent, name, index, button), m_toggle(button)
{
    // Its back colour is the window colour of its palette, as for a label; Qt would fill it
    // with the button colour.
    button->setBackgroundRole(QPalette::Window);
    OwnGroup(button);
}

void ToggleButton::SetCaption(const QString& v)
{
    m_caption = v;
    m_toggle->setText(v);
}

CheckBox::CheckBox(Container* parent, const QString& name, int index)
    : ToggleButton(parent, name, index, new CheckWidget), m_box(static_cast<QCheckBox*>(m_widget.data()))
{
    // The clicked signal comes from the user's clicks and not from setCheckState, so ShowValue
    // can't start this handler.
    QObject::connect(m_box, &QCheckBox::clicked, this, [this] {
        if (m_programmatic)
            return;
        const int v = m_box->checkState() == Qt::Checked ? vbChecked : vbUnchecked;
        if (v == m_value)
            return;
        m_value = v;
        // Once the user has left the grayed state the box has two states again, until the program
        // sets vbGrayed.
        m_box->setTristate(false);
        Fire("Click", Click);
    });
}

void CheckBox::ShowValue()
{
    ProgrammaticChange guard(m_programmatic);
    m_box->setTristate(m_value == vbGrayed);
    // Indexed by m_value, so it relies on the range check in SetValue; the click handler stores
    // only checked or unchecked.
    static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    m_box->setCheckState(states[m_value]);
}

// Fires Click for a change made by the program just as for the user's click. Setting the value it
// already has fires nothing, so a handler may set it again without a loop.
void CheckBox::SetValue(int v)
{
    if (v < 0 || v > 2)
        InvalidValue(*this, "Value");
    if (v == m_value)
        return;
    m_value = v;
    ShowValue();
    Fire("Click", Click);
}

void CheckBox::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const CheckBox&>(other);
    CopyCaption(o);
    m_value = o.m_value;
    ShowValue();
}

// ---- OptionButton

OptionButton::OptionButton(Container* parent, const QString& name, int index)
    : ToggleButton(parent, name, index, new RadioWidget), m_radio(static_cast<QRadioButton*>(m_widget.data()))
{
    // Qt would otherwise clear the sibling radio buttons by itself, without m_value of their
    // controls being told; SetValue does that work.
    m_radio->setAutoExclusive(false);
    QObject::connect(m_radio, &QRadioButton::clicked, this, [this] {
        if (!m_programmatic)
            SetValue(true);
    });
}

void OptionButton::ShowValue()
{
    ProgrammaticChange guard(m_programmatic);
    m_radio->setChecked(m_value);
}

// A click ends up here too, and on an option already selected it stops at the first test without
// an event. Setting false clears just this option, fires nothing and may leave the container with
// none selected.
void OptionButton::SetValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    ShowValue();
    if (!v)
        return;
    // One option a container: the others go off without an event of their own.
    if (Window* w = ParentWindow()) {
        // Options belong together when they have the same container, so those in two frames of one
        // window are independent of each other.
        for (Control* c : w->Controls()) {
            if (c == this || c->GetContainer() != GetContainer() ||
                c->Kind() != QLatin1String("OptionButton"))
                continue;
            auto* other = static_cast<OptionButton*>(c);
            if (other->m_value) {
                other->m_value = false;
                other->ShowValue();
            }
        }
    }
    // Fired last, when the others are already off: a handler that looks through the group finds
    // only this option set.
    Fire("Click", Click);
}

void OptionButton::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    CopyCaption(static_cast<const OptionButton&>(other));
    // A new member is not selected: only one of the container may be.
    m_value = false;
    ShowValue();
}

// ---- ComboBox

ComboBox::ComboBox(Container* parent, const QString& name, int index, int style)
    : Control(parent, name, index, new ComboWidget(this)), m_combo(static_cast<QComboBox*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    m_combo->setMaxVisibleItems(12);
    SetStyle(style);
    // Serves the user's choice; SetListIndex and the fills hold the guard and deal with events
    // themselves. m_lastText is brought up to date before Click.
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_programmatic)
            return;
        m_lastText = Text();
        Fire("Click", Click);
    });
}

// Only the step between editable and not editable changes the widget. A new combo in Qt isn't
// editable, so one made as a drop-down list returns at the comparison.
void ComboBox::SetStyle(int v)
{
    m_style = v;
    const bool editable = v != vbComboDropdownList;
    if (editable == m_combo->isEditable())
        return;
    ProgrammaticChange guard(m_programmatic);
    m_combo->setEditable(editable);
    if (editable) {
        // Qt would otherwise add a typed text to the list on Enter and complete the text while the
        // user types.
        m_combo->setInsertPolicy(QComboBox::NoInsert);
        m_combo->setCompleter(nullptr);
        QLineEdit* le = m_combo->lineEdit();
        WatchWidget(le);
        // Each switch to editable makes a new edit line, so it has to be wired and given the
        // locked state every time. textEdited comes from the user's typing only, not from
        // setEditText.
        QObject::connect(le, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (m_programmatic || t == m_lastText)
                return;
            m_lastText = t;
            Fire("Change", Change);
        });
        le->setReadOnly(m_locked);
    }
}

QString ComboBox::Text() const
{
    if (m_combo->isEditable())
        return m_combo->currentText();
    const int i = m_combo->currentIndex();
    return i < 0 ? QString() : m_combo->itemText(i);
}

// In a drop-down list this is a choice and not an edit: the first item equal to v, ignoring case,
// is selected and Click fires, not Change. An empty text selects nothing, unless an empty item is
// found first; a text that matches no item throws. An editable combo takes any text, keeps its
// current row and fires Change.
void ComboBox::SetText(const QString& v)
{
    if (!m_combo->isEditable()) {
        // A drop-down list takes only one of its items.
        for (int i = 0; i < m_combo->count(); ++i)
            if (m_combo->itemText(i).compare(v, Qt::CaseInsensitive) == 0) {
                SetListIndex(i);
                return;
            }
        if (v.isEmpty()) {
            SetListIndex(-1);
            return;
        }
        throw std::runtime_error(
            QStringLiteral("'Text' property is read-only: %1").arg(Name()).toStdString());
    }
    if (v == m_combo->currentText())
        return;
    {
        ProgrammaticChange guard(m_programmatic);
        m_combo->setEditText(v);
    }
    m_lastText = v;
    Fire("Change", Change);
}

int ComboBox::ListIndex() const
{
    return m_combo->currentIndex();
}

// Takes -1 for no choice and otherwise a row below the count. Choosing the current row again fires
// nothing, which SetItems has to work around.
void ComboBox::SetListIndex(int v)
{
    if (v < -1 || v >= m_combo->count())
        InvalidValue(*this, "ListIndex");
    if (v == m_combo->currentIndex())
        return;
    {
        ProgrammaticChange guard(m_programmatic);
        m_combo->setCurrentIndex(v);
    }
    m_lastText = Text();
    Fire("Click", Click);
}

int ComboBox::ListCount() const
{
    return m_combo->count();
}

void ComboBox::CheckIndex(int i) const
{
    if (i < 0 || i >= m_combo->count())
        InvalidValue(*this, "List");
}

// Reading outside the list gives an empty string, where SetList, ItemData and SetItemData throw.
QString ComboBox::List(int i) const
{
    return i >= 0 && i < m_combo->count() ? m_combo->itemText(i) : QString();
}

void ComboBox::SetList(int i, const QString& v)
{
    CheckIndex(i);
    ProgrammaticChange guard(m_programmatic);
    // Only another entry's new text leaves the edit line to be put back.
    const bool keepEdit = m_combo->isEditable() && i != m_combo->currentIndex();
    const QString keep = keepEdit ? m_combo->currentText() : QString();
    m_combo->setItemText(i, v);
    if (keepEdit)
        m_combo->setEditText(keep);
    m_lastText = Text();
}

int ComboBox::ItemData(int i) const
{
    CheckIndex(i);
    return m_combo->itemData(i).toInt();
}

void ComboBox::SetItemData(int i, int v)
{
    CheckIndex(i);
    m_combo->setItemData(i, v);
}

void ComboBox::AddItem(const QString& item, int index)
{
    if (index < -1 || index > m_combo->count())
        InvalidValue(*this, "AddItem index");
    // With -1 the place is the sorted one or the end; an index given by the caller is used as it
    // is, even in a sorted list.
    if (index == -1) {
        if (m_sorted) {
            QStringList items;
            for (int i = 0; i < m_combo->count(); ++i)
                items << m_combo->itemText(i);
            index = SortedPosition(items, item);
        } else {
            index = m_combo->count();
        }
    }
    ProgrammaticChange guard(m_programmatic);
    // Qt chooses row 0 by itself when rows enter an empty combo, and shows its text. Choice and
    // text are noted here and put back after the insertion.
    const int current = m_combo->currentIndex();
    const QString text = m_combo->currentText();
    m_combo->insertItem(index, item, 0);
    // Adding items never selects one.
    if (current == -1 && m_combo->currentIndex() != -1)
        m_combo->setCurrentIndex(-1);
    if (m_combo->isEditable() && m_combo->currentText() != text)
        m_combo->setEditText(text);
    m_newIndex = index;
}

void ComboBox::AddItems(const QStringList& items, const QList<int>& data, int index)
{
    if (index < -1 || index > m_combo->count())
        InvalidValue(*this, "AddItem index");
    auto* model = qobject_cast<QStandardItemModel*>(m_combo->model());
    // In a sorted list every item needs a place of its own, so the rows go in one at a time; the
    // same way serves a model that can't take a block of rows.
    if (m_sorted || !model) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            AddItem(items.at(i), index < 0 ? -1 : index + int(i));
            // AddItem has picked the row, so the number goes to m_newIndex. Where data is shorter
            // than items, value() gives 0.
            SetItemData(m_newIndex, data.value(i));
        }
        return;
    }
    if (items.isEmpty())
        return;
    if (index == -1)
        index = m_combo->count();
    ProgrammaticChange guard(m_programmatic);
    const int current = m_combo->currentIndex();
    const QString text = m_combo->currentText();
    QList<QStandardItem*> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* row = new QStandardItem(items.at(i));
        row->setData(data.value(i), Qt::UserRole);
        rows << row;
    }
    // One insertion makes the model announce the rows once instead of once for each. The model
    // owns them from here on.
    model->invisibleRootItem()->insertRows(index, rows);
    // Adding items never selects one.
    if (current == -1 && m_combo->currentIndex() != -1)
        m_combo->setCurrentIndex(-1);
    if (m_combo->isEditable() && m_combo->currentText() != text)
        m_combo->setEditText(text);
    // The last row added: three items put in at 5 take the rows 5 to 7.
    m_newIndex = index + int(items.size()) - 1;
}

// Replaces the list but keeps the leading rows that are already right, as rebuilding them costs
// time. To the program it looks like Clear, AddItems and SetListIndex, the way taken for a sorted
// list. chosen is checked only when the rows are in place; -1 means no choice and no event.
void ComboBox::SetItems(const QStringList& items, const QList<int>& data, int chosen)
{
    auto* model = qobject_cast<QStandardItemModel*>(m_combo->model());
    if (m_sorted || !model) {
        Clear();
        AddItems(items, data);
        if (chosen != -1)
            SetListIndex(chosen);
        return;
    }
    bool keepChoice = false;
    {
        ProgrammaticChange guard(m_programmatic);
        // Counts the leading rows equal in text and number. From A, B, C to A, B, D it reaches 2:
        // row 2 is removed and D is added there.
        int same = 0;
        const int count = std::min(int(items.size()), m_combo->count());
        while (same < count) {
            const QStandardItem* row = model->item(same);
            if (!row || row->text() != items.at(same) ||
                row->data(Qt::UserRole) != QVariant(data.value(same)))
                break;
            ++same;
        }
        // True when the wanted row is among those kept and is current already; the widget's choice
        // then needn't be undone and made again.
        keepChoice = chosen >= 0 && chosen < same && m_combo->currentIndex() == chosen;
        if (keepChoice) {
            if (m_combo->isEditable() && m_combo->currentText() != items.at(chosen))
                m_combo->setEditText(items.at(chosen));
        } else {
            // What Clear leaves: nothing chosen, no text.
            m_combo->setCurrentIndex(-1);
            if (m_combo->isEditable() && !m_combo->currentText().isEmpty())
                m_combo->setEditText(QString());
        }
        m_lastText.clear();
        if (same < m_combo->count())
            model->removeRows(same, m_combo->count() - same);
        // After the removal the count equals same, so this appends. With nothing left to add
        // AddItems returns without setting m_newIndex, hence the assignment below.
        AddItems(items.mid(same), data.mid(same), same);
        if (!items.isEmpty())
            m_newIndex = int(items.size()) - 1;
    }
    // The guard has ended here, so the combo's signals count again while a handler runs. Click is
    // fired by hand because SetListIndex would see the row as unchanged and return.
    if (keepChoice) {
        // Chosen again, as after a fill.
        m_lastText = Text();
        Fire("Click", Click);
    } else if (chosen != -1) {
        SetListIndex(chosen);
    }
}

void ComboBox::RemoveItem(int index)
{
    CheckIndex(index);
    ProgrammaticChange guard(m_programmatic);
    const int current = m_combo->currentIndex();
    const QString text = m_combo->currentText();
    m_combo->removeItem(index);
    // Qt would move on to a neighbouring row when the current one goes. Here nothing is chosen
    // afterwards, while an edit line keeps its text.
    if (current == index) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->isEditable())
            m_combo->setEditText(text);
    }
    m_lastText = Text();
}

void ComboBox::Clear()
{
    ProgrammaticChange guard(m_programmatic);
    m_combo->clear();
    if (m_combo->isEditable())
        m_combo->setEditText(QString());
    m_lastText.clear();
}

void ComboBox::SetLocked(bool v)
{
    m_locked = v;
    // The constructor always makes a ComboWidget, which is what this cast relies on. The flag
    // stops list, wheel and keys; the edit line needs its own read-only setting.
    static_cast<ComboWidget*>(m_combo)->locked = v;
    if (m_combo->lineEdit())
        m_combo->lineEdit()->setReadOnly(v);
}

// A drop-down list has no edit line: start and length then read as 0, and setting them does
// nothing.
int ComboBox::SelStart() const
{
    QLineEdit* le = m_combo->lineEdit();
    if (!le)
        return 0;
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}
void ComboBox::SetSelStart(int v)
{
    if (QLineEdit* le = m_combo->lineEdit())
        le->setCursorPosition(v);
}
int ComboBox::SelLength() const
{
    QLineEdit* le = m_combo->lineEdit();
    return le ? int(le->selectedText().size()) : 0;
}
void ComboBox::SetSelLength(int v)
{
    if (QLineEdit* le = m_combo->lineEdit())
        le->setSelection(SelStart(), v);
}

void ComboBox::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const ComboBox&>(other);
    // The style goes first, since it decides whether there is an edit line to lock and to fill.
    SetStyle(o.m_style);
    m_sorted = o.m_sorted;
    SetLocked(o.m_locked);
    ProgrammaticChange guard(m_programmatic);
    m_combo->clear();
    auto* model = qobject_cast<QStandardItemModel*>(m_combo->model());
    if (model && o.m_combo->count() > 0) {
        // All rows in one insertion, as the combo would make each of them.
        QList<QStandardItem*> rows;
        rows.reserve(o.m_combo->count());
        for (int i = 0; i < o.m_combo->count(); ++i) {
            auto* row = new QStandardItem;
            const QString text = o.m_combo->itemText(i);
            if (!text.isNull())
                row->setData(text, Qt::EditRole);
            const QVariant data = o.m_combo->itemData(i);
            if (!data.isNull())
                row->setData(data, Qt::UserRole);
            rows << row;
        }
        model->invisibleRootItem()->insertRows(0, rows);
    } else {
        for (int i = 0; i < o.m_combo->count(); ++i)
            m_combo->addItem(o.m_combo->itemText(i), o.m_combo->itemData(i));
    }
    // The row comes before the text, because choosing a row writes its text into the edit line,
    // and the source may show a typed text that differs from its row. Index -1 also undoes the
    // choice Qt made when the rows came in.
    m_combo->setCurrentIndex(o.m_combo->currentIndex());
    if (m_combo->isEditable())
        m_combo->setEditText(o.m_combo->currentText());
    m_lastText = Text();
}

// ---- ListBox

ListBox::ListBox(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QListWidget), m_list(static_cast<QListWidget*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    WatchWidget(m_list->viewport());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and use its height for all of them, which holds as long as the
    // rows look alike.
    m_list->setUniformItemSizes(true);
    // Two signals lead to Click, and m_multiSelect lets just one of them through. With single
    // selection a click changes both the current row and the selection and would fire twice; with
    // multiple selection the marks count, not the current row.
    QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this](int) {
        if (m_programmatic || m_multiSelect != vbMultiSelectNone)
            return;
        Fire("Click", Click);
    });
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_programmatic || m_multiSelect == vbMultiSelectNone)
            return;
        Fire("Click", Click);
    });
}

int ListBox::ListIndex() const
{
    return m_list->currentRow();
}

void ListBox::SetListIndex(int v)
{
    if (v < -1 || v >= m_list->count())
        InvalidValue(*this, "ListIndex");
    // The current row can be unmarked, for instance after SetSelected(i, false). Setting that row
    // again must then mark it, so being current isn't enough to return.
    if (v == m_list->currentRow() && (v == -1 || m_list->item(v)->isSelected()))
        return;
    {
        ProgrammaticChange guard(m_programmatic);
        if (v == -1) {
            m_list->clearSelection();
            m_list->setCurrentRow(-1);
        } else if (m_multiSelect == vbMultiSelectNone) {
            m_list->setCurrentRow(v);
        } else {
            // Moves the current row only and leaves the marks as they are, which with multiple
            // selection are a matter for SetSelected.
            m_list->setCurrentRow(v, QItemSelectionModel::Current);
        }
    }
    Fire("Click", Click);
}

int ListBox::ListCount() const
{
    return m_list->count();
}

void ListBox::CheckIndex(int i) const
{
    if (i < 0 || i >= m_list->count())
        InvalidValue(*this, "List");
}

QString ListBox::List(int i) const
{
    return i >= 0 && i < m_list->count() ? m_list->item(i)->text() : QString();
}

void ListBox::SetList(int i, const QString& v)
{
    CheckIndex(i);
    m_list->item(i)->setText(v);
}

QString ListBox::Text() const
{
    // Without a current row the index is -1, for which List returns an empty string.
    return List(m_list->currentRow());
}

int ListBox::ItemData(int i) const
{
    CheckIndex(i);
    return m_list->item(i)->data(Qt::UserRole).toInt();
}

void ListBox::SetItemData(int i, int v)
{
    CheckIndex(i);
    m_list->item(i)->setData(Qt::UserRole, v);
}

void ListBox::AddItem(const QString& item, int index)
{
    if (index < -1 || index > m_list->count())
        InvalidValue(*this, "AddItem index");
    if (index == -1) {
        if (m_sorted) {
            QStringList items;
            for (int i = 0; i < m_list->count(); ++i)
                items << m_list->item(i)->text();
            index = SortedPosition(items, item);
        } else {
            index = m_list->count();
        }
    }
    ProgrammaticChange guard(m_programmatic);
    auto* it = new QListWidgetItem(item);
    it->setData(Qt::UserRole, 0);
    m_list->insertItem(index, it);
    m_newIndex = index;
}

void ListBox::AddItems(const QStringList& items, const QList<int>& data, int index)
{
    if (index < -1 || index > m_list->count())
        InvalidValue(*this, "AddItem index");
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A given index moves on with the items, so three items at 4 go to 4, 5 and 6; with -1
        // AddItem finds each place, and m_newIndex tells where the number belongs.
        AddItem(items.at(i), index < 0 ? -1 : index + int(i));
        SetItemData(m_newIndex, data.value(i));
    }
}

// Unlike the combo's version this rebuilds all rows, so earlier marks are gone. Click fires only
// when chosen names a row.
void ListBox::SetItems(const QStringList& items, const QList<int>& data, int chosen)
{
    Clear();
    AddItems(items, data);
    if (chosen != -1)
        SetListIndex(chosen);
}

void ListBox::RemoveItem(int index)
{
    CheckIndex(index);
    ProgrammaticChange guard(m_programmatic);
    const int current = m_list->currentRow();
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(index);
    if (current == index) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
    }
}

void ListBox::Clear()
{
    ProgrammaticChange guard(m_programmatic);
    m_list->clear();
}

void ListBox::SetMultiSelect(int v)
{
    static const QAbstractItemView::SelectionMode modes[] = {QAbstractItemView::SingleSelection,
                                                             QAbstractItemView::MultiSelection,
                                                             QAbstractItemView::ExtendedSelection};
    if (v < 0 || v > 2)
        InvalidValue(*this, "MultiSelect");
    // Field and widget mode must change together, because the field selects the signal that fires
    // Click.
    m_multiSelect = v;
    m_list->setSelectionMode(modes[v]);
}

bool ListBox::Selected(int i) const
{
    CheckIndex(i);
    return m_list->item(i)->isSelected();
}

void ListBox::SetSelected(int i, bool v)
{
    CheckIndex(i);
    if (m_list->item(i)->isSelected() == v)
        return;
    {
        ProgrammaticChange guard(m_programmatic);
        // With single selection, marking a row also makes it current. Unmarking clears the
        // selection but leaves the current row, so ListIndex still returns it.
        if (m_multiSelect == vbMultiSelectNone) {
            if (v)
                m_list->setCurrentRow(i);
            else
                m_list->clearSelection();
        } else {
            m_list->item(i)->setSelected(v);
        }
    }
    Fire("Click", Click);
}

void ListBox::SetAllSelected(bool v)
{
    // With single selection the rows are set one after another, each change firing its own Click,
    // and marking ends with the last row. The other modes fire one Click for the whole list.
    if (m_multiSelect == vbMultiSelectNone) {
        for (int i = 0; i < ListCount(); ++i)
            SetSelected(i, v);
        return;
    }
    {
        // One range for the whole list: marking row by row merges each mark into the
        // selection, which grows with the rows already marked.
        ProgrammaticChange guard(m_programmatic);
        if (v)
            m_list->selectAll();
        else
            m_list->clearSelection();
    }
    Fire("Click", Click);
}

int ListBox::SelCount() const
{
    return int(m_list->selectedItems().size());
}

int ListBox::TopIndex() const
{
    // Asks which row lies just inside the upper left corner of the view. If none is found there,
    // the answer is 0 for a list with rows and -1 for an empty one.
    const QModelIndex top = m_list->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : (m_list->count() ? 0 : -1);
}

void ListBox::SetTopIndex(int v)
{
    CheckIndex(v);
    m_list->scrollToItem(m_list->item(v), QAbstractItemView::PositionAtTop);
}

void ListBox::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const ListBox&>(other);
    SetMultiSelect(o.m_multiSelect);
    m_sorted = o.m_sorted;
    ProgrammaticChange guard(m_programmatic);
    m_list->clear();
    // A clone carries text and number but no mark, as the selection belongs to the view; the copy
    // starts with nothing selected.
    for (int i = 0; i < o.m_list->count(); ++i)
        m_list->addItem(o.m_list->item(i)->clone());
}

// ---- Frame

Frame::Frame(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QGroupBox), m_group(static_cast<QGroupBox*>(m_widget.data()))
{
    Control::SetBorderStyle(1);
}

// A frame without a border shows no title. The caption is still kept, and SetBorderStyle shows it
// when the border comes back.
void Frame::SetCaption(const QString& v)
{
    m_caption = v;
    if (BorderStyle() != 0)
        m_group->setTitle(v);
}

void Frame::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    m_group->setFlat(v == 0);
    m_group->setTitle(v == 0 ? QString() : m_caption);
    // A flat group box still draws the top of its frame in most styles and keeps room for a title;
    // the style sheet takes both away.
    m_group->setStyleSheet(v == 0 ? QStringLiteral("QGroupBox{border:0;margin:0;padding:0}") : QString());
}

void Frame::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const Frame&>(other);
    m_caption = o.m_caption;
    // Called after m_caption is set, because it also puts the title on the widget.
    SetBorderStyle(o.BorderStyle());
}

// ---- Scroll bars and sliders

RangeControl::RangeControl(Container* parent, QAbstractSlider* bar, const QString& name, int index)
    : Control(parent, name, index, bar), m_bar(bar)
{
    ApplyRange();
    QObject::connect(m_bar, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (m_programmatic || v == m_value)
            return;
        m_value = v;
        // While the user drags the slider each step is a Scroll; arrows, page clicks and keys give
        // Change at once.
        if (m_bar->isSliderDown())
            Fire("Scroll", Scroll);
        else
            Fire("Change", Change);
    });
    QObject::connect(m_bar, &QAbstractSlider::sliderPressed, this, [this] { m_pressValue = m_value; });
    // Ends a drag with a single Change, and only if the value differs from the one at the press:
    // from 10 to 30 fires it, from 10 to 30 and back to 10 doesn't.
    QObject::connect(m_bar, &QAbstractSlider::sliderReleased, this, [this] {
        if (m_pressValue != m_value)
            Fire("Change", Change);
    });
}

HScrollBar::HScrollBar(Container* parent, const QString& name, int index)
    : RangeControl(parent, new QScrollBar(Qt::Horizontal), name, index)
{}
VScrollBar::VScrollBar(Container* parent, const QString& name, int index)
    : RangeControl(parent, new QScrollBar(Qt::Vertical), name, index)
{}

// Passes all fields to the bar in one go, without events. m_value must already lie between the two
// bounds. With Min 100 and Max 0 the bar gets the range 0 to 100 and runs inverted, keys and wheel
// included.
void RangeControl::ApplyRange()
{
    ProgrammaticChange guard(m_programmatic);
    // A Min above Max runs the bar the other way, as the original allows.
    m_bar->setRange(std::min(m_min, m_max), std::max(m_min, m_max));
    // The bar repaints at every setting of its direction, also an unchanged one.
    const bool inverted = m_min > m_max;
    if (m_bar->invertedAppearance() != inverted)
        m_bar->setInvertedAppearance(inverted);
    m_bar->setInvertedControls(inverted);
    m_bar->setSingleStep(m_small);
    m_bar->setPageStep(m_large);
    // Set last, because setRange may have moved the bar's own value to fit the new bounds.
    m_bar->setValue(m_value);
}

void RangeControl::SetMin(int v)
{
    m_min = v;
    const int before = m_value;
    // The value is pulled into the new range: at 20 in 0 to 100, a Min of 50 makes it 50 and
    // Change fires. The bounds are put in order first because std::clamp needs the lower one in
    // front.
    m_value = std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max));
    ApplyRange();
    if (m_value != before)
        Fire("Change", Change);
}

void RangeControl::SetMax(int v)
{
    m_max = v;
    const int before = m_value;
    m_value = std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max));
    ApplyRange();
    if (m_value != before)
        Fire("Change", Change);
}

// A value outside the range throws here, whereas a new Min or Max moves the value to fit.
void RangeControl::SetValue(int v)
{
    if (v < std::min(m_min, m_max) || v > std::max(m_min, m_max))
        InvalidValue(*this, "Value");
    if (v == m_value)
        return;
    m_value = v;
    {
        ProgrammaticChange guard(m_programmatic);
        m_bar->setValue(v);
    }
    Fire("Change", Change);
}

void RangeControl::SetSmallChange(int v)
{
    m_small = std::max(1, v);
    m_bar->setSingleStep(m_small);
}

void RangeControl::SetLargeChange(int v)
{
    m_large = std::max(1, v);
    m_bar->setPageStep(m_large);
}

void RangeControl::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const RangeControl&>(other);
    // The fields are copied directly and applied once. Going through SetMin and SetMax would hold
    // the value to a range half old and half new, and could fire Change.
    m_min = o.m_min;
    m_max = o.m_max;
    m_value = o.m_value;
    m_small = o.m_small;
    m_large = o.m_large;
    ApplyRange();
}

// ---- Image

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(Image* owner) : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_owner || m_owner->m_picture.isNull())
            return;
        QPainter p(this);
        // Stretching fills the whole widget without keeping the picture's proportions; otherwise
        // the picture is drawn at its own size from the upper left corner.
        if (m_owner->m_stretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(rect(), m_owner->m_picture);
        } else {
            p.drawImage(0, 0, m_owner->m_picture);
        }
    }

private:
    Image* m_owner;
};

Image::Image(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new ImageWidget(this))
{}

// An empty picture leaves the control's size alone and only clears what is drawn.
void Image::SetPicture(const QImage& picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull()) {
        // Without stretching the control takes the picture's size.
        const double ux = GetContainer() ? GetContainer()->UnitTwipsX() : 1.0;
        const double uy = GetContainer() ? GetContainer()->UnitTwipsY() : 1.0;
        Control::Move(Left(), Top(), PixelsToTwipsX(picture.width()) / ux,
                      PixelsToTwipsY(picture.height()) / uy);
    }
    m_widget->update();
}

void Image::SetStretch(bool v)
{
    m_stretch = v;
    // Setting the same picture again does the rest: with stretching off the control goes back to
    // the picture's size, with it on the size stays and only the drawing changes.
    SetPicture(m_picture);
}

void Image::CopyFrom(const Control& other)
{
    const auto& o = static_cast<const Image&>(other);
    m_stretch = o.m_stretch;
    m_picture = o.m_picture;
    // The base copy comes last and SetPicture isn't called, so the control isn't sized to the
    // picture after it.
    Control::CopyFrom(other);
}

// ---- Shape and line

class ShapeWidget : public QWidget {
public:
    // The widget lets mouse events through to whatever lies below it.
    explicit ShapeWidget(Shape* owner) : m_owner(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_owner)
            return;
        const Shape& s = *m_owner;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, s.m_shape >= vbShapeOval);
        static const Qt::PenStyle styles[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
        const int bs = s.BorderStyle();
        QPen pen(ToQColor(s.m_borderColor), s.m_borderWidth, bs >= 0 && bs < 7 ? styles[bs] : Qt::SolidLine);
        pen.setJoinStyle(Qt::MiterJoin);
        // A pen draws half its width on either side of the path, so the path is moved in by that
        // half: with a width of 4 it runs 2 pixels inside the edge and the outline isn't cut off.
        QRectF r = QRectF(rect()).adjusted(s.m_borderWidth / 2.0, s.m_borderWidth / 2.0,
                                           -s.m_borderWidth / 2.0, -s.m_borderWidth / 2.0);
        if (s.m_shape == vbShapeSquare || s.m_shape == vbShapeCircle || s.m_shape == vbShapeRoundedSquare) {
            // The three equal-sided shapes use the largest square in the middle: a space of 100 by
            // 60 gives a side of 60, set in by 20 at left and right.
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        QPainterPath path;
        if (s.m_shape == vbShapeOval || s.m_shape == vbShapeCircle) {
            path.addEllipse(r);
        } else if (s.m_shape == vbShapeRoundedRectangle || s.m_shape == vbShapeRoundedSquare) {
            const double radius = std::min(r.width(), r.height()) / 6.0;
            path.addRoundedRect(r, radius, radius);
        } else {
            path.addRect(r);
        }
        // The order matters: back colour, then fill, then outline, each over the one before. With
        // back style 1 and fill style 0 together only the fill colour is seen inside.
        if (s.BackStyle() == 1)
            p.fillPath(path, ToQColor(s.BackColor()));
        if (s.m_fillStyle == 0)
            p.fillPath(path, ToQColor(s.m_fillColor));
        p.strokePath(path, pen);
    }

private:
    Shape* m_owner;
};

Shape::Shape(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new ShapeWidget(this))
{
    Control::SetBorderStyle(1);
    Control::SetBackStyle(0);
    InitColors(vbWindowText, vbWindowBackground);
}

void Shape::SetShape(int v)
{
    m_shape = v;
    m_widget->update();
}
void Shape::SetBorderColor(Color c)
{
    m_borderColor = c;
    m_widget->update();
}
void Shape::SetBorderWidth(int v)
{
    m_borderWidth = std::max(1, v);
    m_widget->update();
}
void Shape::SetBorderStyle(int v)
{
    Control::SetBorderStyle(v);
    m_widget->update();
}
void Shape::SetFillColor(Color c)
{
    m_fillColor = c;
    m_widget->update();
}
void Shape::SetFillStyle(int v)
{
    m_fillStyle = v;
    m_widget->update();
}
void Shape::SetBackColor(Color c)
{
    Control::SetBackColor(c);
    // Automatic filling would paint the widget's whole rectangle, also the corners outside an oval
    // or a rounded shape. It is turned off after each base call that deals with the background,
    // and paintEvent fills just the path.
    m_widget->setAutoFillBackground(false);
    m_widget->update();
}
void Shape::SetBackStyle(int v)
{
    Control::SetBackStyle(v);
    m_widget->setAutoFillBackground(false);
    m_widget->update();
}

void Shape::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const Shape&>(other);
    m_shape = o.m_shape;
    m_borderColor = o.m_borderColor;
    m_fillColor = o.m_fillColor;
    m_borderWidth = o.m_borderWidth;
    m_fillStyle = o.m_fillStyle;
    m_widget->setAutoFillBackground(false);
}

class LineWidget : public QWidget {
public:
    explicit LineWidget(LineShape* owner) : m_owner(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const LineShape& l = *m_owner;
        QPainter p(this);
        const double ux = l.GetContainer() ? l.GetContainer()->UnitTwipsX() : 1.0;
        const double uy = l.GetContainer() ? l.GetContainer()->UnitTwipsY() : 1.0;
        // The end points are in the container's coordinates while the painter starts at the
        // widget's corner, so that corner is subtracted from both.
        const QPointF origin(TwipsToPixelsX(l.Left() * ux), TwipsToPixelsY(l.Top() * uy));
        const QPointF a = QPointF(l.m_x1 * ux / TwipsPerPixelX, l.m_y1 * uy / TwipsPerPixelY) - origin;
        const QPointF b = QPointF(l.m_x2 * ux / TwipsPerPixelX, l.m_y2 * uy / TwipsPerPixelY) - origin;
        p.setPen(QPen(ToQColor(l.m_borderColor), l.m_borderWidth));
        p.drawLine(a, b);
    }

private:
    LineShape* m_owner;
};

LineShape::LineShape(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new LineWidget(this))
{
    Place();
}

// Fits the widget around the line with a margin of border width plus one pixel on each side,
// without which thick lines and line ends would be cut off. A vertical line of width 1 thus still
// gets a widget 4 pixels wide.
void LineShape::Place()
{
    const double ux = GetContainer() ? GetContainer()->UnitTwipsX() : 1.0;
    const double pad = (m_borderWidth + 1) * TwipsPerPixelX / ux;
    const double left = std::min(m_x1, m_x2) - pad, top = std::min(m_y1, m_y2) - pad;
    Control::Move(left, top, std::abs(m_x2 - m_x1) + 2 * pad, std::abs(m_y2 - m_y1) + 2 * pad);
    m_widget->update();
}

void LineShape::SetPoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    Place();
}

void LineShape::SetBorderColor(Color c)
{
    m_borderColor = c;
    m_widget->update();
}

void LineShape::SetBorderWidth(int v)
{
    m_borderWidth = std::max(1, v);
    // The margin depends on the width, so the widget has to be placed anew; a new colour needs
    // only a repaint.
    Place();
}

void LineShape::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const LineShape&>(other);
    m_borderColor = o.m_borderColor;
    m_borderWidth = o.m_borderWidth;
    // Comes after the border width, because placing the widget uses it.
    SetPoints(o.m_x1, o.m_y1, o.m_x2, o.m_y2);
}

}  // namespace ui
