/*
 * Fills the callbacks through which the action engine and the formula host reach outside data,
 * mail, documents and web requests. Script codes are tied to their handlers first, then the action
 * hooks are set in place through a reference, and last the formula hooks are copied, extended and
 * installed again. The handlers are merely stored here, and the lambdas read their state when they
 * are called.
 */
#include "exchange/exchange_install.h"

#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "exchange/mail_import.h"
#include "exchange/outside_databases.h"
#include "exchange/script_scan.h"
#include "exchange/script_outside_actions.h"
#include "exchange/template_export.h"
#include "exchange/text_output_write.h"
#include "exchange/web_actions.h"
#include "exchange/word_document.h"
#include "formula/formula_host.h"

#include <algorithm>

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
    // A text output's templates count and total over the records being written.
    FormulaHooks formulas = FormulaCalls();
    formulas.OutputRun = [](std::vector<int32_t>& ids, int32_t& form) {
        const OutputRecordSetState& set = OutputRecordSet();
        // Count is held between 0 and the length of IDs before it becomes an end position: a Count
        // of 5 over 3 IDs copies 3, a negative one copies none.
        const auto n =
            static_cast<size_t>(std::clamp<int32_t>(set.Count, 0, static_cast<int32_t>(set.IDs.size())));
        ids.assign(set.IDs.begin(), set.IDs.begin() + static_cast<std::ptrdiff_t>(n));
        form = set.FormID;
    };
    InstallFormulaHooks(formulas);
}
