#include "exchange/exchange_install.h"

#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "exchange/mail_import.h"
#include "exchange/outside_databases.h"
#include "exchange/script_scan.h"
#include "exchange/script_outside_actions.h"
#include "exchange/template_export.h"
#include "exchange/web_actions.h"
#include "exchange/word_document.h"

void InstallExchangeServices()
{
    InstallActionArm(QStringLiteral("exportto"), RunTemplateExportAction);
    for (const char* code : {"export", "export_start", "export_sql", "export_end", "export_op", "import"})
        InstallActionArm(QString::fromLatin1(code), RunScriptOutsideActions);
    for (const char* code : {"http_request", "get_web", "import_web"})
        InstallActionArm(QString::fromLatin1(code), RunWebActions);
    InstallActionArm(QStringLiteral("import_outlook"), RunImportOutlookAction);
    ActionHooks& calls = ActionCalls();
    calls.OutsideConnectionOpen = [] { return ExternalDbConnection().Connected; };
    calls.RunOutsideQuery = RunExternalQuery;
    calls.ReadDocumentText = ReadWordDocumentText;
    calls.MailImportKeepInPlace = KeepImportedMailInPlace;
    calls.MailImportAttachments = SetMailImportAttachments;
    calls.MakeScriptVarsGlobal = [] { ForEachScript(QStringLiteral("vars_to_global")); };
}
