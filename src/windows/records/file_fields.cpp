/*
 * Puts a disk file or a downloaded web file into the field of an element. SetFieldFile finds the
 * element, fetches a web address to a temporary file first, checks the file and hands it to
 * PutFileIntoField. That one stores the content, writes the new value into the record and starts
 * the change handling, so a failed store leaves the field untouched.
 */
#include "windows/records/file_fields.h"
#include "engine/model/element_kinds.h"

#include "common/param_string.h"
#include "windows/common/picture_files.h"
#include "data/attachments.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "windows/records/image_fields.h"
#include "windows/render/field_events.h"
#include "windows/render/form_host.h"
#include "startup/event_report.h"
#include "startup/program_folders.h"

namespace {

bool IsWebAddress(const QString& path, const QString& extension)
{
    // An address without a file extension is not taken as a web file and goes on to the disk file
    // check, because the temporary file's name needs the extension.
    return !extension.isEmpty() &&
           (path.startsWith(QLatin1String("www.")) || path.startsWith(QLatin1String("http:")) ||
            path.startsWith(QLatin1String("https:")));
}

}  // namespace

bool PutFileIntoField(FormHost& host, RecordData& record, const ElementDef& element, const QString& path,
                      bool onlyWhenShown)
{
    const QString value = zqGetData(record, element.ID);
    int32_t fileID = 0;
    bool stored = false;
    if (value.isEmpty()) {
        stored = StoreFileEl(kStoreFileAdd, path, fileID, false);
        if (stored)
            NoteStoredFileAdded(host, fileID);
    } else {
        // A value that names no positive file_id makes the replacement fail, and the field keeps
        // that value. On success fileID may differ from the old id, which is why the value is
        // rebuilt from it below.
        stored = ReplaceStoredFileOfField(host, GetParLong(value, QStringLiteral("file_id")), path, fileID);
    }
    if (!stored)
        return false;
    SetFieldData(record, element.ID, SetFileRecordInfo(path, fileID), false, true);
    // With onlyWhenShown the value is still stored for a record the host does not show; just the
    // change handling is left out.
    if (!onlyWhenShown || record.ID == host.FormRecordID)
        FieldOnChange(host, record, element.ID, QString());
    return true;
}

bool SetFieldFile(FormHost& host, RecordData& record, int16_t elementIndex, const QString& path,
                  bool checkPicture)
{
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return false;
    const auto& elements = Model().Forms[static_cast<size_t>(formIndex)].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return false;
    const ElementDef& element = elements[static_cast<size_t>(elementIndex)];
    const QString extension = GetFileExt(path);
    if (IsWebAddress(path, extension)) {
        const QString target = GetTempFolder() + QStringLiteral("web.") + extension;
        // The download ends before any field is touched, so a cancelled one changes nothing in the
        // record.
        if (!DownloadFieldFile(path, target))
            return false;
        // What came from the web is checked as the caller asked, like a disk file.
        return SetFieldFile(host, record, elementIndex, target, checkPicture);
    }
    if (!CheckFileAccess(path, true, true, false)) {
        ReportEvent(QStringLiteral("Can't change image/file field - file '") + path +
                        QStringLiteral("' can not be opened"),
                    QStringLiteral("error"));
        return false;
    }
    // The picture is loaded only for an image element and only on request; file elements take any
    // content that can be opened.
    if (checkPicture && element.Kind == kElementImage && !LoadPictureToBuffer(path)) {
        ReportEvent(QStringLiteral("Can't change image field - file '") + path +
                        QStringLiteral("' does not contain image."),
                    QStringLiteral("error"));
        return false;
    }
    return PutFileIntoField(host, record, element, path, false);
}
