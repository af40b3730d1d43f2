// Copies of records as new records of the same forms, each with its own copies of the
// stored files, and, when asked, with its links to other records kept on both sides.
#include "data/record_operations.h"

#include "common/param_string.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "data/record_op_hooks.h"
#include "data/record_relations.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/report_model/save_report.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/database/storage_doors.h"
#include "engine/server_link.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

struct CloneState {
    std::vector<RecordData> CloneLinkedRecords;  // the records given a link back, once each
    int32_t LastCloneID = 0;
};
CloneState g_clone;

constexpr int32_t kRebuildFrom = 10000;
constexpr int32_t kFirstLinkField = -200000;
constexpr int32_t kLastLinkField = -1299999;

// A stored file the file refused to copy leaves the clone unmade (false): a clone naming no
// file would lose the picture or attachment without a word. Each copy made is noted in made,
// so that an unmade clone leaves none of them behind.
bool CopiedFile(const QString& value, QString& copy, std::vector<int32_t>& made)
{
    copy = value;
    int32_t newID = 0;
    if (!CheckSaved(CloneElement(GetParLong(value, QStringLiteral("file_id")), newID)))
        return false;
    made.push_back(newID);
    SetPar(copy, QStringLiteral("file_id"), QString::number(newID));
    return true;
}

bool CopiedAttachments(const QString& list, QString& copy, std::vector<int32_t>& made)
{
    copy = list;
    const int32_t n = GetParLong(list, QStringLiteral("filen"));
    for (int32_t i = 0; i < n; ++i) {
        const QString key = QStringLiteral("file") + QString::number(i) + QStringLiteral("id");
        int32_t newID = 0;
        if (!CheckSaved(CloneElement(GetParLong(list, key), newID)))
            return false;
        made.push_back(newID);
        SetPar(copy, key, QString::number(newID));
    }
    return true;
}

RecordData& LinkedRecord(int32_t id)
{
    for (RecordData& r : g_clone.CloneLinkedRecords)
        if (r.ID == id)
            return r;
    g_clone.CloneLinkedRecords.emplace_back();
    neLoadZqRec(id, g_clone.CloneLinkedRecords.back(), false, false);
    return g_clone.CloneLinkedRecords.back();
}

// The links of the source go with the clone, and each linked record links back to it. The
// relation number and the other form are read from the field ID itself.
bool CloneLinks(RecordData& clone, int32_t fieldID, const QString& value)
{
    const int32_t code = kFirstLinkField - fieldID;
    const int32_t number = code / 100000;
    const int32_t otherForm = code % 100000;
    if (number >= 10 || value.size() / 4 < 1 || !FormExists(otherForm))
        return false;
    RecordData holder;
    holder.FormID = clone.FormID;
    PutFieldData(holder, fieldID, value, -1);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkIds(holder, number, otherForm, count, ids, 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        if (IsRecAvailable(id))
            AddLinkId(LinkedRecord(id), clone.ID, number, clone.FormID);
    }
    return true;
}

}  // namespace

bool CloneRecords(int32_t count, std::vector<int32_t>& ids, int32_t targetRootID, int32_t userIndex,
                  bool quiet, bool cloneLinks)
{
    ModelState& m = Model();
    g_clone.CloneLinkedRecords.clear();
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    if (!CheckCachedRecords(count, ids))
        return false;
    RootData root;
    LoadRootEl(targetRootID, root, 0, false);
    if (GetRootAccessLevel(root, userIndex, 0) < 2) {
        NewRecordModule().ActionAccessDenied = true;
        return false;
    }
    const QChar sep(8);
    if (m.NetMode == kNetClient) {
        QString request = QStringLiteral("clone_recs") + sep + QString::number(count) + sep +
                          QString::number(targetRootID) + sep + (quiet ? "True" : "False") + sep +
                          (cloneLinks ? "True" : "False");
        for (int32_t i = 0; i < count; ++i)
            request += sep + QString::number(ids[static_cast<size_t>(i)]);
        RequestServerOperation(request);
        return false;
    }
    if (!CanAddRecords(root, count, false, false)) {
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        return false;
    }
    // On a server the clones are stamped for the user who asked for them.
    int32_t stampUser = -1;
    if (m.NetMode == kNetServer && userIndex >= 0 && userIndex < static_cast<int32_t>(m.Users.size()))
        stampUser = m.Users[static_cast<size_t>(userIndex)].ID;

    root.RecordIDs.resize(static_cast<size_t>(std::max(root.RecordCount, 0)));
    std::vector<int32_t> clones;
    std::vector<int32_t> madeFiles;
    for (int32_t i = 0; i < count; ++i) {
        RecordData source;
        neLoadZqRec(ids[static_cast<size_t>(i)], source, false, true);
        RecordData clone = CreateRecordEl(source.FormID);
        if (clone.ID <= 0)
            break;
        clone.RootID = targetRootID;
        clone.FieldCount = 0;
        // What an unmade clone must take back: the links given to it and its file copies.
        const std::vector<RecordData> linkedBefore = g_clone.CloneLinkedRecords;
        std::vector<int32_t> fileCopies;
        bool copied = true;
        for (int32_t f = 0; f < source.FieldCount && copied; ++f) {
            const int32_t field = source.FieldIDs[static_cast<size_t>(f)];
            const QString value = source.ValueOf(static_cast<size_t>(f));
            QString copy;
            if (field <= kFirstLinkField && field >= kLastLinkField) {
                if (cloneLinks && CloneLinks(clone, field, value))
                    PutFieldData(clone, field, value, -2);
            } else if (field == kFieldAttachments) {
                copied = CopiedAttachments(value, copy, fileCopies);
                PutFieldData(clone, field, copy, -2);
            } else if (IsFileRecord(value)) {
                copied = CopiedFile(value, copy, fileCopies);
                PutFieldData(clone, field, copy, -2);
            } else {
                PutFieldData(clone, field, value, -2);
            }
        }
        AssignRecordUids(clone, static_cast<int16_t>(GetFormIndex(clone.FormID)));
        // A clone the file could not take whole is not made, and the clones after it neither,
        // as when its element cannot be created.
        if (!copied || !SaveRecEl(clone, stampUser)) {
            g_clone.CloneLinkedRecords = linkedBefore;
            for (int32_t file : fileCopies)
                DeleteEl(file);
            DeleteEl(clone.ID);
            break;
        }
        clones.push_back(clone.ID);
        madeFiles.insert(madeFiles.end(), fileCopies.begin(), fileCopies.end());
        root.RecordIDs.push_back(clone.ID);
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        StartupCalls().ShowProgress(QString::number(50 * i / std::max(count, 1)), GetText(2700, 0), false);
    }
    // The clones already made are in the folder even when a later one could not be made. A
    // folder that cannot list them keeps none: no record stays in the file that no folder lists.
    if (!clones.empty() && !SaveRootEl(targetRootID, root, true)) {
        g_clone.CloneLinkedRecords.clear();
        for (int32_t id : clones)
            DeleteEl(id);
        for (int32_t file : madeFiles)
            DeleteEl(file);
        clones.clear();
        LoadRootEl(targetRootID, root, 0, false);
    }
    const auto made = static_cast<int32_t>(clones.size());
    if (targetRootID == m.RootNow.ID) {
        m.RootNow = root;
        if (made < kRebuildFrom)
            for (int32_t id : clones)
                RecordOpCalls().AddRecordRow(id);
        else
            EngineCalls().frSetRoot(targetRootID, 0, false);
    }
    RecordCommandCalls().RefreshRootStatus();
    if (m.NetMode == kNetServer) {
        QStringList joined;
        for (int32_t id : clones)
            joined << QString::number(id);
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE"),
                                       QStringLiteral("clone_recs") + sep + QString::number(targetRootID) +
                                           sep + QString::number(made) + sep + joined.join(QLatin1Char(' ')));
    }
    if (!clones.empty())
        g_clone.LastCloneID = clones.back();
    for (RecordData& linked : g_clone.CloneLinkedRecords)
        SaveRecord(linked, false, false);
    if (!quiet && !clones.empty())
        RecordOpCalls().ShowRecord(clones.back());
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    return true;
}

int32_t LastCloneID()
{
    return g_clone.LastCloneID;
}

void ResetCloneState()
{
    g_clone = CloneState{};
}
ZYM_REGISTER_RESET(kResetData, ResetCloneState)
