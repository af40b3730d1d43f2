#include "engine/model/element_lookups.h"

#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include "common/number_text_helpers.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_id_maps.h"
#include "engine/database/serializer.h"
#include "common/number_text.h"
#include "platform/storage/storage_library.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

bool NoOpenDatabase()
{
    return Globals().NoDatabase && !Model().PreparingWorkMode;
}

bool HasWildcards(const QString& path)
{
    return path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

// A directory search for the path: a plain path must exist, a pattern must match something.
bool PathFound(const QString& path, bool foldersToo)
{
    if (path.isEmpty())
        return false;
    if (!HasWildcards(path)) {
        const QFileInfo info(path);
        return info.exists() && (foldersToo || !info.isDir());
    }
    const QFileInfo info(path);
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    if (foldersToo)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot;
    return !QDir(info.path()).entryList({info.fileName()}, filters).isEmpty();
}

int16_t FormIndexByID(int32_t formID)
{
    return static_cast<int16_t>(GetFormIndex(formID));
}

int32_t CurrentGroupLevel(int32_t& groupID, int32_t& userID)
{
    const ModelState& m = Model();
    groupID = 0;
    userID = 0;
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return 3;
    const UserDef& u = m.Users[static_cast<size_t>(m.UserIndexNow)];
    if (u.GroupIndex < 0 || u.GroupIndex >= static_cast<int32_t>(m.Groups.size())) {
        groupID = -1;
        userID = u.ID;
        return 0;
    }
    const GroupDef& g = m.Groups[static_cast<size_t>(u.GroupIndex)];
    if (g.AccessLevel != 3) {
        groupID = g.ID;
        userID = u.ID;
    }
    return g.AccessLevel;
}

}  // namespace

bool FileExists(const QString& path)
{
    return PathFound(path, false);
}

bool FolderExists(const QString& path)
{
    return PathFound(path, true);
}

bool CheckFileAccess(const QString& path, bool quiet, bool forReading, bool forWriting)
{
    if (!FileExists(path)) {
        if (!quiet)
            ShowMessage(ReplaceStar(GetText(509, 0), path), 48, QString());
        return false;
    }
    if (!forReading && !forWriting)
        return true;
    QFile file(path);
    const bool opened = file.open(forWriting ? (QIODevice::ReadWrite) : QIODevice::ReadOnly);
    if (!opened) {
        if (!quiet)
            ShowMessage(ReplaceStar(GetText(509, 1), path) + QLatin1Char(' ') + file.errorString(), 48,
                        QString());
        return false;
    }
    file.close();
    return true;
}

QString ReadTextFile(const QString& path)
{
    if (!CheckFileAccess(path, true, true, false))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += line;
    }
    return text;
}

int32_t GetElType(int32_t id)
{
    if (NoOpenDatabase() || id < 1)
        return 0;
    const bool foreign = Model().ImportSourceOpen;
    if (!foreign) {
        const int32_t known = ElementTypeOf(id);
        if (known != -1)
            return known;
    }
    int32_t l1 = 0, l2 = 0, l3 = 0, l4 = 0, l5 = 0;
    ffProGetLayoutEl(id, l1, l2, l3, l4, l5);
    int32_t tag = 0;
    if (l5 != 0 && l3 == 0)
        ffProGetElType(id, tag);
    if (!foreign)
        SetElementType(id, tag);
    return tag;
}

bool ElTypeIs(int32_t id, int32_t tag)
{
    const int32_t t = GetElType(id);
    if (tag == kRootTag)
        return t == kRootTag || t == kRootTagOld;
    return t == tag;
}

bool IsRootEl(int32_t id)
{
    return ElTypeIs(id, kRootTag);
}

bool IsFileEl(int32_t id)
{
    const int32_t t = GetElType(id);
    return t == kStoredFileTag || t == kStoredFileTag2;
}

namespace {

// What a record's availability is, given the folder the file names for it (0 when the user
// may not see it); remembered when asked.
bool NoteRecordFolder(int32_t recordID, int32_t folder, bool remember, FolderLevelMemo* levels = nullptr)
{
    const int16_t level = folder <= 0         ? 0
                          : levels != nullptr ? levels->Level(folder)
                                              : GetRootAccess(folder, -1, 0);
    const int32_t answer = folder > 0 ? (level >= 1 ? 1 : 0) : folder;
    if (remember)
        SetRecordInfo(recordID, answer);
    return answer >= 1;
}

}  // namespace

bool IsRecAvailable(int32_t recordID)
{
    if (NoOpenDatabase() || recordID < 1)
        return false;
    const bool foreign = Model().ImportSourceOpen;
    if (!foreign) {
        const int32_t known = RecordInfoOf(recordID);
        if (known != -1)
            return known == 1;
    }
    int32_t groupID = 0, userID = 0;
    CurrentGroupLevel(groupID, userID);
    int32_t answer = 0;
    ffProGetRecInfo(recordID, answer, groupID, userID);
    return NoteRecordFolder(recordID, answer, !foreign);
}

void NoteRecordAvailabilityFromBody(int32_t recordID, const QByteArray& body, FolderLevelMemo& levels)
{
    if (NoOpenDatabase() || recordID < 1 || Model().ImportSourceOpen || RecordInfoOf(recordID) != -1)
        return;
    int32_t groupID = 0, userID = 0;
    CurrentGroupLevel(groupID, userID);
    int32_t state = 0, folder = 0;
    StorageRecordInfoFromBuffer(body, groupID, userID, state, folder);
    NoteRecordFolder(recordID, folder, true, &levels);
}

void NoteReadRecordFolder(int32_t recordID, int32_t folder)
{
    if (NoOpenDatabase() || recordID < 1 || Model().ImportSourceOpen || RecordInfoOf(recordID) != -1)
        return;
    int32_t groupID = 0, userID = 0;
    CurrentGroupLevel(groupID, userID);
    if (groupID != 0 || userID != 0)
        return;
    NoteRecordFolder(recordID, folder, true);
}

void ForgetRecordVisibility(int32_t recordID)
{
    if (recordID >= 1)
        SetRecordInfo(recordID, -1);
}

void ClearRecordVisibility()
{
    ClearRecordInfoMap();
}

bool QueryExists(int32_t queryID)
{
    const DatabaseDef& d = Model().DatabaseNow;
    for (int i = 0; i < d.QueryCount && i < kQuerySlots; ++i)
        if (d.Queries[static_cast<size_t>(i)].ID == queryID)
            return true;
    return false;
}

bool FormExists(int32_t formID)
{
    return FormIndexByID(formID) >= 0;
}

bool FormHasField(int32_t formID, int32_t fieldID)
{
    const int16_t i = FormIndexByID(formID);
    if (i < 0)
        return false;
    const FormDef& f = Model().Forms[i];
    for (int e = 0; e < f.ElementCount && e < static_cast<int>(f.Elements.size()); ++e)
        if (f.Elements[static_cast<size_t>(e)].ID == fieldID)
            return true;
    return false;
}

bool FieldKeepsValue(const ElementDef& element, bool ownValueOnly)
{
    switch (element.Kind) {
    case kElementLabel:
    case kElementActionButton:
    case kElementActionText:
    case kElementShape:
    case kElementStaticImage:
        return false;
    case kElementButtonField:
        return !(ownValueOnly && GetParLong(element.Params, QStringLiteral("doing")) == 4);
    case kElementMultiRecord:
        return !ownValueOnly;
    default:
        return true;
    }
}

QString MakeFormItemRef(int32_t formID, int32_t templateID)
{
    return QString::number(formID) + QLatin1Char('*') + QString::number(templateID);
}

void ParseFormItemRef(const QString& ref, int32_t& formID, int16_t& templateIndex)
{
    formID = -1;
    templateIndex = -1;
    const int p = ref.indexOf(QLatin1Char('*'));
    if (p < 1)
        return;
    formID = DoubleToLong(ValD(ref.left(p)));
    const int32_t templateID = DoubleToLong(ValD(ref.mid(p + 1)));
    const int16_t fi = FormIndexByID(formID);
    if (fi < 0)
        return;
    const FormDef& f = Model().Forms[fi];
    for (int t = 0; t < f.TemplateCount && t < static_cast<int>(f.Templates.size()); ++t) {
        if (f.Templates[static_cast<size_t>(t)].ID == templateID) {
            templateIndex = static_cast<int16_t>(t);
            return;
        }
    }
}

int16_t GetFormItemRefIndex(const QString& ref)
{
    int32_t formID = 0;
    int16_t index = -1;
    ParseFormItemRef(ref, formID, index);
    return index;
}

int16_t GetFormItemRefFormIndex(const QString& ref)
{
    int32_t formID = 0;
    int16_t index = -1;
    ParseFormItemRef(ref, formID, index);
    return FormIndexByID(formID);
}

bool IsValidFormItemRef(const QString& ref)
{
    return GetFormItemRefIndex(ref) >= 0;
}

int32_t ElementSlotOf(int32_t id)
{
    return IdMaps().ElementSlotMap.Find(id);
}

void SetElementSlot(int32_t id, int32_t slot)
{
    IdMaps().ElementSlotMap.Set(id, slot);
}

int32_t ElementTypeOf(int32_t id)
{
    return SortedIdSetFind(IdMaps().ElementTypeMap, id, false);
}

void SetElementType(int32_t id, int32_t tag)
{
    SortedIdSetAdd(IdMaps().ElementTypeMap, id, tag);
}

int32_t RecordInfoOf(int32_t id)
{
    return SortedIdSetFind(IdMaps().RecordInfoMap, id, false);
}

void SetRecordInfo(int32_t id, int32_t info)
{
    SortedIdSetAdd(IdMaps().RecordInfoMap, id, info);
}

void ClearRecordInfoMap()
{
    SortedIdSetClear(IdMaps().RecordInfoMap);
}
