// Conditions whose operand is a script variable: the variable is read through the actions'
// system values, which report one that is missing.
#include "data/condition_eval.h"

#include "actions/actions_install.h"

#include "data/condition_builders.h"

#include "data/value_prompts.h"
#include "engine/model/model_types.h"
#include "startup/event_report.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kForm = 7;

class ConditionEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetValuePromptsState();
        ASSERT_TRUE(LoadEnglishTexts());
        InstallActionServices();
        Model().DatabaseNow.FormCount = 1;
        Model().Forms[0].ID = kForm;
        current_.ID = 5;
        current_.FormID = kForm;
    }
    void TearDown() override { ResetModelState(); }

    RuleEvalState Compile(const RuleSet& list)
    {
        bool ofThisRecord = false;
        return EvalQueryConditions(list, current_, {}, false, nullptr, ofThisRecord);
    }

    RecordData current_;
};

TEST_F(ConditionEvalTest, AMissingVariableOperandIsReportedAtEveryCompilation)
{
    int warnings = 0;
    EventHooks().AddLine = [&warnings](const QString& text, const QString& kind) {
        if (kind == QLatin1String("Error") && text.contains(QLatin1String("zz_missing")))
            ++warnings;
    };
    RuleCondition missing = Cond(kCondVariableField, 3, "1x");
    missing.FieldText = QStringLiteral("zz_missing");
    const RuleSet list = ListOfForm(kForm, {missing});
    for (int i = 1; i <= 3; ++i) {
        Compile(list);
        EXPECT_EQ(warnings, i);
    }
    ResetEventReport();
}

}  // namespace
