/*
 * Wraps Qt widgets as controls with keyed collections and named events, and holds the picture list
 * that the tree, list and toolbar take their icons from. The tree, list and toolbar keep a record
 * of their own beside each Qt item or action, so adding and removing must change both sides
 * together. Qt signals come in through lambdas made in the constructors and leave as Fire calls to
 * the program's handlers. While a ProgrammaticChange guard lives, m_programmatic mutes the tree's
 * current-item signal, the tab bar's change signal and the list's click signal, so changes made by
 * code are not taken for the user's. Positions count from one and zero means none or append,
 * except for the drop-down menu, whose items count from zero.
 */
#include "platform/ui/components.h"

#include "platform/ui/window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace ui {
namespace {

// Throws, so callers can treat the line after it as reached only when the check passed, and need
// no return of their own.
[[noreturn]] void Fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Tells an index from a key by whether the whole text parses as an int: "12" gives 12, "12a" is
// refused. A refused text leaves *out untouched, so the caller has to set it beforehand.
bool IsIndexText(const QString& s, int* out)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (ok)
        *out = v;
    return ok && !s.isEmpty();
}

}  // namespace

// ---- ImageList

ImageList::ImageList(Container* parent, const QString& name, int /*index*/)
    : m_container(parent), m_name(name)
{}

// The stored pictures have already been scaled to the old size, so the size can change only while
// the list is empty.
void ImageList::SetImageSize(int width, int height)
{
    if (!m_images.empty())
        Fail(QStringLiteral("Property is read-only if image list contains images"));
    m_width = width;
    m_height = height;
}

// Checks key and picture before it touches the list, so a refused call changes nothing. The result
// is the one-based position of the new picture.
int ImageList::Add(const QString& key, const QImage& picture)
{
    if (!key.isEmpty() && IndexOf(key) != 0)
        Fail(QStringLiteral("Key is not unique in collection"));
    if (picture.isNull())
        Fail(QStringLiteral("Invalid picture"));
    // With no size set, the first picture decides it for the whole list. Clear keeps the size, so
    // a picture added after Clear is scaled to the earlier one.
    if (m_images.empty() && m_width == 0) {
        m_width = picture.width();
        m_height = picture.height();
    }
    // Proportions are not kept: in a 32 by 32 list a 48 by 24 picture is squeezed in width and
    // stretched in height.
    QImage pic = picture.size() == QSize(m_width, m_height)
                     ? picture
                     : picture.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Icon walks the rows as QRgb values, which needs four bytes a pixel, so every picture is
    // stored in this format.
    m_images.push_back({key, pic.convertToFormat(QImage::Format_ARGB32)});
    return int(m_images.size());
}

// Linear search that ignores case and gives the one-based position. Zero stands for not found,
// which Add uses as its test for a free key.
int ImageList::IndexOf(const QString& key) const
{
    for (size_t i = 0; i < m_images.size(); ++i)
        if (m_images[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

// The reference points into the list itself, so it holds only until the list is next changed.
// Unlike Picture, a bad index throws here.
const QString& ImageList::Key(int index) const
{
    if (index < 1 || index > Count())
        Fail(QStringLiteral("Index out of bounds"));
    return m_images[size_t(index - 1)].key;
}

// Text that reads as a number is taken as an index and never looked up as a key. In a list of
// three, "2" gives 2, while "7" and "-1" give 0 even if a picture has that text as its key.
int ImageList::Resolve(const QString& keyOrIndex) const
{
    int i = 0;
    if (IsIndexText(keyOrIndex, &i))
        return i >= 1 && i <= Count() ? i : 0;
    return IndexOf(keyOrIndex);
}

// A bad index gives a null image and no error, which is how Draw notices that there is nothing to
// draw.
QImage ImageList::Picture(int index) const
{
    if (index < 1 || index > Count())
        return QImage();
    return m_images[size_t(index - 1)].picture;
}

QImage ImageList::Picture(const QString& keyOrIndex) const
{
    return Picture(Resolve(keyOrIndex));
}

// Builds the icon on first use and keeps it in the entry along with the mask setting it was built
// for. An unknown key or index gives an empty icon.
QIcon ImageList::Icon(const QString& keyOrIndex) const
{
    const int index = Resolve(keyOrIndex);
    if (index == 0)
        return QIcon();
    // Made once for each mask setting: a tree of many folders shows the same few icons.
    const Entry& entry = m_images[size_t(index - 1)];
    // The mask colour counts only while masking is on. Changing either setting does not clear the
    // kept icons; they fail this test on their next use and are built again.
    if (!entry.icon.isNull() && entry.iconMasked == m_useMask &&
        (!m_useMask || entry.iconMask == m_maskColor))
        return entry.icon;
    // Works on a copy, since the first scanLine call detaches it from the stored picture. Picture
    // therefore still returns the unmasked original.
    QImage pic = entry.picture;
    if (m_useMask) {
        // The mask colour is the picture's background: it shows through.
        const QRgb mask = draw::ToQRgb(m_maskColor);
        // The pixel's own alpha is overridden for the comparison, so a half-transparent pixel of
        // the mask colour is cleared as well. Zero is fully transparent.
        for (int y = 0; y < pic.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
            for (int x = 0; x < pic.width(); ++x)
                if ((line[x] | 0xFF000000u) == mask)
                    line[x] = 0;
        }
    }
    entry.icon = QIcon(QPixmap::fromImage(pic));
    entry.iconMasked = m_useMask;
    entry.iconMask = m_maskColor;
    return entry.icon;
}

// Every later picture moves down by one: after removing 2 of 3, the old third picture answers to
// index 2. References by key are not affected.
void ImageList::Remove(const QString& keyOrIndex)
{
    const int i = Resolve(keyOrIndex);
    if (i == 0)
        Fail(QStringLiteral("Element not found"));
    m_images.erase(m_images.begin() + (i - 1));
}

void ImageList::Clear()
{
    m_images.clear();
}

// Style 1 goes through Icon and so honours the mask; any other style draws the stored picture as
// it is. False means there was no such picture or DrawImage reported failure.
bool ImageList::Draw(draw::DC& dc, const QString& keyOrIndex, int x, int y, int style) const
{
    const QImage pic =
        style == 1 ? Icon(keyOrIndex).pixmap(m_width, m_height).toImage() : Picture(keyOrIndex);
    if (pic.isNull())
        return false;
    return dc.DrawImage(x, y, pic);
}

void ImageList::CopyFrom(const ImageList& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_maskColor = other.m_maskColor;
    m_useMask = other.m_useMask;
    // The icons already built come along with the entries. They stay usable because the mask
    // settings they are compared with were copied too.
    m_images = other.m_images;
}

// ---- TreeView

// Label editing asks the program before and after, and may be refused either time.
class TreeEditDelegate : public QStyledItemDelegate {
public:
    TreeEditDelegate(TreeView* owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner) {}
    // Runs when the editor hands its text back. Returning before setData leaves the old caption in
    // place, which is how a cancelled edit is undone.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* le = qobject_cast<QLineEdit*>(editor);
        if (!le)
            return;
        int cancel = 0;
        QString text = le->text();
        m_owner->Fire("AfterLabelEdit", m_owner->AfterLabelEdit, cancel, text);
        if (cancel)
            return;
        model->setData(index, text, Qt::EditRole);
    }

private:
    TreeView* m_owner;
};

// Decides when a label may open for editing. It needs both the state at the mouse press, caught by
// the event filter, and the trigger that Qt passes to edit.
class TreeWidget : public QTreeWidget {
public:
    explicit TreeWidget(TreeView* owner) : m_owner(owner) {}

    // Installed on the viewport after the control's own watch, so that it sees a press
    // before the program's MouseDown handler, which may select the node under the pointer.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != viewport())
            return QTreeWidget::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress) {
            const QTreeWidgetItem* item = itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // Remembered at the press because by the time Qt asks for an edit the click may have
            // selected the node already. A press on empty space stores false.
            m_pressOnSelected = item && item->isSelected();
        }
        // False lets the press travel on to the other filters and the viewport; this filter only
        // looks.
        return false;
    }

protected:
    // Filters the ways into label editing before the base class opens the editor. Triggers not
    // named here go straight to the base class without an event.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // Only a click on the node that was selected before it opens the label; the click
        // that selects a node does not, even when a MouseDown handler selected it first.
        if (trigger == QAbstractItemView::SelectedClicked && !m_pressOnSelected)
            return false;
        if (trigger == QAbstractItemView::EditKeyPressed || trigger == QAbstractItemView::SelectedClicked ||
            trigger == QAbstractItemView::AllEditTriggers) {
            // Manual mode refuses the edit key and the click on a selected node. A call to
            // editItem, as in StartLabelEdit, arrives as AllEditTriggers and is let through, but
            // it still raises BeforeLabelEdit below.
            if (m_owner->m_labelEdit == tvwManual && trigger != QAbstractItemView::AllEditTriggers)
                return false;
            int cancel = 0;
            m_owner->Fire("BeforeLabelEdit", m_owner->BeforeLabelEdit, cancel);
            if (cancel)
                return false;
        }
        return QTreeWidget::edit(index, trigger, event);
    }

private:
    TreeView* m_owner;
    bool m_pressOnSelected = false;
};

// The widget receives this before the Control base is built. Its constructor may only store the
// pointer, and must not call anything on the owner.
TreeView::TreeView(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new TreeWidget(this)), m_tree(static_cast<QTreeWidget*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setItemDelegate(new TreeEditDelegate(this, m_tree));
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    WatchWidget(m_tree->viewport());
    // Qt calls the filter installed last first, so this line has to stay below WatchWidget.
    m_tree->viewport()->installEventFilter(m_tree);
    // Reports a selection made by mouse or keyboard. For the mouse, Qt sends this signal at the
    // press and itemClicked afterwards, so the node is remembered to keep one click from being
    // reported twice.
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
                         // A null item means the selection went away, for which there is no node
                         // to report.
                         if (m_programmatic || !now)
                             return;
                         m_lastClicked = now;
                         Fire("NodeClick", NodeClick, NodeOf(now));
                     });
    QObject::connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click on the node already selected is a node click too; a click that just
        // changed the selection was reported above.
        if (item == m_lastClicked) {
            // Forgotten at once, so the next click on this same node does count as a click.
            m_lastClicked = nullptr;
            return;
        }
        m_lastClicked = nullptr;
        Fire("NodeClick", NodeClick, NodeOf(item));
    });
    // These two signals are passed on without looking at m_programmatic, so SetExpanded and
    // EnsureVisible called from code raise Expand and Collapse too.
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* item) { Fire("Expand", Expand, NodeOf(item)); });
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* item) { Fire("Collapse", Collapse, NodeOf(item)); });
}

// Cuts the signals first, since the widget may still change its current item while it is torn
// down, and the handlers would then reach a partly destroyed object.
TreeView::~TreeView()
{
    m_programmatic = true;
    if (m_tree)
        m_tree->disconnect(this);
}

// A null item is never in the map and yields null. Callers lean on that: Parent of a top-level
// node and SelectedItem of an empty tree need no check of their own.
TreeNode* TreeView::NodeOf(QTreeWidgetItem* item) const
{
    auto it = m_nodes.find(item);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

// Nodes added without a key are not in this map; they can be reached only by pointer, by moving
// between nodes or through Nodes.
TreeNode* TreeView::Node(const QString& key) const
{
    auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

// The map is ordered for lookup by item, so the list is sorted by serial number, which gives the
// order of creation and not the order on screen.
std::vector<TreeNode*> TreeView::Nodes() const
{
    std::vector<TreeNode*> v;
    for (const auto& kv : m_nodes)
        v.push_back(kv.second.get());
    std::sort(v.begin(), v.end(), [](TreeNode* a, TreeNode* b) { return a->m_serial < b->m_serial; });
    return v;
}

// An empty relative key means no relative and leads to a top-level node, while a key that names no
// node is an error.
TreeNode* TreeView::Add(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                        const QString& image)
{
    TreeNode* relative = nullptr;
    if (!relativeKey.isEmpty()) {
        relative = Node(relativeKey);
        if (!relative)
            Fail(QStringLiteral("Element not found: %1").arg(relativeKey));
    }
    return Add(relative, relationship, key, text, image);
}

// Creates the Qt item, places it and then registers its TreeNode. Both checks come before the item
// exists, so a refused call leaves nothing behind.
TreeNode* TreeView::Add(TreeNode* relative, int relationship, const QString& key, const QString& text,
                        const QString& image)
{
    if (!key.isEmpty() && m_byKey.count(key))
        Fail(QStringLiteral("Key is not unique in collection"));
    if (relative && relative->m_tree != this)
        Fail(QStringLiteral("Invalid relative"));
    // The insertion may change the tree's current item, and that must not reach the program as a
    // NodeClick.
    ProgrammaticChange guard(m_programmatic);
    auto* item = new QTreeWidgetItem(QStringList{text});
    // Without a relative only tvwFirst matters; any other relationship, tvwChild included, appends
    // at the top level.
    if (!relative) {
        if (relationship == tvwFirst)
            m_tree->insertTopLevelItem(0, item);
        else
            m_tree->addTopLevelItem(item);
    } else if (relationship == tvwChild) {
        relative->m_item->addChild(item);
    } else {
        QTreeWidgetItem* rel = relative->m_item;
        QTreeWidgetItem* parent = rel->parent();
        const int at = parent ? parent->indexOfChild(rel) : m_tree->indexOfTopLevelItem(rel);
        // With siblings A, B, C and B as the relative, at is 1: tvwFirst gives 0, tvwPrevious 1,
        // tvwNext 2 and tvwLast 3. An unknown relationship keeps at and so acts like tvwPrevious.
        int pos = at;
        if (relationship == tvwFirst)
            pos = 0;
        if (relationship == tvwLast)
            pos = parent ? parent->childCount() : m_tree->topLevelItemCount();
        if (relationship == tvwNext)
            pos = at + 1;
        if (relationship == tvwPrevious)
            pos = at;
        if (parent)
            parent->insertChild(pos, item);
        else
            m_tree->insertTopLevelItem(pos, item);
    }
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    auto node = std::unique_ptr<TreeNode>(new TreeNode(this, item, key, ++m_serial));
    TreeNode* n = node.get();
    // The map owns the node through a pointer, so n stays valid while other nodes come and go,
    // until this node is removed or the tree is cleared.
    m_nodes.emplace(item, std::move(node));
    if (!key.isEmpty())
        m_byKey[key] = n;
    n->m_image = image;
    ApplyImage(*n);
    return n;
}

// The icon is copied into the item. A later change to the image list shows only after the image or
// the list is set again.
void TreeView::ApplyImage(TreeNode& node)
{
    if (m_images && !node.m_image.isEmpty())
        node.m_item->setIcon(0, m_images->Icon(node.m_image));
    else
        node.m_item->setIcon(0, QIcon());
}

// Drops the records of a whole branch, children first, and leaves the Qt items alone. Remove
// deletes those afterwards by deleting the top one.
void TreeView::RemoveItem(QTreeWidgetItem* item)
{
    for (int i = item->childCount() - 1; i >= 0; --i)
        RemoveItem(item->child(i));
    auto it = m_nodes.find(item);
    if (it != m_nodes.end()) {
        // The key is read from the node, so this must happen before the node is erased below.
        if (!it->second->m_key.isEmpty())
            m_byKey.erase(it->second->m_key);
        m_nodes.erase(it);
    }
    // A later item could be created at the same address, and its first click would then be
    // swallowed as already reported.
    if (m_lastClicked == item)
        m_lastClicked = nullptr;
}

void TreeView::Remove(TreeNode* node)
{
    if (!node || node->m_tree != this)
        Fail(QStringLiteral("Element not found"));
    ProgrammaticChange guard(m_programmatic);
    // RemoveItem destroys the node, so its item has to be fetched first. Every TreeNode pointer
    // into the branch is dead after this call.
    QTreeWidgetItem* item = node->m_item;
    RemoveItem(item);
    delete item;
}

void TreeView::Remove(const QString& key)
{
    TreeNode* n = Node(key);
    if (!n)
        Fail(QStringLiteral("Element not found: %1").arg(key));
    Remove(n);
}

// The records go before the items they point to, and the guard keeps Qt's changes of the current
// item during the clearing quiet.
void TreeView::Clear()
{
    ProgrammaticChange guard(m_programmatic);
    m_byKey.clear();
    m_nodes.clear();
    m_lastClicked = nullptr;
    m_tree->clear();
}

TreeNode* TreeView::SelectedItem() const
{
    return NodeOf(m_tree->currentItem());
}

// Null clears the current item. No NodeClick is raised in either case, because the guard mutes the
// signal.
void TreeView::SetSelectedItem(TreeNode* node)
{
    ProgrammaticChange guard(m_programmatic);
    if (!node) {
        m_tree->setCurrentItem(nullptr);
        return;
    }
    m_tree->setCurrentItem(node->m_item);
    // Making an item current does not select it in every selection mode, so the highlight is set
    // explicitly.
    node->m_item->setSelected(true);
}

// Takes twips measured from the control's corner. The viewport sits inside the frame, so the point
// is mapped into it before itemAt, which expects viewport coordinates.
TreeNode* TreeView::HitTest(double x, double y) const
{
    const QPoint inWidget(TwipsToPixelsX(x), TwipsToPixelsY(y));
    const QPoint inViewport = m_tree->viewport()->mapFrom(m_tree, inWidget);
    return NodeOf(m_tree->itemAt(inViewport));
}

TreeNode* TreeView::LabelHitTest(double x, double y) const
{
    const QPoint inWidget(TwipsToPixelsX(x), TwipsToPixelsY(y));
    const QPoint inViewport = m_tree->viewport()->mapFrom(m_tree, inWidget);
    QTreeWidgetItem* item = m_tree->itemAt(inViewport);
    // itemAt already matched the row, so only the horizontal position is left to test. A point in
    // the indent or to the right of the caption gives null.
    if (!item || inViewport.x() < LabelRect(item).left() || inViewport.x() > LabelRect(item).right())
        return nullptr;
    return NodeOf(item);
}

QRect TreeView::LabelRect(QTreeWidgetItem* item) const
{
    // The row starts where the item is indented to; the label is its icon and caption with
    // the delegate's margins around them.
    const QRect row = m_tree->visualItemRect(item);
    // With a focus margin of 2 this is 3: a 50 pixel caption gives a width of 50 + 12 = 62, and a
    // 16 pixel icon adds 16 + 6 for 84 in all. The result never exceeds the row.
    const int margin = m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1;
    int width = m_tree->fontMetrics().horizontalAdvance(item->text(0)) + 4 * margin;
    if (!item->icon(0).isNull())
        width += m_tree->iconSize().width() + 2 * margin;
    return QRect(row.left(), row.top(), std::min(width, row.width()), row.height());
}

// Keeps a pointer to the list, not a copy, and refreshes every node. A null list takes all icons
// away but leaves the icon size as it was.
void TreeView::SetImageList(const ImageList* images)
{
    m_images = images;
    if (images && images->ImageWidth() > 0)
        m_tree->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (auto& kv : m_nodes)
        ApplyImage(*kv.second);
}

void TreeView::SetLabelEdit(int v)
{
    m_labelEdit = v;
}

// Edits the current node's label and does nothing when there is none. BeforeLabelEdit may still
// refuse.
void TreeView::StartLabelEdit()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    m_tree->editItem(item, 0);
}

double TreeView::Indentation() const
{
    return PixelsToTwipsX(m_tree->indentation());
}
void TreeView::SetIndentation(double twips)
{
    m_tree->setIndentation(TwipsToPixelsX(twips));
}

// Copies settings and the image list but no nodes. The other control must be a TreeView, as the
// cast is not checked.
void TreeView::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const TreeView&>(other);
    m_labelEdit = o.m_labelEdit;
    m_hideSelection = o.m_hideSelection;
    SetImageList(o.m_images);
}

QString TreeNode::Text() const
{
    return m_item->text(0);
}
void TreeNode::SetText(const QString& v)
{
    m_item->setText(0, v);
}
void TreeNode::SetImage(const QString& keyOrIndex)
{
    m_image = keyOrIndex;
    m_tree->ApplyImage(*this);
}
bool TreeNode::Expanded() const
{
    return m_item->isExpanded();
}
void TreeNode::SetExpanded(bool v)
{
    m_item->setExpanded(v);
}
// Means the tree's current item, the same thing SelectedItem returns, and not the item's
// highlight.
bool TreeNode::Selected() const
{
    return m_tree->m_tree->currentItem() == m_item;
}
TreeNode* TreeNode::Parent() const
{
    return m_tree->NodeOf(m_item->parent());
}
TreeNode* TreeNode::Child() const
{
    return m_item->childCount() ? m_tree->NodeOf(m_item->child(0)) : nullptr;
}
namespace {
// Finds a neighbour under the same parent, or among the top-level items. With absolute set only
// the sign of offset counts: negative is the first sibling, positive the last. Otherwise a step
// past either end gives null.
QTreeWidgetItem* Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int offset, bool absolute)
{
    QTreeWidgetItem* parent = item->parent();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int at = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int want = absolute ? (offset < 0 ? 0 : count - 1) : at + offset;
    if (want < 0 || want >= count)
        return nullptr;
    return parent ? parent->child(want) : tree->topLevelItem(want);
}
}  // namespace
TreeNode* TreeNode::Next() const
{
    return m_tree->NodeOf(Sibling(m_tree->m_tree, m_item, 1, false));
}
TreeNode* TreeNode::Previous() const
{
    return m_tree->NodeOf(Sibling(m_tree->m_tree, m_item, -1, false));
}
TreeNode* TreeNode::FirstSibling() const
{
    return m_tree->NodeOf(Sibling(m_tree->m_tree, m_item, -1, true));
}
TreeNode* TreeNode::LastSibling() const
{
    return m_tree->NodeOf(Sibling(m_tree->m_tree, m_item, 1, true));
}
TreeNode* TreeNode::Root() const
{
    QTreeWidgetItem* i = m_item;
    while (i->parent())
        i = i->parent();
    return m_tree->NodeOf(i);
}
int TreeNode::Children() const
{
    return m_item->childCount();
}
// Position in order of creation, counted from one. A node added third has index 3 even if it
// stands first on screen, and moves to 2 when an earlier one is removed. Each call collects and
// sorts all nodes, which is costly inside a loop.
int TreeNode::Index() const
{
    const std::vector<TreeNode*> all = m_tree->Nodes();
    return int(std::find(all.begin(), all.end(), this) - all.begin()) + 1;
}
// Climbs from the node to the top and puts each caption in front, giving for example
// Root\Sub\Leaf.
QString TreeNode::FullPath() const
{
    QStringList parts;
    for (QTreeWidgetItem* i = m_item; i; i = i->parent())
        parts.prepend(i->text(0));
    return parts.join(QLatin1Char('\\'));
}
// Scrolling cannot reveal a row inside a closed branch, so all ancestors are opened first. Each
// one that was closed raises Expand.
void TreeNode::EnsureVisible()
{
    for (QTreeWidgetItem* i = m_item->parent(); i; i = i->parent())
        i->setExpanded(true);
    m_tree->m_tree->scrollToItem(m_item);
}

// ---- TabStrip

TabStrip::TabStrip(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QTabBar), m_bar(static_cast<QTabBar*>(m_widget.data()))
{
    m_bar->setExpanding(false);
    m_bar->setDrawBase(true);
    // Clicks by the user change the current tab and arrive here. Changes by code are muted, and
    // SetSelectedItem raises its own Click.
    QObject::connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (!m_programmatic)
            Fire("Click", Click);
    });
}

void TabStrip::CheckIndex(int index) const
{
    if (index < 1 || index > m_bar->count())
        InvalidValue(*this, "Tabs index");
}

// Index 0 appends, and 1 to Count + 1 inserts before that position. With two tabs, both 0 and 3
// put the new one last.
int TabStrip::Add(int index, const QString& key, const QString& caption)
{
    if (!key.isEmpty() && IndexOf(key) != 0)
        Fail(QStringLiteral("Key is not unique in collection"));
    if (index < 0 || index > m_bar->count() + 1)
        InvalidValue(*this, "Tabs index");
    const int pos = index == 0 ? m_bar->count() : index - 1;
    int at;
    {
        ProgrammaticChange guard(m_programmatic);
        at = m_bar->insertTab(pos, caption);
    }
    // Each tab's data is a two-part list, key first and tag second. Key, TabTag and IndexOf read
    // it by those positions.
    m_bar->setTabData(at, QStringList{key, QString()});
    // The first tab comes selected; building the strip reports nothing.
    return at + 1;
}

// Removing the selected tab makes Qt select another; the guard keeps that from being reported as a
// Click.
void TabStrip::Remove(int index)
{
    CheckIndex(index);
    ProgrammaticChange guard(m_programmatic);
    m_bar->removeTab(index - 1);
}

void TabStrip::Clear()
{
    ProgrammaticChange guard(m_programmatic);
    while (m_bar->count())
        m_bar->removeTab(0);
}

int TabStrip::Count() const
{
    return m_bar->count();
}

QString TabStrip::Caption(int index) const
{
    CheckIndex(index);
    return m_bar->tabText(index - 1);
}

void TabStrip::SetCaption(int index, const QString& caption)
{
    CheckIndex(index);
    m_bar->setTabText(index - 1, caption);
}

QString TabStrip::Key(int index) const
{
    CheckIndex(index);
    return m_bar->tabData(index - 1).toStringList().value(0);
}

QString TabStrip::TabTag(int index) const
{
    CheckIndex(index);
    return m_bar->tabData(index - 1).toStringList().value(1);
}

void TabStrip::SetTabTag(int index, const QString& tag)
{
    CheckIndex(index);
    // The data is replaced as a whole, so the key is read back and written again with the new tag.
    m_bar->setTabData(index - 1, QStringList{Key(index), tag});
}

int TabStrip::IndexOf(const QString& key) const
{
    for (int i = 0; i < m_bar->count(); ++i)
        if (m_bar->tabData(i).toStringList().value(0).compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Qt gives -1 when there is no current tab, which turns into 0 here.
int TabStrip::SelectedItem() const
{
    return m_bar->currentIndex() + 1;
}

// Raises Click just as a user's choice would, but only when the selection really changes.
void TabStrip::SetSelectedItem(int index)
{
    CheckIndex(index);
    if (index - 1 == m_bar->currentIndex())
        return;
    {
        // Without the guard the bar's own signal would raise a second Click. The inner block ends
        // it before Fire, so tab changes made while the handler runs are still noticed.
        ProgrammaticChange guard(m_programmatic);
        m_bar->setCurrentIndex(index - 1);
    }
    Fire("Click", Click);
}

void TabStrip::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const TabStrip&>(other);
    ProgrammaticChange guard(m_programmatic);
    // Position i names the tab just added only if this strip was empty at the start. The guard
    // mutes the selection of the first tab.
    for (int i = 0; i < o.m_bar->count(); ++i) {
        m_bar->addTab(o.m_bar->tabText(i));
        m_bar->setTabData(i, o.m_bar->tabData(i));
    }
}

// ---- ProgressBar

ProgressBar::ProgressBar(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QProgressBar), m_bar(static_cast<QProgressBar*>(m_widget.data()))
{
    m_bar->setTextVisible(false);
    Apply();
}

void ProgressBar::Apply()
{
    // Qt counts in whole steps: a thousand of them over the range keeps fractions visible.
    m_bar->setRange(0, 1000);
    const double span = m_max - m_min;
    // Over a range of 0 to 8, the value 3 gives 3 / 8 * 1000 = 375 steps. An empty range shows no
    // progress and avoids dividing by zero.
    m_bar->setValue(span > 0 ? int(std::lround((m_value - m_min) / span * 1000)) : 0);
}

// Min must stay below Max at every moment, so moving a range of 0 to 100 up to 200 to 300 takes
// SetMax first. A value left below the new minimum is pulled up to it.
void ProgressBar::SetMin(double v)
{
    if (v >= m_max)
        InvalidValue(*this, "Min");
    m_min = v;
    m_value = std::max(m_value, m_min);
    Apply();
}

// Mirrors SetMin: a value above the new maximum is pulled down to it.
void ProgressBar::SetMax(double v)
{
    if (v <= m_min)
        InvalidValue(*this, "Max");
    m_max = v;
    m_value = std::min(m_value, m_max);
    Apply();
}

void ProgressBar::SetValue(double v)
{
    if (v < m_min || v > m_max)
        InvalidValue(*this, "Value");
    m_value = v;
    Apply();
}

void ProgressBar::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const ProgressBar&>(other);
    // Set directly, because the setters would compare the new limits with the old ones and could
    // refuse a valid range.
    m_min = o.m_min;
    m_max = o.m_max;
    m_value = o.m_value;
    Apply();
}

// ---- Slider

Slider::Slider(Container* parent, const QString& name, int index)
    : RangeControl(parent, new QSlider(Qt::Horizontal), name, index)
{
    SetMax(10);
    static_cast<QSlider*>(Bar())->setTickPosition(QSlider::TicksBelow);
    static_cast<QSlider*>(Bar())->setTickInterval(1);
    SetLargeChange(5);
}

int Slider::Orientation() const
{
    return Bar()->orientation() == Qt::Horizontal ? 0 : 1;
}
void Slider::SetOrientation(int v)
{
    Bar()->setOrientation(v == 0 ? Qt::Horizontal : Qt::Vertical);
}
int Slider::TickFrequency() const
{
    return static_cast<QSlider*>(Bar())->tickInterval();
}
void Slider::SetTickFrequency(int v)
{
    static_cast<QSlider*>(Bar())->setTickInterval(v);
}

// ---- UpDown

UpDown::UpDown(Container* parent, const QString& name, int index) : Control(parent, name, index, new QWidget)
{
    m_up = new QToolButton(m_widget);
    m_down = new QToolButton(m_widget);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    auto* layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // The buttons fill the whole widget and take its mouse events, so each of them is watched.
    for (QToolButton* b : {m_up, m_down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        WatchWidget(b);
    }
    QObject::connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    QObject::connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    Move(Left(), Top(), 255, 375);
}

void UpDown::SetMin(int v)
{
    m_min = v;
    if (m_value < std::min(m_min, m_max))
        SetValue(std::min(m_min, m_max));
}

void UpDown::SetMax(int v)
{
    m_max = v;
    if (m_value > std::max(m_min, m_max))
        SetValue(std::max(m_min, m_max));
}

// The limits may stand in either order, so the range runs from the smaller to the larger. Setting
// the current value again does nothing and raises no Change.
void UpDown::SetValue(int v)
{
    if (v < std::min(m_min, m_max) || v > std::max(m_min, m_max))
        InvalidValue(*this, "Value");
    if (v == m_value)
        return;
    // Stored before the buddy's text and the Change event, so a handler that reads the value gets
    // the new one.
    m_value = v;
    if (m_buddy)
        m_buddy->SetText(QString::number(v));
    Fire("Change", Change);
}

// With Min 0, Max 10, value 9 and increment 3, a step up reaches 12 and becomes 10, or 0 when
// wrapping. Wrapping lands exactly on the far end and the excess is dropped.
void UpDown::Step(int direction)
{
    // Up goes towards Max, also when Max is the smaller number.
    const int sign = m_max >= m_min ? 1 : -1;
    const int lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    int v = m_value + direction * sign * m_increment;
    if (v > hi)
        v = m_wrap ? lo : hi;
    if (v < lo)
        v = m_wrap ? hi : lo;
    // At a limit without wrapping the value stays the same, so Change is not raised, but the click
    // event below still is.
    SetValue(v);
    if (direction > 0)
        Fire("UpClick", UpClick);
    else
        Fire("DownClick", DownClick);
}

void UpDown::StepUp()
{
    Step(1);
}
void UpDown::StepDown()
{
    Step(-1);
}

// The buddy shows the current value at once. Null ends the pairing and leaves the old text
// standing.
void UpDown::SetBuddy(TextBox* buddy)
{
    m_buddy = buddy;
    if (!buddy)
        return;
    buddy->SetText(QString::number(m_value));
}

void UpDown::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const UpDown&>(other);
    // Assigned directly, so copying raises no Change event.
    m_min = o.m_min;
    m_max = o.m_max;
    m_value = o.m_value;
    m_increment = o.m_increment;
    m_wrap = o.m_wrap;
}

// ---- DropDownButton

DropDownButton::DropDownButton(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QToolButton), m_button(static_cast<QToolButton*>(m_widget.data()))
{
    m_menu = new QMenu(m_button);
    m_button->setMenu(m_menu);
    // In this mode the arrow part opens the menu and the rest of the button is an ordinary click,
    // so Click and ItemClick stay separate.
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(m_button, &QToolButton::clicked, this, [this] { Fire("Click", Click); });
    QObject::connect(m_menu, &QMenu::triggered, this, [this](QAction* a) {
        // The zero-based position among all entries, separators included, matching what AddItem
        // returned.
        const int i = int(m_menu->actions().indexOf(a));
        const QString key = a->data().toString();
        Fire("ItemClick", ItemClick, i, key);
    });
}

QString DropDownButton::Caption() const
{
    return m_button->text();
}
void DropDownButton::SetCaption(const QString& v)
{
    m_button->setText(v);
}

void DropDownButton::SetPicture(const QImage& picture)
{
    m_button->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

// A text of "-" makes a separator, which still takes up a position in the menu.
int DropDownButton::AddItem(const QString& text, const QString& key)
{
    QAction* a = m_menu->addAction(text);
    a->setData(key);
    if (text == QLatin1String("-"))
        a->setSeparator(true);
    return int(m_menu->actions().size()) - 1;
}

void DropDownButton::Clear()
{
    m_menu->clear();
}
int DropDownButton::ItemCount() const
{
    return int(m_menu->actions().size());
}

QString DropDownButton::ItemText(int index) const
{
    const auto actions = m_menu->actions();
    return index >= 0 && index < actions.size() ? actions[index]->text() : QString();
}
QString DropDownButton::ItemKey(int index) const
{
    const auto actions = m_menu->actions();
    return index >= 0 && index < actions.size() ? actions[index]->data().toString() : QString();
}
void DropDownButton::SetItemEnabled(int index, bool v)
{
    const auto actions = m_menu->actions();
    if (index < 0 || index >= actions.size())
        InvalidValue(*this, "item");
    actions[index]->setEnabled(v);
}
void DropDownButton::SetItemChecked(int index, bool v)
{
    const auto actions = m_menu->actions();
    if (index < 0 || index >= actions.size())
        InvalidValue(*this, "item");
    // An action shows a check mark only once it is checkable. It stays so afterwards, and choosing
    // the item then toggles the mark.
    actions[index]->setCheckable(true);
    actions[index]->setChecked(v);
}

// Triggers the action as a user's choice would, so ItemClick comes through the menu's signal. A
// bad index or a disabled item is ignored without an error.
void DropDownButton::ChooseItem(int index)
{
    const auto actions = m_menu->actions();
    if (index < 0 || index >= actions.size() || !actions[index]->isEnabled())
        return;
    actions[index]->trigger();
}

void DropDownButton::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const DropDownButton&>(other);
    SetCaption(o.Caption());
    m_button->setIcon(o.m_button->icon());
    // Items are added after those already here. Separators come back as separators because their
    // text is still "-".
    for (QAction* a : o.m_menu->actions())
        AddItem(a->text(), a->data().toString());
}

// ---- Toolbar

Toolbar::Toolbar(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QToolBar), m_bar(static_cast<QToolBar*>(m_widget.data()))
{
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setIconSize(QSize(16, 16));
}

Toolbar::~Toolbar()
{
    // The actions go with the bar's widget; the buttons must not outlive their actions' use.
    m_buttons.clear();
}

// Keeps m_buttons and the bar's actions in the same order, which the positions used here and in
// Clicked depend on. Index 0 appends, and 1 to Count + 1 inserts before that position.
ToolbarButton* Toolbar::Add(int index, const QString& key, const QString& caption, int style,
                            const QString& image)
{
    if (!key.isEmpty() && Button(key))
        Fail(QStringLiteral("Key is not unique in collection"));
    if (index < 0 || index > Count() + 1)
        InvalidValue(*this, "Buttons index");
    const int pos = index == 0 ? Count() : index - 1;
    auto* action = new QAction(m_bar);
    if (style == tbrSeparator)
        action->setSeparator(true);
    action->setCheckable(style == tbrCheck || style == tbrButtonGroup);
    // insertAction puts the new action before this one, and null means at the end. It has to be
    // looked up before the new button enters the vector.
    QAction* before = pos < Count() ? m_buttons[size_t(pos)]->m_action : nullptr;
    m_bar->insertAction(before, action);
    auto button = std::unique_ptr<ToolbarButton>(new ToolbarButton(this, action, key, style));
    ToolbarButton* b = button.get();
    m_buttons.insert(m_buttons.begin() + pos, std::move(button));
    b->m_caption = caption;
    b->m_image = image;
    // Comes after insertAction, because the bar has a tool button to style only once the action is
    // in it.
    b->ApplyLook();
    // Holding the bare pointer works because Remove deletes the action together with its button,
    // which ends the connection.
    QObject::connect(action, &QAction::triggered, this, [this, b] { Clicked(b); });
    return b;
}

void Toolbar::Clicked(ToolbarButton* button)
{
    if (button->m_style == tbrButtonGroup) {
        // A group is a run of group buttons side by side: one of them is down.
        const int at = button->Index() - 1;
        // Qt has toggled the action already, so a click on the button that was down would leave it
        // up; this puts it back. setChecked does not emit triggered, so Clicked is not entered
        // again.
        button->m_action->setChecked(true);
        // Both scans stop at the first button of another style. If buttons 2 to 4 are a group, a
        // click on 3 releases 2 and 4 and leaves a group from 6 onwards alone.
        for (int i = at - 1; i >= 0 && m_buttons[size_t(i)]->m_style == tbrButtonGroup; --i)
            m_buttons[size_t(i)]->m_action->setChecked(false);
        for (int i = at + 1; i < Count() && m_buttons[size_t(i)]->m_style == tbrButtonGroup; ++i)
            m_buttons[size_t(i)]->m_action->setChecked(false);
    }
    Fire("ButtonClick", ButtonClick, button);
}

void Toolbar::Remove(int index)
{
    if (index < 1 || index > Count())
        InvalidValue(*this, "Buttons index");
    auto it = m_buttons.begin() + (index - 1);
    // Fetched before the erase, which destroys the button that holds the pointer.
    QAction* action = (*it)->m_action;
    m_buttons.erase(it);
    m_bar->removeAction(action);
    delete action;
}

void Toolbar::Clear()
{
    while (Count())
        Remove(Count());
}

// A bad index gives null, whereas Remove treats it as an invalid value.
ToolbarButton* Toolbar::Button(int index) const
{
    return index >= 1 && index <= Count() ? m_buttons[size_t(index - 1)].get() : nullptr;
}

ToolbarButton* Toolbar::Button(const QString& key) const
{
    for (const auto& b : m_buttons)
        if (!b->m_key.isEmpty() && b->m_key.compare(key, Qt::CaseInsensitive) == 0)
            return b.get();
    return nullptr;
}

void Toolbar::SetImageList(const ImageList* images)
{
    m_images = images;
    if (images && images->ImageWidth() > 0)
        m_bar->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (const auto& b : m_buttons)
        b->ApplyLook();
}

void Toolbar::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const Toolbar&>(other);
    // Set before the buttons are added, so that each Add finds its icon straight away. Keys
    // already used in this bar would make Add fail.
    SetImageList(o.m_images);
    for (const auto& b : o.m_buttons) {
        ToolbarButton* n = Add(0, b->m_key, b->m_caption, b->m_style, b->m_image);
        n->SetToolTipText(b->ToolTipText());
        n->m_tag = b->m_tag;
    }
}

int ToolbarButton::Index() const
{
    for (int i = 0; i < m_bar->Count(); ++i)
        if (m_bar->m_buttons[size_t(i)].get() == this)
            return i + 1;
    return 0;
}

void ToolbarButton::ApplyLook()
{
    // The style depends on an image being named, not on the list having it. An unknown name still
    // gets a picture layout, with an empty icon.
    const bool hasImage = m_bar->m_images && !m_image.isEmpty();
    m_action->setIcon(hasImage ? m_bar->m_images->Icon(m_image) : QIcon());
    m_action->setText(m_caption);
    if (auto* tb = qobject_cast<QToolButton*>(m_bar->m_bar->widgetForAction(m_action))) {
        // A picture with a caption shows the caption under it; a caption alone stands as text.
        tb->setToolButtonStyle(
            !hasImage ? Qt::ToolButtonTextOnly
                      : (m_caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon));
    }
}

QString ToolbarButton::Caption() const
{
    return m_caption;
}
void ToolbarButton::SetCaption(const QString& v)
{
    m_caption = v;
    ApplyLook();
}
QString ToolbarButton::ToolTipText() const
{
    return m_toolTip;
}
void ToolbarButton::SetToolTipText(const QString& v)
{
    m_toolTip = v;
    // An empty tip shows the caption instead, but ToolTipText keeps returning the empty text that
    // was set.
    m_action->setToolTip(v.isEmpty() ? m_caption : v);
}
void ToolbarButton::SetImage(const QString& keyOrIndex)
{
    m_image = keyOrIndex;
    ApplyLook();
}
int ToolbarButton::Value() const
{
    return m_action->isChecked() ? 1 : 0;
}
void ToolbarButton::SetValue(int v)
{
    // Only a checkable action can show a pressed state, so a plain button becomes checkable here
    // and from then on toggles when clicked. No ButtonClick is raised.
    if (!m_action->isCheckable())
        m_action->setCheckable(true);
    m_action->setChecked(v != 0);
}
bool ToolbarButton::Enabled() const
{
    return m_action->isEnabled();
}
void ToolbarButton::SetEnabled(bool v)
{
    m_action->setEnabled(v);
}
bool ToolbarButton::Visible() const
{
    return m_action->isVisible();
}
void ToolbarButton::SetVisible(bool v)
{
    m_action->setVisible(v);
}

// ---- ListView

ListView::ListView(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new QTreeWidget), m_tree(static_cast<QTreeWidget*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    m_tree->setRootIsDecorated(false);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setHeaderHidden(true);
    WatchWidget(m_tree->viewport());
    QObject::connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!m_programmatic)
            Fire("ItemClick", ItemClick, ItemOf(item));
    });
    QObject::connect(m_tree->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        int c = column + 1;
        Fire("ColumnClick", ColumnClick, c);
    });
}

// As with the tree, signals are cut before the members go, so nothing is fired from a list being
// destroyed.
ListView::~ListView()
{
    m_programmatic = true;
    if (m_tree)
        m_tree->disconnect(this);
}

ListItem* ListView::ItemOf(QTreeWidgetItem* item) const
{
    for (const auto& i : m_items)
        if (i->m_item == item)
            return i.get();
    return nullptr;
}

// The row and its ListItem go in at the same position, so m_items keeps the order of the rows.
// Index and Remove count on that.
ListItem* ListView::Add(int index, const QString& key, const QString& text, const QString& icon,
                        const QString& smallIcon)
{
    if (!key.isEmpty() && Item(key))
        Fail(QStringLiteral("Key is not unique in collection"));
    if (index < 0 || index > Count() + 1)
        InvalidValue(*this, "ListItems index");
    const int pos = index == 0 ? Count() : index - 1;
    ProgrammaticChange guard(m_programmatic);
    auto* qi = new QTreeWidgetItem(QStringList{text});
    m_tree->insertTopLevelItem(pos, qi);
    auto item = std::unique_ptr<ListItem>(new ListItem(this, qi, key));
    ListItem* li = item.get();
    m_items.insert(m_items.begin() + pos, std::move(item));
    li->m_icon = icon;
    li->m_smallIcon = smallIcon;
    li->ApplyIcon();
    return li;
}

void ListView::Remove(int index)
{
    if (index < 1 || index > Count())
        InvalidValue(*this, "ListItems index");
    ProgrammaticChange guard(m_programmatic);
    auto it = m_items.begin() + (index - 1);
    // The record owns only itself, so the row is fetched first and deleted afterwards. Deleting a
    // row also takes it out of the tree.
    QTreeWidgetItem* qi = (*it)->m_item;
    m_items.erase(it);
    delete qi;
}

void ListView::Remove(const QString& key)
{
    ListItem* li = Item(key);
    if (!li)
        Fail(QStringLiteral("Element not found: %1").arg(key));
    Remove(li->Index());
}

void ListView::Clear()
{
    ProgrammaticChange guard(m_programmatic);
    m_items.clear();
    m_tree->clear();
}

ListItem* ListView::Item(int index) const
{
    return index >= 1 && index <= Count() ? m_items[size_t(index - 1)].get() : nullptr;
}

ListItem* ListView::Item(const QString& key) const
{
    for (const auto& i : m_items)
        if (!i->m_key.isEmpty() && i->m_key.compare(key, Qt::CaseInsensitive) == 0)
            return i.get();
    return nullptr;
}

ListItem* ListView::SelectedItem() const
{
    return ItemOf(m_tree->currentItem());
}

void ListView::SetSelectedItem(ListItem* item)
{
    ProgrammaticChange guard(m_programmatic);
    if (!item) {
        // The highlight and the current item are separate in Qt, and both have to be cleared for
        // an empty selection.
        m_tree->clearSelection();
        m_tree->setCurrentItem(nullptr);
        return;
    }
    m_tree->setCurrentItem(item->m_item);
    item->m_item->setSelected(true);
}

int ListView::AddColumn(const QString& text, double width)
{
    m_columns << text;
    // The column has to exist before its width can be set. The result counts from one, while Qt's
    // column is one less.
    m_tree->setColumnCount(std::max(1, int(m_columns.size())));
    m_tree->setHeaderLabels(m_columns);
    m_tree->setColumnWidth(int(m_columns.size()) - 1, TwipsToPixelsX(width));
    return int(m_columns.size());
}

void ListView::ClearColumns()
{
    m_columns.clear();
    // One column always remains, since column 0 holds the items' own text.
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QString()});
}

int ListView::ColumnCount() const
{
    return int(m_columns.size());
}

void ListView::SetView(int v)
{
    m_view = v;
    // Headers show only in the report view, and then only if they were not hidden on request. That
    // request is kept as a property on the widget and reads as false until it is set.
    m_tree->setHeaderHidden(v != lvwReport || m_tree->property("ui_hide_headers").toBool());
    // ApplyIcon chooses the small or large icon by m_view, so this must follow the assignment
    // above.
    for (const auto& i : m_items)
        i->ApplyIcon();
}

bool ListView::HideColumnHeaders() const
{
    return m_tree->property("ui_hide_headers").toBool();
}

void ListView::SetHideColumnHeaders(bool v)
{
    m_tree->setProperty("ui_hide_headers", v);
    // Runs the view's own header rule again instead of showing headers directly, so they stay
    // hidden outside the report view.
    SetView(m_view);
}

bool ListView::MultiSelect() const
{
    return m_tree->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::SetMultiSelect(bool v)
{
    m_tree->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::SetIcons(const ImageList* images)
{
    m_icons = images;
    for (const auto& i : m_items)
        i->ApplyIcon();
}

void ListView::SetSmallIcons(const ImageList* images)
{
    m_smallIcons = images;
    if (images && images->ImageWidth() > 0)
        m_tree->setIconSize(QSize(images->ImageWidth(), images->ImageHeight()));
    for (const auto& i : m_items)
        i->ApplyIcon();
}

void ListView::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    const auto& o = static_cast<const ListView&>(other);
    SetIcons(o.m_icons);
    SetSmallIcons(o.m_smallIcons);
    SetView(o.m_view);
}

int ListItem::Index() const
{
    for (int i = 0; i < m_list->Count(); ++i)
        if (m_list->m_items[size_t(i)].get() == this)
            return i + 1;
    return 0;
}

QString ListItem::Text() const
{
    return m_item->text(0);
}
void ListItem::SetText(const QString& v)
{
    m_item->setText(0, v);
}
QString ListItem::SubItem(int column) const
{
    return m_item->text(column);
}
void ListItem::SetSubItem(int column, const QString& v)
{
    // Column 0 is the item's text and belongs to SetText; sub-items start at 1.
    if (column < 1)
        return;
    m_item->setText(column, v);
}

void ListItem::ApplyIcon()
{
    // The report and list views show the small icons, the icon view the large ones.
    const bool large = m_list->m_view == lvwIcon;
    const ImageList* images = large ? m_list->m_icons : m_list->m_smallIcons;
    const QString& key = large ? m_icon : m_smallIcon;
    m_item->setIcon(0, images && !key.isEmpty() ? images->Icon(key) : QIcon());
}

void ListItem::SetIcon(const QString& keyOrIndex)
{
    m_icon = keyOrIndex;
    ApplyIcon();
}
void ListItem::SetSmallIcon(const QString& keyOrIndex)
{
    m_smallIcon = keyOrIndex;
    ApplyIcon();
}

// The colours are taken from the palette at the moment of the call and put on the columns the list
// has then.
void ListItem::SetGhosted(bool v)
{
    m_ghosted = v;
    const QPalette pal = m_list->m_tree->palette();
    const QBrush brush =
        v ? pal.brush(QPalette::Disabled, QPalette::Text) : pal.brush(QPalette::Active, QPalette::Text);
    for (int c = 0; c < m_list->m_tree->columnCount(); ++c)
        m_item->setForeground(c, brush);
}

bool ListItem::Selected() const
{
    return m_item->isSelected();
}

void ListItem::SetSelected(bool v)
{
    ProgrammaticChange guard(m_list->m_programmatic);
    // SelectedItem reads the current item, so in single selection the current item has to move
    // along. In multiple selection only the highlight changes, leaving the other selected items as
    // they are.
    if (v && !m_list->MultiSelect())
        m_list->m_tree->setCurrentItem(m_item);
    m_item->setSelected(v);
}

}  // namespace ui
