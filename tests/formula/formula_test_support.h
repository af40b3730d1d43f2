#pragma once
// Shared set-up of the formula tests: the program's function table and clean engine state.
#include "formula/builtin_functions.h"
#include "formula/formula_eval.h"
#include "formula/formula_services.h"
#include "formula/function_table.h"

#include <gtest/gtest.h>

inline void LoadProgramFunctionTable() {
  ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
}

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramFunctionTable();
    ResetFormulaServices();
    ResetBuiltinState();
    ResetFormulaEvalState();
  }
  void TearDown() override {
    ResetFormulaServices();
    ResetBuiltinState();
    ResetFormulaEvalState();
  }
};
