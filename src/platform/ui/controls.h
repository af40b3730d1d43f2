#pragma once
// The intrinsic controls. Setting a value from code fires the same event as a user's
// change (Text fires Change; ListIndex fires Click; a check box's Value fires Click; an
// option button set to True fires Click and clears the others of its container); setting
// a value to what it already is fires nothing.
#include "platform/ui/control.h"
#include "platform/ui/surface.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAbstractButton;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QListWidget;
class QGroupBox;
class QAbstractSlider;

namespace ui {

// Guard for the layer's own changes to a Qt widget, so that Qt's signal is not taken for
// a user's change.
class ProgrammaticChange {
public:
    explicit ProgrammaticChange(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ProgrammaticChange() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};

// Raises the original's "Invalid property value" error for a property of the control.
[[noreturn]] void InvalidValue(const Control& c, const char* what);

// Caption text as shown: "&" marks the access key and "&&" is a literal ampersand.
QString StripAccessKey(const QString& caption);

class Label : public Control {
public:
    Label(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Label"); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool v);
    bool UseMnemonic() const { return m_useMnemonic; }
    void SetUseMnemonic(bool v);
    void SetAlignment(int v) override;
    void SetBorderStyle(int v) override;
    void SetAppearance(int v) override;
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;

protected:
    void FontChanged() override;
    bool KeepsMouse() const override { return true; }

private:
    void Fit();
    void ApplyFrame();
    QLabel* m_label;
    QString m_caption;
    bool m_autoSize = false, m_wordWrap = false, m_useMnemonic = true;
};

// Text box: single line, or multi-line (line ends are CR LF to the program).
class TextBox : public Control {
public:
    TextBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("TextBox"); }
    QString Text() const;
    void SetText(const QString& v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    QString SelText() const;
    void SetSelText(const QString& v);
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool v);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    QString PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(const QString& v);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int v);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(int v);
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool v) { m_hideSelection = v; }
    void SetAlignment(int v) override;
    void SetBorderStyle(int v) override;
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;

    QLineEdit* LineEdit() const { return m_line; }
    QPlainTextEdit* PlainEdit() const { return m_plain; }
    QWidget* Editor() const;

protected:
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    // In a multi-line box Enter presses the window's default button when there is one;
    // Ctrl+Enter then starts a new line.
    bool WindowTakesKey(QKeyEvent* event) override;

private:
    void BuildEditor();
    void SetUpEditor();
    void ApplyMaxLength();
    void UserChanged();
    QString RawText() const;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    bool m_multiLine = false, m_locked = false, m_hideSelection = true;
    QString m_passwordChar;
    int m_maxLength = 0, m_scrollBars = 0;
    bool m_programmatic = false;
    QString m_lastText;
};

class CommandButton : public Control {
public:
    CommandButton(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("CommandButton"); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    // Enter presses the default button, Escape the cancel button.
    bool Default() const { return m_default; }
    void SetDefault(bool v);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool v);
    // Setting Value to True clicks the button.
    void SetValue(bool v);
    void SetPicture(const QImage& picture);
    void CopyFrom(const Control& other) override;
    QPushButton* Button() const { return m_button; }

protected:
    bool ClicksOnRelease() const override { return false; }
    QPalette::ColorRole BackRole() const override { return QPalette::Button; }

private:
    QPushButton* m_button;
    QString m_caption;
    bool m_default = false, m_cancel = false;
};

enum CheckValue { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// Check and option buttons: a caption, and a value the control keeps and shows itself.
class ToggleButton : public Control {
public:
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v);

protected:
    ToggleButton(Container* parent, const QString& name, int index, QAbstractButton* button);
    bool ClicksOnRelease() const override { return false; }
    void CopyCaption(const ToggleButton& other) { SetCaption(other.m_caption); }
    QAbstractButton* m_toggle;
    bool m_programmatic = false;

private:
    QString m_caption;
};

class CheckBox : public ToggleButton {
public:
    CheckBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("CheckBox"); }
    int Value() const { return m_value; }
    void SetValue(int v);
    void CopyFrom(const Control& other) override;
    QCheckBox* Box() const { return m_box; }

private:
    void ShowValue();
    QCheckBox* m_box;
    int m_value = vbUnchecked;
};

class OptionButton : public ToggleButton {
public:
    OptionButton(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("OptionButton"); }
    bool Value() const { return m_value; }
    void SetValue(bool v);
    void CopyFrom(const Control& other) override;
    QRadioButton* Radio() const { return m_radio; }

private:
    void ShowValue();
    QRadioButton* m_radio;
    bool m_value = false;
};

// Shared list behaviour of combo and list boxes: items with ItemData, Sorted insertion.
enum ComboStyle { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control {
public:
    // Made in the style it keeps, a list-only combo never builds an edit line just to drop it.
    ComboBox(Container* parent, const QString& name = {}, int index = -1, int style = vbComboDropdown);
    QString Kind() const override { return QStringLiteral("ComboBox"); }
    int Style() const { return m_style; }
    void SetStyle(int v);
    QString Text() const;
    void SetText(const QString& v);
    int ListIndex() const;
    void SetListIndex(int v);
    int ListCount() const;
    QString List(int i) const;
    void SetList(int i, const QString& v);
    int ItemData(int i) const;
    void SetItemData(int i, int v);
    // Adds at index (or at the end, or in sorted place when Sorted); NewIndex tells where.
    void AddItem(const QString& item, int index = -1);
    // The same for many items, each with its item data, in one insertion (a long list costs
    // one update of the control instead of one per item); NewIndex tells where the last went.
    void AddItems(const QStringList& items, const QList<int>& data, int index = -1);
    // Clear followed by AddItems, then SetListIndex(chosen) when chosen is not -1: the same
    // entries, choice, text and Click. The entries at the start that are already there, in
    // that order, stay, and so does the choice: a list filled again with what it holds is
    // not rebuilt.
    void SetItems(const QStringList& items, const QList<int>& data, int chosen = -1);
    void RemoveItem(int index);
    void Clear();
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool v) { m_sorted = v; }
    int NewIndex() const { return m_newIndex; }
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;
    std::function<void()> DropDown;
    QComboBox* Combo() const { return m_combo; }

protected:
    bool ClicksOnRelease() const override { return false; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }

private:
    void CheckIndex(int i) const;
    QComboBox* m_combo;
    int m_style = vbComboDropdown;
    bool m_sorted = false, m_locked = false;
    int m_newIndex = -1;
    bool m_programmatic = false;
    QString m_lastText;
};

enum MultiSelectKind { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

class ListBox : public Control {
public:
    ListBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("ListBox"); }
    int ListIndex() const;
    void SetListIndex(int v);
    int ListCount() const;
    QString List(int i) const;
    void SetList(int i, const QString& v);
    QString Text() const;
    int ItemData(int i) const;
    void SetItemData(int i, int v);
    void AddItem(const QString& item, int index = -1);
    // As ComboBox::AddItems and SetItems.
    void AddItems(const QStringList& items, const QList<int>& data, int index = -1);
    void SetItems(const QStringList& items, const QList<int>& data, int chosen = -1);
    void RemoveItem(int index);
    void Clear();
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool v) { m_sorted = v; }
    int NewIndex() const { return m_newIndex; }
    int MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(int v);
    bool Selected(int i) const;
    void SetSelected(int i, bool v);
    // Every row marked (or none) at once, with one Click; one row at a time in a list that
    // takes a single row.
    void SetAllSelected(bool v);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int v);
    void CopyFrom(const Control& other) override;
    QListWidget* ListWidget() const { return m_list; }

protected:
    bool ClicksOnRelease() const override { return false; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }

private:
    void CheckIndex(int i) const;
    QListWidget* m_list;
    bool m_sorted = false;
    int m_multiSelect = vbMultiSelectNone;
    int m_newIndex = -1;
    bool m_programmatic = false;
};

class Frame : public Control, public Container {
public:
    Frame(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Frame"); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v);
    void SetBorderStyle(int v) override;
    void CopyFrom(const Control& other) override;
    QWidget* ClientWidget() const override { return m_widget; }
    Window* ParentWindow() override { return Control::ParentWindow(); }

protected:
    bool KeepsMouse() const override { return true; }

private:
    QGroupBox* m_group;
    QString m_caption;
};

// Scroll bars and sliders: a value in a range; Change after a step or at the end of a
// drag, Scroll while the thumb is dragged.
class RangeControl : public Control {
public:
    RangeControl(Container* parent, QAbstractSlider* bar, const QString& name, int index);
    int Min() const { return m_min; }
    void SetMin(int v);
    int Max() const { return m_max; }
    void SetMax(int v);
    int Value() const { return m_value; }
    void SetValue(int v);
    int SmallChange() const { return m_small; }
    void SetSmallChange(int v);
    int LargeChange() const { return m_large; }
    void SetLargeChange(int v);
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;
    std::function<void()> Scroll;
    QAbstractSlider* Bar() const { return m_bar; }

protected:
    bool ClicksOnRelease() const override { return false; }

private:
    void ApplyRange();
    QAbstractSlider* m_bar;
    int m_min = 0, m_max = 32767, m_value = 0, m_small = 1, m_large = 1;
    int m_pressValue = 0;
    bool m_programmatic = false;
};

class HScrollBar : public RangeControl {
public:
    HScrollBar(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("HScrollBar"); }
};
class VScrollBar : public RangeControl {
public:
    VScrollBar(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("VScrollBar"); }
};

// Image control: shows a picture at its size, or stretched to the control.
class Image : public Control {
public:
    Image(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Image"); }
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);
    void CopyFrom(const Control& other) override;

protected:
    bool KeepsMouse() const override { return true; }

private:
    friend class ImageWidget;
    QImage m_picture;
    bool m_stretch = false;
};

enum ShapeKind {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5
};

// Shape and line controls: drawn figures that take no input of their own.
class Shape : public Control {
public:
    Shape(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Shape"); }
    int ShapeKind() const { return m_shape; }
    void SetShape(int v);
    Color BorderColor() const { return m_borderColor; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int v);
    // 0 transparent, 1 solid, 2.. dashes (BorderStyle of the control is the line style).
    void SetBorderStyle(int v) override;
    Color FillColor() const { return m_fillColor; }
    void SetFillColor(Color c);
    // 0 solid, 1 transparent.
    int FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int v);
    void SetBackColor(Color c) override;
    void SetBackStyle(int v) override;
    void CopyFrom(const Control& other) override;

private:
    friend class ShapeWidget;
    int m_shape = vbShapeRectangle;
    Color m_borderColor = vbWindowText, m_fillColor = 0;
    int m_borderWidth = 1, m_fillStyle = 1;
};

class LineShape : public Control {
public:
    LineShape(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Line"); }
    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void SetPoints(double x1, double y1, double x2, double y2);
    void SetX1(double v) { SetPoints(v, m_y1, m_x2, m_y2); }
    void SetY1(double v) { SetPoints(m_x1, v, m_x2, m_y2); }
    void SetX2(double v) { SetPoints(m_x1, m_y1, v, m_y2); }
    void SetY2(double v) { SetPoints(m_x1, m_y1, m_x2, v); }
    Color BorderColor() const { return m_borderColor; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int v);
    void CopyFrom(const Control& other) override;

private:
    friend class LineWidget;
    void Place();
    double m_x1 = 0, m_y1 = 0, m_x2 = 1000, m_y2 = 0;
    Color m_borderColor = vbWindowText;
    int m_borderWidth = 1;
};

}  // namespace ui
