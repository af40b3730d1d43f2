#include "windows/records/record_show_fixture.h"

#include "common/id_list.h"
#include "data/field_text.h"
#include "engine/model/element_lookups.h"
#include "engine/users/users_login.h"
#include "startup/product_definition.h"
#include "windows/render/record_menus.h"
#include "windows/render/record_titles.h"
#include "windows/render/record_views.h"

using namespace recordtest;

namespace {

TEST(AttachmentCaptions, SizesInBytesAndKilobytes)
{
    struct Case {
        double size;
        const char* caption;
    } cases[] = {
        {102, "a.txt (102 Bytes)"}, {103, "a.txt (0.1 Kb)"},      {1500, "a.txt (1.4 Kb)"},
        {2048, "a.txt (2 Kb)"},     {1048576, "a.txt (1024 Kb)"}, {0, "a.txt (0 Bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttachmentCaption(QStringLiteral("C:\\docs/x\\a.txt"), c.size), c.caption) << c.size;
}

TEST(RecordBarText, OnlyTheFirstLineAndTheIndicatorWidth)
{
    EXPECT_EQ(RecordBarTitle(QStringLiteral("one\r\ntwo")), "one");
    EXPECT_EQ(RecordBarTitle(QStringLiteral("\r\ntwo")), "");
    EXPECT_EQ(RecordBarTitle(QStringLiteral("plain")), "plain");
    struct Case {
        int32_t files, links;
        int width;
    } cases[] = {{0, 0, 0}, {2, 0, 40}, {0, 1, 40}, {2, 3, 80}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordLinkIndicatorWidth(c.files, c.links), c.width) << c.files << "," << c.links;
}

TEST_F(RecordShowTest, TitlesComeFromTheTitleFieldOrTheTemplate)
{
    const int32_t formID = MakeForm();
    FormDef& form = Model().Forms[formIndex_];
    const int32_t id = NewRecord(folder_, {{kText, "Ada"}, {kMemo, "x"}}, formID);
    form.TitleFieldID = kText;
    EXPECT_EQ(GetRecordTitleByID(id), "Ada");
    EXPECT_TRUE(LastTitleFound());
    // The title as a field of its own (lists' Title columns, conditions, templates).
    RecordData rec;
    neLoadZqRec(id, rec, false, true);
    EXPECT_EQ(GetFieldText(rec, -2, false, false, QString()), "Ada");
    // A title field the form does not hold falls back to the template; none gives nothing.
    form.TitleFieldID = 999;
    EXPECT_EQ(GetRecordTitleByID(id), "");
    form.TitleFieldID = kMemo;
    const int32_t empty = NewRecord(folder_, {{kText, "Bo"}}, formID);
    // The title field is used even when it is empty.
    EXPECT_EQ(GetRecordTitleByID(empty), "");
    EXPECT_TRUE(LastTitleFound());
    for (const int32_t missing : {0, -5, 99999}) {
        EXPECT_EQ(GetRecordTitleByID(missing), "");
        EXPECT_FALSE(LastTitleFound()) << missing;
    }
}

// Showing a record removes a link only when the linked record is gone; a link to a record
// hidden from this user stays (its own side of the link is still there).
TEST_F(RecordShowTest, OnlyLinksToRecordsThatAreGoneAreRemoved)
{
    Restart(2);
    const int32_t formID = MakeForm();
    Model().Forms[formIndex_].TitleFieldID = kText;
    const int32_t a = NewRecord(folder_, {{kText, "A"}}, formID);
    const int32_t gone1 = NewRecord(folder_, {{kText, "G1"}}, formID);
    const int32_t gone2 = NewRecord(folder_, {{kText, "G2"}}, formID);
    const int32_t hidden =
        NewRecord(folder_, {{kText, "H"}, {kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 1, "0"}}, formID);
    const int32_t b = NewRecord(folder_, {{kText, "B"}}, formID);
    ASSERT_TRUE(ffDeleteEl(gone1));
    ASSERT_TRUE(ffDeleteEl(gone2));
    ForgetRecordVisibility(gone1);
    ForgetRecordVisibility(gone2);
    ASSERT_FALSE(IsRecAvailable(hidden));
    const QString links = JoinIdList({a, gone1, gone2, hidden, b}, 5);
    const int32_t id = NewRecord(folder_, {{kText, "owner"}, {kFieldLinks, links}}, formID);
    AttachmentMenus shown;
    RecordBarCalls().ShowAttachmentMenus = [&](FormHost&, const AttachmentMenus& m) { shown = m; };
    ASSERT_TRUE(Show(id));
    EXPECT_EQ(shown.LinkIDs, (std::vector<int32_t>{a, hidden, b}));
    EXPECT_EQ(shown.LinkCaptions, (QStringList{"A", QString::number(hidden), "B"}));
    EXPECT_EQ(zqGetData(Model().RecordNow, kFieldLinks), JoinIdList({a, hidden, b}, 3));
    // Nothing gone: the record is left as it was.
    Leave();
    const int32_t clean = NewRecord(folder_, {{kFieldLinks, JoinIdList({a, b}, 2)}}, formID);
    MakeForm();
    ASSERT_TRUE(Show(clean));
    EXPECT_FALSE(IsRecordChanged(Model().RecordNow));
}

TEST_F(RecordShowTest, TheRecordBarShowsTheTitleBesideTheIndicator)
{
    // Files count for a user with the right to see them.
    Product().EngineAbilities[2] = 1;
    Logins().GroupAbilities[2] = 1;
    const int32_t formID = MakeForm();
    Model().Forms[formIndex_].TitleFieldID = kMemo;
    Model().Forms[formIndex_].Icon = QStringLiteral("star");
    QString files;
    SetPar(files, "filen", "2");
    const int32_t id = NewRecord(folder_, {{kMemo, "first\r\nsecond"}, {kFieldAttachments, files}}, formID);
    QString title, icon;
    int width = -1;
    RecordBarCalls().DrawRecordBar = [&](const QString& t, const QString& i, int w, int32_t, int32_t) {
        title = t;
        icon = i;
        width = w;
    };
    ASSERT_TRUE(Show(id));
    EXPECT_EQ(title, "first");
    EXPECT_EQ(icon, "star");
    EXPECT_EQ(width, 40);
}

}  // namespace

namespace {

// Without the right to see attachments the indicator holds the links only.
TEST_F(RecordShowTest, TheIndicatorLeavesOutFilesTheUserMayNotSee)
{
    const int32_t formID = MakeForm();
    QString files;
    SetPar(files, "filen", "2");
    const int32_t other = NewRecord(folder_, {}, formID);
    const int32_t id =
        NewRecord(folder_, {{kFieldAttachments, files}, {kFieldLinks, QString::number(other)}}, formID);
    int width = -1;
    int32_t shownFiles = -1;
    RecordBarCalls().DrawRecordBar = [&](const QString&, const QString&, int w, int32_t f, int32_t) {
        width = w;
        shownFiles = f;
    };
    Product().EngineAbilities[2] = 1;
    Logins().GroupAbilities[2] = 0;
    ASSERT_TRUE(Show(id));
    EXPECT_EQ(width, 40);
    EXPECT_EQ(shownFiles, 0);
}

}  // namespace
