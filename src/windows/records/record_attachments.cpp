/*
 * Lets the user open, manage and add the files attached to a record. The attachment list is one
 * text field of the record: the manager window gets a copy, and the copy is written back when the
 * window is done. Added files are appended one by one, and both ways end by refreshing the host's
 * record menus. The file dialog and the modal window are reached through replaceable hooks.
 */
#include "windows/records/record_attachments.h"
#include "common/hook_table.h"

#include "windows/records/related_lists.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "data/field_checks.h"
#include "data/record_module.h"
#include "windows/dialogs/att_form.h"
#include "engine/users/abilities.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "windows/records/image_fields.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/startup/file_dialogs.h"
#include "engine/database/disk_guard.h"

namespace {

constexpr int kMaxChosenFiles = 501;

RecordAttachmentHooks DefaultRecordAttachmentHooks()
{
    RecordAttachmentHooks h;
    h.AskFilesToAdd = [] { return AskOpenFile(QStringLiteral("*.*"), GetText(1100, 1), true, QString()); };
    h.ShowManager = [](AttForm& window) { window.Show(ui::vbModal); };
    return h;
}
HookTable<RecordAttachmentHooks>& RecordAttachmentHooksTable()
{
    static HookTable<RecordAttachmentHooks> table("RecordAttachmentHooks", DefaultRecordAttachmentHooks(),
                                                  {ZYM_HOOK_SEAM(RecordAttachmentHooks, AskFilesToAdd),
                                                   ZYM_HOOK_SEAM(RecordAttachmentHooks, ShowManager)});
    return table;
}
RecordAttachmentHooks& g_hooks = RecordAttachmentHooksTable().Calls();

}  // namespace

RecordAttachmentHooks& RecordAttachmentCalls()
{
    return g_hooks;
}
void ResetRecordAttachmentHooks()
{
    // Assigned into the table's own object, so references that RecordAttachmentCalls gave out
    // earlier see the defaults too.
    g_hooks = DefaultRecordAttachmentHooks();
}
ZYM_REGISTER_RESET(kResetWindows, ResetRecordAttachmentHooks)

QStringList SplitChosenFiles(const QString& answer)
{
    // An answer without character 0 is one full path, and an empty answer gives no paths.
    // Otherwise the folder "C:/docs" followed by "a.txt" and "b.txt" gives "C:/docs/a.txt" and
    // "C:/docs/b.txt".
    const qsizetype first = answer.indexOf(QChar(0));
    if (first < 0)
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    const QString folder = answer.left(first);
    QStringList paths;
    // Empty parts are skipped, so a closing character 0 does not add the bare folder as a file.
    for (const QString& name : answer.mid(first + 1).split(QChar(0), Qt::SkipEmptyParts)) {
        if (paths.size() >= kMaxChosenFiles)
            break;
        paths << folder + QLatin1Char('/') + name;
    }
    return paths;
}

void OpenRecordAttachment(RecordData& record, int16_t index)
{
    OpenAttachedFile(zqGetData(record, kFieldAttachments), index, record.ID);
}

void ShowAttachmentManager(FormHost& host, RecordData& record)
{
    AttForm* window = ui::New<AttForm>();
    window->AttPars = zqGetData(record, kFieldAttachments);
    window->RecID = record.ID;
    // Editing needs both access to this record and right 48; otherwise CanEdit is false.
    window->CanEdit = CanEditRecord(record, true) && HasRight(48);
    window->SetAttForm();
    g_hooks.ShowManager(*window);
    // The list the manager leaves is the record's now, also after Cancel. The stored files of
    // what it deleted go only once the record holds that list: a record window's edit
    // deletes them with its save, elsewhere the record is saved here first.
    if (!Globals().NoDatabase) {
        // The code from here on reads the list back from the window, so ShowManager must not
        // return before the user has finished.
        SetFieldData(record, kFieldAttachments, window->AttPars, false, false);
        if (!window->DeletedFileIDs.empty()) {
            if (host.HostKind() == FormHostKind::RecordWindow) {
                for (const int32_t id : window->DeletedFileIDs)
                    DeleteStoredFileOfField(host, id);
            } else {
                RecordData& held = RecordTarget(record);
                SaveRecord(held, false, false);
                // Changed is tested after the save: if it is still set, or the database has gone
                // meanwhile, the stored files are kept, because the record as last saved may still
                // name them.
                if (!held.Changed && !Globals().NoDatabase)
                    for (int32_t id : window->DeletedFileIDs)
                        StoreFileEl(kStoreFileDelete, QString(), id, false);
            }
        }
        RefreshRecordMenus(host, record);
    }
    // Unloaded last, since AttPars and DeletedFileIDs are read from the window until here.
    window->Unload();
}

void AddFilesToRecord(FormHost& host, RecordData& record)
{
    if (!CheckDiskSpace(false))
        return;
    if (!CanEditRecord(record, false) || !CheckCachedRecord(record.ID))
        return;
    // The rights and space checks come first, so the dialog does not open for a record that cannot
    // take files.
    const QString answer = g_hooks.AskFilesToAdd();
    if (answer == QLatin1String("cancel") || answer.isEmpty())
        return;
    for (const QString& path : SplitChosenFiles(answer))
        zqAddFileToRecord(record, path);
    RefreshRecordMenus(host, record);
}
