// Content built into report styles: group bands, table elements, a form's layout in an area.
#include "report_fixture.h"
#include "engine/records/math_value.h"
#include "reports/style_building.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The chooser for the sum field is replaced by a stub that notes what it was asked and answers
// with chosen_, so no test waits for a user. A test starts with a style 10,000 wide grouped by
// kGroup and adds the record elements it needs.
class StyleBuildingTest : public ReportTest {
protected:
    void SetUp() override
    {
        // This must come first: style_ is inherited, and the two keys below are written to that
        // style.
        ReportTest::SetUp();
        SetStyleKey("group_by", QString::number(kGroup));
        SetStyleKey("width", QStringLiteral("10000"));
        // The stub reads chosen_ when it is called, not when it is installed, so a test can set
        // the answer after set-up, and change it between two builds.
        StyleBuildingCalls().ChooseSumField = [this](int32_t formID, const QString& title, const QString&) {
            asked_ << title;
            askedForm_ = formID;
            return chosen_;
        };
    }
    ReportArea& Records() { return StyleArea(kRecordArea); }
    // The result refers to the area's own element, so writing through it, as Field does with Top
    // and Height, changes the style under test.
    ReportElement& At(int i) { return Records().Elements[size_t(i)]; }
    // A field element 300 high at top.
    int Field(int32_t field, int32_t top)
    {
        const int i = AddTo(kRecordArea, kReportField, {{"field", QString::number(field)}});
        At(i).Top = top;
        At(i).Height = 300;
        return i;
    }
    QStringList asked_;
    int32_t askedForm_ = 0;
    // The answer -1 stands for a cancelled choice.
    int32_t chosen_ = -1;
};

TEST_F(StyleBuildingTest, AnElementIsFoundByAKeyMatchedExactly)
{
    EXPECT_EQ(FindElementByPar(Records(), QStringLiteral("specname"), QStringLiteral("group_sum")), -1);
    AddTo(kRecordArea, kReportText, {{"specname", QStringLiteral("Group_Sum")}});
    AddTo(kRecordArea, kReportText, {{"specname", QStringLiteral("group_sum")}});
    AddTo(kRecordArea, kReportText, {{"specname", QStringLiteral("group_sum")}});
    // Element 0 differs in case and is passed over; 1 and 2 both match, and the lower index is
    // returned.
    EXPECT_EQ(FindElementByPar(Records(), QStringLiteral("specname"), QStringLiteral("group_sum")), 1);
    EXPECT_EQ(FindElementByPar(Records(), QStringLiteral("specname"), QString()), -1);
    // An element counted but not held is not looked at.
    Records().ElementCount = 1;
    EXPECT_EQ(FindElementByPar(Records(), QStringLiteral("specname"), QStringLiteral("group_sum")), -1);
}

TEST_F(StyleBuildingTest, TheHeaderAloneMovesTheRecordsDownAndMeasuresThem)
{
    Field(kName, 0);
    Field(kAmount, 400);
    int32_t sum = -1, right = -1;
    BuildGroupElements(style_, sum, right);
    ASSERT_EQ(Records().ElementCount, 3);
    // The header band takes 550, and each record element moves down by that amount: 0 becomes 550
    // and 400 becomes 950. The header itself is appended after them, as element 2.
    EXPECT_EQ(At(0).Top, 550);
    EXPECT_EQ(At(1).Top, 950);
    EXPECT_EQ(At(2).Kind, kReportField);
    EXPECT_EQ(GetPar(At(2).Pars, "field"), QString::number(kGroup));
    EXPECT_EQ(At(2).Left, 0);
    EXPECT_EQ(At(2).Top, 200);
    EXPECT_EQ(GetPar(Style().Pars, "group_line0"), "450");
    // The lowest element ends at 950 + 300.
    EXPECT_EQ(GetPar(Style().Pars, "group_line1"), "1300");
    // No chooser and no footer for -1; the right edge stays.
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(right, -1);
}

TEST_F(StyleBuildingTest, TheSumAndItsLabelSitRightAlignedBelowTheContent)
{
    Field(kName, 0);
    int32_t sum = kAmount, right = -1;
    BuildGroupElements(style_, sum, right);
    ASSERT_EQ(Records().ElementCount, 4);
    // With -1 passed in, the right edge is derived from the style's width, 10000 - 40, and handed
    // back through the reference.
    EXPECT_EQ(right, 9960);
    const ReportElement& label = At(2);
    EXPECT_EQ(label.Kind, kReportText);
    // The footer is laid out from the right edge leftwards: the sum is 1,000 wide, so it starts at
    // 9960 - 1000 = 8960, and the label is 2,000 wide and ends there, starting at 6960.
    EXPECT_EQ(label.Left, 6960);
    EXPECT_EQ(label.Left + label.Width, 8960);
    EXPECT_EQ(GetPar(label.Pars, "text"), GetText(1572, 0) + QStringLiteral(" Amount:"));
    const ReportElement& total = At(3);
    EXPECT_EQ(total.Kind, kReportFormula);
    EXPECT_EQ(total.Left, 8960);
    EXPECT_EQ(total.Left + total.Width, 9960);
    // The field moves from 0 to 550 and ends at 850. The line follows 50 lower at 900, and the
    // label and the sum another 50 lower at 950.
    EXPECT_EQ(GetPar(Style().Pars, "group_line1"), "900");
    EXPECT_EQ(label.Top, 950);
    EXPECT_EQ(total.Top, 950);
    // The group's sum of the field: the function table's group calculation, compiled.
    EXPECT_TRUE(total.Formula.contains(QStringLiteral("GroupCalc(|Amount|, |sum|)")));
    const CompiledFormula compiled = GetFieldMath(total.Formula);
    EXPECT_GT(compiled.TokenCount, 0);
    // The search is bounded by TokenCount, not by the size of Tokens, so entries past the compiled
    // formula cannot satisfy the check.
    EXPECT_TRUE(std::any_of(compiled.Tokens.begin(), compiled.Tokens.begin() + compiled.TokenCount,
                            [](int16_t t) { return t == -32660; }));
    EXPECT_TRUE(asked_.isEmpty());
    // A right edge of the caller's is kept.
    ResetReportTables();
    style_ = CreateRS(kOrdersForm, QStringLiteral("Orders"));
    SetStyleKey("group_by", QString::number(kGroup));
    // The new style has no record fields, so the header is element 0, the label 1 and the sum 2.
    // From 5000 the sum starts at 4000 and the label at 2000.
    int32_t right2 = 5000;
    BuildGroupElements(style_, sum, right2);
    EXPECT_EQ(right2, 5000);
    EXPECT_EQ(At(1).Left, 2000);
    EXPECT_EQ(At(2).Left, 4000);
}

TEST_F(StyleBuildingTest, PlaceholdersAreReusedWithTheirOtherKeys)
{
    const int header = AddTo(kRecordArea, kReportText,
                             {{"specname", QStringLiteral("group_header")}, {"col", QStringLiteral("255")}});
    const int total = AddTo(kRecordArea, kReportText, {{"specname", QStringLiteral("group_sum")}});
    int32_t sum = kAmount, right = -1;
    BuildGroupElements(style_, sum, right);
    // Only the label is new.
    ASSERT_EQ(Records().ElementCount, 3);
    // A placeholder is converted where it stands: its kind changes and unrelated keys such as col
    // survive. Its specname is cleared, so a later search by that name no longer finds it.
    EXPECT_EQ(At(header).Kind, kReportField);
    EXPECT_EQ(GetPar(At(header).Pars, "col"), "255");
    EXPECT_EQ(GetPar(At(header).Pars, "specname"), "");
    EXPECT_EQ(At(total).Kind, kReportFormula);
    EXPECT_EQ(GetPar(At(total).Pars, "specname"), "");
    EXPECT_EQ(At(2).Kind, kReportText);
}

TEST_F(StyleBuildingTest, TwiceMovesTheRecordsTwiceAndAddsASecondHeader)
{
    Field(kName, 0);
    int32_t sum = -1, right = -1;
    BuildGroupElements(style_, sum, right);
    BuildGroupElements(style_, sum, right);
    // Building is not idempotent: the field moves 550 on each call, and the header of the first
    // call is neither found nor replaced by the second. The three elements are the field and two
    // headers.
    EXPECT_EQ(At(0).Top, 1100);
    EXPECT_EQ(Records().ElementCount, 3);
}

TEST_F(StyleBuildingTest, TheUserChoosesTheSumFieldOrNone)
{
    Field(kName, 0);
    chosen_ = kAmount;
    // A sum of 0 asks the user, unlike -1, which means no sum, or a field ID, which is used as
    // given. The chosen ID is written back to the variable.
    int32_t sum = 0, right = -1;
    BuildGroupElements(style_, sum, right);
    EXPECT_EQ(asked_, QStringList{GetText(1558, 0)});
    EXPECT_EQ(askedForm_, kOrdersForm);
    EXPECT_EQ(sum, kAmount);
    EXPECT_EQ(Records().ElementCount, 4);
    // A cancelled choice leaves the footer out.
    ResetReportTables();
    style_ = CreateRS(kOrdersForm, QStringLiteral("Orders"));
    SetStyleKey("group_by", QString::number(kGroup));
    chosen_ = -1;
    // The first build left kAmount here, so it must be set back to 0 or the chooser would not be
    // asked again.
    sum = 0;
    BuildGroupElements(style_, sum, right);
    EXPECT_EQ(Records().ElementCount, 1);
}

TEST_F(StyleBuildingTest, WithoutARecordAreaNothingHappens)
{
    // The index is looked up before the link is cut on the next line; afterwards the style no
    // longer leads to the area, and its element count could not be checked.
    const std::optional<int32_t> area = FindAreaIndex(Style().AreaIDs[kRecordArea]);
    Style().AreaIDs[kRecordArea] = -1;
    const QString pars = Style().Pars;
    int32_t sum = kAmount, right = -1;
    BuildGroupElements(style_, sum, right);
    EXPECT_EQ(Style().Pars, pars);
    EXPECT_EQ(ReportTables().Areas[size_t(*area)].ElementCount, 0);
    // Nor for a style not in the table.
    BuildGroupElements(99, sum, right);
    BuildGroupElements(-1, sum, right);
}

TEST_F(StyleBuildingTest, ATableElementTakesItsFieldsTableStyleAndSmallFonts)
{
    ModelState& m = Model();
    ElementDef list;
    list.ID = 20;
    list.Kind = kElementMultiRecord;
    list.Name = QStringLiteral("Items");
    SetPar(list.Params, QStringLiteral("ts_col_n"), QStringLiteral("2"));
    SetPar(list.Params, QStringLiteral("ts_col_id0"), QStringLiteral("31"));
    SetPar(list.Params, QStringLiteral("ts_col_id1"), QStringLiteral("32"));
    SetPar(list.Params, QStringLiteral("cr_n"), QStringLiteral("0"));
    m.Forms[0].Elements.push_back(list);
    // ElementCount is kept apart from the vector and has to be brought into step after the
    // push_back, or the new list would lie beyond the counted elements.
    m.Forms[0].ElementCount = int16_t(m.Forms[0].Elements.size());
    Options().ReportFont.Name = QStringLiteral("Liberation Sans");
    Options().ReportFont.Size = 14;
    // The expected font is the report font with its size replaced by 8, so the name has to come
    // from the options while their size of 14 must not.
    FontDef small = Options().ReportFont;
    small.Size = 8;

    ReportElement e;
    SetPar(e.Pars, QStringLiteral("field"), QStringLiteral("20"));
    InitTableElement(e, kOrdersForm);
    EXPECT_EQ(GetPar(e.Pars, "ts_col_n"), "2");
    // Font keys end in the column's ID, not its position: the columns with IDs 31 and 32 get
    // ts_col_font31 and ts_col_font32.
    EXPECT_EQ(GetPar(e.Pars, "ts_col_font31"), FontToText(small));
    EXPECT_EQ(GetPar(e.Pars, "ts_col_font32"), FontToText(small));
    EXPECT_EQ(GetPar(e.Pars, "ts_header_font"), FontToText(small));
    EXPECT_EQ(GetPar(e.Pars, "ts_grid3d"), "0");
    // A field that is no list, or not on the form, keeps the element as it is.
    for (const char* field : {"1", "99"}) {
        ReportElement plain;
        SetPar(plain.Pars, QStringLiteral("field"), QLatin1String(field));
        const QString before = plain.Pars;
        InitTableElement(plain, kOrdersForm);
        EXPECT_EQ(plain.Pars, before) << field;
    }
    ReportElement elsewhere;
    SetPar(elsewhere.Pars, QStringLiteral("field"), QStringLiteral("20"));
    const QString before = elsewhere.Pars;
    // Field 20 is a list on kOrdersForm, so the unknown form ID alone is what leaves this element
    // unchanged.
    InitTableElement(elsewhere, 12345);
    EXPECT_EQ(elsewhere.Pars, before);
}

TEST_F(StyleBuildingTest, AFormsLayoutGoesIntoAnAreaByTabPage)
{
    FormDef& form = Model().Forms[0];
    form.Height = 4000;
    form.Width = 8000;
    form.Sheets.resize(3);
    for (int k = 0; k < 3; ++k)
        form.Sheets[size_t(k)].ID = 100 + k;
    form.SheetCount = 3;
    form.Elements.resize(3);
    form.ElementCount = 3;
    for (int k = 0; k < 3; ++k) {
        ElementDef& d = form.Elements[size_t(k)];
        d.Kind = kElementLabel;
        d.Name = QStringLiteral("Label %1").arg(k);
        d.Top = 500;
        d.Left = 100;
        d.Width = 1000;
        d.Height = 300;
        // Each label belongs to a different page, and all three have the same Top, so a difference
        // after copying comes from the page and the mode.
        d.SheetID = 100 + k;
    }
    ReportArea area;
    // The mode -2 stacks the pages: page k is moved down by k times the form's height. The area's
    // own height still stays at one form height, 4000.
    CopyFormLayoutToArea(0, area, -2);
    ASSERT_EQ(area.ElementCount, 3);
    // The third page's element lies two form heights lower.
    EXPECT_EQ(area.Elements[2].Top, 500 + 2 * 4000);
    EXPECT_EQ(area.Elements[0].Top, 500);
    EXPECT_EQ(area.Height, 4000);
    ReportArea all;
    // The mode -1 lays all pages over each other: every label lands at 500 + 300 = 800, whatever
    // its page.
    CopyFormLayoutToArea(0, all, -1);
    ASSERT_EQ(all.ElementCount, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(all.Elements[size_t(k)].Top, 800) << k;
    ReportArea second;
    // A mode of 0 or more would be a page index counted from 0, as 1 shows here: it picks the page
    // with ID 101. The index is also stored in the area under onlyform.
    CopyFormLayoutToArea(0, second, 1);
    ASSERT_EQ(second.ElementCount, 1);
    EXPECT_EQ(GetPar(second.Elements[0].Pars, "text"), "Label 1");
    EXPECT_EQ(GetPar(second.Pars, "onlyform"), "1");
}

}  // namespace
