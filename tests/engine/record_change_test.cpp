/*
 * BeginRecordsChange is asked here for leave to edit a list of records, given as IDs in one text.
 * It grants the whole list or refuses it. A grant puts the existing records on the held list and
 * locks them for the user; a refusal leaves a message. Stand-alone and server copies judge by the
 * user's level and by other users' locks, while a client sends the question through its
 * ServerLink. The tests switch NetMode and then compare locks, messages and notices.
 */
#include "engine/records/record_change.h"

#include "engine/engine_notices.h"
#include "engine/record_db_fixture.h"
#include "engine/server_link.h"
#include "startup/event_report.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class RecordChangeTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        // Must come first: it opens the database file that NewFolder and NewRecord write to at the
        // end of this method.
        RecordDbTest::SetUp();
        // The tests compare messages word for word, so the English texts have to be loaded.
        ASSERT_TRUE(LoadEnglishTexts());
        // Gives each record a title made from its ID, which shows in the error lines: record 12 is
        // called "R12".
        EngineCalls().GetRecordTitleByID = [](int32_t id) { return QStringLiteral("R%1").arg(id); };
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            if (kind == QLatin1String("Error"))
                errors_ << text;
        };
        CurrentRecordAccessListeners().Add([this] { ++accessTold_; });
        folder_ = NewFolder();
        a_ = NewRecord(folder_, {{1, QStringLiteral("a")}});
        b_ = NewRecord(folder_, {{1, QStringLiteral("b")}});
    }
    void TearDown() override
    {
        // The client test's link calls a lambda that refers to locals of the test body. They are
        // gone by now, so the link is closed before anything else runs.
        CloseServerLink();
        Model().NetMode = kNetStandAlone;
        ResetTextTable();
        RecordDbTest::TearDown();
    }

    // Builds the list form that BeginRecordsChange takes: {12, 13} becomes "12 13".
    static QString Ids(std::initializer_list<int32_t> ids)
    {
        QStringList parts;
        for (const int32_t id : ids)
            parts << QString::number(id);
        return parts.join(QLatin1Char(' '));
    }
    // The same text serves both ways: a client sends it to its server, and a server passes it to
    // its clients. The character with code 8 parts the command from the IDs.
    static QString Request(const QString& ids) { return QStringLiteral("rec_change_begin") + QChar(8) + ids; }

    int32_t folder_ = 0;
    int32_t a_ = 0;
    int32_t b_ = 0;
    QStringList errors_;
    // Counts how often the listeners for access to the current record were called.
    int accessTold_ = 0;
};

TEST_F(RecordChangeTest, StandAloneUserNeedsLevelTwoAndNoOtherLock)
{
    constexpr int32_t kUser = 1;
    constexpr int32_t kOther = 999;
    constexpr int32_t kNone = -1;
    struct Case {
        const char* what;
        int16_t level;
        bool held;       // this copy holds the record for editing already
        bool otherLock;  // another user holds the record's lock
        bool allowed;
        int32_t lockAfter;
    };
    const Case cases[] = {
        {"a full-access user takes the record", 3, false, false, true, kUser},
        {"a user who may edit takes it", 2, false, false, true, kUser},
        {"a read-only user is refused and locks nothing", 1, false, false, false, kNone},
        {"another user's lock refuses it", 3, false, true, false, kOther},
        {"a record held already passes unasked", 1, true, false, true, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Locks and held records outlast a case, so each one clears them before it logs in its own
        // user.
        ResetEditLocks();
        ResetAccessLevels();
        LogInGroupUser(kUser, 1, c.level);
        // Put on the held list without a lock. The owner is still -1 afterwards, which shows that
        // a held record passes before level or lock is looked at.
        if (c.held)
            IdListAddAll(EditLockModule().HeldForEdit, QString::number(a_));
        if (c.otherLock)
            AddEditLock(kOther, a_);
        messages_.clear();
        errors_.clear();

        EXPECT_EQ(BeginRecordsChange(QString::number(a_)), c.allowed);
        EXPECT_EQ(IsHeldForEdit(a_), c.allowed);
        EXPECT_EQ(GetEditLockOwner(a_), c.lockAfter);
        if (c.allowed) {
            EXPECT_TRUE(messages_.isEmpty());
            EXPECT_TRUE(errors_.isEmpty());
        } else {
            // A refusal speaks twice: a message box names the record by ID, and an error line in
            // the event report names it by title.
            EXPECT_EQ(messages_,
                      QStringList{QStringLiteral("The records %1 cannot be changed now.").arg(a_)});
            EXPECT_EQ(errors_, QStringList{QStringLiteral("You may not change the record \"R%1\".").arg(a_)});
        }
    }
}

// The free record stands first in the list and still ends up neither held nor locked, so every
// record is judged before any is taken.
TEST_F(RecordChangeTest, OneRefusedRecordRefusesTheWholeRequest)
{
    AddEditLock(999, b_);
    EXPECT_FALSE(BeginRecordsChange(Ids({a_, b_})));
    EXPECT_FALSE(IsHeldForEdit(a_));
    EXPECT_EQ(GetEditLockOwner(a_), -1);
    RemoveEditLock(b_);
    EXPECT_TRUE(BeginRecordsChange(Ids({a_, b_})));
    EXPECT_TRUE(IsHeldForEdit(a_));
    EXPECT_TRUE(IsHeldForEdit(b_));
    EXPECT_EQ(GetEditLockOwner(b_), 1);
}

TEST_F(RecordChangeTest, InputRecordAndEmptyRequestPassWithoutALock)
{
    // Level 1 is refused for an ordinary record, so passing here cannot come from the user's
    // rights.
    LogInGroupUser(1, 1, 1);
    EXPECT_TRUE(BeginRecordsChange(QString::number(kInputRecordID)));
    EXPECT_TRUE(BeginRecordsChange(QString()));
    EXPECT_EQ(EditLockModule().RecordLockCount, 0);
    EXPECT_TRUE(EditLockModule().HeldForEdit.isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

// A client does not judge its own level: the server decides, and only its yes holds the
// records here.
TEST_F(RecordChangeTest, ClientAsksTheServer)
{
    // With level 1 a local decision would be a refusal; the yes in the second round can come only
    // from the server.
    LogInGroupUser(1, 1, 1);
    Model().NetMode = kNetClient;
    // The refusal goes first, while nothing is held yet. After a yes the records would pass
    // unasked.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        QStringList asked;
        ServerLink link;
        link.RequestLock = [&](const QString& request, bool wait, bool) {
            // The wait flag is folded into the text, so one comparison checks both the request and
            // that the caller waits for the answer.
            asked << request + (wait ? QStringLiteral(" wait") : QString());
            return accept;
        };
        OpenServerLink(link);
        messages_.clear();
        EXPECT_EQ(BeginRecordsChange(Ids({a_, b_})), accept);
        EXPECT_EQ(asked, QStringList{Request(Ids({a_, b_})) + QStringLiteral(" wait")});
        EXPECT_EQ(IsHeldForEdit(a_), accept);
        EXPECT_EQ(IsHeldForEdit(b_), accept);
        EXPECT_EQ(GetEditLockOwner(b_), accept ? 1 : -1);
        EXPECT_EQ(messages_.size(), accept ? 0 : 1);
    }
}

// Three requests lead to one notice. The first is granted and told, the second is refused at level
// 1, and the third passes because its record is held already.
TEST_F(RecordChangeTest, ServerTellsItsClientsOfAChangeItAllows)
{
    Model().NetMode = kNetServer;
    QStringList told;
    ClientNoticeListeners().Add([&](int32_t skip, const QString& code, const QString& body) {
        told << QStringLiteral("%1 %2 ").arg(skip).arg(code) + body;
    });
    EXPECT_TRUE(BeginRecordsChange(Ids({a_, b_})));
    LogInGroupUser(1, 1, 1);
    const int32_t c = NewRecord(folder_, {{1, QStringLiteral("c")}});
    EXPECT_FALSE(BeginRecordsChange(QString::number(c)));
    EXPECT_TRUE(BeginRecordsChange(QString::number(a_)));  // held already: nothing new to tell
    EXPECT_EQ(told, QStringList{QStringLiteral("0 DBCH ") + Request(Ids({a_, b_}))});
}

TEST_F(RecordChangeTest, CurrentRecordsViewsAreToldWhenItIsTaken)
{
    Model().RecordNow.ID = b_;
    const int32_t c = NewRecord(folder_, {{1, QStringLiteral("c")}});
    struct Step {
        const char* what;
        QString ids;
        int toldAfter;
    };
    // The count goes 0, 1, 1: the views hear of it only when the current record is newly taken,
    // also when it is one of several.
    const Step steps[] = {
        {"another record", QString::number(c), 0},
        {"the current record among others", Ids({a_, b_}), 1},
        {"the current record held already", QString::number(b_), 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(BeginRecordsChange(s.ids));
        EXPECT_EQ(accessTold_, s.toldAfter);
    }
    const int32_t d = NewRecord(folder_, {{1, QStringLiteral("d")}});
    Model().RecordNow.ID = d;
    AddEditLock(999, d);
    EXPECT_FALSE(BeginRecordsChange(QString::number(d)));
    EXPECT_EQ(accessTold_, 1) << "a refusal changes nothing the views show";
}

// IDs that name no record are never saved by their caller, so holding them would keep
// their locks for ever; the change still goes ahead for the records that exist.
TEST_F(RecordChangeTest, OnlyExistingRecordsAreHeldLockedAndAnnounced)
{
    // Server mode makes the accepted list visible, because it is announced to the clients.
    Model().NetMode = kNetServer;
    QStringList told;
    ClientNoticeListeners().Add([&](int32_t, const QString&, const QString& body) { told << body; });
    constexpr int32_t kMissing = 987654;
    // Of these four IDs only one names a record. The answer is still yes, and the notice carries
    // the reduced list, not the text passed in.
    EXPECT_TRUE(BeginRecordsChange(Ids({0, a_, -5, kMissing})));
    EXPECT_TRUE(IsHeldForEdit(a_));
    for (const int32_t id : {0, -5, kMissing}) {
        EXPECT_FALSE(IsHeldForEdit(id)) << id;
        EXPECT_EQ(GetEditLockOwner(id), -1) << id;
    }
    EXPECT_EQ(told, QStringList{Request(QString::number(a_))});
    told.clear();
    // With no existing record left the request still passes, but nothing is sent.
    EXPECT_TRUE(BeginRecordsChange(Ids({0, kMissing})));
    EXPECT_TRUE(told.isEmpty()) << "nothing held, nothing to tell";
}

}  // namespace
