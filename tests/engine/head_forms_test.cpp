/*
 * Saves the head element and the forms element to a real storage file, loads them again and
 * compares, and also feeds the loaders hand-written or missing bodies. The usual path is
 * FillModel, SaveBoth, ResetAll, LoadBoth: the reset wipes the global state while the file stays
 * open, so what is read afterwards comes from the file. The head has to be loaded before the
 * forms, since it brings the form count and the password hash. Bodies written by hand must keep
 * the loader's field order, because the values carry no names.
 */
#include "engine/first_version_head.h"
#include "engine/engine_hooks.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/users/password_hash.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"

#include "engine/model/rule_sets.h"
#include "engine/database/view_state.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "common/param_string.h"

#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct HeadFormsTest : ::testing::Test {
    QTemporaryDir dir;
    QStringList messages;
    QString path;

    void SetUp() override
    {
        // The model, rule sets, reports and serializer are global, so leftovers of an earlier test
        // go first.
        ResetAll();
        // Few rounds keep the hashing in these tests quick; TearDown puts the usual count back.
        PasswordHashRounds() = 10;
        // Messages are gathered and answered with OK in place of a box on the screen. The lambda
        // holds this, so TearDown must reset the hook.
        MessageBoxes().Show = [this](const QString& t, int32_t, const QString&) {
            messages << t;
            return int32_t{kMsgOk};
        };
        MessageBoxes().Beep = [] {};
        path = dir.filePath("db.zym");
        ffCreate(path);
        ASSERT_TRUE(StorageIsOpen());
        // A new file hands out the fixed IDs 1 to 5 first.
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            // A body of one zero value is enough to claim the ID; saving the head and the forms
            // later replaces such bodies.
            ffCreateElBegin();
            ffOut4(0);
            ffCreateElEnd(id);
            ASSERT_EQ(id, want);
        }
    }
    void TearDown() override
    {
        // Closed here because the QTemporaryDir member deletes the folder when the fixture is
        // destroyed, after TearDown.
        ffClose();
        ResetAll();
        ResetMessageBoxHooks();
        ResetStartupHooks();
        ResetPasswordHashRounds();
    }
    static void ResetAll()
    {
        ResetModelState();
        ResetRuleSetState();
        ResetReportTables();
        ResetHeadElementState();
        ResetMainView();
        ResetSerializerState();
    }

    // Gives an element's raw stored bytes, or an empty array when it is not found. The layout call
    // comes first because the read needs to know the size beforehand; its other results are not
    // used.
    static QByteArray Body(int32_t id)
    {
        int32_t size = 0, spare = 0, freeSlot = 0, kind = 0, present = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, kind, present);
        int32_t found = 0;
        ffReadElBegin(id, found);
        if (!found)
            return {};
        QByteArray b(size, '\0');
        ffInArr(b.data(), size);
        ffReadElEnd();
        return b;
    }

    // A database that touches every table of the head and the forms.
    static void FillModel()
    {
        ModelState& m = Model();
        DatabaseDef& db = m.DatabaseNow;
        db.PaneSize1 = 1111;
        db.PaneSize4 = 4444;
        db.Font1 = FontDef{"Dejavu Sans", 10, true, false};
        db.Font2 = FontDef{"Serif", 14, false, true};
        db.FormWidth = 3100;
        db.SavedVars = "a b";
        db.GlobalVarNames = "g1 g2";
        // These hold the empty script action and not empty text, since a load turns an empty
        // notify_script into that action.
        for (const char* key : {"notify_script", "ipcmsg_script", "netmsg_script"})
            SetPar(db.Params, key, MakeScriptActionStr());
        SetPar(db.Params, "nomessages", "0");
        db.NextFormID = 3;
        db.NextRootID = 17;
        db.IconCount = 2;
        db.IconIDs[0] = 40;
        db.IconNames[0] = "star";
        db.IconIDs[1] = 41;
        db.IconNames[1] = "\u00e9t\u00e9";  // outside one code page
        db.ImExCount = 1;
        db.NextImExID = 9;
        db.ImExDefs[0] = "imex";
        db.PictureCount = 1;
        db.PictureIds[0] = 50;
        db.PictureNames[0] = "logo";
        db.PictureFiles[0] = "logo.png";
        db.NextQueryID = 7;
        db.Toolbar.ButtonCount = 2;
        db.Toolbar.Buttons[0] = ToolbarButton{"Cap", "Hint", "icon", 65, 0, "act", "pars"};
        db.Toolbar.Buttons[1] = ToolbarButton{"C2", "H2", "i2", 0, 2, "", ""};
        db.ExpandedCount = 2;
        db.ExpandedRoots[0] = 3;
        db.ExpandedRoots[1] = 12;
        db.BackupAtOpen = 1;
        db.QueryCount = 2;
        db.Queries[0] = QueryDef{"All", false, 1, 5, 100, "p"};
        db.Queries[1] = QueryDef{"Sub", true, 2, 6, 101, ""};
        RuleSetState& rs = RuleSetTable();
        rs.RuleSetNextID = 7;
        RuleSet set;
        set.ID = 5;
        set.FormID = 1;
        set.Name = "RuleSet5";
        set.Count = 2;
        // Four slots for a Count of 2: the vector may be longer than the part in use.
        set.Conditions.resize(4);
        set.Conditions[0].Params = "head";
        set.Conditions[1] = RuleCondition{3, 7, "ft", "1abc", "isor"};
        // Both sets share form and conditions and differ by ID, 5 and 6, so the next free ID is 7.
        rs.RuleSets = {set, set};
        rs.RuleSets[1].ID = 6;
        rs.RuleSetCount = 2;
        ReportTablesState& rt = ReportTables();
        ReportArea area;
        area.ID = 1;
        area.Name = "Area";
        area.FormID = 1;
        area.ElementCount = 1;
        area.Elements = {ReportElement{1, 10, 20, 30, 40, 2, "ep", "formula"}};
        rt.Areas = {area};
        rt.AreaCount = 1;
        rt.NextAreaID = 2;
        ReportStyle style;
        style.ID = 1;
        style.Name = "Style";
        style.AreaIDs = {1, -1, -1, -1, -1, -1};
        rt.Styles = {style};
        rt.StyleCount = 1;
        rt.NextStyleID = 2;
        m.Timers = {TimerDef{1, "T", true, "per=1", "script", "2024-01-02 03:04:05"}};
        m.TimerCount = 1;
        m.TimerLastID = 1;
        m.UserFunctions = {UserFunction{4, "f", "s", "p"}};
        m.UserFunctionCount = 1;
        m.UserFunctionNextID = 5;
        GroupDef g;
        g.ID = 1;
        g.Name = "Admins";
        g.AccessLevel = 3;
        // A group without ability100 has its abilities rewritten on the way through the file, so
        // they are filled in beforehand.
        UpgradeGroupAbilities(g.Params);
        m.Groups = {g};
        m.GroupCount = 1;
        UserDef u;
        u.ID = 1;
        u.Active = 1;
        u.GroupID = 1;
        u.Login = "admin";
        SetUserPassword(u, "pw");
        m.Users = {u};
        m.UserCount = 1;

        db.FormCount = 2;
        for (int fi = 0; fi < 2; ++fi) {
            FormDef& f = m.Forms[fi];
            f.ID = fi + 1;
            f.Name = QString("Form%1").arg(fi);
            f.Icon = "<ico>record";
            f.Width = 5000;
            f.Height = 4000;
            // The forms get 3 and 4 here, so a check of form 1 can tell it from form 0.
            f.FormInt2 = static_cast<int16_t>(fi + 3);
            f.FormFlag3 = true;
            f.FormFont3 = FontDef{"Arial Black", 24, true, false};
            f.ColumnCount = 1;
            f.ColumnKeys = {"main"};
            f.ColumnValues = {1200};
            f.ListCount = 1;
            // One slot more than ListCount; the second pair is not in use.
            f.ListIDs = {5, 0};
            f.ListTexts = {"code", ""};
            f.SheetCount = 1;
            f.NextSheetID = 2;
            f.Sheets = {SheetDef{1, "Sheet A", "sp"}};
            f.TemplateCount = 1;
            f.NextTemplateID = 2;
            TextOutTemplate t;
            t.ID = 1;
            t.Name = "tpl";
            t.Kind = 2;
            t.Areas = {"a1", "a2", "a3", "a4", "a5", "", "", "", ""};
            t.Settings = "set";
            f.Templates = {t};
            f.Params = "fp";
            ElementDef e;
            e.ID = 5;
            e.Kind = 2;
            e.Name = "Name";
            e.Left = 1;
            e.Top = 2;
            e.Width = 3;
            e.Height = 4;
            e.Font = FontDef{"Mono", 9, false, true};
            e.Transparent = true;
            e.Params = "ep";
            // Refers to the sheet by its ID, set to 1 above.
            e.SheetID = 1;
            f.Elements = {e};
            f.ElementCount = 1;
            f.NextElementID = 6;
        }
        db.TableStyleCount = 3;
        db.NextTableStyleID = 4;
        db.TableStyles[0] = "s0";
        db.TableStyles[1] = "s1";
        db.TableStyles[2] = "s2";
        db.ParserCount = 1;
        db.NextParserID = 2;
        db.Parsers[0] = "parser";
    }

    void SaveBoth()
    {
        SaveHeadEl(Model().DatabaseNow);
        SaveFormsEl();
    }
    // The && keeps the forms from being read when the head has failed.
    bool LoadBoth() { return LoadHeadEl(Model().DatabaseNow) && neLoadAllFR(true); }
};

}  // namespace

TEST_F(HeadFormsTest, SavingTwiceGivesIdenticalBodies)
{
    FillModel();
    SaveBoth();
    const QByteArray head1 = Body(kHeadElementID);
    const QByteArray forms1 = Body(kFormsElementID);
    ASSERT_FALSE(head1.isEmpty());
    ASSERT_FALSE(forms1.isEmpty());

    ResetAll();
    ASSERT_TRUE(LoadBoth());
    SaveBoth();
    const QByteArray head2 = Body(kHeadElementID);
    // Finds the first byte that differs and shows 60 bytes of both bodies from 20 before it: for k
    // = 100, bytes 80 to 139. A body that is merely longer passes this loop and is caught by the
    // size check.
    for (int k = 0; k < std::min(head1.size(), head2.size()); ++k)
        if (head1[k] != head2[k]) {
            ADD_FAILURE() << "head differs at " << k << " of " << head1.size() << ": "
                          << head1.mid(k - 20, 60).toHex().toStdString() << " vs "
                          << head2.mid(k - 20, 60).toHex().toStdString();
            break;
        }
    EXPECT_EQ(head2.size(), head1.size());
    EXPECT_EQ(Body(kFormsElementID), forms1);
}

TEST_F(HeadFormsTest, ValuesComeBack)
{
    FillModel();
    // FoldersShown is left alone, so the two flags come back different and cannot have been
    // swapped.
    MainView().RecordsShown = false;
    SaveBoth();
    ResetAll();
    ASSERT_TRUE(LoadBoth());
    const ModelState& m = Model();
    const DatabaseDef& db = m.DatabaseNow;
    EXPECT_EQ(db.Font1.Name, "Dejavu Sans");
    EXPECT_TRUE(db.Font1.Bold);
    EXPECT_EQ(db.IconNames[1], "\u00e9t\u00e9");
    EXPECT_EQ(db.FormWidth, 3100);
    EXPECT_EQ(db.SavedVars, "a b");
    EXPECT_FALSE(MainView().RecordsShown);
    EXPECT_TRUE(MainView().FoldersShown);
    EXPECT_FALSE(GetPar(db.Params, "notify_script").isEmpty());  // the empty script action
    EXPECT_EQ(db.Toolbar.Buttons[0].ActionText, "act");
    EXPECT_EQ(db.Toolbar.Buttons[0].HotKey, 65);
    EXPECT_EQ(db.Toolbar.Buttons[0].ItemParams, "pars");
    EXPECT_EQ(db.Queries[1].Name, "Sub");
    EXPECT_TRUE(db.Queries[1].SubFolders);
    EXPECT_EQ(RuleSetTable().RuleSetCount, 2);
    EXPECT_EQ(RuleSetTable().RuleSets[0].Conditions[1].FieldText, "ft");
    EXPECT_EQ(ReportTables().Areas[0].Elements[0].Formula, "formula");
    EXPECT_EQ(m.Timers[0].LastRun, "2024-01-02 03:04:05");
    EXPECT_EQ(m.UserFunctions[0].Name, "f");
    // FillModel sets just GroupID 1; the index is worked out while loading, and group 1 sits in
    // slot 0.
    EXPECT_EQ(m.Users[0].GroupIndex, 0);
    EXPECT_EQ(GetPar(m.Groups[0].Params, "ability57"), "1");
    const FormDef& f = m.Forms[1];
    EXPECT_EQ(f.FormInt2, 4);
    EXPECT_TRUE(f.FormFlag3);
    EXPECT_EQ(f.Templates[0].Areas[4], "a5");
    EXPECT_EQ(f.Elements[0].Font.Name, "Mono");
    EXPECT_TRUE(f.Elements[0].Transparent);
    EXPECT_EQ(db.TableStyleCount, 3);
    EXPECT_EQ(db.TableStyles[2], "s2");
    EXPECT_EQ(db.Parsers[0], "parser");
}

TEST_F(HeadFormsTest, PlainPasswordsOfOlderFilesAreStoredHashed)
{
    FillModel();
    Model().Users[0].Password = "oldplain";
    SaveBoth();
    ResetAll();
    ASSERT_TRUE(LoadBoth());
    const QString stored = Model().Users[0].Password;
    EXPECT_TRUE(IsPasswordHash(stored));
    // The hash made from oldplain also matches OLDPLAIN, so letter case does not count in user
    // passwords. For the database password it does: Sesame and sesame differ in the next test.
    EXPECT_TRUE(PasswordMatches(stored, "OLDPLAIN"));
}

TEST_F(HeadFormsTest, DatabasePasswordIsCheckedAgainstItsHash)
{
    FillModel();
    SetDatabasePassword(Model().DatabaseNow, "Sesame");
    SaveBoth();
    EXPECT_FALSE(Body(kHeadElementID).contains("Sesame"));
    EXPECT_FALSE(Body(kFormsElementID).contains("Sesame"));

    // Typed right, the forms load; typed wrong, the open is refused and the file closed.
    ResetAll();
    ASSERT_TRUE(LoadHeadEl(Model().DatabaseNow));
    // The head brings back the hash and not the password, so the typed text has to be put in
    // before the forms load.
    Model().DatabaseNow.Password = "Sesame";
    EXPECT_TRUE(neLoadAllFR(true));

    ResetAll();
    ASSERT_TRUE(LoadHeadEl(Model().DatabaseNow));
    Model().DatabaseNow.Password = "sesame";
    // ResetAll has reset the serializer's state while the storage stays open, so the flag is set
    // by hand.
    Serializer().DBFileOpen = true;
    // Emptied so that the count of one below belongs to the refusal.
    messages.clear();
    EXPECT_FALSE(neLoadAllFR(true));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(StorageIsOpen());
}

// A save asks for no password: a question cancelled there once closed the file in the middle
// of the work. With the hash stored the forms are written without the password; without it
// the verifier could not be written, and the file keeps the forms it had.
TEST_F(HeadFormsTest, SavingTheFormsAsksForNoDatabasePassword)
{
    FillModel();
    SetDatabasePassword(Model().DatabaseNow, "Sesame");
    SaveBoth();
    int asked = 0;
    // Counts a password question and answers it as cancelled, so a save that asked would show up
    // in asked.
    StartupCalls().InputText = [&asked](const QString&, const QString&, bool, bool& ok) {
        ++asked;
        ok = false;
        return QString();
    };
    DatabaseDef& db = Model().DatabaseNow;
    // With the password gone from memory, the hash in Params is what lets this save go through.
    db.Password.clear();
    db.TableStyles[2] = "changed";
    SaveFormsEl();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(StorageIsOpen());
    EXPECT_TRUE(messages.isEmpty());

    SetPar(db.Params, "db_password_hash", "");
    db.TableStyles[2] = "not written";
    // Taken after the first save, so it already holds the style text "changed"; the refused save
    // must leave these bytes as they are.
    const QByteArray stored = Body(kFormsElementID);
    SaveFormsEl();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(StorageIsOpen());
    EXPECT_EQ(Body(kFormsElementID), stored);

    // The change written reads back with the right password.
    ResetAll();
    ASSERT_TRUE(LoadHeadEl(Model().DatabaseNow));
    Model().DatabaseNow.Password = "Sesame";
    ASSERT_TRUE(neLoadAllFR(true));
    EXPECT_EQ(Model().DatabaseNow.TableStyles[2], "changed");
}

TEST_F(HeadFormsTest, GroupsWithoutTheLastAbilityGetThemAll)
{
    FillModel();
    Model().Groups[0].Params = "";
    // Group 0 has no ability100, so its abilities are set to 1 and even the stored 0 of ability3
    // is lost. The kept group has ability100, though as 0, and its ability3 stays 0: what counts
    // is that the entry exists, not its value.
    SetPar(Model().Groups[0].Params, "ability3", "0");
    GroupDef kept;
    kept.ID = 2;
    SetPar(kept.Params, "ability100", "0");
    SetPar(kept.Params, "ability3", "0");
    Model().Groups.push_back(kept);
    Model().GroupCount = 2;
    SaveBoth();
    ResetAll();
    ASSERT_TRUE(LoadBoth());
    EXPECT_EQ(GetPar(Model().Groups[0].Params, "ability3"), "1");
    EXPECT_EQ(GetPar(Model().Groups[0].Params, "ability100"), "1");
    EXPECT_EQ(GetPar(Model().Groups[1].Params, "ability3"), "0");
}

TEST_F(HeadFormsTest, AnEmptyNoticeScriptIsWrittenEmptyAndReadAsTheEmptyScript)
{
    FillModel();
    SetPar(Model().DatabaseNow.Params, "notify_script", "");
    SaveBoth();
    ResetAll();
    ASSERT_TRUE(LoadBoth());
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "notify_script"), MakeScriptActionStr());
}

TEST_F(HeadFormsTest, MissingElementsAreReportedDamaged)
{
    ffDeleteEl(kHeadElementID);
    ffDeleteEl(kFormsElementID);
    // LoadBoth would stop at the head, so the two loaders are called one by one and each adds its
    // own message.
    EXPECT_FALSE(LoadHeadEl(Model().DatabaseNow));
    EXPECT_FALSE(neLoadAllFR(true));
    EXPECT_EQ(messages,
              (QStringList{"ERROR: Database Head is damaged.", "ERROR: Database Forms is damaged."}));
}

TEST_F(HeadFormsTest, TheWriterRefusesATableTheReaderCouldNotRead)
{
    FillModel();
    SaveBoth();
    const QByteArray stored = Body(kFormsElementID);
    DatabaseDef& db = Model().DatabaseNow;
    struct Case {
        const char* what;
        int16_t styles, parsers;
    };
    // A table of n entries stores n + 1 slots; 257 is the whole table.
    const Case cases[] = {{"257 styles", 257, 1}, {"257 parsers", 3, 257}, {"a negative count", -1, 1}};
    // With n + 1 slots in a table of 257, 256 entries are the most that fit: 257 would need 258.
    // The other count in a row is valid, so one count alone causes the refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.TableStyleCount = c.styles;
        db.ParserCount = c.parsers;
        SaveFormsEl();
        EXPECT_EQ(Body(kFormsElementID), stored) << "the forms element was replaced";
    }
    // What the file kept still reads, with the list it had.
    ResetAll();
    ASSERT_TRUE(LoadBoth());
    EXPECT_EQ(Model().DatabaseNow.TableStyleCount, 3);
    EXPECT_EQ(Model().DatabaseNow.TableStyles[2], "s2");
}

TEST_F(HeadFormsTest, CountsBeyondTheTablesAreRefused)
{
    ffUpdateElBegin();
    ffOut4(kHeadTag);
    BeginSerialize(false);
    int32_t l = 0;
    int16_t i = 0;
    bool b = false;
    QString s;
    // These values repeat the head's field order and widths up to the form count. One left out or
    // of another type would move 9999 into a different field, and the test would no longer check
    // the count.
    SerializeLong(l);  // PaneSize1
    SerializeBool(b);
    SerializeBool(b);
    SerializeStr(s);
    SerializeInt(i);  // Font1
    SerializeLong(l);
    SerializeBool(b);
    SerializeBool(b);
    SerializeStr(s);
    SerializeInt(i);  // Font2
    SerializeLong(l);
    SerializeBool(b);
    SerializeLong(l);
    l = 9999;
    SerializeLong(l);  // FormCount far beyond the forms table
    ffUpdateElEnd(kHeadElementID);
    EXPECT_FALSE(LoadHeadEl(Model().DatabaseNow));
    EXPECT_EQ(messages, QStringList{"ERROR: Database Head is damaged."});
}

TEST_F(HeadFormsTest, OldestHeadGetsItsDefaults)
{
    // A head of the first version: no settings, no pictures, queries without IDs, the old
    // condition list inside each query, and no users.
    BeginFirstVersionHead(2);  // two queries
    int32_t l = 0;
    int16_t i = 0;
    bool b = false;
    for (int q = 0; q < 2; ++q) {
        // True for Q0 and false for Q1, so the two queries can be told apart after the upgrade:
        // auto_print becomes 1 and 0.
        b = q == 0;
        SerializeBool(b);  // auto_print
        l = 3;
        SerializeLong(l);  // folder
        l = 1;
        SerializeLong(l);  // form
        QString name = QString("Q%1").arg(q);
        SerializeStr(name);
        // This flag belongs to the query here; the upgrade moves it to the condition, where it
        // appears as isor 1.
        b = true;
        SerializeBool(b);  // old OR flag
        b = false;
        SerializeBool(b);  // sub-folders
        l = 0;
        SerializeLong(l);
        SerializeLong(l);
        SerializeBool(b);
        i = 1;
        SerializeInt(i);  // one condition
        l = 7;
        SerializeLong(l);
        i = 3;
        SerializeInt(i);
        QString value = "x";
        SerializeStr(value);
    }
    ffUpdateElEnd(kHeadElementID);

    ASSERT_TRUE(LoadHeadEl(Model().DatabaseNow));
    const ModelState& m = Model();
    const DatabaseDef& db = m.DatabaseNow;
    EXPECT_EQ(db.PictureCount, 0);
    // The body ends after the queries, so the toolbar, groups and users checked below are defaults
    // the loader supplies.
    EXPECT_EQ(db.Toolbar.ButtonCount, 1);
    EXPECT_EQ(db.NextQueryID, 1000);
    EXPECT_EQ(db.QueryCount, 2);
    // The old queries carry no IDs and are numbered by position, 1 and 2, well below the
    // NextQueryID of 1000.
    EXPECT_EQ(db.Queries[0].ID, 1);
    EXPECT_EQ(db.Queries[1].ID, 2);
    EXPECT_EQ(GetPar(db.Queries[0].Params, "auto_print"), "1");
    EXPECT_EQ(GetPar(db.Queries[1].Params, "auto_print"), "0");
    EXPECT_EQ(GetPar(db.Queries[0].Params, "folder"), "3");
    EXPECT_EQ(m.TimerCount, 0);
    EXPECT_EQ(m.UserFunctionCount, 0);
    EXPECT_EQ(m.GroupCount, 2);
    EXPECT_EQ(m.UserCount, 3);
    EXPECT_EQ(m.Groups[0].AccessLevel, 3);
    EXPECT_EQ(m.Users[2].GroupID, 2);
    const RuleSetState& rs = RuleSetTable();
    ASSERT_EQ(rs.RuleSetCount, 2);
    // The conditions inside a query became a rule set of their own, and the query points to it by
    // ID: Q1 to the second set.
    EXPECT_EQ(db.Queries[1].RuleSetID, rs.RuleSets[1].ID);
    // The stored text x gains a leading 0 in the new form of the value.
    EXPECT_EQ(rs.RuleSets[0].Conditions[0].Value, "0x");
    EXPECT_EQ(GetPar(rs.RuleSets[0].Conditions[0].Params, "isor"), "1");
}

namespace {

TEST_F(HeadFormsTest, AFirstVersionHeadGetsTheBuiltInStylesOfNoForm)
{
    BeginFirstVersionHead(0);
    ffUpdateElEnd(kHeadElementID);
    // The forms element of that version: no forms and no texts.
    ffUpdateElBegin();
    ffOut4(kFormsTag);
    BeginSerialize(false);
    // Two empty texts around two zeros make up this old forms body, in the order the loader reads.
    QString empty;
    int32_t none = 0;
    SerializeStr(empty);
    SerializeLong(none);
    SerializeLong(none);
    SerializeStr(empty);
    ffUpdateElEnd(kFormsElementID);
    ASSERT_TRUE(LoadBoth());

    const DatabaseDef& db = Model().DatabaseNow;
    // The plain list and the search results are shared by every form.
    const struct {
        int32_t id;
        int16_t type;
        const char* name;
    } want[] = {{1001, 2, "Simple List"}, {1002, 3, "Search Results"}};
    // k indexes both the expected rows and TableStyles, so the order of the built-in styles is
    // tested too: the list in slot 0, the search results in slot 1.
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(want[k].name);
        const QString& style = db.TableStyles[k];
        // A ts_form_id of -1 ties the style to no form.
        EXPECT_EQ(GetParLong(style, QStringLiteral("ts_form_id")), -1);
        EXPECT_EQ(GetParLong(style, QStringLiteral("ts_id")), want[k].id);
        EXPECT_EQ(GetParLong(style, QStringLiteral("ts_type")), want[k].type);
        EXPECT_EQ(GetPar(style, QStringLiteral("ts_name")), QLatin1String(want[k].name));
        // A built-in style has its columns: the pointer and the title, and for the search
        // results the folder and the search text too.
        EXPECT_EQ(GetParLong(style, QStringLiteral("ts_col_n")), want[k].type == 3 ? 4 : 2);
    }
    EXPECT_EQ(db.TableStyleCount, 2);
    // New styles start at 2000, clear of the built-in IDs 1001 and 1002.
    EXPECT_EQ(db.NextTableStyleID, 2000);
}

}  // namespace
