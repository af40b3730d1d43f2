/*
 * Opens the text output editor through a replaceable hook once the wanted mode has at least one
 * template. With none, the user is offered the template wizard, and the list is looked up again
 * afterwards. The default hook only reports that the editor is missing.
 */
#include "common/hook_table.h"
#include "common/number_text_helpers.h"
#include "exchange/template_editing.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

namespace {

constexpr int kTemplateWizard = 8;

TextOutputEditorHooks Defaults()
{
    TextOutputEditorHooks h;
    h.Open = [](int16_t, int16_t, int16_t) { ReportMissingHook("ShowTextOutput"); };
    return h;
}

TextOutputEditorHooks& Table()
{
    static HookTable<TextOutputEditorHooks> table("TextOutputEditorHooks", Defaults(),
                                                  {ZYM_HOOK(TextOutputEditorHooks, Open)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

TextOutputEditorHooks& TextOutputEditorCalls()
{
    return Table();
}

void InstallTextOutputEditorHooks(const TextOutputEditorHooks& calls)
{
    Table() = calls;
}

void ShowTextOutput(int16_t outputType, int16_t formIndex, int16_t templateIndex)
{
    // The checked mode, not the caller's outputType, is used from here on for the list, the
    // question, the wizard and the editor.
    const int16_t mode = ValidOutputMode(outputType);
    if (ListedTemplates(mode).empty()) {
        // Any answer but yes leaves without opening anything.
        if (ShowMessage(ReplaceStar(GetText(1752, 0), GetText(3650, mode)), kMsgYesNo + kMsgQuestion,
                        QString()) != kMsgYes)
            return;
        ShowWizard(kTemplateWizard, QStringLiteral("1"), QString::number(mode));
        // The wizard may have made none (it refuses while it is not offered).
        if (ListedTemplates(mode).empty())
            return;
    }
    Table().Open(mode, formIndex, templateIndex);
}
