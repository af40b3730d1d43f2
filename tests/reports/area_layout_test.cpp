// One area laid out for one record: growth, alignment, group bands, pieces of a split record
// and absolute positions, checked by where the elements' backgrounds land on a paper page
// (2 twips a pixel, so every even position is exact).
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "reports/area_layout.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "report_page_fixture.h"

#include <map>

namespace {

using draw::Prim;

class AreaLayoutTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        area_.ID = 5;
        // The area is the record area of the style being run.
        ReportRun().CurrentStyle.AreaIDs[kRecordArea] = area_.ID;
    }
    // A text element at left, top, width × height with a background of its own colour, so
    // that each element's box can be told apart; its index.
    int Add(int32_t left, int32_t top, int32_t width = 400, int32_t height = 200, int16_t kind = 0,
            std::initializer_list<std::pair<const char*, QString>> keys = {})
    {
        const int i = area_.ElementCount++;
        AddElement(area_, i);
        ReportElement& e = area_.Elements[std::size_t(i)];
        e.Kind = kind;
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
        SetPar(e.Pars, QStringLiteral("bkcol"), QString::number(i + 1));
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QLatin1String(k), v);
        return i;
    }
    int32_t Id(int index) const { return area_.Elements[std::size_t(index)].ID; }
    AreaExtent Draw(bool design = false, bool measureOnly = false, int32_t bandMode = 0, double x = 0,
                    double y = 0)
    {
        if (!page_)
            Page(true, 20000, 40000);
        return DrawArea(*page_, area_, x, y, values_, design, measureOnly, bandMode);
    }
    // Where element index was drawn (twips of its background's top left), none when it was not.
    std::map<int, QPoint> Drawn() const
    {
        std::map<int, QPoint> at;
        for (const draw::Primitive* p : Of(Prim::Rectangle))
            at[int(p->fill) - 1] = QPoint(p->rect.left() * 2, p->rect.top() * 2);
        return at;
    }
    QPoint At(int index) const
    {
        const auto at = Drawn();
        const auto it = at.find(index);
        return it == at.end() ? QPoint(-1, -1) : it->second;
    }
    void GroupLines(int gl0, int gl1)
    {
        SetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("group_line0"), QString::number(gl0));
        SetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("group_line1"), QString::number(gl1));
    }

    ReportArea area_;
    std::vector<QString> values_;
};

TEST_F(AreaLayoutTest, AnAreaWithoutElementsMeasuresNothingAndDrawsNothing)
{
    EXPECT_EQ(Draw(), AreaExtent());
    EXPECT_TRUE(rec_.Items().empty());
    // An area that counts more elements than it holds is not drawn either.
    Add(0, 0);
    area_.ElementCount = int16_t(area_.Elements.size() + 1);
    EXPECT_EQ(Draw(), AreaExtent());
    EXPECT_TRUE(rec_.Items().empty());
}

TEST_F(AreaLayoutTest, ANegativePositionIsDrawnAtZeroAndStaysZero)
{
    const int i = Add(-200, 300);
    Draw(false, false, 0, 1000, 2000);
    EXPECT_EQ(At(i), QPoint(1000, 2300));
    EXPECT_EQ(area_.Elements[std::size_t(i)].Left, 0);
}

TEST_F(AreaLayoutTest, AnElementAlignedBelowAGrowingOneKeepsItsGap)
{
    ReportText().RowHeight = 300;
    const int a = Add(0, 0, 2000, 500, 2, {{"vary", QStringLiteral("1")}});
    const int b = Add(0, 600, 2000, 200, 0, {{"aligny", QString::number(Id(a))}});
    values_ = {QStringLiteral("1\r\n2\r\n3\r\n4\r\n5")};
    const AreaExtent extent = Draw();
    EXPECT_EQ(At(b), QPoint(0, 1600));
    EXPECT_EQ(extent, (AreaExtent{2000, 1800}));
    // The caller's area keeps its keys and its design geometry.
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(b)].Pars, QStringLiteral("aligny")), QString::number(Id(a)));
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(a)].Pars, QStringLiteral("vary")), QStringLiteral("1"));
    EXPECT_EQ(area_.Elements[std::size_t(a)].Height, 500);
    // The work copy has the keys taken out as they were applied.
    EXPECT_EQ(AreaLayout().WorkArea.Elements[std::size_t(a)].Height, 1500);
    EXPECT_TRUE(
        GetPar(AreaLayout().WorkArea.Elements[std::size_t(b)].Pars, QStringLiteral("aligny")).isEmpty());
}

TEST_F(AreaLayoutTest, AChainOfAlignmentsIsResolvedFromItsEnd)
{
    // C -> B -> A, C first in the area so that it is met before its references.
    const int c = Add(0, 0, 300);
    const int b = Add(0, 400, 500);
    const int a = Add(1000, 800, 1000, 200, 2, {{"varx", QStringLiteral("1")}});
    SetPar(area_.Elements[std::size_t(c)].Pars, QStringLiteral("alignx"), QString::number(Id(b)));
    SetPar(area_.Elements[std::size_t(b)].Pars, QStringLiteral("alignx"), QString::number(Id(a)));
    area_.Elements[std::size_t(b)].Left = 2100;  // 100 after A's right edge
    area_.Elements[std::size_t(c)].Left = 2800;  // 200 after B's right edge
    values_ = {QStringLiteral("abc")};           // A grows to 300 wide
    Draw();
    EXPECT_EQ(At(a), QPoint(1000, 800));
    EXPECT_EQ(At(b), QPoint(1400, 400));
    EXPECT_EQ(At(c), QPoint(2100, 0));
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(c)].Pars, QStringLiteral("alignx")), QString::number(Id(b)));
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(b)].Pars, QStringLiteral("alignx")), QString::number(Id(a)));
}

TEST_F(AreaLayoutTest, AnAlignmentNamingNoElementOfTheAreaIsNoReference)
{
    // Element 0 lies far to the right: a missing reference taken as element 0 would move b.
    Add(5000, 0, 1000);
    const int b =
        Add(700, 400, 300, 200, 0, {{"alignx", QStringLiteral("999")}, {"aligny", QStringLiteral("998")}});
    Draw();
    EXPECT_EQ(At(b), QPoint(700, 400));
}

TEST_F(AreaLayoutTest, ACircleOfAlignmentsEndsAtTheDesignPositionOfTheElementMetAgain)
{
    const int a = Add(0, 0, 1000);
    const int b = Add(1500, 400, 500);
    SetPar(area_.Elements[std::size_t(a)].Pars, QStringLiteral("alignx"), QString::number(Id(b)));
    SetPar(area_.Elements[std::size_t(b)].Pars, QStringLiteral("alignx"), QString::number(Id(a)));
    const int self = Add(3000, 800, 400);
    SetPar(area_.Elements[std::size_t(self)].Pars, QStringLiteral("alignx"), QString::number(Id(self)));
    Draw();
    // B placed from A's design position: 0 + 1000 + (1500 - 0 - 1000) = 1500; A from B:
    // 1500 + 500 + (0 - 1500 - 500) = 0.
    EXPECT_EQ(At(a), QPoint(0, 0));
    EXPECT_EQ(At(b), QPoint(1500, 400));
    EXPECT_EQ(At(self), QPoint(3000, 800));
}

TEST_F(AreaLayoutTest, BandModesChooseTheGroupBandsOfTheRecordArea)
{
    GroupLines(1000, 3000);
    const int header = Add(0, 500);
    const int middle = Add(0, 2000);
    const int footer = Add(0, 3500);
    struct Case {
        int32_t mode;
        QPoint header, middle, footer;
    };
    const QPoint none(-1, -1);
    for (const Case& c :
         {Case{4, none, QPoint(0, 1000), QPoint(0, 2500)}, Case{2, QPoint(0, 500), QPoint(0, 2000), none},
          Case{6, QPoint(0, 500), QPoint(0, 2000), QPoint(0, 3500)}, Case{1, none, QPoint(0, 1000), none},
          Case{0, QPoint(0, 500), QPoint(0, 2000), QPoint(0, 3500)}}) {
        rec_.Clear();
        Draw(false, false, c.mode);
        EXPECT_EQ(At(header), c.header) << c.mode;
        EXPECT_EQ(At(middle), c.middle) << c.mode;
        EXPECT_EQ(At(footer), c.footer) << c.mode;
    }
}

TEST_F(AreaLayoutTest, WithoutAHeaderBandEveryElementMovesUpByTheFirstGroupLine)
{
    GroupLines(1000, 3000);
    const int a = Add(0, 1200);
    const int b = Add(0, 3600);
    const AreaExtent extent = Draw(false, false, 0);
    EXPECT_EQ(At(a), QPoint(0, 200));
    EXPECT_EQ(At(b), QPoint(0, 2600));
    EXPECT_EQ(extent.Bottom, 2800);
    // In the designer the area is drawn as designed.
    rec_.Clear();
    Draw(true, false, 0);
    EXPECT_EQ(At(a), QPoint(0, 1200));
}

TEST_F(AreaLayoutTest, GroupsOnlyLeavesOutTheMiddleBandOfTheRecordArea)
{
    GroupLines(1000, 3000);
    Renderer().GroupsOnly = true;
    const int header = Add(0, 500);
    const int middle = Add(0, 2000);
    const int footer = Add(0, 3500);
    Draw(false, false, 0);
    EXPECT_EQ(At(header), QPoint(0, 500));
    EXPECT_EQ(At(middle), QPoint(-1, -1));
    EXPECT_EQ(At(footer), QPoint(0, 1500));
}

TEST_F(AreaLayoutTest, OtherAreasDrawEveryElementInPlace)
{
    // A page header of a grouped style: group lines, band modes and GroupsOnly are the record
    // area's; here every element keeps its place.
    GroupLines(1000, 3000);
    Renderer().GroupsOnly = true;
    ReportRun().CurrentStyle.AreaIDs[kRecordArea] = area_.ID + 1;
    const int header = Add(0, 500);
    const int middle = Add(0, 2000);
    const int footer = Add(0, 3500);
    for (const int32_t mode : {0, 4}) {
        rec_.Clear();
        Draw(false, false, mode);
        EXPECT_EQ(At(header), QPoint(0, 500)) << mode;
        EXPECT_EQ(At(middle), QPoint(0, 2000)) << mode;
        EXPECT_EQ(At(footer), QPoint(0, 3500)) << mode;
    }
}

TEST_F(AreaLayoutTest, APieceOfASplitRecordIsShiftedUpByThePiecesBefore)
{
    Page(true, 20000, 40000);
    RendererState& r = Renderer();
    r.PageClipOn = true;
    r.PieceIndex = 2;
    r.BodyTop = 0;
    r.FooterTop = 10000;
    r.BodyHeight = 10000;
    const int i = Add(0, 25000);
    const AreaExtent extent = Draw();
    EXPECT_EQ(At(i), QPoint(0, 5600));
    // The extent is the record's whole height, not the piece's.
    EXPECT_EQ(extent.Bottom, 25200);
}

TEST_F(AreaLayoutTest, AnAbsolutePositionIsOnThePageButNotInTheDesigner)
{
    const int i = Add(100, 100, 400, 200, 0,
                      {{"absolutepos", QStringLiteral("1")},
                       {"absoluteposx", QStringLiteral("6000")},
                       {"absoluteposy", QStringLiteral("8000")}});
    Draw(false, false, 0, 1000, 1000);
    EXPECT_EQ(At(i), QPoint(6000, 8000));
    rec_.Clear();
    Draw(true, false, 0, 1000, 1000);
    EXPECT_EQ(At(i), QPoint(1100, 1100));
}

TEST_F(AreaLayoutTest, MeasuringGivesTheExtentOfDrawingAndDrawsNothing)
{
    ReportText().RowHeight = 300;
    GroupLines(1000, 3000);
    const int a = Add(0, 1200, 2000, 500, 2, {{"vary", QStringLiteral("1")}, {"varx", QStringLiteral("1")}});
    Add(0, 1800, 700, 200, 0, {{"aligny", QString::number(Id(a))}});
    Add(3000, 3500, 700, 200, 1);
    values_ = {QStringLiteral("1\r\n2\r\n3"), QStringLiteral("x")};
    for (const int32_t mode : {0, 2, 4, 6}) {
        rec_.Clear();
        const AreaExtent measured = Draw(false, true, mode);
        EXPECT_TRUE(rec_.Items().empty()) << mode;
        const AreaExtent drawn = Draw(false, false, mode);
        EXPECT_EQ(measured, drawn) << mode;
        EXPECT_GT(drawn.Bottom, 0) << mode;
    }
}

TEST_F(AreaLayoutTest, DataElementsTakeTheValuesInElementOrder)
{
    Add(0, 0, 400, 200, 0);
    Add(0, 300, 1000, 200, 2);
    Add(0, 600, 400, 200, 5);
    Add(0, 900, 400, 200, 3, {{"spec", QStringLiteral("14")}});
    values_ = {QStringLiteral("first")};  // shorter than the data elements
    Draw();
    EXPECT_EQ(AreaLayout().Slots, (std::vector<int32_t>{0, 1, 0, 2}));
    EXPECT_EQ(GetDataElementText(values_, AreaLayout().Slots, 1), QStringLiteral("first"));
    EXPECT_EQ(GetDataElementText(values_, AreaLayout().Slots, 3), QString());
    EXPECT_EQ(GetDataElementText(values_, AreaLayout().Slots, 2), QString());
    EXPECT_EQ(GetDataElementText(values_, AreaLayout().Slots, 9), QString());
    EXPECT_TRUE(rec_.FindText(QStringLiteral("first")));
    // In the designer no element has a value.
    Draw(true);
    EXPECT_EQ(AreaLayout().Slots, (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
