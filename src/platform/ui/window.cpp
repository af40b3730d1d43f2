/*
 * Carries windows from loading through showing, activation and unloading to deletion, and turns Qt
 * events into the Form_ handlers. WindowWidget receives the events and calls its Window, which
 * runs the handlers through FireForm. One FormsState, reached through S(), holds the loaded
 * windows, the last active one, the modal depth and the windows waiting for deletion. A handler
 * may hide or unload the window it runs for, so Show and Unload look at the state again
 * afterwards. Windows owned by the layer are deleted only while no handler and no modal loop runs.
 */
#include "platform/ui/window.h"

#include "platform/ui/menu.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace ui {

// The top-level widget of a window: the menu bar over the client canvas, and the Qt events
// that become the window's own.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window* w) : m_window(w)
    {
        // Closing the last visible window does not end the application through Qt's own rule.
        setAttribute(Qt::WA_QuitOnClose, false);
        // Lets the top-level widget hold the focus itself, so that keys reach the form when no
        // control has it.
        setFocusPolicy(Qt::StrongFocus);
    }
    // Called by ~Window before the widget is deleted: Qt may still send events while it goes, and
    // the event methods do nothing once m_window is null.
    void Detach() { m_window = nullptr; }
    Window* Owner() const { return m_window; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        bool accept = true;
        if (m_window)
            m_window->UserClose(accept);
        if (accept)
            e->accept();
        else
            e->ignore();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (!m_window)
            return;
        // The canvas and the stored size are brought up to date first, so Form_Resize already
        // reads the new measures. Before Load no Resize is fired, which covers the size set in the
        // constructor.
        m_window->LayoutClient();
        m_window->GeometryFromQt();
        if (m_window->IsLoaded())
            m_window->FireForm("Resize", [w = m_window] { w->Form_Resize(); });
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        if (m_window)
            m_window->GeometryFromQt();
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        // ActivationChange comes for gaining and for losing activation, and only the gain is
        // passed on. Form_Deactivate therefore fires when another window of the program takes over
        // or this one is hidden, not when the user turns to another program.
        if (m_window && e->type() == QEvent::ActivationChange && isActiveWindow())
            m_window->Activated();
    }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Window* m_window;
    bool m_pressed = false;
};

namespace {

struct FormsState {
    std::vector<Window*> forms;
    // Unloaded windows that the layer owns, kept until FlushPendingWindowDeletes may delete them.
    std::vector<Window*> pendingDelete;
    bool deleteScheduled = false;
    Window* lastActive = nullptr;
    int modalDepth = 0;
    // Windows that the program gave a place of their own; the others a modal showing centres.
    std::set<const Window*> placed;
};
FormsState& S()
{
    static FormsState s;
    return s;
}

// The default and cancel buttons of the window, found among its controls.
QPushButton* FindButton(Window* w, bool wantDefault)
{
    // Goes in creation order, so the first visible and enabled button with the flag wins when
    // several carry it.
    for (Control* c : w->Controls()) {
        auto* b = qobject_cast<QPushButton*>(c->Widget());
        if (!b || !b->isVisible() || !b->isEnabled())
            continue;
        const bool flag = b->property(wantDefault ? "ui_default" : "ui_cancel").toBool();
        if (flag)
            return b;
    }
    return nullptr;
}

}  // namespace

void WindowWidget::keyPressEvent(QKeyEvent* e)
{
    if (!m_window)
        return;
    // Enter and Escape reach the window when the focused control does not use them: they
    // press the default and the cancel button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A button with the focus takes Enter itself, as the default button would.
        if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            focused && focused->window() == this && focused->isEnabled()) {
            focused->click();
            return;
        }
    }
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (QPushButton* b = FindButton(m_window, e->key() != Qt::Key_Escape)) {
            b->click();
            return;
        }
    }
    // With the focus on a control the form's own events stop here. They go on when nothing has the
    // focus, or when the top-level widget or the canvas has it.
    QWidget* f = QApplication::focusWidget();
    if (f && f != this && f != m_window->ClientWidget())
        return;  // already seen by the control
    int code = KeyCodeFromQt(e->key());
    const int shift = ShiftBitsFromQt(e->modifiers());
    m_window->FireForm("KeyDown", [&] { m_window->Form_KeyDown(code, shift); });
    // The handler gets the code by reference: setting it to 0 in Form_KeyDown suppresses the
    // KeyPress. Keys without exactly one character of text, such as the arrows, give no KeyPress
    // either.
    if (code == 0 || e->text().size() != 1)
        return;
    int ascii = e->text().at(0).unicode();
    m_window->FireForm("KeyPress", [&] { m_window->Form_KeyPress(ascii); });
}

void WindowWidget::keyReleaseEvent(QKeyEvent* e)
{
    // Qt sends release and press pairs while a key is held. Skipping the repeated releases leaves
    // several KeyDown events and one KeyUp at the end.
    if (!m_window || e->isAutoRepeat())
        return;
    QWidget* f = QApplication::focusWidget();
    if (f && f != this && f != m_window->ClientWidget())
        return;
    int code = KeyCodeFromQt(e->key());
    const int shift = ShiftBitsFromQt(e->modifiers());
    m_window->FireForm("KeyUp", [&] { m_window->Form_KeyUp(code, shift); });
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* e)
{
    Window* w = m_window;
    if (!w || watched != w->ClientWidget())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        const double x = w->FromPixelX(me->position().x()), y = w->FromPixelY(me->position().y());
        const int shift = ShiftBitsFromQt(me->modifiers());
        if (e->type() == QEvent::MouseButtonPress) {
            // Remembers a left press so that the release can tell a click from other releases.
            m_pressed = me->button() == Qt::LeftButton;
            const int b = ButtonBitsFromQt(me->button());
            w->FireForm("MouseDown", [&] { w->Form_MouseDown(b, shift, x, y); });
        } else if (e->type() == QEvent::MouseMove) {
            // A move has no button of its own, so it reports all the buttons held down, where
            // press and release report the one that changed.
            const int b = ButtonBitsFromQt(me->buttons());
            w->FireForm("MouseMove", [&] { w->Form_MouseMove(b, shift, x, y); });
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // Decided before MouseUp runs, because that handler may start a nested event loop in
            // which m_pressed changes.
            const bool click = m_pressed && me->button() == Qt::LeftButton;
            m_pressed = false;
            const int b = ButtonBitsFromQt(me->button());
            w->FireForm("MouseUp", [&] { w->Form_MouseUp(b, shift, x, y); });
            if (click)
                w->FireForm("Click", [&] { w->Form_Click(); });
        } else {
            // Qt sends the second press of a double click as this event. Clearing the flag keeps
            // the release that follows from firing another Click: the order is MouseDown, MouseUp,
            // Click, DblClick, MouseUp.
            m_pressed = false;
            w->FireForm("DblClick", [&] { w->Form_DblClick(); });
        }
        // The event is only watched, not used up, so the canvas still handles it itself.
        return false;
    }
    default:
        return false;
    }
}

Window::Window(const QString& name)
    : m_name(name), m_hwnd(detail::NextHwnd()), m_widget(new WindowWidget(this))
{
    m_widget->setObjectName(name);
    m_client = new CanvasWidget(this, m_widget);
    // Without tracking, Qt reports moves only while a button is held, and Form_MouseMove would
    // miss the rest.
    m_client->setMouseTracking(true);
    // WindowWidget::eventFilter gets the canvas's mouse events through this.
    m_client->installEventFilter(m_widget);
    AttachCanvas(m_client);
    m_font = m_widget->font();
    m_widget->setWindowTitle(name);
    // While this is set GeometryFromQt does nothing, so the rounded pixel size cannot overwrite
    // the twips in m_width and m_height.
    m_settingGeometry = true;
    m_widget->resize(TwipsToPixelsX(m_width), TwipsToPixelsY(m_height));
    m_settingGeometry = false;
    LayoutClient();
}

Window::~Window()
{
    FormsState& s = S();
    if (m_loaded) {
        // Destroying a window that is still loaded takes it off the list without QueryUnload or
        // Unload: the derived class is already gone, and a virtual call would reach only the empty
        // base handler.
        m_loaded = false;
        s.forms.erase(std::remove(s.forms.begin(), s.forms.end(), this), s.forms.end());
    }
    s.pendingDelete.erase(std::remove(s.pendingDelete.begin(), s.pendingDelete.end(), this),
                          s.pendingDelete.end());
    if (s.lastActive == this)
        s.lastActive = nullptr;
    // The set is keyed by address, so an entry left behind could pass to a later window made at
    // the same place in memory.
    s.placed.erase(this);
    if (m_slot && m_slot->window == this)
        m_slot->window = nullptr;
    if (m_modalLoop)
        m_modalLoop->quit();
    for (Window* f : s.forms)
        if (f->m_owner == this)
            f->m_owner = nullptr;
    // Controls are members of the derived class and are gone by now; what is left of the
    // widgets goes with the top-level widget.
    m_widget->Detach();
    // Both widgets lose their link to the window before the delete below, so events sent during
    // their destruction do not reach a half-destroyed Window.
    m_client->Detach();
    AttachCanvas(nullptr);
    delete m_widget;
}

QWidget* Window::Widget() const
{
    return m_widget;
}
QWidget* Window::ClientWidget() const
{
    return m_client;
}

void Window::AddControl(Control* c)
{
    // A new control goes to the end of the tab order. After a removal its number can equal an
    // existing one; the stable sorts then keep creation order.
    c->m_tabIndex = int(m_controls.size());
    m_controls.push_back(c);
}

void Window::MoveInTabOrder(Control* c, int index)
{
    if (m_tabIndexesDense) {
        // The indexes are 0..n-1, each once: the controls between the old and the new place
        // shift by one, in one pass without a sort, so that numbering thousands of controls
        // in a row stays linear in each step.
        const int from = c->m_tabIndex;
        // Out-of-range places are pulled to the nearest end: with 5 controls, -3 becomes 0 and 9
        // becomes 4.
        index = std::clamp(index, 0, int(m_controls.size()) - 1);
        for (Control* k : m_controls) {
            // Moving a control from 1 to 3 turns 2 and 3 into 1 and 2; moving it from 3 to 1 turns
            // 1 and 2 into 2 and 3. The moved control matches neither test and gets its number
            // after the loop.
            int& t = k->m_tabIndex;
            if (from < index && t > from && t <= index)
                --t;
            else if (index < from && t >= index && t < from)
                ++t;
        }
        c->m_tabIndex = index;
    } else {
        // With gaps or duplicates the shift would give wrong places. The order is sorted once, the
        // control is taken out and put back at its new place, and everything is numbered from 0,
        // so later moves can use the quick branch.
        std::vector<Control*> order = m_controls;
        std::stable_sort(order.begin(), order.end(),
                         [](Control* a, Control* b) { return a->m_tabIndex < b->m_tabIndex; });
        order.erase(std::remove(order.begin(), order.end(), c), order.end());
        index = std::clamp(index, 0, int(order.size()));
        order.insert(order.begin() + index, c);
        for (size_t i = 0; i < order.size(); ++i)
            order[i]->m_tabIndex = int(i);
        m_tabIndexesDense = true;
    }
    // Qt's focus chain follows once, however many indexes the program sets in a row.
    if (!m_tabOrderPending) {
        m_tabOrderPending = true;
        // Tied to m_widget, so the call is dropped if the widget is deleted before the event loop
        // gets to it.
        QTimer::singleShot(0, m_widget, [this] { ApplyTabOrder(); });
    }
}

void Window::ApplyTabOrder()
{
    m_tabOrderPending = false;
    std::vector<Control*> order = m_controls;
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->m_tabIndex < b->m_tabIndex; });
    QWidget* previous = nullptr;
    for (Control* c : order) {
        QWidget* w = c->Widget();
        // A control may hand its focus to an inner widget; the chain has to link the widget that
        // really takes it.
        while (w && w->focusProxy())
            w = w->focusProxy();
        // Controls that cannot take the focus are left out, and previous stays on the last one
        // that can, so the chain passes over them.
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
void Window::RemoveControl(Control* c)
{
    // Removal leaves a gap, so the next MoveInTabOrder has to renumber instead of shifting.
    m_tabIndexesDense = false;
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), c), m_controls.end());
}

Control* Window::FindControl(const QString& name, int index) const
{
    // Names compare without regard to case, and the index must match too: the default -1 finds
    // only a control whose own index is -1.
    for (Control* c : m_controls)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && c->Index() == index)
            return c;
    return nullptr;
}

void Window::FireForm(const char* event, const std::function<void()>& body)
{
    Guarded(QStringLiteral("%1.Form_%2").arg(m_name, QLatin1String(event)), body);
}

void Window::Load()
{
    // A Load called from inside Form_Load returns at once. m_loading keeps that true even after
    // the handler has unloaded the window again.
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    // Set before Form_Load runs, so that the handler can already show or unload the window. A
    // caller must therefore test m_loaded again after Load, as Show does.
    m_loaded = true;
    S().forms.push_back(this);
    for (TimerControl* t : m_timers)
        t->Apply();
    FireForm("Load", [this] { Form_Load(); });
    m_loading = false;
}

void Window::LayoutClient()
{
    int top = 0;
    // isHidden() tells whether the bar itself was hidden, so it also counts before the window is
    // on screen, when isVisible() would still be false.
    if (m_menuBar && !m_menuBar->isHidden()) {
        const int h = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, m_widget->width(), h);
        top = h;
    }
    // In a window 240 pixels high with a bar of 22, the canvas starts at 22 and is 218 high. A
    // window lower than its bar gives a height of 0, not a negative one.
    m_client->setGeometry(0, top, m_widget->width(), std::max(0, m_widget->height() - top));
    CanvasResized();
}

void Window::GeometryFromQt()
{
    if (m_settingGeometry)
        return;
    // At 15 twips to the pixel, a Left of 1007 is shown at pixel 67, and converting back would
    // give 1005. As 67 still matches the widget, 1007 is kept.
    const QPoint pos = m_widget->pos();
    const QSize size = m_widget->size();
    // Keep the twips the program set unless the window really moved or changed size.
    if (TwipsToPixelsX(m_left) != pos.x())
        m_left = PixelsToTwipsX(pos.x());
    if (TwipsToPixelsY(m_top) != pos.y())
        m_top = PixelsToTwipsY(pos.y());
    if (TwipsToPixelsX(m_width) != size.width())
        m_width = PixelsToTwipsX(size.width());
    if (TwipsToPixelsY(m_height) != size.height())
        m_height = PixelsToTwipsY(size.height());
}

void Window::Move(double left, double top, double width, double height)
{
    // Only a changed position counts as a place of the window's own; a new width or height alone
    // leaves a modal showing free to centre it.
    if (left != m_left || top != m_top)
        S().placed.insert(this);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // Qt gets at least one pixel each way, while m_width and m_height keep the values asked for.
    const QSize size(std::max(1, TwipsToPixelsX(width)), std::max(1, TwipsToPixelsY(height)));
    m_settingGeometry = true;
    m_widget->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    // Fixed styles have their minimum and maximum locked to the old size, which a plain resize()
    // could not leave, so both limits move with it.
    if (m_borderStyle == vbFixedSingle || m_borderStyle == vbFixedDialog ||
        m_borderStyle == vbFixedToolWindow)
        m_widget->setFixedSize(size);
    else
        m_widget->resize(size);
    m_settingGeometry = false;
    // A hidden widget gets its resize event only when shown, so the canvas is laid out here and
    // not left to resizeEvent.
    LayoutClient();
}

bool Window::Visible() const
{
    return m_widget->isVisible();
}

void Window::SetVisible(bool v)
{
    if (v)
        Show();
    else
        Hide();
}

void Window::Show(int modal, Window* owner)
{
    Load();
    // Form_Load may have unloaded the window again; there is then nothing to show.
    if (!m_loaded)
        return;
    if (owner && owner != this) {
        m_owner = owner;
        // Asking for winId() makes Qt create the native window. Before that windowHandle() can be
        // null, and the owner could not be set as transient parent.
        m_widget->winId();
        owner->m_widget->winId();
        if (m_widget->windowHandle())
            m_widget->windowHandle()->setTransientParent(owner->m_widget->windowHandle());
    }
    const auto showInFront = [this] {
        m_widget->show();
        if (!Headless())
            m_widget->raise();
        m_widget->activateWindow();
        // Qt sends no activation change when it still holds the window for active; offscreen
        // there is no window manager, and the window just shown is the one in front.
        if (m_widget->isActiveWindow() || Headless())
            Activated();
    };
    if (modal == vbModeless) {
        if (m_modalLoop)
            return;  // already shown modally: stays so
        showInFront();
        return;
    }
    if (m_modalLoop)
        throw std::runtime_error("Form already displayed; can't show modally");
    // A change of modality takes effect only on a hidden window, so one that is already shown
    // modeless is hidden and shown again.
    if (m_widget->isVisible())
        m_widget->hide();
    if (!owner || owner == this)
        owner = ActiveForm();
    // Centres over the owner: with the owner at 1000 and 9000 wide, a window 4800 wide goes to
    // 1000 + (9000 - 4800) / 2 = 3100.
    if (owner && owner != this && owner->Visible() && !S().placed.count(this)) {
        Move(owner->m_left + (owner->m_width - m_width) / 2, owner->m_top + (owner->m_height - m_height) / 2);
        // Move has just recorded this as a place given by the program. Taking it back lets the
        // next modal showing centre the window afresh.
        S().placed.erase(this);
    } else if (!S().placed.count(this)) {
        // Nothing of the program is shown yet (the start's login, an error at start): the
        // middle of the screen, not its corner.
        Move(std::max(0.0, (ScreenWidth() - m_width) / 2), std::max(0.0, (ScreenHeight() - m_height) / 2));
        S().placed.erase(this);
    }
    m_widget->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    ++S().modalDepth;
    showInFront();
    // Showing can run Form_Activate or Form_Resize, and these may hide or unload the window. A
    // quit() before exec() has no effect, so entering the loop then would wait for a window that
    // is no longer there.
    if (m_modalLoop == &loop && m_widget->isVisible())
        loop.exec(QEventLoop::DialogExec);
    --S().modalDepth;
    m_modalLoop = nullptr;
    m_widget->setWindowModality(Qt::NonModal);
    // Windows unloaded during the modal loop could not be deleted while modalDepth was above 0.
    // They go now, unless a handler is still running further up.
    if (HandlerDepth() == 0)
        detail::FlushPendingWindowDeletes();
}

void Window::Hide()
{
    // Hiding a window that is not loaded loads it first, so Form_Load runs although nothing is
    // shown.
    if (!m_loaded)
        Load();
    // Clearing the pointer makes IsModal() false at once, while Show itself resumes only after its
    // loop has returned.
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
    m_widget->hide();
    if (S().lastActive == this) {
        S().lastActive = nullptr;
        FireForm("Deactivate", [this] { Form_Deactivate(); });
    }
}

void Window::Activated()
{
    FormsState& s = S();
    if (!m_loaded || s.lastActive == this)
        return;
    Window* old = s.lastActive;
    // Switched before the handlers run, so an activation of the same window from within them
    // returns above. The old window hears Deactivate before this one hears Activate.
    s.lastActive = this;
    if (old)
        old->FireForm("Deactivate", [old] { old->Form_Deactivate(); });
    FireForm("Activate", [this] { Form_Activate(); });
}

void Window::UserClose(bool& accept)
{
    // An unloaded window may simply close. A loaded one closes only when Unload succeeds, so a
    // cancel in either handler keeps it open.
    accept = !m_loaded || Unload(vbFormControlMenu);
}

bool Window::Unload(int unloadMode)
{
    if (!m_loaded)
        return true;
    int cancel = 0;
    FireForm("QueryUnload", [&] { Form_QueryUnload(cancel, unloadMode); });
    // A handler may itself have unloaded the window. The answer follows the state: still loaded
    // means refused and gives false, already unloaded gives true even if cancel was set.
    if (cancel || !m_loaded)
        return !m_loaded;
    FireForm("Unload", [&] { Form_Unload(cancel); });
    if (cancel || !m_loaded)
        return !m_loaded;
    FinishUnload();
    return true;
}

void Window::FinishUnload()
{
    FormsState& s = S();
    // Cleared before the timers and controls are told, so they find the window already unloaded.
    // No handler is asked here: Unload has done that, and ResetWindowState skips it on purpose.
    m_loaded = false;
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
    m_widget->hide();
    for (TimerControl* t : m_timers)
        t->Apply();
    for (Control* c : m_controls)
        c->WindowUnloaded();
    s.forms.erase(std::remove(s.forms.begin(), s.forms.end(), this), s.forms.end());
    if (s.lastActive == this)
        s.lastActive = nullptr;
    if (m_owned) {
        // Empties the slot at once, although the object may live on for a while, so the next
        // Default<T>() makes a new instance and does not return this one.
        if (m_slot && m_slot->window == this)
            m_slot->window = nullptr;
        m_slot = nullptr;
        s.pendingDelete.push_back(this);
        if (HandlerDepth() == 0)
            detail::FlushPendingWindowDeletes();
    }
}

QString Window::Caption() const
{
    return m_widget->windowTitle();
}
void Window::SetCaption(const QString& caption)
{
    m_widget->setWindowTitle(caption);
}

int Window::WindowState() const
{
    // Minimized is tested first because Qt can report it together with maximized, for a window
    // that was maximized before.
    const Qt::WindowStates st = m_widget->windowState();
    if (st & Qt::WindowMinimized)
        return vbMinimized;
    if (st & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Window::SetWindowState(int state)
{
    // The table is indexed by the state number: 0 normal, 1 minimized, 2 maximized. Other numbers
    // leave the window as it is.
    static const Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    if (state < 0 || state > 2)
        return;
    m_widget->setWindowState(states[state]);
}

void Window::SetBorderStyle(int style)
{
    struct Row {
        int style;
        Qt::WindowFlags flags;
        bool fixed;
    };
    static const Row rows[] = {
        {vbBSNone, Qt::Window | Qt::FramelessWindowHint, false},
        {vbFixedSingle, Qt::Window, true},
        {vbSizable, Qt::Window, false},
        {vbFixedDialog, Qt::Dialog, true},
        {vbFixedToolWindow, Qt::Tool, true},
        {vbSizableToolWindow, Qt::Tool, false},
    };
    // A style that is not in the table changes nothing, not even m_borderStyle.
    for (const Row& r : rows) {
        if (r.style != style)
            continue;
        m_borderStyle = style;
        const bool wasVisible = m_widget->isVisible();
        if (m_widget->windowFlags() != r.flags)
            m_widget->setWindowFlags(r.flags);
        if (r.fixed) {
            m_widget->setFixedSize(m_widget->size());
        } else {
            // Lifts the limits that an earlier fixed style put on the size; otherwise the window
            // could still not be resized.
            m_widget->setMinimumSize(0, 0);
            m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        // Qt hides a window when its flags change, so one that was on screen has to be shown
        // again.
        if (wasVisible && !m_widget->isVisible())
            m_widget->show();
        return;
    }
}

void Window::SetIcon(const QIcon& icon)
{
    m_widget->setWindowIcon(icon);
}
QIcon Window::Icon() const
{
    return m_widget->windowIcon();
}
bool Window::Enabled() const
{
    return m_widget->isEnabled();
}
void Window::SetEnabled(bool v)
{
    m_widget->setEnabled(v);
}

void Window::SetBackColor(Color c)
{
    m_backColor = c;
    Cls();
}

void Window::SetFont(const QFont& f)
{
    m_font = f;
    m_widget->setFont(f);
}

void Window::SetMousePointer(int pointer)
{
    m_mousePointer = pointer;
    // For vbCustom only the number is stored: the picture comes from SetMouseIcon, and a cursor
    // set earlier stays.
    if (pointer == vbDefault)
        m_widget->unsetCursor();
    else if (pointer != vbCustom)
        m_widget->setCursor(QCursor(Qt::CursorShape(CursorShapeFor(pointer))));
}

bool Window::SetMouseIcon(const QString& file)
{
    const QPixmap pm(file);
    // A file that gives no picture leaves both the pointer number and the cursor as they were.
    if (pm.isNull())
        return false;
    m_mousePointer = vbCustom;
    m_widget->setCursor(QCursor(pm));
    return true;
}

void Window::Refresh()
{
    m_widget->repaint();
}

void Window::ZOrder(int position)
{
    if (Headless())
        return;  // the offscreen platform keeps no stacking order
    if (position == 0)
        m_widget->raise();
    else
        m_widget->lower();
}

void Window::SetFocus()
{
    m_widget->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
}

QMenuBar* Window::MenuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(m_widget);
        // Keeps the bar inside the window on systems with a shared menu bar, since LayoutClient
        // reserves room for it above the canvas.
        m_menuBar->setNativeMenuBar(false);
        // A new child widget counts as hidden until shown, and LayoutClient would give it no room.
        m_menuBar->show();
        LayoutClient();
    }
    return m_menuBar;
}

void Window::PopupMenu(Menu& menu)
{
    menu.Popup(QCursor::pos());
}

void Window::PopupMenu(Menu& menu, double x, double y)
{
    menu.Popup(m_client->mapToGlobal(QPoint(int(ToPixelX(x)), int(ToPixelY(y)))));
}

bool Window::PressDefaultButton(bool cancel)
{
    // FindButton asks for the default button where this method asks for the cancel button, hence
    // the negation.
    QPushButton* b = FindButton(this, !cancel);
    if (!b)
        return false;
    b->click();
    return true;
}

bool Window::PreviewKeyDown(int& keyCode, int shift)
{
    if (!m_keyPreview)
        return false;
    // The handler works on the caller's own variable: a code set to 0 swallows the key, and
    // another value is what the caller goes on with.
    FireForm("KeyDown", [&] { Form_KeyDown(keyCode, shift); });
    return keyCode == 0;
}
bool Window::PreviewKeyPress(int& keyAscii)
{
    if (!m_keyPreview)
        return false;
    FireForm("KeyPress", [&] { Form_KeyPress(keyAscii); });
    return keyAscii == 0;
}
bool Window::PreviewKeyUp(int& keyCode, int shift)
{
    if (!m_keyPreview)
        return false;
    FireForm("KeyUp", [&] { Form_KeyUp(keyCode, shift); });
    return keyCode == 0;
}

const std::vector<Window*>& Forms()
{
    return S().forms;
}

Window* FindForm(const QString& name)
{
    for (Window* w : S().forms)
        if (w->Name().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool UnloadAll(int unloadMode)
{
    bool all = true;
    // A copy, because each successful Unload takes its window out of the real list during the
    // walk.
    const std::vector<Window*> forms = S().forms;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        const auto& now = S().forms;
        // A handler of an earlier window may have unloaded this one or even led to its deletion,
        // so the pointer is looked up in the live list before it is used.
        if (std::find(now.begin(), now.end(), *it) == now.end())
            continue;
        // One refusal does not stop the walk: the remaining windows are still asked, and only the
        // result turns false.
        if (!(*it)->Unload(unloadMode))
            all = false;
    }
    return all;
}

Window* ActiveForm()
{
    return S().lastActive;
}

namespace detail {

void ScheduleWindowDeletes()
{
    FormsState& s = S();
    // At most one timer is under way, however often this is called, and none when nothing waits.
    if (s.pendingDelete.empty() || s.deleteScheduled)
        return;
    s.deleteScheduled = true;
    QTimer::singleShot(0, qApp, [] {
        // Reset first, or the call at the end of this function would take the timer for still
        // pending and not start a new one.
        S().deleteScheduled = false;
        FlushPendingWindowDeletes();
        ScheduleWindowDeletes();  // still held by a handler or a modal loop: try again later
    });
}

void FlushPendingWindowDeletes()
{
    FormsState& s = S();
    // A handler or a modal Show on the stack may still use one of these windows, so nothing is
    // deleted until both counts are 0.
    if (s.modalDepth > 0 || HandlerDepth() > 0)
        return;
    while (!s.pendingDelete.empty()) {
        Window* w = s.pendingDelete.back();
        // Taken off the list before the delete, since ~Window also edits the list. The loop reads
        // it afresh each time and so also gets windows added meanwhile.
        s.pendingDelete.pop_back();
        delete w;
    }
}

void ResetWindowState()
{
    FormsState& s = S();
    // Copied for the same reason as in UnloadAll. FinishUnload is called directly, so no window
    // can refuse and neither QueryUnload nor Unload is fired.
    const std::vector<Window*> forms = s.forms;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->FinishUnload();
    s.lastActive = nullptr;
    FlushPendingWindowDeletes();
}

}  // namespace detail

}  // namespace ui
