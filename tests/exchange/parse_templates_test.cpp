/*
 * Checks parse templates, which cut a text into chunks, find values between a left and a right
 * boundary in each chunk, and put them into records and variables. A template is one string of
 * keys and values; the helpers build it, and the tests hand it to ParseChunkToRecord for one
 * chunk, RunParseTemplate for a whole text, or ParseTextAuto, which first looks for a template
 * that fits. The fixture makes a small database and loads its root before a test, because new
 * records go there. Where a test needs to know what was stored, it opens the file again and reads
 * the records from it.
 */
#include "exchange/parse_templates.h"

#include "exchange/import_fixture.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "data/script_variables.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "platform/vb/vb_error.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/action_text.h"
#include "support/fault_vfs.h"

namespace {

// The form and its two text elements. The database made in SetUp and the fields of the templates
// must use the same ids, or a value would have no element to go to.
constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;
constexpr int32_t kCity = 12;

// One field of a template: the element it fills, the boundaries around its value, and, if not
// empty, the variable that also takes the value and the format applied to it.
struct Field {
    int32_t id;
    QString left, right, var = {}, format = {};
};

// A template of the form with the settings (pairs of key and value) and fields.
QString Template(const QStringList& settings, const std::vector<Field>& fields = {})
{
    // The form's defaults come first and the settings after them, so a test can replace a default
    // such as sep_text. A key without a value at the end of the list is left out.
    QString t;
    InitParseTemplate(t, kForm);
    for (qsizetype k = 0; k + 1 < settings.size(); k += 2)
        SetPar(t, settings[k], settings[k + 1]);
    for (const Field& f : fields) {
        AddParseField(t, f.id, f.left, f.right);
        // AddParseField has just raised field_n, so the new field has the number one below it: the
        // first field is 0.
        const int32_t i = GetParLong(t, QStringLiteral("field_n")) - 1;
        SetPar(t, QStringLiteral("field_var%1").arg(i), f.var);
        SetPar(t, QStringLiteral("field_format%1").arg(i), f.format);
    }
    return t;
}

// In test mode a field leaves its value under its number and its error under the number with an e:
// 0 and 0e for the first. A key that is not there reads as empty.
QString TestResult(int i, bool error = false)
{
    return GetPar(ParseTemplates().ParseTestResults,
                  QString::number(i) + (error ? QStringLiteral("e") : QString()));
}

class ParseTemplatesTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The database helpers come from the base, so its set-up goes first. The resets clear what
        // an earlier test may have left in the shared state.
        ImportTest::SetUp();
        // The one action the templates here run.
        ASSERT_TRUE(LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_share,share,\"Test\",0\r\n"));
        ResetParseTemplates();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
        // Changes one call of the set in force and keeps the others as the base installed them.
        StartupHooks start = StartupCalls();
        start.ShowProgress = [this](const QString& value, const QString&, bool) { progress_ << value; };
        InstallStartupHooks(start);
        // The path is kept so that a test can open the file again and see what was really stored.
        target_ = MakeDatabase(QStringLiteral("parse.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Contact"),
                    {{kName, kElementText, QStringLiteral("Name")},
                     {kCity, kElementText, QStringLiteral("City")}});
        });
        // New records are added to the root in the model, so it has to be loaded before a template
        // runs.
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
    }
    void TearDown() override
    {
        // The line hook holds a pointer to this fixture, so it has to go before the fixture does.
        // The base ends last, as it began first.
        ResetParseTemplates();
        ResetEventReport();
        ResetActionCatalogue();
        ImportTest::TearDown();
    }

    // Loads the root into a variable of its own, so the list comes from the open database and the
    // model's current root is not touched.
    static std::vector<RecordData> Records()
    {
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        std::vector<RecordData> records;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            records.push_back(r);
        }
        return records;
    }
    static QStringList Names()
    {
        QStringList names;
        for (RecordData& r : Records())
            names << zqGetData(r, kName);
        return names;
    }
    // A template that makes a new record under the root for each chunk. Its one field runs from
    // the beginning to the end, so the name of a record is the whole chunk, and Names shows how a
    // text was split. The extra pairs come last and win over these.
    static QString NewRecords(const QStringList& extra = {})
    {
        return Template(QStringList{QStringLiteral("new_rec"), QStringLiteral("1"),
                                    QStringLiteral("root_set"), QStringLiteral("1"),
                                    QStringLiteral("root_id"), QString::number(kSingleRootID)} +
                            extra,
                        {{kName, QStringLiteral("[BEGIN]"), QStringLiteral("[END]")}});
    }

    QStringList events_;
    QStringList progress_;
};

TEST_F(ParseTemplatesTest, AFreshTemplateHasItsKeysInOrder)
{
    // The whole strings are compared, so the order of the keys counts too: expected is built in
    // the order the template has to have.
    QString expected;
    SetPar(expected, QStringLiteral("form_id"), QStringLiteral("7"));
    SetPar(expected, QStringLiteral("sep_text"), QStringLiteral("[BR]"));
    SetPar(expected, QStringLiteral("name"), GetText(12, 0));
    QString fresh;
    InitParseTemplate(fresh, 7);
    EXPECT_EQ(fresh, expected);

    DatabaseDef& db = Model().DatabaseNow;
    db.ParserCount = 0;
    // The id is raised before it is used: 4 gives 5. It is added to the end of the fresh template,
    // and the caller's string, empty before, receives the finished text.
    db.NextParserID = 4;
    QString added;
    ASSERT_TRUE(AddParseTemplate(7, added));
    SetPar(expected, QStringLiteral("id"), QStringLiteral("5"));
    EXPECT_EQ(db.Parsers[0], expected);
    EXPECT_EQ(added, expected);
    EXPECT_EQ(db.ParserCount, 1);
}

TEST_F(ParseTemplatesTest, AddingATemplate)
{
    struct Case {
        const char* what;
        int16_t countBefore;
        QString text;
        bool added;
        QString name;  // of the new last template
    };
    // The count before decides the slot: 256 is the last that can be filled, and at 257 the list
    // is full. In the second case the id 99 of the given text has to give way to the new one, 11,
    // while its name stays.
    const std::vector<Case> cases = {
        {"a fresh one", 0, QString(), true, GetText(12, 0)},
        {"the given text, its id replaced", 3,
         [] {
             QString t;
             SetPar(t, QStringLiteral("id"), QStringLiteral("99"));
             SetPar(t, QStringLiteral("name"), QStringLiteral("Mails"));
             return t;
         }(),
         true, QStringLiteral("Mails")},
        {"into the last slot", 256, QString(), true, GetText(12, 0)},
        {"on a full list", 257, QString(), false, QString()},
    };
    for (const Case& c : cases) {
        DatabaseDef& db = Model().DatabaseNow;
        // All slots are emptied for each case, so that a template seen afterwards was put there by
        // this call.
        db.Parsers.assign(kFixedTableSlots, QString());
        db.ParserCount = c.countBefore;
        db.NextParserID = 10;
        const std::vector<QString> before = db.Parsers;
        // AddParseTemplate changes the string handed to it, so the case keeps its own.
        QString text = c.text;
        EXPECT_EQ(AddParseTemplate(3, text), c.added) << c.what;
        // The number is used up even when the list is full and nothing is added.
        EXPECT_EQ(db.NextParserID, 11) << c.what;
        if (!c.added) {
            EXPECT_EQ(db.ParserCount, c.countBefore) << c.what;
            EXPECT_EQ(db.Parsers, before) << c.what;
            continue;
        }
        ASSERT_EQ(db.ParserCount, c.countBefore + 1) << c.what;
        // The new template goes to the place that the old count names, right behind the ones
        // there.
        const QString& last = db.Parsers[static_cast<size_t>(c.countBefore)];
        EXPECT_EQ(GetParLong(last, QStringLiteral("id")), 11) << c.what;
        EXPECT_EQ(GetPar(last, QStringLiteral("name")), c.name) << c.what;
    }
}

TEST_F(ParseTemplatesTest, AddingAndDeletingFields)
{
    QString t;
    AddParseField(t, 5, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(GetParLong(t, QStringLiteral("field_n")), 1);
    EXPECT_EQ(GetParLong(t, QStringLiteral("field_id0")), 5);
    AddParseField(t, 6, QStringLiteral("c"), QStringLiteral("d"));
    AddParseField(t, 8, QStringLiteral("e"), QStringLiteral("f"));
    // A format on the last field and a variable on the middle one, the others without: after the
    // delete, each has to move down with its field.
    SetPar(t, QStringLiteral("field_format2"), QStringLiteral("0.00"));
    SetPar(t, QStringLiteral("field_var1"), QStringLiteral("v"));
    // With fields 5, 6 and 8, taking out the first makes 6 number 0 and 8 number 1. The variable
    // of 6 moves to field_var0, the format of 8 to field_format1, and field_format0 is empty.
    DeleteParseField(t, 0);
    EXPECT_EQ(GetParLong(t, QStringLiteral("field_n")), 2);
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"field_id0", "6"},    {"field_bl0", "c"}, {"field_br0", "d"}, {"field_var0", "v"},
                 {"field_format0", ""}, {"field_id1", "8"}, {"field_bl1", "e"}, {"field_format1", "0.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPar(t, QLatin1String(c.key)), QLatin1String(c.value)) << c.key;
    // The new field gets number 2, which field 8 had before. Its old format 0.00 must not come
    // back with the number.
    AddParseField(t, 9, QStringLiteral("g"), QStringLiteral("h"));
    EXPECT_EQ(GetParLong(t, QStringLiteral("field_id2")), 9);
    EXPECT_EQ(GetPar(t, QStringLiteral("field_format2")), QString());
    // Outside the fields: nothing changes.
    const QString before = t;
    // There are three fields, so 3 is the first number outside and -1 lies before them.
    DeleteParseField(t, 3);
    DeleteParseField(t, -1);
    EXPECT_EQ(t, before);
}

TEST_F(ParseTemplatesTest, FindingATemplateByItsId)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.ParserCount = 0;
    // The id 9 is there twice, to show that the first of them is found.
    for (int32_t id : {4, 9, 9}) {
        QString t;
        SetPar(t, QStringLiteral("id"), QString::number(id));
        db.Parsers[static_cast<size_t>(db.ParserCount++)] = t;
    }
    EXPECT_EQ(FindParseTemplate(4), 0);
    EXPECT_EQ(FindParseTemplate(9), 1);
    EXPECT_EQ(FindParseTemplate(5), -1);
    // The slot of the first 9 still holds its text, but the count no longer reaches it, so it is
    // not found.
    db.ParserCount = 1;
    EXPECT_EQ(FindParseTemplate(9), -1);
}

TEST_F(ParseTemplatesTest, TheValuesOfAChunkInTestMode)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        const char* what;
        QString chunk;
        std::vector<Field> fields;
        // Independent fields each search from the start of the chunk; dependent ones go on behind
        // the right boundary of the field before. In 1 and 2 between bold tags, two equal fields
        // give 1 and 1, or 1 and 2.
        bool dependent;
        QStringList values;  // "!" + error for a field not found
    };
    // The message for a left boundary not found, with the boundary itself in place of the star.
    // When both are missing, this one is given and not the message for the right one.
    const QString left2 = ReplaceStar(GetText(2064, 0), QStringLiteral("x"));
    // A [N=2] in the left boundary asks for its second place: x[N=2] in x1 x2 x3 gives 2, read up
    // to the blank. With [N=02] the count works but the marker stays, so x[N=02] is sought twice
    // and stands there once. With q[N=0] nothing is sought: the length of q, one character, is
    // passed over and 1 follows. A lower-case [n=3] alone is plain text, but goes along when an
    // upper-case marker is there.
    const std::vector<Case> cases = {
        {"a line",
         QStringLiteral("Name: Ann") + crlf + QStringLiteral("second"),
         {{kName, QStringLiteral("Name: "), QStringLiteral("[BR]")}},
         false,
         {QStringLiteral("Ann")}},
        {"the whole chunk",
         QStringLiteral("all of it"),
         {{kName, QStringLiteral("[BEGIN]"), QStringLiteral("[END]")}},
         false,
         {QStringLiteral("all of it")}},
        {"the second x",
         QStringLiteral("x1 x2 x3 "),
         {{kName, QStringLiteral("x[N=2]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("2")}},
        {"the third x",
         QStringLiteral("x1 x2 x3 "),
         {{kName, QStringLiteral("x[N=3]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("3")}},
        {"the marker goes in any case",
         QStringLiteral("x1 x2 x3 "),
         {{kName, QStringLiteral("x[N=2][n=2]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("2")}},
        {"a marker in lower case alone is plain text",
         QStringLiteral("x[n=3]1 "),
         {{kName, QStringLiteral("x[n=3]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("1")}},
        {"no fourth x",
         QStringLiteral("x1 x2 x3 "),
         {{kName, QStringLiteral("x[N=4]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("!") + left2}},
        {"a count with a leading zero stays in the boundary",
         QStringLiteral("x1 x[N=02]7 "),
         {{kName, QStringLiteral("x[N=02]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("!") + ReplaceStar(GetText(2064, 0), QStringLiteral("x[N=02]"))}},
        {"a marker without its bracket is plain text",
         QStringLiteral("a[N=2b c"),
         {{kName, QStringLiteral("[N=2"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("b")}},
        {"a count of 0 searches nothing",
         QStringLiteral("x1 x2"),
         {{kName, QStringLiteral("q[N=0]"), QStringLiteral(" ")}},
         false,
         {QStringLiteral("1")}},
        {"independent fields both take the first",
         QStringLiteral("<b>1</b><b>2</b>"),
         {{kName, QStringLiteral("<b>"), QStringLiteral("</b>")},
          {kCity, QStringLiteral("<b>"), QStringLiteral("</b>")}},
         false,
         {QStringLiteral("1"), QStringLiteral("1")}},
        {"dependent fields take successive values",
         QStringLiteral("<b>1</b><b>2</b>"),
         {{kName, QStringLiteral("<b>"), QStringLiteral("</b>")},
          {kCity, QStringLiteral("<b>"), QStringLiteral("</b>")}},
         true,
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"dependent, the rest after the previous field",
         QStringLiteral("a:1;rest"),
         {{kName, QStringLiteral("a:"), QStringLiteral(";")},
          {kCity, QStringLiteral("[BEGIN]"), QStringLiteral("[END]")}},
         true,
         {QStringLiteral("1"), QStringLiteral("rest")}},
        {"a missing right boundary",
         QStringLiteral("a:1"),
         {{kName, QStringLiteral("a:"), QStringLiteral(";")}},
         false,
         {QStringLiteral("!") + ReplaceStar(GetText(2064, 1), QStringLiteral(";"))}},
        {"both missing: the left one is told",
         QStringLiteral("zzz"),
         {{kName, QStringLiteral("x"), QStringLiteral(";")}},
         false,
         {QStringLiteral("!") + left2}},
        {"a format",
         QStringLiteral("n=3.14159;"),
         {{kName, QStringLiteral("n="), QStringLiteral(";"), {}, QStringLiteral("text UPTO.")}},
         false,
         {QStringLiteral("3")}},
        {"case matters",
         QStringLiteral("NAME:Ann;"),
         {{kName, QStringLiteral("name:"), QStringLiteral(";")}},
         false,
         {QStringLiteral("!") + ReplaceStar(GetText(2064, 0), QStringLiteral("name:"))}},
    };
    for (const Case& c : cases) {
        // Clears the results of the case before; a value left from it could pass for one of this
        // case.
        ResetParseTemplates();
        const QString t = Template(
            {QStringLiteral("parse_depend"), c.dependent ? QStringLiteral("1") : QStringLiteral("0")},
            c.fields);
        RecordData record;
        ActionContext context;
        // The last argument asks for test mode, which puts the outcome where TestResult reads it.
        ParseChunkToRecord(c.chunk, record, t, context, true);
        for (int i = 0; i < c.values.size(); ++i) {
            // A field has either a value or an error; the other one must be empty.
            if (c.values[i].startsWith(QLatin1Char('!'))) {
                EXPECT_EQ(TestResult(i), QString()) << c.what;
                EXPECT_EQ(TestResult(i, true), c.values[i].mid(1)) << c.what;
            } else {
                EXPECT_EQ(TestResult(i), c.values[i]) << c.what;
                EXPECT_EQ(TestResult(i, true), QString()) << c.what;
            }
        }
    }
}

TEST_F(ParseTemplatesTest, TestModeChangesNoRecordButSetsVariables)
{
    int actions = 0;
    // Puts a counter in place of the real action, so a test can tell whether and how often it ran.
    InstallActionArm(QStringLiteral("share"), [&](ArmCall&) { ++actions; });
    // The variable is given with blanks around its name and is found below as who: the name is
    // trimmed.
    const QString t =
        Template({QStringLiteral("act_use"), QStringLiteral("1"), QStringLiteral("act_value"),
                  Act(QStringLiteral("share"), {QStringLiteral("x")})},
                 {{kName, QStringLiteral("[BEGIN]"), QStringLiteral("[END]"), QStringLiteral(" who ")}});
    RecordData record = NewRecord(kSingleRootID, kForm, Model().UserIndexNow, true, true, QString(), false);
    ActionContext context;
    ParseChunkToRecord(QStringLiteral("Ann"), record, t, context, true);
    // The field matched, yet the record stays empty and the action does not run; the variable
    // alone is set.
    EXPECT_EQ(zqGetData(record, kName), QString());
    EXPECT_EQ(actions, 0);
    const QString* who = FindContextValue(context, QStringLiteral("who"));
    // Stops the test here when the variable is missing, before the pointer is followed.
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(*who, QStringLiteral("Ann"));
    // For real: the record is filled and the action runs, a second field of the same element
    // appended to the first.
    QString both = t;
    // Two fields fill one element. The record was still empty after the test run, so Ann and Ann
    // give AnnAnn and not a third one in front.
    AddParseField(both, kName, QStringLiteral("[BEGIN]"), QStringLiteral("[END]"));
    ParseChunkToRecord(QStringLiteral("Ann"), record, both, context, false);
    EXPECT_EQ(zqGetData(record, kName), QStringLiteral("AnnAnn"));
    EXPECT_EQ(actions, 1);
    // No fields at all: the action still runs.
    ParseChunkToRecord(QStringLiteral("Ann"), record,
                       Template({QStringLiteral("act_use"), QStringLiteral("1"), QStringLiteral("act_value"),
                                 Act(QStringLiteral("share"), {QStringLiteral("x")})}),
                       context, false);
    EXPECT_EQ(actions, 2);
    // The counter belongs to this test, so the action must not keep a hold on it after the end.
    ResetActionArms();
}

TEST_F(ParseTemplatesTest, ChunksAndNewRecords)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        const char* what;
        QString text;
        QStringList settings;
        bool result;
        QStringList names;
    };
    // No case but the empty text gives false. Without a sep_text the template splits at [BR], a CR
    // LF, and other separators compare with case, so x does not split AnnXBob. What follows the
    // last separator is a chunk even when empty: Ann;Bob; makes three records, the third without a
    // name.
    const std::vector<Case> cases = {
        {"an empty text", QString(), {QStringLiteral("sep"), QStringLiteral("1")}, false, {}},
        {"no line break in the text",
         QStringLiteral("Ann"),
         {QStringLiteral("sep"), QStringLiteral("1")},
         true,
         {QStringLiteral("Ann")}},
        {"splitting off",
         QStringLiteral("Ann") + crlf + QStringLiteral("Bob"),
         {QStringLiteral("sep"), QStringLiteral("0")},
         true,
         {QStringLiteral("Ann") + crlf + QStringLiteral("Bob")}},
        {"lines",
         QStringLiteral("Ann") + crlf + QStringLiteral("Bob"),
         {QStringLiteral("sep"), QStringLiteral("1")},
         true,
         {QStringLiteral("Ann"), QStringLiteral("Bob")}},
        {"the separator in another case",
         QStringLiteral("AnnXBob"),
         {QStringLiteral("sep"), QStringLiteral("1"), QStringLiteral("sep_text"), QStringLiteral("x")},
         true,
         {QStringLiteral("AnnXBob")}},
        {"a last, empty chunk",
         QStringLiteral("Ann;Bob;"),
         {QStringLiteral("sep"), QStringLiteral("1"), QStringLiteral("sep_text"), QStringLiteral(";")},
         true,
         {QStringLiteral("Ann"), QStringLiteral("Bob"), QString()}},
        {"the first chunk skipped",
         QStringLiteral("head;Ann"),
         {QStringLiteral("sep"), QStringLiteral("1"), QStringLiteral("sep_text"), QStringLiteral(";"),
          QStringLiteral("skip_first"), QStringLiteral("1")},
         true,
         {QStringLiteral("Ann")}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh database, so Names lists the records of this run alone.
        MakeDatabase(QStringLiteral("chunks.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Contact"), {{kName, kElementText, QStringLiteral("Name")}});
        });
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
        progress_.clear();
        // RunParseTemplate takes the text by reference, so it gets a copy and the case stays as
        // written.
        QString text = c.text;
        RecordData record;
        ActionContext context;
        EXPECT_EQ(RunParseTemplate(text, record, NewRecords(c.settings), context), c.result) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what;
        // This is the message of a run that was undone after a storage failure; none of these runs
        // may show it.
        EXPECT_FALSE(messages_.contains(GetText(3706, 4))) << c.what;
        // The progress line closes at the end of a run; an empty text shows none.
        EXPECT_EQ(progress_, c.result ? QStringList{QStringLiteral("200")} : QStringList{}) << c.what;
        // Closed before the next case makes a file of the same name.
        CloseDBFile();
        ResetDBState();
    }
}

TEST_F(ParseTemplatesTest, TheRecordsOfARunAreInTheFile)
{
    QString text = QStringLiteral("Ann\r\nBob");
    RecordData record;
    ActionContext context;
    ASSERT_TRUE(
        RunParseTemplate(text, record, NewRecords({QStringLiteral("sep"), QStringLiteral("1")}), context));
    // Opening the file anew shows what was stored, not what the model still holds in memory.
    OpenDatabase(target_);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

TEST_F(ParseTemplatesTest, TheRecordHandedInIsFilledAndWritten)
{
    // Without new_rec the template fills the record it is handed, so there has to be one before
    // the run.
    RecordData record = NewRecord(kSingleRootID, kForm, Model().UserIndexNow, true, true, QString(), false);
    QString text = QStringLiteral("Name: Ann;City: Rome;");
    RecordData before = record;
    ActionContext context;
    ASSERT_TRUE(RunParseTemplate(text, record,
                                 Template({}, {{kName, QStringLiteral("Name: "), QStringLiteral(";")},
                                               {kCity, QStringLiteral("City: "), QStringLiteral(";")}}),
                                 context));
    // The caller's record has the values right after the run; the file is checked next.
    EXPECT_EQ(zqGetData(record, kCity), QStringLiteral("Rome"));
    OpenDatabase(target_);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(zqGetData(Records()[0], kName), QStringLiteral("Ann"));
    // new_rec 2 fills no record: only the variables.
    RecordData other = Records()[0];
    ActionContext vars;
    QString again = QStringLiteral("Name: Bob;");
    ASSERT_TRUE(RunParseTemplate(
        again, other,
        Template({QStringLiteral("new_rec"), QStringLiteral("2")},
                 {{kName, QStringLiteral("Name: "), QStringLiteral(";"), QStringLiteral("n")}}),
        vars));
    // Ann stays although the text says Bob: with new_rec 2 the value goes to the variable n and no
    // further.
    EXPECT_EQ(zqGetData(other, kName), QStringLiteral("Ann"));
    EXPECT_EQ(*FindContextValue(vars, QStringLiteral("n")), QStringLiteral("Bob"));
}

TEST_F(ParseTemplatesTest, AnErrorOfTheActionEndsTheRunKeepingWhatCameBefore)
{
    int runs = 0;
    // The first action passes and the second one fails, in the middle of three chunks.
    InstallActionArm(QStringLiteral("share"), [&](ArmCall&) {
        if (++runs == 2)
            throw vb::VbError(5, QStringLiteral("broken"));
    });
    QString text = QStringLiteral("Ann\r\nBob\r\nCid");
    RecordData record;
    ActionContext context;
    // The error has to reach the caller and not end inside the run.
    EXPECT_THROW(
        RunParseTemplate(text, record,
                         NewRecords({QStringLiteral("sep"), QStringLiteral("1"), QStringLiteral("act_use"),
                                     QStringLiteral("1"), QStringLiteral("act_value"),
                                     Act(QStringLiteral("share"), {QStringLiteral("x")})}),
                         context),
        vb::VbError);
    ResetActionArms();
    OpenDatabase(target_);
    // Bob is there too: his record was written before his action failed. Cid's chunk was not
    // reached.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

TEST_F(ParseTemplatesTest, AStorageFailureUndoesTheRunAndSaysSo)
{
    // Has to be in place before the database is made, so that its file goes through the layer
    // where faults can be set.
    faultvfs::Install();
    target_ = MakeDatabase(QStringLiteral("faulty.zym"), [] {
        SetForm(0, kForm, QStringLiteral("Contact"), {{kName, kElementText, QStringLiteral("Name")}});
    });
    LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
    QString text = QStringLiteral("Ann\r\nBob");
    RecordData record;
    ActionContext context;
    {
        // The fault lasts as long as this block: the run meets a full disk, and the file can be
        // opened normally afterwards.
        faultvfs::Armed full(faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        // The result is true even though nothing is kept; the message is what tells the user.
        EXPECT_TRUE(RunParseTemplate(text, record, NewRecords({QStringLiteral("sep"), QStringLiteral("1")}),
                                     context));
    }
    EXPECT_TRUE(messages_.contains(GetText(3706, 4))) << messages_.join(u'|').toStdString();
    // The undo covers the root in memory as well as the file, so the two still agree after the
    // failure.
    EXPECT_EQ(Model().RootNow.RecordCount, 0);
    OpenDatabase(target_);
    // Neither name is stored: a storage failure takes back the whole run, unlike the error of an
    // action above, which keeps what came before.
    EXPECT_EQ(Names(), QStringList{});
}

TEST_F(ParseTemplatesTest, TheTemplateThatFitsAHandedInText)
{
    struct Case {
        const char* what;
        QString good, bad;
        int sourceType;
        bool fits;
    };
    const QString text = QStringLiteral("From: Ann\r\nSubject: order 7");
    // Each line of kw_good must stand in the text and no line of kw_bad may. Lines are trimmed, so
    // order with blanks around it is found, and blank ones are passed over. From: and To: fail
    // together because To: is missing. Ann[br]Subject would not be found if [br] were left as
    // plain text. A src_type of 1 does not fit even without keywords.
    const std::vector<Case> cases = {
        {"no keywords", QString(), QString(), 0, true},
        {"of a web address", QString(), QString(), 1, false},
        {"every good line there", QStringLiteral("From:\r\n  order "), QString(), 0, true},
        {"a good line missing", QStringLiteral("From:\r\nTo:"), QString(), 0, false},
        {"a bad line there", QString(), QStringLiteral("Subject"), 0, false},
        {"a blank line is no keyword", QStringLiteral("   "), QStringLiteral("  \r\n"), 0, true},
        {"[br] in lower case is a line break", QStringLiteral("Ann[br]Subject"), QString(), 0, true},
        {"keywords compare with case", QStringLiteral("from:"), QString(), 0, false},
    };
    for (const Case& c : cases) {
        QString t = Template({QStringLiteral("src_type"), QString::number(c.sourceType)});
        SetPar(t, QStringLiteral("kw_good"), c.good);
        SetPar(t, QStringLiteral("kw_bad"), c.bad);
        EXPECT_EQ(ParseTemplateFits(t, text), c.fits) << c.what;
    }
}

TEST_F(ParseTemplatesTest, AHandedInTextGoesThroughTheFittingTemplate)
{
    DatabaseDef& db = Model().DatabaseNow;
    // Adds a template that makes one record of the whole text, with its own name, keyword and kind
    // of source, so the keywords alone decide which of them fit.
    const auto add = [&](const QString& name, const QString& good, int sourceType) {
        QString t = NewRecords();
        SetPar(t, QStringLiteral("name"), name);
        SetPar(t, QStringLiteral("kw_good"), good);
        SetPar(t, QStringLiteral("src_type"), QString::number(sourceType));
        ASSERT_TRUE(AddParseTemplate(kForm, t));
    };
    // The order of adding counts: Web is at place 0, Orders at 1 and Mails at 2, and the keys
    // offered below end in these numbers.
    db.ParserCount = 0;
    add(QStringLiteral("Web"), QString(), 1);
    add(QStringLiteral("Orders"), QStringLiteral("order"), 0);
    add(QStringLiteral("Mails"), QStringLiteral("From:"), 0);
    QStringList offered;
    QString answer;
    ImportWindowHooks win = ImportWindowCalls();
    // Stands in for the window with the choice. With no answer set it hands back the entry marked
    // beforehand, as when the user picks nothing.
    win.ChooseListEntry = [&](const QStringList& names, QStringList& keys, const QStringList&,
                              const QString& pre, const QString& caption, const QString&) {
        offered = names;
        EXPECT_EQ(caption, GetText(3795, 0));
        // The keys hold the places of Orders and Mails in the full list, not in the shortened one:
        // Web is not offered, yet the first key ends in 1.
        EXPECT_EQ(keys, (QStringList{QStringLiteral("ffff1"), QStringLiteral("ffff2")}));
        return answer.isEmpty() ? pre : answer;
    };
    InstallImportWindowHooks(win);
    RecordData& now = Model().RecordNow;
    struct Case {
        const char* what;
        QString text;
        QString answer;
        bool result;
        QStringList offered;
        // Counted over all cases so far, since they share one database: the text that fits one
        // template makes the first record, the choice of none leaves it at 1, and the choice of
        // Mails makes it 2. The order of the cases must stay.
        int records;
    };
    const std::vector<Case> cases = {
        {"blanks only", QStringLiteral("   "), QString(), false, {}, 0},
        {"nothing fits", QStringLiteral("hello"), QString(), false, {}, 0},
        {"one fits", QStringLiteral("an order"), QString(), true, {}, 1},
        {"two fit, none chosen",
         QStringLiteral("From: an order"),
         QString(),
         true,
         {QStringLiteral("Orders"), QStringLiteral("Mails")},
         1},
        {"two fit, one chosen",
         QStringLiteral("From: an order"),
         QStringLiteral("ffff2"),
         true,
         {QStringLiteral("Orders"), QStringLiteral("Mails")},
         2},
    };
    for (const Case& c : cases) {
        offered.clear();
        answer = c.answer;
        // True does not mean that a record was made: when two templates fit and none is chosen,
        // the text counts as dealt with and no template runs.
        EXPECT_EQ(ParseTextAuto(c.text, now), c.result) << c.what;
        // Stays empty when one template fits: it is used without asking.
        EXPECT_EQ(offered, c.offered) << c.what;
        EXPECT_EQ(static_cast<int>(Records().size()), c.records) << c.what;
    }
}

}  // namespace

namespace {

TEST_F(ParseTemplatesTest, AHandedInTextWithLfOnlyLinesIsSplitAtEachLine)
{
    // The separator is the default [BR], a CR LF, which the text below does not contain. The lone
    // LF and the lone CR have to become CR LF before the split, or one record would hold all three
    // lines.
    QString t = NewRecords({QStringLiteral("sep"), QStringLiteral("1")});
    SetPar(t, QStringLiteral("kw_good"), QStringLiteral("order"));
    Model().DatabaseNow.ParserCount = 0;
    ASSERT_TRUE(AddParseTemplate(kForm, t));
    EXPECT_TRUE(ParseTextAuto(QStringLiteral("order 1\norder 2\rorder 3"), Model().RecordNow));
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("order 1"), QStringLiteral("order 2"), QStringLiteral("order 3")}));
}

}  // namespace

namespace {

// A handed-in text that no template fits: the user may make one from it, which takes the text;
// a No, a cancelled wizard or a user without full access leave everything as it was.
TEST_F(ParseTemplatesTest, AHandedInTextThatNoTemplateFitsMayMakeOne)
{
    // The one template there asks for the word order, which the text does not have, so nothing
    // fits and the offer to make a template has to come.
    DatabaseDef& db = Model().DatabaseNow;
    db.ParserCount = 0;
    QString other = NewRecords();
    SetPar(other, QStringLiteral("kw_good"), QStringLiteral("order"));
    ASSERT_TRUE(AddParseTemplate(kForm, other));
    struct Asked {
        // Stays -1 as long as the wizard has not been opened.
        int kind = -1;
        QString type, sample;
    } asked;
    bool finish = true;
    StartupHooks start = StartupCalls();
    // Plays the user in the wizard: it notes what it was called with, then either gives up with
    // false or adds a template and gives true. That template has no keywords, so it fits the text.
    start.ShowWizard = [&](int kind, const QString& type, const QString& sample) {
        asked = {kind, type, sample};
        if (!finish)
            return false;
        QString made = NewRecords({QStringLiteral("sep"), QStringLiteral("1")});
        return AddParseTemplate(kForm, made);
    };
    InstallStartupHooks(start);
    const QString text = QStringLiteral("Ann\nBob");

    answers_ = {kMsgNo};
    EXPECT_FALSE(ParseTextAuto(text, Model().RecordNow));
    EXPECT_EQ(asked.kind, -1);
    // The question is the one message shown, and after a No nothing else opens.
    EXPECT_EQ(messages_, QStringList{GetText(8100, 2)});

    finish = false;
    answers_ = {kMsgYes};
    EXPECT_FALSE(ParseTextAuto(text, Model().RecordNow));
    EXPECT_EQ(asked.kind, 19);
    EXPECT_EQ(asked.type, QStringLiteral("0"));
    // The wizard gets the text with its lone LF already made a CR LF, the form in which templates
    // search it.
    EXPECT_EQ(asked.sample, QStringLiteral("Ann\r\nBob"));
    // Giving up in the wizard ends like a No: no template more and no record, though the user had
    // said yes.
    EXPECT_EQ(db.ParserCount, 1);
    EXPECT_EQ(Names(), QStringList{});

    finish = true;
    answers_ = {kMsgYes};
    EXPECT_TRUE(ParseTextAuto(text, Model().RecordNow));
    EXPECT_EQ(db.ParserCount, 2);
    // The text goes through the template just made without being handed in again, split into its
    // two lines.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

}  // namespace
