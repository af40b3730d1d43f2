/*
 * Builds a tree of menu entries over Qt, each entry pairing a QAction with a QMenu once it holds
 * children. A parent's item list and its QMenu's action order are changed together, so code order
 * matches what is shown. Clicks, whether from Qt or from Trigger, end in FireClick, which raises
 * the entry's event. MenuArray owns a set of entries that share a name, keyed by index, and
 * forwards their clicks to one handler with the index. A process-wide chooser can stand in for
 * showing a popup on screen.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <stdexcept>

namespace ui {
namespace {
struct MenuState {
    PopupChooser chooser;
};
MenuState& S()
{
    static MenuState s;
    return s;
}
}  // namespace

// An empty chooser makes Popup show the real Qt menu again.
void SetPopupChooser(PopupChooser chooser)
{
    S().chooser = std::move(chooser);
}

Menu::Menu(Window* window, const QString& name, const QString& caption)
    : m_window(window), m_name(name), m_caption(caption)
{
    QMenuBar* bar = window->MenuBar();
    m_submenu = new QMenu(bar);
    m_action = bar->addMenu(m_submenu);
    Init();
}

Menu::Menu(Menu* parent, const QString& name, const QString& caption, int index)
    : m_window(parent->m_window), m_parent(parent), m_name(name), m_index(index), m_caption(caption)
{
    parent->EnsureSubMenu();
    m_action = new QAction(parent->m_submenu);
    // Passing the current last item appends the new one.
    parent->InsertItem(this, parent->m_items.empty() ? nullptr : parent->m_items.back());
    Init();
}

Menu::Menu(Menu* parent, const QString& name, const QString& caption, Menu* after)
    : m_window(parent->m_window), m_parent(parent), m_name(name), m_caption(caption)
{
    parent->EnsureSubMenu();
    m_action = new QAction(parent->m_submenu);
    parent->InsertItem(this, after);
    Init();
}

// Runs last in each constructor because it needs m_action, and m_submenu for a top-level menu.
void Menu::Init()
{
    m_action->setObjectName(m_index >= 0 ? m_name + QString::number(m_index) : m_name);
    ApplyCaption();
    QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        // An entry that later gains a submenu reports its click through aboutToShow instead, so
        // this check keeps it from firing twice.
        if (!m_submenu)
            FireClick();
    });
    if (m_submenu)
        QObject::connect(m_submenu, &QMenu::aboutToShow, m_submenu, [this] { FireClick(); });
}

Menu::~Menu()
{
    // Items are not deleted here. Clearing their parent keeps their own destructors from calling
    // RemoveItem on a destroyed menu.
    for (Menu* item : m_items)
        item->m_parent = nullptr;
    if (m_parent)
        m_parent->RemoveItem(this);
    delete m_action.data();
    delete m_submenu.data();
}

// Name "Open" with index 2 raises "Open(2)_Click"; a negative index leaves the parentheses out.
void Menu::FireClick()
{
    QString source = m_name;
    if (m_index >= 0)
        source += QLatin1Char('(') + QString::number(m_index) + QLatin1Char(')');
    Raise(source + QStringLiteral("_Click"), Click);
}

void Menu::EnsureSubMenu()
{
    if (m_submenu)
        return;
    m_submenu = new QMenu(qobject_cast<QWidget*>(m_action->parent()));
    m_action->setMenu(m_submenu);
    QObject::connect(m_submenu, &QMenu::aboutToShow, m_submenu, [this] { FireClick(); });
}

// A null or unknown "after" appends. With items A and B, inserting after A puts the item at
// position 1 and its action before B's.
void Menu::InsertItem(Menu* item, Menu* after)
{
    auto pos = after ? std::find(m_items.begin(), m_items.end(), after) : m_items.end();
    if (pos != m_items.end())
        ++pos;
    if (!after)
        pos = m_items.end();
    pos = m_items.insert(pos, item);
    ++pos;
    QAction* before = pos == m_items.end() ? nullptr : (*pos)->m_action.data();
    m_submenu->insertAction(before, item->m_action);
}

// Only detaches the item: it is not deleted and its m_parent stays set, so it can be inserted
// again.
void Menu::RemoveItem(Menu* item)
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
    if (m_submenu && item->m_action)
        m_submenu->removeAction(item->m_action);
}

void Menu::ApplyCaption()
{
    if (!m_action)
        return;
    if (IsSeparator()) {
        m_action->setSeparator(true);
        m_action->setText(QString());
    } else {
        m_action->setSeparator(false);
        m_action->setText(m_caption);
    }
    if (m_submenu)
        m_submenu->setTitle(m_caption);
}

void Menu::SetCaption(const QString& caption)
{
    m_caption = caption;
    ApplyCaption();
}

void Menu::SetChecked(bool v)
{
    m_checked = v;
    // Once checkable, the action stays so; unchecking an entry that was never checked does not
    // make it checkable.
    m_action->setCheckable(v || m_action->isCheckable());
    m_action->setChecked(v);
}

void Menu::SetIcon(const QIcon& icon)
{
    m_icon = icon;
    m_action->setIcon(icon);
}

void Menu::SetEnabled(bool v)
{
    m_enabled = v;
    m_action->setEnabled(v);
}

void Menu::SetVisible(bool v)
{
    m_visible = v;
    m_action->setVisible(v);
}

void Menu::Trigger()
{
    if (!m_enabled)
        return;
    // A submenu's click runs without opening anything on screen.
    if (m_submenu)
        emit m_submenu->aboutToShow();
    else
        m_action->trigger();
}

// Name, index, click handler and child items are not copied.
void Menu::CopyFrom(const Menu& other)
{
    m_tag = other.m_tag;
    SetCaption(other.m_caption);
    SetIcon(other.m_icon);
    SetChecked(other.m_checked);
    SetEnabled(other.m_enabled);
    SetVisible(other.m_visible);
}

void Menu::Popup(const QPoint& globalPos)
{
    EnsureSubMenu();
    if (S().chooser) {
        // Emitted before choosing, as Qt does before showing, so a click handler can still fill or
        // change the items.
        emit m_submenu->aboutToShow();
        // Called from a copy: a chooser may take itself away while it chooses.
        const PopupChooser chooser = S().chooser;
        if (Menu* choice = chooser(*this, globalPos))
            choice->Trigger();
        return;
    }
    if (Headless())
        return;  // nobody could close it
    m_submenu->exec(globalPos);
}

MenuArray::MenuArray(Menu* parent, const QString& name, const QString& caption, int firstIndex)
    : m_parent(parent), m_name(name), m_firstIndex(firstIndex)
{
    auto m = std::make_unique<Menu>(parent, name, caption, firstIndex);
    Wire(firstIndex, *m);
    m_members.emplace(firstIndex, std::move(m));
}

MenuArray::~MenuArray() = default;

Menu& MenuArray::operator()(int index) const
{
    auto it = m_members.find(index);
    if (it == m_members.end())
        throw std::out_of_range(
            QStringLiteral("Menu array element %1(%2) doesn't exist").arg(m_name).arg(index).toStdString());
    return *it->second;
}

void MenuArray::Wire(int index, Menu& m)
{
    // The handler captures this array's address, so the array must stay where it is. Click is
    // looked up at each click and may be assigned later.
    m.Click = [this, index] {
        if (Click)
            Click(index);
    };
}

void MenuArray::Load(int index)
{
    if (Exists(index))
        throw std::runtime_error(
            QStringLiteral("Object already loaded: %1(%2)").arg(m_name).arg(index).toStdString());
    const Menu& design = *m_members.at(m_firstIndex);
    // The constructor appends the entry to the parent; it is moved to its proper place below.
    auto m = std::make_unique<Menu>(m_parent, m_name, QString(), index);
    // Place it among the members by index: after the highest index below it.
    Menu* after = nullptr;
    // With members 0, 2 and 5, loading 3 finds 5 here, so the new entry goes after 2.
    auto next = m_members.lower_bound(index);
    if (next != m_members.begin()) {
        after = std::prev(next)->second.get();
    } else {
        // Before the lowest member: after whatever precedes it in the parent.
        const auto& items = m_parent->Items();
        auto it = std::find(items.begin(), items.end(), next->second.get());
        after = it == items.begin() ? nullptr : *std::prev(it);
    }
    // Without this the entry would stand in the parent's list twice.
    m_parent->RemoveItem(m.get());
    if (after) {
        m_parent->InsertItem(m.get(), after);
    } else {
        // At the very front of the parent.
        auto& items = m_parent->m_items;
        // Done by hand because InsertItem takes a null "after" to mean the end.
        items.insert(items.begin(), m.get());
        QAction* before = items.size() > 1 ? items[1]->Action() : nullptr;
        m_parent->SubMenu()->insertAction(before, m->Action());
    }
    m->CopyFrom(design);
    Wire(index, *m);
    m_members.emplace(index, std::move(m));
}

void MenuArray::Unload(int index)
{
    // The first member is the template Load copies from, and keeping it means the map is never
    // empty, which LBound and UBound rely on.
    if (index == m_firstIndex)
        throw std::runtime_error(QStringLiteral("Can't unload controls created at design time: %1(%2)")
                                     .arg(m_name)
                                     .arg(index)
                                     .toStdString());
    // Destroying the entry also takes it out of its parent; an index that isn't loaded is ignored.
    m_members.erase(index);
}

int MenuArray::LBound() const
{
    return m_members.begin()->first;
}
int MenuArray::UBound() const
{
    return m_members.rbegin()->first;
}

// Ascending, since the map is ordered by index.
std::vector<int> MenuArray::Indexes() const
{
    std::vector<int> v;
    for (const auto& kv : m_members)
        v.push_back(kv.first);
    return v;
}

}  // namespace ui
