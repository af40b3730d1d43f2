// Component controls: image list, tree view, tab strip, progress bar, slider, up-down and
// the drop-down button, driven as the windows drive them.
#include "platform/draw/recording.h"
#include "platform/ui/components.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace {

// The format has no alpha, so the picture is opaque throughout, and transparency seen in a test
// can come only from the image list's mask colour.
QImage Solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The handlers write an event's name, then its key or value, into log, and tests compare the whole
// list, so an event that is extra, lacking or out of order fails. Tabs, pictures and toolbar
// buttons count from 1, drop-down items from 0.
class CompForm : public ui::Window {
public:
    CompForm() : ui::Window("CompForm")
    {
        Move(0, 0, 9000, 7000);
        Tree.Move(120, 120, 3500, 4000);
        Tree.NodeClick = [this](ui::TreeNode* n) { log << "NodeClick:" + n->Key(); };
        Tree.Expand = [this](ui::TreeNode* n) { log << "Expand:" + n->Key(); };
        Tree.Collapse = [this](ui::TreeNode* n) { log << "Collapse:" + n->Key(); };
        Tabs.Move(4000, 120, 4500, 400);
        Tabs.Click = [this] { log << "Tabs_Click:" + QString::number(Tabs.SelectedItem()); };
        Spin.Change = [this] { log << "Spin_Change:" + QString::number(Spin.Value()); };
        Spin.Move(4000, 1000, 255, 375);
        Drop.Move(4000, 1600, 1800, 375);
        Drop.Click = [this] { log << "Drop_Click"; };
        Drop.ItemClick = [this](int i, const QString& key) {
            log << QStringLiteral("Drop_ItemClick:%1,%2").arg(i).arg(key);
        };
        Slide.Move(4000, 2200, 3000, 450);
        Slide.Change = [this] { log << "Slide_Change:" + QString::number(Slide.Value()); };
        Progress.Move(4000, 2800, 3000, 300);
    }
    QStringList log;
    ui::ImageList Images{this, "Images"};
    ui::TreeView Tree{this, "Tree"};
    ui::TabStrip Tabs{this, "Tabs"};
    ui::UpDown Spin{this, "Spin"};
    ui::DropDownButton Drop{this, "Drop"};
    ui::Slider Slide{this, "Slide"};
    ui::ProgressBar Progress{this, "Progress"};
};

using Components = ShownWindowTest<CompForm>;

TEST_F(Components, ImageListKeysIndexesAndTransparentDrawing)
{
    ui::ImageList& il = form.Images;
    EXPECT_EQ(il.Add("red", Solid(16, 16, Qt::red)), 1);
    EXPECT_EQ(il.Add("blue", Solid(32, 32, Qt::blue)), 2);  // scaled to the list's size
    EXPECT_EQ(il.Picture("blue").size(), QSize(16, 16));
    // Keys are found without regard to case, and a key made of digits, such as "1", is read as an
    // index. An unknown key gives a null picture, not an error.
    EXPECT_EQ(il.IndexOf("BLUE"), 2);
    EXPECT_EQ(il.Picture("1").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(il.Picture("none").isNull());
    EXPECT_ANY_THROW(il.Add("red", Solid(16, 16, Qt::green)));
    // Once the list holds pictures its size is settled, so a new one is refused.
    EXPECT_ANY_THROW(il.SetImageSize(8, 8));

    QImage masked = Solid(16, 16, QColor(192, 192, 192));
    masked.setPixelColor(8, 8, Qt::black);
    il.Add("masked", masked);
    QImage target = Solid(20, 20, Qt::white);
    draw::DC dc(&target);
    draw::Recording rec;
    dc.SetRecording(&rec);
    // The last argument picks the style: with 1 the pixels of the mask colour are left out, with 0
    // they are drawn. No mask colour is set here, so 192, 192, 192 is the list's default. Picture
    // pixel 8 lands at 2 + 8 = 10. The transparent drawing goes first, as the opaque one covers
    // the corner.
    EXPECT_TRUE(il.Draw(dc, "masked", 2, 2, 1));
    EXPECT_EQ(target.pixelColor(2, 2), QColor(Qt::white));  // the mask colour shows through
    EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_TRUE(il.Draw(dc, "masked", 2, 2, 0));
    EXPECT_EQ(target.pixelColor(2, 2), QColor(192, 192, 192));
    EXPECT_EQ(rec.OfKind(draw::Prim::Picture).size(), 2u);
    EXPECT_FALSE(il.Draw(dc, "missing", 0, 0));
    il.Remove("red");
    // Removing an entry closes the gap: blue moves from 2 to 1.
    EXPECT_EQ(il.IndexOf("blue"), 1);
}

// An icon is kept with its picture; a change of the mask settings, or of what a key or an
// index names, gives the icon of that time.
TEST_F(Components, ImageListIconsFollowTheMaskAndTheKeys)
{
    ui::ImageList& il = form.Images;
    QImage grey = Solid(16, 16, QColor(192, 192, 192));
    grey.setPixelColor(8, 8, Qt::black);
    il.Add("first", Solid(16, 16, Qt::red));
    il.Add("grey", grey);
    // Reads the corner pixel, which is of the mask colour at first: alpha 0 means that the mask
    // took it out, 255 that it is drawn.
    auto alphaAt00 = [&](const QString& key) {
        return il.Icon(key).pixmap(16, 16).toImage().pixelColor(0, 0).alpha();
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int alpha;  // of the grey icon's corner
    };
    // The steps build on each other, so their order matters: each starts with the settings the one
    // before it left. The icon has to follow every change of the mask, and asking by key or by
    // index must give the same result.
    const std::vector<Step> steps = {
        {"masked", [] {}, 0},
        {"asked again", [] {}, 0},
        {"mask off", [&] { il.SetUseMaskColor(false); }, 255},
        {"mask on", [&] { il.SetUseMaskColor(true); }, 0},
        {"another mask colour", [&] { il.SetMaskColor(ui::RGB(255, 0, 0)); }, 255},
        {"its colour again", [&] { il.SetMaskColor(ui::RGB(192, 192, 192)); }, 0},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(alphaAt00("grey"), s.alpha) << s.what;
        EXPECT_EQ(alphaAt00("2"), s.alpha) << s.what;
    }
    EXPECT_EQ(il.Icon("first").pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::red));
    il.Remove("first");
    // Index 1 now names the grey picture.
    EXPECT_EQ(il.Icon("1").pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::black));
    EXPECT_TRUE(il.Icon("2").isNull());
    // The key is used again for another picture; an icon kept from the old "grey" would show the
    // wrong colour here.
    il.Clear();
    il.Add("grey", Solid(16, 16, Qt::blue));
    EXPECT_EQ(il.Icon("grey").pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(Components, TreeNodesGoWhereTheirRelativeSays)
{
    ui::TreeView& t = form.Tree;
    // The children of r grow from b to a b, then a b c, then first a b c, then first a b c last.
    // tvwPrevious and tvwNext place a node beside its relative, tvwFirst and tvwLast at the ends
    // of the relative's siblings, tvwChild one level below it. With a null relative the node goes
    // to the top level.
    t.AddRoot("r", "Root");
    t.Add("r", ui::tvwChild, "b", "B");
    t.Add("b", ui::tvwPrevious, "a", "A");
    t.Add("b", ui::tvwNext, "c", "C");
    t.Add("a", ui::tvwFirst, "first", "First");
    t.Add("a", ui::tvwLast, "last", "Last");
    t.Add(nullptr, ui::tvwFirst, "r0", "Root zero");
    t.Add("a", ui::tvwChild, "a1", "A one");
    ui::TreeNode* r = t.Node("r");
    QStringList order;
    for (ui::TreeNode* n = r->Child(); n; n = n->Next())
        order << n->Key();
    EXPECT_EQ(order, (QStringList{"first", "a", "b", "c", "last"}));
    EXPECT_EQ(t.Tree()->topLevelItem(0)->text(0), "Root zero");
    EXPECT_EQ(t.Node("a1")->Parent(), t.Node("a"));
    EXPECT_EQ(t.Node("a1")->Root(), r);
    EXPECT_EQ(t.Node("a1")->FullPath(), "Root\\A\\A one");
    EXPECT_EQ(t.Node("c")->Previous()->Key(), "b");
    EXPECT_EQ(t.Node("b")->FirstSibling()->Key(), "first");
    EXPECT_EQ(t.Node("b")->LastSibling()->Key(), "last");
    EXPECT_EQ(r->Children(), 5);
    EXPECT_EQ(t.Node("a")->Index(), 3);  // order of adding
    EXPECT_ANY_THROW(t.Add("r", ui::tvwChild, "a", "duplicate key"));
    EXPECT_ANY_THROW(t.Add("nowhere", ui::tvwChild, "x", "no relative"));

    t.Remove("a");  // and its child
    EXPECT_EQ(t.Node("a1"), nullptr);
    // Eight nodes were added, a takes a1 with it, and the two refused calls added none: 8 - 2 = 6.
    EXPECT_EQ(t.NodeCount(), 6);
    t.Clear();
    EXPECT_EQ(t.NodeCount(), 0);
    EXPECT_EQ(t.Node("r"), nullptr);
}

TEST_F(Components, TreeEventsSelectionAndHitTest)
{
    ui::TreeView& t = form.Tree;
    t.AddRoot("r", "Root");
    t.Add("r", ui::tvwChild, "k1", "Kid one");
    t.Add("r", ui::tvwChild, "k2", "Kid two");
    form.log.clear();
    t.Node("r")->SetExpanded(true);
    t.SetSelectedItem(t.Node("k1"));  // from code: no NodeClick
    EXPECT_EQ(t.SelectedItem(), t.Node("k1"));
    uitest::Pump();
    // The user clicks the second kid, then clicks it again.
    t.Tree()->doItemsLayout();
    const QRect r2 = t.Tree()->visualItemRect(t.Node("k2")->Item());
    ASSERT_FALSE(r2.isEmpty());
    // visualItemRect counts from the viewport, while HitTest and the mouse helpers take twips from
    // the corner of the control, so the point is first mapped to the tree and then converted.
    const QPoint inTree = t.Tree()->viewport()->mapTo(t.Tree(), r2.center());
    const double x = ui::PixelsToTwipsX(inTree.x()), y = ui::PixelsToTwipsY(inTree.y());
    EXPECT_EQ(t.HitTest(x, y), t.Node("k2"));
    // The tree is 4000 high, so 3900 lies near its foot, well below the three rows.
    EXPECT_EQ(t.HitTest(x, 3900), nullptr);
    uitest::ClickAt(t, x, y);
    uitest::Pump();
    uitest::ClickAt(t, x, y);
    t.Node("r")->SetExpanded(false);
    // Expanding from code raises Expand, but selecting from code raises nothing. The second click
    // is logged although the selection does not change, and collapsing the root leaves k2 selected
    // while it is hidden.
    EXPECT_EQ(form.log, (QStringList{"Expand:r", "NodeClick:k2", "NodeClick:k2", "Collapse:r"}));
    EXPECT_EQ(t.SelectedItem(), t.Node("k2"));
}

// A point on the row beside a short caption is on the node's row but not on its label.
TEST_F(Components, TreeLabelHitIsOnTheCaptionOnly)
{
    ui::TreeView& t = form.Tree;
    t.AddRoot("a", "A");
    t.Tree()->doItemsLayout();
    uitest::Pump();
    const QPointF onCaption = uitest::NodePoint(t, "a");
    EXPECT_EQ(t.LabelHitTest(onCaption.x(), onCaption.y()), t.Node("a"));
    // This is 150 twips, or 10 pixels, in from the right edge: HitTest accepts the whole row,
    // LabelHitTest the caption alone.
    const double beside = t.Width() - 150;
    EXPECT_EQ(t.HitTest(beside, onCaption.y()), t.Node("a"));
    EXPECT_EQ(t.LabelHitTest(beside, onCaption.y()), nullptr);
    EXPECT_EQ(t.LabelHitTest(onCaption.x(), 3900), nullptr);
}

TEST_F(Components, TreeLabelEditCanBeRefusedBeforeAndAfter)
{
    ui::TreeView& t = form.Tree;
    t.AddRoot("r", "Root");
    t.SetSelectedItem(t.Node("r"));
    int before = 0;
    t.BeforeLabelEdit = [&](int& cancel) { cancel = before; };
    // For "bad" the text is still put into upper case after cancel is set; the refusal wins and
    // the node keeps its old text.
    t.AfterLabelEdit = [&](int& cancel, QString& text) {
        if (text == "bad")
            cancel = 1;
        text = text.toUpper();
    };
    struct Case {
        int refuseBefore;
        QString typed;
        QString result;
    };
    // The cases run on the same node and in this order: the first changes its text, and the other
    // two must leave NEW NAME as it is.
    const std::vector<Case> cases = {
        {0, "new name", "NEW NAME"}, {0, "bad", "NEW NAME"}, {1, "other", "NEW NAME"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        before = c.refuseBefore;
        t.StartLabelEdit();
        auto* editor = t.Tree()->findChild<QLineEdit*>();
        if (c.refuseBefore) {
            // An editor from an earlier edit may still be a child of the tree, so a hidden one
            // counts the same as none.
            EXPECT_TRUE(editor == nullptr || !editor->isVisible());
        } else {
            ASSERT_NE(editor, nullptr);
            editor->setText(c.typed);
            // Return is the key that commits the edit; Pump then lets the rest of it finish before
            // the text is read.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
            QApplication::sendEvent(editor, &enter);
            uitest::Pump();
        }
        EXPECT_EQ(t.Node("r")->Text(), c.result);
    }
}

// A MouseDown handler may select the node under the pointer before the tree sees the press,
// as the main window's folder tree does: the click that selects a node still only selects
// it, and only a click on the node selected before opens its label.
TEST_F(Components, TreeLabelOpensOnlyOnAClickOnTheNodeSelectedBefore)
{
    ui::TreeView& t = form.Tree;
    t.AddRoot("a", "A");
    t.AddRoot("b", "B");
    t.SetSelectedItem(t.Node("a"));
    t.MouseDown = [&t](int, int, double x, double y) {
        if (ui::TreeNode* n = t.HitTest(x, y))
            t.SetSelectedItem(n);
    };
    int asked = 0;
    t.BeforeLabelEdit = [&asked](int&) { ++asked; };
    QTreeWidget* view = t.Tree();
    view->doItemsLayout();
    // The label opens once the time for a double click has gone by.
    const auto clickAndWait = [&](const char* key) {
        const QPoint at = view->viewport()->mapTo(view, view->visualItemRect(t.Node(key)->Item()).center());
        uitest::ClickAt(t, ui::PixelsToTwipsX(at.x()), ui::PixelsToTwipsY(at.y()));
        QElapsedTimer clock;
        clock.start();
        // The extra 200 ms leave room for the label to open after the interval, and processing
        // events in slices of 10 ms lets that happen during the wait.
        while (clock.elapsed() < QApplication::doubleClickInterval() + 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        auto* editor = view->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    };
    // Node a is selected at the start, so the first click on b only selects it. The second finds b
    // selected before the press and asks BeforeLabelEdit.
    EXPECT_FALSE(clickAndWait("b"));
    EXPECT_EQ(t.SelectedItem(), t.Node("b"));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(clickAndWait("b"));
    EXPECT_GE(asked, 1);
}

TEST_F(Components, TabStripClickFiresOnEveryChangeOfSelection)
{
    ui::TabStrip& tabs = form.Tabs;
    form.log.clear();
    // Position 0 appends, while a position from 1 up inserts there. Neither adding tabs nor the
    // shift of the selected tab from 1 to 2 raises Click.
    tabs.Add(0, "gen", "General");
    tabs.Add(0, "adv", "Advanced");
    tabs.Add(1, "zero", "Zero");  // in front: the selection moves along, still tab "gen"
    EXPECT_EQ(tabs.Key(1), "zero");
    EXPECT_EQ(tabs.Key(tabs.SelectedItem()), "gen");
    tabs.SetSelectedItem(3);
    tabs.SetSelectedItem(3);
    // The Qt bar counts from 0, so its index 0 is tab 1 in the log.
    tabs.Bar()->setCurrentIndex(0);  // the user picks the first tab
    tabs.SetTabTag(2, "t");
    EXPECT_EQ(tabs.TabTag(2), "t");
    EXPECT_EQ(tabs.IndexOf("ADV"), 3);
    EXPECT_EQ(form.log, (QStringList{"Tabs_Click:3", "Tabs_Click:1"}));
    EXPECT_ANY_THROW(tabs.SetSelectedItem(4));
}

TEST_F(Components, UpDownStepsClampsWrapsAndKeepsItsBuddy)
{
    ui::UpDown& s = form.Spin;
    ui::TextBox buddy{&form, "Buddy"};
    s.SetMin(0);
    s.SetMax(3);
    s.SetIncrement(2);
    s.SetBuddy(&buddy);
    struct Case {
        bool up, wrap;
        int expected;
    };
    // With a step of 2 and a range of 0 to 3, the value goes from 0 to 2, then to 4 cut down to 3,
    // then stays at 3. With wrap on, a step past the top lands on 0 with no remainder carried
    // over, and one below 0 lands on 3. With wrap off again, 3 goes down to 1.
    const std::vector<Case> cases = {{true, false, 2}, {true, false, 3}, {true, false, 3},
                                     {true, true, 0},  {false, true, 3}, {false, false, 1}};
    for (const Case& c : cases) {
        s.SetWrap(c.wrap);
        form.log.clear();
        (c.up ? s.UpButton() : s.DownButton())->click();
        EXPECT_EQ(s.Value(), c.expected);
        EXPECT_EQ(buddy.Text(), QString::number(c.expected));
    }
    form.log.clear();
    // The last step left the value at 1, so the first call is a change and the second is not.
    s.SetValue(2);
    s.SetValue(2);
    EXPECT_EQ(form.log, QStringList{"Spin_Change:2"});
}

TEST_F(Components, DropDownButtonItemsAndMainButton)
{
    ui::DropDownButton& d = form.Drop;
    d.SetCaption("New");
    d.AddItem("Record", "rec");
    // A separator takes an index like any other item, so Folder is item 2 and the count is 3.
    d.AddItem("-");
    d.AddItem("Folder", "fold");
    d.SetItemEnabled(2, false);
    EXPECT_EQ(d.ItemCount(), 3);
    form.log.clear();
    d.Button()->click();
    d.ChooseItem(0);
    d.ChooseItem(2);  // disabled
    EXPECT_EQ(form.log, (QStringList{"Drop_Click", "Drop_ItemClick:0,rec"}));
    EXPECT_EQ(d.ItemKey(2), "fold");
}

TEST_F(Components, ToolbarButtonsByKeyAndPositionWithTheirStyles)
{
    ui::Toolbar bar{&form, "EditorBar", 0};
    bar.Move(0, 5000, 6000, 500);
    form.Images.Add("addtext", Solid(16, 16, Qt::red));
    form.Images.Add("addnumb", Solid(16, 16, Qt::blue));
    bar.SetImageList(&form.Images);
    // Position 0 appends here too. The later insertion at position 1 pushes the others up by one,
    // so elma1 goes from 2 to 3.
    bar.Add(0, "elma0", "", ui::tbrButtonGroup, "addtext");
    bar.Add(0, "elma1", "", ui::tbrButtonGroup, "addnumb");
    bar.Add(0, "sep", "", ui::tbrSeparator);
    bar.Add(0, "lock", "Lock", ui::tbrCheck);
    bar.Add(1, "first", "First");
    EXPECT_EQ(bar.Count(), 5);
    EXPECT_EQ(bar.Button(1)->Key(), "first");
    EXPECT_EQ(bar.Button("ELMA1")->Index(), 3);
    EXPECT_EQ(bar.Button("none"), nullptr);
    EXPECT_ANY_THROW(bar.Add(0, "lock", "again"));
    bar.Button(2)->SetToolTipText("Text field");
    EXPECT_EQ(bar.Button("elma0")->ToolTipText(), "Text field");
    EXPECT_FALSE(bar.Button("elma0")->Action()->icon().isNull());
    form.Show();
    uitest::Pump();

    QStringList log;
    bar.ButtonClick = [&](ui::ToolbarButton* b) { log << b->Key() + ":" + QString::number(b->Value()); };
    // Pressing elma1 releases elma0 without an event for elma0. The check button goes to 1 and
    // back to 0, and the plain button reports 0.
    uitest::Click(*bar.Button("elma0"));
    uitest::Click(*bar.Button("elma1"));  // the group: elma0 goes up
    uitest::Click(*bar.Button("lock"));
    uitest::Click(*bar.Button("lock"));
    uitest::Click(*bar.Button("first"));
    bar.Button("lock")->SetValue(1);  // from code: no event
    bar.Button("first")->SetEnabled(false);
    uitest::Click(*bar.Button("first"));
    EXPECT_EQ(log, (QStringList{"elma0:1", "elma1:1", "lock:1", "lock:0", "first:0"}));
    EXPECT_EQ(bar.Button("elma0")->Value(), 0);
    EXPECT_EQ(bar.Button("lock")->Value(), 1);
    bar.Remove(1);
    EXPECT_EQ(bar.Button(1)->Key(), "elma0");
    uitest::CaptureTo(form, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/toolbar.png"));
}

TEST_F(Components, ListViewItemsKeysSelectionAndColumns)
{
    ui::ListView lv{&form, "ElPropList"};
    lv.Move(0, 5000, 4000, 1500);
    form.Images.Add("prop", Solid(16, 16, Qt::green));
    lv.SetIcons(&form.Images);
    lv.SetSmallIcons(&form.Images);
    for (const char* k : {"plan", "comm", "scal"})
        lv.Add(0, QString::fromLatin1(k), QString::fromLatin1(k).toUpper(), "prop", "prop");
    // Inserted at position 2, it makes the order plan, first2, comm, scal, so scal becomes item 4.
    lv.Add(2, "first2", "Second place");
    EXPECT_EQ(lv.Count(), 4);
    EXPECT_EQ(lv.Item(2)->Key(), "first2");
    EXPECT_EQ(lv.Item("SCAL")->Index(), 4);
    EXPECT_ANY_THROW(lv.Add(0, "plan", "again"));
    EXPECT_FALSE(lv.Item("plan")->Item()->icon(0).isNull());
    lv.Item("comm")->SetGhosted(true);
    EXPECT_TRUE(lv.Item("comm")->Ghosted());

    QStringList log;
    lv.ItemClick = [&](ui::ListItem* item) { log << "ItemClick:" + item->Key(); };
    lv.SetSelectedItem(lv.Item("plan"));  // from code: no event
    EXPECT_EQ(lv.SelectedItem(), lv.Item("plan"));
    form.Show();
    uitest::Pump();
    lv.Tree()->doItemsLayout();
    const QRect r = lv.Tree()->visualItemRect(lv.Item("scal")->Item());
    ASSERT_FALSE(r.isEmpty());
    const QPoint p = lv.Tree()->viewport()->mapTo(lv.Tree(), r.center());
    uitest::ClickAt(lv, ui::PixelsToTwipsX(p.x()), ui::PixelsToTwipsY(p.y()));
    EXPECT_EQ(log, QStringList{"ItemClick:scal"});
    EXPECT_EQ(lv.SelectedItem(), lv.Item("scal"));

    lv.SetView(ui::lvwReport);
    EXPECT_EQ(lv.AddColumn("Name", 1500), 1);
    EXPECT_EQ(lv.AddColumn("Size", 900), 2);
    lv.Item("plan")->SetSubItem(1, "12 KB");
    EXPECT_EQ(lv.Item("plan")->SubItem(1), "12 KB");
    // The list's column 1 is column 0 in Qt, and 1500 twips at 15 to the pixel are 100 pixels.
    EXPECT_EQ(lv.Tree()->columnWidth(0), 100);
    EXPECT_FALSE(lv.Tree()->isHeaderHidden());
    lv.Remove("first2");
    EXPECT_EQ(lv.Item(2)->Key(), "comm");
    lv.Clear();
    EXPECT_EQ(lv.Count(), 0);
}

TEST_F(Components, SliderAndProgressBar)
{
    form.log.clear();
    form.Slide.SetValue(7);
    form.Slide.SetValue(7);
    EXPECT_EQ(form.log, QStringList{"Slide_Change:7"});
    EXPECT_EQ(form.Slide.Max(), 10);
    form.Progress.SetMax(200);
    form.Progress.SetValue(50);
    // The Qt bar keeps a scale of its own, not the control's range: 50 out of 0 to 200 is 0.25,
    // which is 250 out of 1000.
    EXPECT_EQ(form.Progress.Bar()->value(), 250);  // a quarter of the bar
    EXPECT_ANY_THROW(form.Progress.SetValue(201));
    // Max is 200 at this point, so a minimum of 300 would turn the range round; it is refused just
    // like a value above Max.
    EXPECT_ANY_THROW(form.Progress.SetMin(300));
}

}  // namespace
