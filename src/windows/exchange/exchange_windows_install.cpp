#include "windows/exchange/exchange_windows_install.h"

#include "exchange/import_windows.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/exchange/browser_route.h"
#include "windows/exchange/parser_form.h"
#include "windows/exchange/text_out_form.h"

void InstallExchangeWindows()
{
    ParserDesignerHooks h = ParserDesignerCalls();
    h.Open = OpenParserEditor;
    InstallParserDesignerHooks(h);
    TextOutputEditorHooks t = TextOutputEditorCalls();
    t.Open = OpenTextOutputEditor;
    InstallTextOutputEditorHooks(t);
    // The parser field wizard tries a field on the editor's sample and hands the field back.
    WizardHooks wizards = WizardCalls();
    wizards.TestParserFields = [](const QString& templateText) {
        ParserEditor().TestParserFields(templateText);
    };
    wizards.SetEditedParser = [](const QString& templateText) { ParserEditor().CurParser = templateText; };
    InstallWizardHooks(wizards);
    ImportWindowHooks import = ImportWindowCalls();
    import.FetchRenderedPage = FetchRenderedPage;
    InstallImportWindowHooks(import);
}
