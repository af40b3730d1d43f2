/*
 * Runs the upgrade steps for databases of earlier versions and checks what they leave in the
 * report tables, the forms, the libraries and the stored files. The tests build an old model by
 * hand in the shared global state, call one upgrade step and read the same state back. The fixture
 * sets the head to version 5, because the report style upgrade changes nothing from version 6 on.
 * Stored records and files come from the database fixture below it, so its set-up has to run
 * first.
 */
#include "engine/database/old_upgrades.h"

#include "common/param_string.h"
#include "engine/model/head_element.h"
#include "engine/report_model/report_model.h"
#include "record_db_fixture.h"
#include "engine/records/stored_files.h"
#include "startup/program_folders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

class OldUpgradesTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        HeadElement().HeadVersion = kHeadV5;
    }

    // Appends an area with a single element whose parameters repeat the area's name. A copy made
    // by the upgrade gets a new id, but it can still be recognised by that element.
    static ReportArea Area(int32_t id, const QString& name, int32_t side)
    {
        ReportTablesState& rt = ReportTables();
        ReportArea a;
        a.ID = id;
        a.Name = name;
        a.ElementCount = 1;
        a.Elements.resize(1);
        a.Elements[0].ID = 1;
        a.Elements[0].Pars = name;
        rt.Areas.push_back(a);
        // The side lengths lie in a list of their own, matched to the areas by position, so both
        // lists must grow together.
        rt.AreaSideLongs.push_back(side);
        rt.AreaCount = static_cast<int32_t>(rt.Areas.size());
        // The next free id stays above every id used here: Area(3) raises it to at least 4, so a
        // copy cannot take the id of an existing area.
        rt.NextAreaID = std::max(rt.NextAreaID, id + 1);
        return a;
    }

    // Appends a style whose form and width are kept as text in its parameters. The returned
    // reference points into the vector, so another call that makes the vector grow can invalidate
    // it.
    static ReportStyle& Style(const std::array<int32_t, 6>& areas, int32_t formID, const QString& width)
    {
        ReportTablesState& rt = ReportTables();
        ReportStyle s;
        s.ID = rt.StyleCount + 1;
        s.AreaIDs = areas;
        SetPar(s.Pars, QStringLiteral("formid"), QString::number(formID));
        SetPar(s.Pars, QStringLiteral("width"), width);
        rt.Styles.push_back(s);
        rt.StyleCount = static_cast<int32_t>(rt.Styles.size());
        return rt.Styles.back();
    }

    // Gives nullptr for an id that is in no area. The pointer leads into the table and holds only
    // until areas are added or removed.
    static const ReportArea* Find(int32_t id)
    {
        const ReportTablesState& rt = ReportTables();
        const std::optional<int32_t> index = FindAreaIndex(id);
        return index ? &rt.Areas[static_cast<size_t>(*index)] : nullptr;
    }
};

TEST_F(OldUpgradesTest, EachSlotOfEachStyleGetsAnAreaOfItsOwn)
{
    Area(1, QStringLiteral("shared"), 9000);
    Area(2, QStringLiteral("unused"), 0);
    Area(3, QStringLiteral("second"), 100);
    // All six slots share area 1, and the next style uses it once more, so one area has to become
    // seven separate ones.
    Style({1, 1, 1, 1, 1, 1}, 40, QStringLiteral("5000"));
    Style({3, -1, 1, 77, -1, -1}, 41, QStringLiteral("7000"));  // area 77 is not there
    ASSERT_TRUE(UpgradeReportStyles());

    const ReportTablesState& rt = ReportTables();
    std::set<int32_t> ids;
    for (int32_t st = 0; st < rt.StyleCount; ++st)
        for (int32_t id : rt.Styles[static_cast<size_t>(st)].AreaIDs) {
            // insert reports false for an id already in the set, which catches an area shared
            // within a style or between two styles.
            EXPECT_TRUE(ids.insert(id).second) << "area " << id << " used twice";
            ASSERT_NE(Find(id), nullptr) << id;
        }
    // The six slots of the first style hold equal copies of the shared area, for its form.
    for (int32_t id : rt.Styles[0].AreaIDs) {
        EXPECT_EQ(Find(id)->Elements[0].Pars, QStringLiteral("shared"));
        EXPECT_EQ(Find(id)->FormID, 40);
    }
    // The first user keeps the original area and its id; the later slots get the copies.
    EXPECT_EQ(rt.Styles[0].AreaIDs[0], 1);
    EXPECT_EQ(Find(rt.Styles[1].AreaIDs[0])->Elements[0].Pars, QStringLiteral("second"));
    // Slot 1 held -1 and slot 3 held the missing area 77. Both end with a new area that has no
    // elements but belongs to the style's form.
    for (int slot : {1, 3}) {
        EXPECT_EQ(Find(rt.Styles[1].AreaIDs[static_cast<size_t>(slot)])->ElementCount, 0) << slot;
        EXPECT_EQ(Find(rt.Styles[1].AreaIDs[static_cast<size_t>(slot)])->FormID, 41) << slot;
    }
    EXPECT_EQ(Find(77), nullptr);
    // The widest area a style uses sets its width; the area no style uses is gone.
    EXPECT_EQ(GetPar(rt.Styles[0].Pars, QStringLiteral("width")), QStringLiteral("9000"));
    // This style asked for 7000 and its own area 3 is only 100 long, but slot 2 uses the shared
    // area of 9000, which wins.
    EXPECT_EQ(GetPar(rt.Styles[1].Pars, QStringLiteral("width")), QStringLiteral("9000"));
    EXPECT_EQ(Find(2), nullptr);
    // Two styles with six slots each make 12 areas. The vector may hold more entries than the
    // count, so the count decides.
    EXPECT_EQ(rt.AreaCount, 12);
    EXPECT_GE(static_cast<int32_t>(rt.Areas.size()), rt.AreaCount);
}

TEST_F(OldUpgradesTest, StylesOfVersionSixOnAreLeftAlone)
{
    HeadElement().HeadVersion = kHeadV6;
    Area(1, QStringLiteral("shared"), 9000);
    Style({1, 1, -1, -1, -1, -1}, 40, QStringLiteral("5000"));
    // Taken by value, since the upgrade works on the table itself and a reference would show the
    // changed style.
    const ReportStyle before = ReportTables().Styles[0];
    ASSERT_TRUE(UpgradeReportStyles());
    EXPECT_EQ(ReportTables().Styles[0].AreaIDs, before.AreaIDs);
    EXPECT_EQ(ReportTables().Styles[0].Pars, before.Pars);
    EXPECT_EQ(ReportTables().AreaCount, 1);
}

TEST_F(OldUpgradesTest, TextListsMoveIntoTheFormsOnlyAfterTheyWereRead)
{
    ModelState& m = Model();
    // Each element of the record is one list entry: its id becomes the list id and its text the
    // list text.
    const int32_t list = NewRecord(kSingleRootID, {{5, QStringLiteral("five")}, {9, QStringLiteral("nine")}});
    m.DatabaseNow.FormCount = 3;
    m.Forms[0].TextListRecordID = list;
    m.Forms[1].TextListRecordID = 0;     // none
    m.Forms[2].TextListRecordID = 4242;  // gone
    // This form already has a list, so the test shows that a record that cannot be read does not
    // wipe it.
    m.Forms[2].ListCount = 1;
    m.Forms[2].ListIDs = {3};
    m.Forms[2].ListTexts = {QStringLiteral("kept")};
    // A user who may see nothing: the lists are read all the same.
    LogInUser(2, 2, 0);
    ASSERT_TRUE(MoveFormTextLists());

    EXPECT_EQ(m.Forms[0].ListCount, 2);
    EXPECT_EQ(m.Forms[0].ListIDs, (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(m.Forms[0].ListTexts, (std::vector<QString>{QStringLiteral("five"), QStringLiteral("nine")}));
    int32_t tag = 0;
    ffProGetElType(list, tag);
    // The list record no longer reports a type once its texts have moved into the form.
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(m.Forms[1].ListCount, 0);
    EXPECT_EQ(m.Forms[2].ListCount, 1);
    EXPECT_EQ(m.Forms[2].ListTexts, (std::vector<QString>{QStringLiteral("kept")}));
}

TEST_F(OldUpgradesTest, FirstVersionIconsLoseTheirGreyAndWhiteBackground)
{
    // The test colours lie on the diagonal of a grey icon, each beside the limits of what counts
    // as background. One channel of 187 or 200 is enough to keep a pixel, while (199, 188, 199) is
    // still taken for grey and replaced.
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(qRgb(192, 192, 192));
    icon.setPixel(1, 1, qRgb(187, 190, 190));
    icon.setPixel(2, 2, qRgb(255, 255, 255));
    icon.setPixel(3, 3, qRgb(199, 188, 199));
    icon.setPixel(4, 4, qRgb(200, 192, 192));
    const QString file = GetTempFolder() + QStringLiteral("old_icon.bmp");
    ASSERT_TRUE(icon.save(file, "BMP"));
    int32_t id = 0;
    ASSERT_TRUE(ffOutFile(id, file));
    DatabaseDef& db = Model().DatabaseNow;
    // The library entry is made by hand, so the upgrade finds the icon through the stored file's
    // id.
    db.IconCount = 1;
    db.IconIDs[0] = id;
    db.IconNames[0] = QStringLiteral("<ico>old");
    ASSERT_TRUE(BuildDefaultReportStyles());

    QByteArray content;
    // Read under the same id as before: the cleaned icon takes the place of the old content, and
    // the library entry need not change.
    ASSERT_TRUE(StorageReadStoredFile(id, content));
    const QImage stored = QImage::fromData(content);
    ASSERT_EQ(stored.size(), QSize(16, 16));
    const QRgb magenta = qRgb(255, 0, 255);
    struct Case {
        int x;
        QRgb expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, magenta}, {1, qRgb(187, 190, 190)}, {2, magenta}, {3, magenta}, {4, qRgb(200, 192, 192)}})
        EXPECT_EQ(stored.pixel(c.x, c.x) & 0xFFFFFF, c.expected & 0xFFFFFF) << c.x;
}

TEST_F(OldUpgradesTest, FormsBecomeReportStylesAndPrintLayoutsLeaveTheFormsTable)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    db.FormCount = 3;
    FormDef& main = m.Forms[0];
    main.ID = 10;
    main.Width = 5000;
    main.Height = 3000;
    // The old background names its stored file inside the text; the 12 after "fileid:" must turn
    // up as the picture's id in the library.
    main.BackPicture = QString(QChar(8)) + QStringLiteral("*comment:*addedfrom:back.bmp*fileid:12");
    ElementDef field;
    field.ID = 1;
    field.Kind = 2;
    field.Name = QStringLiteral("Name");
    field.Left = 100;
    field.Top = 200;
    field.Width = 900;
    ElementDef label = field;
    label.ID = 2;
    label.Kind = 1;
    label.Name = QStringLiteral("Caption");
    ElementDef outside = field;
    outside.ID = 3;
    // At 6000 it starts beyond the form's width of 5000, so only two of the three elements reach
    // the report area.
    outside.Left = 6000;  // right of the layout
    main.Elements = {field, label, outside};
    main.ElementCount = 3;
    for (int i = 1; i <= 2; ++i) {
        m.Forms[i].ID = 10 + i;
        m.Forms[i].Width = 5000;
        // Forms 11 and 12 are print layouts of form 10. They give a style each and are then
        // dropped from the forms table.
        m.Forms[i].PrintLayoutOf = 10;
    }
    ASSERT_TRUE(BuildDefaultReportStyles());

    // The background joined the picture library; the print layouts are gone.
    ASSERT_EQ(db.PictureCount, 1);
    EXPECT_EQ(db.PictureIds[0], 12);
    EXPECT_TRUE(db.PictureNames[0].startsWith(QLatin1String("pp")));
    EXPECT_EQ(db.PictureFiles[0], QStringLiteral("Form Back 0"));
    // The form now refers to its background by the library key instead of by the file.
    EXPECT_EQ(m.Forms[0].BackPicture, db.PictureNames[0]);
    EXPECT_EQ(db.FormCount, 1);
    EXPECT_EQ(m.Forms[0].ID, 10);

    // One style a form, from the last to the first, each for the form it prints.
    const ReportTablesState& rt = ReportTables();
    ASSERT_EQ(rt.StyleCount, 3);
    const QStringList names{QStringLiteral("Tmp2"), QStringLiteral("Tmp1"), QStringLiteral("Tmp0")};
    for (int s = 0; s < 3; ++s) {
        const ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        EXPECT_EQ(style.Name, names[s]);
        // The styles from forms 11 and 12 also name form 10, since that is the form whose records
        // they print.
        EXPECT_EQ(GetPar(style.Pars, QStringLiteral("formid")), QStringLiteral("10"));
        const ReportArea* area = Find(style.AreaIDs[0]);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->FormID, 10);
        EXPECT_EQ(GetPar(area->Pars, QStringLiteral("onlyform")), QStringLiteral("1"));
    }
    // The styles run from the last form to the first, so index 2 is the one made from form 10
    // itself.
    const ReportArea* layout = Find(rt.Styles[2].AreaIDs[0]);
    ASSERT_EQ(layout->ElementCount, 2);
    // A form element of kind 2 becomes kind 1 here and points to its field by element id; the kind
    // 1 label becomes kind 0 and carries its name as text.
    EXPECT_EQ(layout->Elements[0].Kind, 1);
    EXPECT_EQ(GetPar(layout->Elements[0].Pars, QStringLiteral("field")), QStringLiteral("1"));
    EXPECT_EQ(layout->Elements[0].Top, 200);
    EXPECT_EQ(layout->Elements[1].Kind, 0);
    EXPECT_EQ(GetPar(layout->Elements[1].Pars, QStringLiteral("text")), QStringLiteral("Caption"));
    EXPECT_EQ(layout->Height, 3000);
}

// The styles made from the forms of a first-version database take the default printer's
// setup first, as every new style does; without a printer they begin with the margins.
TEST_F(OldUpgradesTest, StylesMadeFromFormsTakeTheDefaultPrintersSetup)
{
    struct Case {
        const char* name;
        std::function<void(QString&)> printer;
    };
    // Stands in for a printer by writing three settings into the style's parameters.
    const auto office = [](QString& pars) {
        SetPar(pars, QStringLiteral("prn_name"), QStringLiteral("Office"));
        SetPar(pars, QStringLiteral("prn_orient"), QStringLiteral("2"));
        SetPar(pars, QStringLiteral("orient"), QStringLiteral("0"));
    };
    for (const Case& c : {Case{"a printer", office}, Case{"no printer", [](QString&) {}}}) {
        SCOPED_TRACE(c.name);
        // Clears the styles of the first round, or the second would not end with exactly one.
        ResetReportTables();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        m.Forms[0].ID = 10;
        m.Forms[0].PrintLayoutOf = 0;
        ReportPrinterCalls().PrinterToPars = c.printer;
        ASSERT_TRUE(BuildDefaultReportStyles());
        ASSERT_EQ(ReportTables().StyleCount, 1);
        // The parameters are compared as one string, so the expected text is built in the order
        // the upgrade writes: printer, five margins, form, width.
        QString expected;
        c.printer(expected);
        for (int i = 0; i < 5; ++i)
            SetPar(expected, QStringLiteral("margin") + QString::number(i), QStringLiteral("1000"));
        SetPar(expected, QStringLiteral("formid"), QStringLiteral("10"));
        SetPar(expected, QStringLiteral("width"), QStringLiteral("10000"));
        EXPECT_EQ(ReportTables().Styles[0].Pars, expected);
    }
    // The hook is global and would otherwise stay in force for later tests.
    ResetReportPrinterHooks();
}

}  // namespace
