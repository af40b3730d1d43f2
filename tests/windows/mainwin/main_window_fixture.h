#pragma once
// The main window loaded with the program's English texts, every module at its start state
// before and after each test.
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "platform/uitest/ui_driver.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    std::vector<std::pair<QString, QString>> events;  // kind, text

    void SetUp() override
    {
        Reset();
        Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR "/");
        InitGlobals();
        LoadEnglishTexts();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events.emplace_back(kind, text);
        };
        MainWindow();
    }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        DiscardMainWindow();
        for (ui::Window* w : std::vector<ui::Window*>(ui::Forms()))
            w->Unload(ui::vbFormCode);
        ui::detail::FlushPendingWindowDeletes();
        ResetAllModuleState();
    }

    int EventCount(const QString& kind) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.first == kind ? 1 : 0;
        return n;
    }
};
