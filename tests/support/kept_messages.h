#pragma once
// A test with the English texts whose message boxes answer themselves and are kept for the
// test to look at; every module starts and ends in its reset state.
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "support/english_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

class KeptMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(LoadEnglishTexts());
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer_;
        };
    }
    void TearDown() override { ResetAllModuleState(); }

    QStringList messages_;
    int32_t answer_ = kMsgOk;
};
