#pragma once
// The designer fixture with every box answered by `answer` and kept, beeps counted, and the
// input dialog answered by the test.
#include "windows/designer/designer_fixture.h"
#include "windows/dialogs/choosers/input_dialog.h"

struct AnsweringDesignerTest : DesignerTest {
    void SetUp() override
    {
        DesignerTest::SetUp();
        MessageBoxes().Beep = [this] { ++beeps; };
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.push_back(text);
            styles.push_back(style);
            return answer;
        };
    }
    void TearDown() override
    {
        ResetInputAnswerer();
        DesignerTest::TearDown();
    }
    static FormDef& Form() { return Model().Forms[0]; }
    // The input dialog answers with the text, or is cancelled.
    static void Answer(const QString& typed, bool ok = true)
    {
        SetInputAnswerer([typed, ok](const QString&, QString& answer) {
            answer = typed;
            return ok;
        });
    }
    int beeps = 0;
    int32_t answer = kMsgOk;
};
