// Formulas over a real database file made through the engine: the record data layer's host
// reads folders, records and visibility with the engine's own functions.
#include "engine/record_db_fixture.h"

#include "data/formula_host.h"

#include "engine/records/record_fields.h"
#include "formula/builtin_functions.h"
#include "formula/formula_check.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "formula/formula_test_host.h"
#include "formula/function_table.h"
#include "formula/value_format.h"

namespace {

// A folder with three records: a and b belong to form 7 and hold 4 and 1.5 in field 5, while c
// belongs to form 8 and holds 100.
class FormulaDatabaseTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        ResetFormulaServices();
        // The host goes in after the services are reset and before FieldText is replaced below, so
        // the replacement applies on top of the real host.
        InstallFormulaHost();
        ResetFormulaEvalState();
        ResetBuiltinState();
        // The stored value stands in for the field's display text: the sums read what was
        // written.
        TestHost().FieldText = [](const RecordData* r, int32_t field, bool) {
            return zqGetData(const_cast<RecordData&>(*r), field);
        };
        folder = NewFolder();
        a = NewRecord(folder, {{5, "4"}, {6, "Ann"}});
        b = NewRecord(folder, {{5, "1.5"}, {6, "Bob"}});
        c = NewRecord(folder, {{5, "100"}, {6, "Cid"}}, 8);
        RootData root;
        LoadRootEl(folder, root, 0, true);
        // The folder's own record list is written here because folder formulas go by it. The cache
        // is then dropped so that they load the saved list.
        root.RecordIDs = {a, b, c};
        root.RecordCount = 3;
        SaveRootEl(folder, root, true);
        ResetRootCache();
    }
    void TearDown() override
    {
        ResetFormulaServices();
        RecordDbTest::TearDown();
    }

    // Evaluates the text as field 9 of record a. Two results are checked on the way: CheckFormula
    // reports success as -1, the evaluation as error number 0.
    double Eval(const QString& text)
    {
        CompiledFormula f;
        const NamedLong r = CheckFormula(text, f);
        EXPECT_EQ(r.Number, -1) << text.toStdString();
        RecordData own;
        own.ID = a;
        own.RootID = folder;
        own.FormID = 7;
        FormulaContext ctx;
        ctx.Rec = &own;
        ctx.FieldID = 9;
        const double v = EvaluateFormula(ctx, f);
        EXPECT_EQ(ctx.Error.Number, 0) << ctx.Error.Text.toStdString();
        return v;
    }

    int32_t folder = 0, a = 0, b = 0, c = 0;
};

TEST_F(FormulaDatabaseTest, FoldersAndRecordsOfTheFile)
{
    EXPECT_EQ(Eval(QString("FolderCount(%1)").arg(folder)), 3);
    EXPECT_EQ(Eval(QString("FolderCount(%1)").arg(c)), 0);  // a record is no folder
    // 4 + 1.5 from the two records of form 7; c is left out because its form is 8. The next line
    // counts the same two records.
    EXPECT_EQ(Eval(QString("FolderCalc(%1,7,5,0)").arg(folder)), 5.5);
    EXPECT_EQ(Eval(QString("FolderCalc(%1,7,5,3)").arg(folder)), 2);
    EXPECT_EQ(Eval(QString("FolderCalc(%1,8,5,5)").arg(folder)), 100);
    EXPECT_EQ(Eval(QString("RecordField(%1,5)").arg(b)), 1.5);
    // A record that does not exist gives 0 and no error, since Eval would fail on one.
    EXPECT_EQ(Eval("RecordField(99999,5)"), 0);
    EXPECT_EQ(Eval("FolderID()"), folder);
}

TEST_F(FormulaDatabaseTest, RecordSetListOfTheFile)
{
    // Only "name" is known, as field 6. The text after the closing bar, ", ", is put between the
    // values.
    TestHost().FieldIdOfName = [](int16_t, const QString& name) { return name == "name" ? 6 : -1; };
    EXPECT_EQ(FormatByFormatString(QString("%1 %2").arg(a).arg(b), "rset |name|, "), "Ann, Bob");
}

}  // namespace
