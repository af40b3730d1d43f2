#pragma once
// The base of every control: common members in twips and original colours, and the user
// events (mouse, keys, focus, drops) translated from Qt at one event filter.
//
// Properties read as `X()` and are written with `SetX(v)`. Events are std::function
// members named after the event; assign a handler to wire it:
//
//   class IntroForm : public ui::Window {
//    public:
//     IntroForm() : ui::Window("IntroForm") {
//       OkButt.Click = [this] { OkButt_Click(); };
//       SomeText.On(&ui::TextBox::Change, [this](int index) { SomeText_Change(index); });
//     }
//    private:
//     ui::CommandButton OkButt{this, "OkButt"};
//     ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 32000};
//     void OkButt_Click() { Hide(); }
//     void SomeText_Change(int index);
//   };
//
// A handler may throw; the layer catches it at the event boundary (ui::Raise).
// A control is placed on its container when made: declare frames and picture boxes before
// the controls they hold (`ui::Label Lab{&AboutFrame, "Lab"}`), or move a control later
// with SetContainer.
#include "platform/ui/ui_core.h"

#include <QFont>
#include <QKeyEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui {

class Window;
class Control;

// What a drag out of a control carries: text, files and the program's own formats.
class DataObject {
public:
    explicit DataObject(QMimeData* mime) : m_mime(mime) {}
    void Clear();
    void SetText(const QString& text);
    QString GetText() const;
    void SetFiles(const QStringList& files);
    QStringList Files() const;
    void SetData(const QString& format, const QByteArray& data);
    QByteArray GetData(const QString& format) const;
    bool GetFormat(const QString& format) const;
    QMimeData* Mime() const { return m_mime; }

private:
    QMimeData* m_mime;
};
enum DropEffectBits { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };

// The test seam for drags out of the program: answers the effect the drop had. Unset, a
// drag runs through Qt (and offscreen, where nothing can receive it, ends with none).
using DragPerformer = std::function<int(const QMimeData& data, int allowedEffects)>;
void SetDragPerformer(DragPerformer performer);

// Anything that holds controls: a window's client area, a frame, a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* ClientWidget() const = 0;
    virtual Window* ParentWindow() = 0;
    // Scale of the container's coordinates, in twips per unit (15 when it counts pixels).
    virtual double UnitTwipsX() const { return 1.0; }
    virtual double UnitTwipsY() const { return 1.0; }
};

// Alignment of text in labels and text boxes.
enum AlignmentKind { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Mouse buttons and shift keys of the mouse and key events.
enum MouseButtonBits { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftBits { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

int ButtonBitsFromQt(Qt::MouseButtons buttons);
int ShiftBitsFromQt(Qt::KeyboardModifiers mods);
// The original key codes (the virtual-key numbers) for Qt keys; 0 for keys without one.
int KeyCodeFromQt(int qtKey);
int QtKeyFromKeyCode(int keyCode);

class Control : public QObject {
public:
    Control(Container* parent, const QString& name, int index, QWidget* widget);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Identity.
    const QString& Name() const { return m_name; }
    int Index() const { return m_index; }
    Container* GetContainer() const { return m_container; }
    void SetContainer(Container* container);
    Window* ParentWindow() const { return m_window; }
    // An identity usable as a key, unique for the program's run.
    long hWnd() const { return m_hwnd; }
    QWidget* Widget() const { return m_widget; }

    // Geometry in twips, relative to the container.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void SetLeft(double v) { Move(v, m_top, m_width, m_height); }
    void SetTop(double v) { Move(m_left, v, m_width, m_height); }
    void SetWidth(double v) { Move(m_left, m_top, v, m_height); }
    void SetHeight(double v) { Move(m_left, m_top, m_width, v); }
    void Move(double left, double top) { Move(left, top, m_width, m_height); }
    virtual void Move(double left, double top, double width, double height);

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int v);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v);
    QString ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& v);
    bool CausesValidation() const { return m_causesValidation; }
    void SetCausesValidation(bool v) { m_causesValidation = v; }

    // Font.
    QFont Font() const { return m_font; }
    virtual void SetFont(const QFont& f);
    QString FontName() const { return m_font.family(); }
    void SetFontName(const QString& v);
    double FontSize() const { return m_font.pointSizeF(); }
    void SetFontSize(double v);
    bool FontBold() const { return m_font.bold(); }
    void SetFontBold(bool v);
    bool FontItalic() const { return m_font.italic(); }
    void SetFontItalic(bool v);
    bool FontUnderline() const { return m_font.underline(); }
    void SetFontUnderline(bool v);
    bool FontStrikethru() const { return m_font.strikeOut(); }
    void SetFontStrikethru(bool v);
    int FontCharset() const { return m_charset; }
    void SetFontCharset(int v) { m_charset = v; }

    // Look.
    Color ForeColor() const { return m_foreColor; }
    virtual void SetForeColor(Color c);
    Color BackColor() const { return m_backColor; }
    virtual void SetBackColor(Color c);
    int BorderStyle() const { return m_borderStyle; }
    virtual void SetBorderStyle(int v) { m_borderStyle = v; }
    int Appearance() const { return m_appearance; }
    virtual void SetAppearance(int v) { m_appearance = v; }
    // 0 transparent, 1 opaque.
    int BackStyle() const { return m_backStyle; }
    virtual void SetBackStyle(int v);
    int Alignment() const { return m_alignment; }
    virtual void SetAlignment(int v) { m_alignment = v; }
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int v);
    // A custom pointer (MousePointer 99) from an icon or picture file; false when unreadable.
    bool SetMouseIcon(const QString& file);
    // 0 none, 1 manual: accept dropped files (OLEDragDrop).
    int OLEDropMode() const { return m_oleDropMode; }
    void SetOLEDropMode(int v);

    // Actions.
    void SetFocus();
    bool HasFocus() const;
    void Refresh();
    // 0 to the front of its container, 1 to the back.
    void ZOrder(int position = 0);
    // 1 begins a drag of this control, 2 ends it with a drop where the pointer is, 0 cancels.
    void Drag(int action = 1);
    // Starts a drag of data out of the control: OLEStartDrag fills the data and the allowed
    // effects, OLECompleteDrag hears the effect of the drop.
    void OLEDrag();

    // What kind of control this is ("CommandButton", "TextBox", ...).
    virtual QString Kind() const = 0;
    // Copies the properties of another control of the same kind (control array loading).
    virtual void CopyFrom(const Control& other);

    // Events.
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void(Control* source, double x, double y)> DragDrop;
    std::function<void(Control* source, double x, double y, int state)> DragOver;
    std::function<void(const QStringList& files, int button, int shift, double x, double y)> OLEDragDrop;
    // Text dragged over and dropped on the control (OLE drop mode manual).
    std::function<void(const QString& text, int button, int shift, double x, double y, int state)>
        OLEDragOverText;
    std::function<void(const QString& text, int button, int shift, double x, double y)> OLEDragDropText;
    std::function<void(bool& cancel)> Validate;
    std::function<void(DataObject& data, int& allowedEffects)> OLEStartDrag;
    std::function<void(int& effect)> OLECompleteDrag;

    // Fires an event through the boundary, named for the error hook.
    template <class F, class... A>
    void Fire(const char* event, F& handler, A&&... args)
    {
        RaiseNamed([this, event] { return EventSource(event); }, handler, std::forward<A>(args)...);
    }
    QString EventSource(const char* event) const;

    // Widgets whose mouse and key events count as this control's (inner editors).
    void WatchWidget(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Labels, images and the like click on a release; buttons leave it to Qt's signal.
    virtual bool ClicksOnRelease() const { return true; }
    // Controls that Qt's widget does nothing with keep their mouse events, so that a press
    // on a label inside a picture box is the label's and not the box's as well.
    virtual bool KeepsMouse() const { return false; }
    // A key the control's window takes before the control sees it; true when taken.
    virtual bool WindowTakesKey(QKeyEvent* /*event*/) { return false; }
    // Coordinates of the mouse events, in the unit the control reports.
    virtual double ScaleX(double px) const;
    virtual double ScaleY(double px) const;
    void ApplyGeometry();
    void ApplyColors();
    // Puts another widget in the place of the control's own, which goes, with all the
    // control has set on it: a control that changes its kind of widget stays one control.
    void ReplaceWidget(QWidget* widget);
    // The kind's own default colours, shown with the native palette until the program sets one.
    void InitColors(Color fore, Color back)
    {
        m_foreColor = fore;
        m_backColor = back;
    }
    // Qt roles that carry the fore and back colours of this kind.
    virtual QPalette::ColorRole ForeRole() const { return QPalette::WindowText; }
    virtual QPalette::ColorRole BackRole() const { return QPalette::Window; }
    virtual void FontChanged() {}
    // The window was unloaded: timers stop, modal bits end.
    virtual void WindowUnloaded() {}
    friend class Window;

    QPointer<QWidget> m_widget;

private:
    bool HandleKey(QWidget* w, QEvent* event);
    // True when this key event was answered already on its way through the control.
    bool SeenKeyEvent(const QEvent* event);
    bool HandleMouse(QWidget* w, QEvent* event);
    void HandleDragMove(QWidget* w, QEvent* event);
    void EndDrag(const QPointF& global);

    Container* m_container;
    Window* m_window;
    QString m_name;
    int m_index;
    long m_hwnd;
    double m_left = 0, m_top = 0, m_width = 1200, m_height = 375;
    bool m_visible = true, m_enabled = true, m_tabStop = true, m_causesValidation = true;
    // Deleting a focused widget sends it a focus-out: no handler may run on a control, or a
    // control array, that is being taken apart.
    bool m_destroying = false;
    QString m_tag, m_toolTip;
    int m_tabIndex = 0;
    QFont m_font;
    int m_charset = 0;
    Color m_foreColor = vbButtonText, m_backColor = vbButtonFace;
    bool m_colorsSet = false;
    bool m_fontSet = false;
    int m_borderStyle = 0, m_appearance = 1, m_backStyle = 1, m_alignment = 0;
    int m_mousePointer = 0, m_oleDropMode = 0;
    bool m_pressed = false;
    bool m_reinjecting = false;
    // The key event answered last, by type: the same event travelling on to another widget of
    // the control (a key the editor inside left unused, or one the combo hands its editor)
    // is not answered twice.
    const QEvent* m_keyPressSeen = nullptr;
    const QEvent* m_keyReleaseSeen = nullptr;
    ulong m_keySeenTime = 0;
};

// The control (of any window) whose identity is hwnd, or nullptr.
Control* FindControlByHwnd(long hwnd);

namespace detail {
long NextHwnd();
// While a control array loads a member, the member's widget is made hidden.
int LoadingArrayMember();
struct ArrayMemberScope {
    ArrayMemberScope();
    ~ArrayMemberScope();
};
// Holds the repaints of a shown window's client area while many of its controls go: each
// control taken off a shown window adds its place to one region to repaint, which costs more
// with every place it holds; held, the area repaints once, whole, when the hold ends.
class HeldRepaints {
public:
    explicit HeldRepaints(Window* window);
    ~HeldRepaints();
    HeldRepaints(const HeldRepaints&) = delete;
    HeldRepaints& operator=(const HeldRepaints&) = delete;

private:
    QPointer<QWidget> m_client;
};
}  // namespace detail

}  // namespace ui
