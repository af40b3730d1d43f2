#include "engine/database/database_builder.h"

#include "engine/records/record_fields.h"
#include "engine/report_model/save_report.h"
#include "engine/model/model_types.h"
#include "engine/records/record_element.h"
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"

int32_t AddFolder(int32_t parentID, const QString& name, const QString& icon)
{
    RootData parent;
    if (!LoadRootData(parentID, parent) || parent.SubRootCount >= kMaxSubRoots)
        return 0;
    int32_t id = 0;
    CreateEl(id, kRootTag);
    RootData root;
    InitRootRec(root, QString::number(Model().UserIndexNow));
    root.ID = id;
    root.ParentID = parentID;
    root.Name = name;
    if (!icon.isEmpty())
        root.Icon = icon;
    SaveRootEl(id, root, true);
    parent.SubRootID[static_cast<size_t>(parent.SubRootCount++)] = id;
    SaveRootEl(parentID, parent, true);
    return id;
}

int32_t NewRecordElement(int32_t folderID, int32_t formID, const FieldValues& fields, bool* written)
{
    int32_t id = 0;
    CreateEl(id, kRecordTag);
    RecordData r;
    r.ID = id;
    r.RootID = folderID;
    r.FormID = formID;
    for (const auto& [field, value] : fields)
        PutFieldData(r, field, value, -1);
    ffUpdateElBegin();
    ffOut4(kRecordTag);
    SerializeRecord(false, r, 0);
    const bool ok = ffUpdateElEnd(id);
    if (written != nullptr)
        *written = ok;
    return id;
}

std::vector<int32_t> AddRecords(int32_t folderID, int32_t formID, const std::vector<FieldValues>& rows)
{
    std::vector<int32_t> ids;
    RootData root;
    if (!LoadRootData(folderID, root) ||
        root.RecordCount + static_cast<int64_t>(rows.size()) > kMaxRootRecords)
        return ids;
    ids.reserve(rows.size());
    for (const FieldValues& fields : rows) {
        bool written = false;
        ids.push_back(NewRecordElement(folderID, formID, fields, &written));
        CheckSaved(written);
    }
    root.RecordIDs.resize(static_cast<size_t>(root.RecordCount));
    root.RecordIDs.insert(root.RecordIDs.end(), ids.begin(), ids.end());
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
    // A folder that names no list lists its records under their form's own style (a form ID
    // names the form's first style), not under the plain list of titles.
    if (root.TableStyleID < 1)
        root.TableStyleID = formID;
    SaveRootEl(folderID, root, true);
    return ids;
}
