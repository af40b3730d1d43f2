#pragma once
// A fresh database file for one test, with the model, the caches and the locks emptied,
// and small helpers to put folders and records into it through the engine itself.
#include "support/log_in.h"
#include "platform/vb/module_reset.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_cache.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_fields.h"
#include "engine/database/database_builder.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_id_maps.h"
#include "engine/records/opened_files.h"
#include "engine/model/model_types.h"
#include "engine/records/record_element.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline void ResetRecordsWorld()
{
    ResetAllModuleState();
}

class RecordDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRecordsWorld();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("test.zym"));
        ffCreate(path_);
        ASSERT_TRUE(StorageIsOpen());
        Globals().NoDatabase = false;
        // The five fixed elements, and a top folder holding the single folder and the bin.
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            CreateEl(id, want == 3 || want >= 4 ? kRootTag : kHeadTag);
            ASSERT_EQ(id, want);
        }
        for (int32_t id = 3; id <= 5; ++id) {
            RootData root;
            root.ID = id;
            root.ParentID = id == 3 ? -2 : 3;
            root.Name = QStringLiteral("Fixed %1").arg(id);
            if (id == 3) {
                root.SubRootCount = 2;
                root.SubRootID[0] = 4;
                root.SubRootID[1] = 5;
            }
            SaveRootEl(id, root, true);
        }
        // Message boxes answer themselves and are kept for the test to look at.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return static_cast<int32_t>(kMsgNo);
        };
        // A stand-alone user of a full-access group, whose change requests pass and hold the
        // records.
        LogInGroupUser(1, 1, 3);
    }

    void TearDown() override
    {
        ffClose();
        Globals().NoDatabase = true;
        ResetRecordsWorld();
    }

    // A folder element under the top folder, written through the engine.
    int32_t NewFolder(const QString& params = QString(), int32_t parent = kTopRootID)
    {
        int32_t id = 0;
        CreateEl(id, kRootTag);
        RootData root;
        root.ID = id;
        root.ParentID = parent;
        root.Name = QStringLiteral("Folder %1").arg(id);
        root.Params = params;
        SaveRootEl(id, root, true);
        return id;
    }

    // The folder, read again as the current user sees it, made to list these records in this
    // order.
    static void ListRecords(int32_t folder, const std::vector<int32_t>& ids)
    {
        RootData root;
        LoadRootEl(folder, root, 0, true);
        root.RecordIDs = ids;
        root.RecordCount = static_cast<int32_t>(ids.size());
        SaveRootEl(folder, root, true);
    }

    // The folder entered in its parent's list of sub-folders, read again as the current user
    // sees it.
    static void ListSubFolder(int32_t parent, int32_t id)
    {
        RootData up;
        LoadRootEl(parent, up, 0, true);
        up.SubRootID[static_cast<size_t>(up.SubRootCount++)] = id;
        SaveRootEl(parent, up, true);
    }

    // A record element written straight to the file, not kept in the packed cache.
    int32_t NewRecord(int32_t rootID, const std::vector<std::pair<int32_t, QString>>& fields,
                      int32_t formID = 7)
    {
        return NewRecordElement(rootID, formID, fields);
    }

    static void WriteRecordBody(RecordData& r)
    {
        ffUpdateElBegin();
        ffOut4(kRecordTag);
        SerializeRecord(false, r, 0);
        ffUpdateElEnd(r.ID);
    }

    // The stored body of an element, tag included.
    static QByteArray Body(int32_t id)
    {
        int32_t found = 0;
        ffReadElBegin(id, found);
        QByteArray bytes(static_cast<qsizetype>(StorageReadRemaining()), '\0');
        ffInArr(bytes.data(), static_cast<int32_t>(bytes.size()));
        ffReadElEnd();
        return found ? bytes : QByteArray();
    }

    // Logs in a user of a group with the given level (1..3).
    static void LogInUser(int32_t userID, int32_t groupID, int16_t groupLevel)
    {
        LogInGroupUser(userID, groupID, groupLevel);
    }

    // Nobody logged in, as before the fixture's user came.
    static void LogOut()
    {
        ModelState& m = Model();
        m.Users.clear();
        m.UserCount = 0;
        m.Groups.clear();
        m.GroupCount = 0;
        m.UserIndexNow = -1;
        m.GroupIndexNow = -1;
    }

    // Another user takes the record's edit lock, so that this user's change requests for it are
    // refused.
    static void LockForAnotherUser(int32_t recordID)
    {
        ReleaseHeldForEdit(recordID);
        RemoveEditLock(recordID);
        AddEditLock(999, recordID);
    }

    QTemporaryDir dir_;
    QString path_;
    QStringList messages_;
};
