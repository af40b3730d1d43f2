/*
 * Opens the parser designer through a replaceable hook table, so callers need no link to the
 * designer itself; until a hook is installed, opening only reports it as missing.
 */
#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "windows/dialogs/dialog_launchers.h"

namespace {

ParserDesignerHooks Defaults()
{
    ParserDesignerHooks h;
    h.Open = [](int32_t) { ReportMissingHook("OpenParserDesigner"); };
    return h;
}

ParserDesignerHooks& Table()
{
    static HookTable<ParserDesignerHooks> table("ParserDesignerHooks", Defaults(),
                                                {ZYM_HOOK(ParserDesignerHooks, Open)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

ParserDesignerHooks& ParserDesignerCalls()
{
    return Table();
}

void InstallParserDesignerHooks(const ParserDesignerHooks& calls)
{
    // The whole table is replaced, so the reporting default does not survive.
    Table() = calls;
}

void OpenParserDesigner(int32_t sourceType)
{
    Table().Open(sourceType);
}
