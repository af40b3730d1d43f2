// Every kind of report element drawn for a record of a real database: field values, attached
// files and the designer's placeholder, the special values, library pictures, tables of
// related records, rich text going on where it stopped, and the designer's marks.
#include "common/param_string.h"
#include "engine/records/stored_files.h"
#include "platform/draw/recording.h"
#include "platform/draw/rtf_document.h"
#include "platform/vb/vb_date.h"
#include "reports/design_marks.h"
#include "reports/element_frame.h"
#include "reports/pictures.h"
#include "reports/report_pages.h"
#include "reports/rich_text_values.h"
#include "reports/value_elements.h"
#include "report_fixture.h"
#include "startup/event_report.h"
#include "startup/options_file.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

using draw::Prim;

inline constexpr int32_t kLines = 10;  // a multi-record list of Orders, showing Items

class ElementKinds : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ReportText().CharWidth = 100;
        ReportText().RowHeight = 240;
        AddRelatedList(kLines);
        area_.FormID = kOrdersForm;
        area_.ID = 77;
    }

    PageCanvas& Paper(double width = 12000, double height = 16000)
    {
        page_ = std::make_unique<PageCanvas>(&rec_, width, height, true);
        return *page_;
    }
    PageCanvas& Screen(double width = 12000, double height = 16000)
    {
        page_ = std::make_unique<PageCanvas>(&rec_, width, height, false);
        return *page_;
    }
    int Add(int16_t kind, const Keys& keys = {})
    {
        const int i = area_.ElementCount++;
        AddElement(area_, i);
        area_.Elements[std::size_t(i)].Kind = kind;
        for (const auto& [k, v] : keys)
            SetPar(area_.Elements[std::size_t(i)].Pars, QString::fromLatin1(k), v);
        return i;
    }
    ElementSize Draw(int index, const QString& value = QString(), bool design = false,
                     bool measureOnly = false, int32_t left = 1000, int32_t top = 1000, int32_t width = 3000,
                     int32_t height = 1500)
    {
        return DrawElement(*page_, area_, index, left, top, width, height, value, design, measureOnly);
    }
    // A stored picture of w × h pixels; its description.
    QString StoredPicture(int w, int h, QRgb colour = qRgb(30, 120, 200))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = Path(QStringLiteral("pic%1.png").arg(++pictures_));
        EXPECT_TRUE(img.save(path));
        int32_t id = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, id, false));
        return SetFileRecordInfo(path, id);
    }
    // The picture library holds these names, in order.
    void Library(const QStringList& names)
    {
        DatabaseDef& d = Model().DatabaseNow;
        d.PictureCount = int32_t(names.size());
        for (int i = 0; i < names.size(); ++i) {
            d.PictureNames[std::size_t(i)] = names[i];
            d.PictureIds[std::size_t(i)] =
                GetParLong(StoredPicture(16 + i, 8 + i), QStringLiteral("file_id"));
        }
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::vector<const draw::Primitive*> Of(Prim kind) const { return rec_.OfKind(kind); }
    // Filled boxes, by their fill colour.
    std::vector<QRect> Boxes(draw::ColorRef fill) const
    {
        std::vector<QRect> out;
        for (const draw::Primitive* p : Of(Prim::Rectangle))
            if (p->filled && p->fill == fill)
                out.push_back(p->rect);
        return out;
    }

    ReportArea area_;
    draw::Recording rec_;
    std::unique_ptr<PageCanvas> page_;
    int pictures_ = 0;
};

// --- special values ---

TEST_F(ElementKinds, SpecialValuesShowThePageTheRecordAndTheRun)
{
    ReportRunState& run = ReportRun().Run;
    RendererState& r = Renderer();
    r.CurrentPage = 2;
    run.PageCount = 10;
    run.RecordCount = 57;
    r.CurrentRecordNumber = 21;
    run.ColumnCount = 10;
    run.ColumnFirstRecord = {0, 5, 20, 30};
    run.ColumnRecordCount = {5, 15, 10, 7};
    run.StartTime = vb::DateSerial(2026, 12, 28) + vb::TimeSerial(10, 30, 5);
    struct Case {
        QString spec;
        QString text;
    };
    const QString of = GetText(1507, 0);
    for (const Case& c :
         {Case{"1", "3 " + of + " 10"}, Case{"2", "3"}, Case{"3", "10"}, Case{"4", "12/28/2026 10:30:05 AM"},
          Case{"5", "12/28/2026"}, Case{"6", "10:30:05 AM"}, Case{"7", "57"}, Case{"9", "21"},
          Case{"10", "1"}, Case{"11", "10"}, Case{"12", "21"}, Case{"13", "30"}, Case{"14", "the value"},
          Case{"0", "free text"}, Case{"15", ""}, Case{"-1", ""}, Case{"2.5", ""}}) {
        ReportElement e;
        e.Kind = kReportSpecial;
        SetPar(e.Pars, QStringLiteral("spec"), c.spec);
        SetPar(e.Pars, QStringLiteral("spectext"), QStringLiteral("free text"));
        EXPECT_EQ(SpecialValueText(e, QStringLiteral("the value")), c.text) << c.spec.toStdString();
    }
}

TEST_F(ElementKinds, WithSeveralColumnsAPageTheRecordSpecialsCountThePagesColumns)
{
    // Two columns a page after a title page: page 2 holds columns 3 and 4.
    SetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("col_n"), QStringLiteral("1"));
    SetPar(ReportRun().CurrentStyle.Pars, QStringLiteral("title_as_front"), QStringLiteral("1"));
    ReportRunState& run = ReportRun().Run;
    run.ColumnCount = 5;
    run.ColumnFirstRecord = {0, 0, 5, 9, 12};
    run.ColumnRecordCount = {0, 5, 4, 3, 6};
    Renderer().CurrentPage = 2;
    Renderer().CurrentRecordNumber = 11;
    auto text = [](int spec) {
        ReportElement e;
        SetPar(e.Pars, QStringLiteral("spec"), QString::number(spec));
        return SpecialValueText(e, QString());
    };
    EXPECT_EQ(text(10), QStringLiteral("2"));
    EXPECT_EQ(text(11), QStringLiteral("9"));
    EXPECT_EQ(text(12), QStringLiteral("10"));
    EXPECT_EQ(text(13), QStringLiteral("18"));
    // The last page has one column only: the count stops at the last column.
    Renderer().CurrentPage = 3;
    EXPECT_EQ(text(11), QStringLiteral("0"));
}

TEST_F(ElementKinds, ASpecialElementDrawsItsTextAndItsCaptionInTheDesigner)
{
    Paper();
    Renderer().CurrentPage = 0;
    ReportRun().Run.PageCount = 4;
    const int i = Add(kReportSpecial, {{"spec", "3"}});
    Draw(i);
    EXPECT_EQ(rec_.Texts(), QStringList({"4"}));
    rec_.Clear();
    Draw(i, QString(), true);
    EXPECT_EQ(rec_.Texts(), QStringList({GetText(1505, 3).mid(1)}));
}

// --- field values ---

TEST_F(ElementKinds, AStoredFileIsAPictureOnlyInAnImageOrFileField)
{
    Paper();
    const QString file = StoredPicture(200, 100);
    const int photo = Add(kReportField, {{"field", QString::number(kPhoto)}});
    const int name = Add(kReportField, {{"field", QString::number(kName)}, {"varx", "1"}});
    const int attached = Add(kReportField, {{"field", QString::number(kFile)}});
    EXPECT_EQ(Draw(photo, file), (ElementSize{3000, 1500}));
    EXPECT_EQ(Of(Prim::Picture).size(), 1u);
    EXPECT_TRUE(rec_.Texts().isEmpty());
    rec_.Clear();
    Draw(attached, file);
    EXPECT_EQ(Of(Prim::Picture).size(), 1u);
    EXPECT_TRUE(rec_.Texts().isEmpty());
    // The same text in a text field is its text.
    rec_.Clear();
    Draw(name, file, false, false, 1000, 1000, 100000, 1500);
    EXPECT_TRUE(Of(Prim::Picture).empty());
    EXPECT_EQ(rec_.Texts(), QStringList({file}));
    // Measuring draws no picture.
    rec_.Clear();
    EXPECT_EQ(Draw(photo, file, false, true), (ElementSize{3000, 1500}));
    EXPECT_TRUE(rec_.Items().empty());
}

TEST_F(ElementKinds, AnImageFieldInTheDesignerShowsItsPlaceholder)
{
    struct Case {
        bool overview;
        draw::ColorRef first, second, disc;
    };
    for (const Case& c :
         {Case{false, draw::RGB(230, 90, 90), draw::RGB(204, 204, 70), draw::RGB(100, 100, 255)},
          Case{true, draw::RGB(180, 180, 180), draw::RGB(160, 160, 140), draw::RGB(200, 200, 200)}}) {
        Screen();
        ReportText().OverviewMode = c.overview;
        const int photo = Add(kReportField, {{"field", QString::number(kPhoto)}});
        EXPECT_EQ(Draw(photo, QString(), true, false, 1500, 1500, 3000, 1500), (ElementSize{3000, 1500}));
        // (left + w / 3, y + h / 4) to (left + w / 1.5, y + h / 1.5): 2500, 1875 to 3500, 2500.
        ASSERT_EQ(Boxes(c.first).size(), 1u) << c.overview;
        EXPECT_EQ(Boxes(c.first)[0], QRect(QPoint(167, 125), QPoint(233, 167))) << c.overview;
        EXPECT_EQ(Boxes(c.second).size(), 1u) << c.overview;
        const auto discs = Of(Prim::FillPath);
        ASSERT_EQ(discs.size(), 1u);
        EXPECT_EQ(discs[0]->fill, c.disc);
        // Centre (3500, 2571), radius 750 across and 375 down (aspect 1 / 2).
        EXPECT_EQ(discs[0]->rect.center().x(), 233);
        EXPECT_NEAR(discs[0]->rect.width(), 100, 1);
        EXPECT_NEAR(discs[0]->rect.height(), 50, 1);
        // No text: the caption of an image field is its placeholder.
        EXPECT_TRUE(rec_.Texts().isEmpty());
        rec_.Clear();
        ReportText().OverviewMode = false;
    }
}

// --- library pictures ---

TEST_F(ElementKinds, ABackgroundPictureFilledAtAScaleKeepsItsSizeInTwips)
{
    Library({QStringLiteral("logo")});
    const QImage logo = LibraryPicture(Model().DatabaseNow.PictureIds[0]);
    ASSERT_EQ(logo.size(), QSize(16, 8));
    // On the screen a pixel is 15 twips: 100 % is the picture's own size; on paper (2 twips
    // a pixel) it is 7.5 times as many pixels.
    struct Case {
        bool paper;
        QSize tile;
    };
    for (const Case& c : {Case{false, QSize(16, 8)}, Case{true, QSize(120, 60)}}) {
        c.paper ? Paper() : Screen();
        const int i = Add(kReportText, {{"pic", "logo"}, {"picsize", "1"}, {"text", ""}});
        Draw(i);
        const auto pictures = Of(Prim::Picture);
        ASSERT_EQ(pictures.size(), 1u) << c.paper;
        EXPECT_EQ(rec_.Picture(*pictures[0]).tile, c.tile) << c.paper;
        rec_.Clear();
    }
}

TEST_F(ElementKinds, AtTwiceTheScreensTwipsAPixelTheScaleIsHalved)
{
    // A preview whose pixel is 30 twips.
    class Preview : public PageCanvas {
    public:
        using PageCanvas::PageCanvas;
        double TwipsPerPixelX() const override { return 30; }
        double TwipsPerPixelY() const override { return 30; }
    };
    Library({QStringLiteral("logo")});
    Preview preview(&rec_, 12000, 16000, false);
    const int i = Add(kReportText, {{"pic", "logo"}, {"picsize", "1"}, {"text", ""}});
    DrawElement(preview, area_, i, 0, 0, 3000, 1500, QString(), false, false);
    const auto pictures = Of(Prim::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(rec_.Picture(*pictures[0]).tile, QSize(8, 4));
}

TEST_F(ElementKinds, AMissingPictureNameDrawsTheLibrarysFirstAndIsToldOnce)
{
    Library({QStringLiteral("first"), QStringLiteral("second")});
    QStringList said;
    EventHooks().AddLine = [&](const QString& text, const QString&) { said << text; };
    Paper();
    const int image = Add(kReportImage, {{"static_image", "gone"}});
    for (int page = 0; page < 3; ++page)
        Draw(image);
    const auto pictures = Of(Prim::Picture);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(rec_.Picture(*pictures[0]).image.size(), QSize(16, 8));
    EXPECT_EQ(said.filter(QStringLiteral("gone")).size(), 1);
    // A name in the library draws its own; stretched into the element (pixels + 1).
    rec_.Clear();
    const int second = Add(kReportImage, {{"static_image", "second"}});
    EXPECT_EQ(Draw(second), (ElementSize{3000, 1500}));
    ASSERT_EQ(Of(Prim::Picture).size(), 1u);
    EXPECT_EQ(rec_.Picture(*Of(Prim::Picture)[0]).image.size(), QSize(17, 9));
    EXPECT_EQ(Of(Prim::Picture)[0]->rect, QRect(500, 500, 1501, 751));
    // Measured, nothing is drawn and the size is the element's.
    rec_.Clear();
    EXPECT_EQ(Draw(second, QString(), false, true), (ElementSize{3000, 1500}));
    EXPECT_TRUE(rec_.Items().empty());
    ResetEventReport();
}

TEST_F(ElementKinds, PicturesOfAnElementStartingAboveThePageBodyStartAtTheBody)
{
    Library({QStringLiteral("logo")});
    Paper();
    RendererState& r = Renderer();
    r.PageClipOn = true;
    r.BodyTop = 2000;
    r.FooterTop = 10000;
    r.BodyHeight = 8000;
    const int back = Add(kReportText, {{"pic", "logo"}, {"text", ""}});
    const int image = Add(kReportImage, {{"static_image", "logo"}});
    for (const int i : {back, image}) {
        rec_.Clear();
        Draw(i, QString(), false, false, 1000, 1000, 3000, 3000);
        ASSERT_EQ(Of(Prim::Picture).size(), 1u) << i;
        EXPECT_EQ(Of(Prim::Picture)[0]->rect.top(), 1000) << i;
        EXPECT_EQ(Of(Prim::Picture)[0]->rect.height(), 1001) << i;
    }
}

TEST_F(ElementKinds, EachRunDecodesItsPicturesAnewAndTellsAMissingNameAgain)
{
    Library({QStringLiteral("logo")});
    const int32_t logoFile = Model().DatabaseNow.PictureIds[0];
    for (const char* name : {"logo", "gone"}) {
        const int i = AddTo(kRecordArea, kReportImage, {{"static_image", QString::fromLatin1(name)}});
        ReportElement& e = StyleArea(kRecordArea).Elements[std::size_t(i)];
        e.Width = 3000;
        e.Height = 1500;
    }
    QStringList said;
    EventHooks().AddLine = [&](const QString& text, const QString&) { said << text; };
    const std::vector<int32_t> records = Orders({{{kName, "Ann"}}});
    // The picture the first page of a run shows of the library's logo.
    const auto logoOfARun = [&]() {
        Run(records);
        draw::Recording scratch, page;
        PageCanvas measure(&scratch, 12000, 16000, true);
        RunReport(measure, 16000);
        PageCanvas paper(&page, 12000, 16000, true);
        DrawReportPage(paper, 0, true, 16000);
        const auto pictures = page.OfKind(Prim::Picture);
        return pictures.empty() ? QSize() : page.Picture(*pictures[0]).image.size();
    };
    EXPECT_EQ(logoOfARun(), QSize(16, 8));
    EXPECT_EQ(said.filter(QStringLiteral("gone")).size(), 1);
    // The logo's file is replaced between two runs: the second shows the new picture.
    QImage larger(40, 20, QImage::Format_RGB32);
    larger.fill(qRgb(200, 30, 30));
    const QString path = Path(QStringLiteral("larger.png"));
    ASSERT_TRUE(larger.save(path));
    int32_t id = logoFile;
    ASSERT_TRUE(StoreFileEl(kStoreFileReplace, path, id, false));
    ASSERT_EQ(id, logoFile);
    EXPECT_EQ(logoOfARun(), QSize(40, 20));
    EXPECT_EQ(said.filter(QStringLiteral("gone")).size(), 2);
    ResetEventReport();
}

// --- tables of related records ---

class TableElements : public ElementKinds {
protected:
    int Table(const Keys& more = {})
    {
        Keys keys = {{"field", QString::number(kLines)},
                     {"ts_col_n", "2"},
                     {"ts_col_id0", QString::number(kName)},
                     {"ts_col_id1", "-3"},
                     {"ts_col_width1", "1000"},
                     {"ts_col_width-3", "3000"},
                     {"ts_col_colb1", QString::number(draw::RGB(0, 200, 0))},
                     {"ts_col_colb-3", QString::number(draw::RGB(0, 0, 200))},
                     {"ts_header_colb", QString::number(draw::RGB(200, 200, 0))},
                     {"ts_header_colf", QString::number(draw::RGB(9, 9, 9))}};
        for (const auto& kv : more)
            keys.push_back(kv);
        return Add(kReportField, keys);
    }
    static QString Rows(const QStringList& names)
    {
        QStringList f = {QStringLiteral("x"), QStringLiteral("table_data"), QString::number(names.size()),
                         QStringLiteral("?"), QStringLiteral("1000")};
        f += names;
        f << QStringLiteral("3000");
        for (int i = 0; i < names.size(); ++i)
            f << QString();
        return f.join(QChar(8));
    }
    const draw::Primitive* TextAt(const QString& text) const { return rec_.FindText(text); }
};

TEST_F(TableElements, ColumnsAreScaledToTheElementUnlessItGrows)
{
    Screen();
    const int t = Table();
    const ElementSize size = Draw(t, Rows({"fig", "pear"}), false, false, 1500, 1500, 2000, 1500);
    // 1000 and 3000 twips in 2000: 500 and 1500. Rows of 240 + 4 pixels.
    EXPECT_EQ(size, (ElementSize{2000, 600}));
    const auto green = Boxes(draw::RGB(0, 200, 0));
    ASSERT_EQ(green.size(), 2u);
    EXPECT_EQ(green[0].left(), 100);
    EXPECT_EQ(Boxes(draw::RGB(0, 0, 200))[0].left(), 100 + 500 / 15);
    ASSERT_TRUE(TextAt("fig"));
    EXPECT_EQ(TextAt("fig")->rect.left(), 100 + 2);
    // Row numbers in the -3 column.
    ASSERT_TRUE(TextAt("1"));
    ASSERT_TRUE(TextAt("2"));
    EXPECT_EQ(TextAt("2")->rect.top(), TextAt("pear")->rect.top());
    // varx keeps the stored widths, and is the same after the call.
    rec_.Clear();
    const int grows = Table({{"varx", "1"}});
    EXPECT_EQ(Draw(grows, Rows({"fig"}), false, true, 1500, 1500, 2000, 1500), (ElementSize{4000, 300}));
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(grows)].Pars, QStringLiteral("varx")), QStringLiteral("1"));
    EXPECT_TRUE(rec_.Items().empty());
}

TEST_F(TableElements, AHeaderRowShowsTheTitlesAndNForRowNumbers)
{
    Screen();
    const int t = Table({{"ts_header", "1"}});
    EXPECT_EQ(Draw(t, Rows({"fig"}), false, false, 1500, 1500, 2000, 1500), (ElementSize{2000, 600}));
    ASSERT_TRUE(TextAt("Item"));
    ASSERT_TRUE(TextAt("N"));
    EXPECT_EQ(TextAt("Item")->color, draw::RGB(9, 9, 9));
    EXPECT_LT(TextAt("Item")->rect.top(), TextAt("fig")->rect.top());
    EXPECT_EQ(Boxes(draw::RGB(200, 200, 0)).size(), 2u);
}

TEST_F(TableElements, WithoutAHeaderTheGridStillBeginsWithAHeaderBand)
{
    Screen();
    const int t = Table({{"ts_grid", "1"}, {"ts_grid_col", QString::number(draw::RGB(1, 2, 3))}});
    Draw(t, Rows({"fig"}), false, false, 1500, 1500, 2000, 1500);
    // Row -1 is one grid line high, in the header's background.
    const auto band = Boxes(draw::RGB(200, 200, 0));
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(band[0].top(), 100);
    EXPECT_LE(band[0].height(), 2);
    // Grid lines frame every cell.
    int frames = 0;
    for (const draw::Primitive* p : Of(Prim::Rectangle))
        frames += !p->filled && p->color == draw::RGB(1, 2, 3);
    EXPECT_EQ(frames, 4);
}

TEST_F(TableElements, ColourRulesOfACellGiveItsBackgroundAndTextColour)
{
    Screen();
    const int t = Table();
    Draw(t, Rows({"fig", "pear>COLA>255>COLB>16777215"}), false, false, 1500, 1500, 2000, 1500);
    ASSERT_TRUE(TextAt("pear"));
    EXPECT_EQ(TextAt("pear")->color, draw::RGB(255, 255, 255));
    const auto red = Boxes(draw::RGB(255, 0, 0));
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].left(), 100);
    EXPECT_EQ(red[0].top(), TextAt("pear")->rect.top() - 2);
    // Only the first column of that row is red.
    EXPECT_EQ(Boxes(draw::RGB(0, 200, 0)).size(), 1u);
}

TEST_F(TableElements, HiddenWithoutRowsAndEmptyWithoutHeaderAndRows)
{
    Screen();
    const int hidden = Table({{"ts_header", "1"}, {"ts_header_hide", "1"}, {"varx", "1"}});
    EXPECT_EQ(Draw(hidden, Rows({})), ElementSize());
    EXPECT_TRUE(rec_.Items().empty());
    EXPECT_EQ(GetPar(area_.Elements[std::size_t(hidden)].Pars, QStringLiteral("varx")), QStringLiteral("1"));
    const int bare = Table();
    EXPECT_EQ(Draw(bare, Rows({})), ElementSize());
    EXPECT_EQ(Draw(bare, QString()), ElementSize());
}

TEST_F(TableElements, TheDesignerShowsOneRowOfFieldNames)
{
    Screen();
    const int t = Table();
    Draw(t, QString(), true, false, 1500, 1500, 2000, 1500);
    EXPECT_TRUE(TextAt("Item"));
    // A column whose field is not on the related form shows "?".
    rec_.Clear();
    const int gone = Table({{"ts_col_id0", "99"}, {"ts_col_width99", "1000"}});
    Draw(gone, Rows({"fig", "pear"}), false, false, 1500, 1500, 2000, 1500);
    EXPECT_EQ(rec_.Texts().count(QStringLiteral("?")), 2);
}

TEST_F(TableElements, RowsInTheLastLinesOfThePageBodyGetNoBox)
{
    Screen();
    RendererState& r = Renderer();
    r.PageClipOn = true;
    r.BodyTop = 0;
    r.FooterTop = 2400;
    r.BodyHeight = 2400;
    const int t = Table();
    // Rows of 300 from 1500: 1500, 1800, 2100 (in the last 300 twips) and 2400 (below).
    Draw(t, Rows({"a", "b", "c", "d"}), false, false, 1500, 1500, 2000, 3000);
    EXPECT_EQ(Boxes(draw::RGB(0, 200, 0)).size(), 2u);
}

TEST_F(TableElements, DamagedTableTextsReadOnlyWhatTheyHold)
{
    Screen();
    const int t = Table();
    struct Case {
        QString value;
    };
    const QChar b(8);
    for (const QString& value :
         {QStringLiteral("x") + b + "table_data" + b + "1000000" + b + "?" + b + "1000" + b + "fig",
          QStringLiteral("x") + b + "table_data" + b + "-5", QStringLiteral("table_data") + b + "3",
          QStringLiteral("x") + b + "table_data", Rows({"a>COLA>", "b>COLB>", ">COLA>>COLB>"})}) {
        rec_.Clear();
        const ElementSize size = Draw(t, value, false, false, 1500, 1500, 2000, 1500);
        EXPECT_GE(size.Height, 0);
        EXPECT_LE(size.Height, 100000);
    }
}

// Cell margins are the table's inner margins, held as a text holds them: rows of a huge one
// from a file are a hundred inches taller, not a billion twips; below zero they add nothing,
// and each row still starts below the one before.
TEST_F(TableElements, CellMarginsOfAnySizeAFileHoldsAreHeldAsATextHoldsThem)
{
    Screen();
    const ElementSize plain = Draw(Table(), Rows({"fig", "pear"}), false, true, 1500, 1500, 2000, 1500);
    ASSERT_GT(plain.Height, 0);
    const struct {
        const char* top;  // margin2; margin3 is 60
        int32_t grownPerRow;
        bool roomForText;
    } cases[] = {
        {"0", 60, true},
        {"120", 180, true},
        {"2000000000", 144000 + 60, false},
        {"-2000000000", 60, true},
    };
    for (const auto& c : cases) {
        rec_.Clear();
        const int t = Table({{"margin2", QLatin1String(c.top)}, {"margin3", "60"}});
        const ElementSize size = Draw(t, Rows({"fig", "pear"}), false, false, 1500, 1500, 2000, 1500);
        EXPECT_EQ(size.Width, plain.Width) << c.top;
        if (!c.roomForText) {
            // The text has no room in its cell, which keeps the margins' height.
            EXPECT_GE(size.Height, 2 * 144000) << c.top;
            EXPECT_LE(size.Height, plain.Height + 2 * c.grownPerRow) << c.top;
        } else {
            EXPECT_EQ(size.Height, plain.Height + 2 * c.grownPerRow) << c.top;
            ASSERT_TRUE(TextAt("fig") && TextAt("pear")) << c.top;
            EXPECT_GT(TextAt("pear")->rect.top(), TextAt("fig")->rect.bottom()) << c.top;
        }
    }
}

// --- rich text ---

class RichText : public ElementKinds {
protected:
    int Notes(const Keys& more = {})
    {
        Keys keys = {{"field", QString::number(kNotes)}};
        for (const auto& kv : more)
            keys.push_back(kv);
        return Add(kReportField, keys);
    }
    static QString Value(const QString& plain, const QString& markup) { return plain + QChar(8) + markup; }
    // A clipped page body from 1000 to 4000 twips.
    static RendererState& PageBody()
    {
        RendererState& r = Renderer();
        r.PageClipOn = true;
        r.BodyTop = 1000;
        r.FooterTop = 4000;
        r.BodyHeight = 3000;
        return r;
    }
    static QString Paragraphs(int n)
    {
        QString html = QStringLiteral("<html><body>");
        for (int i = 0; i < n; ++i)
            html += QStringLiteral("<p>Paragraph %1 with <b>bold</b> words.</p>").arg(i);
        return html + QStringLiteral("</body></html>");
    }
};

TEST_F(RichText, AGrowingTextLongerThanThePageBodyAddsTheOverlapOfEachPage)
{
    Paper();
    const int i = Notes({{"vary", "1"}});
    const QString value = Value(QStringLiteral("plain"), Paragraphs(40));
    const ElementSize natural = Draw(i, value, false, true);
    ASSERT_GT(natural.Height, 1000);
    EXPECT_EQ(natural.Width, 3000);
    // A body four fifths of the text: needed + Int(needed / body × 300).
    Renderer().LayoutBodyHeight = natural.Height * 4 / 5;
    const double needed = MeasureRichText(value, 3000, *page_);
    const int32_t expected =
        int32_t(std::nearbyint(needed + std::floor(needed / Renderer().LayoutBodyHeight * 300)));
    EXPECT_EQ(Draw(i, value, false, true).Height, expected);
    EXPECT_TRUE(rec_.Items().empty());
    // Without growth the element keeps its height; in the designer a growing one is 300.
    const int fixed = Notes();
    EXPECT_EQ(Draw(fixed, value, false, true), (ElementSize{3000, 1500}));
    EXPECT_EQ(Draw(i, value, true, true), (ElementSize{3000, 300}));
}

TEST_F(RichText, ATextGoesOnWhereTheLastColumnStopped)
{
    Paper();
    RendererState& r = PageBody();
    const int i = Notes({{"vary", "1"}});
    const QString value = Value(QStringLiteral("plain"), Paragraphs(40));
    // The first column: the piece from the element's top to the body's last 300 twips.
    r.CurrentColumn = 0;
    Draw(i, value, false, false, 1000, 1000, 3000, 20000);
    auto pieces = Of(Prim::TextDocument);
    ASSERT_EQ(pieces.size(), 1u);
    const draw::DocumentPiece first = rec_.Document(*pieces[0]);
    EXPECT_EQ(first.first, 0);
    EXPECT_GT(first.last, 0);
    EXPECT_LE(first.height * 2, 2700 + 1);
    EXPECT_EQ(GetParLong(ReportRun().Run.RichTextPositions, QStringLiteral("lastpos0_") + QString::number(i)),
              first.last);
    // The next column: the element began above the body; it starts at the body's top with
    // the character the first column stopped at.
    rec_.Clear();
    r.CurrentColumn = 1;
    r.PieceIndex = 1;
    Draw(i, value, false, false, 1000, 1000 - 2700, 3000, 20000);
    pieces = Of(Prim::TextDocument);
    ASSERT_EQ(pieces.size(), 1u);
    const draw::DocumentPiece second = rec_.Document(*pieces[0]);
    EXPECT_EQ(second.first, first.last);
    EXPECT_GT(second.last, second.first);
    EXPECT_EQ(pieces[0]->rect.top(), 500);
    // Both pieces are of one laid-out document.
    EXPECT_EQ(second.document.get(), first.document.get());
    // A missing continuation starts again from the beginning.
    rec_.Clear();
    r.CurrentColumn = 7;
    Draw(i, value, false, false, 1000, 1000 - 2700, 3000, 20000);
    EXPECT_EQ(rec_.Document(*Of(Prim::TextDocument)[0]).first, 0);
}

// A first line taller than the whole body fits on no page: where the text goes on, on a box
// as high as every later page gives, that line is drawn cut to the box and the text goes on
// after it.
TEST_F(RichText, ALineTallerThanThePageBodyIsCutOnceAndTheTextGoesOn)
{
    Paper();
    RendererState& r = PageBody();
    const int i = Notes({{"vary", "1"}});
    // 200 points: a line of some 4,600 twips in a body of 2,700.
    const QString value = Value(QStringLiteral("Big small"),
                                QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\fs400 Big}\\par small "
                                               "text after\\par}"));
    const QString key = QStringLiteral("lastpos%1_") + QString::number(i);
    const struct Step {
        int column;
        int32_t top;  // the element's top: on the body of the first column, above it after
        bool drawn;   // a piece is drawn
        bool big;     // it begins with the big line
    } steps[] = {
        // The element starts high enough for a full body: nothing fits.
        {0, 1000, false, false},
        // Going on, the whole body: the big line, cut to the box.
        {1, 1000 - 2700, true, true},
        // Then the rest.
        {2, 1000 - 5400, true, false},
    };
    int before = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.column);
        rec_.Clear();
        r.CurrentColumn = st.column;
        Draw(i, value, false, false, 1000, st.top, 9000, 20000);
        const auto pieces = Of(Prim::TextDocument);
        const int next = GetParLong(ReportRun().Run.RichTextPositions, key.arg(st.column));
        if (!st.drawn) {
            EXPECT_TRUE(pieces.empty());
            EXPECT_EQ(next, before);
            continue;
        }
        ASSERT_EQ(pieces.size(), 1u);
        const draw::DocumentPiece piece = rec_.Document(*pieces[0]);
        EXPECT_EQ(piece.first, before);
        EXPECT_GT(next, before);
        // Never taller than the body's room (2700 twips at the page's 720 dots an inch).
        EXPECT_LE(piece.height, 2700 / 2.0 + 1);
        if (st.big)
            EXPECT_EQ(piece.document->toPlainText().mid(next).trimmed(), QStringLiteral("small text after"));
        else
            EXPECT_EQ(next, piece.document->characterCount() - 1);
        before = next;
    }
}

TEST_F(RichText, TheDesignerShowsTheCaption)
{
    Screen();
    const int i = Notes();
    EXPECT_EQ(Draw(i, QString(), true), (ElementSize{3000, 300}));
    EXPECT_EQ(rec_.Texts(), QStringList({"Notes"}));
    EXPECT_TRUE(Of(Prim::TextDocument).empty());
}

TEST_F(RichText, MarkupLoadsNothingFromOutside)
{
    Paper();
    QImage big(400, 2000, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString path = Path(QStringLiteral("outside.png"));
    ASSERT_TRUE(big.save(path));
    const QString with =
        Value(QString(), QStringLiteral("<html><p>a</p><img src=\"file://%1\"><img src=\"%1\">"
                                        "<img src=\"http://example.invalid/x.png\">"
                                        "<link rel=\"stylesheet\" href=\"file://%1\"><p>b</p>")
                             .arg(path));
    const QString without = Value(QString(), QStringLiteral("<html><p>a</p><p>b</p>"));
    // The 2000-pixel picture would make the text thousands of twips higher.
    EXPECT_LT(MeasureRichText(with, 3000, *page_), MeasureRichText(without, 3000, *page_) + 400);
}

TEST_F(RichText, MarkupTooLargeOrTooDeepPrintsThePlainText)
{
    Paper();
    QString deep = QStringLiteral("<html>");
    for (int d = 0; d < 5000; ++d)
        deep += QStringLiteral("<table><tr><td>");
    deep += QStringLiteral("x");
    const QString large = QStringLiteral("<html><b>") + QString(kRichTextMarkupLimit, QLatin1Char('y')) +
                          QStringLiteral("</b>");
    for (const QString& markup : {deep, large}) {
        const auto doc = RichTextDocument(Value(QStringLiteral("the plain part"), markup), 3000, 720);
        EXPECT_EQ(doc->toPlainText(), QStringLiteral("the plain part"));
    }
    // Tables nest a few levels deep at most: each level costs the layout a pass more.
    auto tables = [](int levels) {
        QString html = QStringLiteral("<html>");
        for (int d = 0; d < levels; ++d)
            html += QStringLiteral("<table><tr><td>");
        return html + QStringLiteral("cell");
    };
    EXPECT_EQ(
        RichTextDocument(Value(QStringLiteral("plain"), tables(draw::kRichHtmlTableNestingLimit)), 3000, 720)
            ->toPlainText()
            .trimmed(),
        QStringLiteral("cell"));
    EXPECT_EQ(RichTextDocument(Value(QStringLiteral("plain"), tables(draw::kRichHtmlTableNestingLimit + 1)),
                               3000, 720)
                  ->toPlainText(),
              QStringLiteral("plain"));
    // Cells outside a table make tables of their own, each in the cell before.
    auto cells = [](int levels) {
        QString html = QStringLiteral("<html>");
        for (int d = 0; d < levels; ++d)
            html += QStringLiteral("<td>cell</tr>");
        return html;
    };
    EXPECT_TRUE(
        RichTextDocument(Value(QStringLiteral("plain"), cells(draw::kRichHtmlTableNestingLimit)), 3000, 720)
            ->toPlainText()
            .contains(QStringLiteral("cell")));
    EXPECT_EQ(RichTextDocument(Value(QStringLiteral("plain"), cells(draw::kRichHtmlTableNestingLimit + 1)),
                               3000, 720)
                  ->toPlainText(),
              QStringLiteral("plain"));
    // A run hands the markup alone; without a plain part, markup too large prints its text.
    EXPECT_EQ(RichTextDocument(QStringLiteral("<b>only</b> markup"), 3000, 720)->toPlainText(),
              QStringLiteral("only markup"));
    EXPECT_EQ(RichTextDocument(QStringLiteral("just text"), 3000, 720)->toPlainText(),
              QStringLiteral("just text"));
    EXPECT_EQ(RichTextDocument(large, 3000, 720)->toPlainText().size(), kRichTextPlainLimit);
    EXPECT_EQ(RichTextDocument(Value(QStringLiteral("p"), QStringLiteral("<html><b>bold</b>")), 3000, 720)
                  ->toPlainText(),
              QStringLiteral("bold"));
}

TEST_F(RichText, AnRtfValuePrintsItsTextBoldAndCentredOnThePage)
{
    Paper();
    const int i = Notes({{"vary", "1"}});
    const QString value =
        Value(QStringLiteral("Hello world"),
              QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc Hello {\\b world}\\par}"));
    Draw(i, value, false, false, 1000, 1000, 3000, 20000);
    const auto pieces = Of(Prim::TextDocument);
    ASSERT_EQ(pieces.size(), 1u);
    const draw::DocumentPiece piece = rec_.Document(*pieces[0]);
    const QTextDocument& doc = *piece.document;
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hello world"));
    const QTextBlock block = doc.begin();
    EXPECT_TRUE(block.blockFormat().alignment() & Qt::AlignHCenter);
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    cursor.setPosition(8);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(2);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
    // The line stands in the middle of the element's width.
    const QTextLine line = block.layout()->lineAt(0);
    EXPECT_NEAR(line.cursorToX(0) + line.naturalTextWidth() / 2, doc.textWidth() / 2, 2);
}

TEST_F(RichText, AnEmptyOrUnreadableRichPartPrintsThePlainPart)
{
    for (const QString& rich : {QStringLiteral("no rtf here"), QStringLiteral("{\\rtf")}) {
        const auto doc = RichTextDocument(Value(QStringLiteral("the plain part"), rich), 3000, 720);
        EXPECT_EQ(doc->toPlainText(),
                  rich == QStringLiteral("{\\rtf") ? QString() : QStringLiteral("the plain part"));
    }
}

TEST(RichTextMeasuring, TheHeightSearchTriesAsTheMeasuringDoes)
{
    struct Case {
        const char* name;
        double height;  // of the text; -1 an empty text
        std::vector<double> firstTrials;
        int32_t gives;
    };
    const Case cases[] = {
        {"an empty text", -1, {4000, 2000, 1000, 500, 250, 125, 62, 31}, 31},
        {"10,000 twips", 10000, {4000, 8000, 16000, 12000, 10000}, 0},
        {"past the limit", 1e9, {4000, 8000}, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> trials;
        const int32_t h = SearchedRichTextHeight([&](double bottom) {
            trials.push_back(bottom);
            return c.height < 0 || c.height <= bottom;
        });
        ASSERT_GE(trials.size(), c.firstTrials.size()) << c.name;
        for (size_t i = 0; i < c.firstTrials.size(); ++i)
            EXPECT_EQ(trials[i], c.firstTrials[i]) << c.name << " trial " << i;
        if (c.gives)
            EXPECT_EQ(h, c.gives) << c.name;
        else if (c.height < kRichTextHeightLimit)
            EXPECT_NEAR(h, c.height, 20) << c.name;
        else
            EXPECT_LE(h, kRichTextHeightLimit + 20) << c.name;
    }
}

TEST_F(RichText, AWidthOfNothingMeasuresNothingAndAnEmptyText31)
{
    Paper();
    const QString value = Value(QStringLiteral("x"), QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(MeasureRichText(value, 0, *page_), 0);
    EXPECT_EQ(MeasureRichText(value, -5, *page_), 0);
    EXPECT_EQ(MeasureRichText(Value(QString(), QStringLiteral("{\\rtf1 }")), 3000, *page_), 31);
}

// --- design marks ---

class DesignMarksTest : public ElementKinds {
protected:
    // Lines of the colour, as pixel point pairs.
    std::vector<std::pair<QPoint, QPoint>> LinesOf(draw::ColorRef colour) const
    {
        std::vector<std::pair<QPoint, QPoint>> out;
        for (const draw::Primitive* p : Of(Prim::Line))
            if (p->color == colour) {
                const QVector<QPoint> pts = rec_.Points(*p);
                out.emplace_back(pts.value(0), pts.value(1));
            }
        return out;
    }
};

TEST_F(DesignMarksTest, CornerArmsAreAThirdOfTheWidthAtMostFivePixels)
{
    Paper();
    struct Case {
        int32_t width;
        int arm;  // paper pixels of 2 twips
    };
    for (const Case& c : {Case{30, 5}, Case{3000, 38}}) {
        rec_.Clear();
        const int i = Add(kReportSpecial, {{"spec", "2"}});
        Draw(i, QString(), true, false, 1000, 1000, c.width, 1500);
        const auto red = LinesOf(draw::RGB(255, 0, 0));
        ASSERT_EQ(red.size(), 8u) << c.width;
        // The top left corner's horizontal arm.
        EXPECT_EQ(red[0].first, QPoint(500, 500));
        EXPECT_NEAR(red[0].second.x() - 500, c.arm, 1) << c.width;
        EXPECT_EQ(red[0].second.y(), 500);
    }
}

TEST_F(DesignMarksTest, AlignmentLinesAreStraightForTheSameBottomAndSlantedOtherwise)
{
    Screen();
    const int ref = Add(kReportText);
    ReportElement& r = area_.Elements[std::size_t(ref)];
    r.Left = 0;
    r.Top = 1500;
    r.Width = 600;
    r.Height = 1500;
    const int same = Add(kReportText, {{"alignx", QString::number(r.ID)}});
    const draw::ColorRef mark = draw::RGB(200, 0, 0);
    Draw(same, QString(), true, false, 1500, 1500, 1500, 1500);
    // A tick, one straight line and the two strokes of the arrow head.
    EXPECT_EQ(LinesOf(mark).size(), 4u);
    rec_.Clear();
    Draw(same, QString(), true, false, 1500, 1500, 1500, 3000);
    // A tick, the slanted line, the 150-twip stub and the arrow head.
    const auto slanted = LinesOf(mark);
    ASSERT_EQ(slanted.size(), 5u);
    EXPECT_EQ(slanted[2].first.x(), (1500 - 150) / 15);
    EXPECT_EQ(slanted[2].second.x(), 100);
    // A reference that is not in the area draws no alignment mark.
    rec_.Clear();
    const int lost = Add(kReportText, {{"aligny", "9999"}});
    Draw(lost, QString(), true, false, 1500, 1500, 1500, 1500);
    EXPECT_TRUE(LinesOf(mark).empty());
}

TEST_F(DesignMarksTest, TheSelectionFrameShowsInTheOverviewWithoutKindMarks)
{
    Screen();
    const int i = Add(kReportField, {{"field", QString::number(kName)}});
    DesignMarks().SelectedElements.assign(std::size_t(area_.ElementCount), 0);
    DesignMarks().SelectedElements[std::size_t(i)] = 1;
    ReportText().OverviewMode = true;
    Draw(i, QString(), true, false, 1500, 1500, 1500, 1500);
    EXPECT_TRUE(LinesOf(draw::RGB(0, 0, 255)).empty());
    int frames = 0;
    for (const draw::Primitive* p : Of(Prim::Rectangle))
        frames += !p->filled && p->color == draw::RGB(255, 0, 0);
    EXPECT_EQ(frames, 1);
    // Out of the overview the kind marks are blue for a field.
    rec_.Clear();
    ReportText().OverviewMode = false;
    Draw(i, QString(), true, false, 1500, 1500, 1500, 1500);
    EXPECT_EQ(LinesOf(draw::RGB(0, 0, 255)).size(), 8u);
    // Not in a report.
    rec_.Clear();
    Draw(i, QStringLiteral("v"), false, false, 1500, 1500, 1500, 1500);
    EXPECT_TRUE(LinesOf(draw::RGB(0, 0, 255)).empty());
}

TEST_F(DesignMarksTest, AnAbsolutePositionIsWrittenInTheUsersUnit)
{
    Screen();
    Options().MeasureUnit = 1;
    const int i = Add(kReportText, {{"absolutepos", "1"},
                                    {"absoluteposx", "1440"},
                                    {"absoluteposy", "2880"},
                                    {"varx", "1"},
                                    {"vary", "1"}});
    Draw(i, QString(), true, false, 1500, 1500, 1500, 1500);
    const QStringList texts = rec_.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ABS POS: 1, 2 ") + GetText(1661, 1)))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("*w*")));
    EXPECT_TRUE(texts.contains(QStringLiteral("*h*")));
}

}  // namespace
