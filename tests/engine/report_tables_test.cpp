// The report tables: styles, areas and elements made, looked up and deleted, and what each
// report element shows.
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "platform/vb/module_reset.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr int32_t kOrders = 3;
constexpr int32_t kStock = 12;

// The report tables and the model are module-wide state, so each test starts from a reset and
// TearDown leaves nothing behind for the next one.
class ReportTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(LoadEnglishTexts());
        // The order of the two forms matters: kOrders gets index 0 and is the first form that
        // AddRS picks, kStock gets index 1. Field 5 exists on both, as text here and as an image
        // on kStock, so a look-up on the wrong form gives a different value class.
        AddForm(kOrders, {{1, kElementText, "Name"},
                          {2, kElementImage, "Photo"},
                          {3, kElementMultiRecord, "Lines"},
                          {4, kElementRichText, "Notes"},
                          {5, kElementText, "Code"}});
        AddForm(kStock, {{5, kElementImage, "Picture"}});
        // No printer unless a test gives one.
        ReportPrinterCalls().PrinterToPars = [](QString&) {};
    }
    void TearDown() override { ResetAllModuleState(); }

    struct Field {
        int32_t id;
        int16_t kind;
        const char* name;
    };
    // The form takes slot FormCount, which is then raised, so forms are indexed in the order of
    // the calls. The reference returned points into the model itself.
    static FormDef& AddForm(int32_t id, std::initializer_list<Field> fields)
    {
        ModelState& m = Model();
        FormDef& f = m.Forms[m.DatabaseNow.FormCount++];
        f.ID = id;
        for (const Field& field : fields) {
            ElementDef e;
            e.ID = field.id;
            e.Kind = field.kind;
            e.Name = QString::fromLatin1(field.name);
            f.Elements.push_back(e);
        }
        // The count is kept beside the vector and has to match it.
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        return f;
    }

    // Call this only with the ID of an area in use, as the optional index is dereferenced
    // directly. The result refers to the stored area, so a test can change the table through it,
    // as the purge test does with FormID.
    static ReportArea& Area(int32_t id)
    {
        return ReportTables().Areas[static_cast<size_t>(*FindAreaIndex(id))];
    }

    // Reads only the first AreaCount slots, in table order, so a comparison checks which areas are
    // left and also their order.
    static std::vector<int32_t> AreaIDs()
    {
        std::vector<int32_t> ids;
        const ReportTablesState& rt = ReportTables();
        for (int32_t a = 0; a < rt.AreaCount; ++a)
            ids.push_back(rt.Areas[static_cast<size_t>(a)].ID);
        return ids;
    }

    // An area holding one element of each kind given, with the keys given.
    static ReportArea
    AreaWith(int32_t formID,
             std::initializer_list<std::pair<int16_t, std::vector<std::pair<const char*, QString>>>> elements)
    {
        ReportArea area;
        area.FormID = formID;
        for (const auto& [kind, keys] : elements) {
            // AddElement fills the slot but leaves ElementCount alone; the caller raises it, here
            // once the element has its kind and keys.
            AddElement(area, area.ElementCount);
            // This reference is taken after AddElement, because that call may grow the array and
            // move its elements.
            ReportElement& e = area.Elements[static_cast<size_t>(area.ElementCount)];
            e.Kind = kind;
            for (const auto& [k, v] : keys)
                SetPar(e.Pars, QString::fromLatin1(k), v);
            ++area.ElementCount;
        }
        return area;
    }
};

TEST_F(ReportTablesTest, AfterAResetTheFirstStyleGetsID2AndAreas2To7)
{
    ResetReportTables();
    // As a reference, rt shows what the later CreateRS and AddRS calls change.
    const ReportTablesState& rt = ReportTables();
    EXPECT_EQ(rt.AreaCount, 0);
    EXPECT_EQ(rt.StyleCount, 0);
    // The result is the index of the style, not its ID: here index 0 holds the style with ID 2.
    const int32_t s = CreateRS(kStock, QStringLiteral("Stock list"));
    ASSERT_EQ(s, 0);
    const ReportStyle& style = rt.Styles[0];
    EXPECT_EQ(style.ID, 2);
    EXPECT_EQ(style.Name, QStringLiteral("Stock list"));
    EXPECT_EQ(GetPar(style.Pars, QStringLiteral("formid")), QStringLiteral("12"));
    EXPECT_EQ(AreaIDs(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
    for (int r = 0; r < kAreaRoles; ++r) {
        // Areas are numbered in the order of their roles, so role 0 has area 2 and the last role
        // has area 7.
        EXPECT_EQ(style.AreaIDs[static_cast<size_t>(r)], 2 + r);
        const ReportArea& area = Area(2 + r);
        EXPECT_EQ(area.FormID, kStock) << r;
        // Only the record area is made for the one form.
        EXPECT_EQ(GetPar(area.Pars, QStringLiteral("onlyform")), r == 0 ? QStringLiteral("1") : QString())
            << r;
    }
    // A style made alone gets the default name and the first form.
    const int32_t t = AddRS();
    EXPECT_EQ(rt.Styles[static_cast<size_t>(t)].ID, 3);
    EXPECT_EQ(rt.Styles[static_cast<size_t>(t)].Name, QStringLiteral("New report style"));
    EXPECT_EQ(GetPar(rt.Styles[static_cast<size_t>(t)].Pars, QStringLiteral("formid")), QStringLiteral("3"));
    // AddRS makes no record area, and -1 marks the role as empty.
    EXPECT_EQ(rt.Styles[static_cast<size_t>(t)].AreaIDs[0], -1);
}

TEST_F(ReportTablesTest, PrinterKeysOnlyWithAPrinter)
{
    ResetReportTables();
    CreateRS(kOrders, QStringLiteral("No printer"));
    // This style is made while the empty callback from SetUp is in place, so its parameters begin
    // with the margins.
    const QString without = ReportTables().Styles[0].Pars;
    QStringList names, values;
    int count = 0;
    SplitPars(without, names, values, count);
    // Stops the test before names[0] is read from an empty list.
    ASSERT_GE(count, 1);
    EXPECT_EQ(names[0], QStringLiteral("margin0"));
    for (const char* key : {"prn_name", "prn_orient", "prn_copies", "prn_size", "orient"})
        EXPECT_FALSE(without.contains(QLatin1String(key))) << key;

    // Replaces the callback for the rest of this test; SetUp puts the empty one back before the
    // next.
    ReportPrinterCalls().PrinterToPars = [](QString& pars) {
        SetPar(pars, QStringLiteral("prn_name"), QStringLiteral("Office"));
        SetPar(pars, QStringLiteral("orient"), QStringLiteral("0"));
    };
    CreateRS(kOrders, QStringLiteral("Printer"));
    const QString with = ReportTables().Styles[1].Pars;
    EXPECT_EQ(GetPar(with, QStringLiteral("prn_name")), QStringLiteral("Office"));
    // The printer's setup comes before the margins.
    EXPECT_LT(with.indexOf(QStringLiteral("prn_name")), with.indexOf(QStringLiteral("margin0")));
}

TEST_F(ReportTablesTest, ElementIDsGrowAndAreNeverGivenBack)
{
    ResetReportTables();
    ReportArea& area = ReportTables().Areas[static_cast<size_t>(AddArea())];
    for (int i = 0; i < 3; ++i) {
        AddElement(area, area.ElementCount);
        ++area.ElementCount;
    }
    EXPECT_EQ(area.Elements[0].ID, 1);
    EXPECT_EQ(area.Elements[2].ID, 3);
    EXPECT_EQ(GetPar(area.Elements[0].Pars, QStringLiteral("text")), QStringLiteral("Hello"));
    EXPECT_EQ(GetMathSourceText(area.Elements[0].Formula), QStringLiteral("0"));
    // Later elements move down one slot and keep their IDs: 1, 2, 3 in slots 0 to 2 become 2, 3 in
    // slots 0 and 1.
    DeleteElement(area, 0);
    ASSERT_EQ(area.ElementCount, 2);
    EXPECT_EQ(area.Elements[0].ID, 2);
    EXPECT_EQ(area.Elements[1].ID, 3);
    // DeleteElement takes an index. With two elements left, -1 and 2 lie just outside the valid 0
    // to 1 and change nothing.
    DeleteElement(area, -1);
    DeleteElement(area, 2);  // not in use
    EXPECT_EQ(area.ElementCount, 2);
    // The new ID is 4 although only two elements remain, so numbering does not follow the count.
    // Anything that still holds ID 1 can't reach a newer element by mistake.
    AddElement(area, area.ElementCount);
    EXPECT_EQ(area.Elements[2].ID, 4);
    EXPECT_EQ(FindAreaElementIndex(area, 3), 1);
    EXPECT_EQ(FindAreaElementIndex(area, 1), std::nullopt);
}

TEST_F(ReportTablesTest, AnElementBeyondTheArrayGrowsItTo32Slots)
{
    ResetReportTables();
    ReportArea& area = ReportTables().Areas[static_cast<size_t>(AddArea())];
    // A new area has six slots and none in use, so index 6 is the first one outside the array.
    ASSERT_EQ(area.Elements.size(), 6u);
    AddElement(area, 6);
    // Growth goes straight to 32 slots, not to the 7 that index 6 needs. The ID is still 1, since
    // it counts the elements made and not their slots.
    EXPECT_EQ(area.Elements.size(), 32u);
    EXPECT_EQ(area.Elements[6].ID, 1);
}

TEST_F(ReportTablesTest, PurgeDeletesNeighbouringOrphansAndKeepsAreasOfNoForm)
{
    ResetReportTables();
    CreateRS(kOrders, QStringLiteral("Orders"));  // areas 2..7
    CreateRS(kStock, QStringLiteral("Stock"));    // areas 8..13
    // Forms 99 and 98 are not in the model. Areas 3 and 4 are neighbours: when 3 is deleted, 4
    // moves into its slot, and a loop that then stepped on would miss it. Area 13 covers the end
    // of the table.
    Area(3).FormID = 99;
    Area(4).FormID = 99;
    // A FormID of -1 means no form at all, which does not make the area an orphan.
    Area(5).FormID = -1;
    Area(13).FormID = 98;
    PurgeOrphanAreas();
    EXPECT_EQ(AreaIDs(), (std::vector<int32_t>{2, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The style keeps the IDs of its deleted areas; deleting it deletes the others only.
    EXPECT_EQ(ReportTables().Styles[0].AreaIDs[1], 3);
    // The style still names areas 3 and 4, which are gone; those IDs are passed over, and 2, 5, 6
    // and 7 are deleted. The second style then moves to index 0.
    DeleteRS(0);
    EXPECT_EQ(AreaIDs(), (std::vector<int32_t>{8, 9, 10, 11, 12}));
    ASSERT_EQ(ReportTables().StyleCount, 1);
    EXPECT_EQ(ReportTables().Styles[0].Name, QStringLiteral("Stock"));
    DeleteRS(1);  // not in use
    DeleteRS(-1);
    EXPECT_EQ(ReportTables().StyleCount, 1);
}

TEST_F(ReportTablesTest, LookUpsOfMissingIDsGiveTheEmptyResult)
{
    ResetReportTables();
    CreateRS(kOrders, QStringLiteral("Orders"));
    EXPECT_EQ(FindRSIndex(2), 0);
    EXPECT_EQ(FindRSIndex(77), std::nullopt);
    // With the second argument true, a missing ID gives -1 instead of an empty optional.
    EXPECT_EQ(FindRSIndex(77, true), -1);
    // Slot 0 of a reset holds an initialised record, not one in use.
    EXPECT_EQ(FindRSIndex(1), std::nullopt);
    EXPECT_EQ(FindAreaIndex(1), std::nullopt);
    // IDs 2 to 7 stand at indexes 0 to 5.
    EXPECT_EQ(FindAreaIndex(7), 5);
    // Nothing in use matches 1234, so the six areas of the style stay.
    DeleteArea(1234);
    EXPECT_EQ(ReportTables().AreaCount, 6);
}

TEST_F(ReportTablesTest, ValueClassesOfElements)
{
    ReportArea area = AreaWith(
        kOrders, {
                     {kReportText, {}},
                     {kReportField, {{"field", "2"}}},
                     {kReportField, {{"field", "3"}}},
                     {kReportField, {{"field", "4"}}},
                     {kReportField, {{"field", "1"}}},
                     {kReportField, {{"field", "44"}}},  // no longer on the form
                     {kReportImage, {}},
                     {kReportFigure, {}},
                     {kReportChart, {{"field", "2"}}},
                     {kReportFormula, {}},
                     {kReportSpecial, {}},
                     {9, {{"field", "2"}}},  // a kind of no table
                     // The field of another form, whatever the area's.
                     {kReportField, {{"field", "5"}, {"rec_source", "1"}, {"rec_source_form", "12"}}},
                     {kReportField, {{"field", "5"}}},
                 });
    // Entry i belongs to element i above. A field takes its class from the form's field: image 1,
    // multi-record 3, rich text 4, plain text or a missing field 0. Images, figures and charts
    // give 2 whatever their keys, so the chart on image field 2 is not 1. The last two entries
    // both name field 5: on form 12 it is an image, on the area's own form a text.
    const std::vector<int16_t> want = {0, 1, 3, 4, 0, 0, 2, 2, 2, 0, 0, 0, 1, 0};
    for (int i = 0; i < static_cast<int>(want.size()); ++i)
        EXPECT_EQ(GetElementValueKind(area, i), want[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(GetElementValueKind(area, -1), 0);
    EXPECT_EQ(GetElementValueKind(area, area.ElementCount), 0);
    // A count beyond the array reads no slot past it.
    area.ElementCount = 500;
    // Index 400 is below the count of 500, so only a check against the array's size can turn it
    // away.
    EXPECT_EQ(GetElementValueKind(area, 400), 0);
}

TEST_F(ReportTablesTest, RecordSourceForms)
{
    ReportElement e;
    struct Case {
        const char* source;
        int32_t form;
    };
    // An empty or zero rec_source keeps the area's form, and another number switches to
    // rec_source_form. The 0.5 case shows that the value is not cut to a whole number first, which
    // would make it 0.
    for (const Case c :
         {Case{"", kOrders}, Case{"0", kOrders}, Case{"1", kStock}, Case{"0.5", kStock}, Case{"2", kStock}}) {
        e.Pars.clear();
        SetPar(e.Pars, QStringLiteral("rec_source"), QString::fromLatin1(c.source));
        SetPar(e.Pars, QStringLiteral("rec_source_form"), QStringLiteral("12"));
        EXPECT_EQ(GetRecSourceForm(e, kOrders), c.form) << c.source;
    }
}

TEST_F(ReportTablesTest, CaptionsOfEachKind)
{
    ReportArea area = AreaWith(kOrders, {
                                            {kReportText, {{"text", "Total"}}},
                                            {kReportField, {{"field", "4"}}},
                                            {kReportSpecial, {{"spec", "8"}, {"specname", "user_name"}}},
                                            {kReportSpecial, {{"spec", "2"}}},
                                            {kReportSpecial, {{"spec", "14"}, {"specvar", "[Name]"}}},
                                            {kReportSpecial, {{"spec", "99"}}},
                                            {kReportImage, {}},
                                            {kReportFigure, {}},
                                            {kReportChart, {}},
                                            {kReportFormula, {}},
                                        });
    CompiledFormula compiled;
    area.Elements[9].Formula = MakeMathValue(QStringLiteral("[Amount]*2"), compiled);
    struct Case {
        int index;
        const char* plain;
        const char* tip;
    };
    // A special element takes its caption from specname, a fixed text or specvar, depending on
    // spec. An unknown spec such as 99 has an empty caption but keeps its prefix in the tip, while
    // a chart has neither.
    const Case cases[] = {
        {0, "Total", "TEXT: Total"},
        {1, "Notes", "DATA: Notes"},
        {2, "user_name", "SPEC: user_name"},
        {3, "Page number", "SPEC: Page number"},
        {4, "[Name]", "SPEC: [Name]"},
        {5, "", "SPEC: "},
        {6, "Image", "IMAG: Image"},
        {7, "Figure", "FIGU: Figure"},
        {8, "", ""},
        {9, "[Amount]*2", "MATH: [Amount]*2"},
    };
    for (const Case& c : cases) {
        // An empty last argument gives the bare caption; "tip" puts a four-letter prefix for the
        // kind before it.
        EXPECT_EQ(GetElementCaption(c.index, area, QString()), QString::fromLatin1(c.plain)) << c.index;
        EXPECT_EQ(GetElementCaption(c.index, area, QStringLiteral("tip")), QString::fromLatin1(c.tip))
            << c.index;
    }
}

TEST_F(ReportTablesTest, RelatedFormOfAFieldElement)
{
    // Elements[2] is the field with ID 3, and rel_rectype holds the ID of the related form.
    SetPar(Model().Forms[0].Elements[2].Params, QStringLiteral("rel_rectype"), QStringLiteral("12"));
    QString pars;
    SetPar(pars, QStringLiteral("field"), QStringLiteral("3"));
    // The result is the index of form 12 in the model, which is 1, and not its ID. A field without
    // a relation and an unknown form both give -1.
    EXPECT_EQ(GetRelatedFormIndex(pars, kOrders), 1);
    SetPar(pars, QStringLiteral("field"), QStringLiteral("1"));
    EXPECT_EQ(GetRelatedFormIndex(pars, kOrders), -1);
    EXPECT_EQ(GetRelatedFormIndex(pars, 555), -1);
}

}  // namespace
