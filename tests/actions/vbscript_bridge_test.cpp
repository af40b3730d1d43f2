// The "vbscript" action against a record of the fixture database and the script's variables:
// exact values in and out, the names that cannot be bound, "DB" on its detached copy, the
// program's boxes, and what a failed run leaves behind.
#include "actions/arm_fixture.h"
#include "actions/script_bridges.h"
#include "actions/vbscript/vbs_engine.h"
#include "engine/engine_notices.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"

namespace {

constexpr int32_t kForm = 7;
// The element IDs of the two fields; scripts use the names "Name" and "Count", the checks use
// these IDs.
constexpr int32_t kName = 1, kCount = 3;

// Holds one loaded record with Name "Ann" and Count "2". Scripts run on it directly, and message
// boxes are collected in boxes_ and answered with answer_.
class VbScriptBridge : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"vbscript"});
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& f = m.Forms[0];
        f.ID = kForm;
        // The type is set both in ValueType and in the parameter text, so the two describe the
        // same field type.
        for (const auto& [id, name, ttype] : {std::tuple{kName, "Name", 0}, std::tuple{kCount, "Count", 5}}) {
            ElementDef e;
            e.ID = id;
            e.Kind = 2;
            e.Name = QString::fromLatin1(name);
            e.ValueType = static_cast<int16_t>(ttype);
            e.Params = QStringLiteral("\x07\x06ttype\x07%1\x07").arg(ttype);
            f.Elements.push_back(e);
        }
        // The count is kept apart from the vector and must match it.
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        const int32_t folder = NewFolder();
        ListSubFolder(kTopRootID, folder);
        const int32_t id = NewRecord(folder, {{kName, "Ann"}, {kCount, "2"}});
        ListRecords(folder, {id});
        // The store's state is dropped after the record is made, so the load below starts fresh.
        RecordStoreModule() = RecordStoreState{};
        neLoadZqRec(id, rec_, true, true);
        ASSERT_EQ(rec_.FormID, kForm);
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            boxes_ << text;
            return answer_;
        };
        InstallVBScriptBridge();
    }
    void TearDown() override
    {
        StartupCalls().InputText = nullptr;
        ArmTest::TearDown();
    }
    QString Var(const QString& name) const
    {
        const QString* v = FindContextValue(ctx_, name);
        return v ? *v : QStringLiteral("<none>");
    }
    QString Field(int32_t id) { return zqGetData(rec_, id); }
    // The bridge returns an empty text for failed runs too, so a test learns of a failure through
    // boxes_ and not from this result.
    void Vbs(const QString& code, RecordData* record = nullptr)
    {
        EXPECT_EQ(RunVBScript(code, ctx_, record ? *record : rec_), "");
    }

    RecordData rec_;
    QStringList boxes_;
    int32_t answer_ = kMsgOk;
};

TEST_F(VbScriptBridge, ValuesArriveAndComeBackExactly)
{
    // 10 << 20 is 10,485,760 characters, enough to show that no length limit cuts a value on its
    // way in or out.
    const QString tenMb(10 << 20, QLatin1Char('q'));
    const struct {
        const char* name;
        QString value;
    } cases[] = {
        {"a double quote", QStringLiteral("say \"hi\"")},
        {"CR LF", QStringLiteral("one\r\ntwo")},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"empty", QString()},
        {"ten megabytes", tenMb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        SetVariable(ctx_, "v", c.value);
        // The script does not touch this one, so it must come back unchanged, while "v" gains
        // exactly one character.
        SetVariable(ctx_, "same", c.value);
        // Here n is assigned without being one of the script's variables, which the check after
        // the loop relies on.
        Vbs("n = CStr(Len(v)): v = v & \"!\"");
        EXPECT_EQ(boxes_, QStringList());
        EXPECT_EQ(Var("v"), c.value + "!");
        EXPECT_EQ(Var("same"), c.value);
    }
    // A name the code assigns without it being a variable yet stays the engine's.
    EXPECT_EQ(Var("n"), "<none>");
}

TEST_F(VbScriptBridge, NamesThatCannotBeBoundKeepTheirValues)
{
    // A blank or a dot becomes an underscore, so "my var" is reached as my_var. "a-b" would also
    // become a_b, which is a variable itself; since both claim the name, neither is bound and both
    // keep "old". A leading digit, a keyword and the names of built-ins are not bound either.
    const struct {
        const char* name;
        const char* safe;  // what the code assigns
        const char* after;
    } cases[] = {
        {"my var", "my_var", "set"}, {"x.y", "x_y", "set"}, {"date", "d", "old"}, {"1a", "_1a", "old"},
        {"a-b", "a_b", "old"},       {"a_b", "a_b", "old"}, {"end", "e1", "old"}, {"vbcrlf", "v1", "old"},
    };
    for (const auto& c : cases)
        SetVariable(ctx_, c.name, "old");
    QString code;
    // The name "_1a" is left out because VBScript does not allow a leading underscore, and a
    // syntax error would end the whole run.
    for (const auto& c : cases)
        if (QString::fromLatin1(c.safe) != "_1a")
            code += QStringLiteral("%1 = \"set\"\r\n").arg(c.safe);
    Vbs(code);
    EXPECT_EQ(boxes_, QStringList());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Var(c.name), c.after);
    }
}

TEST_F(VbScriptBridge, DbReadsAndWritesTheCopyInEachCallForm)
{
    // A variable must exist before the run for the script's value to come back, so the tests set
    // "r" to an empty text first.
    SetVariable(ctx_, "r", "");
    // Count holds the text "2", and adding the number 5 gives 7, not "25". SetValue called as a
    // function answers True and finds "name" in spite of its case. Name is first "Bea", which r
    // keeps, and ends as "Bea!".
    Vbs("DB.SetValue \"Name\", \"Bea\"\r\n"
        "r = DB.GetValue(\"Name\")\r\n"
        "Call DB.SetValue(\"Count\", DB.GetValue(\"Count\") + 5)\r\n"
        "ok = DB.SetValue(\"name\", r & \"!\")\r\n"
        "r = r & \"|\" & ok & \"|\" & DB.GetValue(\"_id\")\r\n"
        "DB.OnError \"mine\", \"told\"\r\n"
        "DB.SetValue \"_id\", 99");
    EXPECT_EQ(Var("r"), QStringLiteral("Bea|True|%1").arg(rec_.ID));
    EXPECT_EQ(Field(kName), "Bea!");
    EXPECT_EQ(Field(kCount), "7");
    EXPECT_TRUE(rec_.Changed);
    // A system field is read, never written.
    EXPECT_EQ(boxes_, (QStringList{"Error in mine: told",
                                   "Error in SetValue: Field with name '_id' was not found."}));
}

TEST_F(VbScriptBridge, AnUnknownFieldShowsItsBoxAndTheScriptGoesOn)
{
    SetVariable(ctx_, "r", "");
    // An unknown field reads as empty and a write to it answers False, which gives "[]" and
    // "False" in one text.
    Vbs("r = \"[\" & DB.GetValue(\"Nope\") & \"]\" & DB.SetValue(\"Gone\", 1)");
    EXPECT_EQ(Var("r"), "[]False");
    EXPECT_EQ(boxes_, (QStringList{"Error in GetValue: Field with name 'Nope' was not found.",
                                   "Error in SetValue: Field with name 'Gone' was not found."}));
    EXPECT_FALSE(rec_.Changed);
}

TEST_F(VbScriptBridge, AFailedRunLeavesVariablesAndRecordAsTheyWere)
{
    // The scripts change the variable, the field or both before they fail, so the old values
    // afterwards show that nothing is handed back early. The column counts from 1: in "  x = 1 /
    // 0" the statement starts at 3, and "If v Then" has 9 characters, so the missing part is at
    // 10.
    const struct {
        const char* name;
        const char* code;
        const char* box;  // the box's lines after the first, "|" between them
    } cases[] = {
        {"run-time error", "v = \"new\"\r\nDB.SetValue \"Name\", \"Zed\"\r\n  x = 1 / 0",
         "Line Number: 3|Column: 3|Error: Division by zero|Line Content:   x = 1 / 0"},
        {"syntax error", "v = \"new\"\r\nIf v Then",
         "Line Number: 2|Column: 10|Error: Expected 'End'|Line Content: If v Then"},
        {"an object no script may make",
         "DB.SetValue \"Name\", \"Zed\"\nSet s = CreateObject(\"WScript.Shell\")",
         "Line Number: 2|Column: 1|Error: ActiveX component can't create object: 'WScript.Shell'|Line "
         "Content: "
         "Set s = CreateObject(\"WScript.Shell\")"},
        // No text for a variable: the run ends without a place in the code, shown at its first line.
        {"a variable left holding an array", "v = Array(1, 2)",
         "Line Number: 1|Error: Type mismatch: 'v'|Line Content: v = Array(1, 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable(ctx_, "v", "old");
        boxes_.clear();
        Vbs(c.code);
        EXPECT_EQ(Var("v"), "old");
        EXPECT_EQ(Field(kName), "Ann");
        EXPECT_FALSE(rec_.Changed);
        // One failure shows exactly one box; the index below depends on it.
        ASSERT_EQ(boxes_.size(), 1);
        EXPECT_EQ(boxes_[0], "Error during execution VBScript.\r\n\r\n" +
                                 QString::fromLatin1(c.box).replace("|", "\r\n\r\n"));
    }
}

// The record a script is handed may stand for the cache's own copy: only a run that ends well
// reaches it.
TEST_F(VbScriptBridge, ACachedRecordChangesOnlyWhenTheRunEndsWell)
{
    RecordData cached;
    neLoadZqRec(rec_.ID, cached, true, true);
    RecordCacheGet(cached, nullptr);
    // An index of 0 or more marks the record as a handle of the cache; without it the test would
    // only repeat the plain case.
    ASSERT_GE(cached.CacheIndex, 0);
    Vbs("DB.SetValue \"Name\", \"Zed\"\r\nx = 1 / 0", &cached);
    EXPECT_EQ(zqGetData(cached, kName), "Ann");
    EXPECT_FALSE(IsRecordChanged(cached));

    // The same change without the failing line now reaches the cached copy. The script reads the
    // field after writing it, and n stays inside the engine.
    Vbs("DB.SetValue \"Name\", \"Zed\"\r\nn = DB.GetValue(\"Name\")", &cached);
    EXPECT_EQ(zqGetData(cached, kName), "Zed");
    EXPECT_TRUE(IsRecordChanged(cached));
    RecordCacheRelease(cached, false, true);
}

TEST_F(VbScriptBridge, RegExpMatchesAndADictionaryComeBackThroughTheVariables)
{
    SetVariable(ctx_, "r", "");
    SetVariable(ctx_, "text", "a1 b22 c333");
    // The pattern finds a1, b22 and c333. Positions count from 0, so ms(1) is "b22" at index 3,
    // and asking for ms(2) twice must give the same object. The dictionary maps each letter to its
    // number of digits, so d("c") is 3, followed by the keys "a,b,c".
    Vbs("Set re = New RegExp: re.Global = True: re.Pattern = \"([a-z])(\\d+)\"\r\n"
        "Set ms = re.Execute(text)\r\n"
        "Set d = CreateObject(\"Scripting.Dictionary\")\r\n"
        "For Each m In ms: d.Add m.SubMatches(0), Len(m.SubMatches(1)): Next\r\n"
        "r = ms.Count & \"|\" & ms(1).Value & \"@\" & ms(1).FirstIndex & \"|\" & (ms(2) Is ms(2)) & \"|\" & "
        "d(\"c\") & Join(d.Keys, \",\")");
    EXPECT_EQ(boxes_, QStringList());
    EXPECT_EQ(Var("r"), "3|b22@3|True|3a,b,c");
}

TEST_F(VbScriptBridge, ARunPastTheMatchLimitFailsWithAClearError)
{
    SetVariable(ctx_, "v", "old");
    Vbs("Set re = New RegExp\r\nre.Pattern = \"(a+)+$\"\r\n"
        "If re.Test(String(5000, \"a\") & \"b\") Then v = \"matched\"");
    EXPECT_EQ(Var("v"), "old");
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].contains("Line Number: 3")) << boxes_[0].toStdString();
}

TEST_F(VbScriptBridge, BoxesAreTheProgramsAndGlobalsLastUntilTheDatabaseGoes)
{
    // The Yes answer reaches the script as 6, so MsgBox joined with the typed "you" gives "6you".
    answer_ = kMsgYes;
    bool asked = false;
    StartupCalls().InputText = [&](const QString& prompt, const QString& def, bool, bool& ok) {
        asked = prompt == "Who?" && def == "me";
        ok = true;
        return QStringLiteral("you");
    };
    SetVariable(ctx_, "r", "");
    Vbs("Dim kept\r\nkept = \"from before\"\r\nFunction Twice(s): Twice = s & s: End Function\r\n"
        "r = MsgBox(\"Go?\", vbYesNo) & InputBox(\"Who?\", \"Title\", \"me\")");
    EXPECT_EQ(Var("r"), "6you");
    EXPECT_TRUE(asked);
    EXPECT_EQ(boxes_, QStringList{"Go?"});

    // A separate run: the variable and the function from the first script are still known to the
    // engine.
    Vbs("r = Twice(kept)");
    EXPECT_EQ(Var("r"), "from beforefrom before");

    // The notice that the database state is reset clears the engine's globals. After it, kept is
    // an undeclared name and reads as empty, and calling Twice fails with a type mismatch because
    // no such function exists.
    DatabaseStateResetListeners().Notify();
    boxes_.clear();
    Vbs("r = \"[\" & kept & \"]\"");
    EXPECT_EQ(Var("r"), "[]");
    Vbs("r = Twice(1)");
    ASSERT_EQ(boxes_.size(), 1);
    EXPECT_TRUE(boxes_[0].contains("Type mismatch: 'Twice'")) << boxes_[0].toStdString();
}

}  // namespace
