#pragma once
// The first step on the import wizard's page as the user takes it: "..." clicked, the source
// chosen in the file dialog and the question after it answered Yes. True when the page took it.
#include "platform/uitest/ui_driver.h"
#include "startup/message_box.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <vector>

inline bool ChooseImportSource(ImportPage& page, const QString& source, std::vector<int32_t>& answers)
{
    {
        uitest::FileDialogAnswers files({source});
        answers = {kMsgYes};
        uitest::Click(page.ImportButt(0));
    }
    return page.ImportDBText.Text() == source;
}
