#include "actions/action_fixture.h"
#include "engine/math_value.h"
#include "formula/formula_compiler.h"
#include "startup/char_codes.h"
#include "startup/startup_hooks.h"

#include "support/qt_printers.h"

namespace {

constexpr int32_t kOrders = 7;
constexpr int32_t kPeople = 9;

// The real variable arms over a database with two forms, a template fill that puts a
// context variable in place of "<name>", and prompts that answer as the test says.
class VariableActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        const char* codes[] = {"var_math",     "var_mathn", "var_str", "var_strn",
                               "var_openfile", "var_user",  "var_date"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "VAR: test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = kOrders;
        m.Forms[0].Name = "Orders";
        m.Forms[1].ID = kPeople;
        m.Forms[1].Name = "People";
        m.RecordNow.FormID = kOrders;
        TemplateFills().FillOutputTemplate = [this](const QString& t, RecordData&, const ActionContext* c,
                                                    bool) {
            ++fills_;
            QString out = t;
            static const QRegularExpression name("<(\\w+)>");
            for (auto it = name.globalMatch(t); it.hasNext();) {
                const auto match = it.next();
                const QString* v = c ? FindContextValue(*c, match.captured(1)) : nullptr;
                out.replace(match.captured(0), v ? *v : QString());
            }
            return out;
        };
        StartupCalls().AskOpenFile = [this](const QString& filter, const QString& title, bool multi,
                                            const QString&) {
            asked_ << filter << title << (multi ? "multi" : "single");
            return fileAnswer_;
        };
        StartupCalls().InputText = [this](const QString& prompt, const QString& def, bool password,
                                          bool& ok) {
            asked_ << prompt << def << (password ? "masked" : "plain");
            ok = lineOk_;
            return lineAnswer_;
        };
    }
    void TearDown() override
    {
        ResetStartupHooks();
        ResetTemplateFillHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }

    // A plain number stands for a formula of that number; a packed compiled formula does not
    // survive the character codes yet (its marker characters are not in the code page).
    static QString Codes(const QString& number) { return EncodeCharCodes(number); }

    QString Var(const QString& name) const
    {
        const QString* v = FindContextValue(ctx_, name);
        return v ? *v : QStringLiteral("<unset>");
    }

    int fills_ = 0;
    QStringList asked_;
    QString fileAnswer_;
    QString lineAnswer_;
    bool lineOk_ = true;
};

TEST_F(VariableActions, ComputedValuesAndTheFormCheck)
{
    SetVariable(ctx_, "who", "Ann");
    struct Case {
        QString action;
        QString value;  // stored in "x"
        bool reported;  // the formula's form is another existing form
    };
    const std::vector<Case> cases = {
        {ActStr("var_mathn", {"x", Codes("42")}), "42", false},
        {ActStr("var_math", {"x", QString::number(kOrders), Codes("3")}), "3", false},
        {ActStr("var_math", {"x", QString::number(kPeople), Codes("3")}), "3", true},
        // No form has ID 0: no report.
        {ActStr("var_math", {"x", "0", Codes("2")}), "2", false},
        {ActStr("var_strn", {"x", "Hi <who>!"}), "Hi Ann!", false},
        {ActStr("var_str", {"x", QString::number(kOrders), " <who> "}), " Ann ", false},
        {ActStr("var_str", {"x", QString::number(kPeople), "<who>"}), "Ann", true},
        // The checkless forms never look at a form number.
        {ActStr("var_strn", {"x", QString::number(kPeople)}), QString::number(kPeople), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        events_.clear();
        EXPECT_EQ(Run(c.action), "0");
        EXPECT_EQ(Var("x"), c.value);
        const QStringList errors = Errors();
        EXPECT_EQ(errors.size(), c.reported ? 1 : 0) << errors.join("\n").toStdString();
        if (c.reported && !errors.isEmpty()) {
            EXPECT_TRUE(errors[0].contains("People"));
        }
    }
}

TEST_F(VariableActions, TheTargetNameIsUsedAsWrittenAndGlobalsAreRouted)
{
    SetVariable(ctx_, "who", "Ann");
    ASSERT_TRUE(AddGlobalVarName("shared"));
    Run(ActStr("var_strn", {"shared", "<who>"}));
    EXPECT_EQ(GetSystemValue(nullptr, "shared", false, false, true), "Ann");
    EXPECT_EQ(FindContextValue(ctx_, "shared"), nullptr);
    Run(ActStr("var_strn", {"<who>", "v"}));
    EXPECT_EQ(Var("<who>"), "v");
}

TEST_F(VariableActions, OpenFilePrompt)
{
    SetVariable(ctx_, "kind", "*.txt");
    struct Case {
        QStringList pars;
        QString answer;
        QStringList asked;
        QString value;
    };
    const QString defaultTitle = GetText(1066, 2);
    const std::vector<Case> cases = {
        {{"f", "Pick one", "<kind>"}, "/tmp/a.txt", {"*.txt", "Pick one", "single"}, "/tmp/a.txt"},
        {{"f", "Pick one", "   "}, "/tmp/b", {"*", "Pick one", "single"}, "/tmp/b"},
        {{"f", "Pick one", "*.*"}, "/tmp/b", {"*", "Pick one", "single"}, "/tmp/b"},
        {{"f", "P", ""}, "", {"*", defaultTitle, "single"}, ""},
        {{"f", "Pick one", "*"}, "cancel", {"*", "Pick one", "single"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        asked_.clear();
        fileAnswer_ = c.answer;
        EXPECT_EQ(Run(ActStr("var_openfile", c.pars)), "0");
        EXPECT_EQ(asked_, c.asked);
        EXPECT_EQ(Var("f"), c.value);
    }
}

TEST_F(VariableActions, LinePrompt)
{
    SetVariable(ctx_, "who", "Ann");
    struct Case {
        QString kind;
        bool ok;
        QString masked;
        QString value;
    };
    const std::vector<Case> cases = {
        {"", true, "plain", "typed"},
        {"pass", true, "masked", "typed"},
        {"PAS", true, "plain", "typed"},  // the kind is compared case-sensitively
        {"pas", false, "masked", "Ann"},  // a cancel keeps the default text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        asked_.clear();
        lineOk_ = c.ok;
        lineAnswer_ = "typed";
        Run(ActStr("var_user", {"u", "Name of <who>?", "<who>", c.kind}));
        EXPECT_EQ(asked_, (QStringList{"Name of Ann?", "Ann", c.masked}));
        EXPECT_EQ(Var("u"), c.value);
    }
}

// The prompts that have no window here run nothing and leave the variable alone.
TEST_F(VariableActions, PromptsNotBuiltChangeNothing)
{
    SetVariable(ctx_, "d", "before");
    SetVariable(ctx_, "u", "before");
    EXPECT_EQ(Run(ActStr("var_date", {"d", "2024-03-05"})), "0");
    EXPECT_EQ(Run(ActStr("var_user", {"u", "Text", "x", "txt"})), "0");
    EXPECT_EQ(Var("d"), "before");
    EXPECT_EQ(Var("u"), "before");
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(events_.filter("not available").size(), 2);
}

}  // namespace
