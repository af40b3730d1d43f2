/*
 * Checks how changes to records and fields reach the views, at once or gathered in a batch. The
 * view hooks are replaced by ones that write a line to `log`, so a test compares the log with the
 * refreshes it expects and their order. The model has one form; record 10 is cached together with
 * a host window, while records made by Plain() are not put in the cache. Requests made between
 * BeginRefreshBatch and the matching EndRefreshBatch are queued, merged and applied when the
 * outermost level closes.
 */
#include "data/element_prep.h"
#include "windows/render/refresh_batch.h"

#include "actions/view_batch.h"
#include "common/param_string.h"
#include "engine/engine_notices.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "platform/vb/module_reset.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kName = 1;  // the form's title field
constexpr int32_t kQty = 2;
constexpr int32_t kCalcA = 3;  // reads Qty and CalcB
constexpr int32_t kCalcB = 4;  // reads Qty and CalcA
constexpr int32_t kListA = 5;  // multi-record list, link 2, related form 17
constexpr int32_t kListB = 6;  // multi-record list, link 3, related form 17
constexpr int32_t kFormID = 700;

// A window that shows the form; it logs what the refresh asks of it.
class LoggingHost : public RecordCacheHost {
public:
    explicit LoggingHost(QStringList& log) : m_log(log) {}
    // Index 0 is the single form that the fixture sets up.
    int16_t FormFormI() const override { return 0; }
    void UpdateFormRecord() override { m_log << QStringLiteral("reshow"); }

private:
    QStringList& m_log;
};

class RefreshBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& f = m.Forms[0];
        f.ID = kFormID;
        f.TitleFieldID = kName;
        auto el = [](int32_t id, int16_t kind, const QString& params = QString()) {
            ElementDef e;
            e.ID = id;
            e.Kind = kind;
            e.Name = QStringLiteral("F%1").arg(id);
            e.Params = params;
            return e;
        };
        QString listA, listB;
        SetPar(listA, QStringLiteral("link_id"), QStringLiteral("2"));
        SetPar(listA, QStringLiteral("rel_rectype"), QStringLiteral("17"));
        SetPar(listB, QStringLiteral("link_id"), QStringLiteral("3"));
        SetPar(listB, QStringLiteral("rel_rectype"), QStringLiteral("17"));
        f.Elements = {el(kName, 2),  el(kQty, 2),          el(kCalcA, 2),
                      el(kCalcB, 2), el(kListA, 9, listA), el(kListB, 9, listB)};
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        // Runs after the elements and their count are set, since it prepares what the model holds
        // at that moment.
        PrepareAllElements();

        RefreshViewHooks& v = RefreshViewCalls();
        // Logs record and field as "grid 20:2"; a field of -1 stands for the whole record.
        v.UpdateListGridRows = [this](RecordData& r, int32_t field) {
            log << QStringLiteral("grid %1:%2").arg(r.ID).arg(field);
        };
        v.UpdateListGridGroups = [this](int32_t id) { log << QStringLiteral("groups %1").arg(id); };
        v.WriteFieldControl = [this](RecordCacheHost&, RecordData& r, int16_t, int32_t field) {
            log << QStringLiteral("write %1:%2").arg(r.ID).arg(field);
            return QString();
        };
        v.UpdateRecordBar = [this](RecordData& r) { log << QStringLiteral("bar %1").arg(r.ID); };
        // Here el is the element's index in the form, not its ID. Returning false says that the
        // list does not show the record, so no further refresh follows from it.
        v.UpdateRelationListRows = [this](RecordCacheHost&, int16_t el, RecordData& r, int32_t field) {
            log << QStringLiteral("list %1 %2:%3").arg(el).arg(r.ID).arg(field);
            return false;
        };

        shown.ID = 10;
        shown.FormID = kFormID;
        // Caches record 10 with the host as its window, which gives its field refreshes a control
        // to write to.
        RecordCacheGet(shown, &host);
    }
    void TearDown() override { ResetAllModuleState(); }

    RecordData Plain(int32_t id)
    {
        RecordData r;
        r.ID = id;
        r.FormID = kFormID;
        return r;
    }
    // The cached copy of the shown record.
    RecordData& Cached() { return RecordTarget(shown); }
    QStringList Grids() const { return log.filter(QStringLiteral("grid ")); }

    QStringList log;
    // Declared after log, so the list it refers to is built before it and destroyed after it.
    LoggingHost host{log};
    RecordData shown;
};

// Records are applied in the order first asked for. Within a record the fields come in request
// order and the whole-record refresh comes last, even when it was asked first: -1, Qty, Name for
// record 20 gives 20:2, 20:1, then the groups and 20:-1.
TEST_F(RefreshBatchTest, RequestsInsideABatchCollapseAndKeepTheirOrder)
{
    struct Request {
        int32_t record;
        int32_t field;  // -1 whole record
        bool write;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
        QStringList grids;  // list rows refreshed, in order
    };
    const Case cases[] = {
        {"one field three times", {{20, kQty, false}, {20, kQty, true}, {20, kQty, false}}, {"grid 20:2"}},
        {"fields first, then the whole record",
         {{20, -1, false}, {20, kQty, false}, {20, kName, false}},
         {"grid 20:2", "grid 20:1", "groups 20", "grid 20:-1"}},
        {"records in the order first asked",
         {{21, kQty, false}, {20, kQty, false}, {21, kName, false}},
         {"grid 21:2", "grid 21:1", "grid 20:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BeginRefreshBatch();
        for (const Request& q : c.requests) {
            // This record is gone before the batch ends, so the queue cannot depend on the
            // caller's object.
            RecordData r = Plain(q.record);
            if (q.field == -1)
                RefreshRecordViews(r, false);
            else
                RefreshFieldViews(r, q.field, q.write);
        }
        EXPECT_TRUE(log.isEmpty()) << "nothing is refreshed while the batch is open";
        EndRefreshBatch();
        // Leaves out the write, bar and list lines, whose order is not under test here.
        QStringList got = log.filter(QRegularExpression(QStringLiteral("^(grid|groups) ")));
        EXPECT_EQ(got, c.grids);
        EXPECT_EQ(RefreshBatch().RefreshQueueCount, 0);
    }
}

// A field asked three times writes its control once, when any of the requests asked for it.
TEST_F(RefreshBatchTest, WriteFlagOfCollapsedRequestsIsKept)
{
    // Uses the cached record, as a control write needs a window that shows the record. The last
    // request says false, yet the true before it must still count.
    BeginRefreshBatch();
    RefreshFieldViews(Cached(), kQty, false);
    RefreshFieldViews(Cached(), kQty, true);
    RefreshFieldViews(Cached(), kQty, false);
    EndRefreshBatch();
    EXPECT_EQ(log.filter(QStringLiteral("write ")), QStringList{"write 10:2"});
}

TEST_F(RefreshBatchTest, OnlyTheOutermostLevelApplies)
{
    // An end without a begin must leave the depth at 0. Below zero, the next begin would not open
    // a real level and the counting of the nested pair would be off.
    EndRefreshBatch();  // no level open
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
    RecordData r = Plain(20);
    BeginRefreshBatch();
    BeginRefreshBatch();
    RefreshFieldViews(r, kQty, false);
    EndRefreshBatch();
    EXPECT_TRUE(Grids().isEmpty());
    EndRefreshBatch();
    EXPECT_EQ(Grids(), QStringList{"grid 20:2"});
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
}

// One flush closes the three open levels together and applies the queued request once.
TEST_F(RefreshBatchTest, FlushAppliesAtOnceWhateverTheDepth)
{
    RecordData r = Plain(20);
    for (int i = 0; i < 3; ++i)
        BeginRefreshBatch();
    RefreshFieldViews(r, kQty, false);
    FlushRefreshBatch();
    EXPECT_EQ(Grids(), QStringList{"grid 20:2"});
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
}

// A flush asked by a view while the queue is being applied must not leave a level open:
// the views would stop following changes.
TEST_F(RefreshBatchTest, FlushDuringApplicationIsIgnored)
{
    // Both records must still be refreshed although the hook asks for a flush in the middle of the
    // queue.
    RefreshViewCalls().UpdateListGridRows = [this](RecordData& r, int32_t field) {
        log << QStringLiteral("grid %1:%2").arg(r.ID).arg(field);
        FlushRefreshBatch();
    };
    RecordData a = Plain(20);
    RecordData b = Plain(21);
    BeginRefreshBatch();
    RefreshFieldViews(a, kQty, false);
    RefreshFieldViews(b, kQty, false);
    EndRefreshBatch();
    EXPECT_EQ(Grids(), (QStringList{"grid 20:2", "grid 21:2"}));
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
    EXPECT_FALSE(RefreshBatch().RefreshApplying);
    log.clear();
    RefreshFieldViews(a, kName, false);
    EXPECT_EQ(Grids(), QStringList{"grid 20:1"}) << "a later change is shown at once";
}

// Calculated fields that read the changed field follow it, each once, even when they read
// each other.
TEST_F(RefreshBatchTest, DependentCalculatedFieldsFollowOnce)
{
    // The second argument is the field that is read, the third the calculated field that reads it.
    // CalcA and CalcB read each other, so following these links without noting what was already
    // refreshed would never end.
    NoteCalcDependency(Cached(), kQty, kCalcA);
    NoteCalcDependency(Cached(), kQty, kCalcB);
    NoteCalcDependency(Cached(), kCalcA, kCalcB);
    NoteCalcDependency(Cached(), kCalcB, kCalcA);
    RefreshFieldViews(Cached(), kQty, false);
    EXPECT_EQ(Grids(), (QStringList{"grid 10:2", "grid 10:3", "grid 10:4"}));
    // Calculated fields get their controls written although the request passed false; Qty, the
    // field that was changed, does not.
    EXPECT_EQ(log.filter(QStringLiteral("write ")), (QStringList{"write 10:3", "write 10:4"}));
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
}

TEST_F(RefreshBatchTest, HandleActsOnTheCachedCopy)
{
    RecordData handle;
    handle.ID = 10;
    handle.FormID = kFormID;
    // The handle is a second object for record 10, fetched with another host. The refresh has to
    // go through its cache index to the copy that the window shows.
    RecordCacheGet(handle, SplashHost());
    ASSERT_GE(handle.CacheIndex, 0);
    RefreshFieldViews(handle, kQty, true);
    EXPECT_TRUE(log.contains(QStringLiteral("write 10:2"))) << "the shown copy's control is written";
}

TEST_F(RefreshBatchTest, RelationFieldReachesOnlyItsLists)
{
    // The ID packs link and related form: -200000 - 100000 * 2 - 17 = -400017, that is link 2 and
    // form 17. ListA matches both; ListB has the same form but link 3, so it is left alone.
    const int32_t relation = -200000 - 100000 * 2 - 17;
    ASSERT_TRUE(IsRelationFieldID(relation));
    RefreshFieldViews(Cached(), relation, false);
    EXPECT_EQ(Grids(), QStringList{"grid 10:5"});
}

TEST_F(RefreshBatchTest, TitleFieldOfTheCurrentRecordUpdatesTheRecordBar)
{
    // The record bar follows the current record, and only its title field, so Qty leaves the bar
    // as it is.
    Model().RecordNow = Plain(10);
    struct Case {
        int32_t field;
        bool bar;
    };
    for (const Case c : {Case{kName, true}, Case{kQty, false}}) {
        log.clear();
        RefreshFieldViews(Cached(), c.field, false);
        EXPECT_EQ(log.contains(QStringLiteral("bar 10")), c.bar) << c.field;
    }
}

TEST_F(RefreshBatchTest, WholeRecordReshowsItsWindowWhenAsked)
{
    for (bool update : {false, true}) {
        log.clear();
        RefreshRecordViews(Cached(), update);
        EXPECT_EQ(log.contains(QStringLiteral("reshow")), update);
    }
}

// The related-record list that shows a changed record has the host's own record refresh the
// list's field in turn.
TEST_F(RefreshBatchTest, RelatedListShowingTheRecordRefreshesTheHostField)
{
    // Returning true says that ListA shows record 30, so the host's record 10 is refreshed in the
    // field of that list, ID 5. For record 10 itself the hook returns false, which ends the chain.
    RefreshViewCalls().UpdateRelationListRows = [this](RecordCacheHost&, int16_t el, RecordData& r, int32_t) {
        log << QStringLiteral("list %1 %2").arg(el).arg(r.ID);
        return r.ID == 30 && el == 4;  // element index 4 is ListA
    };
    RecordData other = Plain(30);
    RefreshFieldViews(other, kQty, false);
    EXPECT_EQ(Grids(), (QStringList{"grid 30:2", "grid 10:5"}));
}

// The actions' batches and the engine's notices reach the refresh only through their
// listener lists: a start holds the notices back, the outermost end applies them, and a flush
// applies them at once whatever the depth.
TEST_F(RefreshBatchTest, TheActionsBatchesAndTheEnginesNoticesReachTheRefresh)
{
    // Connects the refresh to the listener lists. From here on the test calls just the view batch
    // functions and the listeners.
    InstallRefreshBatch();
    RecordData r = Plain(20);
    StartViewBatch();
    StartViewBatch();
    FieldViewListeners().Notify(r, kQty, false);
    EndViewBatch();
    EXPECT_TRUE(Grids().isEmpty());
    EndViewBatch();
    EXPECT_EQ(Grids(), QStringList{"grid 20:2"});

    log.clear();
    StartViewBatch();
    StartViewBatch();
    RecordViewListeners().Notify(r, false);
    EXPECT_TRUE(log.isEmpty());
    // Two levels are open; the flush applies the queue and brings the refresh depth back to 0
    // without the matching ends.
    FlushViewBatch();
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^(grid|groups) "))),
              (QStringList{"groups 20", "grid 20:-1"}));
    EXPECT_EQ(RefreshBatch().RefreshBatchDepth, 0);
}

}  // namespace
