/*
 * Checks that folders are stored and loaded without loss, that old, inconsistent or damaged bodies
 * are converted, repaired or reported, and that access options decide what a user sees. A test
 * changes a folder through SaveRootEl, or writes its bytes by hand between ffUpdateElBegin and
 * ffUpdateElEnd, and looks at the result with LoadRootEl or Body. Loads and saves share a cache,
 * so ResetRootCache stands between a save and a load where the stored bytes themselves must be
 * read. Messages raised on the way gather in messages_.
 */
#include "engine/record_db_fixture.h"

#include "engine/model/element_lookups.h"
#include "engine/model/root_element.h"

#include <QtEndian>

namespace {

class RootElementTest : public RecordDbTest {
protected:
    // A folder body as an older program wrote it (no parameter string).
    int32_t WriteRawFolder(int32_t tag, const QString& params, const std::vector<int32_t>& subRoots,
                           int32_t parent = 3)
    {
        int32_t id = 0;
        CreateEl(id, kRootTag);
        // The element already has a body from CreateEl; what is written up to ffUpdateElEnd
        // replaces it, starting with the tag.
        ffUpdateElBegin();
        ffOut4(tag);
        BeginSerialize(false);
        // The parameter string follows only a tag of kRootTag or higher; under kRootTagOld the
        // colour comes straight after the tag.
        QString p = params, icon = "<ico>root", name = "Old";
        if (tag >= kRootTag)
            SerializeStr(p);
        int32_t color = 123, recs = 0, creation = 4, style = -2;
        int32_t subs = static_cast<int32_t>(subRoots.size());
        // The order of these calls is the file layout and must match what LoadRootEl reads. The
        // record count is 0, so no record IDs follow the sub-folder list.
        SerializeLong(color);
        SerializeStr(icon);
        SerializeLong(id);
        SerializeStr(name);
        SerializeLong(creation);
        SerializeLong(recs);
        SerializeLong(subs);
        SerializeLong(parent);
        SerializeLong(style);
        // SerializeBytes gets a pointer to a copy that can be changed, as subRoots is const. Each
        // ID takes four bytes.
        std::vector<int32_t> ids = subRoots;
        if (subs > 0)
            SerializeBytes(ids.data(), subs * 4);
        ffUpdateElEnd(id);
        return id;
    }
};

TEST_F(RootElementTest, RoundTripIsByteExact)
{
    // The literal is split because a hex escape takes in all hex digits after it: joined, \x07 and
    // 1 would be read as \x071.
    const int32_t id = NewFolder(QStringLiteral("\x07\x06root_layout\x07"
                                                "1\x07"));
    RootData root;
    LoadRootEl(id, root, 0, true);
    root.RecordCount = 3;
    root.RecordIDs = {41, 42, 43};
    root.SubRootCount = 2;
    root.SubRootID[0] = 8;
    root.SubRootID[1] = 9;
    SaveRootEl(id, root, true);
    const QByteArray first = Body(id);
    ResetRootCache();
    RootData back;
    LoadRootEl(id, back, 0, true);
    EXPECT_EQ(back.RecordCount, 3);
    EXPECT_EQ(back.RecordIDs[2], 43);
    EXPECT_EQ(back.SubRootID[1], 9);
    // Loading leaves at least four spare slots after the records, so the vector's size is not the
    // number of records; RecordCount is.
    EXPECT_GE(back.RecordIDs.size(), size_t(3 + 4));
    EXPECT_TRUE(RootsEqual(back, root));
    ResetRootCache();
    SaveRootEl(id, back, true);
    // Equal bytes also show that the spare slots are not written: back holds at least seven slots,
    // but only three IDs are stored.
    EXPECT_EQ(Body(id), first);
}

TEST_F(RootElementTest, TopFolderHasNoParentAfterLoading)
{
    RootData top;
    LoadRootEl(kTopRootID, top, 0, true);
    EXPECT_EQ(top.ParentID, -1);
    // 0 means loaded whole; tests below expect 1 for a folder hidden from the user and 2 for a
    // damaged one.
    EXPECT_EQ(top.LoadState, 0);
}

TEST_F(RootElementTest, OldFolderReadsEmptyParamsAndIsWrittenInNewForm)
{
    const int32_t id = WriteRawFolder(kRootTagOld, QString(), {});
    RootData root;
    LoadRootEl(id, root, 0, true);
    EXPECT_EQ(root.Name, "Old");
    EXPECT_EQ(root.Color, 123);
    EXPECT_TRUE(root.Params.isEmpty());
    root.Params = QStringLiteral("\x07\x06x\x07"
                                 "1\x07");
    SaveRootEl(id, root, true);
    const QByteArray body = Body(id);
    // The save has raised the old tag to kRootTag. The length of the parameter string comes next,
    // at offset 4.
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData()), kRootTag);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 4), root.Params.size());
}

TEST_F(RootElementTest, SubFolderListIsCutAtFirstImpossibleID)
{
    // The list is cut at the 2, not just cleared of it, so 15 is lost as well and two IDs remain.
    const int32_t id = WriteRawFolder(kRootTag, QString(), {10, 12, 2, 15});
    RootData root;
    LoadRootEl(id, root, 0, true);
    ASSERT_EQ(root.SubRootCount, 2);
    EXPECT_EQ(root.SubRootID[0], 10);
    EXPECT_EQ(root.SubRootID[1], 12);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("SubRoot has incorret ID: 2"));
}

TEST_F(RootElementTest, CountsOutOfRangeAreRepairedWithAMessage)
{
    struct Case {
        int32_t subs;
        const char* message;
    };
    // One count lies above the accepted range and one below it.
    const Case cases[] = {{513, "ERROR: Incorrect number of subroots in the root: "},
                          {-1, "ERROR: Incorrect number of subroots in the root: "}};
    for (const Case& c : cases) {
        messages_.clear();
        int32_t id = 0;
        CreateEl(id, kRootTag);
        RootData root;
        root.ID = id;
        root.SubRootCount = c.subs;
        root.ParentID = 3;
        SaveRootEl(id, root, true);
        // SaveRootEl repairs the caller's own struct too, and sets the count to 0 rather than to
        // the nearest valid number.
        EXPECT_EQ(root.SubRootCount, 0);
        ASSERT_FALSE(messages_.isEmpty());
        EXPECT_TRUE(messages_[0].startsWith(c.message)) << messages_[0].toStdString();
        // What reached the file reads back whole.
        ResetRootCache();
        RootData back;
        LoadRootEl(id, back, 0, true);
        EXPECT_EQ(back.SubRootCount, 0);
        EXPECT_EQ(back.ID, id);
    }
}

TEST_F(RootElementTest, SavingAnUnchangedFolderWritesNothing)
{
    const int32_t id = NewFolder();
    RootData root;
    LoadRootEl(id, root, 0, true);
    // Change the file behind the cache's back: an unchanged save must not overwrite it.
    ffUpdateElBegin();
    // The marker replaces the tag, so the first four bytes tell whether a later save has written
    // the body.
    ffOut4(0x12345678);
    ffUpdateElEnd(id);
    SaveRootEl(id, root, false);
    EXPECT_EQ(qFromLittleEndian<qint32>(Body(id).constData()), 0x12345678);
    // Now the folder differs from the cached copy, so the same call writes it and the tag is back.
    root.Name = "Renamed";
    SaveRootEl(id, root, false);
    EXPECT_EQ(qFromLittleEndian<qint32>(Body(id).constData()), kRootTag);
}

TEST_F(RootElementTest, MissingFolderIsDamagedWithAMessage)
{
    RootData root;
    LoadRootEl(999, root, 0, true);
    EXPECT_EQ(root.LoadState, 2);
    // The ID asked for is filled in even though no folder was found.
    EXPECT_EQ(root.ID, 999);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "ERROR: Database Root with ID:999is damaged");
}

TEST_F(RootElementTest, NewElementHoldsTagAndThirtyTwoBlanks)
{
    int32_t id = 0;
    CreateEl(id, kRecordTag);
    ASSERT_GT(id, 0);
    const QByteArray body = Body(id);
    // Four bytes of tag, four of length and 32 blanks make 40 bytes.
    ASSERT_EQ(body.size(), 4 + 4 + 32);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData()), kRecordTag);
    EXPECT_EQ(qFromLittleEndian<qint32>(body.constData() + 4), 32);
    EXPECT_EQ(body.mid(8), QByteArray(32, ' '));
}

TEST_F(RootElementTest, FolderHiddenFromUserShowsNoContents)
{
    LogInUser(20, 2, 2);
    // Custom levels are on, but none is given for the user's group, which hides the folder.
    // Loading reports that with state 1, apart from the 2 for damage.
    const int32_t id = NewFolder(QStringLiteral("\x07\x06!c\x07"
                                                "1\x07"));
    RootData root;
    LoadRootEl(id, root, 0, true);
    EXPECT_EQ(root.LoadState, 1);
    EXPECT_EQ(root.RecordCount, 0);
}

// Cached record visibility follows the folder's access options.
TEST_F(RootElementTest, VisibilityCacheIsClearedWhenAccessOptionsChange)
{
    LogInUser(20, 2, 2);
    const int32_t folder = NewFolder();
    const int32_t rec = NewRecord(folder, {{1, "x"}});
    // This call also puts the answer "visible" into the cache. Without it, the check after the
    // save could not show that an old answer was dropped.
    ASSERT_TRUE(IsRecAvailable(rec));
    RootData root;
    LoadRootEl(folder, root, 0, true);
    SetPar(root.Params, "!c", "1");  // custom levels, none for group 2: hidden
    SaveRootEl(folder, root, true);
    EXPECT_FALSE(IsRecAvailable(rec));
    SetPar(root.Params, "!g2", "1");  // read-only for group 2: visible again
    SaveRootEl(folder, root, true);
    EXPECT_EQ(GetRootAccess(folder, -1, 0), 1) << root.Params.toStdString();
    EXPECT_TRUE(IsRecAvailable(rec));
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only groups the tests of damaged bodies under a name of their
// own.
class DamagedRootTest : public RootElementTest {};

TEST_F(DamagedRootTest, AListLongerThanItsCountIsCutAndWrittenBack)
{
    const int32_t id = NewFolder();
    RootData root;
    LoadRootEl(id, root, 0, true);
    root.RecordCount = 2;
    root.RecordIDs = {41, 42};
    SaveRootEl(id, root, true);
    const QByteArray whole = Body(id);
    QByteArray longer = whole;
    for (const int32_t extra : {43, 44}) {
        // Stored numbers are little-endian, so the ID is converted before its bytes are copied,
        // whatever the host's byte order.
        const qint32 le = qToLittleEndian<qint32>(extra);
        longer.append(reinterpret_cast<const char*>(&le), 4);
    }
    // The body now ends with four record IDs while its count still says 2.
    ffUpdateElBegin();
    ffOutArr(longer.constData(), static_cast<int32_t>(longer.size()));
    ffUpdateElEnd(id);
    ResetRootCache();
    messages_.clear();

    RootData back;
    LoadRootEl(id, back, 0, true);
    EXPECT_EQ(back.LoadState, 0);
    EXPECT_EQ(back.RecordCount, 2);
    EXPECT_EQ(back.RecordIDs[1], 42);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("lists more records than it counts"));
    // No save was called after the load: LoadRootEl itself wrote the repaired body back, and it
    // equals the one from before the extra IDs.
    EXPECT_EQ(Body(id), whole);
}

TEST_F(DamagedRootTest, TheWriterStoresNoCountItsListDoesNotFill)
{
    const int32_t id = NewFolder();
    RootData root;
    LoadRootEl(id, root, 0, true);
    // The count claims three records but the list has one. The writer stores the smaller number; a
    // stored 3 would promise IDs that the body lacks.
    root.RecordCount = 3;
    root.RecordIDs = {41};
    SaveRootEl(id, root, true);
    ResetRootCache();
    RootData back;
    LoadRootEl(id, back, 0, true);
    EXPECT_EQ(back.LoadState, 0);
    EXPECT_EQ(back.RecordCount, 1);
    EXPECT_EQ(back.RecordIDs[0], 41);
}

TEST_F(DamagedRootTest, CutOrForeignBodiesAreReportedDamaged)
{
    const int32_t id = NewFolder();
    const QByteArray body = Body(id);
    const int32_t other = NewFolder();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The first body ends in the middle of its data and the second has nothing after the tag. The
    // third is whole but carries the ID of the other folder, which gives it away.
    const Case cases[] = {
        {"cut short", body.left(body.size() - 3)},
        {"tag only", body.left(4)},
        {"another folder's body", Body(other)},
    };
    for (const Case& c : cases) {
        messages_.clear();
        ffUpdateElBegin();
        ffOutArr(c.bytes.constData(), static_cast<int32_t>(c.bytes.size()));
        ffUpdateElEnd(id);
        RootData root;
        LoadRootEl(id, root, 0, true);
        EXPECT_EQ(root.LoadState, 2) << c.what;
        EXPECT_EQ(root.ID, id) << c.what;
        ASSERT_FALSE(messages_.isEmpty()) << c.what;
        // Only the last message is compared, so others may come before it.
        EXPECT_EQ(messages_.back(), QStringLiteral("ERROR: Database Root with ID:%1is damaged").arg(id));
    }
}

}  // namespace
