/*
 * Stores record bodies made of numbered fields as new elements, then asks for them as a given
 * group and user to see whether the record's own access levels hide them. Each question goes two
 * ways, through the start of a record read and through the record info, and both must agree. The
 * library keeps its open file as shared state, so each test resets it, creates a file in a
 * temporary folder, and closes and resets at the end.
 */
#include "platform/storage/storage_library.h"
#include "storage_test_files.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

int32_t Store(const QByteArray& body)
{
    ffCreateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    int32_t id = 0;
    ffCreateElEnd(id);
    return id;
}

// Group 2, user 20 asks; zeros stand for a full-access group.
TEST(RecordVisibility, ReadStateAndInfoFollowTheRecordsOwnLevels)
{
    ResetStorageLibrary();
    QTemporaryDir dir;
    ffCreate(dir.filePath("v.zym"));
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QByteArray>> fields;
        int32_t group, user;
        bool visible;
    };
    // Field -201 set to 1 switches the record's own levels on, -200 names the owner, and a group's
    // level sits in field -100000 minus the group: -100002 for group 2, -100003 for group 3. Once
    // switched on, a missing level hides as much as a 0 does.
    const Case cases[] = {
        {"no own levels", {{1, "x"}}, 2, 20, true},
        {"own levels, none for the group", {{-201, "1"}}, 2, 20, false},
        {"own level 0", {{-100002, "0"}, {-201, "1"}}, 2, 20, false},
        {"own level 1", {{-100002, "1"}, {-201, "1"}}, 2, 20, true},
        {"own level 2.6", {{-100002, " 2.6"}, {-201, "1"}}, 2, 20, true},
        {"other group's level", {{-100003, "3"}, {-100002, "0"}, {-201, "1"}}, 3, 20, true},
        {"owner", {{-201, "1"}, {-200, "20"}}, 2, 20, true},
        {"someone else owns it", {{-201, "1"}, {-200, "21"}}, 2, 20, false},
        {"levels not switched on", {{-100002, "0"}, {-201, "0"}}, 2, 20, true},
        {"full access", {{-100002, "0"}, {-201, "1"}}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int32_t, QByteArray>> fields = c.fields;
        // The body gets its fields in ascending ID, -100002 before -201 before 1, however a row
        // lists them.
        std::sort(fields.begin(), fields.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        const int32_t id = Store(RecordBody(0, 4, fields));
        int32_t state = -1;
        ffReadRecBegin(id, state, c.group, c.user);
        ffReadElEnd();
        // State 2 is a readable record, 1 a hidden one, and 0, checked after the loop, an ID that
        // does not exist.
        EXPECT_EQ(state, c.visible ? 2 : 1);
        int32_t info = -1;
        ffProGetRecInfo(id, info, c.group, c.user);
        EXPECT_EQ(info, c.visible ? 4 : 0);
    }
    int32_t state = -1;
    ffReadRecBegin(999, state, 2, 20);
    EXPECT_EQ(state, 0);
    ffClose();
    ResetStorageLibrary();
}

// A body too short for its count must not be read past its end.
TEST(RecordVisibility, DamagedBodiesAreNeitherHiddenNorReadPastTheirEnd)
{
    ResetStorageLibrary();
    QTemporaryDir dir;
    ffCreate(dir.filePath("d.zym"));
    QByteArray body = RecordBody(0, 4, {{-201, "1"}, {-100002, "0"}});
    // Every proper prefix is tried, from the empty body to one byte short. Where the cut falls
    // decides how much of the levels is left, so either answer will do, but nothing else.
    for (int cut = 0; cut < body.size(); ++cut) {
        const int32_t id = Store(body.left(cut));
        int32_t info = -1;
        ffProGetRecInfo(id, info, 2, 20);
        EXPECT_TRUE(info == 0 || info == 4) << cut;
    }
    ffClose();
    ResetStorageLibrary();
}

}  // namespace
