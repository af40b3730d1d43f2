/*
 * Drives the ui layer's controls from code by sending Qt mouse, key, drop and close events to the
 * widgets behind them. Points given in a control's or window's own unit become pixels, then
 * SendMouse finds the child widget under the point and remembers it from press to release. Keys
 * are sent straight to a widget, except in PressKeys, which feeds them in at window level. Clicks,
 * typing and similar whole actions end with Pump so queued work runs before the caller looks at
 * the result; MouseDown, MouseMove and MouseUp leave that to the caller. Message boxes, file
 * dialogs, pop-up menus and drags are answered through callbacks that are installed first and
 * cleared afterwards.
 */
#include "platform/uitest/ui_driver.h"

#include "platform/ui/picture_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>
#include <QLineEdit>
#include <QTreeWidget>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

// Qt's own entry for a key as the window system delivers it (the one its test library uses).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace uitest {
namespace {

// A press or release names a single button, so the first match wins: a mask with both left and
// right set gives RightButton. A mask with none of the three bits gives NoButton.
Qt::MouseButton QtButton(int button)
{
    if (button & ui::vbRightButton)
        return Qt::RightButton;
    if (button & ui::vbMiddleButton)
        return Qt::MiddleButton;
    if (button & ui::vbLeftButton)
        return Qt::LeftButton;
    return Qt::NoButton;
}
// Unlike QtButton this keeps every known bit, because a move reports all the buttons held down,
// not the one that changed.
Qt::MouseButtons QtButtons(int bits)
{
    Qt::MouseButtons b;
    if (bits & ui::vbLeftButton)
        b |= Qt::LeftButton;
    if (bits & ui::vbRightButton)
        b |= Qt::RightButton;
    if (bits & ui::vbMiddleButton)
        b |= Qt::MiddleButton;
    return b;
}
Qt::KeyboardModifiers QtMods(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & ui::vbShiftMask)
        m |= Qt::ShiftModifier;
    if (shift & ui::vbCtrlMask)
        m |= Qt::ControlModifier;
    if (shift & ui::vbAltMask)
        m |= Qt::AltModifier;
    return m;
}

// The widget a point of the control lands on, and the point in that widget.
struct Target {
    QWidget* widget;
    QPointF local;
};

// The control's surface for mouse points: its canvas for a picture box.
QWidget* BaseWidget(ui::Control& c)
{
    if (auto* pic = dynamic_cast<ui::PictureBox*>(&c))
        return pic->Canvas();
    return c.Widget();
}

// childAt gives null when no child covers the point, and the base widget then takes the event at
// the unchanged point. Otherwise the point is remapped, since a Qt mouse event carries coordinates
// local to its receiver.
Target TargetAt(QWidget* base, QPointF px)
{
    QWidget* w = base->childAt(px.toPoint());
    if (!w)
        return {base, px};
    return {w, w->mapFrom(base, px)};
}

QPointF ControlPoint(ui::Control& c, double x, double y)
{
    // x and y are in the unit the control reports its mouse events in.
    double ux = 1.0, uy = 1.0;
    // A picture box does its own conversion to pixels, so the container's unit is not applied to
    // it.
    if (auto* pic = dynamic_cast<ui::PictureBox*>(&c)) {
        return QPointF(pic->ToPixelX(x), pic->ToPixelY(y));
    } else if (ui::Container* k = c.GetContainer()) {
        ux = k->UnitTwipsX();
        uy = k->UnitTwipsY();
    }
    // The unit turns x into twips and the division turns twips into pixels. With a unit of 1 twip
    // and 15 twips to a pixel, x = 150 gives pixel 10. A control without a container is taken to
    // report in twips.
    return QPointF(x * ux / ui::TwipsPerPixelX, y * uy / ui::TwipsPerPixelY);
}

void SendMouse(QWidget* base, QEvent::Type type, QPointF px, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods)
{
    // Shared by all calls, whatever control they name, so a press must be followed by its release
    // before another sequence starts. The QPointer turns null if the pressed widget is deleted in
    // between, and the hit test then decides the receiver.
    static QPointer<QWidget> grabbed;
    // While a button is held, the pressed widget gets the moves and the release, as Qt does.
    Target t = TargetAt(base, px);
    if ((type == QEvent::MouseMove && buttons) || type == QEvent::MouseButtonRelease) {
        // The point is mapped up to the window and down again because the pressed widget need not
        // be a child of base. This needs both to be in the same window. The result may lie outside
        // the pressed widget, as in a drag that leaves it.
        if (grabbed)
            t = {grabbed, grabbed->mapFrom(base->window(), base->mapTo(base->window(), px))};
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        grabbed = t.widget;
    // Cleared after the target was chosen, so this release still reaches the pressed widget, and
    // before the event is sent, so a handler that sends mouse input of its own starts without a
    // grab.
    if (type == QEvent::MouseButtonRelease)
        grabbed = nullptr;
    const QPointF global = t.widget->mapToGlobal(t.local);
    QMouseEvent e(type, t.local, t.local, global, button, buttons, mods);
    QApplication::sendEvent(t.widget, &e);
}

// The events go directly to the widget, whether or not it has the focus, and do not pass through
// Qt's shortcut handling. PressKeys is the way in for shortcuts and menu access keys.
void SendKey(QWidget* w, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

// An editable combo box takes its typing in the inner line edit. lineEdit() is null for a combo
// that is not editable, and the keys then go to the control's own widget, like those of any other
// control.
QWidget* KeyWidget(ui::Control& c)
{
    if (auto* tb = dynamic_cast<ui::TextBox*>(&c))
        return tb->Editor();
    if (auto* cb = dynamic_cast<ui::ComboBox*>(&c))
        if (cb->Combo()->lineEdit())
            return cb->Combo()->lineEdit();
    return c.Widget();
}

// Text that goes with a key press, which editors insert. Shift matters for letters alone: 65 gives
// "a" without it (65 + 32 = 97) and "A" with it, while 49 gives "1" either way. Keys outside the
// listed ones carry no text.
QString TextForKey(int keyCode, int shift)
{
    if (keyCode >= 65 && keyCode <= 90)
        return QString(QChar(shift & ui::vbShiftMask ? keyCode : keyCode + 32));
    if (keyCode >= 48 && keyCode <= 57)
        return QString(QChar(keyCode));
    switch (keyCode) {
    case 8:
        return QStringLiteral("\b");
    case 13:
        return QStringLiteral("\r");
    case 27:
        return QString(QChar(27));
    case 32:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

}  // namespace

// One pass may queue further work, so callers can ask for several. Zero or a negative count does
// nothing.
void Pump(int times)
{
    for (int i = 0; i < times; ++i)
        ui::DoEvents();
}

void MouseDown(ui::Control& c, int button, int shift, double x, double y)
{
    SendMouse(BaseWidget(c), QEvent::MouseButtonPress, ControlPoint(c, x, y), QtButton(button),
              QtButton(button), QtMods(shift));
}
void MouseMove(ui::Control& c, int button, int shift, double x, double y)
{
    // A move has no changed button, so the mask goes into the held buttons. With a mask of 0 the
    // move is a plain hover and lands on whatever is under the point, even after a press.
    SendMouse(BaseWidget(c), QEvent::MouseMove, ControlPoint(c, x, y), Qt::NoButton, QtButtons(button),
              QtMods(shift));
}
void MouseUp(ui::Control& c, int button, int shift, double x, double y)
{
    // The released button is no longer among the held ones, hence NoButton for the state after the
    // event.
    SendMouse(BaseWidget(c), QEvent::MouseButtonRelease, ControlPoint(c, x, y), QtButton(button),
              Qt::NoButton, QtMods(shift));
}

void ClickAt(ui::Control& c, double x, double y, int button, int shift)
{
    MouseDown(c, button, shift, x, y);
    MouseUp(c, button, shift, x, y);
    Pump(1);
}

void DblClickAt(ui::Control& c, double x, double y)
{
    QWidget* base = BaseWidget(c);
    // Converted once, so all four events use the same pixels even if a handler changes the scale
    // in between.
    const QPointF at = ControlPoint(c, x, y);
    SendMouse(base, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(base, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});
    // Qt replaces the second press of a double click with a double-click event, so the order is
    // press, release, double click, release. Handlers for a single click therefore run too.
    SendMouse(base, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(base, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});
    Pump(1);
}

void Click(ui::Control& c)
{
    QWidget* base = BaseWidget(c);
    // Already in pixels, so no unit conversion is needed. A child that covers the middle of the
    // control gets the click.
    const QPointF mid(base->width() / 2.0, base->height() / 2.0);
    SendMouse(base, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(base, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton, {});
    Pump(1);
}

void DblClick(ui::Control& c)
{
    QWidget* base = BaseWidget(c);
    const QPointF mid(base->width() / 2.0, base->height() / 2.0);
    SendMouse(base, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(base, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton, {});
    SendMouse(base, QEvent::MouseButtonDblClick, mid, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(base, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton, {});
    Pump(1);
}

namespace {
QPointF WindowPoint(ui::Window& w, double x, double y)
{
    return QPointF(w.ToPixelX(x), w.ToPixelY(y));
}
}  // namespace

void MouseDown(ui::Window& w, int button, int shift, double x, double y)
{
    // The client widget is the base for hit testing, so a point over a child control goes to that
    // control and not to the window.
    SendMouse(w.ClientWidget(), QEvent::MouseButtonPress, WindowPoint(w, x, y), QtButton(button),
              QtButton(button), QtMods(shift));
}
void MouseMove(ui::Window& w, int button, int shift, double x, double y)
{
    SendMouse(w.ClientWidget(), QEvent::MouseMove, WindowPoint(w, x, y), Qt::NoButton, QtButtons(button),
              QtMods(shift));
}
void MouseUp(ui::Window& w, int button, int shift, double x, double y)
{
    SendMouse(w.ClientWidget(), QEvent::MouseButtonRelease, WindowPoint(w, x, y), QtButton(button),
              Qt::NoButton, QtMods(shift));
}
void Click(ui::Window& w, double x, double y)
{
    MouseDown(w, ui::vbLeftButton, 0, x, y);
    MouseUp(w, ui::vbLeftButton, 0, x, y);
    Pump(1);
}

void Type(ui::Control& c, const QString& text)
{
    QWidget* w = KeyWidget(c);
    // Letters use their upper-case code as the key and keep their case in the text: "a" is key 65
    // with text "a", and "A" is key 65 with Shift and text "A". Other characters go without Shift,
    // even those a keyboard needs it for. Both line break characters become Return with the text
    // "\r", so "\r\n" presses it twice.
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            key = Qt::Key_Return;
        const QString t = ch == QLatin1Char('\n') ? QStringLiteral("\r") : QString(ch);
        SendKey(w, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, t);
    }
    Pump(1);
}

void PressKey(ui::Control& c, int keyCode, int shift)
{
    SendKey(KeyWidget(c), ui::QtKeyFromKeyCode(keyCode), QtMods(shift), TextForKey(keyCode, shift));
    Pump(1);
}

void PressKeys(ui::Window& w, const QKeySequence& keys)
{
    // Activation is pumped before the pop-up check, so the check sees the state after any queued
    // window events.
    QWidget* top = w.Widget()->window();
    top->activateWindow();
    Pump(1);
    // An open pop-up menu takes the keys, as on the desktop.
    if (QWidget* popup = QApplication::activePopupWidget())
        top = popup;
    // The native handle is null until the window has been created by the window system, and there
    // is then nothing to deliver keys to.
    QWindow* handle = top->windowHandle();
    if (!handle || keys.isEmpty())
        return;
    // The first combination is the one sent; later ones in a multi-step sequence are ignored.
    const QKeyCombination c = keys[0];
    // A plain letter or digit also carries its character, which menus match access keys by.
    QString text;
    // Shift is left out of the test on purpose of the text: Key_A gives "a", Shift with Key_A
    // gives "A", and Ctrl with Key_A carries no text.
    const bool plain = !(c.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain &&
        ((c.key() >= Qt::Key_A && c.key() <= Qt::Key_Z) || (c.key() >= Qt::Key_0 && c.key() <= Qt::Key_9))) {
        text = QChar(static_cast<char16_t>(c.key()));
        if (!(c.keyboardModifiers() & Qt::ShiftModifier))
            text = text.toLower();
    }
    qt_handleKeyEvent(handle, QEvent::KeyPress, c.key(), c.keyboardModifiers(), text);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, c.key(), c.keyboardModifiers(), text);
    Pump(1);
}

void PressKey(ui::Window& w, int keyCode, int shift)
{
    // The focus widget is application-wide, so it is used when it belongs to this window.
    // Otherwise the window's own widget gets the key, which keeps it from reaching another window.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != w.Widget())
        target = w.Widget();
    SendKey(target, ui::QtKeyFromKeyCode(keyCode), QtMods(shift), TextForKey(keyCode, shift));
    Pump(1);
}

void ChooseItem(ui::ComboBox& combo, int index)
{
    // What the pop-up list does when the user picks an item.
    QComboBox* cb = combo.Combo();
    cb->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so it
    // is emitted by hand. It also fires when the index is already the current one, as when a user
    // picks the same item again.
    emit cb->activated(index);
    Pump(1);
}

namespace {
// A left click at a point of an item view's viewport.
void PressAndRelease(QWidget* vp, QPointF p)
{
    QMouseEvent press(QEvent::MouseButtonPress, p, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, p, vp->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(vp, &release);
}
}  // namespace

void ChooseItem(ui::ListBox& list, int index)
{
    QListWidget* lw = list.ListWidget();
    // Lays the items out now, so that rows added just before have a rectangle to click.
    lw->doItemsLayout();
    QListWidgetItem* item = lw->item(index);
    if (!item)
        return;
    // Scrolling has to come before visualItemRect, because the rectangle is relative to the
    // current scroll position.
    lw->scrollToItem(item);
    const QRect r = lw->visualItemRect(item);
    // An item without a visible rectangle cannot be clicked, so its row is made current directly
    // and no mouse events are sent. An index outside the list has already returned with no effect.
    if (r.isEmpty()) {
        lw->setCurrentRow(index);
    } else {
        PressAndRelease(lw->viewport(), QPointF(r.center()));
    }
    Pump(1);
}

namespace {
// A press and release on the item, where it shows in the view.
void ClickTreeItem(QTreeWidget* view, QTreeWidgetItem* item)
{
    if (!item)
        return;
    view->scrollToItem(item);
    const QRect r = view->visualItemRect(item);
    if (r.isEmpty()) {
        view->setCurrentItem(item);
    } else {
        // Clicks at most 8 pixels in from the left edge, or at the middle of a narrow item: a
        // width of 200 gives left + 8, a width of 10 gives left + 5.
        PressAndRelease(view->viewport(), QPointF(r.left() + std::min(r.width() / 2, 8), r.center().y()));
    }
    Pump(1);
}
}  // namespace

void ClickNode(ui::TreeView& tree, const QString& key)
{
    if (ui::TreeNode* node = tree.Node(key))
        ClickTreeItem(node->Item()->treeWidget(), node->Item());
}

// Scrolls the node into view and gives the middle of its label in twips, relative to the tree
// widget. The viewport's offset is added because the label rectangle is taken as relative to the
// viewport. An unknown key gives the point (0, 0), which cannot be told from a real corner point.
QPointF NodePoint(ui::TreeView& tree, const QString& key)
{
    ui::TreeNode* node = tree.Node(key);
    if (!node)
        return {};
    QTreeWidget* widget = tree.Tree();
    widget->scrollToItem(node->Item());
    const QPoint p = tree.LabelRect(node->Item()).center() + widget->viewport()->pos();
    return QPointF(p.x() * ui::TwipsPerPixelX, p.y() * ui::TwipsPerPixelY);
}

void ClickItem(ui::ListView& list, int index)
{
    if (ui::ListItem* item = list.Item(index))
        ClickTreeItem(item->Item()->treeWidget(), item->Item());
}

namespace {
// The widget under the point must accept the enter event before it gets the drop, so a refusing
// target sees no drop. The events carry a pointer to the caller's mime data, which has to live
// until both have been handled; sendEvent returns after that.
void DropMime(ui::Control& c, const QMimeData& mime, double x, double y)
{
    QWidget* base = BaseWidget(c);
    const Target t = TargetAt(base, ControlPoint(c, x, y));
    QDragEnterEvent enter(t.local.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.widget, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(t.local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.widget, &drop);
    Pump(1);
}
}  // namespace

void DropFiles(ui::Control& c, const QStringList& files, double x, double y)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    DropMime(c, mime, x, y);
}

void DropText(ui::Control& c, const QString& text, double x, double y)
{
    QMimeData mime;
    mime.setText(text);
    DropMime(c, mime, x, y);
}

// The performer stands in for the system's drag loop: when the grid starts a drag, its text is
// dropped on the target at x, y. It reports a copy whether or not the target took the text. It has
// to be set before the press and cleared before returning, because it refers to the caller's
// target.
void DragCellOnto(ui::Grid& grid, int position, int column, ui::Control& target, double x, double y)
{
    ui::SetDragPerformer([&target, x, y](const QMimeData& data, int) {
        DropText(target, data.text(), x, y);
        return static_cast<int>(ui::vbDropEffectCopy);
    });
    const QPointF from = CellPoint(grid, position, column);
    // Three pixels down: far enough from the press for the grid to start its drag.
    MouseDown(grid, ui::vbLeftButton, 0, from.x(), from.y());
    MouseMove(grid, ui::vbLeftButton, 0, from.x(), from.y() + 3 * ui::TwipsPerPixelY);
    MouseUp(grid, ui::vbLeftButton, 0, from.x(), from.y() + 3 * ui::TwipsPerPixelY);
    ui::SetDragPerformer(nullptr);
}

// The window is activated first because Qt gives keyboard focus to a widget in the active window.
// The Tab reason makes a line edit select its text, as tabbing into it does.
void Focus(ui::Control& c)
{
    if (QWidget* top = c.Widget()->window())
        top->activateWindow();
    Pump(1);
    QWidget* w = KeyWidget(c);
    w->setFocus(Qt::TabFocusReason);
    Pump(1);
}

void Click(ui::ToolbarButton& button)
{
    // Through the bar's own tool button when it is laid out, as a click would go.
    QAction* a = button.Action();
    // A user could not click a disabled or hidden button, so nothing is triggered and no events
    // are pumped.
    if (!a->isEnabled() || !a->isVisible())
        return;
    auto* bar = qobject_cast<QToolBar*>(a->parent());
    if (auto* tb = bar ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr)
        tb->click();
    else
        a->trigger();
    Pump(1);
}

void Click(ui::Menu& menu)
{
    std::vector<ui::Menu*> chain;
    // Inserting at the front puts the outermost menu first. For an item two levels down the order
    // is top menu, submenu, item, as a user opens them, so code that fills a menu on opening runs
    // before the item is triggered.
    for (ui::Menu* m = menu.Parent(); m; m = m->Parent())
        chain.insert(chain.begin(), m);
    for (ui::Menu* m : chain) {
        // A disabled ancestor stops the walk, but the menus above it have already been triggered
        // by then.
        if (!m->Enabled())
            return;
        m->Trigger();
    }
    menu.Trigger();
    Pump(1);
}

// The window's own close handling runs inside sendEvent and decides what happens; whether it
// accepted the event is not reported to the caller.
void CloseBox(ui::Window& window)
{
    QCloseEvent e;
    e.setAccepted(true);
    QApplication::sendEvent(window.Widget(), &e);
    Pump(1);
}

namespace {
// Owner of the pending calls: a reset of the layer drops those a test left behind, so
// they never run into the next test.
QObject*& LaterOwner()
{
    // The initialiser runs once, so the reset hook is registered once. Deleting the owner cancels
    // its timers, since a single-shot timer with a context object does not fire after that object
    // is gone. The function returns a reference so the hook can put a new owner in the same slot.
    static QObject* owner = [] {
        ui::OnResetUiState([] {
            delete LaterOwner();
            LaterOwner() = new QObject;
        });
        return new QObject;
    }();
    return owner;
}
}  // namespace

// The call runs from event processing, not from here, even with ms = 0. That lets a test queue an
// action and then enter something that blocks in its own event loop.
void Later(std::function<void()> f, int ms)
{
    QTimer::singleShot(ms, LaterOwner(),
                       [f = std::move(f)] { ui::Guarded(QStringLiteral("uitest.Later"), f); });
}

// Answers are used in order and each request is recorded before it is answered. With two answers
// and three boxes, the third gets the default for its style. The callback holds this object's
// address, so the object must stay in place until the destructor clears it.
MessageBoxAnswers::MessageBoxAnswers(std::vector<int> answers) : m_answers(answers.begin(), answers.end())
{
    ui::SetMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
        m_asked.push_back(r);
        if (m_answers.empty())
            return ui::MsgBoxDefaultAnswer(r.style);
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}
MessageBoxAnswers::~MessageBoxAnswers()
{
    // Clears the answerer and does not restore an earlier one, so keep one such object alive at a
    // time. The file dialog and pop-up versions follow the same rule.
    ui::SetMessageBoxAnswerer(nullptr);
}

FileDialogAnswers::FileDialogAnswers(QStringList answers) : m_answers(answers.begin(), answers.end())
{
    // An answer lists its files with "|" between them: "a.txt|b.txt" returns two. The text
    // "cancel", or having no answers left, returns the result with its cancelled flag untouched.
    // The filter index of the request is handed back unchanged.
    ui::SetFileDialogAnswerer([this](const ui::FileDialogRequest& r) {
        m_asked.push_back(r);
        ui::FileDialogResult res;
        res.filterIndex = r.filterIndex;
        if (m_answers.empty())
            return res;
        const QString a = m_answers.front();
        m_answers.pop_front();
        if (a == QLatin1String("cancel"))
            return res;
        res.cancelled = false;
        res.files = a.split(QLatin1Char('|'));
        return res;
    });
}
FileDialogAnswers::~FileDialogAnswers()
{
    ui::SetFileDialogAnswerer(nullptr);
}

PopupAnswers::PopupAnswers(std::vector<std::pair<QString, int>> choices)
    : m_choices(choices.begin(), choices.end())
{
    // Each pop-up takes one choice, and its name is recorded even when none are left. An empty
    // name stands for dismissing the menu and still uses up its entry. A null result means nothing
    // was chosen, which is also what an unmatched name gives.
    ui::SetPopupChooser([this](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        m_shown.push_back(menu.Name());
        if (m_choices.empty())
            return nullptr;
        const auto choice = m_choices.front();
        m_choices.pop_front();
        // Searches depth first, testing an item before its submenu, and needs both name and index
        // to match, as items may share a name. It is a named std::function so that it can call
        // itself.
        std::function<ui::Menu*(ui::Menu&)> find = [&](ui::Menu& m) -> ui::Menu* {
            for (ui::Menu* item : m.Items()) {
                if (item->Name() == choice.first && item->Index() == choice.second)
                    return item;
                if (ui::Menu* deeper = find(*item))
                    return deeper;
            }
            return nullptr;
        };
        return choice.first.isEmpty() ? nullptr : find(menu);
    });
}
PopupAnswers::~PopupAnswers()
{
    ui::SetPopupChooser(nullptr);
}

// Returns the path on success and a null string for a missing widget, an empty picture or a failed
// save. The format is PNG whatever the file's extension.
QString CaptureTo(QWidget* widget, const QString& path)
{
    if (!widget)
        return QString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QPixmap pm = widget->grab();
    if (pm.isNull() || !pm.save(path, "PNG"))
        return QString();
    return path;
}

QString CaptureTo(ui::Window& window, const QString& path)
{
    if (!window.Visible())
        window.Show();
    // Gives a window that was just shown a few rounds of events to lay itself out before it is
    // grabbed.
    Pump(3);
    return CaptureTo(window.Widget(), path);
}

}  // namespace uitest

// ---------------------------------------------------------------------------------------
// Grids

namespace uitest {
namespace {
// A cell's middle in the viewport's pixels, after bringing it into view.
QPoint CellPixel(ui::Grid& grid, int position, int column)
{
    grid.EnsureVisible(position);
    QTableView* view = grid.View();
    const int r = grid.ViewRowOfPosition(position);
    if (r < 0 || column < 1 || column > grid.ColumnCount())
        return QPoint(-1, -1);
    view->scrollTo(view->model()->index(r, column - 1));
    return view->visualRect(view->model()->index(r, column - 1)).center();
}
// Finds the editor open on the current cell, or null if there is none. It therefore has to follow
// whatever made the cell current and opened the editor, here DblClickCell.
QWidget* EditorOf(ui::Grid& grid)
{
    QTableView* view = grid.View();
    return view->indexWidget(view->currentIndex());
}
}  // namespace

// The reverse of ControlPoint, so the result can be passed to MouseDown or ClickAt. The viewport
// point is first mapped to the view, which also holds the headers. With 15 twips to a pixel and a
// unit of 1 twip, pixel 10 becomes 150, which ControlPoint turns back into 10.
QPointF CellPoint(ui::Grid& grid, int position, int column)
{
    const QPoint inViewport = CellPixel(grid, position, column);
    const QPoint inGrid = grid.View()->viewport()->mapTo(grid.View(), inViewport);
    ui::Container* k = grid.GetContainer();
    const double ux = k ? k->UnitTwipsX() : 1.0, uy = k ? k->UnitTwipsY() : 1.0;
    return QPointF(ui::PixelsToTwipsX(inGrid.x()) / ux, ui::PixelsToTwipsY(inGrid.y()) / uy);
}

void ClickCell(ui::Grid& grid, int position, int column, int button, int shift)
{
    const QPointF p = CellPoint(grid, position, column);
    ClickAt(grid, p.x(), p.y(), button, shift);
}

void DragCellOntoRow(ui::Grid& grid, int position, int column, int targetPosition, bool lowerHalf)
{
    QWidget* viewport = grid.View()->viewport();
    const QPoint cell = CellPixel(grid, targetPosition, column);
    // Aims a quarter of the row height above or below the middle, clear of the dividing line: in a
    // row 20 pixels high, 5 pixels either way.
    const int quarter = grid.View()->rowHeight(grid.ViewRowOfPosition(targetPosition)) / 4;
    const QPoint at = cell + QPoint(0, lowerHalf ? quarter : -quarter);
    ui::SetDragPerformer([viewport, at](const QMimeData& mime, int) {
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return static_cast<int>(ui::vbDropEffectCopy);
    });
    // This scrolls the source cell into view after the drop point was fixed, so both rows need to
    // fit in the view together.
    const QPointF from = CellPoint(grid, position, column);
    MouseDown(grid, ui::vbLeftButton, 0, from.x(), from.y());
    MouseMove(grid, ui::vbLeftButton, 0, from.x(), from.y() + 3 * ui::TwipsPerPixelY);
    // The performer is in place for the press and the move alone, so the grid has to start its
    // drag during the move.
    ui::SetDragPerformer(nullptr);
    MouseUp(grid, ui::vbLeftButton, 0, from.x(), from.y() + 3 * ui::TwipsPerPixelY);
    Pump(1);
}

void DblClickCell(ui::Grid& grid, int position, int column)
{
    const QPoint px = CellPixel(grid, position, column);
    QWidget* vp = grid.View()->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, px, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(vp, QEvent::MouseButtonRelease, px, Qt::LeftButton, Qt::NoButton, {});
    SendMouse(vp, QEvent::MouseButtonDblClick, px, Qt::LeftButton, Qt::LeftButton, {});
    SendMouse(vp, QEvent::MouseButtonRelease, px, Qt::LeftButton, Qt::NoButton, {});
    Pump(1);
}

// Returns false when the double click opened no line edit, for example when the cell uses a combo
// box. The old text is selected and deleted first, so an empty text clears the cell. True means
// the keys were sent, not that the grid kept the value.
bool TypeIntoCell(ui::Grid& grid, int position, int column, const QString& text)
{
    DblClickCell(grid, position, column);
    auto* edit = qobject_cast<QLineEdit*>(EditorOf(grid));
    if (!edit)
        return false;
    edit->selectAll();
    SendKey(edit, Qt::Key_Delete, {}, {});
    for (const QChar ch : text)
        SendKey(edit, ch.toUpper().unicode(), {}, QString(ch));
    SendKey(edit, Qt::Key_Return, {}, QStringLiteral("\r"));
    Pump(1);
    return true;
}

bool ChooseInCell(ui::Grid& grid, int position, int column, int item)
{
    DblClickCell(grid, position, column);
    auto* combo = qobject_cast<QComboBox*>(EditorOf(grid));
    // Items count from 0. The range is checked after the double click, so on failure an editor
    // that opened is left open.
    if (!combo || item < 0 || item >= combo->count())
        return false;
    combo->setCurrentIndex(item);
    SendKey(combo, Qt::Key_Return, {}, QStringLiteral("\r"));
    Pump(1);
    return true;
}

void PressGridKey(ui::Grid& grid, int keyCode, int shift)
{
    grid.View()->setFocus(Qt::OtherFocusReason);
    SendKey(grid.View(), ui::QtKeyFromKeyCode(keyCode), QtMods(shift), TextForKey(keyCode, shift));
    Pump(1);
}

void ClickColumnHeader(ui::Grid& grid, int column, int button)
{
    QHeaderView* h = grid.View()->horizontalHeader();
    // Columns count from 1 and header sections from 0. The viewport position allows for scrolling,
    // and half the width keeps the click off the resize edges: a section at 100 that is 60 wide is
    // clicked at 130. The header is not scrolled to the column first.
    const int x = h->sectionViewportPosition(column - 1) + h->sectionSize(column - 1) / 2;
    const QPoint px(x, h->height() / 2);
    // Any value other than the right button counts as a left click.
    const Qt::MouseButton b = button == ui::vbRightButton ? Qt::RightButton : Qt::LeftButton;
    SendMouse(h->viewport(), QEvent::MouseButtonPress, px, b, b, {});
    SendMouse(h->viewport(), QEvent::MouseButtonRelease, px, b, Qt::NoButton, {});
    Pump(1);
}

void ScrollGridTo(ui::Grid& grid, int position)
{
    grid.SetTopVisiblePosition(position);
    Pump(1);
}

QString CellText(const ui::Grid& grid, int position, int column)
{
    return grid.CellText(position, column);
}

}  // namespace uitest
