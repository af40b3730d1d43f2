/*
 * Checks the values the engine fills in for new forms, elements, sheets, queries and buttons, and
 * that a new database inherits nothing from the previous one. The first three tests call the
 * default makers directly on the shared Model(), with no database file; the last goes through
 * whole databases made, closed and opened. IDs are checked along with the counters that hand them
 * out, because each new item must also move its counter on.
 */
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "common/action_string.h"
#include "common/param_string.h"

namespace {

using DatabaseDefaultsTest = DatabaseTest;

TEST_F(DatabaseDefaultsTest, EveryElementKindGetsItsSizeAndKeys)
{
    struct Case {
        int16_t kind;
        int32_t width, height;
        const char* key;
        const char* value;
        // Whether ElementFlag1 is set at element indexes below 3. For kind 2 it is expected true
        // at index 1 and false at index 4; for kind 1 it is false at both.
        bool flag1FirstThree;
    };
    const std::vector<Case> cases = {
        {0, 1000, 1000, "imsize", "1", false},     {1, 2000, 250, nullptr, nullptr, false},
        {2, 3000, 250, "ttype", "0", true},        {3, 1500, 250, "doing", "1", true},
        {4, 1000, 300, "canedit", "1", true},      {5, 1000, 300, "fstyle", "1", true},
        {6, 3000, 500, "tlimit", "32767", true},   {7, 2000, 500, "selcol", "255", true},
        {8, 1500, 400, nullptr, nullptr, false},   {9, 1500, 1000, nullptr, nullptr, false},
        {10, 2000, 250, nullptr, nullptr, false},  {11, 1000, 500, "gr_shape", "4", false},
        {12, 1000, 1000, nullptr, nullptr, false}, {13, 3000, 1000, nullptr, nullptr, false},
        {14, 3000, 2000, nullptr, nullptr, false},
    };
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    int32_t f = 0;
    CreateDefaultForms(f);
    FormDef& form = m.Forms[0];
    // Set before the elements are made, because kinds 3 and 5 take their back color from the form.
    form.FormBackColor = 0x123456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One index on each side of the limit of 3. The same two slots are filled again for every
        // kind, so nothing of the previous kind may remain in the checked fields.
        for (int16_t e : {int16_t{1}, int16_t{4}}) {
            InitFormFields(f, e, c.kind);
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            EXPECT_EQ(el.Kind, c.kind);
            EXPECT_EQ(el.Width, c.width);
            EXPECT_EQ(el.Height, c.height);
            if (c.key)
                EXPECT_EQ(GetPar(el.Params, QLatin1String(c.key)), QLatin1String(c.value));
            EXPECT_EQ(el.ElementFlag1, c.flag1FirstThree && e < 3);
            if (c.kind == 3 || c.kind == 5)
                EXPECT_EQ(el.BackColor, 0x123456);
            if (c.kind == 11)
                EXPECT_EQ(el.Name, QStringLiteral("shape") + QString::number(el.ID));
            if (c.kind == 12)
                EXPECT_EQ(el.Name, QStringLiteral("image") + QString::number(el.ID));
            if (c.kind != 11 && c.kind != 12)
                EXPECT_TRUE(el.Name.isEmpty());
        }
    }
    // IDs come from the form's counter, never reused.
    EXPECT_EQ(form.NextElementID, 2 + 2 * static_cast<int32_t>(cases.size()));
}

TEST_F(DatabaseDefaultsTest, TheElementTableGrowsForANewIndex)
{
    int32_t f = 0;
    CreateDefaultForms(f);
    ASSERT_EQ(Model().Forms[0].Elements.size(), 5u);  // 0 to 4
    // Index 5 is the first outside the table. It grows to 8 entries rather than 6, so index 6 then
    // fits without another resize.
    InitFormFields(f, 5, 2);
    EXPECT_EQ(Model().Forms[0].Elements.size(), 8u);  // 0 to 7
    InitFormFields(f, 6, 2);
    EXPECT_EQ(Model().Forms[0].Elements.size(), 8u);
}

TEST_F(DatabaseDefaultsTest, SheetsQueriesButtonsAndActionReferences)
{
    ModelState& m = Model();
    int32_t f = 0;
    CreateDefaultForms(f);
    FormDef& form = m.Forms[0];
    // The default form already has a sheet with ID 1 at index 0, so index 1 gets ID 2 and the
    // counter moves to 3.
    InitSheetEntry(form, 1);
    EXPECT_EQ(form.Sheets[1].ID, 2);
    EXPECT_EQ(form.Sheets[1].Name, QStringLiteral("Sheet 2"));
    EXPECT_EQ(form.NextSheetID, 3);

    // A counter of 7 and a slot of 3 differ on purpose: the ID must come from the counter, not
    // from the position in the table.
    m.DatabaseNow.NextQueryID = 7;
    int16_t slot = 3;
    CreateDefaultQuery(m.DatabaseNow, slot, form.ID);
    const QueryDef& q = m.DatabaseNow.Queries[3];
    EXPECT_EQ(q.ID, 7);
    EXPECT_EQ(q.Name, GetText(12, 3));
    EXPECT_EQ(q.FormID, form.ID);
    EXPECT_TRUE(q.SubFolders);
    EXPECT_EQ(GetPar(q.Params, QStringLiteral("folder")), QStringLiteral("3"));
    EXPECT_EQ(ParseActionStr(GetPar(q.Params, QStringLiteral("actionss"))).Code, QStringLiteral("addrec"));
    EXPECT_GT(q.RuleSetID, 0);
    EXPECT_EQ(m.DatabaseNow.NextQueryID, 8);

    ToolbarButton b;
    // ItemParams must survive while the hot key is cleared, so both start with values that would
    // show the difference.
    b.ItemParams = QStringLiteral("kept");
    b.HotKey = 65;
    MakeDefaultButtonScript(b);
    EXPECT_EQ(b.Caption, QStringLiteral("Show Message"));
    EXPECT_EQ(b.HotKey, 0);
    EXPECT_EQ(b.ItemParams, QStringLiteral("kept"));
    const ActionCall call = ParseActionStr(b.ActionText);
    EXPECT_EQ(call.Code, QStringLiteral("show"));
    EXPECT_EQ(call.Params[1], QStringLiteral("Message Box"));

    // A reference is the character 8, then ACT, then at least two more characters: five in all are
    // refused, six accepted. "ACTION" also has six but lacks the leading character.
    const QString marker = QChar(8) + QStringLiteral("ACT");
    EXPECT_FALSE(IsActionRef(marker + QStringLiteral("x")));
    EXPECT_TRUE(IsActionRef(marker + QStringLiteral("xy")));
    EXPECT_FALSE(IsActionRef(QStringLiteral("ACTION")));
}

TEST_F(DatabaseDefaultsTest, ANewDatabaseForgetsTheOneClosedBefore)
{
    const QString first = NewDatabase(QStringLiteral("a.zym"));
    ModelState& m = Model();
    // A timer, a password, a second form and a logged-in user are left in the model, so that each
    // would show if the next database took it over.
    m.Timers.resize(1);
    m.TimerCount = 1;
    SetUserPassword(m.Users[0], QStringLiteral("old"));
    m.DatabaseNow.FormCount = 2;
    int32_t f = 1;
    CreateDefaultForms(f);
    m.UserIndexNow = 0;  // somebody is logged in to the old one
    const QString second = NewDatabase(QStringLiteral("b.zym"));
    EXPECT_EQ(m.TimerCount, 0);
    EXPECT_EQ(m.DatabaseNow.FormCount, 1);
    EXPECT_TRUE(m.Users[0].Password.isEmpty());
    EXPECT_EQ(m.UserIndexNow, -1);
    EXPECT_EQ(m.DatabaseNow.FilePath, second);
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(second, false, QString(), QString()));
    // Making a database logs nobody in, but opening it does: the first user has no password, so
    // user 0 is entered without a question.
    EXPECT_EQ(m.UserIndexNow, 0);
    EXPECT_NE(first, second);
}

}  // namespace
