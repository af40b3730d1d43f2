#include "actions/action_fixture.h"
#include "engine/records/record_change.h"
#include "actions/record_sources.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/server_link.h"

#include "support/log_in.h"
#include "support/qt_printers.h"

namespace {

class RecordSourceTest : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        folder_ = NewFolder();
        a_ = NewRecord(folder_, {{1, "a"}});
        b_ = NewRecord(folder_, {{1, "b"}});
        RootData root;
        LoadRootEl(folder_, root, 0, false);
        root.RecordCount = 2;
        root.RecordIDs = {a_, b_};
        SaveRootEl(folder_, root, true);
    }
    int32_t folder_ = 0, a_ = 0, b_ = 0;
};

TEST_F(RecordSourceTest, SourcesByKind)
{
    RecordData current;
    current.ID = a_;
    current.FormID = 7;
    SetVariable(ctx_, "set", QString("%1 %2 %1").arg(b_).arg(a_));
    ActionCalls().GridRecordIds = [this](int32_t kind) { return std::vector<int32_t>{kind, b_}; };
    struct Case {
        QString source;
        std::vector<int32_t> ids;
    };
    const std::vector<Case> cases = {
        {"1", {a_}},
        {QString("9 F %1").arg(folder_), {a_, b_}},
        {"9 F 999999", {}},
        {"5 - set", {b_, a_, b_}},
        {"0", {0, b_}},
        {"6", {6, b_}},
        {"10 Q 424242", {}},                           // a deleted query
        {"8 - REL_FORM9 REL_FIELD3 REL_RECSall", {}},  // another form than the current record's
        {"11", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRecordsOfSource(c.source, current, &ctx_), c.ids) << c.source.toStdString();
    EXPECT_EQ(RecordSources().LastSourceQueryIndex, -1);
    current.ID = -1;
    EXPECT_TRUE(GetRecordsOfSource("1", current, &ctx_).empty());
    RecordData inFolder;
    inFolder.ID = b_;
    inFolder.RootID = folder_;
    EXPECT_TRUE(RecordInSource(QString("9 F %1").arg(folder_), current, &ctx_, inFolder));
    EXPECT_TRUE(RecordInSource("5 - set", current, &ctx_, inFolder));
    EXPECT_FALSE(RecordInSource("12", current, &ctx_, inFolder));
}

TEST_F(RecordSourceTest, LoadedRecordsInOrder)
{
    LogInGroupUser(1, 1, 3);
    Model().Groups[0].Name = "all";
    Model().Users[0].LoggedIn = true;
    RecordData current;
    const std::vector<RecordData> records =
        LoadRecordsOfSource(QString("9 F %1").arg(folder_), &ctx_, current);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ID, a_);
    EXPECT_EQ(records[1].ID, b_);
    EXPECT_EQ(FilterRecordRefs(7, records).size(), 2u);
    EXPECT_TRUE(FilterRecordRefs(8, records).empty());
    Model().UserIndexNow = -1;  // nobody may see them now
    EXPECT_TRUE(LoadRecordsOfSource(QString("9 F %1").arg(folder_), &ctx_, current).empty());
}

// The current record stands for "1", whatever context a caller has.
TEST_F(RecordSourceTest, LoadedNowForTheCurrentRecord)
{
    LogInGroupUser(1, 1, 3);
    neLoadZqRec(b_, Model().RecordNow, true, false);
    std::vector<RecordData> records(3);
    LoadRecordsOfSourceNow("1", records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ID, b_);
    LoadRecordsOfSourceNow(QString("9 F %1").arg(folder_), records);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(RecordSourceTest, NameChecks)
{
    struct Case {
        QString name;
        QString result;  // empty: a made name
        bool told;
    };
    const std::vector<Case> cases = {
        {"  Plain  ", "Plain", false},
        {"a;b#c", "a_b_c", true},
        {"   ", "", true},
    };
    for (const Case& c : cases) {
        messages_.clear();
        const QString result = CheckNameChars(c.name);
        if (c.result.isEmpty())
            EXPECT_TRUE(result.startsWith("Name")) << result.toStdString();
        else
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(messages_.size(), c.told ? 1 : 0) << c.name.toStdString();
    }
    messages_.clear();
    EXPECT_TRUE(MakeUniqueName("x").startsWith("x"));
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(RecordSourceTest, ChangingRecordsIsAskedFor)
{
    EditLockModule().HeldForEdit.clear();
    Model().UserIndexNow = -1;
    EXPECT_TRUE(BeginRecordsChange(QString::number(kInputRecordID)));
    EXPECT_TRUE(BeginRecordsChange(""));
    // A client asks the server; a refusal is told.
    Model().NetMode = kNetClient;
    QString asked;
    ServerLink link;
    link.RequestLock = [&](const QString& request, bool, bool) {
        asked = request;
        return false;
    };
    OpenServerLink(link);
    messages_.clear();
    EXPECT_FALSE(BeginRecordsChange(QString::number(a_)));
    EXPECT_EQ(asked, QString("rec_change_begin") + QChar(8) + QString::number(a_));
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_FALSE(IsHeldForEdit(a_));
    link.RequestLock = [](const QString&, bool, bool) { return true; };
    OpenServerLink(link);
    EXPECT_TRUE(BeginRecordsChange(QString::number(a_)));
    EXPECT_TRUE(IsHeldForEdit(a_));
    CloseServerLink();
    Model().NetMode = kNetStandAlone;
}

}  // namespace
