#pragma once
// Menus: a top menu on the window's menu bar, items and sub-menus under it, menu arrays
// loaded at run time. A caption "-" makes a separator; "&" marks the access key. Click of
// a menu that has items fires when it opens, so that it can set its items' check marks.
//
//   ui::Menu mnuView{this, "mnuView", "&View"};
//   ui::MenuArray mnuView2{&mnuView, "mnuView2", "List of Folders"};   // member 0
//   ...
//   mnuView2.Load(1);  mnuView2(1).SetCaption("List of Records");
//   mnuView2.Click = [this](int index) { mnuView2_Click(index); };
#include "platform/ui/window.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class MenuArray;

class Menu {
public:
    // A top menu on the menu bar of the window.
    Menu(Window* window, const QString& name, const QString& caption = {});
    // An item (or sub-menu) of another menu.
    Menu(Menu* parent, const QString& name, const QString& caption = {}, int index = -1);
    // An item of the menu placed right after one of its items.
    Menu(Menu* parent, const QString& name, const QString& caption, Menu* after);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const QString& Name() const { return m_name; }
    int Index() const { return m_index; }
    Menu* Parent() const { return m_parent; }
    Window* ParentWindow() const { return m_window; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Checked() const { return m_checked; }
    void SetChecked(bool v);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    bool IsSeparator() const { return m_caption == QLatin1String("-"); }
    // The picture beside the caption; an empty icon shows none.
    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);

    std::function<void()> Click;

    // Shows the menu's items as a pop-up at a global point; returns after it closed.
    void Popup(const QPoint& globalPos);

    // Qt side, for the test helpers.
    QAction* Action() const { return m_action; }
    QMenu* SubMenu() const { return m_submenu; }
    const std::vector<Menu*>& Items() const { return m_items; }
    // Runs the item as a user's choice would (through Qt's triggered signal).
    void Trigger();
    void FireClick();
    void CopyFrom(const Menu& other);

private:
    friend class MenuArray;
    void EnsureSubMenu();
    void InsertItem(Menu* item, Menu* after);
    void RemoveItem(Menu* item);
    void ApplyCaption();
    void Init();

    Window* m_window = nullptr;
    Menu* m_parent = nullptr;
    QString m_name;
    int m_index = -1;
    QString m_caption;
    bool m_checked = false, m_enabled = true, m_visible = true;
    QString m_tag;
    QIcon m_icon;
    QPointer<QAction> m_action;
    QPointer<QMenu> m_submenu;
    std::vector<Menu*> m_items;
};

// A menu array: members under one name with indexes, loaded and unloaded at run time.
// New members come right after the last member of the array and copy the first member.
class MenuArray {
public:
    MenuArray(Menu* parent, const QString& name, const QString& caption = {}, int firstIndex = 0);
    ~MenuArray();

    Menu& operator()(int index) const;
    bool Exists(int index) const { return m_members.count(index) != 0; }
    void Load(int index);
    void Unload(int index);
    int LBound() const;
    int UBound() const;
    int Count() const { return int(m_members.size()); }
    std::vector<int> Indexes() const;
    const QString& Name() const { return m_name; }

    // Click of any member, with its index.
    std::function<void(int index)> Click;

private:
    void Wire(int index, Menu& m);
    Menu* m_parent;
    QString m_name;
    int m_firstIndex;
    std::map<int, std::unique_ptr<Menu>> m_members;
};

// The test seam for pop-up menus: when set, Popup asks it which item to choose (nullptr:
// none) instead of showing the menu.
using PopupChooser = std::function<Menu*(Menu& menu, const QPoint& globalPos)>;
void SetPopupChooser(PopupChooser chooser);

}  // namespace ui
