// One window with a control of every kind, driven through the helpers and captured to a
// PNG for a person to look at.
#include "platform/draw/recording.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// The constructor lays out the controls, gives them their first values and attaches handlers;
// Form_Load adds the images, the tree nodes and the drawing. Handlers append one line each to log,
// so the test can check both which events came and in what order.
class AllControlsForm : public ui::Window {
public:
    AllControlsForm() : ui::Window("AllControlsForm")
    {
        SetCaption("Every control");
        // Positions and sizes count 15 units to the pixel: 10500 x 7800 is the 700 x 520 that the
        // test expects of the grabbed picture.
        Move(0, 0, 10500, 7800);
        NameLab.Move(240, 240, 1500, 300);
        NameLab.SetCaption("&Name:");
        NameText.Move(1800, 200, 3000, 330);
        NameText.SetText("Jane Doe");
        NotesText.SetMultiLine(true);
        NotesText.SetScrollBars(2);
        NotesText.Move(1800, 650, 3000, 900);
        NotesText.SetText("First line\r\nSecond line");
        OkButt.Move(240, 1700, 1400, 420);
        OkButt.SetCaption("OK");
        OkButt.SetDefault(true);
        FlagCheck.Move(1800, 1750, 1600, 330);
        FlagCheck.SetCaption("Archived");
        FlagCheck.SetValue(1);
        KindFrame.Move(240, 2300, 4560, 1000);
        KindFrame.SetCaption("Kind");
        // Sharing a frame makes the two buttons one group: the test's click on OptA clears OptB,
        // which starts out chosen. Their positions are meant within the frame; at 200, 400 in the
        // window OptA would lie over NameLab.
        OptA.SetContainer(&KindFrame);
        OptB.SetContainer(&KindFrame);
        OptA.Move(200, 400, 1800, 330);
        OptB.Move(2200, 400, 1800, 330);
        OptA.SetCaption("Person");
        OptB.SetCaption("Company");
        OptB.SetValue(true);
        TypeCombo.Move(240, 3450, 2200, 330);
        TypeCombo.SetStyle(ui::vbComboDropdownList);
        for (const char* s : {"Letter", "Invoice", "Note"})
            TypeCombo.AddItem(QString::fromLatin1(s));
        // Indexes count from 0, so this chooses "Invoice". The test later picks index 2, a real
        // change of choice.
        TypeCombo.SetListIndex(1);
        ItemList.Move(2600, 3450, 2200, 1100);
        for (const char* s : {"Apples", "Bananas", "Cherries", "Dates"})
            ItemList.AddItem(QString::fromLatin1(s));
        ItemList.SetListIndex(2);
        HBar.Move(240, 4700, 4560, 255);
        HBar.SetMax(100);
        HBar.SetValue(30);
        VBar.Move(4900, 200, 255, 4755);
        Pic.Move(5400, 200, 4800, 2000);
        Pic.SetBackColor(ui::RGB(255, 255, 240));
        Pic.SetAutoRedraw(true);
        Logo.Move(9000, 2400, 1200, 600);
        Logo.SetStretch(true);
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(QColor(40, 90, 200));
        Logo.SetPicture(logo);
        Box.Move(5400, 2400, 1500, 600);
        Box.SetShape(ui::vbShapeRoundedRectangle);
        Box.SetFillStyle(0);
        Box.SetFillColor(ui::RGB(255, 200, 120));
        Ring.Move(7100, 2400, 1500, 600);
        Ring.SetShape(ui::vbShapeCircle);
        Ring.SetBorderWidth(2);
        Rule.SetPoints(5400, 3150, 10200, 3150);
        Rule.SetBorderColor(ui::RGB(200, 0, 0));
        Tree.Move(5400, 3300, 2400, 2300);
        Tabs.Move(7900, 3300, 2300, 400);
        Tabs.Add(0, "a", "General");
        Tabs.Add(0, "b", "More");
        Progress.Move(7900, 3800, 2300, 300);
        Progress.SetValue(60);
        Slide.Move(7900, 4200, 2300, 450);
        Slide.SetValue(4);
        Spin.Move(9900, 4750, 255, 375);
        SpinText.Move(7900, 4750, 1950, 375);
        Spin.SetMax(99);
        // The buddy is linked before the value is set, and the test expects to find that value as
        // the text "12" in SpinText.
        Spin.SetBuddy(&SpinText);
        Spin.SetValue(12);
        Drop.Move(7900, 5250, 2300, 400);
        Drop.SetCaption("New");
        Drop.AddItem("Record", "rec");
        SomeLabel(0).Move(240, 5200, 1400, 300);
        SomeLabel(0).SetCaption("Array 0");
        // One handler serves the whole array and is told the index of the label clicked. It is
        // attached before labels 1 and 2 are loaded, and the test's click on label 2 shows that it
        // reaches those too.
        SomeLabel.On(&ui::Control::Click, [this](int i) { log << "SomeLabel_Click:" + QString::number(i); });
        for (int i : {1, 2}) {
            ui::Label& l = SomeLabel.Load(i);
            // Label 0 exists from the array's construction, while the others must be loaded before
            // use. They go to x = 1740 and 3240, which leaves 100 units between labels 1400 wide.
            l.Move(240 + i * 1500, 5200, 1400, 300);
            l.SetCaption(QStringLiteral("Array %1").arg(i));
            l.SetVisible(true);
        }
        // These handlers are attached last, so the texts, values and list choices set above log
        // nothing through them.
        OkButt.Click = [this] { log << "OkButt_Click"; };
        NameText.Change = [this] { log << "NameText_Change"; };
        FlagCheck.Click = [this] { log << "FlagCheck_Click:" + QString::number(FlagCheck.Value()); };
        OptA.Click = [this] { log << "OptA_Click"; };
        ItemList.Click = [this] { log << "ItemList_Click:" + QString::number(ItemList.ListIndex()); };
        TypeCombo.Click = [this] { log << "TypeCombo_Click:" + QString::number(TypeCombo.ListIndex()); };
        mnuSave.Click = [this] { log << "mnuSave_Click"; };
    }

    void Form_Load() override
    {
        // Images go in before the nodes that name them by key.
        Images.Add("folder", Swatch(QColor(230, 180, 40)));
        Images.Add("doc", Swatch(QColor(60, 140, 220)));
        Tree.SetImageList(&Images);
        Tree.AddRoot("root", "All records", "folder");
        // A parent must be in the tree before a child is added under its key: "root" before "f1",
        // and "f1" before "d1".
        Tree.Add("root", ui::tvwChild, "f1", "Letters", "folder");
        Tree.Add("root", ui::tvwChild, "f2", "Invoices", "folder");
        Tree.Add("f1", ui::tvwChild, "d1", "To the bank", "doc");
        // With both levels open, the node "d1" can be seen in the captured picture as well.
        Tree.Node("root")->SetExpanded(true);
        Tree.Node("f1")->SetExpanded(true);
        Pic.Cls();
        Pic.Line(150, 150, 4400, 1700, ui::RGB(0, 0, 160), ui::LineBox);
        Pic.Line(300, 300, 1500, 900, ui::RGB(120, 200, 120), ui::LineBoxFilled);
        Pic.Circle(3000, 900, 500, ui::RGB(200, 0, 0));
        Pic.SetCurrentX(300);
        Pic.SetCurrentY(1100);
        Pic.Print("Drawn with Print");
    }

    static QImage Swatch(QColor c)
    {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(c);
        return img;
    }

    // Declared ahead of the controls, so it is built before them and destroyed after them. A
    // handler that runs while controls are being taken down still has a list to write to.
    QStringList log;
    // Members are built in this order and destroyed in reverse, so one whose address another
    // receives has to come first. That holds for mnuFile and its items, KindFrame and its option
    // buttons, Images and Tree, and SpinText and Spin.
    ui::Menu mnuFile{this, "mnuFile", "&File"};
    ui::Menu mnuSave{&mnuFile, "mnuSave", "&Save"};
    ui::Menu mnuSep{&mnuFile, "mnuSep", "-"};
    ui::Menu mnuExit{&mnuFile, "mnuExit", "E&xit"};
    ui::Menu mnuView{this, "mnuView", "&View"};
    ui::Label NameLab{this, "NameLab"};
    ui::TextBox NameText{this, "NameText"};
    ui::TextBox NotesText{this, "NotesText"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CheckBox FlagCheck{this, "FlagCheck"};
    ui::Frame KindFrame{this, "KindFrame"};
    ui::OptionButton OptA{this, "OptA"};
    ui::OptionButton OptB{this, "OptB"};
    ui::ComboBox TypeCombo{this, "TypeCombo"};
    ui::ListBox ItemList{this, "ItemList"};
    ui::HScrollBar HBar{this, "HBar"};
    ui::VScrollBar VBar{this, "VBar"};
    ui::PictureBox Pic{this, "Pic"};
    ui::Image Logo{this, "Logo"};
    ui::Shape Box{this, "Box"};
    ui::Shape Ring{this, "Ring"};
    ui::LineShape Rule{this, "Rule"};
    ui::TimerControl Clock{this, "Clock"};
    ui::ImageList Images{this, "Images"};
    ui::TreeView Tree{this, "Tree"};
    ui::TabStrip Tabs{this, "Tabs"};
    ui::ProgressBar Progress{this, "Progress"};
    ui::Slider Slide{this, "Slide"};
    ui::TextBox SpinText{this, "SpinText"};
    ui::UpDown Spin{this, "Spin"};
    ui::DropDownButton Drop{this, "Drop"};
    ui::ControlArray<ui::Label> SomeLabel{this, "SomeLabel", 0};
};

TEST(AllControls, DrivenAsAUserAndCapturedToAPicture)
{
    AllControlsForm& f = ui::Default<AllControlsForm>();
    f.Show();
    uitest::Pump();
    // Showing the window and handling its pending events may log something; clearing here leaves
    // just the effects of the steps below.
    f.log.clear();
    uitest::Type(f.NameText, "!");
    // The box starts at 1, so one click takes it to 0, the value in the expected log line.
    uitest::Click(f.FlagCheck);
    uitest::Click(f.OptA);
    uitest::ChooseItem(f.ItemList, 0);
    uitest::ChooseItem(f.TypeCombo, 2);
    uitest::Click(f.SomeLabel(2));
    uitest::PressKey(f.NameText, 13);  // Enter presses the default button
    uitest::Click(f.mnuSave);
    // The whole list is compared, so an extra or repeated line fails as surely as a missing one.
    // Typing one character must log one change, and Enter must log the button's click without
    // another change of the text.
    EXPECT_EQ(f.log,
              (QStringList{"NameText_Change", "FlagCheck_Click:0", "OptA_Click", "ItemList_Click:0",
                           "TypeCombo_Click:2", "SomeLabel_Click:2", "OkButt_Click", "mnuSave_Click"}));
    EXPECT_EQ(f.NameText.Text(), "Jane Doe!");
    EXPECT_FALSE(f.OptB.Value());
    EXPECT_EQ(f.SpinText.Text(), "12");
    // The point lies on the left edge of the blue box drawn in Form_Load, which runs from 150, 150
    // to 4400, 1700.
    EXPECT_EQ(f.Pic.Point(150, 600), ui::RGB(0, 0, 160));

    const QString path = uitest::Capture(f, "all_controls");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
    // A second picture is taken straight from the widget, so the size check does not depend on the
    // file that Capture wrote.
    const QImage shot = f.Widget()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(700, 520));
    // The form is the shared default instance, not a local of this test, so it would not go away
    // when the test returns. It is unloaded first, and then the state of the ui library is reset
    // for the tests that follow.
    EXPECT_TRUE(f.Unload());
    ui::ResetUiState();
}

}  // namespace
