/*
 * Turns Qt widget events into named control events and keeps a control's own state in step with
 * the widget that shows it. Setters store the value first and then pass it on to the widget if
 * there is one, so the stored state can be put onto a replacement widget. Input arrives through
 * the event filter, which sorts events and hands mouse and key events to their handlers; these ask
 * the window first for keys, then fire the control's callbacks. Coordinates are kept in the
 * container's units and turned into pixels only when the geometry is applied. One shared state
 * holds the handle table and the running drag; the destructor takes a control out of both, so
 * neither keeps a dangling pointer.
 */
#include "platform/ui/control.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include <stdexcept>
#include <unordered_map>

namespace ui {
namespace {

// State shared by all controls. The pointers are not owned; a control being destroyed clears those
// that point to it.
struct ControlState {
    DragPerformer dragPerformer;
    long nextHwnd = 0x1000;
    std::unordered_map<long, Control*> byHwnd;
    // The control being dragged, or nullptr when no drag runs, and the control last found under
    // the mouse during that drag.
    Control* dragSource = nullptr;
    Control* dragOver = nullptr;
};
// Built on the first call, so a control made during static initialisation still finds it ready.
ControlState& S()
{
    static ControlState s;
    return s;
}

// One pair of the table below. Several rows may share a Qt key's code, and both lookups take the
// first row that matches, so the order of rows matters.
struct KeyRow {
    int qt;
    int code;
};
// Qt keys and the original key codes; letters and digits are computed.
const KeyRow kKeys[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},         {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},      {Qt::Key_Help, 47},
    {Qt::Key_Menu, 93},        {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},       {Qt::Key_Minus, 109},
    {Qt::Key_Period, 190},     {Qt::Key_Slash, 111},
    {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Comma, 188},      {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},      {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteLeft, 192},
};

}  // namespace

namespace detail {
// Steps by 4 before answering: the first handle is 0x1004, the next 0x1008. Zero is not given out
// at the start, and numbers of destroyed controls are not taken up again.
long NextHwnd()
{
    S().nextHwnd += 4;
    return S().nextHwnd;
}
}  // namespace detail

// Works for a single button as well as for a set: with left and right held, both bits are in the
// answer.
int ButtonBitsFromQt(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? vbLeftButton : 0) | ((b & Qt::RightButton) ? vbRightButton : 0) |
           ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

int ShiftBitsFromQt(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
           ((m & Qt::AltModifier) ? vbAltMask : 0);
}

// Letters, digits and function keys run in the same order on both sides, so an offset is enough:
// Key_C gives 65 + 2 = 67, Key_F5 gives 112 + 4 = 116. A key in neither a range nor the table
// gives 0, which HandleKey reads as "has no code".
int KeyCodeFromQt(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    for (const KeyRow& r : kKeys)
        if (r.qt == key)
            return r.code;
    return 0;
}

// The way back is not exact where two Qt keys share a code: 13 gives Key_Return though Key_Enter
// has it too, and 9 gives Key_Tab, not Key_Backtab, because these rows come first.
int QtKeyFromKeyCode(int code)
{
    if (code >= 65 && code <= 90)
        return Qt::Key_A + (code - 65);
    if (code >= 48 && code <= 57)
        return Qt::Key_0 + (code - 48);
    if (code >= 112 && code <= 135)
        return Qt::Key_F1 + (code - 112);
    for (const KeyRow& r : kKeys)
        if (r.code == code)
            return r.qt;
    return Qt::Key_unknown;
}

// The performer takes the place of QDrag in OLEDrag; an empty one brings the normal drag back.
void SetDragPerformer(DragPerformer performer)
{
    S().dragPerformer = std::move(performer);
}

void DataObject::Clear()
{
    m_mime->clear();
}
void DataObject::SetText(const QString& text)
{
    m_mime->setText(text);
}
QString DataObject::GetText() const
{
    return m_mime->text();
}
void DataObject::SetFiles(const QStringList& files)
{
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    m_mime->setUrls(urls);
}
// Local URLs come back as plain paths; a URL that is not local is kept as its full text, so the
// list has one entry for each URL.
QStringList DataObject::Files() const
{
    QStringList files;
    for (const QUrl& u : m_mime->urls())
        files << (u.isLocalFile() ? u.toLocalFile() : u.toString());
    return files;
}
// Writing, reading and testing a format all go through the same name mapping, so data stored under
// a name is found again under that name.
void DataObject::SetData(const QString& format, const QByteArray& data)
{
    m_mime->setData(clipboard::MimeForFormat(format), data);
}
QByteArray DataObject::GetData(const QString& format) const
{
    return m_mime->data(clipboard::MimeForFormat(format));
}
bool DataObject::GetFormat(const QString& format) const
{
    return m_mime->hasFormat(clipboard::MimeForFormat(format));
}

// The start handler fills the data and may narrow the allowed effects. With no effect left or no
// format stored, no drag takes place, yet the completion event still fires with the effect "none".
void Control::OLEDrag()
{
    if (!m_widget)
        return;
    auto* mime = new QMimeData;
    // Only borrows the mime object; this method has to free it or hand it over on each path below.
    DataObject data(mime);
    int allowed = vbDropEffectCopy | vbDropEffectMove;
    Fire("OLEStartDrag", OLEStartDrag, data, allowed);
    int effect = vbDropEffectNone;
    if (allowed != vbDropEffectNone && !mime->formats().isEmpty()) {
        if (S().dragPerformer) {
            // The performer gets the data by reference and the object is deleted right after, so
            // it must not keep a pointer to it.
            effect = S().dragPerformer(*mime, allowed);
            delete mime;
        } else if (Headless()) {
            delete mime;
        } else {
            QDrag* drag = new QDrag(m_widget);
            // From here the drag owns the mime data, hence no delete in this branch; Qt disposes
            // of the drag object itself.
            drag->setMimeData(mime);
            Qt::DropActions actions;
            if (allowed & vbDropEffectCopy)
                actions |= Qt::CopyAction;
            if (allowed & vbDropEffectMove)
                actions |= Qt::MoveAction;
            // Blocks in its own event loop until the drop or the cancel, so other handlers can run
            // meanwhile.
            const Qt::DropAction done = drag->exec(actions);
            effect = done == Qt::CopyAction ? vbDropEffectCopy
                                            : (done == Qt::MoveAction ? vbDropEffectMove : vbDropEffectNone);
        }
    } else {
        delete mime;
    }
    Fire("OLECompleteDrag", OLECompleteDrag, effect);
}

Control* FindControlByHwnd(long hwnd)
{
    auto it = S().byHwnd.find(hwnd);
    return it == S().byHwnd.end() ? nullptr : it->second;
}

// The handle is registered first and the window told last, when the widget already has its parent,
// its filter and its place.
Control::Control(Container* parent, const QString& name, int index, QWidget* widget)
    : m_widget(widget), m_container(parent), m_window(parent ? parent->ParentWindow() : nullptr),
      m_name(name), m_index(index), m_hwnd(detail::NextHwnd())
{
    S().byHwnd[m_hwnd] = this;
    if (m_widget) {
        // Read before the widget gets its parent, so the stored font is the widget's own and not
        // one inherited from the container.
        m_font = m_widget->font();
        if (parent)
            m_widget->setParent(parent->ClientWidget());
        // ControlOfWidget reads this back with a cast to Control*, so exactly a Control pointer
        // has to go in, not one to a derived class.
        m_widget->setProperty("ui_control", QVariant::fromValue<void*>(this));
        m_widget->setObjectName(index >= 0 ? name + QString::number(index) : name);
        WatchWidget(m_widget);
        ApplyGeometry();
        // A member loaded into an array starts hidden; showing it first would cost a polish
        // and a layout for nothing.
        if (detail::LoadingArrayMember() == 0)
            m_widget->setVisible(true);
    }
    if (m_window)
        m_window->AddControl(this);
}

// Swaps the widget under a living control, for a kind whose look needs another widget class.
// Handle, name and window stay; the stored state is applied to the new widget, which the control
// owns from now on. The old widget is deleted.
void Control::ReplaceWidget(QWidget* widget)
{
    QWidget* old = m_widget;
    if (old)
        widget->setParent(old->parentWidget());
    else if (m_container)
        widget->setParent(m_container->ClientWidget());
    widget->setProperty("ui_control", QVariant::fromValue<void*>(this));
    widget->setObjectName(m_index >= 0 ? m_name + QString::number(m_index) : m_name);
    WatchWidget(widget);
    // Must come before the calls below: ApplyGeometry and ApplyColors work on m_widget, and would
    // otherwise change the old widget.
    m_widget = widget;
    ApplyGeometry();
    // Only settings that differ from a new widget's are carried over; a font that was not set
    // stays the widget's own.
    if (m_fontSet)
        widget->setFont(m_font);
    if (!m_enabled)
        widget->setEnabled(false);
    if (!m_toolTip.isEmpty())
        widget->setToolTip(m_toolTip);
    if (m_oleDropMode != 0)
        widget->setAcceptDrops(true);
    if (!m_tabStop)
        widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
    ApplyColors();
    if (!old)
        return;
    if (old->testAttribute(Qt::WA_SetCursor))
        widget->setCursor(old->cursor());
    // Directly beneath the old widget means in its very place among the siblings once the old one
    // is gone.
    widget->stackUnder(old);
    widget->setVisible(!old->isHidden());
    QObject::disconnect(old, nullptr, this, nullptr);
    delete old;
}

Control::~Control()
{
    // Makes the event filter ignore what Qt still sends while the widget is torn down, such as a
    // focus change, so no handler runs on a half-destroyed control.
    m_destroying = true;
    if (m_widget)
        QObject::disconnect(m_widget.data(), nullptr, this, nullptr);
    if (S().dragSource == this)
        S().dragSource = nullptr;
    if (S().dragOver == this)
        S().dragOver = nullptr;
    S().byHwnd.erase(m_hwnd);
    if (m_window)
        m_window->RemoveControl(this);
    // Last, after the handle table, the drag state and the window have let go of the control. If
    // the widget is already gone, the pointer is null and the delete does nothing.
    delete m_widget.data();
}

// Pixels to twips to the container's unit: if 10 pixels are 150 twips and the unit is 15 twips,
// the answer is 10. Without a container the answer is in twips.
double Control::ScaleX(double px) const
{
    return PixelsToTwipsX(px) / (m_container ? m_container->UnitTwipsX() : 1.0);
}
double Control::ScaleY(double px) const
{
    return PixelsToTwipsY(px) / (m_container ? m_container->UnitTwipsY() : 1.0);
}

// The mouse would otherwise be reported only with a button held; tracking makes MouseMove fire for
// plain movement too.
void Control::WatchWidget(QWidget* w)
{
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

// Gives "name_Event", or "name(3)_Event" for member 3 of a control array; a negative index means
// the control is not in an array.
QString Control::EventSource(const char* event) const
{
    QString s = m_name;
    if (m_index >= 0)
        s += QLatin1Char('(') + QString::number(m_index) + QLatin1Char(')');
    return s + QLatin1Char('_') + QLatin1String(event);
}

void Control::SetContainer(Container* container)
{
    if (!container || container == m_container)
        return;
    m_container = container;
    if (m_widget) {
        // Qt hides a widget when its parent changes, so the stored visibility is set again below.
        // The position numbers stay the same but are read in the new container's units, hence the
        // new geometry.
        m_widget->setParent(container->ClientWidget());
        ApplyGeometry();
        m_widget->setVisible(m_visible);
    }
}

// Computes from the stored values each time and does not read the widget's pixels back, so
// rounding does not add up over repeated calls.
void Control::ApplyGeometry()
{
    if (!m_widget)
        return;
    const double ux = m_container ? m_container->UnitTwipsX() : 1.0;
    const double uy = m_container ? m_container->UnitTwipsY() : 1.0;
    const int x = TwipsToPixelsX(m_left * ux), y = TwipsToPixelsY(m_top * uy);
    // Anything wider or higher than nothing shows at least one pixel: the designer's guide
    // lines are one twip thick.
    const int w = m_width > 0 ? std::max(1, TwipsToPixelsX(m_width * ux)) : 0;
    const int h = m_height > 0 ? std::max(1, TwipsToPixelsY(m_height * uy)) : 0;
    m_widget->setGeometry(x, y, w, h);
}

void Control::Move(double left, double top, double width, double height)
{
    // A move to the same place is dropped, so a change of the container's units alone needs
    // ApplyGeometry, not Move.
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    ApplyGeometry();
}

void Control::SetVisible(bool v)
{
    m_visible = v;
    // Rules set the same state on every record shown: Qt is told only of a change, and of a
    // state it was never told explicitly (a child shows with its parent unless hidden).
    if (m_widget && (!m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide) || m_widget->isHidden() == v))
        m_widget->setVisible(v);
}

void Control::SetEnabled(bool v)
{
    m_enabled = v;
    // WA_ForceDisabled tells an explicit disable from one inherited from the parent. A control
    // that is grey only through its parent has isEnabled() false but the attribute unset, so
    // disabling it still reaches Qt and it stays disabled when the parent is enabled again.
    if (m_widget && (m_widget->testAttribute(Qt::WA_ForceDisabled) == v || m_widget->isEnabled() != v))
        m_widget->setEnabled(v);
}

// With a window the position is the window's business, as moving one control shifts others;
// without one the number is just stored.
void Control::SetTabIndex(int v)
{
    if (v < 0)
        throw std::runtime_error("Invalid property value: TabIndex");
    if (m_window)
        m_window->MoveInTabOrder(this, v);
    else
        m_tabIndex = v;
}

void Control::SetTabStop(bool v)
{
    if (v == m_tabStop)
        return;
    m_tabStop = v;
    if (!m_widget)
        return;
    // Only the tab bit changes, so focus by click survives: StrongFocus (11) becomes 10 and later
    // 11 again. A widget with NoFocus is not made focusable by turning the tab stop on.
    const Qt::FocusPolicy p = m_widget->focusPolicy();
    if (!v && (p & Qt::TabFocus))
        m_widget->setFocusPolicy(Qt::FocusPolicy(p & ~Qt::TabFocus));
    if (v && p != Qt::NoFocus)
        m_widget->setFocusPolicy(Qt::FocusPolicy(p | Qt::TabFocus));
}

void Control::SetToolTipText(const QString& v)
{
    m_toolTip = v;
    if (m_widget)
        m_widget->setToolTip(v);
}

void Control::SetFont(const QFont& f)
{
    // The same font again changes nothing; Qt would still re-resolve the widget's font.
    if (m_fontSet && f == m_font && f.resolveMask() == m_font.resolveMask())
        return;
    m_fontSet = true;
    m_font = f;
    if (m_widget)
        m_widget->setFont(f);
    // Runs even without a widget, so a derived control can react to the stored font.
    FontChanged();
}
namespace {
// One font part changed, the others kept.
template <class F>
QFont With(QFont f, F change)
{
    change(f);
    return f;
}
}  // namespace

void Control::SetFontName(const QString& v)
{
    SetFont(With(m_font, [&](QFont& f) { f.setFamily(v); }));
}
void Control::SetFontSize(double v)
{
    // Zero and negative sizes are ignored, as Qt accepts only positive point sizes.
    if (v > 0)
        SetFont(With(m_font, [&](QFont& f) { f.setPointSizeF(v); }));
}
void Control::SetFontBold(bool v)
{
    SetFont(With(m_font, [&](QFont& f) { f.setBold(v); }));
}
void Control::SetFontItalic(bool v)
{
    SetFont(With(m_font, [&](QFont& f) { f.setItalic(v); }));
}
void Control::SetFontUnderline(bool v)
{
    SetFont(With(m_font, [&](QFont& f) { f.setUnderline(v); }));
}
void Control::SetFontStrikethru(bool v)
{
    SetFont(With(m_font, [&](QFont& f) { f.setStrikeOut(v); }));
}

void Control::SetForeColor(Color c)
{
    // The first call goes through even if the colour equals the stored default, because until then
    // the widget shows Qt's own palette. From then on both stored colours are applied, also the
    // one that was not set.
    if (m_colorsSet && c == m_foreColor)
        return;
    m_foreColor = c;
    m_colorsSet = true;
    ApplyColors();
}
void Control::SetBackColor(Color c)
{
    if (m_colorsSet && c == m_backColor)
        return;
    m_backColor = c;
    m_colorsSet = true;
    ApplyColors();
}
void Control::SetBackStyle(int v)
{
    m_backStyle = v;
    ApplyColors();
}

void Control::ApplyColors()
{
    // Until a colour is set the palette is left alone, so a back style set before that takes
    // effect only with the first colour.
    if (!m_widget || !m_colorsSet)
        return;
    QPalette pal = m_widget->palette();
    pal.setColor(ForeRole(), ToQColor(m_foreColor));
    pal.setColor(BackRole(), ToQColor(m_backColor));
    // Buttons draw their caption with ButtonText rather than WindowText, so both get the colour.
    if (ForeRole() == QPalette::WindowText)
        pal.setColor(QPalette::ButtonText, ToQColor(m_foreColor));
    m_widget->setPalette(pal);
    // Only controls painted on the Window role need Qt to fill the background; those on another
    // role, such as Base, draw their own.
    m_widget->setAutoFillBackground(m_backStyle == 1 && BackRole() == QPalette::Window);
}

void Control::SetMousePointer(int v)
{
    m_mousePointer = v;
    if (!m_widget)
        return;
    // Unsetting lets the parent's cursor show through. For vbCustom the cursor is left as it is,
    // since the picture comes from SetMouseIcon.
    if (v == vbDefault)
        m_widget->unsetCursor();
    else if (v != vbCustom)
        m_widget->setCursor(QCursor(Qt::CursorShape(CursorShapeFor(v))));
}

bool Control::SetMouseIcon(const QString& file)
{
    const QPixmap pm(file);
    // A file that cannot be read as a picture leaves both pointer and cursor unchanged.
    if (pm.isNull() || !m_widget)
        return false;
    m_mousePointer = vbCustom;
    m_widget->setCursor(QCursor(pm));
    return true;
}

void Control::SetOLEDropMode(int v)
{
    m_oleDropMode = v;
    if (m_widget)
        m_widget->setAcceptDrops(v != 0);
}

void Control::SetFocus()
{
    if (!m_widget)
        return;
    // Qt gives the keyboard only to a widget in the active window, so the window is activated
    // first.
    if (QWidget* top = m_widget->window())
        top->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const
{
    if (!m_widget)
        return false;
    QWidget* f = QApplication::focusWidget();
    // The focus often sits in an inner widget, such as the editor inside a composite control; that
    // counts as this control's focus.
    return f && (f == m_widget || m_widget->isAncestorOf(f));
}

void Control::Refresh()
{
    if (m_widget)
        m_widget->repaint();
}

void Control::ZOrder(int position)
{
    if (!m_widget)
        return;
    if (position == 0)
        m_widget->raise();
    else
        m_widget->lower();
}

// 1 starts a drag with this control as source, 2 drops at the cursor, and other values cancel.
// Starting fires nothing: the target is found by the first mouse move. A cancel by a control that
// is not the source does nothing.
void Control::Drag(int action)
{
    ControlState& s = S();
    if (action == 1) {
        s.dragSource = this;
        s.dragOver = nullptr;
        return;
    }
    if (action == 2)
        EndDrag(QPointF(QCursor::pos()));
    else if (s.dragSource == this)
        s.dragSource = s.dragOver = nullptr;
}

// The target is the control found by the last move, not looked up anew from the point. Over no
// control, the drag ends without an event.
void Control::EndDrag(const QPointF& global)
{
    ControlState& s = S();
    if (s.dragSource != this)
        return;
    // The drag is cleared before DragDrop fires, so the handler sees no drag running and may start
    // a new one.
    s.dragSource = nullptr;
    Control* target = s.dragOver;
    s.dragOver = nullptr;
    if (!target)
        return;
    const QPointF p = target->m_widget->mapFromGlobal(global);
    target->Fire("DragDrop", target->DragDrop, this, target->ScaleX(p.x()), target->ScaleY(p.y()));
}

void Control::CopyFrom(const Control& o)
{
    // New members of a control array start hidden, as in the original.
    SetVisible(false);
    // Only what differs from a new control is applied: loading hundreds of members is the
    // record pane's daily work.
    m_tag = o.m_tag;
    // Going through the setter brings the value to the widget; fields that are assigned directly
    // have no widget side or are applied together afterwards.
    if (o.m_toolTip != m_toolTip)
        SetToolTipText(o.m_toolTip);
    if (o.m_enabled != m_enabled)
        SetEnabled(o.m_enabled);
    if (o.m_tabStop != m_tabStop)
        SetTabStop(o.m_tabStop);
    m_causesValidation = o.m_causesValidation;
    if (!(o.m_font == m_font))
        SetFont(o.m_font);
    m_charset = o.m_charset;
    m_foreColor = o.m_foreColor;
    m_backColor = o.m_backColor;
    m_colorsSet = o.m_colorsSet;
    m_backStyle = o.m_backStyle;
    // The four colour fields are copied first and applied once, instead of building a palette for
    // each.
    ApplyColors();
    if (o.m_borderStyle != m_borderStyle)
        SetBorderStyle(o.m_borderStyle);
    if (o.m_appearance != m_appearance)
        SetAppearance(o.m_appearance);
    if (o.m_alignment != m_alignment)
        SetAlignment(o.m_alignment);
    if (o.m_mousePointer != m_mousePointer)
        SetMousePointer(o.m_mousePointer);
    if (o.m_oleDropMode != m_oleDropMode)
        SetOLEDropMode(o.m_oleDropMode);
    // The container comes before the position, so Move converts with the right units. The control
    // is hidden by now, and SetContainer keeps it so.
    SetContainer(o.m_container);
    Move(o.m_left, o.m_top, o.m_width, o.m_height);
}

namespace detail {
namespace {
// A counter and not a flag, so that scopes can nest: the constructor shows new widgets again only
// when the outermost scope has ended.
int g_loadingArrayMember = 0;
}
int LoadingArrayMember()
{
    return g_loadingArrayMember;
}
ArrayMemberScope::ArrayMemberScope()
{
    ++g_loadingArrayMember;
}
ArrayMemberScope::~ArrayMemberScope()
{
    --g_loadingArrayMember;
}

HeldRepaints::HeldRepaints(Window* window)
{
    QWidget* client = window ? window->ClientWidget() : nullptr;
    // Only a scope that really switched updates off remembers the widget. A nested one finds them
    // off already and does nothing at its end, so painting resumes with the outermost scope.
    if (client && client->isVisible() && client->updatesEnabled()) {
        m_client = client;
        client->setUpdatesEnabled(false);
    }
}
HeldRepaints::~HeldRepaints()
{
    if (m_client)
        m_client->setUpdatesEnabled(true);
}
}  // namespace detail

namespace {
// Climbs from the innermost widget to the first one marked as a control, so a hit on a viewport or
// an inner editor finds the control around it. Answers nullptr outside any control.
Control* ControlOfWidget(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("ui_control");
        if (v.isValid())
            return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}
}  // namespace

// Runs on the source, which receives the moves while the button is held. The last argument of
// DragOver is 0 on entering, 1 on leaving and 2 on moving within; going from A to B fires A with
// 1, then B with 0. Coordinates are those of the control that gets the event.
void Control::HandleDragMove(QWidget* /*w*/, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint global = me->globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    Control* target = under ? ControlOfWidget(under) : nullptr;
    ControlState& s = S();
    if (target != s.dragOver) {
        if (Control* old = s.dragOver) {
            const QPointF p = old->m_widget->mapFromGlobal(me->globalPosition());
            old->Fire("DragOver", old->DragOver, this, old->ScaleX(p.x()), old->ScaleY(p.y()), 1);
        }
        s.dragOver = target;
        if (target) {
            const QPointF p = target->m_widget->mapFromGlobal(me->globalPosition());
            target->Fire("DragOver", target->DragOver, this, target->ScaleX(p.x()), target->ScaleY(p.y()), 0);
        }
    } else if (target) {
        const QPointF p = target->m_widget->mapFromGlobal(me->globalPosition());
        target->Fire("DragOver", target->DragOver, this, target->ScaleX(p.x()), target->ScaleY(p.y()), 2);
    }
}

bool Control::HandleMouse(QWidget* /*w*/, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    // Mapped through the screen because the event may come from an inner widget with an origin of
    // its own; handlers get positions relative to the whole control.
    const QPointF p = m_widget->mapFromGlobal(me->globalPosition());
    const double x = ScaleX(p.x()), y = ScaleY(p.y());
    const int shift = ShiftBitsFromQt(me->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_pressed = me->button() == Qt::LeftButton;
        const int button = ButtonBitsFromQt(me->button());
        Fire("MouseDown", MouseDown, button, shift, x, y);
        break;
    }
    case QEvent::MouseMove:
        if (S().dragSource == this)
            HandleDragMove(m_widget, event);
        // A move has no button of its own, so the buttons held are reported; press and release
        // report the one that changed.
        Fire("MouseMove", MouseMove, ButtonBitsFromQt(me->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        const int button = ButtonBitsFromQt(me->button());
        // The release that ends a drag is swallowed: it becomes DragDrop on the target, without
        // MouseUp or Click here.
        if (S().dragSource == this) {
            EndDrag(me->globalPosition());
            m_pressed = false;
            return true;
        }
        // A click needs the left button pressed on this control and released inside it; dragging
        // off the control before letting go cancels it.
        const bool click =
            m_pressed && me->button() == Qt::LeftButton && QRectF(m_widget->rect()).contains(p);
        m_pressed = false;
        Fire("MouseUp", MouseUp, button, shift, x, y);
        // MouseUp comes before Click, and its handler may have removed the widget, so the pointer
        // is tested again.
        if (click && ClicksOnRelease() && m_widget)
            Fire("Click", Click);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is the double click itself.
        m_pressed = false;
        // A double click thus gives MouseDown, MouseUp, Click, DblClick, MouseUp: the second
        // release finds m_pressed false and adds no second Click.
        if (me->button() == Qt::LeftButton)
            Fire("DblClick", DblClick);
        break;
    default:
        break;
    }
    return false;
}

// Answers true to keep the key from the widget. The window sees a key before the control does, and
// KeyPress follows KeyDown only if the key was not swallowed. Plain "a" fires KeyDown with 65 and
// KeyPress with 97.
bool Control::HandleKey(QWidget* w, QEvent* event)
{
    auto* ke = static_cast<QKeyEvent*>(event);
    const int shift = ShiftBitsFromQt(ke->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        // Holding a key produces repeated releases; only the real one fires KeyUp, while repeated
        // presses still fire KeyDown.
        if (ke->isAutoRepeat())
            return false;
        const int before = KeyCodeFromQt(ke->key());
        int code = before;
        if (m_window && m_window->PreviewKeyUp(code, shift) && before != 0)
            return true;
        Fire("KeyUp", KeyUp, code, shift);
        return before != 0 && code == 0;
    }
    if (WindowTakesKey(ke))
        return true;
    // A handler swallows a key by zeroing its code; keys without a code pass as they are.
    const int before = KeyCodeFromQt(ke->key());
    int code = before;
    if (m_window && m_window->PreviewKeyDown(code, shift) && before != 0)
        return true;
    Fire("KeyDown", KeyDown, code, shift);
    if (before != 0 && code == 0)
        return true;
    const QString text = ke->text();
    // KeyPress is for keys that yield exactly one character, so arrows and function keys stop
    // here. Tab is left to Qt for moving the focus.
    if (text.size() != 1 || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
        return false;
    const int original = text.at(0).unicode();
    int ascii = original;
    if (m_window && m_window->PreviewKeyPress(ascii))
        return true;
    Fire("KeyPress", KeyPress, ascii);
    if (ascii == 0)
        return true;
    if (ascii == original)
        return false;
    // The handler changed the key: the control gets the new character instead.
    const QChar ch(ascii);
    // Qt's codes for letters equal the upper-case character, but Return, Backspace and Escape have
    // codes of their own, so 13, 8 and 27 are set by hand. If "a" is changed to "b", the new event
    // has key 66 and text "b".
    int key = ch.toUpper().unicode();
    if (ascii == 13)
        key = Qt::Key_Return;
    if (ascii == 8)
        key = Qt::Key_Backspace;
    if (ascii == 27)
        key = Qt::Key_Escape;
    QKeyEvent replacement(QEvent::KeyPress, key, ke->modifiers(), QString(ch));
    // sendEvent passes through this same filter before it returns; the flag lets the replacement
    // by, or KeyDown and KeyPress would fire again for it.
    m_reinjecting = true;
    QCoreApplication::sendEvent(w, &replacement);
    m_reinjecting = false;
    return true;
}

// Qt hands an ignored key event on to the parent widget, so a control with several watched widgets
// can meet one event twice. The address alone does not identify it, since a later event may reuse
// it, so the timestamp must match too. Each press forgets the last release and the other way
// round, so press, release, press at one address counts as three events.
bool Control::SeenKeyEvent(const QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const ulong time = static_cast<const QKeyEvent*>(event)->timestamp();
    const QEvent*& seen = press ? m_keyPressSeen : m_keyReleaseSeen;
    if (seen == event && m_keySeenTime == time)
        return true;
    seen = event;
    m_keySeenTime = time;
    (press ? m_keyReleaseSeen : m_keyPressSeen) = nullptr;
    return false;
}

// True stops the event, false lets the widget have it. Focus events are let through in any case,
// as Qt needs them to update the widget.
bool Control::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_widget || m_destroying)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (!m_enabled)
            return false;
        return HandleMouse(w, event) || KeepsMouse();
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (m_reinjecting || SeenKeyEvent(event))
            return false;
        return HandleKey(w, event);
    case QEvent::FocusIn: {
        Fire("GotFocus", GotFocus);
        break;
    }
    case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Switching to another window or opening a popup does not count as leaving the control, so
        // neither Validate nor LostFocus fires.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            break;
        if (Validate && m_causesValidation) {
            bool cancel = false;
            Fire("Validate", Validate, cancel);
            if (cancel) {
                QPointer<QWidget> back = w;
                // The focus change is still under way here, so taking the focus back waits for the
                // event loop. LostFocus is skipped, as the control is to keep the focus.
                QTimer::singleShot(0, w, [back] {
                    if (back)
                        back->setFocus(Qt::OtherFocusReason);
                });
                break;
            }
        }
        Fire("LostFocus", LostFocus);
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (m_oleDropMode == 0)
            break;
        auto* de = static_cast<QDragMoveEvent*>(event);
        const QMimeData* mime = de->mimeData();
        // Files win over text: data that holds both is treated as files. Text is taken only if a
        // handler for it is set.
        const bool text = !mime->hasUrls() && mime->hasText() && (OLEDragOverText || OLEDragDropText);
        if (!mime->hasUrls() && !text)
            break;
        if (text && OLEDragOverText) {
            const QPointF p = m_widget->mapFromGlobal(w->mapToGlobal(de->position()));
            Fire("OLEDragOver", OLEDragOverText, mime->text(), ButtonBitsFromQt(de->buttons()),
                 ShiftBitsFromQt(de->modifiers()), ScaleX(p.x()), ScaleY(p.y()),
                 event->type() == QEvent::DragEnter ? 0 : 2);
        }
        // Without this Qt would not deliver the drop. Files are accepted without firing
        // OLEDragOver; text fires it first, with 0 on entering and 2 on moving.
        de->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        // Text is tested first, with the same rule that files win; what does not pass here goes on
        // to the file handler below.
        if (m_oleDropMode != 0 && !static_cast<QDropEvent*>(event)->mimeData()->hasUrls() &&
            static_cast<QDropEvent*>(event)->mimeData()->hasText() && OLEDragDropText) {
            auto* de = static_cast<QDropEvent*>(event);
            const QPointF p = m_widget->mapFromGlobal(w->mapToGlobal(de->position()));
            Fire("OLEDragDrop", OLEDragDropText, de->mimeData()->text(), ButtonBitsFromQt(de->buttons()),
                 ShiftBitsFromQt(de->modifiers()), ScaleX(p.x()), ScaleY(p.y()));
            de->acceptProposedAction();
            return true;
        }
        if (m_oleDropMode != 0) {
            auto* de = static_cast<QDropEvent*>(event);
            QStringList files;
            for (const QUrl& u : de->mimeData()->urls())
                files << (u.isLocalFile() ? u.toLocalFile() : u.toString());
            const QPointF p = m_widget->mapFromGlobal(w->mapToGlobal(de->position()));
            Fire("OLEDragDrop", OLEDragDrop, files, ButtonBitsFromQt(de->buttons()),
                 ShiftBitsFromQt(de->modifiers()), ScaleX(p.x()), ScaleY(p.y()));
            de->acceptProposedAction();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace ui
