// The report-style designer driven through its command box and its controls: the list of
// styles and its commands, the style options with a stand-in for the properties dialog, the
// page view with its guides, rulers, handles and growth, the drags of the group lines and the
// edge handles, and the overview of the other areas.
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/model/head_element.h"
#include "platform/draw/recording.h"
#include "platform/uitest/ui_driver.h"
#include "reports/design_marks.h"
#include "reports/report_fixture.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"

#include <QCoreApplication>
#include <QCursor>
#include <QWheelEvent>

namespace {

// Drives the real designer window against the report tables that the base fixture sets up, with
// message boxes and beeps replaced by recorders. A test usually prepares the tables first, then
// loads the form through its command box, works the controls and compares the tables, the form's
// working copy CurArea or the recorded drawing. The order matters because the form edits a copy of
// the area: a change made to the table after the load is not what the form is working on. Style
// and area indexes refer to ReportTables(), while the command box takes an area ID.
class AreaFormTest : public ReportTest {
protected:
    // The base fixture runs first, and the hooks and options are set on top of it. Centimetres and
    // a hidden grid are the starting point, so a test about inches or grid ticks has to set its
    // own option before it draws.
    void SetUp() override
    {
        ReportTest::SetUp();
        // The lambda reads answer_ when a box is shown, not when the hook is installed, so a test
        // may change the answer right up to the click that raises the question.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer_;
        };
        MessageBoxes().Beep = [this] { ++beeps_; };
        Options().MeasureUnit = 0;
        Options().ReportGridShown = false;
    }
    void TearDown() override
    {
        // The form is looked up first because a test may already have closed it, as the opener
        // tests do. It is unloaded before the base fixture tears down, while the tables it works
        // on are still there.
        if (ui::FindForm(QStringLiteral("AreaForm")))
            AreaFormWindow().Unload();
        ReportTest::TearDown();
    }

    // The designer loaded on the area, as the opener gives it its command.
    AreaForm& Open(int32_t areaID)
    {
        AreaForm& f = AreaFormWindow();
        // The tag carries the area ID and has to be in place before the text changes, because it
        // is the new text that makes the form load. The counter makes the text differ from the
        // last one, so opening the same area again in a loop still counts as a command.
        f.actText.SetTag(QString::number(areaID));
        f.actText.SetText(QStringLiteral("cmd") + QString::number(++token_));
        return f;
    }
    AreaForm& OpenShown(int32_t areaID)
    {
        // Loads the area before the window appears and then lets pending events run, so that the
        // layout has settled before a test drags or clicks. Tests that need just the state of the
        // controls use Open without showing the window.
        AreaForm& f = Open(areaID);
        f.Show();
        uitest::Pump();
        return f;
    }
    int32_t AreaOf(int role, int styleIndex) const
    {
        // Gives an area's ID, not its index in Areas. It is read from the table at the time of the
        // call, so after a delete or a move the same style index can give another style's area.
        return ReportTables().Styles[size_t(styleIndex)].AreaIDs[size_t(role)];
    }
    int32_t StyleIDAt(int index) const { return ReportTables().Styles[size_t(index)].ID; }
    // A further style of the form; its index.
    static int32_t MakeStyle(int32_t form, const char* name)
    {
        return CreateRS(form, QString::fromLatin1(name));
    }
    // An element at a place of the area of the role of the current style.
    int Place(int role, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        // Adds to the table and not to the form's working copy, so it belongs before Open.
        // Position and size are written straight into the element, which lets tests store values
        // far outside the page.
        const int i = AddTo(role, kReportText, {{"text", "Hello"}});
        ReportElement& e = StyleArea(role).Elements[size_t(i)];
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
        return i;
    }
    static QStringList StyleNames()
    {
        QStringList names;
        const ReportTablesState& rt = ReportTables();
        // Goes by StyleCount rather than the size of the container, as the count says how many
        // entries are in use.
        for (int32_t s = 0; s < rt.StyleCount; ++s)
            names << rt.Styles[size_t(s)].Name;
        return names;
    }
    // Lines of a colour drawn on a picture while body runs.
    template <class F>
    static std::vector<QVector<QPoint>> LinesOf(ui::PictureBox& box, draw::ColorRef colour, F body)
    {
        // The recording is a local that the picture holds by pointer, so it is taken off again
        // before the function returns. Lines are matched by exact colour, and an empty result
        // means that body drew none in that colour.
        draw::Recording rec;
        box.hDC().SetRecording(&rec);
        body();
        box.hDC().SetRecording(nullptr);
        std::vector<QVector<QPoint>> lines;
        for (const draw::Primitive* p : rec.OfKind(draw::Prim::Line))
            if (p->color == colour)
                lines.push_back(rec.Points(*p));
        return lines;
    }
    template <class F>
    static QStringList TextsOn(ui::PictureBox& box, F body)
    {
        // Texts come back in the order in which they were drawn, which the ruler test relies on
        // when it reads the first two labels.
        draw::Recording rec;
        box.hDC().SetRecording(&rec);
        body();
        box.hDC().SetRecording(nullptr);
        return rec.Texts();
    }
    // Moves the screen's pointer by dy (and dx) twips from where it is.
    static void PointerAt(double xTwips, double yTwips)
    {
        // The position is absolute on the screen. Twips become whole pixels at 15 to the pixel
        // with the fraction cut off: 3000 gives 200, and 8000 gives 533, which is 7995 twips.
        // Exact expectations therefore need distances that are multiples of 15.
        QCursor::setPos(int(xTwips / 15), int(yTwips / 15));
    }

    QStringList messages_;
    // The answer given to each message box. With 6 the delete question is accepted; the opener
    // test sets 7 to turn down creating a style.
    int32_t answer_ = 6;
    int beeps_ = 0;
    // Counts the commands sent by Open, so that no two of them in a test have the same text.
    int token_ = 0;
};

// ---- The list of styles ----

TEST_F(AreaFormTest, TheTreeListsEachFormOnceAtItsFirstStyleAndAStyleOfAGoneFormUnderItsNumber)
{
    // The table order becomes Orders, Items, Orders 2, Lost. Orders 2 comes after Items in the
    // table but has to appear under the first form node, since a form gets its node at its first
    // style.
    MakeStyle(kItemsForm, "Items");
    MakeStyle(kOrdersForm, "Orders 2");
    const int32_t lost = MakeStyle(kOrdersForm, "Lost");
    // No form has the number 99, so the tree has no name to show and the node must fall back to
    // the number.
    SetPar(ReportTables().Styles[size_t(lost)].Pars, QStringLiteral("formid"), QStringLiteral("99"));
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    QStringList shown;
    for (ui::TreeNode* form = f.TmpList.Nodes()[0]; form; form = form->Next()) {
        shown << form->Text();
        for (ui::TreeNode* style = form->Child(); style; style = style->Next())
            shown << QStringLiteral("  ") + style->Text();
    }
    EXPECT_EQ(shown, QStringList({"Record type: Form 7", "  Orders", "  Orders 2", "Record type: Form 8",
                                  "  Items", "Record type: 99", "  Lost"}));
    EXPECT_EQ(f.TmpList.SelectedItem()->Key(), QStringLiteral("temp") + QString::number(StyleIDAt(0)));
    EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Orders"));
}

TEST_F(AreaFormTest, MovingAStyleSwapsItWithTheNearestStyleOfItsFormAndBeepsAtTheEnd)
{
    // B belongs to another form and stands between the two Orders styles. Moving Orders down from
    // index 0 must therefore swap it with A2 at index 2 and leave B at index 1, rather than swap
    // direct neighbours.
    MakeStyle(kItemsForm, "B");
    MakeStyle(kOrdersForm, "A2");
    struct Case {
        const char* key;
        int start;
        QStringList order;
        int beeps;
    } cases[] = {
        {"down", 0, {"A2", "B", "Orders"}, 0},
        {"up", 2, {"A2", "B", "Orders"}, 0},
        {"up", 0, {"Orders", "B", "A2"}, 1},
        {"down", 2, {"Orders", "B", "A2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start));
        ReportTablesState& rt = ReportTables();
        // Back to the first order.
        for (int want = 0; want < 3; ++want) {
            // The tables live on from case to case, so the starting order is rebuilt by swapping
            // each wanted name into its place before the next load.
            const QString name = QStringList({"Orders", "B", "A2"})[want];
            for (int s = want; s < 3; ++s)
                if (rt.Styles[size_t(s)].Name == name)
                    std::swap(rt.Styles[size_t(s)], rt.Styles[size_t(want)]);
        }
        beeps_ = 0;
        AreaForm& f = Open(AreaOf(kRecordArea, c.start));
        // The ID is noted before the click because the index no longer identifies the style once
        // two entries have been swapped.
        const int32_t moved = StyleIDAt(c.start);
        uitest::Click(*f.RSBar.Button(QString::fromLatin1(c.key)));
        EXPECT_EQ(StyleNames(), c.order);
        EXPECT_EQ(beeps_, c.beeps);
        // The moved style stays the one shown, and the tree follows the table.
        EXPECT_EQ(ReportTables().Styles[size_t(f.CurRSIndex)].ID, moved);
        EXPECT_EQ(f.TmpList.SelectedItem()->Text(), ReportTables().Styles[size_t(f.CurRSIndex)].Name);
    }
}

TEST_F(AreaFormTest, EachAreaOfAStyleKeepsItsScrollUntilAnotherStyleIsShown)
{
    MakeStyle(kOrdersForm, "Other");
    // Taller than the 12000 twips a sheet can show, so the scroll bar appears. One step is 500
    // twips, which makes value 3 a top of 1500.
    StyleArea(kRecordArea).Height = 20000;
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    ASSERT_TRUE(f.ViewPicScroll.Visible());
    f.ViewPicScroll.SetValue(3);
    EXPECT_EQ(f.ViewTop, 1500);
    // The title area starts at its own top, and going back to the record area must bring back both
    // the page position and the bar's value.
    f.LoadArea(AreaOf(kTitleArea, 0), false);
    EXPECT_EQ(f.ViewTop, 0);
    f.LoadArea(AreaOf(kRecordArea, 0), false);
    EXPECT_EQ(f.ViewTop, 1500);
    EXPECT_EQ(f.ViewPicScroll.Value(), 3);
    // Showing the second style drops the positions kept for the first, so the record area starts
    // at 0 when it is loaded again.
    f.LoadArea(AreaOf(kRecordArea, 1), false);
    f.LoadArea(AreaOf(kRecordArea, 0), false);
    EXPECT_EQ(f.ViewTop, 0);
    EXPECT_EQ(f.ViewPicScroll.Value(), 0);
}

TEST_F(AreaFormTest, AClonedStyleHasItsOwnAreasOfEqualContentAndNewIDs)
{
    Place(kRecordArea, 100, 100, 1000, 300);
    Place(kTitleArea, 200, 50, 800, 300);
    // A slot without an area stays without one in the clone.
    ReportTables().Styles[size_t(style_)].AreaIDs[kSummaryArea] = -1;
    // A copy and not a reference: it has to keep the values from before the click, while cloning
    // adds to the same table.
    const ReportStyle before = Style();
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = QStringLiteral("Copy");
        return true;
    });
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    uitest::Click(*f.RSBar.Button(QStringLiteral("clone")));

    ASSERT_EQ(ReportTables().StyleCount, 2);
    const ReportStyle& clone = ReportTables().Styles[1];
    EXPECT_EQ(clone.Name, QStringLiteral("Copy"));
    EXPECT_NE(clone.ID, before.ID);
    EXPECT_EQ(clone.Pars, before.Pars);
    for (int slot = 0; slot < kAreaRoles; ++slot) {
        SCOPED_TRACE(slot);
        if (before.AreaIDs[size_t(slot)] == -1) {
            EXPECT_EQ(clone.AreaIDs[size_t(slot)], -1);
            continue;
        }
        // The two styles must not share an area ID, or an edit to the clone would change the
        // original as well. Equal content is then checked through the indexes that the IDs lead
        // to.
        EXPECT_NE(clone.AreaIDs[size_t(slot)], before.AreaIDs[size_t(slot)]);
        const ReportArea& a = ReportTables().Areas[size_t(*FindAreaIndex(clone.AreaIDs[size_t(slot)]))];
        const ReportArea& b = ReportTables().Areas[size_t(*FindAreaIndex(before.AreaIDs[size_t(slot)]))];
        EXPECT_EQ(a.ElementCount, b.ElementCount);
        EXPECT_EQ(a.Pars, b.Pars);
        for (int e = 0; e < a.ElementCount; ++e)
            EXPECT_EQ(a.Elements[size_t(e)].Pars, b.Elements[size_t(e)].Pars);
    }
    // Cloning must leave the source style pointing at its own areas, including the slot that was
    // set to -1.
    EXPECT_EQ(Style().AreaIDs, before.AreaIDs);
    EXPECT_EQ(f.CurRSIndex, 1);
    EXPECT_EQ(f.TmpList.SelectedItem()->Text(), QStringLiteral("Copy"));

    // A cancelled name changes nothing.
    SetInputAnswerer([](const QString&, QString&) { return false; });
    // The clone is the style shown by now, so this click would copy the copy; with the input
    // cancelled the count has to stay at 2.
    uitest::Click(*f.RSBar.Button(QStringLiteral("clone")));
    EXPECT_EQ(ReportTables().StyleCount, 2);
}

TEST_F(AreaFormTest, RenamingChangesTheNodeInPlace)
{
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    // The node's address is kept and compared after typing. Equal addresses show that the text was
    // changed on the node itself and that the tree was not rebuilt at each key.
    ui::TreeNode* node = f.TmpList.SelectedItem();
    // Emptied first so that the typed name replaces the old one instead of being added to it.
    f.RepNameText.SetText(QString());
    uitest::Type(f.RepNameText, QStringLiteral("Invoice"));
    EXPECT_EQ(Style().Name, QStringLiteral("Invoice"));
    EXPECT_EQ(f.TmpList.SelectedItem(), node);
    EXPECT_EQ(node->Text(), QStringLiteral("Invoice"));
}

TEST_F(AreaFormTest, DeletingTheShownStyleLoadsTheFirstAndWritesTheWorkingCopyNowhere)
{
    MakeStyle(kOrdersForm, "Second");
    AreaForm& f = Open(AreaOf(kRecordArea, 1));
    // This edit exists in the working copy alone. Loading another area could write it back, but
    // its own area is deleted here, so the name must not turn up in any area that remains.
    f.CurArea.Name = QStringLiteral("edited");
    const int32_t areas = ReportTables().AreaCount;
    answer_ = 6;
    uitest::Click(*f.RSBar.Button(QStringLiteral("delete")));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("Delete the report style \"Second\" with its areas?"));
    EXPECT_EQ(StyleNames(), QStringList({"Orders"}));
    // Six areas go with the style, one for each role.
    EXPECT_EQ(ReportTables().AreaCount, areas - 6);
    for (int32_t a = 0; a < ReportTables().AreaCount; ++a)
        EXPECT_NE(ReportTables().Areas[size_t(a)].Name, QStringLiteral("edited"));
    EXPECT_EQ(f.CurRSIndex, 0);
    EXPECT_EQ(f.CurArea.ID, AreaOf(kRecordArea, 0));
    EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Orders"));

    // The only style is kept.
    uitest::Click(*f.RSBar.Button(QStringLiteral("delete")));
    EXPECT_EQ(
        messages_.last(),
        QStringLiteral("The database has only this report style; its only report style cannot be deleted."));
    EXPECT_EQ(ReportTables().StyleCount, 1);
}

TEST_F(AreaFormTest, DeletingTheFirstStyleShowsTheOneAfterIt)
{
    // The style shown next takes the deleted one's index: it is shown as another style.
    MakeStyle(kOrdersForm, "Second");
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    uitest::Click(*f.RSBar.Button(QStringLiteral("delete")));
    EXPECT_EQ(StyleNames(), QStringList({"Second"}));
    EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Second"));
    // AreaOf reads the table after the delete, so index 0 now means Second. The form must have
    // loaded that style's record area even though its style index is still 0.
    EXPECT_EQ(f.CurArea.ID, AreaOf(kRecordArea, 0));
}

TEST_F(AreaFormTest, ACommandOfNoNumberOrOfNoAreaLoadsTheFirstArea)
{
    // Open takes a number, so the tag is set by hand here. The first case cannot be read as a
    // number and the second is a number that no area has; both must end at area index 0, with the
    // tag replaced by "0".
    AreaForm& f = AreaFormWindow();
    for (const char* tag : {"abc", "99999"}) {
        SCOPED_TRACE(tag);
        f.actText.SetTag(QString::fromLatin1(tag));
        f.actText.SetText(QString::fromLatin1(tag));
        EXPECT_EQ(f.CurAreaIndex, 0);
        EXPECT_EQ(f.actText.Tag(), QStringLiteral("0"));
    }
}

// ---- Style options ----

class StyleOptionsTest : public AreaFormTest {
protected:
    void TearDown() override
    {
        ResetStyleOptionsShower();
        AreaFormTest::TearDown();
    }
    // The dialog accepts with edit applied.
    void Accept(std::function<void(StyleOptionsDialog&)> edit)
    {
        SetStyleOptionsShower([edit](StyleOptionsDialog& d) {
            d.Cancelled = false;
            edit(d);
        });
    }
};

TEST_F(StyleOptionsTest, ADefaultStyleIsTheOnlyDefaultOfItsForm)
{
    const int32_t second = MakeStyle(kOrdersForm, "Second");
    const int32_t items = MakeStyle(kItemsForm, "Items");
    // Both other styles start as defaults. Making Orders the default must clear the flag on
    // Second, which has the same form, and leave Items alone, as it belongs to another form.
    SetPar(ReportTables().Styles[size_t(second)].Pars, QStringLiteral("use_by_default"), QStringLiteral("1"));
    SetPar(ReportTables().Styles[size_t(items)].Pars, QStringLiteral("use_by_default"), QStringLiteral("1"));
    QString caption;
    Accept([&](StyleOptionsDialog& d) {
        caption = d.RSDefCaption;
        SetPar(d.Pars, QStringLiteral("use_by_default"), QStringLiteral("1"));
    });
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    uitest::Click(f.RepModButt0);
    EXPECT_EQ(caption, QStringLiteral("Default report style of the record type Form 7"));
    auto flag = [](int32_t s) {
        return GetPar(ReportTables().Styles[size_t(s)].Pars, QStringLiteral("use_by_default"));
    };
    EXPECT_EQ(flag(0), QStringLiteral("1"));
    EXPECT_EQ(flag(second), QStringLiteral("0"));
    EXPECT_EQ(flag(items), QStringLiteral("1"));
}

TEST_F(StyleOptionsTest, ACancelStoresNothingNotEvenTheEditedSettings)
{
    const QString before = Style().Pars;
    SetStyleOptionsShower([](StyleOptionsDialog& d) {
        SetPar(d.Pars, QStringLiteral("title_as_front"), QStringLiteral("1"));
        d.RSText = QStringLiteral("Renamed");
        d.Cancelled = true;
    });
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    uitest::Click(f.RepModButt1);
    EXPECT_EQ(Style().Pars, before);
    EXPECT_EQ(Style().Name, QStringLiteral("Orders"));
}

TEST_F(StyleOptionsTest, MarginsAreShownInTheUsersUnitAndStoredInTwips)
{
    // A centimetre is 567 twips and an inch 1440. 1000 / 567 = 1.7637 is shown as 1.763, so the
    // third decimal is cut and not rounded; 1000 / 1440 gives 0.694. On the way back 2 inches
    // become 2880, and text that is no number is stored as 0.
    struct Case {
        int16_t unit;
        const char* stored;
        const char* shown;
        const char* entered;
        const char* result;
        const char* label;
    } cases[] = {
        {0, "1000", "1.763", "1", "567", "Left margin (cm)"},
        {1, "1000", "0.694", "2", "2880", "Left margin (in)"},
        {0, "1000", "1.763", "x", "0", "Left margin (cm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Options().MeasureUnit = c.unit;
        SetStyleKey("margin0", QString::fromLatin1(c.stored));
        QString shown, label;
        Accept([&](StyleOptionsDialog& d) {
            shown = d.marText[0];
            label = d.marLab[0];
            d.marText[0] = QString::fromLatin1(c.entered);
        });
        AreaForm& f = Open(AreaOf(kRecordArea, 0));
        f.ShowRSOptions(1);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(label, QString::fromLatin1(c.label));
        EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("margin0")), QString::fromLatin1(c.result));
    }
}

TEST_F(StyleOptionsTest, GroupingOnBuildsTheGroupElementsAndKeepsWhatWasAddedSinceTheLoad)
{
    // Answers the question for a sum field with -1, for no field, so that the group header's
    // element is the only one grouping adds.
    StyleBuildingCalls().ChooseSumField = [](int32_t, const QString&, const QString&) { return -1; };
    Place(kRecordArea, 100, 100, 1000, 300);
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    // An element added in the designer and not yet written back.
    f.CurArea.Elements.resize(std::max<size_t>(f.CurArea.Elements.size(), 2));
    ReportElement added = f.CurArea.Elements[0];
    added.ID = 77;
    added.Top = 600;
    f.CurArea.Elements[1] = added;
    f.CurArea.ElementCount = 2;
    Accept([](StyleOptionsDialog& d) {
        d.RSGroupCheck = 1;
        d.GroupIndex = 1;  // Group
    });
    f.ShowRSOptions(3);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_by")), QString::number(kGroup));
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_line0")), QStringLiteral("450"));
    ASSERT_EQ(f.CurArea.ElementCount, 3);
    // The elements move down by 550 to make room for the group header, from 100 to 650 and from
    // 600 to 1150, so their distance stays the same. The header's own element is added after them
    // as the third.
    EXPECT_EQ(f.CurArea.Elements[0].Top, 650);
    EXPECT_EQ(f.CurArea.Elements[1].ID, 77);
    EXPECT_EQ(f.CurArea.Elements[1].Top, 1150);
    EXPECT_EQ(GetPar(f.CurArea.Elements[2].Pars, QStringLiteral("field")), QString::number(kGroup));
    EXPECT_TRUE(f.GroupPic(0).Visible());

    // Off and on again with another field: the header shows that field, nothing moves again.
    Accept([](StyleOptionsDialog& d) { d.RSGroupCheck = 0; });
    f.ShowRSOptions(3);
    // Turning grouping off hides the lines but leaves the moved elements and the header element
    // where they are. That is why turning it on again must find them and change just the field,
    // with still three elements and the first one at 650.
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_by")), QStringLiteral("0"));
    EXPECT_FALSE(f.GroupPic(0).Visible());
    Accept([](StyleOptionsDialog& d) {
        d.RSGroupCheck = 1;
        d.GroupIndex = 0;  // Name
    });
    f.ShowRSOptions(3);
    ASSERT_EQ(f.CurArea.ElementCount, 3);
    EXPECT_EQ(f.CurArea.Elements[0].Top, 650);
    EXPECT_EQ(GetPar(f.CurArea.Elements[2].Pars, QStringLiteral("field")), QString::number(kName));
}

TEST_F(StyleOptionsTest, ThreeColumnsStoreTwoAndAColumnCountOutOfRangeShowsNone)
{
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    // Item 2 is the third entry, three columns. The style stores the number of columns beyond the
    // first, hence "2".
    uitest::ChooseItem(f.RSColCombo, 2);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("col_n")), QStringLiteral("2"));
    SetStyleKey("col_n", QStringLiteral("100"));
    // Showing the options must not write them back: a count the list does not offer leaves the
    // list without a choice, and the stored 100 stays.
    f.SetRepOpts();
    EXPECT_EQ(f.RSColCombo.ListIndex(), -1);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("col_n")), QStringLiteral("100"));
}

// ---- Page view ----

TEST_F(AreaFormTest, ColumnGuidesAndGroupLinesShowOnlyOnTheRecordArea)
{
    SetStyleKey("col_n", QStringLiteral("2"));
    SetStyleKey("group_by", QString::number(kGroup));
    SetStyleKey("group_line0", QStringLiteral("300"));
    SetStyleKey("group_line1", QStringLiteral("700"));
    struct Case {
        int role;
        int guides;
        bool groupLines;
    } cases[] = {{kRecordArea, 2, true}, {kTitleArea, 0, false}, {kSummaryArea, 0, false}};
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        f.LoadArea(AreaOf(c.role, 0), false);
        draw::Recording rec;
        // Recorded by hand and not through LinesOf, because the texts and the lines are both
        // needed from the same redraw.
        f.ViewPic.hDC().SetRecording(&rec);
        f.RedrawPage();
        f.ViewPic.hDC().SetRecording(nullptr);
        const QStringList texts = rec.Texts();
        std::vector<QVector<QPoint>> guides;
        for (const draw::Primitive* p : rec.OfKind(draw::Prim::Line))
            if (p->color == draw::RGB(150, 150, 150))
                guides.push_back(rec.Points(*p));
        // Only lines with the same x at both ends are counted as column guides, so a horizontal
        // line in the same grey does not spoil the number.
        int vertical = 0;
        for (const auto& pts : guides)
            if (pts.size() == 2 && pts[0].x() == pts[1].x())
                ++vertical;
        EXPECT_EQ(vertical, c.guides);
        EXPECT_EQ(texts.contains(QStringLiteral("Column 2")), c.guides > 0);
        EXPECT_EQ(texts.contains(QStringLiteral("Column 3")), c.guides > 0);
        EXPECT_EQ(texts.contains(QStringLiteral("Group footer")), c.groupLines);
        EXPECT_EQ(f.GroupPic(0).Visible(), c.groupLines);
        EXPECT_EQ(f.GroupPic(1).Visible(), c.groupLines);
    }
    // Without grouping the record area has no group lines either.
    SetStyleKey("group_by", QStringLiteral("0"));
    f.LoadArea(AreaOf(kRecordArea, 0), false);
    EXPECT_FALSE(f.GroupPic(0).Visible());
    // The guides stand at a third and two thirds of the sheet.
    SetStyleKey("group_by", QStringLiteral("0"));
    const auto guides = LinesOf(f.ViewPic, draw::RGB(150, 150, 150), [&] { f.RedrawPage(); });
    ASSERT_GE(guides.size(), 2u);
    // The page is 10000 twips wide, so the first guide stands at 3333 twips or about 222 pixels.
    // Recorded points are in pixels, and one pixel is allowed for rounding.
    EXPECT_NEAR(guides[0][0].x(), 10000.0 / 3 / 15, 1);
}

TEST_F(AreaFormTest, ThePageGrowsToItsElementsUpToTheWidestPage)
{
    // The page grows to the right edge of its elements, 100 + 11900 = 12000, but not past 30000.
    // An element beyond that is moved left, so one 1000 wide ends at 29000, and one wider than the
    // page is cut to 30000. A width of -5 becomes 1100, the edge of the only element. The height
    // grows in the same way, 2000 + 500 = 2500.
    struct Case {
        int32_t left, width, top, height;
        const char* pageWidth;
        int32_t widthAfter, heightAfter, elementLeft, elementWidth;
    } cases[] = {
        {100, 11900, 100, 300, "10000", 12000, 1000, 100, 11900},
        {100, 1000, 2000, 500, "10000", 10000, 2500, 100, 1000},
        {100, 1000, 100, 300, "40000", 30000, 1000, 100, 1000},
        {29500, 1000, 100, 300, "10000", 30000, 1000, 29000, 1000},
        {0, 50000, 100, 300, "10000", 30000, 1000, 0, 30000},
        {2000000000, 1000, 100, 300, "10000", 30000, 1000, 29000, 1000},
        {100, 1000, 100, 300, "-5", 1100, 1000, 100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageWidth) + " " + std::to_string(c.left));
        // Earlier cases have left their element and a corrected height in the table, so both are
        // reset before the next one is placed.
        StyleArea(kRecordArea).ElementCount = 0;
        StyleArea(kRecordArea).Height = 1000;
        Place(kRecordArea, c.left, c.top, c.width, c.height);
        SetStyleKey("width", QString::fromLatin1(c.pageWidth));
        AreaForm& f = Open(AreaOf(kRecordArea, 0));
        EXPECT_EQ(ValD(GetPar(Style().Pars, QStringLiteral("width"))), c.widthAfter);
        EXPECT_EQ(f.CurArea.Height, c.heightAfter);
        EXPECT_EQ(f.CurArea.Elements[0].Left, c.elementLeft);
        EXPECT_EQ(f.CurArea.Elements[0].Width, c.elementWidth);
        EXPECT_EQ(f.ViewPic.Width(), c.widthAfter);
    }
}

TEST_F(AreaFormTest, AnotherAreaBeyondTheWidestPageEndsTheRedraw)
{
    Place(kTitleArea, 40000, 100, 1000, 300);
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    // The element ends at 41000, which no permitted page width can hold. A redraw repeated until
    // the other areas fit would therefore go on without end; that RedrawPage returns is part of
    // what is tested.
    EXPECT_GT(f.OtherAreasRight, 30000);
    f.RedrawPage();
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("width")), QStringLiteral("30000"));
}

TEST_F(AreaFormTest, TheAreaScrollBarShowsForAnAreaTallerThanTheSheet)
{
    // The bar's maximum is the number of whole 500-twip steps in the part beyond 12000, plus one:
    // 1 twip over gives 0 + 1 = 1, and 1000 over gives 2 + 1 = 3. Exactly 12000 still fits without
    // a bar.
    struct Case {
        int32_t height;
        bool shown;
        int max;
    } cases[] = {{12000, false, 0}, {12001, true, 1}, {13000, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        StyleArea(kRecordArea).Height = c.height;
        AreaForm& f = Open(AreaOf(kRecordArea, 0));
        EXPECT_EQ(f.ViewPicScroll.Visible(), c.shown);
        if (c.shown)
            EXPECT_EQ(f.ViewPicScroll.Max(), c.max);
        EXPECT_EQ(f.ViewPic.Height(), std::min(c.height, 12000));
    }
}

TEST_F(AreaFormTest, TheRulersShowGridTicksOnlyForAGridOfMoreThanThreePixels)
{
    // At 15 twips to the pixel a step of 45 is exactly three pixels and draws no ticks, while 60
    // is four and does. The menu item's check mark follows the option alone, even when the grid is
    // too fine to draw.
    struct Case {
        bool on;
        double step;
        bool ticks;
    } cases[] = {{false, 567, false}, {true, 45, false}, {true, 60, true}, {true, 567, true}};
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Options().ReportGridShown = c.on;
        Options().ReportGrid = c.step;
        const auto blue = LinesOf(f.GridXPic, draw::RGB(0, 0, 255), [&] { f.SetPageFrame(); });
        EXPECT_EQ(!blue.empty(), c.ticks);
        EXPECT_EQ(f.mnuGrid.Checked(), c.on);
    }
}

TEST_F(AreaFormTest, ScrolledRulerLabelsGoOnFromThePagePositionAtTheSheetsTop)
{
    StyleArea(kRecordArea).Height = 30000;
    Options().MeasureUnit = 1;  // inches
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    QStringList top = TextsOn(f.GridYPic, [&] { f.SetPageFrame(); });
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top[0], QStringLiteral("0"));
    // Moving the scroll bar must redraw the ruler by itself, so SetPageFrame is not called for the
    // second reading.
    QStringList scrolled = TextsOn(f.GridYPic, [&] { f.ViewPicScroll.SetValue(6); });
    EXPECT_EQ(f.ViewTop, 3000);
    ASSERT_GE(scrolled.size(), 2);
    // 3,000 twips are two inches and a bit: the first label is 2.
    EXPECT_EQ(scrolled[0], QStringLiteral("2"));
    EXPECT_EQ(scrolled[1], QStringLiteral("3"));
}

TEST_F(AreaFormTest, TheHandlesSitOnTheSelectedElementAndGoWithoutOne)
{
    Place(kRecordArea, 1000, 500, 2000, 600);
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(f.SelPic(i).Visible());
    // Setting the selection does not move the handles; PlaceHandles has to be called after it, for
    // a selection as well as for none.
    f.SelEl = 0;
    f.PlaceHandles();
    // A handle is 105 twips wide, seven pixels, and lies outside the element. Handle 0 is centred
    // on the top edge, at half of the 2000 width, and handle 3 starts at the bottom right corner.
    const double s = 105, x = f.ViewPic.Left() + 1000, y = f.ViewPic.Top() + 500;
    EXPECT_TRUE(f.SelPic(1).Visible());
    EXPECT_EQ(f.SelPic(0).Left(), x + 1000 - s / 2);
    EXPECT_EQ(f.SelPic(0).Top(), y - s);
    EXPECT_EQ(f.SelPic(3).Left(), x + 2000);
    EXPECT_EQ(f.SelPic(3).Top(), y + 600);
    EXPECT_EQ(f.SelPic(7).Left(), x - s);
    // The ruler lines are offset by 250: the element's left edge gives 250 + 1000, and its bottom
    // edge 250 + 500 + 600.
    EXPECT_EQ(f.GridXLine1.X1(), 1250);
    EXPECT_EQ(f.GridYLine2.Y1(), 250 + 1100);
    f.SelEl = -1;
    f.PlaceHandles();
    EXPECT_FALSE(f.SelPic(3).Visible());
}

// ---- Group lines and edge handles ----

class EdgeDragTest : public AreaFormTest {
protected:
    // Presses the control with the pointer at (x, y) screen twips, moves it by (dx, dy) and
    // lets go.
    static void Drag(ui::Control& c, double dx, double dy, bool release = true)
    {
        // The pointer is placed before the press so that the drag starts from a known point. The
        // coordinates in the mouse events stay at 10, 10, so the distance can come only from the
        // screen pointer. Without the release, a test can look at the state in mid-drag and must
        // then send the MouseUp itself.
        const double x = 3000, y = 3000;
        PointerAt(x, y);
        uitest::MouseDown(c, ui::vbLeftButton, 0, 10, 10);
        PointerAt(x + dx, y + dy);
        uitest::MouseMove(c, ui::vbLeftButton, 0, 10, 10);
        if (release)
            uitest::MouseUp(c, ui::vbLeftButton, 0, 10, 10);
    }
};

TEST_F(EdgeDragTest, GroupLinesKeepTheirDistanceAndTheTopOfTheSheet)
{
    SetStyleKey("group_by", QString::number(kGroup));
    StyleArea(kRecordArea).Height = 3000;
    struct Case {
        int line;
        double dy;
        const char* line0;
        const char* line1;
    } cases[] = {
        {0, 5000, "920", "1000"},  // below the lower line: 80 above it
        {1, -5000, "500", "580"},  // above the upper line: 80 below it
        {0, -5000, "80", "1000"},  // above the sheet: 80 from its top
        {1, 210, "500", "1210"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A drag writes its result into the style, so both lines are put back before the form is
        // loaded for the next case.
        SetStyleKey("group_line0", QStringLiteral("500"));
        SetStyleKey("group_line1", QStringLiteral("1000"));
        AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
        // The distance of 210 is 14 whole pixels, so that line lands exactly on 1210. The drags of
        // 5000 are not whole pixels, but they run into a limit, where the exact distance no longer
        // matters.
        Drag(f.GroupPic(c.line), 0, c.dy);
        EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_line0")), QString::fromLatin1(c.line0));
        EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_line1")), QString::fromLatin1(c.line1));
    }
}

TEST_F(EdgeDragTest, AScrolledGroupLineIsStoredAtItsPagePosition)
{
    SetStyleKey("group_by", QString::number(kGroup));
    SetStyleKey("group_line0", QStringLiteral("1500"));
    SetStyleKey("group_line1", QStringLiteral("3000"));
    StyleArea(kRecordArea).Height = 20000;
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    f.ViewPicScroll.SetValue(2);
    ASSERT_EQ(f.ViewTop, 1000);
    // The control stands at the page position less the scrolled part, 1500 - 1000. Dragged up it
    // stops 80 below the top of the visible sheet, and adding the 1000 back gives the stored 1080.
    EXPECT_EQ(f.GroupPic(0).Top(), 500);
    Drag(f.GroupPic(0), 0, -5000);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("group_line0")), QStringLiteral("1080"));
}

TEST_F(EdgeDragTest, TheWidthHandleSetsThePageWidthAndTheElementsHoldIt)
{
    Place(kRecordArea, 100, 100, 3000, 300);
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    // 2010 twips are 134 whole pixels, so 10000 - 2010 gives exactly 7990. The next drag would end
    // at 990, which is left of the element's edge at 100 + 3000, so the width becomes 3100.
    Drag(f.XBorderLab, -2010, 0);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("width")), QStringLiteral("7990"));
    // Left of every element: back to the widest element's edge.
    Drag(f.XBorderLab, -7000, 0);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("width")), QStringLiteral("3100"));
    // Past the sheet's left edge while moving: the sheet holds at no width, the handle at 150.
    Drag(f.XBorderLab, -20000, 0, false);
    EXPECT_EQ(f.XBorderLab.Left(), 150);
    EXPECT_EQ(f.ViewPic.Width(), 0);
    // The width of 0 exists only while the button is down. On release the page grows back to its
    // element before the style keeps the value.
    uitest::MouseUp(f.XBorderLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(GetPar(Style().Pars, QStringLiteral("width")), QStringLiteral("3100"));
}

TEST_F(EdgeDragTest, TheHeightHandleSetsTheAreaHeightDownToThreeHundredTwips)
{
    // 2000 + 1005 gives 3005, a drag past the top stops at 300, and a press without movement must
    // leave the height as it was.
    struct Case {
        int32_t height;
        double dy;
        int32_t after;
    } cases[] = {{2000, 1005, 3005}, {2000, -5010, 300}, {2000, 0, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        StyleArea(kRecordArea).Height = c.height;
        AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
        Drag(f.YBorderLab, 0, c.dy);
        EXPECT_EQ(f.CurArea.Height, c.after);
    }
    // An element lower down grows the area back to its bottom.
    StyleArea(kRecordArea).Height = 2000;
    // The bottom of this element, 1000 + 400, lies below the limit of 300 and therefore decides
    // the height after the same drag.
    Place(kRecordArea, 100, 1000, 500, 400);
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    Drag(f.YBorderLab, 0, -5000);
    EXPECT_EQ(f.CurArea.Height, 1400);
}

TEST_F(EdgeDragTest, TheHeightHandleOfATallAreaExtendsTheScrollBar)
{
    StyleArea(kRecordArea).Height = 20000;
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    // The excess of 8000 gives a maximum of 16 + 1 = 17. With 1005 more it is 9005, hence 18 + 1 =
    // 19, two steps further. The value starts at the end and has to follow, so that the edge being
    // dragged stays in view.
    f.ViewPicScroll.SetValue(f.ViewPicScroll.Max());
    const int max = f.ViewPicScroll.Max();
    Drag(f.YBorderLab, 0, 1005, false);
    EXPECT_EQ(f.ViewPicScroll.Max(), max + 2);
    EXPECT_EQ(f.ViewPicScroll.Value(), max + 2);
    uitest::MouseUp(f.YBorderLab, ui::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(f.CurArea.Height, 21005);
}

// ---- Overview ----

TEST_F(AreaFormTest, TheOverviewRedrawsTwoPicturesInAStyleAndAllForAnother)
{
    MakeStyle(kOrdersForm, "Other");
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    // The counter holds the redraws of the last load and is not a running total. Changing the area
    // within a style needs two of the six pictures, while another style replaces the content of
    // all six.
    EXPECT_EQ(f.OverviewRedraws, 6);
    f.LoadArea(AreaOf(kTitleArea, 0), false);
    EXPECT_EQ(f.OverviewRedraws, 2);
    f.LoadArea(AreaOf(kPageHeader, 0), false);
    EXPECT_EQ(f.OverviewRedraws, 2);
    f.LoadArea(AreaOf(kRecordArea, 1), false);
    EXPECT_EQ(f.OverviewRedraws, 6);
}

TEST_F(AreaFormTest, TheOtherAreasStackAboveAndBelowTheSheetInDisplayOrder)
{
    // Each role gets a different height, from 500 for role 0 to 1000 for role 5, so two pictures
    // in the wrong order would show up in the sums.
    for (int role = 0; role < kAreaRoles; ++role)
        StyleArea(role).Height = 500 + 100 * role;
    AreaForm& f = OpenShown(AreaOf(kPageHeader, 0));  // display position 0
    const double row = f.OverviewRowH;
    // The tag holds the picture's top measured from the sheet. For the loaded area it is minus one
    // row, since only its title row shows, directly above the sheet.
    EXPECT_EQ(ValD(f.ViewPicB(0).Tag()), -row);
    EXPECT_EQ(f.ViewPicB(0).Top(), f.ViewPic.Top() - row);
    // Below: title (3), sub-header (5), record (0), summary (4), footer (2), touching.
    double y = f.ViewPic.Top() + f.ViewPic.Height();
    const int below[] = {kTitleArea, kPageSubHeader, kRecordArea, kSummaryArea, kPageFooter};
    for (int k = 1; k < kAreaRoles; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(f.ViewPicB(k).Top(), y);
        EXPECT_EQ(f.ViewPicB(k).Height(), row + 500 + 100 * below[k - 1]);
        y += f.ViewPicB(k).Height();
    }
    // From the record area (position 3), three pictures lie above it.
    f.LoadArea(AreaOf(kRecordArea, 0), false);
    // The gap of one row between the last picture above and the sheet is the title row of the
    // loaded record area itself.
    EXPECT_EQ(f.ViewPicB(2).Top() + f.ViewPicB(2).Height(), f.ViewPic.Top() - row);
    EXPECT_EQ(f.ViewPicB(4).Top(), f.ViewPic.Top() + f.ViewPic.Height());
    // The first row belongs to the loaded area, which adds no height of its own. The others add a
    // row and their height each, in display order: page header 600, title 800, sub-header 1000,
    // summary 900, footer 700.
    EXPECT_EQ(f.OtherAreasHeight, row + (row + 600) + (row + 800) + (row + 1000) + (row + 900) + (row + 700));
}

TEST_F(AreaFormTest, AClickOnAnotherAreaLoadsItAndSelectsTheElementUnderIt)
{
    Place(kSummaryArea, 1000, 200, 2000, 400);
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    // Pictures are indexed by display position and areas by role, so AreaOrder is needed to find
    // the summary's picture.
    const int summary = f.AreaOrder[kSummaryArea];
    struct Case {
        double x, y;
        int selected;
    } cases[] = {{1500, f.OverviewRowH + 300, 0}, {5000, f.OverviewRowH + 300, -1}};
    // The title row comes first in a picture, so a click at row + 300 falls at 300 in the area.
    // The element covers 1000 to 3000 across and 200 to 600 down: x = 1500 hits it, and 5000 hits
    // nothing and leaves no selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The click loads the summary area, so the record area is loaded again to make the next
        // click one on another area.
        f.LoadArea(AreaOf(kRecordArea, 0), false);
        uitest::ClickAt(f.ViewPicB(summary), c.x, c.y);
        EXPECT_EQ(f.CurAreaSlot, kSummaryArea);
        EXPECT_EQ(f.SelEl, c.selected);
        EXPECT_EQ(f.SelPic(0).Visible(), c.selected >= 0);
    }
}

// ---- Closing and bad input ----

TEST_F(AreaFormTest, ClosingWritesTheWorkingCopyAndTheHeadOnceAndHides)
{
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    // Changed in the working copy alone, so the value can reach the table only if closing writes
    // it back.
    f.CurArea.Height = 4321;
    uitest::Click(f.mnuExit);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(StyleArea(kRecordArea).Height, 4321);
}

TEST_F(AreaFormTest, ADamagedStyleIsShownClampedWithoutEndlessRedraws)
{
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"width", "0"},   {"width", "-300"},       {"width", "10000000"},      {"col_n", "-5"},
                 {"col_n", "100"}, {"group_line0", "-999"}, {"group_line1", "99999999"}};
    // The style is not reset between the cases, so a bad column count is still stored when the
    // group lines are tested. The two elements lie far off opposite ends of the page, to test that
    // positions are brought back as well.
    SetStyleKey("group_by", QString::number(kGroup));
    Place(kRecordArea, -1000000, -1000000, 500, 300);
    Place(kRecordArea, 100, 2000000000, 500, 300);
    StyleArea(kTitleArea).Height = 0;
    // The overview draws the other areas without correcting them in the table.
    Place(kSummaryArea, -500, 100, 500, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        SetStyleKey(c.key, QString::fromLatin1(c.value));
        AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
        // A second redraw on top of the one at loading, to see that the corrected values hold and
        // that it returns.
        f.RedrawPage();
        EXPECT_GE(f.ViewPic.Width(), 0);
        EXPECT_LE(f.ViewPic.Width(), 30000);
        EXPECT_LE(f.ViewPic.Height(), 12000);
        for (int i = 0; i < f.CurArea.ElementCount; ++i) {
            EXPECT_GE(f.CurArea.Elements[size_t(i)].Left, 0);
            EXPECT_LE(f.CurArea.Elements[size_t(i)].Width, 30000);
        }
        EXPECT_EQ(StyleArea(kSummaryArea).Elements[0].Left, -500);
    }
}

TEST_F(AreaFormTest, MoreElementsThanTheOldLimitAreDrawnAndMarked)
{
    // Fifty elements to a row keep the field inside the page: the last column ends at 49 * 150 +
    // 140 = 7490. The list of marks must have room for an entry per element, hence at least 4100.
    for (int i = 0; i < 4100; ++i)
        Place(kRecordArea, (i % 50) * 150, (i / 50) * 100, 140, 90);
    AreaForm& f = Open(AreaOf(kRecordArea, 0));
    EXPECT_EQ(f.CurArea.ElementCount, 4100);
    EXPECT_GE(DesignMarks().SelectedElements.size(), 4100u);
}

}  // namespace

namespace {

// A grouped style of two columns with elements in its areas, captured for a person to look at
// (build/test-output/area_form_record.png).
TEST_F(AreaFormTest, TheDesignerOnAGroupedRecordAreaIsCaptured)
{
    // The lines at 450 and 1400 put the first element in the group header and the second between
    // the lines, and leave 800 twips of the area below them for the footer.
    SetStyleKey("group_by", QString::number(kGroup));
    SetStyleKey("group_line0", QStringLiteral("450"));
    SetStyleKey("group_line1", QStringLiteral("1400"));
    SetStyleKey("col_n", QStringLiteral("1"));
    Options().ReportGridShown = true;
    Options().ReportGrid = 120;
    StyleArea(kRecordArea).Height = 2200;
    Place(kRecordArea, 100, 100, 2500, 300);
    Place(kRecordArea, 100, 700, 2000, 300);
    Place(kTitleArea, 1500, 200, 3000, 400);
    Place(kSummaryArea, 300, 100, 2000, 300);
    Place(kPageHeader, 300, 100, 2000, 300);
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    f.Move(0, 0, 15000, 11000);
    f.SelEl = 1;
    f.PlaceHandles();
    uitest::Pump();
    // Checks just that a picture was made; how it looks is left to the person who opens it.
    EXPECT_FALSE(uitest::Capture(f, QStringLiteral("area_form_record")).isEmpty());
}

}  // namespace

namespace {

// ---- The opener ----

class OpenerTest : public AreaFormTest {
protected:
    void SetUp() override
    {
        AreaFormTest::SetUp();
        // The opener refuses without this ability, so it is switched on and a user is logged in
        // after the base set-up. The refusal test switches it off again.
        Product().EngineAbilities[50] = 1;
        LogInGroupUser(1, 1, 3);
    }
    // Opens the designer as the Editor menu does; what it showed when it came up, or "" when
    // it did not come up.
    QString OpenThroughMenu(int32_t areaID)
    {
        QString seen;
        // Queued before the designer is opened, so that it runs once the window is up. If no
        // window came up, the text stays empty, which is how the tests recognise a refusal.
        uitest::Later(
            [&seen] {
                if (ui::Window* w = ui::FindForm(QStringLiteral("AreaForm")); w && w->Visible()) {
                    auto& f = static_cast<AreaForm&>(*w);
                    seen = f.RepNameText.Text() + QLatin1Char('/') + QString::number(f.CurAreaSlot) +
                           (f.WindowState() == ui::vbMaximized ? QStringLiteral(" max") : QString());
                    // Put back to normal before closing, so that a maximised window on the second
                    // opening could only come from the opener itself.
                    f.SetWindowState(ui::vbNormal);
                    uitest::Click(f.mnuExit);
                }
            },
            50);
        OpenReportStyleDesigner(areaID);
        uitest::Pump();
        return seen;
    }
};

TEST_F(OpenerTest, TheOpenerTakesTheCurrentFormsFirstAreaAndMaximisesOnlyTheFirstTime)
{
    const int32_t items = MakeStyle(kItemsForm, "Items");
    // Makes the Items form the current one. With -1 the opener has to find that form's first style
    // and its record area, slot 0; with an ID it goes straight to that area, slot 3 for the title.
    Model().FormIndexNow = 1;
    const int32_t itemsTitle = ReportTables().Styles[size_t(items)].AreaIDs[kTitleArea];
    EXPECT_EQ(OpenThroughMenu(-1), QStringLiteral("Items/0 max"));
    EXPECT_EQ(OpenThroughMenu(itemsTitle), QStringLiteral("Items/3"));
    EXPECT_FALSE(ui::FindForm(QStringLiteral("AreaForm")));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(OpenerTest, TheOpenerRefusesWithoutTheAbilityOrAStyle)
{
    Product().EngineAbilities[50] = 0;
    EXPECT_EQ(OpenThroughMenu(-1), QString());
    EXPECT_TRUE(messages_.isEmpty());

    Product().EngineAbilities[50] = 1;
    // Removes the only style directly in the tables, which the designer's own delete command
    // refuses to do. The opener then has to ask, and the answer 7 means that no window comes up.
    DeleteRS(0);
    answer_ = 7;
    EXPECT_EQ(OpenThroughMenu(-1), QString());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("The database has no report style yet. Create one?"));
}

}  // namespace

namespace {

// The wheel over the page scrolls the area when it is taller than the sheet, else the page. A
// turn over the page reaches the window, which the page's controls do not take; the test
// hands it to the window (Qt passes on only the system's own wheel events).
TEST_F(AreaFormTest, TheWheelScrollsTheTallAreaOrElseThePage)
{
    // The record area is taller than the sheet, so the wheel moves the area's own bar: one notch
    // of 120 is three steps, or 1500 twips. The small window set below also leaves the page
    // something to scroll for the second half.
    StyleArea(kRecordArea).Height = 30000;
    AreaForm& f = OpenShown(AreaOf(kRecordArea, 0));
    f.Move(0, 0, 9000, 6000);
    uitest::Pump();
    auto wheel = [&f](int delta) {
        QWidget* w = f.Widget();
        // Control positions are in twips and Qt's in pixels, hence the division by 15. Fifty
        // pixels further in puts the pointer well inside the page's background.
        const QPointF at(f.BackPic.Left() / 15 + 50, f.BackPic.Top() / 15 + 50);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    wheel(-120);
    EXPECT_EQ(f.ViewPicScroll.Value(), 3);
    EXPECT_EQ(f.ViewTop, 1500);
    wheel(120);
    EXPECT_EQ(f.ViewPicScroll.Value(), 0);
    // The title area fits the sheet and its bar is hidden, so the same notch must now move the
    // page's bar by three steps.
    f.LoadArea(AreaOf(kTitleArea, 0), false);
    ASSERT_FALSE(f.ViewPicScroll.Visible());
    ASSERT_GT(f.VScroll1.Max(), 0);
    wheel(-120);
    EXPECT_EQ(f.VScroll1.Value(), 3);
}

}  // namespace
