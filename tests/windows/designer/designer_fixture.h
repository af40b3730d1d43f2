#pragma once
// A form of the model laid out on the designer window, with the English texts loaded.
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include "windows/render/form_fixture.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

struct DesignerTest : formtest::FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ResetDesignerState();
        Globals().NoDatabase = false;
    }
    void TearDown() override
    {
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
    static ElementDef& Element(int e) { return Model().Forms[0].Elements[static_cast<size_t>(e)]; }
};
