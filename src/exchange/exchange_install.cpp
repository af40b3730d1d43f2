#include "exchange/exchange_install.h"

#include "actions/action_hooks.h"
#include "actions/template_export.h"
#include "engine/model_types.h"
#include "exchange/text_output_write.h"
#include "exchange/output_template.h"
#include "exchange/text_output_mail.h"

void InstallExchangeServices()
{
    InstallTemplateHooks();
    TemplateExportHooks exports = TemplateExportCalls();
    exports.WriteOutputFiles = [](const QString& path, std::vector<RecordData>& records, int16_t formIndex,
                                  int16_t templateIndex, ActionContext& context) {
        TextOutTemplate& tpl =
            Model().Forms[static_cast<size_t>(formIndex)].Templates[static_cast<size_t>(templateIndex)];
        WriteOutputFiles(path, records, static_cast<int32_t>(records.size()), tpl, &context, false);
    };
    InstallTemplateExportHooks(exports);
    ActionHooks a = ActionCalls();
    // The file set of an action is collected as a mail's is; stored files land in a folder of
    // their own.
    a.CollectAttachments = [](const QString& fileset, RecordData& record, ActionContext& context) {
        QStringList list;
        CollectMailAttachments(fileset, record, list, &context, MailFolder());
        return list;
    };
    InstallActionHooks(a);
}
