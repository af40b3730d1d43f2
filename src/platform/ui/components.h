#pragma once
// The common component controls: image list, tree view, tab strip, progress bar, slider,
// up-down and a button with a drop-down menu. Indexes of image lists and tabs are 1-based,
// as in the original's collections.
#include "platform/draw/dc.h"
#include "platform/ui/controls.h"

#include <QIcon>
#include <QImage>

#include <map>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QTabBar;
class QProgressBar;
class QSlider;
class QToolButton;
class QMenu;
class QToolBar;
class QAction;

namespace ui {

// Pictures under text keys; no window of its own.
class ImageList {
public:
    ImageList(Container* parent, const QString& name = {}, int index = -1);
    const QString& Name() const { return m_name; }
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    // Sets the size of the pictures; only while the list is empty.
    void SetImageSize(int width, int height);
    Color MaskColor() const { return m_maskColor; }
    void SetMaskColor(Color c) { m_maskColor = c; }
    bool UseMaskColor() const { return m_useMask; }
    void SetUseMaskColor(bool v) { m_useMask = v; }

    // Adds a picture (scaled to the list's size once one is set) and answers its index.
    int Add(const QString& key, const QImage& picture);
    int Count() const { return int(m_images.size()); }
    // 1-based index of a key, 0 when absent.
    int IndexOf(const QString& key) const;
    const QString& Key(int index) const;
    // A picture by 1-based index, or by key given as text; a number in text is an index.
    QImage Picture(const QString& keyOrIndex) const;
    QImage Picture(int index) const;
    QIcon Icon(const QString& keyOrIndex) const;
    void Remove(const QString& keyOrIndex);
    void Clear();
    // Draws a picture onto a device context at (x, y) pixels; style 1 leaves the mask
    // colour out (transparent).
    bool Draw(draw::DC& dc, const QString& keyOrIndex, int x, int y, int style = 0) const;
    void CopyFrom(const ImageList& other);
    Container* GetContainer() const { return m_container; }
    QString Kind() const { return QStringLiteral("ImageList"); }

private:
    int Resolve(const QString& keyOrIndex) const;
    Container* m_container;
    QString m_name;
    int m_width = 0, m_height = 0;
    Color m_maskColor = RGB(192, 192, 192);
    bool m_useMask = true;
    struct Entry {
        QString key;
        QImage picture;
        // The icon made for the mask setting it was made with.
        mutable QIcon icon;
        mutable bool iconMasked = false;
        mutable Color iconMask = 0;
    };
    std::vector<Entry> m_images;
};

class TreeView;

// A node of a tree view; it lives as long as it is in the tree.
class TreeNode {
public:
    const QString& Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString& v);
    const QString& Image() const { return m_image; }
    void SetImage(const QString& keyOrIndex);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    bool Expanded() const;
    void SetExpanded(bool v);
    bool Selected() const;
    TreeNode* Parent() const;
    TreeNode* Child() const;  // first child
    TreeNode* Next() const;
    TreeNode* Previous() const;
    TreeNode* FirstSibling() const;
    TreeNode* LastSibling() const;
    TreeNode* Root() const;
    int Children() const;
    // 1-based position in the order the nodes were added, as the collection keeps them.
    int Index() const;
    QString FullPath() const;
    void EnsureVisible();
    QTreeWidgetItem* Item() const { return m_item; }

private:
    friend class TreeView;
    TreeNode(TreeView* tree, QTreeWidgetItem* item, const QString& key, int serial)
        : m_tree(tree), m_item(item), m_key(key), m_serial(serial)
    {}
    TreeView* m_tree;
    QTreeWidgetItem* m_item;
    QString m_key, m_image, m_tag;
    int m_serial;
};

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
enum LabelEditKind { tvwAutomatic = 0, tvwManual = 1 };

class TreeView : public Control {
public:
    TreeView(Container* parent, const QString& name = {}, int index = -1);
    ~TreeView() override;
    QString Kind() const override { return QStringLiteral("TreeView"); }

    // Adds a node; without a relative it is a root node at the end (or first). Errors: a
    // relative that is not in the tree, a key already used.
    TreeNode* Add(TreeNode* relative, int relationship, const QString& key, const QString& text,
                  const QString& image = {});
    TreeNode* Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                  const QString& image = {});
    TreeNode* AddRoot(const QString& key, const QString& text, const QString& image = {})
    {
        return Add(nullptr, tvwLast, key, text, image);
    }
    void Remove(TreeNode* node);
    void Remove(const QString& key);
    void Clear();
    int NodeCount() const { return int(m_nodes.size()); }
    TreeNode* Node(const QString& key) const;
    // Nodes in the order they were added (the original's Nodes collection).
    std::vector<TreeNode*> Nodes() const;

    TreeNode* SelectedItem() const;
    // Selects a node from code: no NodeClick, as in the original.
    void SetSelectedItem(TreeNode* node);
    // The node at (x, y) in twips from the control's top-left, or nullptr.
    TreeNode* HitTest(double x, double y) const;
    // The node whose icon or caption lies at (x, y), as the original's tree tells a point on
    // an item from a point beside it in the same row; nullptr beside it.
    TreeNode* LabelHitTest(double x, double y) const;
    // Where the item's icon and caption stand, in the tree's viewport pixels.
    QRect LabelRect(QTreeWidgetItem* item) const;

    void SetImageList(const ImageList* images);
    int LabelEdit() const { return m_labelEdit; }
    void SetLabelEdit(int v);
    void StartLabelEdit();
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool v) { m_hideSelection = v; }
    double Indentation() const;
    void SetIndentation(double twips);
    void CopyFrom(const Control& other) override;

    std::function<void(TreeNode* node)> NodeClick;
    std::function<void(TreeNode* node)> Expand;
    std::function<void(TreeNode* node)> Collapse;
    std::function<void(int& cancel)> BeforeLabelEdit;
    std::function<void(int& cancel, QString& newString)> AfterLabelEdit;

    QTreeWidget* Tree() const { return m_tree; }
    TreeNode* NodeOf(QTreeWidgetItem* item) const;

protected:
    bool ClicksOnRelease() const override { return false; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }

private:
    friend class TreeNode;
    friend class TreeEditDelegate;
    friend class TreeWidget;
    void RemoveItem(QTreeWidgetItem* item);
    void ApplyImage(TreeNode& node);
    QTreeWidget* m_tree;
    const ImageList* m_images = nullptr;
    std::map<QTreeWidgetItem*, std::unique_ptr<TreeNode>> m_nodes;
    std::map<QString, TreeNode*> m_byKey;
    int m_serial = 0;
    int m_labelEdit = tvwAutomatic;
    bool m_hideSelection = true;
    bool m_programmatic = false;
    QTreeWidgetItem* m_lastClicked = nullptr;
};

// Tab strip: tabs with key, caption and tag; Click when the selected tab changes (by the
// user or SelectedItem), not while tabs are added or removed.
class TabStrip : public Control {
public:
    TabStrip(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("TabStrip"); }
    // Adds a tab at a 1-based index (0: at the end) and answers its index.
    int Add(int index, const QString& key, const QString& caption);
    void Remove(int index);
    void Clear();
    int Count() const;
    QString Caption(int index) const;
    void SetCaption(int index, const QString& caption);
    QString Key(int index) const;
    QString TabTag(int index) const;
    void SetTabTag(int index, const QString& tag);
    int IndexOf(const QString& key) const;
    // 1-based; 0 when there are no tabs.
    int SelectedItem() const;
    void SetSelectedItem(int index);
    void CopyFrom(const Control& other) override;
    QTabBar* Bar() const { return m_bar; }

protected:
    bool ClicksOnRelease() const override { return false; }

private:
    void CheckIndex(int index) const;
    QTabBar* m_bar;
    bool m_programmatic = false;
};

class ProgressBar : public Control {
public:
    ProgressBar(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("ProgressBar"); }
    double Min() const { return m_min; }
    void SetMin(double v);
    double Max() const { return m_max; }
    void SetMax(double v);
    double Value() const { return m_value; }
    void SetValue(double v);
    void CopyFrom(const Control& other) override;
    QProgressBar* Bar() const { return m_bar; }

protected:
    bool KeepsMouse() const override { return true; }

private:
    void Apply();
    QProgressBar* m_bar;
    double m_min = 0, m_max = 100, m_value = 0;
};

class Slider : public RangeControl {
public:
    Slider(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("Slider"); }
    // 0 horizontal, 1 vertical.
    int Orientation() const;
    void SetOrientation(int v);
    int TickFrequency() const;
    void SetTickFrequency(int v);
};

// Up-down arrows: Value steps by Increment within Min..Max (or wraps); Change on every
// change, UpClick/DownClick for the arrows.
class UpDown : public Control {
public:
    UpDown(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("UpDown"); }
    int Min() const { return m_min; }
    void SetMin(int v);
    int Max() const { return m_max; }
    void SetMax(int v);
    int Value() const { return m_value; }
    void SetValue(int v);
    int Increment() const { return m_increment; }
    void SetIncrement(int v) { m_increment = std::max(1, v); }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool v) { m_wrap = v; }
    // The text box that shows the value, kept in step both ways.
    void SetBuddy(TextBox* buddy);
    void StepUp();
    void StepDown();
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;
    std::function<void()> UpClick;
    std::function<void()> DownClick;
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool ClicksOnRelease() const override { return false; }

private:
    void Step(int direction);
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0, m_max = 10, m_value = 0, m_increment = 1;
    bool m_wrap = false;
    TextBox* m_buddy = nullptr;
};

// A button with a drop-down list of items: Click for the button, ItemClick for an item.
class DropDownButton : public Control {
public:
    DropDownButton(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("DropDownButton"); }
    QString Caption() const;
    void SetCaption(const QString& v);
    void SetPicture(const QImage& picture);
    // Adds an item and answers its 0-based index.
    int AddItem(const QString& text, const QString& key = {});
    void Clear();
    int ItemCount() const;
    QString ItemText(int index) const;
    QString ItemKey(int index) const;
    void SetItemEnabled(int index, bool v);
    void SetItemChecked(int index, bool v);
    void CopyFrom(const Control& other) override;
    std::function<void(int index, const QString& key)> ItemClick;
    QToolButton* Button() const { return m_button; }
    QMenu* Menu() const { return m_menu; }
    // Chooses an item as the user would from the list.
    void ChooseItem(int index);

protected:
    bool ClicksOnRelease() const override { return false; }

private:
    QToolButton* m_button;
    QMenu* m_menu;
};

enum ToolbarButtonStyle {
    tbrDefault = 0,
    tbrCheck = 1,
    tbrButtonGroup = 2,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5
};

class Toolbar;

// A button of a toolbar; it lives as long as it is on the bar.
class ToolbarButton {
public:
    const QString& Key() const { return m_key; }
    // 1-based position on the bar.
    int Index() const;
    int Style() const { return m_style; }
    QString Caption() const;
    void SetCaption(const QString& v);
    QString ToolTipText() const;
    void SetToolTipText(const QString& v);
    const QString& Image() const { return m_image; }
    void SetImage(const QString& keyOrIndex);
    // 1 pressed, 0 not; set from code it fires nothing, as in the original.
    int Value() const;
    void SetValue(int v);
    bool Enabled() const;
    void SetEnabled(bool v);
    bool Visible() const;
    void SetVisible(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    QAction* Action() const { return m_action; }

private:
    friend class Toolbar;
    ToolbarButton(Toolbar* bar, QAction* action, const QString& key, int style)
        : m_bar(bar), m_action(action), m_key(key), m_style(style)
    {}
    void ApplyLook();
    Toolbar* m_bar;
    QAction* m_action;
    QString m_key, m_image, m_tag, m_caption, m_toolTip;
    int m_style;
};

// Toolbar: buttons with keys, pictures from an image list, push, check, group and
// separator styles; ButtonClick with the button clicked.
class Toolbar : public Control {
public:
    Toolbar(Container* parent, const QString& name = {}, int index = -1);
    ~Toolbar() override;
    QString Kind() const override { return QStringLiteral("Toolbar"); }
    // Adds a button at a 1-based index (0: at the end). Errors: a key already used.
    ToolbarButton* Add(int index, const QString& key, const QString& caption = {}, int style = tbrDefault,
                       const QString& image = {});
    void Remove(int index);
    void Clear();
    int Count() const { return int(m_buttons.size()); }
    // By 1-based position, or by key; nullptr when absent.
    ToolbarButton* Button(int index) const;
    ToolbarButton* Button(const QString& key) const;
    void SetImageList(const ImageList* images);
    const ImageList* Images() const { return m_images; }
    void CopyFrom(const Control& other) override;
    std::function<void(ToolbarButton* button)> ButtonClick;
    QToolBar* Bar() const { return m_bar; }

protected:
    bool ClicksOnRelease() const override { return false; }

private:
    friend class ToolbarButton;
    void Clicked(ToolbarButton* button);
    QToolBar* m_bar;
    const ImageList* m_images = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
};

enum ListViewKind { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };

class ListView;

// An item of a list view; it lives as long as it is in the list.
class ListItem {
public:
    const QString& Key() const { return m_key; }
    int Index() const;  // 1-based
    QString Text() const;
    void SetText(const QString& v);
    // Texts of the report view's further columns, 1-based as the original's SubItems.
    QString SubItem(int column) const;
    void SetSubItem(int column, const QString& v);
    const QString& Icon() const { return m_icon; }
    void SetIcon(const QString& keyOrIndex);
    const QString& SmallIcon() const { return m_smallIcon; }
    void SetSmallIcon(const QString& keyOrIndex);
    bool Ghosted() const { return m_ghosted; }
    void SetGhosted(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    QTreeWidgetItem* Item() const { return m_item; }

private:
    friend class ListView;
    ListItem(ListView* list, QTreeWidgetItem* item, const QString& key)
        : m_list(list), m_item(item), m_key(key)
    {}
    void ApplyIcon();
    ListView* m_list;
    QTreeWidgetItem* m_item;
    QString m_key, m_icon, m_smallIcon, m_tag;
    bool m_ghosted = false;
};

// List view: keyed items with icons and, in the report view, columns. Selecting an item
// from code fires nothing; ItemClick is the user's.
class ListView : public Control {
public:
    ListView(Container* parent, const QString& name = {}, int index = -1);
    ~ListView() override;
    QString Kind() const override { return QStringLiteral("ListView"); }
    // Adds an item at a 1-based index (0: at the end). Errors: a key already used.
    ListItem* Add(int index, const QString& key, const QString& text, const QString& icon = {},
                  const QString& smallIcon = {});
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();
    int Count() const { return int(m_items.size()); }
    ListItem* Item(int index) const;
    ListItem* Item(const QString& key) const;
    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);
    // Column headers of the report view, widths in twips.
    int AddColumn(const QString& text, double width = 1440);
    void ClearColumns();
    int ColumnCount() const;
    int View() const { return m_view; }
    void SetView(int v);
    bool HideColumnHeaders() const;
    void SetHideColumnHeaders(bool v);
    bool MultiSelect() const;
    void SetMultiSelect(bool v);
    void SetIcons(const ImageList* images);
    void SetSmallIcons(const ImageList* images);
    void CopyFrom(const Control& other) override;
    std::function<void(ListItem* item)> ItemClick;
    std::function<void(int column)> ColumnClick;
    QTreeWidget* Tree() const { return m_tree; }
    ListItem* ItemOf(QTreeWidgetItem* item) const;

protected:
    bool ClicksOnRelease() const override { return false; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }

private:
    friend class ListItem;
    QTreeWidget* m_tree;
    const ImageList* m_icons = nullptr;
    const ImageList* m_smallIcons = nullptr;
    std::vector<std::unique_ptr<ListItem>> m_items;
    QStringList m_columns;
    int m_view = lvwIcon;
    bool m_programmatic = false;
};

}  // namespace ui
