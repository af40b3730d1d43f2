#pragma once
// A top-level window with the original's life cycle: Load (Form_Load), Show modeless or
// modal, Hide, Unload with QueryUnload and Unload that can cancel, Activate/Deactivate,
// Resize. A modal Show runs a nested event loop with application modality; Hide and Unload
// end it, and timers of every window keep firing inside it.
//
// Window events are virtual members named as in the original (override what you need):
//
//   class WizardForm : public ui::Window {
//    public:
//     WizardForm() : ui::Window("WizardForm") { CancelButt.Click = [this] { Hide(); }; }
//    protected:
//     void Form_Load() override;
//     void Form_QueryUnload(int& cancel, int unloadMode) override {
//       if (unloadMode == ui::vbFormControlMenu) { cancel = 1; Hide(); }
//     }
//    private:
//     ui::CommandButton CancelButt{this, "CancelButt"};
//   };
//
//   ui::Default<WizardForm>().Show(ui::vbModal);   // the one shared instance
//
// Default<T>() creates and loads the shared instance on first use and again after it was
// unloaded; an unloaded shared (or New<T>) instance is deleted once no handler runs.
// Width and Height are the window's own size (menu bar included, the system's frame not);
// ScaleWidth and ScaleHeight are the client area under the menu bar.
#include "platform/ui/surface.h"
#include "platform/ui/control.h"

#include <QEventLoop>
#include <QIcon>
#include <QPointer>

#include <memory>
#include <vector>

class QMenuBar;

namespace ui {

class Menu;
class TimerControl;
class WindowWidget;
namespace detail {
void ResetWindowState();
}

enum ShowKind { vbModeless = 0, vbModal = 1 };
enum UnloadModeKind {
    vbFormControlMenu = 0,
    vbFormCode = 1,
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormOwner = 5
};
enum WindowStateKind { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum FormBorderKind {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5
};

class Window : public Container, public Surface {
public:
    explicit Window(const QString& name);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const QString& Name() const { return m_name; }
    long hWnd() const { return m_hwnd; }
    QWidget* Widget() const;

    // Life cycle.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    void Show(int modal = vbModeless, Window* owner = nullptr);
    void Hide();
    // Asks QueryUnload and Unload; false when either cancelled.
    bool Unload(int unloadMode = vbFormCode);
    bool IsModal() const { return m_modalLoop != nullptr; }
    bool Visible() const;
    void SetVisible(bool v);

    // Look and place (twips).
    QString Caption() const;
    void SetCaption(const QString& caption);
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void SetLeft(double v) { Move(v, m_top, m_width, m_height); }
    void SetTop(double v) { Move(m_left, v, m_width, m_height); }
    void SetWidth(double v) { Move(m_left, m_top, v, m_height); }
    void SetHeight(double v) { Move(m_left, m_top, m_width, v); }
    void Move(double left, double top) { Move(left, top, m_width, m_height); }
    void Move(double left, double top, double width, double height);
    int WindowState() const;
    void SetWindowState(int state);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int style);
    void SetIcon(const QIcon& icon);
    QIcon Icon() const;
    bool Enabled() const;
    void SetEnabled(bool v);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool v) { m_keyPreview = v; }
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    Color BackColor() const { return m_backColor; }
    void SetBackColor(Color c);
    Color ForeColor() const { return m_foreColor; }
    void SetForeColor(Color c) { m_foreColor = c; }
    QFont Font() const { return m_font; }
    void SetFont(const QFont& f);
    // The font of the window's own text output and measures only: its controls keep theirs.
    void SetSurfaceFont(const QFont& f) { m_font = f; }
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);
    // A custom pointer (MousePointer 99) from an icon or picture file.
    bool SetMouseIcon(const QString& file);
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    void SetShowInTaskbar(bool v) { m_showInTaskbar = v; }
    void Refresh();
    void ZOrder(int position = 0);
    void SetFocus();
    Window* Owner() const { return m_owner; }

    // Controls of the window, in creation order.
    const std::vector<Control*>& Controls() const { return m_controls; }
    Control* FindControl(const QString& name, int index = -1) const;

    // Menus.
    QMenuBar* MenuBar();
    bool HasMenuBar() const { return m_menuBar != nullptr; }
    // Pops up a menu at the pointer, or at (x, y) in the window's client twips.
    void PopupMenu(Menu& menu);
    void PopupMenu(Menu& menu, double x, double y);

    // Container.
    QWidget* ClientWidget() const override;
    Window* ParentWindow() override { return this; }
    // Controls inside are placed in the surface's scale units (its origin is not applied).
    double UnitTwipsX() const override { return Surface::ScaleX(1, ScaleMode(), vbTwips); }
    double UnitTwipsY() const override { return Surface::ScaleY(1, ScaleMode(), vbTwips); }

    // Window events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Resize() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_KeyPress(int& /*keyAscii*/) {}
    virtual void Form_KeyUp(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void Form_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void Form_OLEDragDrop(const QStringList& /*files*/, int /*button*/, int /*shift*/, double /*x*/,
                                  double /*y*/)
    {}

    // Runs one of the window's own events through the boundary.
    void FireForm(const char* event, const std::function<void()>& body);
    // Presses the default (Enter) or the cancel (Escape) button when there is one, visible and
    // enabled; false when there is none.
    bool PressDefaultButton(bool cancel);
    // Key events as the focused control passes them on under KeyPreview; true to swallow.
    bool PreviewKeyDown(int& keyCode, int shift);
    bool PreviewKeyPress(int& keyAscii);
    bool PreviewKeyUp(int& keyCode, int shift);

protected:
    QFont SurfaceFont() const override { return m_font; }
    Color SurfaceForeColor() const override { return m_foreColor; }
    Color SurfaceBackColor() const override { return m_backColor; }

private:
    friend class Control;
    friend class TimerControl;
    friend class WindowWidget;
    friend void detail::ResetWindowState();
    void AddControl(Control* c);
    void RemoveControl(Control* c);
    // Puts a control at a place of the tab order, renumbering the others as the original.
    void MoveInTabOrder(Control* c, int index);
    void ApplyTabOrder();
    void LayoutClient();
    void GeometryFromQt();
    void Activated();
    void UserClose(bool& accept);
    void FinishUnload();

    QString m_name;
    long m_hwnd;
    WindowWidget* m_widget;
    QMenuBar* m_menuBar = nullptr;
    CanvasWidget* m_client;
    std::vector<Control*> m_controls;
    std::vector<TimerControl*> m_timers;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_keyPreview = false;
    bool m_showInTaskbar = true;
    QString m_tag;
    double m_left = 0, m_top = 0, m_width = 4800, m_height = 3600;
    int m_borderStyle = vbSizable;
    Color m_backColor = vbButtonFace, m_foreColor = vbButtonText;
    QFont m_font;
    int m_mousePointer = 0;
    QEventLoop* m_modalLoop = nullptr;
    Window* m_owner = nullptr;
    bool m_settingGeometry = false;
    bool m_tabOrderPending = false;
    // Every control's tab index is its place 0..n-1 (none removed since the last renumbering).
    bool m_tabIndexesDense = true;

public:
    // Owned windows are deleted by the layer after they are unloaded.
    struct Slot {
        Window* window = nullptr;
    };
    void AdoptBy(Slot* slot)
    {
        m_owned = true;
        m_slot = slot;
    }
    bool OwnedByLayer() const { return m_owned; }

private:
    bool m_owned = false;
    Slot* m_slot = nullptr;
};

// The loaded windows, in the order they were loaded (the original's Forms collection).
const std::vector<Window*>& Forms();
Window* FindForm(const QString& name);
// Unloads every loaded window, last loaded first, as the program's own loop over its
// windows does (so QueryUnload hears "by code"); false when one refused.
bool UnloadAll(int unloadMode = vbFormCode);
// The window that is active now, or nullptr.
Window* ActiveForm();

namespace detail {
// Deletes unloaded layer-owned windows when no handler and no modal loop runs; the second
// does it from the event loop's next turn.
void FlushPendingWindowDeletes();
void ScheduleWindowDeletes();
}  // namespace detail

// The shared instance of a window class, created and loaded on first use.
template <class T>
T& Default()
{
    static Window::Slot slot;
    if (!slot.window) {
        T* w = new T();
        w->AdoptBy(&slot);
        slot.window = w;
        w->Load();
    }
    return *static_cast<T*>(slot.window);
}

// A further instance that the layer deletes after it is unloaded.
template <class T, class... A>
T* New(A&&... args)
{
    T* w = new T(std::forward<A>(args)...);
    w->AdoptBy(nullptr);
    w->Load();
    return w;
}

}  // namespace ui
