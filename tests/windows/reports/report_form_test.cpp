// The report editor over a small database of three record types (7 "Clients", 9 "Orders",
// 11 without a query) and their saved queries: the tree, which query opens, new/copy/delete with their
// refusals, OK and Close, the options it holds, the distinct field and the conditions.
#include "windows/dialogs/record_db_window_fixture.h"

#include "common/param_string.h"
#include "data/data_hooks.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_lookups.h"
#include "engine/model/rule_sets.h"
#include "grids/rule_lists.h"
#include "windows/reports/report_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "startup/product_definition.h"

namespace {

constexpr int32_t kClients = 7, kOrders = 9, kEmpty = 11, kGone = 40;
constexpr int32_t kName = 1, kTown = 2, kItem = 3;

class ReportFormTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        LogOut();
        ModelState& m = Model();
        AddForm(0, kClients, QStringLiteral("Clients"), {{kName, "Name"}, {kTown, "Town"}});
        AddForm(1, kOrders, QStringLiteral("Orders"), {{kItem, "Item"}});
        AddForm(2, kEmpty, QStringLiteral("Unused"), {{kItem, "Item"}});
        m.DatabaseNow.FormCount = 3;
        m.DatabaseNow.QueryCount = 0;
        m.DatabaseNow.NextQueryID = 100;
        Product().EngineAbilities[0] = 1;
        Product().EngineAbilities[33] = 0;
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer;
        };
        ResetRuleBuffer();
    }
    void TearDown() override
    {
        ResetInputAnswerer();
        ResetRuleBuffer();
        ResetDataHooks();
        RecordDbWindowTest::TearDown();
    }

    static void AddForm(int index, int32_t id, const QString& name,
                        const std::vector<std::pair<int32_t, const char*>>& fields)
    {
        FormDef& f = Model().Forms[index];
        f.ID = id;
        f.Name = name;
        f.Elements.clear();
        for (const auto& [fid, field] : fields) {
            ElementDef e;
            e.ID = fid;
            e.Kind = 2;
            e.Name = QString::fromLatin1(field);
            f.Elements.push_back(e);
        }
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
    }

    // A query of the form at the end of the table, with its own rule set; its slot.
    static int AddQuery(int32_t form, const QString& name, const QString& params = QString())
    {
        DatabaseDef& db = Model().DatabaseNow;
        int16_t slot = db.QueryCount;
        CreateDefaultQuery(db, slot, FormExists(form) ? form : kClients);
        QueryDef& q = db.Queries[size_t(slot)];
        q.FormID = form;
        q.Name = name;
        if (!params.isNull())
            q.Params = Pars(params);
        ++db.QueryCount;
        return slot;
    }
    // A parameter string of "key=value&key=value".
    static QString Pars(const QString& text)
    {
        QString pars;
        for (const QString& pair : text.split(QLatin1Char('&'), Qt::SkipEmptyParts))
            SetPar(pars, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        return pars;
    }
    static QueryDef& Q(int slot) { return Model().DatabaseNow.Queries[size_t(slot)]; }
    static RuleSet& SetOf(int slot)
    {
        return RuleSetTable().RuleSets[size_t(FindRuleSetIndex(Q(slot).RuleSetID))];
    }
    // A rule on the field with the value, added to the query's conditions.
    static void AddRule(int slot, int32_t field, const QString& value)
    {
        RuleSet& set = SetOf(slot);
        EnsureConditionCapacity(set, set.Count + 2);
        if (set.Count == 0) {
            SetPar(ConditionAt(set, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
            set.Count = 1;
        }
        RuleCondition& c = ConditionAt(set, set.Count);
        c = RuleCondition{};
        c.FieldID = field;
        c.Operator = 3;
        c.Value = value;
        ++set.Count;
    }
    static QStringList Values(const RuleSet& set)
    {
        QStringList out;
        for (int i = 1; i < set.Count; ++i)
            out << set.Conditions[size_t(i)].Value;
        return out;
    }

    // A dialog prepared as the launcher prepares it, not shown.
    static ReportForm* Prepared(int32_t queryID, int32_t filter = -1)
    {
        ReportForm* f = ui::New<ReportForm>();
        f->FormFilter = filter;
        f->QueryID = queryID;
        f->actText.SetText(QStringLiteral("token"));
        return f;
    }
    static QStringList Tree(const ReportForm& f)
    {
        QStringList out;
        for (ui::TreeNode* n : f.RepList.Nodes())
            out << n->Key() + QLatin1Char('=') + n->Text();
        return out;
    }
    static void Click(ReportForm& f, int slot)
    {
        uitest::ClickNode(f.RepList, QStringLiteral("repr") + QString::number(slot));
    }
    // The position of the grid row with the key, -1 when none.
    static int PositionOf(const ui::Grid& g, const QString& key)
    {
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p)
            if (g.RowKey(g.IndexAt(p)) == key)
                return p;
        return -1;
    }
    static void SelectRow(ui::Grid& g, const QString& key)
    {
        SelectRowByKey(g, key);
        g.ClearSelection();
        const int p = PositionOf(g, key);
        g.AddSelectedRange(p, p);
    }

    int32_t answer = kMsgNo;
};

TEST_F(ReportFormTest, TheTreeAndTheQueryShownFirst)
{
    const int a = AddQuery(kClients, QStringLiteral("All clients"));
    const int o = AddQuery(kOrders, QStringLiteral("Open orders"));
    const int b = AddQuery(kClients, QStringLiteral("Town clients"));
    const int hidden = AddQuery(kClients, QStringLiteral("Kept out"));
    SetPar(Q(hidden).Params, QStringLiteral("nomenu"), QStringLiteral("1"));
    AddQuery(kGone, QStringLiteral("Lost form"));
    struct Case {
        const char* name;
        int32_t queryID;
        int32_t filter;
        int shown;
    };
    const Case cases[] = {
        {"no query asked: the first", 0, -1, a},
        {"the asked one", Q(b).ID, -1, b},
        {"an ID no query has", 9999, -1, a},
        {"a query hidden from this user", Q(hidden).ID, -1, a},
        {"a query the filter leaves out", Q(a).ID, kOrders, o},
    };
    for (const Case& c : cases) {
        ReportForm* f = Prepared(c.queryID, c.filter);
        EXPECT_EQ(f->QueryIndex, c.shown) << c.name;
        EXPECT_EQ(f->NameText.Text(), Q(c.shown).Name) << c.name;
        f->Unload();
    }
    // In the order added: a form node just before its first query; a form without a query and
    // a query whose form is gone have none.
    ReportForm* f = Prepared(0);
    const QStringList tree = {"form7=Record type: Clients", "repr0=All clients", "form9=Record type: Orders",
                              "repr1=Open orders", "repr2=Town clients"};
    EXPECT_EQ(Tree(*f).join(QLatin1Char('|')).toStdString(), tree.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(f->RepList.Node(QStringLiteral("repr2"))->Parent()->Key(), QStringLiteral("form7"));
    // With right 33 the hidden query is listed.
    Product().EngineAbilities[33] = 1;
    f->FillQueryTree();
    EXPECT_TRUE(f->RepList.Node(QStringLiteral("repr3")));
    // Clicking a form node leaves the query shown.
    Click(*f, b);
    uitest::ClickNode(f->RepList, QStringLiteral("form9"));
    EXPECT_EQ(f->QueryIndex, b);
    f->Unload();
}

TEST_F(ReportFormTest, ShowingAQueryWritesNothingIntoIt)
{
    // Keys of every kind, damaged ones among them; a rule item with absurd bracket counts.
    const QString stored = Pars(QStringLiteral("folder=3&sort=&auto_print=1&action=1&add_op0=1&nownd=1&"
                                               "limitrecn=abc&wndtype=7&add_op1=5&distinct=99"));
    const int a = AddQuery(kClients, QStringLiteral("A"));
    Q(a).Params = stored;
    const int b = AddQuery(kClients, QStringLiteral("B"), QString());
    Q(b).Params.clear();
    AddRule(a, kName, QStringLiteral("Ann"));
    SetPar(SetOf(a).Conditions[1].Params, QStringLiteral("br_o"), QStringLiteral("1000000"));
    SetPar(SetOf(a).Conditions[1].Params, QStringLiteral("br_c"), QStringLiteral("-5"));
    const QString rules = ConditionsToString(SetOf(a));
    ReportForm* f = Prepared(Q(a).ID);
    Click(*f, b);
    Click(*f, a);
    Click(*f, a);
    EXPECT_EQ(Q(a).Params, stored);
    EXPECT_EQ(Q(b).Params, QString());
    EXPECT_EQ(ConditionsToString(SetOf(a)), rules);
    // The damaged brackets are drawn within bounds: one rule row and at most 32 "(" marks.
    const int p = PositionOf(f->Rules.RulesGrid, QStringLiteral("br_o1"));
    ASSERT_GE(p, 0);
    EXPECT_LE(
        f->Rules.RulesGrid.CellValue(f->Rules.RulesGrid.IndexAt(p), 0).toString().count(QLatin1Char('(')),
        32);
    EXPECT_EQ(PositionOf(f->Rules.RulesGrid, QStringLiteral("br_c1")), -1);
    // The held values as shown.
    EXPECT_EQ(f->HeldCheck(QStringLiteral("auto_print")), 1);
    EXPECT_EQ(f->HeldCheck(QStringLiteral("nownd")), 0);
    EXPECT_EQ(f->HeldCheck(QStringLiteral("add_op1")), 0);  // 5 is no check value
    EXPECT_EQ(f->HeldText(QStringLiteral("limitrecn")), QStringLiteral("abc"));
    EXPECT_EQ(f->HeldText(QStringLiteral("wndtype")), QStringLiteral("-1"));
    f->Unload();
}

TEST_F(ReportFormTest, HeldOptionsAreWrittenInTheirFormWhenChanged)
{
    struct Case {
        const char* key;
        QString stored;
        int shownCheck;  // -1: not a check
        QString changedTo;
        QString written;
    };
    const Case cases[] = {
        {"auto_print", "3", 1, "0", "0"},
        {"auto_print", "", 0, "1", "1"},
        {"add_op0", "1.5", 2, "1", "1"},
        {"add_op2", "2", 2, "0", "0"},
        {"actionq", "0.4", 0, "2", "2"},
        {"nownd", "1", 0, "1", "0"},
        {"nownd", "", 1, "0", "1"},
        {"nomenu", "1", 1, "0", "0"},
        {"listonly", "1.2", 1, "0", "0"},
        {"listonly", "1.7", 2, "0", "0"},
        {"wndtype", "1", 1, "0", "0"},
        {"rep_toolbar_show", "9", 0, "1", "1"},
        {"limitrec", "1", 1, "0", "0"},
        {"limitrecn", "2000000", -1, "2000000", "1000000"},
        {"limitrecn", "25", -1, "abc", "1"},
        {"limitrecn", "25", -1, "-3", "1"},
        {"limitrecn", "25", -1, "500", "500"},
    };
    // A query kept out of the menu is shown to a user with right 33.
    Product().EngineAbilities[33] = 1;
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        Model().DatabaseNow.QueryCount = 0;
        const int a = AddQuery(kClients, QStringLiteral("A"), QString());
        Q(a).Params.clear();
        if (!c.stored.isEmpty())
            SetPar(Q(a).Params, key, c.stored);
        ReportForm* f = Prepared(Q(a).ID);
        if (c.shownCheck >= 0)
            EXPECT_EQ(f->HeldCheck(key), c.shownCheck) << c.key << " " << c.stored.toStdString();
        else
            EXPECT_EQ(f->HeldText(key), c.stored) << c.key;
        f->ChangeHeldOption(key, c.changedTo);
        EXPECT_EQ(GetPar(Q(a).Params, key), c.written) << c.key << " " << c.stored.toStdString();
        f->Unload();
    }
    // A custom action set by the user takes away automatic printing and export.
    Model().DatabaseNow.QueryCount = 0;
    const int a = AddQuery(kClients, QStringLiteral("A"), QStringLiteral("auto_print=1&add_op0=1&add_op1=1"));
    ReportForm* f = Prepared(Q(a).ID);
    f->ChangeHeldOption(QStringLiteral("action"), QStringLiteral("1"));
    EXPECT_EQ(Q(a).Params, Pars(QStringLiteral("auto_print=0&add_op0=0&add_op1=1&action=1")));
    f->Unload();
}

TEST_F(ReportFormTest, TheDistinctField)
{
    const int a = AddQuery(kClients, QStringLiteral("A"), QStringLiteral("distinct=2"));
    const int b = AddQuery(kClients, QStringLiteral("B"), QStringLiteral("distinct=77"));
    ReportForm* f = Prepared(Q(a).ID);
    EXPECT_EQ(f->DistinctCheck.Value(), ui::vbChecked);
    EXPECT_EQ(f->DistinctCombo.ItemData(f->DistinctCombo.ListIndex()), kTown);
    EXPECT_TRUE(f->DistinctCombo.Enabled());
    uitest::Click(f->DistinctCheck);
    EXPECT_EQ(GetPar(Q(a).Params, QStringLiteral("distinct")), QStringLiteral("0"));
    EXPECT_FALSE(f->DistinctCombo.Enabled());
    uitest::Click(f->DistinctCheck);
    EXPECT_EQ(GetPar(Q(a).Params, QStringLiteral("distinct")), QStringLiteral("2"));
    uitest::ChooseItem(f->DistinctCombo, 0);
    EXPECT_EQ(GetPar(Q(a).Params, QStringLiteral("distinct")), QStringLiteral("1"));
    // A field the form no longer has: the first entry, unticked, and the key left alone.
    Click(*f, b);
    EXPECT_EQ(f->DistinctCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(f->DistinctCombo.ListIndex(), 0);
    EXPECT_EQ(GetPar(Q(b).Params, QStringLiteral("distinct")), QStringLiteral("77"));
    f->Unload();
}

TEST_F(ReportFormTest, NewCopyAndDeleteWithTheirRefusals)
{
    const int a =
        AddQuery(kClients, QStringLiteral("All clients"), QStringLiteral("folder=3&sort=7;1&nownd=1"));
    Q(a).SubFolders = false;
    AddRule(a, kName, QStringLiteral("Ann"));
    AddRule(a, kTown, QStringLiteral("Rome"));
    ReportForm* f = Prepared(0);

    // The query wizard cancelled: nothing is added.
    bool wizardShown = false;
    uitest::Later([&] {
        for (ui::Window* w : ui::Forms())
            if (auto* wizard = dynamic_cast<WizardForm*>(w); wizard && wizard->Visible()) {
                wizardShown = wizard->QueryFrame.Visible();
                uitest::Click(wizard->CancelButt);
            }
    });
    uitest::Click(f->qButt0);
    EXPECT_TRUE(wizardShown);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);

    // A copy: asked for a name with the copied name proposed; a cancel adds nothing.
    QString proposed;
    SetInputAnswerer([&](const QString&, QString& text) {
        proposed = text;
        return false;
    });
    f->qButt1.ChooseItem(1);
    EXPECT_EQ(proposed, QStringLiteral("All clients (copy)"));
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    SetInputAnswerer([](const QString&, QString& text) {
        text = QStringLiteral("Second");
        return true;
    });
    f->qButt1.ChooseItem(1);
    ASSERT_EQ(Model().DatabaseNow.QueryCount, 2);
    const QueryDef& made = Q(1);
    EXPECT_EQ(made.Name, QStringLiteral("Second"));
    EXPECT_EQ(made.Params, Q(a).Params);
    EXPECT_EQ(made.FormID, kClients);
    EXPECT_FALSE(made.SubFolders);
    EXPECT_NE(made.ID, Q(a).ID);
    EXPECT_NE(made.RuleSetID, Q(a).RuleSetID);
    EXPECT_EQ(Values(SetOf(1)), (QStringList{"Ann", "Rome"}));
    EXPECT_EQ(SetOf(1).ID, made.RuleSetID);
    EXPECT_EQ(f->QueryIndex, 1);
    // Their conditions are edited apart.
    SelectRow(f->Rules.RulesGrid, QStringLiteral("rule2"));
    uitest::Click(f->Rules.ruleButt3);
    EXPECT_EQ(Values(SetOf(1)), QStringList{"Ann"});
    EXPECT_EQ(Values(SetOf(a)), (QStringList{"Ann", "Rome"}));

    // Delete asks with the name; No keeps it, Yes removes it with its rule set.
    messages_.clear();
    answer = kMsgNo;
    const int32_t copySet = Q(1).RuleSetID;
    uitest::Click(f->qButt2);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 2);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("\"Second\"")));
    answer = kMsgYes;
    uitest::Click(f->qButt2);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    EXPECT_EQ(FindRuleSetIndex(copySet), -1);
    EXPECT_EQ(f->QueryIndex, 0);

    // Two nodes shown: refused, also while a query the filter hides exists.
    AddQuery(kOrders, QStringLiteral("Orders"));
    f->FormFilter = kClients;
    f->FillQueryTree();
    f->SelectFirstQuery();
    messages_.clear();
    uitest::Click(f->qButt2);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 2);
    EXPECT_EQ(messages_, QStringList{GetText(1212, 2)});
    // A query kept out of the menu is not deleted here.
    f->FormFilter = -1;
    AddQuery(kClients, QStringLiteral("Kept"), QStringLiteral("nomenu=1"));
    Product().EngineAbilities[33] = 1;
    f->FillQueryTree();
    Click(*f, 2);
    messages_.clear();
    uitest::Click(f->qButt2);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 3);
    EXPECT_EQ(messages_, QStringList{GetText(1235, 0)});
    f->Unload();
}

TEST_F(ReportFormTest, AFullTableRefusesWizardAndCopy)
{
    AddQuery(kClients, QStringLiteral("A"));
    Model().DatabaseNow.QueryCount = 1024;
    for (int i = 1; i < 1024; ++i)
        Q(i) = Q(0);
    ReportForm* f = Prepared(0);
    SetInputAnswerer([](const QString&, QString&) {
        ADD_FAILURE() << "no name is asked for";
        return true;
    });
    messages_.clear();
    uitest::Click(f->qButt0);
    f->qButt1.ChooseItem(1);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1024);
    EXPECT_EQ(messages_, (QStringList{GetText(1212, 0), GetText(1212, 0)}));
    f->Unload();
}

TEST_F(ReportFormTest, OkAndCloseAsTheOpenerSeesThem)
{
    const int a = AddQuery(kClients, QStringLiteral("A"));
    const int b = AddQuery(kOrders, QStringLiteral("B"));
    // Each write of the database head collects the expanded folders first.
    int headWrites = 0;
    EngineCalls().CollectExpandedRoots = [&](DatabaseDef&) { ++headWrites; };
    // Chooser: OK answers the query shown; the head is not written.
    uitest::Later([&] {
        for (ui::Window* w : ui::Forms())
            if (auto* f = dynamic_cast<ReportForm*>(w); f && f->Visible()) {
                EXPECT_FALSE(f->TestButt.Visible());
                EXPECT_EQ(f->Caption(), QStringLiteral("Pick one"));
                Click(*f, b);
                f->NameText.SetText(QStringLiteral("Renamed"));
                uitest::Click(f->OkButt);
            }
    });
    EXPECT_EQ(ShowReportDialog(Q(a).ID, true, QStringLiteral("Pick one"), -1), Q(b).ID);
    EXPECT_EQ(ChooserCancelMark(), QString());
    EXPECT_EQ(Q(b).Name, QStringLiteral("Renamed"));
    EXPECT_EQ(headWrites, 0);

    // Editor: Close answers the opener's ID with the cancel mark, and writes the head; the
    // caption is the standard one.
    uitest::Later([&] {
        for (ui::Window* w : ui::Forms())
            if (auto* f = dynamic_cast<ReportForm*>(w); f && f->Visible()) {
                EXPECT_FALSE(f->OkButt.Visible());
                EXPECT_EQ(f->Caption(), GetText(1201, 0));
                Click(*f, b);
                uitest::Click(f->CancelButt);
            }
    });
    EXPECT_EQ(ShowReportDialog(Q(a).ID, false, QStringLiteral("ignored"), -1), Q(a).ID);
    EXPECT_EQ(ChooserCancelMark(), QStringLiteral("1"));
    EXPECT_EQ(headWrites, 1);

    // The close box closes as Close does.
    uitest::Later([&] {
        for (ui::Window* w : ui::Forms())
            if (auto* f = dynamic_cast<ReportForm*>(w); f && f->Visible())
                uitest::CloseBox(*f);
    });
    EXPECT_EQ(ShowReportDialog(0, false, QString(), -1), 0);
    EXPECT_EQ(headWrites, 2);

    // Without right 0 nothing is shown: a chooser keeps the query it had, marked cancelled,
    // so that its caller never stores query 0.
    Product().EngineAbilities[0] = 0;
    SetChooserCancelMark(QStringLiteral("0"));
    EXPECT_EQ(ShowReportDialog(Q(a).ID, true, QString(), -1), Q(a).ID);
    EXPECT_EQ(ChooserCancelMark(), QStringLiteral("1"));
    EXPECT_EQ(ShowReportDialog(Q(a).ID, false, QString(), -1), 0);
}

TEST_F(ReportFormTest, TheConditionsOfTheShownQuery)
{
    const int a = AddQuery(kClients, QStringLiteral("A"));
    const int b = AddQuery(kClients, QStringLiteral("B"));
    const int lost = AddQuery(kClients, QStringLiteral("No rules"));
    const int orders = AddQuery(kOrders, QStringLiteral("Orders"));
    AddRule(a, kName, QStringLiteral("Ann"));
    AddRule(a, kTown, QStringLiteral("Rome"));
    AddRule(a, kName, QStringLiteral("Cy"));
    AddRule(b, kName, QStringLiteral("Bob"));
    DeleteRuleSet(Q(lost).RuleSetID);
    ReportForm* f = Prepared(Q(a).ID);
    ui::Grid& g = f->Rules.RulesGrid;
    EXPECT_FALSE(f->Rules.ruleBuffButt2.Enabled());

    // Cut two rules of A (the rows selected, the current one among them).
    SelectRowByKey(g, QStringLiteral("rule1"));
    g.ClearSelection();
    g.AddSelectedRange(PositionOf(g, QStringLiteral("rule1")), PositionOf(g, QStringLiteral("rule2")));
    uitest::Click(f->Rules.ruleBuffButt0);
    EXPECT_EQ(Values(SetOf(a)), QStringList{"Cy"});
    EXPECT_TRUE(f->Rules.ruleBuffButt2.Enabled());
    // Cut with no rule row selected takes nothing away.
    SelectRowByKey(g, QStringLiteral("comm0"));
    g.ClearSelection();
    uitest::Click(f->Rules.ruleBuffButt0);
    EXPECT_EQ(Values(SetOf(a)), QStringList{"Cy"});
    // That cut copied nothing, so the buffer is empty; two rules cut again fill it.
    ASSERT_EQ(RuleBuffer().Items.size(), 0U);
    Click(*f, a);
    EXPECT_FALSE(f->Rules.ruleBuffButt2.Enabled());
    AddRule(a, kName, QStringLiteral("Ann"));
    AddRule(a, kTown, QStringLiteral("Rome"));
    f->Rules.Refill();
    g.ClearSelection();
    g.AddSelectedRange(PositionOf(g, QStringLiteral("rule2")), PositionOf(g, QStringLiteral("rule3")));
    uitest::Click(f->Rules.ruleBuffButt0);
    EXPECT_EQ(Values(SetOf(a)), QStringList{"Cy"});

    // Pasted into the next query shown in the same dialog.
    Click(*f, b);
    EXPECT_TRUE(f->Rules.ruleBuffButt2.Enabled());
    SelectRowByKey(g, QStringLiteral("rule1"));
    uitest::Click(f->Rules.ruleBuffButt2);
    EXPECT_EQ(Values(SetOf(b)), (QStringList{"Bob", "Ann", "Rome"}));
    // Not into a query of another record type.
    Click(*f, orders);
    messages_.clear();
    uitest::Click(f->Rules.ruleBuffButt2);
    EXPECT_EQ(SetOf(orders).Count, 1);
    EXPECT_EQ(messages_, QStringList{GetText(1242, 2)});

    // ruleButt 1 and its entries change nothing.
    const QString before = ConditionsToString(SetOf(b));
    Click(*f, b);
    f->Rules.ruleButt1.Click();
    f->Rules.ruleButt1.ChooseItem(0);
    uitest::Pump();
    EXPECT_EQ(ConditionsToString(SetOf(b)), before);
    // A double click on a rule opens the condition editor on it.
    int edits = 0;
    DataCalls().EditRule = [&](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
        ++edits;
        EXPECT_EQ(c.Value, QStringLiteral("Bob"));
        ok = false;
        return c;
    };
    SelectRowByKey(g, QStringLiteral("rule1"));
    uitest::DblClickCell(g, PositionOf(g, QStringLiteral("rule1")), 1);
    EXPECT_EQ(edits, 1);

    // A query without a rule set: the message, an empty grid, no commands.
    messages_.clear();
    Click(*f, lost);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("ERROR: No ruleset for query")});
    EXPECT_EQ(f->RuleSetIndex, -1);
    EXPECT_EQ(g.PositionCount(), g.HeaderRows());
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &f->Rules.ruleButt0, &f->Rules.ruleButt3, &f->Rules.ruleBuffButt1, &f->Rules.ruleBuffButt2})
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    uitest::Click(f->Rules.ruleButt0);
    uitest::Click(f->Rules.ruleBuffButt2);
    f->Unload();
}

}  // namespace
