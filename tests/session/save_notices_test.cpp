/*
 * Saves records and folders with the network mode set to stand-alone, server and client, and
 * checks who is told and whether the database is written. The fixture puts recorders in place of
 * the two outgoing calls, so the texts land in sent_ and no network is needed, while a view
 * listener collects record IDs in viewed_. A record test makes a record, takes it for editing
 * through Held, sets the mode and saves. The recorders and the stored body are then compared with
 * what that mode calls for.
 */
#include "engine/record_db_fixture.h"

#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"
#include "engine/records/record_wire.h"
#include "engine/model/root_element.h"
#include "session/database_session.h"

#include <QtEndian>

namespace {

// What the save told the other copies: notices to clients and requests to the server.
struct Sent {
    // One notice adds two entries, so a single notice shows as size 2, with the code at index 0
    // and the body at index 1.
    QStringList notices;   // code, then body
    QStringList requests;  // the request text
};

class SaveNoticesTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        SessionCalls().NetToOther = [this](int32_t skip, const QString& code, const QString& body) {
            EXPECT_EQ(skip, 0);
            sent_.notices << code << body;
        };
        // Returning true tells the saving code that the request went through, so a client's save
        // runs to its end without a server.
        SessionCalls().RequestRecordLock = [this](const QString& request, bool wait, bool quiet) {
            EXPECT_FALSE(wait);
            EXPECT_FALSE(quiet);
            sent_.requests << request;
            return true;
        };
        RecordViewListeners().Add([this](RecordData& record, bool updateForms) {
            EXPECT_FALSE(updateForms);
            viewed_ << record.ID;
        });
    }
    void TearDown() override
    {
        // A test may end with the mode still at server, as the one with muted listeners does, so
        // it is put back before the base class takes the rest down.
        Model().NetMode = kNetStandAlone;
        RecordDbTest::TearDown();
    }

    // A record read and taken for editing; changed when value is given.
    static RecordData Held(int32_t id, const char* value)
    {
        RecordData r;
        neLoadZqRec(id, r, false, false);
        // The ID is entered as held by hand instead of through a lock request, so sent_.requests
        // later holds nothing but what the save itself sent.
        IdListAddAll(EditLockModule().HeldForEdit, QString::number(id));
        if (value)
            EXPECT_TRUE(SetFieldData(r, 1, QString::fromLatin1(value), true, false));
        return r;
    }

    // Reads the first four bytes of the stored body as a little-endian number, so the body must be
    // at least that long. A written record starts with kRecordTag there.
    static int32_t StoredTag(int32_t id) { return qFromLittleEndian<qint32>(Body(id).constData()); }

    Sent sent_;
    QList<int32_t> viewed_;
};

// A server tells its clients of a change (unless the change came from a peer); a client sends
// the change, or the release of an unchanged record, to the server and writes nothing itself;
// a stand-alone copy tells nobody.
TEST_F(SaveNoticesTest, ASavedRecordReachesTheOtherCopiesAsTheNetworkModeSays)
{
    struct Case {
        const char* name;
        int16_t mode;
        bool changed;
        bool noNotice;
        const char* notice;   // code of the notice to clients, or null
        const char* request;  // head of the request to the server, or null
        bool writtenHere;
    };
    const Case cases[] = {
        {"stand-alone", kNetStandAlone, true, false, nullptr, nullptr, true},
        {"server", kNetServer, true, false, "DBCH", nullptr, true},
        {"server, change from a peer", kNetServer, true, true, nullptr, nullptr, true},
        {"server, unchanged", kNetServer, false, false, nullptr, nullptr, false},
        {"client", kNetClient, true, false, nullptr, "rec_changed", false},
        {"client, unchanged", kNetClient, false, false, nullptr, "rec_free", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below count exact sizes, so what the previous case recorded must be gone.
        sent_ = Sent{};
        viewed_.clear();
        const int32_t id = NewRecord(4, {{1, "a"}});
        RecordData r = Held(id, c.changed ? "b" : nullptr);
        // Replaces the stored body with the number 0x7777 after r was loaded. If the save writes,
        // the tag becomes kRecordTag again; if it does not, 0x7777 stays, which is how writtenHere
        // is checked.
        ffUpdateElBegin();
        ffOut4(0x7777);
        ffUpdateElEnd(id);
        // The mode is switched just for the save, so making and loading the record run stand-alone
        // and add nothing to sent_.
        Model().NetMode = c.mode;
        SaveRecord(r, c.noNotice, false);
        Model().NetMode = kNetStandAlone;

        // The record ends up unchanged and no longer held in each mode, also on a client, where
        // the write is left to the server.
        EXPECT_FALSE(r.Changed);
        EXPECT_FALSE(IsHeldForEdit(id));
        EXPECT_EQ(StoredTag(id) == kRecordTag, c.writtenHere);
        const QString head = QString::number(id) + QChar(8) + QStringLiteral("False");
        if (c.notice) {
            ASSERT_EQ(sent_.notices.size(), 2);
            EXPECT_EQ(sent_.notices[0], QLatin1String(c.notice));
            // For a record with ID 5 the body starts with rec_changed, 5 and False, each followed
            // by character 8; the rest is the record in its net form.
            const QString prefix = QStringLiteral("rec_changed") + QChar(8) + head + QChar(8);
            ASSERT_TRUE(sent_.notices[1].startsWith(prefix));
            // The clients read the changed value from the notice.
            RecordData told;
            ASSERT_TRUE(netDataToRecord(told, sent_.notices[1].mid(prefix.size()).toLatin1()));
            EXPECT_EQ(told.ID, id);
            EXPECT_EQ(zqGetData(told, 1), QStringLiteral("b"));
        } else {
            EXPECT_TRUE(sent_.notices.isEmpty());
        }
        if (c.request) {
            ASSERT_EQ(sent_.requests.size(), 1);
            // A release ends right after False, so it is compared whole. A change goes on with a
            // separator and the record, so only its start is compared.
            const QString want = QLatin1String(c.request) + QChar(8) + head;
            if (c.changed)
                EXPECT_TRUE(sent_.requests[0].startsWith(want + QChar(8)));
            else
                EXPECT_EQ(sent_.requests[0], want);
        } else {
            EXPECT_TRUE(sent_.requests.isEmpty());
        }
        // The views follow a change only.
        EXPECT_EQ(viewed_, c.changed ? QList<int32_t>{id} : QList<int32_t>{});
    }
}

TEST_F(SaveNoticesTest, ASaveThatAsksForNoRefreshLeavesTheViewsAlone)
{
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r = Held(id, "b");
    SaveRecord(r, false, true);
    EXPECT_EQ(StoredTag(id), kRecordTag);
    EXPECT_TRUE(viewed_.isEmpty());
}

// Nobody watching the saves is no fault: the record is written all the same.
TEST_F(SaveNoticesTest, ASaveWithNobodyWatchingStillWrites)
{
    // In the table test above the same save on a server sends a DBCH notice. With both listener
    // lists muted none goes out, yet the tag and the Changed flag show that the save was
    // completed.
    ElementSavedListeners().Mute();
    RecordViewListeners().Mute();
    const int32_t id = NewRecord(4, {{1, "a"}});
    RecordData r = Held(id, "b");
    Model().NetMode = kNetServer;
    SaveRecord(r, false, false);
    EXPECT_EQ(StoredTag(id), kRecordTag);
    EXPECT_FALSE(r.Changed);
    EXPECT_TRUE(sent_.notices.isEmpty());
}

TEST_F(SaveNoticesTest, ASavedFolderReachesTheOtherCopiesAsTheNetworkModeSays)
{
    struct Case {
        const char* name;
        int16_t mode;
        bool noNotice;
        bool notice;
        bool request;
    };
    const Case cases[] = {
        {"stand-alone", kNetStandAlone, false, false, false},
        {"server", kNetServer, false, true, false},
        {"server, change from a peer", kNetServer, true, false, false},
        {"client", kNetClient, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_ = Sent{};
        const int32_t id = NewFolder();
        RootData root;
        LoadRootEl(id, root, 0, false);
        root.Name = QStringLiteral("Renamed");
        Model().NetMode = c.mode;
        // The save reports success on a client too, although there the change goes out as a
        // request.
        EXPECT_TRUE(SaveRootEl(id, root, c.noNotice));
        Model().NetMode = kNetStandAlone;
        const QString prefix = QStringLiteral("root_changed") + QChar(8) + QString::number(id) + QChar(8) +
                               QStringLiteral("Renamed");
        if (c.notice) {
            ASSERT_EQ(sent_.notices.size(), 2);
            EXPECT_EQ(sent_.notices[0], QStringLiteral("DBCH"));
            EXPECT_TRUE(sent_.notices[1].startsWith(prefix + QChar(8)));
        } else {
            EXPECT_TRUE(sent_.notices.isEmpty());
        }
        // The size is asserted first because the line below reads the first request; with an empty
        // list that access would be out of range.
        ASSERT_EQ(sent_.requests.size(), c.request ? 1 : 0);
        if (c.request)
            EXPECT_TRUE(sent_.requests[0].startsWith(prefix + QChar(8)));
    }
}

}  // namespace
