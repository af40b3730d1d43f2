/*
 * Checks and evaluates formula texts against a handful of records in memory and compares the
 * numbers, error states and date marks that come out. A formula goes through the checker into
 * compiled form, then through the evaluator, whose functions fetch their data from host services.
 * The fixture answers those services from its maps of records and folders, and single tests change
 * the maps or replace a service before evaluating. The evaluation runs for record 10 and
 * calculated field 9, which decides what an aggregate leaves out.
 */
#include "formula/builtin_functions.h"

#include "common/number_text_helpers.h"
#include "formula/formula_check.h"
#include "common/name_digest.h"
#include "formula_test_support.h"
#include "host_record.h"
#include "platform/vb/vb_date.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <map>

namespace {

// A tiny database of records for the data functions.
struct FixtureRecord {
    // Compared with the form an aggregate asks for; visible stands for the user's right to see the
    // record.
    int32_t form;
    bool visible;
    std::map<int32_t, QString> fields;
};

class BuiltinTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        // The same ID as an entry in records, because the field service looks values up by ID and
        // not in this object.
        own.ID = 10;
        own.RootID = 100;
        own.FormID = 1;
        // The values make a wrongly counted record obvious: the sum for folder 100 is 4 + 1 + 7 =
        // 12, but 112 with record 13 of the other form and 1012 with the hidden record 14. Record
        // 15 lies in no folder.
        records = {
            {10, {1, true, {{5, "4"}}}},   {11, {1, true, {{5, "1"}}}},     {12, {1, true, {{5, "7"}}}},
            {13, {2, true, {{5, "100"}}}}, {14, {1, false, {{5, "1000"}}}}, {15, {1, true, {{5, "2.5"}}}},
        };
        // Folder 200 exists but is empty, which differs from an unknown folder: the lookup below
        // succeeds for it.
        folders = {{100, {10, 11, 12, 13, 14}}, {200, {}}};
        TestFormulaHostCalls& s = TestHost();
        s.RecordId = [](const RecordData* r) { return r ? r->ID : -1; };
        s.RecordFolderId = [](const RecordData* r) { return r ? r->RootID : 0; };
        s.FieldText = [this](const RecordData* r, int32_t field, bool) {
            reads.push_back(field);
            // The map lookups create what is missing, so an unknown field reads as empty text. The
            // record must not be null.
            return records[r->ID].fields[field];
        };
        s.LoadRecord = [this](int32_t id) -> std::shared_ptr<RecordData> {
            auto it = records.find(id);
            if (it == records.end())
                return nullptr;
            // Carries just the ID and the form; field values still come through FieldText.
            auto r = std::make_shared<RecordData>();
            r->ID = id;
            r->FormID = it->second.form;
            return r;
        };
        s.RecordAvailable = [this](int32_t id) {
            auto it = records.find(id);
            // Hidden and missing records get the same answer.
            return it != records.end() && it->second.visible;
        };
        s.FolderRecordIds = [this](int32_t id, std::vector<int32_t>& ids) {
            auto it = folders.find(id);
            if (it == folders.end())
                return false;
            ids = it->second;
            return true;
        };
    }

    double Eval(const QString& text, FormulaContext* out = nullptr)
    {
        CompiledFormula f;
        const NamedLong r = CheckFormula(text, f);
        // The checker reports -1 for a formula without errors. This is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value, so evaluation goes on after a
        // failure.
        EXPECT_EQ(r.Number, -1) << text.toStdString() << ": " << r.Text.toStdString();
        FormulaContext ctx;
        ctx.Rec = &own;
        // The field being calculated. Folder aggregates over field 9 leave out record 10, while
        // those over field 5 include it.
        ctx.FieldID = 9;
        const double v = EvaluateFormula(ctx, f);
        // Each evaluation has a fresh context, so an error or date mark from an earlier formula
        // does not linger in the caller's copy.
        if (out)
            *out = ctx;
        return v;
    }

    RecordData own;
    std::map<int32_t, FixtureRecord> records;
    std::map<int32_t, std::vector<int32_t>> folders;
    std::vector<int32_t> reads;
};

// Dates are day numbers with the time as a fraction, so expected values can be added to: + 0.75 is
// 18:00.
double Day(int y, int m, int d)
{
    return vb::DateSerial(y, m, d);
}

TEST_F(BuiltinTest, Mathematics)
{
    struct Case {
        QString text;
        double value;
    };
    // Angles are in degrees, and the middle argument of Compare picks the comparison. Round takes
    // halves upwards, so -2.5 gives -2; 1.005 is stored slightly below itself and gives 1. It
    // keeps at most 10 decimals, even when asked for 20. Sqrt and Ln outside their domain give 0.
    const std::vector<Case> cases = {
        {"Sin(90)", 1},
        {"Cos(180)", -1},
        {"Compare(2,5,2)", 0},
        {"Compare(2,0,2)", 1},
        {"Compare(3,1,2)", 1},
        {"Compare(3,2,2)", 0},
        {"Compare(2,3,2)", 1},
        {"Compare(2,4,1)", 0},
        {"Round(2.125,2)", 2.13},
        {"Round(0-2.5,0)", -2},
        {"Round(1.005,2)", 1},
        {"Round(1.23456789012345,20)", 1.2345678901},
        {"Round(2.5,0.5)", 2.5},
        {"Sqrt(0-4)", 0},
        {"Sqrt(9)", 3},
        {"Ln(0)", 0},
        {"Abs(0-3)", 3},
        {"Sign(0-0.1)", -1},
        {"Sign(0)", 0},
        {"Int(0-1.5)", -2},
        {"Pow(2,10)", 1024},
        {"Exp(0)", 1},
        // 2.345 is stored a little above itself, so half up gives 2.35 (not 2.34).
        {"Round(2.345,2)", 2.35},
    };
    // The tolerance absorbs floating-point noise but still proves the limit of 10 decimals, where
    // the cut-off part is about 2.3e-11.
    for (const Case& c : cases)
        EXPECT_NEAR(Eval(c.text), c.value, 1e-12) << c.text.toStdString();
}

TEST_F(BuiltinTest, RunTimeErrorsEndTheEvaluation)
{
    FormulaContext ctx;
    // The result is 0 and not 1: the overflow ends the whole formula instead of counting as 0 in
    // the sum.
    EXPECT_EQ(Eval("1+Exp(1000)", &ctx), 0);
    EXPECT_EQ(ctx.Error.Number, 1);
    EXPECT_EQ(ctx.Error.Text, ReplaceStar(GetText(1157, 0), "6: Overflow"));
    // A fractional power of a negative number has no real result.
    EXPECT_EQ(Eval("Pow(0-8,0.5)", &ctx), 0);
    EXPECT_EQ(ctx.Error.Number, 1);
}

// Like Exp and Pow, Round and DateAdd end with the error result where the value leaves the
// range of numbers or of dates; just inside the range the value stands.
TEST_F(BuiltinTest, RoundAndDateAddOutsideTheirRangeGiveTheErrorResult)
{
    struct Case {
        QString text;
        bool error;
        double value;
    };
    // Rounding 1e300 to 10 decimals would need 1e310, beyond the largest double of about 1.8e308;
    // with 0 decimals no scaling is needed. The last argument of DateAdd is the unit: 0 for days,
    // 1 for months, 2 for years. Dates run from the year 100 to 9999.
    const std::vector<Case> cases = {
        {"Round(Pow(10,300),10)", true, 0},
        {"Round(Pow(0-10,301),10)", true, 0},
        {"Round(Pow(10,300),0)", false, 1e300},
        {"DateAdd(Date(9999,12,31),1,0)", true, 0},
        {"DateAdd(Date(9999,12,1),1,1)", true, 0},
        {"DateAdd(Date(9990,1,1),10,2)", true, 0},
        {"DateAdd(Date(100,1,1),0-1,0)", true, 0},
        {"DateAdd(Date(9999,12,30),1,0)", false, Day(9999, 12, 31)},
        {"DateAdd(Date(9999,11,30),1,1)", false, Day(9999, 12, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FormulaContext ctx;
        EXPECT_EQ(Eval(c.text, &ctx), c.value);
        EXPECT_EQ(ctx.Error.Number, c.error ? 1 : 0);
    }
}

TEST_F(BuiltinTest, Dates)
{
    const QString mar1 = "Date(2024,3,1)", jan31 = "Date(2024,1,31)";
    // Months are counted by the calendar, March minus January, although just 30 days lie between
    // the dates. The unit 7 does not exist and gives 0.
    EXPECT_EQ(Eval("DateDiff(" + mar1 + "," + jan31 + ",1)"), 2);
    EXPECT_EQ(Eval("DateDiff(" + mar1 + "," + jan31 + ",0)"), 30);
    EXPECT_EQ(Eval("DateDiff(" + mar1 + "," + jan31 + ",2)"), 0);
    EXPECT_EQ(Eval("DateDiff(" + mar1 + "," + jan31 + ",7)"), 0);
    FormulaContext ctx;
    // February 2024 has no 31st, so the day is cut back to the 29th.
    EXPECT_EQ(Eval("DateAdd(" + jan31 + ",1,1)", &ctx), Day(2024, 2, 29));
    EXPECT_TRUE(ctx.IsDateResult);
    // The time of day is dropped: 0.75 does not appear in the result.
    EXPECT_EQ(Eval("DateAdd(" + jan31 + "+0.75,2,0)"), Day(2024, 2, 2));
    // Month 13 rolls over into January of the next year, whereas a year out of range gives 0.
    EXPECT_EQ(Eval("Date(2024,13,1)", &ctx), Day(2025, 1, 1));
    EXPECT_TRUE(ctx.IsDateResult);
    EXPECT_EQ(Eval("Date(40000,1,1)"), 0);
    EXPECT_EQ(Eval("DatePart(" + mar1 + ",1)"), 3);
    EXPECT_EQ(Eval("DatePart(" + mar1 + ",2)"), 2024);
    EXPECT_EQ(Eval("DatePart(" + mar1 + ",3)"), 0);
    // The last function called decides whether the result is a date.
    EXPECT_EQ(Eval("Date(2024,1,1)+Abs(1)", &ctx), Day(2024, 1, 1) + 1);
    EXPECT_TRUE(ctx.IsDateResult);  // Abs stands to the right: the passes call it first
    // The operands are swapped: Date is now called first and Abs last, so the date mark is lost.
    Eval("Abs(1)+Date(2024,1,1)", &ctx);
    EXPECT_FALSE(ctx.IsDateResult);
    vb::SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(18, 0)); });
    EXPECT_EQ(Eval("Now()", &ctx), Day(2024, 5, 6) + 0.75);
    EXPECT_TRUE(ctx.IsDateResult);
    // The clock is shared beyond this fixture, so the fixed time must not stay for later tests.
    vb::SetClock(nullptr);
}

TEST_F(BuiltinTest, FieldsOfThisAndOtherRecords)
{
    EXPECT_EQ(Eval("Field(5)*2"), 8);
    // Length measures the text of the field: "4" has one character.
    EXPECT_EQ(Eval("Length(5)"), 1);
    EXPECT_EQ(Eval("RecordField(12,5)"), 7);
    EXPECT_EQ(Eval("RecordField(14,5)"), 0);  // hidden from the user
    EXPECT_EQ(Eval("RecordField(99,5)"), 0);  // no such record
    EXPECT_EQ(Eval("FolderID()"), 100);
    // The count takes the folder as it is, with the hidden record and the one of another form.
    EXPECT_EQ(Eval("FolderCount(100)"), 5);
    EXPECT_EQ(Eval("FolderCount(300)"), 0);
}

TEST_F(BuiltinTest, DependenciesAreNotedWhileTracking)
{
    std::vector<std::pair<int32_t, int32_t>> notes;
    TestHost().NoteCalcDependency = [&](const RecordData*, int32_t read, int32_t calc) {
        notes.emplace_back(read, calc);
    };
    Eval("Field(5)");
    EXPECT_TRUE(notes.empty());
    Builtins().CalcDependencyTracking = true;
    Eval("Field(5)+Length(6)");
    // Each pair is the field read and the field calculated. Length(6) comes first because the
    // right-hand function is called first, and it counts as a read just as Field does.
    EXPECT_EQ(notes, (std::vector<std::pair<int32_t, int32_t>>{{6, 9}, {5, 9}}));
}

TEST_F(BuiltinTest, FolderAggregatesOfEveryKind)
{
    // Folder 100: 10 (own, 4), 11 (1), 12 (7), 13 (another form, 100), 14 (hidden, 1000).
    // Field 5 is not the field being calculated (9), so the own record counts.
    struct Case {
        int kind;
        double value;
    };
    // Over 4, 1 and 7, kind 0 is the sum 12, kind 1 the sum of squares 16 + 1 + 49 = 66, kind 2
    // the average 4, kind 3 the count, and kinds 4 and 5 the smallest and largest. Kind 7 gives
    // 100 from record 13, since record 14 after it is hidden. Kind 8 is unknown and gives 0.
    const std::vector<Case> cases = {
        {0, 12},  {1, 66}, {2, 4}, {3, 3}, {4, 1}, {5, 7}, {6, 4},  // first record, no form check
        {7, 100},  // last record the user may see, no form check
        {8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString("FolderCalc(100,1,5,%1)").arg(c.kind)), c.value) << c.kind;
}

TEST_F(BuiltinTest, FolderAggregateSkipsTheOwnRecordForTheCalculatedField)
{
    // The value 50 must not count: record 10 is being calculated, and reading its field 9 would
    // need the result itself. That leaves 1 + 2 = 3 from two records.
    records[10].fields[9] = "50";
    records[11].fields[9] = "1";
    records[12].fields[9] = "2";
    EXPECT_EQ(Eval("FolderCalc(100,1,9,0)"), 3);
    EXPECT_EQ(Eval("FolderCalc(100,1,9,3)"), 2);
}

// Decision: aggregates never count records the current user may not see.
TEST_F(BuiltinTest, AggregatesSkipRecordsTheUserMayNotSee)
{
    // The hidden record comes first, so taking the first entry without a visibility test would
    // give 1000.
    folders[300] = {14, 11};
    EXPECT_EQ(Eval("FolderCalc(300,1,5,0)"), 1);
    EXPECT_EQ(Eval("FolderCalc(300,1,5,5)"), 1);
    EXPECT_EQ(Eval("FolderCalc(300,1,5,6)"), 1);  // the first record the user may see
    folders[301] = {14};
    EXPECT_EQ(Eval("FolderCalc(301,1,5,3)"), 0);
    EXPECT_EQ(Eval("FolderCalc(301,1,5,7)"), 0);
}

TEST_F(BuiltinTest, AverageWithoutRecordsOfTheFormIsZero)
{
    // No record has form 7, folder 200 is empty and folder 999 is unknown; an average must not
    // divide by the count of 0.
    EXPECT_EQ(Eval("FolderCalc(100,7,5,2)"), 0);
    EXPECT_EQ(Eval("FolderCalc(200,1,5,2)"), 0);
    EXPECT_EQ(Eval("FolderCalc(999,1,5,0)"), 0);
}

TEST_F(BuiltinTest, PromptIsNotRepeatedAfterACancel)
{
    int asked = 0;
    QString prompt, proposed;
    FormulaCalls().SystemValue = [](const ActionContext*, const QString&, bool, bool) { return QString(); };
    TestHost().InputNumber = [&](const QString& p, const QString& value, bool& cancelled) {
        ++asked;
        prompt = p;
        proposed = value;
        // The second prompt is the one that is cancelled; the text returned with it must then not
        // be used.
        cancelled = asked == 2;
        // The decimal comma is understood, giving 12.5.
        return QStringLiteral("12,5");
    };
    EXPECT_EQ(Eval("Input(3,0)"), 12.5);
    EXPECT_EQ(prompt, GetText(1358, 0));
    EXPECT_EQ(proposed, "3");
    EXPECT_FALSE(Builtins().CalcInputCancelled);
    Eval("Input(3,0)");
    EXPECT_TRUE(Builtins().CalcInputCancelled);
    // After the cancel, Input gives 0 without asking, so the sum is 1 and the number of prompts
    // stays at 2.
    EXPECT_EQ(Eval("Input(3,0)+1"), 1);
    EXPECT_EQ(asked, 2);
}

TEST_F(BuiltinTest, VariablesAreNamedByTheirDigest)
{
    const QString digest = HashNameBytes("total");
    std::vector<QString> asked;
    FormulaCalls().SystemValue = [&](const ActionContext*, const QString& name, bool byDigest, bool) {
        asked.push_back(name);
        EXPECT_TRUE(byDigest);
        // The same text serves as a number and as a list of record IDs; other names get "2,5",
        // which reads as 2.5.
        return name == digest ? QStringLiteral("11 12 14 99") : QStringLiteral("2,5");
    };
    EXPECT_EQ(Eval("Var(" + digest + ")"), 11121499);  // blanks do not stop the reading
    EXPECT_EQ(asked.front(), digest);
    // Counting takes the four IDs as listed, while the aggregate below adds just 1 + 7 from
    // records 11 and 12.
    EXPECT_EQ(Eval("VarCount(" + digest + ")"), 4);
    EXPECT_EQ(Eval("VarCalc(" + digest + ",1,5,0)"), 8);  // 14 hidden, 99 missing
    EXPECT_EQ(Eval("Var(1)"), 2.5);
}

TEST_F(BuiltinTest, QueriesReportsOutputsAndLinkedRecords)
{
    TestHost().QueryRecordIds = [](int32_t query, double p1, double, const ActionContext*,
                                   std::vector<int32_t>& ids) {
        if (query != 4)
            return false;
        // The list depends on the first parameter, so the sum 8 also proves that QueryCalc passes
        // it on: any other value would give 1.
        ids = p1 == 1 ? std::vector<int32_t>{11, 12} : std::vector<int32_t>{11};
        return true;
    };
    EXPECT_EQ(Eval("QueryCount(4,1,0)"), 2);
    EXPECT_EQ(Eval("QueryCount(5,1,0)"), 0);
    EXPECT_EQ(Eval("QueryCalc(4,1,5,0,1,0)"), 8);
    FormulaCalls().ReportRun = [](std::vector<int32_t>& ids, int32_t& form, int32_t& first, int32_t& last) {
        // Record 13 has another form, so ReportCount gives 4 but the sum is 1 + 7 + 2.5 = 10.5.
        // The group bounds 1 and 2 are positions counted from 0, records 12 and 15, with the sum
        // 9.5.
        ids = {11, 12, 15, 13};
        form = 1;
        first = 1;
        last = 2;
    };
    EXPECT_EQ(Eval("ReportCount()"), 4);
    EXPECT_EQ(Eval("ReportCalc(5,0)"), 10.5);
    EXPECT_EQ(Eval("GroupCount()"), 2);
    EXPECT_EQ(Eval("GroupCalc(5,0)"), 9.5);
    FormulaCalls().OutputRun = [](std::vector<int32_t>& ids, int32_t& form) {
        // Here form 2 counts, so record 11 is left out and just the 100 of record 13 remains.
        ids = {13, 11};
        form = 2;
    };
    EXPECT_EQ(Eval("OutputCount()"), 2);
    EXPECT_EQ(Eval("OutputCalc(5,0)"), 100);
    TestHost().LinkedRecordIds = [](const RecordData*, int32_t link, std::vector<int32_t>& ids,
                                    int32_t& related) {
        if (link != 3)
            return false;
        ids = {10, 11, 12};
        related = 1;
        return true;
    };
    // Linked records never skip the own record.
    EXPECT_EQ(Eval("LinkCalc(3,5,0)"), 12);
    EXPECT_EQ(Eval("LinkCount(3)"), 3);
    EXPECT_EQ(Eval("LinkCount(4)"), 0);
}

TEST_F(BuiltinTest, RandomNumbersScaleTheGenerator)
{
    // A fixed generator makes the result exact: 0.25 * 8 = 2.
    FormulaSeams().Random = [] { return 0.25; };
    EXPECT_EQ(Eval("Rnd(8)"), 2);
}

TEST_F(BuiltinTest, NumbersWithoutAFunctionComputeNothing)
{
    // The table entry makes the name known to the checker, but the evaluator has nothing to
    // compute for its number, so the call gives 0.
    ASSERT_TRUE(LoadFunctionTableText("***\nNothing,-32696,0,1,3,0,0,0,0,0,0,a,b,\n"));
    EXPECT_EQ(Eval("Nothing(5)+1"), 1);
}

}  // namespace

namespace {

// Reading a field may calculate it: aggregates read only the records that count.
TEST_F(BuiltinTest, AggregatesReadFieldsOnlyOfRecordsThatCount)
{
    std::vector<int32_t> readFrom;
    // Replaces the fixture's service to note which records are read, in order.
    TestHost().FieldText = [&](const RecordData* r, int32_t field, bool) {
        readFrom.push_back(r->ID);
        return records[r->ID].fields[field];
    };
    EXPECT_EQ(Eval("FolderCalc(100,1,5,0)"), 12);
    EXPECT_EQ(readFrom, (std::vector<int32_t>{10, 11, 12}));
    readFrom.clear();
    EXPECT_EQ(Eval("FolderCalc(100,1,5,3)"), 3);
    // A count needs no field values, so no field may be read, and with that none calculated.
    EXPECT_TRUE(readFrom.empty());
}

}  // namespace
