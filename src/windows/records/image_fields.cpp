/*
 * Carries out the image menu's commands on a field and keeps track of the stored files an edit
 * adds or drops. A command finds its element through the control index, checks the right to edit
 * where it changes the record, and passes a new picture as a file path to StoreFieldPicture. For
 * record windows, g_edits holds the added and removed file ids until CommitStoredFileEdits or
 * DiscardStoredFileEdits ends the edit. Other hosts delete and replace stored files at once.
 * Dialogs, the menu and the scanner query go through replaceable hooks.
 */
#include "windows/records/image_fields.h"
#include "common/hook_table.h"

#include "windows/records/file_field_clear.h"
#include "windows/records/picture_import.h"

#include "common/param_string.h"
#include "data/attachments.h"
#include "engine/users/access_levels.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "engine/database/storage_doors.h"
#include "platform/draw/picture.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/startup/file_dialogs.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <map>
#include <vector>

namespace {

ImageFieldHooks DefaultImageFieldHooks()
{
    ImageFieldHooks h;
    // The empty answer counts as a dismissed menu, so ImageFieldMenu runs no command.
    h.PopupImageMenu = [](FormHost&, int16_t, const ImageMenuState&, const QString&) {
        ReportEvent(QStringLiteral("The image menu is not available here"), QStringLiteral("log"));
        return QString();
    };
    h.ScannerAvailable = [] { return false; };
    h.AskOpenFile = [](const QString& filter) { return AskOpenFile(filter, QString(), false, QString()); };
    h.AskSaveFile = [](const QString& proposed) {
        return AskSaveFile(QStringLiteral("*"), QString(), proposed, false);
    };
    return h;
}
HookTable<ImageFieldHooks>& ImageFieldHooksTable()
{
    // Built on the first call, which is the initialisation of g_hooks below. That reference stays
    // bound to the table's own entry, so assigning to g_hooks changes the hooks in the table.
    static HookTable<ImageFieldHooks> table(
        "ImageFieldHooks", DefaultImageFieldHooks(),
        {ZYM_HOOK(ImageFieldHooks, PopupImageMenu), ZYM_HOOK(ImageFieldHooks, ScannerAvailable),
         ZYM_HOOK_SEAM(ImageFieldHooks, AskOpenFile), ZYM_HOOK_SEAM(ImageFieldHooks, AskSaveFile)});
    return table;
}
ImageFieldHooks& g_hooks = ImageFieldHooksTable().Calls();

// The files of the fields each record window's edit changed.
struct FileEdits {
    std::vector<int32_t> Added;
    std::vector<int32_t> Removed;
};
// Keyed by the host's address, so an edit has to be committed or discarded before its window goes;
// a later window at the same address would otherwise take over the lists.
std::map<const FormHost*, FileEdits> g_edits;

bool KeepsEdits(const FormHost& host)
{
    return host.HostKind() == FormHostKind::RecordWindow;
}

void DeleteFiles(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        StoreFileEl(kStoreFileDelete, QString(), id, false);
}

// The image element of the host's image control, with its form index.
const ElementDef* ImageElement(int16_t controlIndex, RecordData& record, int32_t& formIndex,
                               int16_t& elementIndex)
{
    // The record's form decides, not the host's. Null stands for an unknown form as well as a
    // control without an element, and the two index results are meant for use only after a
    // non-null answer.
    formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return nullptr;
    elementIndex = FindElementOfType(formIndex, 0, controlIndex);
    const auto& elements = Model().Forms[formIndex].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return nullptr;
    return &elements[static_cast<size_t>(elementIndex)];
}

QString FileNamePart(const QString& path)
{
    // The later of the two separators counts, so "C:\pics/a.jpg" gives "a.jpg". Without a
    // separator both searches give -1, and the whole text is returned.
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

// The picture the field holds, read from the database.
QImage StoredPicture(const QString& value)
{
    bool isFile = false;
    const QByteArray bytes = GetFileRecordBytes(value, &isFile);
    return isFile ? QImage::fromData(bytes) : QImage();
}

}  // namespace

ImageFieldHooks& ImageFieldCalls()
{
    return g_hooks;
}
void ResetImageFieldHooks()
{
    g_hooks = DefaultImageFieldHooks();
    // Only the lists are forgotten here; the stored files they name are not deleted.
    g_edits.clear();
}
ZYM_REGISTER_RESET(kResetWindows, ResetImageFieldHooks)

ImageMenuState ImageMenuFor(int16_t controlIndex, FormHost& host, RecordData& record)
{
    ImageMenuState s;
    int32_t formIndex = -1;
    int16_t elementIndex = -1;
    const ElementDef* el = ImageElement(controlIndex, record, formIndex, elementIndex);
    // A control without an element gets the default state: nothing enabled, but Locked false as
    // well.
    if (!el)
        return s;
    const QString value = zqGetData(record, el->ID);
    s.Locked = !IsElementEditable(record, static_cast<int16_t>(formIndex), elementIndex, true) ||
               Product().EngineMode;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    s.PasteEnabled = clip && clip->hasImage();
    s.ScanEnabled = g_hooks.ScannerAvailable();
    s.HasValue = !value.isEmpty();
    // Only the last four characters are compared, in lower case: "SCAN.JPG" turns the conversion
    // off, while "scan.jpeg" ends in "jpeg" and keeps it on.
    s.JpgEnabled = s.HasValue && GetPar(value, QStringLiteral("file_addedfrom")).right(4).toLower() !=
                                     QLatin1String(".jpg");
    Q_UNUSED(host);
    return s;
}

void ImageFieldMenu(int16_t controlIndex, FormHost& host, RecordData& record, const QString& where)
{
    const ImageMenuState state = ImageMenuFor(controlIndex, host, record);
    const QString word = g_hooks.PopupImageMenu(host, controlIndex, state, where);
    if (!word.isEmpty())
        RunImageFieldCommand(word, controlIndex, host, record);
}

void RunImageFieldCommand(const QString& word, int16_t controlIndex, FormHost& host, RecordData& record)
{
    int32_t formIndex = -1;
    int16_t elementIndex = -1;
    const ElementDef* el = ImageElement(controlIndex, record, formIndex, elementIndex);
    if (!el)
        return;
    const QString value = zqGetData(record, el->ID);
    const int32_t fileID = GetParLong(value, QStringLiteral("file_id"));
    const QString addedFrom = GetPar(value, QStringLiteral("file_addedfrom"));
    // Null when the control array has no such member; the "jpg" and "clip_to" branches have to
    // test it before use.
    ui::ImageBox* control = host.SomeImage.Exists(controlIndex) ? &host.SomeImage(controlIndex) : nullptr;
    if (word == QLatin1String("change")) {
        ChooseFieldFile(controlIndex, host, record);
    } else if (word == QLatin1String("clip")) {
        // The menu's Locked state is not looked at here, so each command that changes the record
        // asks CanEditRecord, either in its branch or in the function it calls.
        if (!CanEditRecord(record, false))
            return;
        const QString path = GetTempFolder() + QStringLiteral("clip.bmp");
        const QImage pasted = QGuiApplication::clipboard()->image();
        if (!pasted.isNull() && !draw::SaveImageWhole(pasted, path, "BMP")) {
            SayCannotWrite(path);
            return;
        }
        StoreFieldPicture(controlIndex, host, record, path, QString());
    } else if (word == QLatin1String("scan")) {
        if (CanEditRecord(record, false))
            StartScan(controlIndex, host, record.ID);
    } else if (word == QLatin1String("jpg")) {
        if (!CanEditRecord(record, false) || !control)
            return;
        const QString path = MakeJpegTempName(addedFrom);
        // The conversion starts from the picture in the control, not from the stored file, so a
        // control without a picture ends the command.
        if (control->Picture().isNull())
            return;
        if (!draw::SaveImageWhole(control->Picture(), path, "JPG", 90))
            SayCannotWrite(path);
        else
            StoreFieldPicture(controlIndex, host, record, path, QStringLiteral("no_questions"));
    } else if (word == QLatin1String("edit")) {
        if (fileID <= 0)
            return;
        const QString target = g_hooks.AskSaveFile(FileNamePart(addedFrom));
        // "cancel" is the dialog's word for no choice and must not be used as a file name.
        if (target != QLatin1String("cancel") && !target.isEmpty() && !WriteFileElTo(fileID, target))
            SayCannotWrite(target);
    } else if (word == QLatin1String("clip_to")) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Cleared first, so the clipboard ends up empty rather than keeping older content when
        // there is no picture to copy.
        clipboard->clear();
        // The control's picture belongs to the record the host shows; for another record the
        // picture is read through the field's value instead.
        if (host.FormRecordID == record.ID && control)
            clipboard->setImage(control->Picture());
        else if (!value.isEmpty())
            clipboard->setImage(StoredPicture(value));
    } else if (word == QLatin1String("show")) {
        if (fileID <= 0)
            return;
        // OpenAttachment asks before a program or script is opened.
        const QString path = GetAttachedFile(value, -1, QString(), QString());
        if (!path.isEmpty())
            OpenAttachment(fileID, path, record.ID);
    } else if (word == QLatin1String("del")) {
        DeleteFieldFile(elementIndex, host, record);
    }
}

void DeleteFieldFile(int16_t elementIndex, FormHost& host, RecordData& record)
{
    if (!CanEditRecord(record, false))
        return;
    const int16_t formIndex = host.FormFormI;
    if (formIndex < 0)
        return;
    const auto& elements = Model().Forms[formIndex].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return;
    const int32_t elementID = elements[static_cast<size_t>(elementIndex)].ID;
    // The controls are not updated by the clearing itself; FieldOnChange follows, and only when
    // the record took the change.
    if (!ClearFileFieldThenDelete(host, record, elementID, false, false))
        return;
    FieldOnChange(host, record, elementID, QString());
}

void ChooseFieldFile(int16_t controlIndex, FormHost& host, RecordData& record)
{
    if (!CanEditRecord(record, false))
        return;
    const QString path = g_hooks.AskOpenFile(GetText(605, 0));
    if (path == QLatin1String("cancel") || path.isEmpty())
        return;
    StoreFieldPicture(controlIndex, host, record, path, QString());
}

void DropFileOnImageField(int16_t controlIndex, FormHost& host, RecordData& record, const QStringList& files)
{
    if (files.isEmpty() || !CanEditRecord(record, false))
        return;
    StoreFieldPicture(controlIndex, host, record, files.front(), QString());
}

void NoteStoredFileAdded(FormHost& host, int32_t fileID)
{
    if (KeepsEdits(host) && fileID > 0)
        g_edits[&host].Added.push_back(fileID);
}

void DeleteStoredFileOfField(FormHost& host, int32_t fileID)
{
    if (fileID <= 0)
        return;
    // Such a host has no later save or discard that would settle the file, so it is deleted right
    // away.
    if (!KeepsEdits(host)) {
        StoreFileEl(kStoreFileDelete, QString(), fileID, false);
        return;
    }
    FileEdits& edits = g_edits[&host];
    // A file put in during this edit and taken out again is nobody's.
    const auto added = std::find(edits.Added.begin(), edits.Added.end(), fileID);
    if (added != edits.Added.end()) {
        edits.Added.erase(added);
        StoreFileEl(kStoreFileDelete, QString(), fileID, false);
        return;
    }
    // The file was there before this edit. It stays stored until the commit, since discarding the
    // edit must leave the old value with a file to point to.
    edits.Removed.push_back(fileID);
}

bool ReplaceStoredFileOfField(FormHost& host, int32_t heldID, const QString& path, int32_t& fileID)
{
    fileID = heldID;
    if (heldID <= 0)
        return false;
    // The content is replaced under the id the field already holds, with no copy kept for a later
    // discard.
    if (!KeepsEdits(host))
        return StoreFileEl(kStoreFileReplace, path, fileID, false);
    // The new file is added before the old one is let go, so a failed add leaves the held file as
    // it was. Replacing file 5 by 9 gives Added {9} and Removed {5}. Replacing 9 by 12 in the same
    // edit deletes 9 at once and leaves Added {12} and Removed {5}.
    fileID = 0;
    if (!StoreFileEl(kStoreFileAdd, path, fileID, false)) {
        fileID = heldID;
        return false;
    }
    NoteStoredFileAdded(host, fileID);
    DeleteStoredFileOfField(host, heldID);
    return true;
}

void CommitStoredFileEdits(FormHost& host)
{
    const auto it = g_edits.find(&host);
    if (it == g_edits.end())
        return;
    // Copied because erasing the entry destroys its lists. The added files are simply no longer
    // tracked and stay stored, as the saved record may refer to them.
    const std::vector<int32_t> removed = it->second.Removed;
    g_edits.erase(it);
    DeleteFiles(removed);
}

void DiscardStoredFileEdits(FormHost& host, RecordData& record)
{
    const auto it = g_edits.find(&host);
    if (it == g_edits.end())
        return;
    // Only the added files matter here; dropping the entry also forgets the removed ones, which
    // therefore stay stored for the old values.
    std::vector<int32_t> added = it->second.Added;
    g_edits.erase(it);
    // A record with neither a cache index nor fields offers no values to compare, so all the added
    // files are deleted.
    if (record.CacheIndex >= 0 || record.FieldCount > 0) {
        const RecordData& held = RecordTarget(record);
        for (int32_t k = 0; k < held.FieldCount && static_cast<size_t>(k) < held.ValueRoom(); ++k) {
            const int32_t referenced =
                GetParLong(held.ValueOf(static_cast<size_t>(k)), QStringLiteral("file_id"));
            // An id still named by a value is taken off the list. With Added {9, 12} and a field
            // that still names 12, only file 9 is deleted.
            added.erase(std::remove(added.begin(), added.end(), referenced), added.end());
        }
    }
    DeleteFiles(added);
}

void RouteImageFieldDrops(FormHost& host, std::function<RecordData&()> record)
{
    host.SomeImage(kElementTemplateIndex).SetOLEDropMode(1);
    for (ui::ImageBox* member : host.SomeImage.Members())
        member->SetOLEDropMode(1);
    // The handler keeps the host's address, so the host has to outlive it. It calls record() at
    // each drop and thus works on the record current at that moment, not the one at wiring time.
    FormHost* h = &host;
    host.SomeImage.On(&ui::Control::OLEDragDrop,
                      [h, record](int i, const QStringList& files, int, int, double, double) {
                          DropFileOnImageField(static_cast<int16_t>(i), *h, record(), files);
                      });
}
