// The rule panel's grid and its actions on a list of form 7: rows, keys and indentation of
// the rule text, the buttons' bracket and connector logic, and the rule buffer.
#include "grid_fixture.h"

#include "data/condition_eval.h"
#include "data/conditions.h"
#include "data/data_hooks.h"
#include "grids/rule_lists.h"
#include "engine/database/database_close.h"
#include "windows/grids/grids_windows_install.h"

namespace {

using namespace gridtest;

class RuleListTest : public GridDbTest {
protected:
    void SetUp() override
    {
        GridDbTest::SetUp();
        ResetRuleBuffer();
        // The condition editor answers with the condition as it came, confirmed.
        DataCalls().EditRule = [this](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
            ++edits;
            ok = editConfirms;
            RuleCondition out = c;
            if (ok && out.FieldID <= 0) {
                out.FieldID = kName;
                out.Value = QStringLiteral("t") + QString::number(edits);
            }
            return out;
        };
    }
    void TearDown() override
    {
        ResetRuleBuffer();
        ResetDataHooks();
        GridDbTest::TearDown();
    }

    // Items: 0 the head, then rules on the name field with values tA, tB, ...; each item's
    // keys given as "br_o=1&isor=1".
    static RuleSet MakeSet(const std::vector<QString>& params, int32_t form = kForm)
    {
        RuleSet set;
        set.FormID = form;
        EnsureConditionCapacity(set, static_cast<int>(params.size()) + 1);
        for (size_t i = 0; i < params.size(); ++i) {
            RuleCondition& c = ConditionAt(set, static_cast<int>(i));
            for (const QString& part : params[i].split(QLatin1Char('&'), Qt::SkipEmptyParts))
                SetPar(c.Params, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
            if (i == 0) {
                SetPar(c.Params, QStringLiteral("comment"), QStringLiteral("1"));
            } else {
                c.FieldID = kName;
                c.Operator = 3;
                c.Value = QStringLiteral("t") + QChar(QLatin1Char('A' + static_cast<char>(i - 1)));
            }
        }
        set.Count = static_cast<int16_t>(params.size());
        return set;
    }
    static QString Cond(const RuleSet& set, int i)
    {
        return ConditionText(set.FormID, set.Conditions[size_t(i)]);
    }

    // The rows as "key|text".
    QStringList Rows()
    {
        QStringList rows;
        ui::Grid& g = window.G;
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p) {
            const int index = g.IndexAt(p);
            rows << g.RowKey(index) + QLatin1Char('|') + g.CellValue(index, 0).toString();
        }
        return rows;
    }
    void Current(const QString& key) { SelectRowByKey(window.G, key); }
    QString Par(const RuleSet& set, int i, const char* key)
    {
        return GetPar(set.Conditions[size_t(i)].Params, QString::fromLatin1(key));
    }

    int edits = 0;
    bool editConfirms = true;
};

TEST_F(RuleListTest, TheNineRowsOfTheExample)
{
    RuleSet set = MakeSet({QStringLiteral("br_o=1"), QStringLiteral("br_c=1&isor=1&br_o=1"), QString(),
                           QStringLiteral("br_c=1")});
    BuildRuleText(window.G, set);
    int32_t colour = 0;
    const QString state = GetRuleStateText(set, colour);
    const QString And = GetText(2600, 0), Or = GetText(2600, 1);
    const QStringList want = {
        "comm0|" + state + " " + And,
        QStringLiteral("br_o0|(  "),
        "rule1|   " + Cond(set, 1),
        QStringLiteral("br_c1|)  "),
        "isor1|" + Or,
        QStringLiteral("br_o1|(  "),
        "rule2|   " + Cond(set, 2) + " " + And,
        "rule3|   " + Cond(set, 3),
        QStringLiteral("br_c3|)  "),
    };
    EXPECT_EQ(Rows(), want);
    // No row was current before: the second row is.
    EXPECT_EQ(SelectedRowKey(window.G), QStringLiteral("br_o0"));
}

TEST_F(RuleListTest, ShapesOfTheRuleText)
{
    int32_t colour = 0;
    const QString And = GetText(2600, 0), Or = GetText(2600, 1);
    struct Case {
        const char* name;
        std::vector<QString> params;
        std::function<QStringList(const RuleSet&, const QString& state)> rows;
    };
    const std::vector<Case> cases = {
        {"the head alone shows the state only",
         {QString()},
         [](const RuleSet&, const QString& state) { return QStringList{"comm0|" + state}; }},
        {"an empty list gets its head",
         {},
         [](const RuleSet&, const QString& state) { return QStringList{"comm0|" + state}; }},
        {"connectors follow their rows",
         {QString(), QStringLiteral("isor=1"), QString()},
         [&](const RuleSet& s, const QString& state) {
             return QStringList{"comm0|" + state + " " + And, "rule1|" + Cond(s, 1) + " " + Or,
                                "rule2|" + Cond(s, 2)};
         }},
        {"more closing than opening brackets indent nothing",
         {QString(), QStringLiteral("br_c=2"), QString()},
         [&](const RuleSet& s, const QString& state) {
             return QStringList{"comm0|" + state + " " + And, "rule1|" + Cond(s, 1), "br_c1|)  )   " + And,
                                "rule2|" + Cond(s, 2)};
         }},
        {"the last item's brackets both ways get their own connector row",
         {QString(), QStringLiteral("br_c=1&br_o=1")},
         [&](const RuleSet& s, const QString& state) {
             return QStringList{"comm0|" + state + " " + And, "rule1|" + Cond(s, 1), "br_c1|)  ",
                                "isor1|" + And, "br_o1|(  "};
         }},
    };
    for (const Case& c : cases) {
        RuleSet set = MakeSet(c.params);
        BuildRuleText(window.G, set);
        EXPECT_EQ(Rows(), c.rows(set, GetRuleStateText(set, colour))) << c.name;
        EXPECT_GE(set.Count, 1) << c.name;
    }
}

TEST_F(RuleListTest, DeletingARuleMovesItsBracketsToAPlainPredecessor)
{
    RuleSet set = MakeSet({QString(), QString(), QString()});
    SetPar(set.Conditions[2].Params, QStringLiteral("br_o"), QStringLiteral("1"));
    SetPar(set.Conditions[2].Params, QStringLiteral("isor"), QStringLiteral("1"));
    BuildRuleText(window.G, set);
    Current(QStringLiteral("rule2"));
    RuleButtonAction(window.G, set, 3, {});
    ASSERT_EQ(set.Count, 2);
    EXPECT_EQ(Par(set, 1, "br_o"), QStringLiteral("1"));
    EXPECT_EQ(Par(set, 1, "isor"), QStringLiteral("1"));
    // The deleted rule was the last: the last row is current.
    EXPECT_EQ(SelectedRowKey(window.G), window.G.RowKey(window.G.IndexAt(window.G.PositionCount() - 1)));

    // A predecessor with brackets keeps its own; the deleted rule's go with it.
    RuleSet kept = MakeSet({QString(), QString(), QString()});
    SetPar(kept.Conditions[1].Params, QStringLiteral("br_c"), QStringLiteral("1"));
    SetPar(kept.Conditions[2].Params, QStringLiteral("br_o"), QStringLiteral("2"));
    BuildRuleText(window.G, kept);
    Current(QStringLiteral("rule2"));
    RuleButtonAction(window.G, kept, 3, {});
    ASSERT_EQ(kept.Count, 2);
    EXPECT_EQ(Par(kept, 1, "br_c"), QStringLiteral("1"));
    EXPECT_NE(Par(kept, 1, "br_o"), QStringLiteral("2"));
}

TEST_F(RuleListTest, BracketAndConnectorButtons)
{
    RuleSet set = MakeSet({QString(), QString(), QString()});
    BuildRuleText(window.G, set);
    // "(" on the head row opens a bracket before the first rule.
    Current(QStringLiteral("comm0"));
    RuleButtonAction(window.G, set, 5, {});
    EXPECT_EQ(Par(set, 0, "br_o"), QStringLiteral("1"));
    EXPECT_EQ(SelectedRowKey(window.G), QStringLiteral("br_o0"));
    Current(QStringLiteral("rule2"));
    RuleButtonAction(window.G, set, 6, {});
    EXPECT_EQ(Par(set, 2, "br_c"), QStringLiteral("1"));
    // Deleting a bracket row takes one bracket off.
    RuleButtonAction(window.G, set, 3, {});
    EXPECT_EQ(Par(set, 2, "br_c"), QStringLiteral("0"));
    // A double click on a bracket row switches its item's connector.
    Current(QStringLiteral("br_o0"));
    EditSelectedRule(window.G, set);
    EXPECT_EQ(Par(set, 0, "isor"), QStringLiteral("1"));
    EXPECT_EQ(edits, 0);
    // A double click on a rule edits it.
    Current(QStringLiteral("rule1"));
    EditSelectedRule(window.G, set);
    EXPECT_EQ(edits, 1);
}

TEST_F(RuleListTest, WhichButtonsAreUsable)
{
    RuleSet set = MakeSet({QString(), QString(), QString()});
    BuildRuleText(window.G, set);
    struct Case {
        const char* key;
        std::array<bool, 7> on;
    };
    const Case cases[] = {
        {"comm0", {true, true, false, false, false, true, false}},
        {"rule1", {true, true, true, true, true, true, true}},
        // The last row's item has nothing after it to join.
        {"rule2", {true, true, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        Current(QString::fromLatin1(c.key));
        EXPECT_EQ(RuleButtonStates(window.G, set), c.on) << c.key;
    }
    window.G.RemoveAllRows();
    EXPECT_EQ(RuleButtonStates(window.G, set),
              (std::array<bool, 7>{true, true, false, false, false, false, false}));
}

TEST_F(RuleListTest, AddingAfterARuleTakesItsBracketGroup)
{
    RuleSet set = MakeSet({QString(), QString()});
    SetPar(set.Conditions[1].Params, QStringLiteral("br_c"), QStringLiteral("1"));
    BuildRuleText(window.G, set);
    Current(QStringLiteral("rule1"));
    ASSERT_TRUE(AddRuleItem(window.G, set, QString(), {}));
    ASSERT_EQ(set.Count, 3);
    EXPECT_EQ(Par(set, 1, "br_c"), QStringLiteral("0"));
    EXPECT_EQ(Par(set, 2, "br_c"), QStringLiteral("1"));
    EXPECT_EQ(SelectedRowKey(window.G), QStringLiteral("rule2"));
    // A cancelled editor adds nothing; so does a cancelled variable question.
    editConfirms = false;
    EXPECT_FALSE(AddRuleItem(window.G, set, QString(), {}));
    EXPECT_FALSE(AddRuleItem(window.G, set, QStringLiteral("var"),
                             [](const QString&, int32_t, QString&) { return false; }));
    EXPECT_EQ(set.Count, 3);
    // A variable rule names its variable.
    editConfirms = true;
    ASSERT_TRUE(
        AddRuleItem(window.G, set, QStringLiteral("var"), [](const QString& kind, int32_t, QString& text) {
            text = QStringLiteral("[v]");
            return kind == QLatin1String("var");
        }));
    EXPECT_EQ(set.Conditions[3].FieldText, QStringLiteral("[v]"));
}

TEST_F(RuleListTest, AFullListRefusesANewRuleWithTheMessage)
{
    RuleSet set = MakeSet(std::vector<QString>(kMaxEditedConditions));
    BuildRuleText(window.G, set);
    messages_.clear();
    EXPECT_FALSE(AddRuleItem(window.G, set, QString(), {}));
    EXPECT_EQ(set.Count, kMaxEditedConditions);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("32")));
}

TEST_F(RuleListTest, TheRuleBuffer)
{
    RuleSet set = MakeSet({QString(), QString(), QString(), QString()});
    SetPar(set.Conditions[2].Params, QStringLiteral("br_o"), QStringLiteral("1"));
    BuildRuleText(window.G, set);
    ui::Grid& g = window.G;
    // Two rule rows and a bracket row selected: cut copies the rules and deletes both.
    const auto positionOf = [&](const char* key) {
        for (int p = 0; p < g.PositionCount(); ++p)
            if (g.RowKey(g.IndexAt(p)) == QLatin1String(key))
                return p;
        return -1;
    };
    Current(QStringLiteral("rule1"));
    g.ClearSelection();
    g.AddSelectedRange(positionOf("rule1"), positionOf("br_o2"));
    ASSERT_TRUE(g.RowSelected(g.IndexAt(positionOf("rule2"))));
    const RuleCondition first = set.Conditions[1], second = set.Conditions[2];
    RuleBufferAction(g, set, QStringLiteral("cut"));
    ASSERT_EQ(RuleBuffer().Items.size(), 2U);
    EXPECT_EQ(RuleBuffer().Items[0], first);
    EXPECT_EQ(RuleBuffer().Items[1].Value, second.Value);
    // The last copied item leaves its brackets behind.
    EXPECT_EQ(GetPar(RuleBuffer().Items[1].Params, QStringLiteral("br_o")), QStringLiteral("0"));
    ASSERT_EQ(set.Count, 4 - 2);
    EXPECT_EQ(set.Conditions[1].Value, QStringLiteral("tC"));
    // The bracket of the second cut rule stays in the list with the rule before it.
    EXPECT_EQ(Par(set, 1, "br_o"), QString());
    EXPECT_TRUE(RuleBufferHasItems());

    // Paste with no current row appends the buffer at the end, in its order.
    g.RemoveAllRows();
    RuleBufferAction(g, set, QStringLiteral("paste"));
    ASSERT_EQ(set.Count, 4);
    EXPECT_EQ(set.Conditions[2].Value, first.Value);
    EXPECT_EQ(set.Conditions[3].Value, second.Value);

    // Cut with no rule row selected takes nothing away (and leaves the buffer empty).
    BuildRuleText(g, set);
    Current(QStringLiteral("comm0"));
    g.ClearSelection();
    RuleBufferAction(g, set, QStringLiteral("cut"));
    EXPECT_EQ(set.Count, 4);
    EXPECT_FALSE(RuleBufferHasItems());

    // Rules on the fields of form 7 are not pasted into a list of form 9.
    BuildRuleText(g, set);
    Current(QStringLiteral("rule2"));
    g.ClearSelection();
    g.AddSelectedRange(positionOf("rule2"), positionOf("rule2"));
    RuleBufferAction(g, set, QStringLiteral("copy"));
    ASSERT_TRUE(RuleBufferHasItems());
    RuleSet other = MakeSet({QString()}, kOtherForm);
    BuildRuleText(g, other);
    messages_.clear();
    RuleBufferAction(g, other, QStringLiteral("paste"));
    EXPECT_EQ(other.Count, 1);
    EXPECT_EQ(messages_.size(), 1);

    // A rule on a variable means the same in any list.
    RuleSet vars = MakeSet({QString(), QString()});
    vars.Conditions[1].FieldID = kCondVariableField;
    vars.Conditions[1].FieldText = QStringLiteral("city");
    BuildRuleText(g, vars);
    Current(QStringLiteral("rule1"));
    g.ClearSelection();
    g.AddSelectedRange(positionOf("rule1"), positionOf("rule1"));
    RuleBufferAction(g, vars, QStringLiteral("copy"));
    BuildRuleText(g, other);
    RuleBufferAction(g, other, QStringLiteral("paste"));
    ASSERT_EQ(other.Count, 2);
    EXPECT_EQ(other.Conditions[1].FieldText, QStringLiteral("city"));
}

TEST_F(RuleListTest, PasteOnARuleHandsItsBracketsToTheLastPasted)
{
    RuleSet set = MakeSet({QString(), QString(), QString()});
    SetPar(set.Conditions[1].Params, QStringLiteral("br_c"), QStringLiteral("2"));
    BuildRuleText(window.G, set);
    Current(QStringLiteral("rule2"));
    window.G.ClearSelection();
    window.G.AddSelectedRange(window.G.PositionOfIndex(window.G.CurrentRow()),
                              window.G.PositionOfIndex(window.G.CurrentRow()));
    RuleBufferAction(window.G, set, QStringLiteral("copy"));
    Current(QStringLiteral("rule1"));
    RuleBufferAction(window.G, set, QStringLiteral("paste"));
    ASSERT_EQ(set.Count, 4);
    EXPECT_EQ(Par(set, 1, "br_c"), QStringLiteral("0"));
    EXPECT_EQ(Par(set, 2, "br_c"), QStringLiteral("2"));
    EXPECT_EQ(set.Conditions[2].Value, set.Conditions[3].Value);
}

}  // namespace

// Rules copied in one database are not pasted into a list of the next one opened, though its
// record type has the number of theirs.
TEST_F(RuleListTest, TheRuleBufferIsEmptiedWhenItsDatabaseIsClosed)
{
    // As the program's start installs the grid windows; an earlier test's reset let it go.
    InstallGridWindows();
    RuleSet set = MakeSet({QString(), QString()});
    ui::Grid& g = window.G;
    BuildRuleText(g, set);
    Current(QStringLiteral("rule1"));
    g.ClearSelection();
    for (int p = 0; p < g.PositionCount(); ++p)
        if (g.RowKey(g.IndexAt(p)) == QLatin1String("rule1"))
            g.AddSelectedRange(p, p);
    RuleBufferAction(g, set, QStringLiteral("copy"));
    ASSERT_TRUE(RuleBufferHasItems());
    ReleaseDatabase();
    EXPECT_FALSE(RuleBufferHasItems());
    RuleSet next = MakeSet({QString()});
    BuildRuleText(g, next);
    RuleBufferAction(g, next, QStringLiteral("paste"));
    EXPECT_EQ(next.Count, 1);
}
