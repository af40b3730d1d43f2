// The record area of a real style, with an element of every kind, laid out and drawn for a
// record of the database: its display list against a golden dump (under the tests' fonts),
// and painted to PNG, printed and in the designer, for a person to look at.
#include "common/param_string.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "engine/records/math_value.h"
#include "engine/records/stored_files.h"
#include "formula/formula_check.h"
#include "platform/draw/recording.h"
#include "platform/vb/vb_date.h"
#include "reports/area_layout.h"
#include "reports/design_marks.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// The field number of the related list: AddRelatedList gets it in SetUp, and the table element in
// Build reads the same field.
inline constexpr int32_t kLines = 10;

class ReportAreaSampler : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        AddRelatedList(kLines);
        PrepareAllElements();
    }

    // Paints the upper half plain and the lower half as a checkerboard of 8-pixel squares, so a
    // picture drawn upside down or stretched is easy to see. The file is saved, then stored for
    // its id, and the returned text describes the stored file in the form a picture field holds.
    QString Picture(int w, int h, QRgb top, QRgb bottom, const QString& name)
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, y < h / 2 ? top : ((x / 8 + y / 8) % 2 ? bottom : qRgb(255, 255, 255)));
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(img.save(path));
        int32_t id = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, id, false));
        return SetFileRecordInfo(path, id);
    }

    // Four parts divided by carriage returns: bold, a second flag kept False, the family and the
    // size. Font(14, true) gives True, False, DejaVu Sans, 14.
    static QString Font(int size, bool bold = false)
    {
        return QStringLiteral("%1\rFalse\rDejaVu Sans\r%2").arg(bold ? "True" : "False").arg(size);
    }

    // The sampler's record area and one record of Orders with two linked items; the run loaded.
    void Build()
    {
        // The two pictures reach the page by different ways: the photo as a value of the record,
        // the logo through the database's picture list, where the image element finds it by name.
        const QString photo =
            Picture(64, 48, qRgb(40, 110, 190), qRgb(230, 120, 30), QStringLiteral("photo.png"));
        const QString logo =
            Picture(32, 32, qRgb(20, 150, 60), qRgb(200, 30, 30), QStringLiteral("logo.png"));
        DatabaseDef& d = Model().DatabaseNow;
        d.PictureCount = 1;
        d.PictureNames[0] = QStringLiteral("logo");
        // The list holds the bare file id, so it is taken out of the description that Picture
        // returned.
        d.PictureIds[0] = GetParLong(logo, QStringLiteral("file_id"));

        const int32_t order =
            Orders({{{kName, QStringLiteral("Order 1041 for the harbour office")},
                     {kAmount, QStringLiteral("1234.5")},
                     {kPhoto, photo},
                     {kNotes, QStringLiteral("plain") + QChar(8) +
                                  QStringLiteral(
                                      "{\\rtf1\\ansi\\pard Deliver to the {\\b east gate} before noon. The "
                                      "crates are {\\i fragile} and go on the lower shelf.\\par "
                                      "{\\*\\pn\\pnlvlblt}two crates\\par one roll of cable\\par}")}}})[0];
        const std::vector<int32_t> items = {
            NewRecord(kSingleRootID, {{kName, QStringLiteral("Crate")}}, kItemsForm),
            NewRecord(kSingleRootID, {{kName, QStringLiteral("Cable")}}, kItemsForm)};
        RecordData r;
        neLoadZqRec(order, r, false, false);
        // ASSERT_TRUE leaves only this function when it fails, and it compiles only in a function
        // returning void, so Build cannot return a value.
        ASSERT_TRUE(ApplyRecRelation(true, r, int32_t(items.size()), items, 0, true));
        order_ = order;

        const QString f10 = Font(10);
        AddTo(kRecordArea, kReportText,
              {{"text", "Delivery note"},
               {"font", Font(14, true)},
               {"bkcol", QString::number(draw::RGB(255, 240, 200))}});
        // The index is the element's place in the order of the AddTo calls. An element put in
        // between shifts the numbers after it, here and in the tests that use Elements,
        // SelectedElements or the record's values by index.
        Place(0, 200, 200, 4000, 400);
        AddTo(kRecordArea, kReportField,
              {{"field", QString::number(kName)}, {"font", f10}, {"linew", "1"}, {"vary", "1"}});
        Place(1, 200, 800, 3000, 300);
        // The formula is checked first because the element's value is made from both the text and
        // its compiled form. Its result, 42, is looked for in the drawing.
        CompiledFormula product;
        CheckFormula(QStringLiteral("6*7"), product);
        AddTo(kRecordArea, kReportFormula, {{"font", f10}, {"talign", "1"}},
              MakeMathValue(QStringLiteral("6*7"), product));
        Place(2, 3400, 800, 800, 300);
        AddTo(kRecordArea, kReportSpecial, {{"spec", "1"}, {"font", f10}});
        Place(3, 4400, 200, 1800, 300);
        AddTo(kRecordArea, kReportField, {{"field", QString::number(kPhoto)}, {"linew", "1"}});
        Place(4, 6400, 200, 1600, 1200);
        AddTo(kRecordArea, kReportImage, {{"static_image", "logo"}});
        Place(5, 8200, 200, 600, 600);
        AddTo(kRecordArea, kReportFigure,
              {{"fig_i", "4"},
               {"fig_vertex", "5"},
               {"fig_star", "5"},
               {"bkcol", QString::number(draw::RGB(250, 200, 0))},
               {"linew", "1"}});
        Place(6, 8200, 900, 600, 600);
        AddTo(kRecordArea, kReportField, {{"field", QString::number(kNotes)}, {"vary", "1"}, {"linew", "1"}});
        Place(7, 200, 1500, 4000, 600);
        // aligny names an element by its ID, not by its index, so the ID is read back once the
        // notes element exists. The table and the "Signed:" text below both refer to it.
        const int32_t notesID = StyleArea(kRecordArea).Elements[7].ID;
        // The columns are listed by place (ts_col_id0, ts_col_id1), but their settings are keyed
        // by the column's id: ts_col_width-3 belongs to the column listed first.
        AddTo(kRecordArea, kReportField,
              {{"field", QString::number(kLines)},
               {"font", f10},
               {"ts_col_n", "2"},
               {"ts_col_id0", "-3"},
               {"ts_col_id1", QString::number(kName)},
               {"ts_col_width-3", "500"},
               {"ts_col_width1", "2500"},
               {"ts_header", "1"},
               {"ts_header_font", Font(10, true)},
               {"ts_header_colb", QString::number(draw::RGB(210, 225, 245))},
               {"ts_col_colb1", QString::number(draw::RGB(255, 255, 255))},
               {"ts_col_colb-3", QString::number(draw::RGB(245, 245, 245))},
               {"ts_col_font1", f10},
               {"ts_col_font-3", f10},
               {"ts_grid", "1"},
               {"ts_grid_col", QString::number(draw::RGB(120, 120, 120))},
               {"aligny", QString::number(notesID)},
               {"varx", "1"}});
        // The width of 3000 is the sum of the two columns, 500 and 2500.
        Place(8, 4400, 1700, 3000, 400);
        AddTo(kRecordArea, kReportText,
              {{"text", "Signed:"}, {"font", f10}, {"aligny", QString::number(notesID)}, {"alignx", ""}});
        Place(9, 200, 2200, 1500, 300);
        AddTo(kRecordArea, kReportSpecial, {{"spec", "5"}, {"font", f10}, {"talign", "1"}});
        Place(10, 7500, 1500, 1300, 300);

        Run({order});
        // A fixed start time keeps the printed date, and with it the golden dump, the same on
        // every day. It is set after Run, as are the page numbers, so that the run's own start
        // cannot replace it.
        ReportRun().Run.StartTime = vb::DateSerial(2026, 12, 28) + vb::TimeSerial(10, 30, 0);
        ReportRun().Run.PageCount = 3;
        Renderer().CurrentPage = 1;
    }
    void Place(int index, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        ReportElement& e = StyleArea(kRecordArea).Elements[std::size_t(index)];
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
    }
    // Paints the recording at the given scale onto a white image. The painter is ended before the
    // image is saved, and the directory is made first because saving does not create it. Nothing
    // compares the picture.
    static void Save(const draw::Recording& rec, double scale, const QString& name)
    {
        const QSize size(int(rec.PageSize().width() * scale), int(rec.PageSize().height() * scale));
        QImage png(size, QImage::Format_RGB32);
        png.fill(Qt::white);
        QPainter painter(&png);
        draw::PaintRecording(painter, rec, 0, scale);
        painter.end();
        QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-area"));
        EXPECT_TRUE(png.save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-area/") + name));
    }

    int32_t order_ = 0;
};

TEST_F(ReportAreaSampler, ARecordAreaOfEveryKindDrawsAsItsGoldenDump)
{
    Build();
    ReportArea& area = ReportRun().CurrentAreas[kRecordArea];
    const std::span<const QString> values = RecordTextsOf(0);
    ASSERT_EQ(values.size(), 8u);  // seven value elements and the spare slot
    // Only elements with a value from the record or the run take a slot, so the table, element 8,
    // has index 5: name, formula, first special, photo and notes come before it. The fixed texts,
    // the image and the figure have none.
    EXPECT_TRUE(values[5].contains(QStringLiteral("table_data"))) << values[5].toStdString();

    draw::Recording rec;
    PageCanvas paper(&rec, 9000, 4000, true);
    // The first pass only measures: it must record nothing and still return the same extent as the
    // drawing pass after it.
    const AreaExtent measured = DrawArea(paper, area, 0, 0, values, false, true, 0);
    EXPECT_TRUE(rec.Items().empty());
    const AreaExtent drawn = DrawArea(paper, area, 0, 0, values, false, false, 0);
    EXPECT_EQ(measured, drawn);
    // CurrentPage counts from 0, so 1 is printed as page 2, of the 3 set in Build.
    EXPECT_TRUE(rec.FindText(QStringLiteral("2 ") + GetText(1507, 0) + QStringLiteral(" 3")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("42")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("Crate")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("12/28/2026")));
    EXPECT_EQ(rec.OfKind(draw::Prim::TextDocument).size(), 1u);
    // The photo and the logo; the star is a path, not a picture.
    EXPECT_EQ(rec.OfKind(draw::Prim::Picture).size(), 2u);
    // 96 / 720 brings the paper's 720 dpi down to screen size, and 1.5 enlarges that, 0.2 in all.
    // Save also creates the directory that the dump below is written to.
    Save(rec, 96.0 / 720.0 * 1.5, QStringLiteral("printed.png"));

    const QString actual = rec.Dump();
    QFile out(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-area/record-area.txt"));
    // The dump is written before the comparison, so after a mismatch the actual text is there to
    // hold against the golden file. Failing to write it does not fail the test.
    if (out.open(QIODevice::WriteOnly))
        out.write(actual.toUtf8());
    QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/reports/golden/record_area.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(actual, QString::fromUtf8(golden.readAll())) << "actual dump: " << out.fileName().toStdString();
}

TEST_F(ReportAreaSampler, TheSameAreaInTheDesignerShowsCaptionsAndMarks)
{
    Build();
    // The designer draws the style's own area, not the run's, and gets no values, so a field shows
    // its caption.
    ReportArea& area = StyleArea(kRecordArea);
    // One entry for each element, none selected; then the name field, element 1, is marked.
    DesignMarks().SelectedElements.assign(std::size_t(area.ElementCount), 0);
    DesignMarks().SelectedElements[1] = 1;
    draw::Recording rec;
    PageCanvas screen(&rec, 9000, 4000, false);
    DrawArea(screen, area, 0, 0, {}, true, false, 0);
    EXPECT_TRUE(rec.FindText(QStringLiteral("Name")));
    EXPECT_TRUE(rec.FindText(QStringLiteral("*h*")));
    // The notes have no value here, so no rich text is laid out.
    EXPECT_TRUE(rec.OfKind(draw::Prim::TextDocument).empty());
    Save(rec, 1.5, QStringLiteral("design.png"));
}

}  // namespace
