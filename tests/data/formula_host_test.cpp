// The formula language evaluated with the record data layer as its host.
#include "data/formula_host.h"

#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "formula/builtin_functions.h"
#include "formula/formula_check.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "formula/formula_test_host.h"
#include "formula/function_table.h"
#include "platform/vb/module_reset.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

// The record exists only in memory and its field texts come from a hook, so these formulas need no
// database file.
class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        InstallFormulaHost();
        // Field 5 of the record holds 4; the record itself is never read from a file.
        TestHost().FieldText = [](const RecordData*, int32_t field, bool) {
            return field == 5 ? QStringLiteral("4") : QString();
        };
        // The hook answers for any record, so these IDs only have to be set, not to exist in a
        // file.
        own.ID = 10;
        own.RootID = 100;
        own.FormID = 1;
    }
    void TearDown() override { ResetAllModuleState(); }

    // Formulas are evaluated as field 9, which is the dependent that the test below expects to
    // find. CheckFormula returns -1 when the text is in order.
    double Eval(const QString& text)
    {
        CompiledFormula f;
        const NamedLong r = CheckFormula(text, f);
        EXPECT_EQ(r.Number, -1) << text.toStdString() << ": " << r.Text.toStdString();
        FormulaContext ctx;
        ctx.Rec = &own;
        ctx.FieldID = 9;
        return EvaluateFormula(ctx, f);
    }

    RecordData own;
};

TEST_F(BuiltinTest, DependenciesGoToTheRecordCacheEntry)
{
    ResetRecordCache();
    // Entry 2 is made by hand: it is marked as used, the count of 3 takes in index 2, and
    // own.CacheIndex ties the record to it.
    RecordCacheModule().RecordCache[2].InUse = true;
    RecordCacheModule().RecordCacheCount = 3;
    own.CacheIndex = 2;
    Builtins().CalcDependencyTracking = true;
    // Field 5 is read twice, yet 9 may be noted only once for it. With field 6 from Length that
    // makes two cells.
    Eval("Field(5)+Field(5)+Length(6)");
    FormulaContext ctx;
    ctx.Rec = &own;
    ctx.FieldID = 8;
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("Field(5)", f).Number, -1);
    // The second formula runs as field 8 and reads field 5 again, so 8 joins the existing cell
    // behind 9 and no third cell appears.
    EvaluateFormula(ctx, f);
    const RecordCacheEntry& entry = RecordCacheModule().RecordCache[2];
    ASSERT_EQ(entry.DependencyCellCount, 2);
    EXPECT_EQ(entry.DependencyCells[0].FieldID, 6);  // the passes read Length first
    EXPECT_EQ(entry.DependencyCells[0].DependentIDs, (std::vector<int32_t>{9}));
    EXPECT_EQ(entry.DependencyCells[1].FieldID, 5);
    EXPECT_EQ(entry.DependencyCells[1].DependentIDs, (std::vector<int32_t>{9, 8}));
    // A record outside the cache notes nothing.
    own.CacheIndex = -1;
    Eval("Field(7)");
    EXPECT_EQ(RecordCacheModule().RecordCache[2].DependencyCellCount, 2);
    ResetRecordCache();
}

}  // namespace
