// The query wizard: the keys each way of showing results writes, the name it proposes and
// keeps as typed, and its page as the user fills it in.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/dialogs/wizard/wizard_query.h"

namespace {

class QueryWizard : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        NewDatabase(QStringLiteral("queries.zym"));
        formID = Model().Forms[0].ID;
        ResetWizardWindowHooks();
        WizardWindowHooks().LoadPicture = [this](const QString& path) {
            pictures << path;
            return QImage();
        };
    }
    void TearDown() override
    {
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    // A table style of the form with a column width and a colour rule key.
    void AddStyleOfForm(const QString& width, int32_t form)
    {
        DatabaseDef& db = Model().DatabaseNow;
        QString style;
        SetPar(style, QStringLiteral("ts_id"), QString::number(3000 + db.TableStyleCount));
        SetPar(style, QStringLiteral("ts_form_id"), QString::number(form));
        SetPar(style, QStringLiteral("ts_colw0"), width);
        SetPar(style, QStringLiteral("cr_n"), QStringLiteral("1"));
        if (static_cast<size_t>(db.TableStyleCount) >= db.TableStyles.size())
            db.TableStyles.resize(db.TableStyleCount + 1);
        db.TableStyles[static_cast<size_t>(db.TableStyleCount++)] = style;
    }
    // The parameter string of a default query of the form, made as the next query would be.
    QString PlainQuery()
    {
        DatabaseDef scratch = Model().DatabaseNow;
        int16_t slot = scratch.QueryCount;
        CreateDefaultQuery(scratch, slot, formID);
        return scratch.Queries[static_cast<size_t>(slot)].Params;
    }
    // The keys of the query's parameter string that the plain default query does not have.
    static QStringList AddedKeys(const QueryDef& q, const QString& plain)
    {
        QStringList names, values, added;
        int n = 0;
        SplitPars(q.Params, names, values, n);
        for (int i = 0; i < n; ++i)
            if (GetPar(plain, names[i]) != values[i])
                added << names[i] + QLatin1Char('=') + values[i];
        added.sort();
        return added;
    }
    // Requests the wizard and runs body inside its modal show; cancels what body left shown.
    bool Wizard(std::function<void(WizardForm&)> body)
    {
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kWizardQuery, QString(), QString());
    }

    int32_t formID = 0;
    QStringList pictures;
};

TEST_F(QueryWizard, EachWayWritesItsKeysAndNothingElse)
{
    const struct {
        int way;
        int styles;  // table styles of the form
        QStringList added;
    } cases[] = {
        {kQueryWayResultList, 0, {QStringLiteral("refresh_show=1"), QStringLiteral("wndtype=1")}},
        // A later style's keys overwrite an earlier one's.
        {kQueryWayResultList,
         2,
         {QStringLiteral("cr_n=1"), QStringLiteral("refresh_show=1"), QStringLiteral("ts_colw0=1201"),
          QStringLiteral("wndtype=1")}},
        {kQueryWayMainList, 2, {QStringLiteral("refresh_show=1")}},
        {kQueryWayNoWindow,
         0,
         {QStringLiteral("nomenu=1"), QStringLiteral("norecwarn=1"), QStringLiteral("nownd=1"),
          QStringLiteral("refresh_show=1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        DatabaseDef& db = Model().DatabaseNow;
        const DatabaseDef before = db;
        // A style of another form is never copied.
        AddStyleOfForm(QStringLiteral("999"), formID + 1000);
        for (int s = 0; s < c.styles; ++s)
            AddStyleOfForm(QString::number(1200 + s), formID);
        const int16_t count = db.QueryCount;
        const QString plain = PlainQuery();
        const int16_t slot = AddWizardQuery(db, formID, QStringLiteral("Q"), c.way);
        EXPECT_EQ(slot, count);
        EXPECT_EQ(db.QueryCount, count + 1);
        const QueryDef& q = db.Queries[static_cast<size_t>(slot)];
        EXPECT_EQ(q.FormID, formID);
        EXPECT_EQ(AddedKeys(q, plain), c.added);
        db = before;
    }
}

TEST_F(QueryWizard, TheNameIsProposedFromTheCountBeforeAndKeptAsTyped)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.QueryCount = 0;
    EXPECT_EQ(ProposedQueryName(db), GetText(12, 3) + QStringLiteral(" 0"));
    for (const QString& name : {QString(), QStringLiteral("  padded  "), QStringLiteral("<b>&'\"")}) {
        const int16_t slot = AddWizardQuery(db, formID, name, kQueryWayMainList);
        EXPECT_EQ(db.Queries[static_cast<size_t>(slot)].Name, name);
    }
    EXPECT_EQ(ProposedQueryName(db), GetText(12, 3) + QStringLiteral(" 3"));
}

TEST_F(QueryWizard, ThePageMakesTheQueryTheUserFilledIn)
{
    const int16_t count = Model().DatabaseNow.QueryCount;
    bool seen = false;
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        seen = true;
        EXPECT_TRUE(w.QueryFrame.Visible());
        EXPECT_EQ(w.Caption(), GetText(1910, kWizardQuery));
        EXPECT_FALSE(w.NextButt.Enabled());
        EXPECT_FALSE(w.BackButt.Enabled());
        EXPECT_TRUE(w.FinButt.Enabled());
        EXPECT_EQ(w.qText0.Text(), GetText(12, 3) + QLatin1Char(' ') + QString::number(count));
        ASSERT_GE(w.qCombo0.ListIndex(), 0);
        EXPECT_EQ(w.qCombo0.ItemData(w.qCombo0.ListIndex()), formID);
        ASSERT_EQ(w.qCombo1.ListCount(), 3);
        EXPECT_EQ(w.qCombo1.ListIndex(), 0);
        EXPECT_EQ(w.qLab0.Caption(), GetText(3020, 1));
        uitest::Capture(w, QStringLiteral("query_wizard_page"));
        // Only the way's list changes the picture.
        pictures.clear();
        uitest::ChooseItem(w.qCombo0, w.qCombo0.ListIndex());
        EXPECT_TRUE(pictures.isEmpty());
        uitest::ChooseItem(w.qCombo1, 2);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_TRUE(pictures[0].endsWith(QStringLiteral("icons/q2.gif"))) << pictures[0].toStdString();
        uitest::Focus(w.qText0);
        uitest::PressKey(w.qText0, 'A', 2);  // Ctrl+A
        uitest::Type(w.qText0, QStringLiteral("For scripts"));
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    }));
    ASSERT_TRUE(seen);
    const DatabaseDef& db = Model().DatabaseNow;
    ASSERT_EQ(db.QueryCount, count + 1);
    const QueryDef& q = db.Queries[static_cast<size_t>(count)];
    EXPECT_EQ(q.Name, QStringLiteral("For scripts"));
    EXPECT_EQ(GetPar(q.Params, QStringLiteral("nomenu")), QStringLiteral("1"));
}

TEST_F(QueryWizard, CancelAndTheCloseBoxLeaveTheQueriesAsTheyWere)
{
    const int16_t count = Model().DatabaseNow.QueryCount;
    EXPECT_FALSE(Wizard([](WizardForm& w) { uitest::Click(w.CancelButt); }));
    EXPECT_FALSE(Wizard([](WizardForm& w) { uitest::CloseBox(w); }));
    EXPECT_EQ(Model().DatabaseNow.QueryCount, count);
    // A second request after a cancel starts afresh.
    EXPECT_TRUE(Wizard([](WizardForm& w) {
        EXPECT_TRUE(w.CancelButt.Tag().isEmpty());
        uitest::Click(w.FinButt);
    }));
    EXPECT_EQ(Model().DatabaseNow.QueryCount, count + 1);
}

}  // namespace
