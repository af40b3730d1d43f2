#pragma once
// Small dialogs driven as a user would: texts loaded, message boxes answered from a queue,
// the modal windows found and driven from inside their show.
#include "windows/dialogs/unload_windows.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_answers.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class DialogTest : public ::testing::Test {
public:
    void SetUp() override
    {
        LoadEnglishTexts();
        ResetDialogResults();
        ResetDialogAnswers();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.push_back({text, style});
            return static_cast<int32_t>(kMsgOk);
        };
        MessageBoxes().Beep = [this] { ++beeps; };
    }
    void TearDown() override
    {
        UnloadAllWindows();
        ResetMessageBoxHooks();
        ResetDialogAnswers();
        ResetDialogResults();
        ResetTextTable();
    }
    // The loaded window of that name that came last.
    template <class T>
    static T* Last(const QString& name)
    {
        T* found = nullptr;
        for (ui::Window* w : ui::Forms()) {
            if (w->Name() == name)
                found = static_cast<T*>(w);
        }
        return found;
    }
    // Runs body on the window once its modal show runs.
    template <class T>
    static void While(const QString& name, std::function<void(T&)> body)
    {
        uitest::Later([name, body] {
            T* w = Last<T>(name);
            ASSERT_NE(w, nullptr);
            // Let the window become active first, as it is before anyone can click it.
            uitest::Pump();
            body(*w);
        });
    }
    std::vector<std::pair<QString, int32_t>> shown;
    int beeps = 0;
};
