/*
 * Checks where script variables are stored, how they are found again, and what the built-in names
 * return. SetVariable picks the place by name: the context, the globals of the loaded database, or
 * its saved parameters, from which GetSystemValue reads back. A saved value also goes out as a
 * notice that depends on the net mode, and ReceiveSavedVariable handles such a message on arrival.
 * The net mode and the date mode live outside the fixture, so tests that change them set them back
 * at their end.
 */
#include "data/script_variables.h"
#include "data/system_values.h"
#include "common/name_digest.h"
#include "common/param_string.h"
#include "engine/database/database_load.h"
#include "engine/engine_notices.h"
#include "engine/model/root_element.h"
#include "engine/server_link.h"
#include "startup/event_report.h"
#include "startup/globals.h"

#include "engine/record_db_fixture.h"
#include "support/english_texts.h"
#include "support/qt_printers.h"

#include <QDate>
#include <QStringList>

namespace {

// A fresh database, the English texts, and the reported events kept.
class Variables : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        // The hook captures this fixture, so it must not stay installed once the test is over.
        // Each event is kept as "kind: text".
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
    }

    void TearDown() override
    {
        ResetEventReport();
        RecordDbTest::TearDown();
    }

    ActionContext ctx_;
    QStringList events_;
};

TEST_F(Variables, NamesAreTrimmedAndLowerCasedEverywhere)
{
    // The first and third names both become "total", so the third call overwrites entry 0 and the
    // count stays at 2.
    SetVariable(ctx_, "  Total ", "1");
    SetVariable(ctx_, "other", "2");
    SetVariable(ctx_, "TOTAL", "3");  // replaces, keeps its place
    ASSERT_EQ(ctx_.Count, 2);
    EXPECT_EQ(ctx_.Entries[0].Name, "total");
    EXPECT_EQ(ctx_.Entries[0].Value, "3");
    EXPECT_EQ(GetSystemValue(&ctx_, " ToTaL"), "3");
    // Compiled formulas find variables by either of their two keys.
    EXPECT_EQ(GetSystemValue(&ctx_, HashNameBytes("total"), true), "3");
    // With the third argument true, the text passed is taken as a key instead of a name. Both keys
    // are made from the lower-case name, the form in which the entry is stored.
    EXPECT_EQ(GetSystemValue(&ctx_, HashNameDigits("total"), true), "3");
    SetVariable(ctx_, "", "nothing");
    EXPECT_EQ(ctx_.Count, 2);
}

TEST_F(Variables, GlobalAndSavedVariablesWinOverLocalOnes)
{
    // These lists decide where SetVariable writes: "g" goes to the globals, and "s" goes to the
    // database's Params under "svar_" plus the name.
    Model().DatabaseNow.GlobalVarNames = "g";
    Model().DatabaseNow.SavedVars = "s";
    SetVariable(ctx_, "g", "set through a local context");
    // The context got no entry, so the next read works even with a null context.
    EXPECT_EQ(FindContextValue(ctx_, "g"), nullptr);
    EXPECT_EQ(GetSystemValue(nullptr, "g"), "set through a local context");
    SetVariable(ctx_, "s", "kept");
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "svar_s"), "kept");
    // A local entry of the same name is hidden.
    SetVariable(ctx_, "g", "local", true);
    // The fourth argument of SetVariable forced an entry into the context, although "g" is a
    // listed global.
    EXPECT_EQ(GetSystemValue(&ctx_, "g"), "set through a local context");
    // A database opened anew starts with empty globals.
    DatabaseLoad().GlobalVars = {{"g", QString()}};
    // The value stored is a null QString, which Qt compares as equal to "".
    EXPECT_EQ(GetSystemValue(nullptr, "g", false, false, true), "");
}

TEST_F(Variables, ValuesReadAsNumbers)
{
    struct Case {
        QString value;
        QString number;
    };
    // A number at the start is enough, so the unit in "12 kg" is dropped. A date becomes its count
    // of days since 1899-12-30: 2024-03-01 gives 45352.
    const std::vector<Case> cases = {
        {"12 kg", "12"},
        {"1999", "1999"},
        {"2024-03-01", "45352"},
    };
    for (const Case& c : cases) {
        SetVariable(ctx_, "v", c.value);
        EXPECT_EQ(GetSystemValue(&ctx_, "v", false, true), c.number) << c.value.toStdString();
    }
}

TEST_F(Variables, MissingVariablesAreReportedUnlessQuiet)
{
    EXPECT_EQ(GetSystemValue(&ctx_, "nowhere"), "");
    EXPECT_EQ(GetSystemValue(&ctx_, "nowhere2", false, false, true), "");
    // The filter matches parts of a text, so a report about "nowhere2" would be caught as well. A
    // count of one therefore also proves that the quiet lookup, with its fifth argument true,
    // reported nothing.
    const QStringList reported = events_.filter("nowhere");
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("\"nowhere\""));
}

TEST_F(Variables, SpecialNames)
{
    // Each value set for this name is appended to a global text, joined by ", ", while the
    // variable itself keeps just the last one. The text is cleared on both sides of the test
    // because it is not part of the fixture.
    Globals().TestResultText.clear();
    SetVariable(ctx_, "test_error", "one");
    SetVariable(ctx_, "Test_Error", "two");
    EXPECT_EQ(Globals().TestResultText, "one, two");
    EXPECT_EQ(GetSystemValue(&ctx_, "test_error"), "two");
    SetVariable(ctx_, "_calendar header text", "June");
    EXPECT_EQ(DatabaseLoad().CalendarHeaderText, "June");
    Globals().TestResultText.clear();
}

TEST_F(Variables, SavedValuesTravelByTheNetworkRole)
{
    Model().DatabaseNow.SavedVars = "s";
    struct Sent {
        QString to;
        QString body;
    };
    // Notices in both directions land in one list with the direction written in front, so one
    // comparison checks the receiver and the code together.
    std::vector<Sent> sent;
    ServerNoticeListeners().Mute();
    ServerNoticeListeners().Add([&](const QString& code, const QString& body) {
        sent.push_back({"server " + code, body});
    });
    ClientNoticeListeners().Mute();
    ClientNoticeListeners().Add([&](int32_t skip, const QString& code, const QString& body) {
        sent.push_back({QString("clients but %1 ").arg(skip) + code, body});
    });
    // The message is the word "stat", the name and the value, separated by character 8. The name
    // travels in lower case: "S" is set below and "s" is expected here.
    const QString body = QString("stat") + QChar(8) + "s" + QChar(8) + "v";
    struct Case {
        int16_t mode;
        QString to;
    };
    // A stand-alone copy sends nothing, a client tells the server, and a server tells its clients
    // with -1 as the one to skip, since the change did not come from a client.
    for (const Case& c : std::vector<Case>{
             {kNetStandAlone, ""}, {kNetServer, "clients but -1 DBCH"}, {kNetClient, "server DBCH"}}) {
        sent.clear();
        Model().NetMode = c.mode;
        SetVariable(ctx_, "S", "v");
        ASSERT_EQ(sent.size(), c.to.isEmpty() ? 0u : 1u) << c.mode;
        if (!c.to.isEmpty()) {
            EXPECT_EQ(sent[0].to, c.to);
            EXPECT_EQ(sent[0].body, body);
        }
        // Sending does not replace storing: the value is in the local Params in all three modes.
        EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "svar_s"), "v");
    }
    Model().NetMode = kNetStandAlone;
}

// A value from another copy is taken only for a listed name and within the size limit, and a
// received value is never sent back.
TEST_F(Variables, ReceivedSavedValuesAreCheckedAndNotSentBack)
{
    Model().DatabaseNow.SavedVars = "s";
    int sentBack = 0;
    ServerNoticeListeners().Mute();
    ServerNoticeListeners().Add([&](const QString&, const QString&) { ++sentBack; });
    // In client mode a plain SetVariable would notify the server, so a count of zero at the end
    // shows that receiving takes another path.
    Model().NetMode = kNetClient;
    const QChar sep(8);
    struct Case {
        QString message;
        bool taken;
    };
    // One message is taken; the others fail on a name missing from SavedVars, a value one
    // character over the limit, and a first word other than "stat".
    const std::vector<Case> cases = {
        {QString("stat") + sep + "s" + sep + "new", true},
        {QString("stat") + sep + "unlisted" + sep + "x", false},
        {QString("stat") + sep + "s" + sep + QString(kMaxSavedValueLength + 1, 'x'), false},
        {QString("other") + sep + "s" + sep + "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceiveSavedVariable(c.message, 3), c.taken) << c.message.left(20).toStdString();
    // Two of the refused messages also named "s", so "new" shows that they left the stored value
    // alone.
    EXPECT_EQ(GetSystemValue(nullptr, "s"), "new");
    EXPECT_EQ(GetSystemValue(nullptr, "unlisted", false, false, true), "");
    EXPECT_EQ(sentBack, 0);
    // A server stores it and tells the other clients.
    Model().NetMode = kNetServer;
    std::vector<int32_t> skipped;
    ClientNoticeListeners().Mute();
    ClientNoticeListeners().Add(
        [&](int32_t skip, const QString&, const QString&) { skipped.push_back(skip); });
    EXPECT_TRUE(ReceiveSavedVariable(QString("stat") + sep + "s" + sep + "srv", 3));
    // The sender number 3 passed in comes back as the client to skip, so the sender is not told of
    // its own change.
    EXPECT_EQ(skipped, std::vector<int32_t>{3});
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "svar_s"), "srv");
    Model().NetMode = kNetStandAlone;
}

TEST_F(Variables, NameLists)
{
    DatabaseDef& db = Model().DatabaseNow;
    // "cancel" and blank names are refused. Accepted names are stored in lower case and joined by
    // a line break, which is why "second" counts as a duplicate of "SECOND".
    EXPECT_FALSE(AddGlobalVarName("cancel"));
    EXPECT_FALSE(AddGlobalVarName(" "));
    EXPECT_TRUE(AddGlobalVarName("First"));
    EXPECT_TRUE(AddGlobalVarName("SECOND"));
    EXPECT_FALSE(AddGlobalVarName("second"));
    EXPECT_EQ(db.GlobalVarNames, "first\r\nsecond");
    EXPECT_TRUE(AddSavedVarName("First"));  // moves it to the saved list
    EXPECT_EQ(db.GlobalVarNames, "second");
    EXPECT_EQ(db.SavedVars, "first");
    RemoveSavedVarName("FIRST");
    EXPECT_EQ(db.SavedVars, "");
    StringList names;
    GetGlobalVarNames(names);
    // Only "second" is left: taking "first" off the saved list did not return it to the globals.
    EXPECT_EQ(names.Count, 1);
}

class SystemValueTest : public Variables {};

TEST_F(SystemValueTest, ByNameAndByKey)
{
    // A built-in name wins over a context entry of the same name, and it is trimmed and
    // lower-cased like any other.
    SetVariable(ctx_, "_date", "a variable that is never read");
    const QDate today = QDate::currentDate();
    const QString ymd = today.toString("yyyy-MM-dd");
    EXPECT_NE(GetSystemValue(&ctx_, " _DATE "), "a variable that is never read");
    const QString serial = GetSystemValue(&ctx_, "_date", false, true);
    EXPECT_FALSE(serial.contains('.'));
    // Read as a number, the date is the whole count of days since 1899-12-30, hence no decimal
    // point.
    EXPECT_EQ(serial.toInt(), QDate(1899, 12, 30).daysTo(today));
    SystemValues().QueryDateMode = true;
    EXPECT_EQ(GetSystemValue(&ctx_, "_date"), ymd);
    EXPECT_EQ(GetSystemValue(&ctx_, "_server date"), ymd);  // stand-alone: the own date
    EXPECT_EQ(GetSystemValue(&ctx_, HashNameBytes("_date"), true), ymd);
    SystemValues().QueryDateMode = false;
    EXPECT_EQ(GetSystemValue(&ctx_, "_user password"), "");
    EXPECT_EQ(GetSystemValue(&ctx_, "_time").size(), 8);
}

TEST_F(SystemValueTest, TheServerDateOnAClient)
{
    Model().NetMode = kNetClient;
    ServerLink link;
    // The stub's date answer holds the day twice. The normal mode returns the last part as it
    // stands, while the query mode builds 2024-03-07 from 2024-3-7, padding month and day.
    link.Ask = [](const QString& code) {
        return code == "DATE" ? QString("DATE-2024-3-7-7.3.2024") : QString("TIME12:30:00");
    };
    OpenServerLink(link);
    EXPECT_EQ(GetSystemValue(&ctx_, "_server date"), "7.3.2024");
    SystemValues().QueryDateMode = true;
    EXPECT_EQ(GetSystemValue(&ctx_, "_server date"), "2024-03-07");
    SystemValues().QueryDateMode = false;
    EXPECT_EQ(GetSystemValue(&ctx_, "_server time"), "12:30:00");
    link.Ask = [](const QString&) { return QString(); };  // no answer in time
    OpenServerLink(link);
    // An empty answer gives an empty value; the client's own date is not put in its place.
    EXPECT_EQ(GetSystemValue(&ctx_, "_server date"), "");
    CloseServerLink();
    EXPECT_EQ(GetSystemValue(&ctx_, "_server time"), "") << "no link, no answer";
    Model().NetMode = kNetStandAlone;
}

TEST_F(SystemValueTest, FolderPathStopsAtARepeatedFolder)
{
    const int32_t a = NewFolder();
    const int32_t b = NewFolder({}, a);
    RootData& now = Model().RootNow;
    LoadRootEl(b, now, 0, false);
    RootData top;
    LoadRootEl(kTopRootID, top, 0, false);
    EXPECT_EQ(GetSystemValue(&ctx_, "_cur folder path"),
              QString("Folder %1\\Folder %2").arg(a).arg(b).prepend(top.ParentID > 0 ? "" : "Fixed 3\\"));
    // A folder whose parent leads back to itself.
    RootData loop;
    LoadRootEl(a, loop, 0, false);
    loop.ParentID = b;
    SaveRootEl(a, loop, true);
    now.ParentID = a;
    // The parents now run from b to a and back to b. The walk stops when b turns up again, leaving
    // two names and one backslash; without that stop it would not end.
    const QString path = GetSystemValue(&ctx_, "_cur folder path");
    EXPECT_EQ(path.count('\\'), 1) << path.toStdString();
}

TEST_F(SystemValueTest, HtmlListsEscapeNamesAndNeverFormAMarker)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.QueryCount = 2;
    db.Queries[0].ID = 7;
    // Unescaped, this name would close the marker of query 7 and open a second one for query 9.
    // Exactly one "<!" and one "!>" may therefore appear.
    db.Queries[0].Name = "a!><!run_query {9}!>";
    db.Queries[1].ID = 8;
    db.Queries[1].Name = "hidden";
    SetPar(db.Queries[1].Params, "nomenu", "1");
    const QString html = GetSystemValue(&ctx_, "_html_queries_list");
    EXPECT_EQ(html.count("<!"), 1) << html.toStdString();
    EXPECT_EQ(html.count("!>"), 1);
    EXPECT_TRUE(html.startsWith("<li><!run_query {7}!>"));
    EXPECT_FALSE(html.contains("hidden"));
    // The count alone empties the list, although the entries are still in the array.
    db.QueryCount = 0;
    EXPECT_EQ(GetSystemValue(&ctx_, "_html_queries_list"), "");
}

}  // namespace
