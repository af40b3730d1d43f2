#include "windows/exchange/exchange_windows_install.h"

#include "exchange/import_windows.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/exchange/browser_route.h"
#include "windows/exchange/parser_form.h"

void InstallExchangeWindows()
{
    ParserDesignerHooks h = ParserDesignerCalls();
    h.Open = OpenParserEditor;
    InstallParserDesignerHooks(h);
    ImportWindowHooks import = ImportWindowCalls();
    import.FetchRenderedPage = FetchRenderedPage;
    InstallImportWindowHooks(import);
}
