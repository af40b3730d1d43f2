#include "actions/action_fixture.h"
#include "engine/math_value.h"
#include "engine/record_fields.h"
#include "engine/record_store.h"
#include "formula/formula_compiler.h"
#include "startup/char_codes.h"

#include "support/qt_printers.h"

namespace {

constexpr int32_t kOrders = 7;
constexpr int32_t kPeople = 9;
constexpr int32_t kName = 11;   // a text field of Orders
constexpr int32_t kNote = 12;   // a text field of Orders with event scripts
constexpr int32_t kAlias = 21;  // a text field of People

// The real field arms on a record of form Orders that the logged-in user may change.
class FieldActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"formula",     "textformula", "clearfield", "var_root",
                               "fieldaction", "dial",        "t_mark"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "FLD: Field test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        ActionArms().push_back({"t_mark", [this](ArmCall& c) { marks_ << c.Pars[0]; }});
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        AddForm(0, kOrders, "Orders", {kName, kNote});
        AddForm(1, kPeople, "People", {kAlias});
        ElementDef& note = m.Forms[0].Elements[1];
        SetPar(note.Params, "onchange", ActStr("t_mark", {"change"}));
        SetPar(note.Params, "onevent1", ActStr("t_mark", {"event 1"}));
        SetPar(note.Params, "onevent2", "not an action");
        TemplateFills().FillOutputTemplate = [](const QString& t, RecordData&, const ActionContext*, bool) {
            return QString(t).replace("<x>", "filled");
        };
        const int32_t folder = NewFolder();
        const int32_t id = NewRecord(folder, {{kName, "old"}}, kOrders);
        neLoadZqRec(id, m.RecordNow, true, false);
    }
    void TearDown() override
    {
        ResetTemplateFillHooks();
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
        {ActStr("textformula", {Ref(kName), " <x> "}), " filled "},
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

}  // namespace
