#pragma once
// Dialogs over a database made through the engine: the program's English texts loaded, and
// every window gone again after each test.
#include "engine/record_db_fixture.h"

#include "windows/dialogs/unload_windows.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <algorithm>
#include <vector>

class RecordDbWindowTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
    }
    void TearDown() override
    {
        UnloadAllWindows();
        ResetTextTable();
        RecordDbTest::TearDown();
    }

    // The folder's stored list of sub-folders made these.
    static void SetSubFolders(int32_t id, const std::vector<int32_t>& children)
    {
        RootData r;
        LoadRootData(id, r);
        r.SubRootCount = static_cast<int32_t>(children.size());
        std::copy(children.begin(), children.end(), r.SubRootID.begin());
        SaveRootEl(id, r, true);
    }

    // A new record of the form, added at the end of the folder's stored list of records.
    int32_t AddListedRecord(int32_t folder, const std::vector<std::pair<int32_t, QString>>& fields,
                            int32_t formID = 7)
    {
        const int32_t id = NewRecord(folder, fields, formID);
        RootData r;
        LoadRootData(folder, r);
        r.RecordIDs.push_back(id);
        r.RecordCount = static_cast<int32_t>(r.RecordIDs.size());
        SaveRootEl(folder, r, true);
        return id;
    }
};
