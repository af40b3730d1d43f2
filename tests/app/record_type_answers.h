#pragma once
// Sessions in which the form designer's new-form button brings up the record type wizard,
// answered as a user who only wants a new record type answers it.
#include "user_session.h"

#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_form.h"

class RecordTypeAnswers : public UserSession {
protected:
    // The wizard takes the template of the row (from 1) under its own name, without a folder,
    // and leaves the template's text outputs behind.
    void TakeTemplate(int row)
    {
        WhenShown(QStringLiteral("WizardForm"), [this, row](ui::Window& page) {
            auto& w = static_cast<WizardForm&>(page);
            uitest::ClickItem(w.RecordType->frList1a, row);
            uitest::Click(w.NextButt);
            if (w.RecordType->frCheck0.Value() == ui::vbChecked)
                uitest::Click(w.RecordType->frCheck0);
            answers.insert(answers.begin(), kMsgNo);
            const size_t before = messages.size();
            uitest::Click(w.FinButt);
            // The import asks whether the text outputs come too.
            ASSERT_EQ(messages.size(), before + 1);
            EXPECT_EQ(messages.back().Text, GetText(1813, 0));
            messages.pop_back();
        });
    }
};
