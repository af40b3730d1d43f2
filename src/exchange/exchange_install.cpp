#include "exchange/exchange_install.h"

#include "actions/template_export.h"
#include "engine/model_types.h"
#include "exchange/text_output_write.h"
#include "exchange/output_template.h"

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
}
