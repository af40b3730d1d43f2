/*
 * Routes a drop to the attachments of the current record or to a text parser reached through a
 * replaceable hook. Files take precedence, and text is looked at only when the drop has none. The
 * hook table starts with a default that reports the missing parser and returns false.
 */
#include "data/record_drops.h"
#include "startup/event_report.h"

#include "common/hook_table.h"
#include "data/attachments.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

RecordDropHooks DefaultRecordDropHooks()
{
    RecordDropHooks h;
    h.ParseTextAuto = [](const QString&, RecordData&) {
        ReportMissingHook("ParseTextAuto");
        return false;
    };
    return h;
}

HookTable<RecordDropHooks>& Table()
{
    static HookTable<RecordDropHooks> table("RecordDropHooks", DefaultRecordDropHooks(),
                                            {ZYM_HOOK(RecordDropHooks, ParseTextAuto)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

RecordDropHooks& RecordDropCalls()
{
    return Table().Calls();
}
void InstallRecordDropCalls(const RecordDropHooks& calls)
{
    Table().Install(calls);
}
void ResetRecordDropHooks()
{
    Table().Reset();
}
ZYM_REGISTER_RESET(kResetData, ResetRecordDropHooks)

void RecordsListDrop(DroppedData& data, bool force, const QString& source)
{
    const int32_t current = Model().RecordNow.ID;
    // An ID of -1 means no current record. force lets text through in that case, but files are
    // still not attached, as they need a record.
    if (current == -1 && !force)
        return;
    if (current != -1 && !data.Files.isEmpty())
        AddDroppedFiles(data.Files);
    if (!data.Files.isEmpty())
        return;
    try {
        if (data.Text.isEmpty()) {
            if (source == QLatin1String("mainlist"))
                ShowMessage(GetText(516, 0), kMsgInformation);
        } else if (!data.Text.startsWith(kRecordDragText)) {
            // Text that starts with the record mark is not parsed. The parser works directly on
            // the model's current record, and its result is ignored here.
            Table().Calls().ParseTextAuto(data.Text, Model().RecordNow);
        }
    } catch (...) {
        ReportCaughtError(QStringLiteral("record drops"));
    }
}
