#include "actions/action_fixture.h"
#include "actions/arm_window_calls.h"
#include "data/record_op_hooks.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "engine/records/stored_files.h"
#include "engine/records/math_value.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "formula/formula_compiler.h"
#include "startup/char_codes.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int32_t kOrders = 7;
constexpr int32_t kPeople = 9;
constexpr int32_t kName = 11;     // a text field of Orders
constexpr int32_t kNote = 12;     // a text field of Orders with event scripts
constexpr int32_t kAlias = 21;    // a text field of People
constexpr int32_t kPicture = 13;  // an image field of Orders
constexpr int32_t kKids = 14;     // a multi-record list of Orders, of People records

// The real field arms on a record of form Orders that the logged-in user may change.
class FieldActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"formula",    "textformula", "clearfield",  "var_root",   "fieldaction",
                               "dial",       "t_mark",      "refresh",     "navfield",   "openchangeel",
                               "spellcheck", "fieldimage",  "fieldimage1", "fieldimage2"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "FLD: Field test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        ActionArms().push_back({"t_mark", [this](ArmCall& c) { marks_ << c.Pars[0]; }});
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        AddForm(0, kOrders, "Orders", {kName, kNote, kPicture, kKids});
        m.Forms[0].Elements[2].Kind = 0;
        m.Forms[0].Elements[3].Kind = 9;
        SetPar(m.Forms[0].Elements[3].Params, "rel_rectype", QString::number(kPeople));
        SetPar(m.Forms[0].Elements[3].Params, "link_id", "1");
        AddForm(1, kPeople, "People", {kAlias});
        ElementDef& note = m.Forms[0].Elements[1];
        SetPar(note.Params, "onchange", ActStr("t_mark", {"change"}));
        SetPar(note.Params, "onevent1", ActStr("t_mark", {"event 1"}));
        SetPar(note.Params, "onevent2", "not an action");
        SetVariable(ctx_, "x", "filled");
        SetVariable(ctx_, "dir", dir_.path());
        const int32_t folder = NewFolder();
        const int32_t id = NewRecord(folder, {{kName, "old"}}, kOrders);
        neLoadZqRec(id, m.RecordNow, true, false);
    }
    void TearDown() override
    {
        ResetArmWindowHooks();
        ResetRecordOpHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }

    static void AddForm(int index, int32_t id, const QString& name, const std::vector<int32_t>& fields)
    {
        FormDef& f = Model().Forms[index];
        f.ID = id;
        f.Name = name;
        f.Elements.clear();
        for (int32_t field : fields) {
            ElementDef e;
            e.ID = field;
            e.Kind = 2;
            f.Elements.push_back(e);
        }
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
    }

    static QString Ref(int32_t field, int32_t form = kOrders)
    {
        return QStringLiteral("%1 %2").arg(field).arg(form);
    }

    static QString Name() { return zqGetData(Model().RecordNow, kName); }

    // A stored file in the image field of the current record; its element ID, 0 when none.
    int32_t StorePicture()
    {
        const QString source = dir_.filePath("pic.png");
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write("picture bytes");
        file.close();
        int32_t fileID = 0;
        if (!StoreFileEl(kStoreFileAdd, source, fileID, false))
            return 0;
        SetFieldData(Model().RecordNow, kPicture, SetFileRecordInfo(source, fileID), true, false);
        return fileID;
    }
};

TEST_F(FieldActions, StoredValues)
{
    struct Case {
        QString action;
        QString value;
    };
    const std::vector<Case> cases = {
        {ActStr("formula", {Ref(kName), EncodeCharCodes("12.5")}), "12.5"},
        {ActStr("formula", {Ref(kName), EncodeCharCodes("abc")}), "0"},
        {ActStr("textformula", {Ref(kName), " [$x] "}), " filled "},
        {ActStr("clearfield", {Ref(kName)}), ""},
        {ActStr("dial"), "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        SetFieldData(Model().RecordNow, kName, "old", true, false);
        events_.clear();
        EXPECT_EQ(Run(c.action), "0");
        EXPECT_EQ(Name(), c.value);
        EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    }
}

TEST_F(FieldActions, ACompiledFormulaIsStored)
{
    CompiledFormula compiled;
    NamedLong error{QString(), 0};
    CompileFormula(QStringLiteral("1.5*4"), compiled, error);
    ASSERT_EQ(error.Number, 0);
    events_.clear();
    Run(ActStr("formula", {Ref(kName), EncodeCharCodes(MakeMathValue(QStringLiteral("1.5*4"), compiled))}));
    EXPECT_EQ(Name(), "6");
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
}

TEST_F(FieldActions, BadReferencesChangeNothing)
{
    struct Case {
        QString ref;
        QString message;  // a part of the one error
    };
    const std::vector<Case> cases = {
        {QString::number(kName), GetText(1357, 0)},
        {Ref(99), GetText(1357, 0)},             // no such field
        {Ref(kName, 424242), GetText(1357, 0)},  // no such form
        {Ref(kAlias, kPeople), "\"People\""},    // another form's field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.toStdString());
        events_.clear();
        Run(ActStr("textformula", {c.ref, "new"}));
        EXPECT_EQ(Name(), "old");
        const QStringList errors = Errors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.message)) << errors[0].toStdString();
    }
}

TEST_F(FieldActions, RecordChecksSpareTheVariableCopy)
{
    LogInUser(20, 2, 2);
    RecordData& rec = Model().RecordNow;
    SetFieldData(rec, kFieldOwnLevels, "1", true, false);
    SetFieldData(rec, kFieldGroupLevelBase - 2, "1", true, false);  // read-only for the user
    events_.clear();
    Run(ActStr("textformula", {Ref(kName), "new"}));
    EXPECT_EQ(Name(), "old");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Field test"));
    Run(ActStr("var_root", {"v", Ref(kName)}));
    ASSERT_NE(FindContextValue(ctx_, "v"), nullptr);
    EXPECT_EQ(*FindContextValue(ctx_, "v"), "old");
    // No record: the record-bound codes do nothing, quietly.
    const int32_t id = rec.ID;
    rec.ID = -1;
    events_.clear();
    Run(ActStr("clearfield", {Ref(kName)}));
    rec.ID = id;
    EXPECT_EQ(Name(), "old");
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(FieldActions, EventScripts)
{
    struct Case {
        QString event;
        QStringList marks;
    };
    const std::vector<Case> cases = {
        {"", {"change"}}, {"x", {"change"}}, {"1abc", {"event 1"}}, {"2", {}}, {"3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.toStdString());
        marks_.clear();
        events_.clear();
        Run(ActStr("fieldaction", {Ref(kNote), c.event}));
        EXPECT_EQ(marks_, c.marks);
        EXPECT_TRUE(Errors().isEmpty());
    }
}

// The controls of the field on the window the action runs from.
TEST_F(FieldActions, ControlActionsReachTheHostWindow)
{
    QStringList asked;
    auto note = [&](const char* what) {
        return [&asked, what](QWidget* host, RecordData& r, int16_t e) {
            asked << QStringLiteral("%1 %2 %3 %4")
                         .arg(what)
                         .arg(reinterpret_cast<quintptr>(host))
                         .arg(r.ID)
                         .arg(e);
        };
    };
    ArmWindowHooks& w = ArmWindowCalls();
    w.RefreshField = note("refresh");
    w.FocusField = note("focus");
    w.OpenChangeElement = note("change");
    auto* host = reinterpret_cast<QWidget*>(0x20);
    RecordData& rec = Model().RecordNow;
    const QString tail = QStringLiteral(" 32 %1 1").arg(rec.ID);
    struct Case {
        const char* code;
        QString asked;
    };
    for (const Case& c : std::vector<Case>{{"refresh", "refresh" + tail},
                                           {"navfield", "focus" + tail},
                                           {"openchangeel", "change" + tail}}) {
        SCOPED_TRACE(c.code);
        asked.clear();
        bool debug = false;
        EXPECT_EQ(ExecuteAction(c.code, {Ref(kNote)}, rec, host, ctx_, debug, false), "0");
        EXPECT_EQ(asked, QStringList{c.asked});
    }
}

TEST_F(FieldActions, SpellCheckOnlyOnTheMainWindowsRecord)
{
    std::vector<int16_t> checked;
    ArmWindowCalls().CheckSpell = [&](int16_t e) { checked.push_back(e); };
    Run(ActStr("spellcheck", {Ref(kNote)}));
    EXPECT_EQ(checked, std::vector<int16_t>{1});
    RecordData other;
    neLoadZqRec(NewRecord(GetRecordRootID(Model().RecordNow), {{kName, "x"}}, kOrders), other, true, false);
    bool debug = false;
    ExecuteAction("spellcheck", {Ref(kNote)}, other, nullptr, ctx_, debug, false);
    EXPECT_EQ(checked.size(), 1u);
}

TEST_F(FieldActions, ClearAnImageFieldRemovesItsStoredFile)
{
    const int32_t fileID = StorePicture();
    ASSERT_GT(fileID, 0);
    RecordData& rec = Model().RecordNow;
    std::vector<int32_t> changed;
    RecordOpCalls().FieldOnChange = [&](RecordData&, int32_t field) { changed.push_back(field); };
    Run(ActStr("clearfield", {Ref(kPicture)}));
    EXPECT_EQ(zqGetData(rec, kPicture), "");
    EXPECT_EQ(changed, std::vector<int32_t>{kPicture});
    EXPECT_FALSE(ffInFile(fileID, dir_.filePath("out")));
}

// The host empties the field first and lets go of the file only when that worked; a refused
// change keeps both and runs no change handling.
TEST_F(FieldActions, ClearAnImageFieldGoesThroughItsHost)
{
    const int32_t fileID = StorePicture();
    ASSERT_GT(fileID, 0);
    RecordData& rec = Model().RecordNow;
    const QString value = zqGetData(rec, kPicture);
    for (const bool refuse : {true, false}) {
        std::vector<int32_t> changed, asked;
        RecordOpCalls().FieldOnChange = [&](RecordData&, int32_t field) { changed.push_back(field); };
        ArmWindowCalls().ClearFileField = [&](QWidget*, RecordData& r, int32_t field) {
            asked.push_back(field);
            return !refuse && SetFieldData(r, field, QString(), false, true);
        };
        Run(ActStr("clearfield", {Ref(kPicture)}));
        EXPECT_EQ(asked, std::vector<int32_t>{kPicture}) << refuse;
        EXPECT_EQ(zqGetData(rec, kPicture), refuse ? value : QString()) << refuse;
        EXPECT_EQ(changed, refuse ? std::vector<int32_t>{} : std::vector<int32_t>{kPicture}) << refuse;
        EXPECT_TRUE(ffInFile(fileID, dir_.filePath("out"))) << "the action itself deletes nothing";
    }
}

TEST_F(FieldActions, ClearAMultiRecordListUnlinksEveryRecord)
{
    RecordData& rec = Model().RecordNow;
    const int32_t folder = GetRecordRootID(rec);
    const std::vector<int32_t> people = {NewRecord(folder, {{kAlias, "a"}}, kPeople),
                                         NewRecord(folder, {{kAlias, "b"}}, kPeople)};
    ASSERT_TRUE(SetRecRelation(true, rec, 2, people, kKids));
    auto linked = [&] {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetLinkedRecIds(rec, kPeople, count, ids, 1, true);
        return count;
    };
    ASSERT_EQ(linked(), 2);
    Run(ActStr("clearfield", {Ref(kKids)}));
    EXPECT_EQ(linked(), 0);
    RecordData person;
    neLoadZqRec(people[0], person, true, false);
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetLinkedRecIds(person, kOrders, count, ids, 1, true);
    EXPECT_EQ(count, 0);
}

TEST_F(FieldActions, ImageFieldLoadsOrExports)
{
    QStringList loaded;
    ArmWindowCalls().SetFileField = [&](QWidget*, RecordData&, int16_t e, const QString& path, bool check) {
        loaded << QStringLiteral("%1 %2 %3").arg(e).arg(path).arg(check ? "checked" : "unchecked");
        return true;
    };
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        return static_cast<int32_t>(kMsgYes);
    };
    ASSERT_GT(StorePicture(), 0);
    struct Case {
        QStringList pars;
        QString loaded;    // what the field was asked to take, empty for an export
        QString exported;  // the file written
    };
    const std::vector<Case> cases = {
        {{"fieldimage", Ref(kPicture), "[$dir]/in.png"}, "2 " + dir_.filePath("in.png") + " checked", ""},
        {{"fieldimage1", Ref(kPicture), "http://example.org/a.png", "ex"},
         "2 http://example.org/a.png checked",
         ""},
        {{"fieldimage", Ref(kPicture), "[$dir]/one.png", "export"}, "", "one.png"},
        {{"fieldimage2", Ref(kPicture), "[$dir]/two.png", "anything"}, "", "two.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        loaded.clear();
        Run(ActStr(c.pars[0], c.pars.mid(1)));
        EXPECT_EQ(loaded, c.loaded.isEmpty() ? QStringList{} : QStringList{c.loaded});
        if (!c.exported.isEmpty()) {
            QFile out(dir_.filePath(c.exported));
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            EXPECT_EQ(out.readAll(), "picture bytes");
        }
    }
    // Consent is asked once for the database.
    EXPECT_EQ(messages_.filter("file action").size(), 1) << messages_.join("\n").toStdString();
}

// The path comes from record data: an export writes only with the database's file consent,
// replaces an existing file whole, and leaves nothing behind when it cannot write.
TEST_F(FieldActions, ExportNeedsConsentAndReplacesWhole)
{
    ASSERT_GT(StorePicture(), 0);
    QDir().mkdir(dir_.filePath("out"));
    const QString target = dir_.filePath("out/old.png");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes that are longer than the new ones");
    old.close();
    auto content = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    // Refused: nothing is written.
    Run(ActStr("fieldimage2", {Ref(kPicture), "[$dir]/out/old.png"}));
    EXPECT_EQ(content(), "old bytes that are longer than the new ones");
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgYes);
    };
    Run(ActStr("fieldimage2", {Ref(kPicture), "[$dir]/out/old.png"}));
    EXPECT_EQ(content(), "picture bytes");
    EXPECT_EQ(QDir(dir_.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.png"});
    // A folder that is not there: reported, nothing written.
    events_.clear();
    Run(ActStr("fieldimage2", {Ref(kPicture), "[$dir]/missing/new.png"}));
    EXPECT_EQ(Errors().size(), 1) << events_.join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("missing/new.png")));
}

}  // namespace
