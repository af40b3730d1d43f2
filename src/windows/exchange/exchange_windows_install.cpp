#include "windows/exchange/exchange_windows_install.h"

#include "windows/dialogs/dialog_launchers.h"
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
}
