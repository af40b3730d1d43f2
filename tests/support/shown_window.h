#pragma once
// The window fixture of the ui tests: the test's window loaded, shown and its events pumped
// before each test, and the ui layer back at its start state after it.
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"

#include <gtest/gtest.h>

template <typename Form>
class ShownWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        uitest::Pump();
    }
    void TearDown() override { ui::ResetUiState(); }
    Form form;
};
