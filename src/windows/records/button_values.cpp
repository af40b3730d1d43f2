#include "windows/records/button_values.h"

#include "common/hook_table.h"
#include "common/openable_address.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "windows/records/file_fields.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "windows/render/form_host.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "session/product_commands.h"
#include "startup/dialog_results.h"
#include "startup/help.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/startup/file_dialogs.h"

#include <QFileInfo>

namespace {

ButtonValueCalls RealCalls()
{
    ButtonValueCalls c;
    c.InputText = [](const QString& prompt, const QString& value, bool browse, bool& cancelled) {
        DialogResults().DialogResult.clear();
        const QString answer =
            InputText(prompt, value, false, browse ? QStringLiteral("*.*") : QString(), false, QString());
        cancelled = DialogResults().DialogResult == QStringLiteral("1");
        return answer;
    };
    c.PickRecord = [](int32_t startID, int32_t formID, int32_t rootID, const QString& settings,
                      bool& cancelled) {
        const QString answer =
            InputRecordIntoRoot(startID, RecordData(), formID, rootID, false, false, settings, QString());
        cancelled = Pickers().CancelMark == QStringLiteral("1");
        return answer;
    };
    c.PickFolder = [](int32_t startRootID, bool& cancelled) {
        const int32_t id = SelectRoot(startRootID, QString(), false, false, QString());
        cancelled = Pickers().CancelMark == QStringLiteral("1");
        return id;
    };
    c.AskFile = [](const QString& filter) { return AskOpenFile(filter, QString(), false, QString()); };
    c.OpenAddress = [](const QUrl& url) { return OpenUrlCall()(url); };
    c.OpenRecordWindow = [](ui::Window* owner, const std::vector<int32_t>& ids) {
        OpenRecordsEditor(owner, ids, ids.empty() ? 0 : ids.front(), QString());
    };
    return c;
}

const ElementDef* ElementOf(RecordData& record, int16_t elementIndex, int32_t& formIndex)
{
    formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return nullptr;
    const auto& elements = Model().Forms[static_cast<size_t>(formIndex)].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return nullptr;
    return &elements[static_cast<size_t>(elementIndex)];
}

// Stores the answer of a dialog; only a confirmed answer changes the field.
void StoreChosen(FormHost& host, RecordData& record, int32_t fieldID, const QString& value, bool cancelled)
{
    if (cancelled)
        return;
    SetFieldData(record, fieldID, value, false, true);
    FieldOnChange(host, record, fieldID, QString());
}

void ChooseStoredFile(FormHost& host, RecordData& record, const ElementDef& el)
{
    const QString path = ButtonValueHooks().AskFile(GetPar(el.Params, QStringLiteral("limit_file_type")));
    if (path == QStringLiteral("cancel") || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    PutFileIntoField(host, record, el, path, true);
}

}  // namespace

namespace {
HookTable<ButtonValueCalls>& Table()
{
    static HookTable<ButtonValueCalls> table(
        "ButtonValueCalls", RealCalls(),
        {ZYM_HOOK_SEAM(ButtonValueCalls, InputText), ZYM_HOOK_SEAM(ButtonValueCalls, PickRecord),
         ZYM_HOOK_SEAM(ButtonValueCalls, PickFolder), ZYM_HOOK_SEAM(ButtonValueCalls, AskFile),
         ZYM_HOOK_SEAM(ButtonValueCalls, OpenAddress), ZYM_HOOK_SEAM(ButtonValueCalls, OpenRecordWindow)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)
}  // namespace

ButtonValueCalls& ButtonValueHooks()
{
    return Table().Calls();
}

void ResetButtonValueHooks()
{
    Table().Reset();
}

void ChooseFieldValue(FormHost& host, RecordData& record, int16_t kind, int16_t elementIndex)
{
    if (!CanEditRecord(record, false))
        return;
    int32_t formIndex = -1;
    const ElementDef* el = ElementOf(record, elementIndex, formIndex);
    if (!el || !IsElementEditable(record, static_cast<int16_t>(formIndex), elementIndex, false))
        return;
    const QString value = zqGetData(record, el->ID);
    ButtonValueCalls& calls = ButtonValueHooks();
    bool cancelled = false;
    switch (kind) {
    case kDoingMail:
    case kDoingUrl:
    case kDoingUrl2:
    case kDoingRecordId: {
        const QString prompt = kind == kDoingMail       ? GetText(580, 0)
                               : kind == kDoingRecordId ? GetText(580, 1)
                                                        : GetText(590, 0);
        const QString answer =
            calls.InputText(prompt, value, kind == kDoingUrl || kind == kDoingUrl2, cancelled);
        StoreChosen(host, record, el->ID, answer, cancelled);
        break;
    }
    case kDoingRelation: {
        const int32_t current = value.toInt();
        const int32_t start = current > 0 && IsRecAvailable(current) ? current : 0;
        const QString answer =
            calls.PickRecord(start, GetParLong(el->Params, QStringLiteral("rel_rectype")),
                             GetParLong(el->Params, QStringLiteral("rel_root")), el->Params, cancelled);
        StoreChosen(host, record, el->ID, answer, cancelled);
        break;
    }
    case kDoingFolderId: {
        const int32_t id = calls.PickFolder(value.toInt(), cancelled);
        StoreChosen(host, record, el->ID, QString::number(id), cancelled);
        break;
    }
    case kDoingFile:
        ChooseStoredFile(host, record, *el);
        break;
    default:
        break;
    }
}

namespace {

// The value is the address and nothing more: a "?" or "#" in it would hand a mail program
// headers of its choosing, such as a local file to attach.
QString MailtoAddress(const QString& value)
{
    return QStringLiteral("mailto:") +
           QString::fromLatin1(QUrl::toPercentEncoding(value.trimmed(), QByteArrayLiteral("@!$'()*+,;=:/")));
}

}  // namespace

void OpenFieldValue(FormHost& host, RecordData& record, int16_t kind, int16_t elementIndex, int16_t& mode)
{
    int32_t formIndex = -1;
    const ElementDef* el = ElementOf(record, elementIndex, formIndex);
    if (!el)
        return;
    const QString value = zqGetData(record, el->ID);
    if (IsEngineCommand(value)) {
        RunEngineCommand(value, QStringLiteral("1"));
        return;
    }
    ButtonValueCalls& calls = ButtonValueHooks();
    switch (kind) {
    case kDoingMail:
    case kDoingUrl:
    case kDoingUrl2: {
        const QString address = kind == kDoingMail ? MailtoAddress(value) : value.trimmed();
        const QUrl url = OpenableAddressUrl(address);
        if (url.isEmpty()) {
            ShowMessage(GetText(580, 2).replace(QStringLiteral("[*]"), value), kMsgExclamation);
            return;
        }
        calls.OpenAddress(url);
        break;
    }
    case kDoingRelation: {
        if (mode == 3) {
            ChooseFieldValue(host, record, kDoingRelation, elementIndex);
            return;
        }
        const int32_t id = value.toInt();
        if (id <= 0)
            return;
        if (host.IsMainWindow() && mode == 0)
            frSetRecord(id);
        else
            calls.OpenRecordWindow(host.HostWindow(), {id});
        break;
    }
    case kDoingFolderId:
        frSetRoot(value.toInt(), 0, false);
        break;
    case kDoingFile:
        OpenAttachedFile(value, -1, record.ID);
        break;
    default:
        break;
    }
}
