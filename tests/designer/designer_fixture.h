#pragma once
// Forms of the in-memory model designed on the designer window, with the program's English
// texts; every box answers with `answer` and is kept, a beep is counted.
#include "designer/designer_form.h"
#include "designer/designer_state.h"
#include "dialogs/input_dialog.h"
#include "render/form_fixture.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

namespace formtest {

struct DesignerTest : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ResetDesignerState();
        Globals().NoDatabase = false;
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
        ResetDesignerWindow();
        ResetDesignerState();
        ResetTextTable();
        FormTest::TearDown();
    }
    // Lays the form out on the designer and chooses the form itself, as a click on its node.
    static DesignerForm& Design(int32_t form)
    {
        DesignerForm& w = DesignerWindow();
        w.SetFormsList();
        w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form") + QString::number(form)));
        return w;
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

}  // namespace formtest
