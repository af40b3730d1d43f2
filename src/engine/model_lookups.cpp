/*
 * Small helpers over the model find a timer's slot, count the forms that are not hidden and size a
 * folder's record ID list; ShowHelp chooses between a refusal, the application's own help and a
 * help page.
 */
#include "engine/model_lookups.h"

#include "engine/abilities.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

int16_t GetTimerIndex(int32_t timerID)
{
    const ModelState& m = Model();
    for (int16_t i = 0; i < m.TimerCount && static_cast<size_t>(i) < m.Timers.size(); ++i)
        if (m.Timers[static_cast<size_t>(i)].ID == timerID)
            return i;
    return -1;
}

int16_t CountListedForms()
{
    const ModelState& m = Model();
    int16_t n = 0;
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i)
        if (m.Forms[i].Hidden == 0)
            ++n;
    return n;
}

void GrowRootIdArray(RootData& root, int32_t n)
{
    // Leaves six entries beyond n, so 10 gives 16; a smaller n also shortens the list, and
    // anything below -6 empties it.
    root.RecordIDs.resize(static_cast<size_t>(std::max(0, n + 6)));
}

// A packaged application's own help file opens as a whole; else the program's help pages.
void ShowHelp(const QString& page)
{
    if (!HasRight(5)) {
        ShowMessage(GetText(755, 0), kMsgInformation, QString());
        return;
    }
    if (!GetEngineRaw(QStringLiteral("helpfile")).isEmpty()) {
        EngineCommand(QStringLiteral("help"));
        return;
    }
    OpenHelpPage(page);
}
