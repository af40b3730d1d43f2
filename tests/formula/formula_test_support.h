#pragma once
// Shared set-up of the formula tests: the program's function table and clean engine state.
#include "platform/vb/module_reset.h"
#include "formula/builtin_functions.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "formula/function_table.h"

#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

// The program's English texts, so that messages are compared with their real wording.
inline void LoadProgramTexts()
{
    ASSERT_TRUE(LoadEnglishTexts());
    ASSERT_FALSE(GetText(1155, 2).isEmpty());
}

inline void LoadProgramFunctionTable()
{
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
}

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        LoadProgramTexts();
        LoadProgramFunctionTable();
    }
    void TearDown() override { ResetAllModuleState(); }
};
