// The group totals and chart pages of the wizard window: what each shows of a stored string,
// what each gesture writes, and what bad strings give.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "platform/uitest/ui_driver.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

namespace {

// Gives each test a new database whose first form has the fields Name, Amount, Hours and Note, the
// middle two numeric. The pages exchange their data through global strings: GroupCalcPars() for
// the group totals, ChartWizard().Pars and FormId for the charts. A test fills these, opens the
// wizard with Wizard(), works on the controls inside the body and reads the strings again
// afterwards.
class WizardPages : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        // Records which pictures are asked for, with the program folder cut off, so a path ends up
        // as icons/charts/0.gif. The lambda captures the fixture, so TearDown has to reset the
        // hook before this object goes away.
        WizardWindowHooks().LoadPicture = [this](const QString& path) {
            pictures << path.mid(Globals().AppPath.size());
            return QImage();
        };
        NewDatabase(QStringLiteral("pages.zym"));
        formID = Model().Forms[0].ID;
        name = Model().Forms[0].Elements[0].ID;
        // The ID is fixed at 17 so that the tables below can name this field in literal strings;
        // Hours and Note take the ID they are given.
        amount = AddField(QStringLiteral("Amount"), 5, 17);
        hours = AddField(QStringLiteral("Hours"), 5);
        note = AddField(QStringLiteral("Note"), 0);
        // As a database read from its file holds it: no spare elements past the count.
        Model().Forms[0].Elements.resize(static_cast<size_t>(Model().Forms[0].ElementCount));
    }
    void TearDown() override
    {
        // The windows are unloaded and pending events run while the picture hook is still in
        // place; only then are the hooks and the interface state reset.
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    // A text field of the first form (ttype 5 a number), with the ID when one is given.
    static int32_t AddField(const QString& fieldName, int type, int32_t id = 0)
    {
        int32_t first = 0;
        FormDef& form = Model().Forms[0];
        // The count is also the index of the next free element, and it is raised only after that
        // element is filled in.
        const int16_t e = form.ElementCount;
        InitFormFields(first, e, 2);
        // Taken after InitFormFields, as a reference into the list would not survive the list
        // growing.
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = fieldName;
        if (id != 0)
            el.ID = id;
        SetPar(el.Params, QStringLiteral("ttype"), QString::number(type));
        ++form.ElementCount;
        return el.ID;
    }
    // Requests the kind and runs body inside its modal show; cancels what body left shown.
    static bool Wizard(int16_t kind, const QString& text1, std::function<void(WizardForm&)> body)
    {
        // Queued before ShowWizard because that call does not return while the window is up. A
        // body that has clicked Finish leaves the window hidden and gets true; one that leaves it
        // open is cancelled here and gets false, so no test can hang on a forgotten window.
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kind, text1, QString());
    }
    // A new window whose first request is over: the sort captions a window starts with make
    // that request flip the first option (see the fresh-window test), the others are blank.
    void FreshWindow()
    {
        ui::UnloadAll();
        uitest::Pump();
        // The empty body makes Wizard() cancel the request. Pars is put back whatever that request
        // did to it.
        const QString pars = ChartWizard().Pars;
        EXPECT_FALSE(Wizard(12, QString(), [](WizardForm&) {}));
        ChartWizard().Pars = pars;
    }
    static QString Entries(ui::ComboBox& combo)
    {
        // Used for failure messages. A list of Amount and a blank entry with the blank one chosen
        // reads "Amount=17|=0 at 1".
        QStringList e;
        for (int i = 0; i < combo.ListCount(); ++i)
            e << combo.List(i) + u'=' + QString::number(combo.ItemData(i));
        return e.join(u'|') + QStringLiteral(" at ") + QString::number(combo.ListIndex());
    }
    static int Chosen(ui::ComboBox& combo)
    {
        // Keeps two cases apart: -1 means that no entry is selected, 0 that the blank entry is,
        // since that one carries 0 as its data.
        return combo.ListIndex() < 0 ? -1 : combo.ItemData(combo.ListIndex());
    }
    static int IndexOf(ui::ComboBox& combo, int data)
    {
        // Gives the first entry with this data, or -1 when the list has none.
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.ItemData(i) == data)
                return i;
        return -1;
    }
    static QString Pars(std::initializer_list<std::pair<const char*, QString>> keys)
    {
        QString s;
        for (const auto& [key, value] : keys)
            SetPar(s, QString::fromLatin1(key), value);
        return s;
    }
    QString Style(std::initializer_list<std::pair<const char*, QString>> keys) const
    {
        QString s;
        // These two keys come first in the string. The group tests compare whole strings, so they
        // also show that keys the page has no control for are left alone.
        SetPar(s, QStringLiteral("ts_form_id"), QString::number(formID));
        SetPar(s, QStringLiteral("ts_sort"), QStringLiteral("x"));
        for (const auto& [key, value] : keys)
            SetPar(s, QString::fromLatin1(key), value);
        return s;
    }
    int32_t formID = 0, name = 0, amount = 0, hours = 0, note = 0;
    // The form's fields and the blank entry.
    static constexpr int kFieldEntries = 5;
    QStringList pictures;
};

// ---- group totals ----

TEST_F(WizardPages, TheGroupTotalsShowTheStoredRowsAndWriteNothing)
{
    // A key is built from the level, a letter and the row: ts_grcalc3f2 is the field of row 2 on
    // level 3, with o for the operation and t for the title. In the first case row 2 therefore
    // shows field 17, operation 4 and Total, while row 0 has no keys and stays unselected.
    const struct {
        const char* name;
        QString pars;
        const char* level;
        // Fields are given by ID and operations by list index. An absent or non-numeric operation
        // gives index 0, but a number outside 0 to 4, such as 7 or -1, selects nothing. A missing
        // or deleted field also gives -1.
        int field0, op0, field2, op2;
        const char* title2;
        // Only a stored 1 ticks the box; 2 and yes leave it clear.
        int check;
        // The box is hidden on level 5 and for the query results at 77, yet it still takes its
        // stored value.
        bool checkShown;
        // Without a usable form the field lists hold just the blank entry, which is why two cases
        // expect 1. The titles do not depend on the form and still show.
        int fieldEntries;
    } cases[] = {
        {"a stored row on level 3",
         Style({{"ts_grcalc3f2", "17"},
                {"ts_grcalc3o2", "4"},
                {"ts_grcalc3t2", "Total"},
                {"ts_gr_no_footer3", "1"}}),
         "3", -1, 0, 17, 4, "Total", ui::vbChecked, true, kFieldEntries},
        {"other levels' keys are not read", Style({{"ts_grcalc2f2", "17"}, {"ts_gr_no_footer2", "1"}}), "3",
         -1, 0, -1, 0, "", ui::vbUnchecked, true, kFieldEntries},
        {"operations outside the list select none", Style({{"ts_grcalc0o0", "7"}, {"ts_grcalc0o2", "-1"}}),
         "0", -1, -1, -1, -1, "", ui::vbUnchecked, true, kFieldEntries},
        {"a non-numeric operation and switch", Style({{"ts_grcalc1o0", "abc"}, {"ts_gr_no_footer1", "yes"}}),
         "1", -1, 0, -1, 0, "", ui::vbUnchecked, true, kFieldEntries},
        {"a footer switch of 2", Style({{"ts_gr_no_footer0", "2"}}), "0", -1, 0, -1, 0, "", ui::vbUnchecked,
         true, kFieldEntries},
        {"a deleted field", Style({{"ts_grcalc1f0", "99999"}, {"ts_grcalc1f2", "17"}}), "1", -1, 0, 17, 0, "",
         ui::vbUnchecked, true, kFieldEntries},
        {"level 5", Style({{"ts_gr_no_footer5", "1"}, {"ts_grcalc5f0", "17"}}), "5", 17, 0, -1, 0, "",
         ui::vbChecked, false, kFieldEntries},
        {"the query results' totals", Style({{"ts_gr_no_footer77", "1"}, {"ts_grcalc77t2", "Sum:"}}), "77",
         -1, 0, -1, 0, "Sum:", ui::vbChecked, false, kFieldEntries},
        {"a form that is not there", Pars({{"ts_form_id", "4242"}, {"ts_grcalc0f0", "17"}}), "0", -1, 0, -1,
         0, "", ui::vbUnchecked, true, 1},
        {"no form at all", Pars({{"ts_grcalc0t2", "Sum"}}), "0", -1, 0, -1, 0, "Sum", ui::vbUnchecked, true,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupCalcPars() = c.pars;
        EXPECT_TRUE(Wizard(15, QString::fromLatin1(c.level), [&](WizardForm& w) {
            EXPECT_TRUE(w.GroupFrame.Visible());
            EXPECT_EQ(w.Caption(), GetText(1910, 15));
            // This kind has a single page, so there is nothing to go on to and it can be finished
            // straight away.
            EXPECT_FALSE(w.NextButt.Enabled());
            EXPECT_TRUE(w.FinButt.Enabled());
            GroupTotalsControls& g = w.Group;
            EXPECT_EQ(g.GroupFieldCombo(0).ListCount(), c.fieldEntries);
            EXPECT_EQ(g.GroupFieldCombo(0).ItemData(g.GroupFieldCombo(0).ListCount() - 1), 0)
                << "the blank last";
            EXPECT_EQ(Chosen(g.GroupFieldCombo(0)), c.field0) << Entries(g.GroupFieldCombo(0)).toStdString();
            EXPECT_EQ(g.GroupOpCombo(0).ListIndex(), c.op0);
            EXPECT_EQ(Chosen(g.GroupFieldCombo(2)), c.field2);
            EXPECT_EQ(g.GroupOpCombo(2).ListIndex(), c.op2);
            EXPECT_EQ(g.GroupOpCombo(2).ListCount(), 5);
            EXPECT_EQ(g.GroupTitleText(2).Text(), QString::fromLatin1(c.title2));
            EXPECT_EQ(g.GroupCheck.Value(), c.check);
            EXPECT_EQ(g.GroupCheck.Visible(), c.checkShown);
            uitest::Click(w.FinButt);
        }));
        // Compared after Finish, so even values the page could not show, such as operation 7 or
        // field 99999, must survive unchanged.
        EXPECT_EQ(GroupCalcPars(), c.pars) << "showing wrote nothing";
    }
}

TEST_F(WizardPages, EachGroupGestureWritesItsKeyAtOnceAndNothingElse)
{
    // Operation 9 is outside the list and belongs to row 2, whose field is changed below. The
    // check at the end shows that picking a field does not also rewrite the operation.
    const QString before = Style({{"ts_grcalc3o2", "9"}, {"ts_grcalc3t2", "Old"}, {"ts_grcalc3f0", "17"}});
    GroupCalcPars() = before;
    QString afterField, afterBlank;
    EXPECT_TRUE(Wizard(15, QStringLiteral("3"), [&](WizardForm& w) {
        GroupTotalsControls& g = w.Group;
        uitest::ChooseItem(g.GroupFieldCombo(2), IndexOf(g.GroupFieldCombo(2), 17));
        // Read while the window is still open, which proves that the key is written by the gesture
        // and not by Finish.
        afterField = GroupCalcPars();
        // The blank item ends row 0 and keeps its title and operation.
        uitest::ChooseItem(g.GroupFieldCombo(0), g.GroupFieldCombo(0).ListCount() - 1);
        afterBlank = GroupCalcPars();
        uitest::ChooseItem(g.GroupOpCombo(1), 3);
        g.GroupTitleText(1).SetText(QString());
        uitest::Type(g.GroupTitleText(1), QStringLiteral("Sum; of it"));
        uitest::Click(g.GroupCheck);
        uitest::Capture(w, QStringLiteral("wizard_group_totals_page"));
        uitest::Click(w.FinButt);
    }));
    // Built with the same SetPar calls in the order of the gestures, because the strings are
    // compared whole and the order of newly added keys counts.
    QString expected = before;
    SetPar(expected, QStringLiteral("ts_grcalc3f2"), QStringLiteral("17"));
    EXPECT_EQ(afterField, expected);
    // Choosing the blank entry stores 0 and does not remove the key.
    SetPar(expected, QStringLiteral("ts_grcalc3f0"), QStringLiteral("0"));
    EXPECT_EQ(afterBlank, expected);
    SetPar(expected, QStringLiteral("ts_grcalc3o1"), QStringLiteral("3"));
    SetPar(expected, QStringLiteral("ts_grcalc3t1"), QStringLiteral("Sum; of it"));
    SetPar(expected, QStringLiteral("ts_gr_no_footer3"), QStringLiteral("1"));
    EXPECT_EQ(GroupCalcPars(), expected);
    // The operation 9 that the list cannot show stays until the user picks one.
    EXPECT_EQ(GetPar(GroupCalcPars(), QStringLiteral("ts_grcalc3o2")), QStringLiteral("9"));
    EXPECT_EQ(GetPar(GroupCalcPars(), QStringLiteral("ts_grcalc3t1")), QStringLiteral("Sum; of it"));

    // A cancel after edits tells the caller to keep its own string.
    EXPECT_FALSE(Wizard(15, QStringLiteral("3"), [](WizardForm& w) {
        uitest::ChooseItem(w.Group.GroupOpCombo(2), 1);
        // The global string already holds the edit when the window is cancelled, so a caller has
        // to go by the false result and not by the string.
        EXPECT_EQ(GetPar(GroupCalcPars(), QStringLiteral("ts_grcalc3o2")), QStringLiteral("1"));
    }));
}

// ---- charts ----

TEST_F(WizardPages, ANewChartOnAnEmptyStringInAFreshWindowFlipsTheFirstSortOption)
{
    ChartWizard().FormId = QString::number(formID);
    ChartWizard().Pars = Pars({{"stale", "1"}});
    EXPECT_TRUE(Wizard(12, QString(), [&](WizardForm& w) {
        // A new chart (kind 12) opens on the type page and cannot be finished there; Next leads to
        // the data page, where Finish becomes available. Kind 11 edits a stored chart and opens on
        // the data page directly.
        EXPECT_TRUE(w.ChartFrame1.Visible());
        EXPECT_FALSE(w.ChartFrame0.Visible());
        EXPECT_FALSE(w.GetHelpButt.Visible());
        EXPECT_TRUE(w.NextButt.Enabled());
        EXPECT_FALSE(w.FinButt.Enabled());
        EXPECT_EQ(w.StepLab.Caption(), StepOfText(0, 2));
        EXPECT_TRUE(w.Chart.ChartTypeOpt(0).Value());
        uitest::Capture(w, QStringLiteral("wizard_chart_type_page"));
        uitest::Click(w.NextButt);
        EXPECT_TRUE(w.ChartFrame0.Visible());
        EXPECT_TRUE(w.FinButt.Enabled());
        ChartControls& c = w.Chart;
        EXPECT_EQ(Chosen(c.chartFormCombo), formID);
        EXPECT_EQ(Chosen(c.chartArgCombo), c.chartArgCombo.ItemData(0));
        // The numeric fields, then the count; the further lists end on an empty entry.
        EXPECT_EQ(c.ChartValCombo(0).ListCount(), 3);
        // The lists for series 1 to 3 may stay empty, so they have one entry more than the list
        // for series 0.
        EXPECT_EQ(c.ChartValCombo(1).ListCount(), 4);
        EXPECT_EQ(c.ChartValCombo(0).List(0), QStringLiteral("Amount"));
        EXPECT_EQ(c.ChartValCombo(0).List(2), GetText(1875, 2));
        EXPECT_TRUE(c.ChartSortOpt(0).Value());
        EXPECT_EQ(c.ChartSortOpt(0).Caption(), QStringLiteral("Z-A"));
        for (int k = 1; k < 5; ++k)
            EXPECT_EQ(c.ChartSortOpt(k).Caption(), QString()) << k;
        // Option 0 sorts by the argument and option k + 1 by series k. Series 0 is always set and
        // shows option 1; series 1 is blank here, so option 2 is hidden.
        EXPECT_TRUE(c.ChartSortOpt(1).Visible());
        EXPECT_FALSE(c.ChartSortOpt(2).Visible());
        uitest::Capture(w, QStringLiteral("wizard_chart_data_page"));
        uitest::Click(w.FinButt);
    }));
    const QString& p = ChartWizard().Pars;
    EXPECT_EQ(GetPar(p, QStringLiteral("stale")), QString()) << "a new chart starts empty";
    // 777 is the data of the entry that counts the records. It is the default for series 0 even
    // though numeric fields are listed before it, while blank further series are stored as 0.
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_val0")), QStringLiteral("777"));
    for (const char* key : {"chart_val1", "chart_val2", "chart_val3"})
        EXPECT_EQ(GetPar(p, QString::fromLatin1(key)), QStringLiteral("0")) << key;
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_arg")), QString::number(name));
    // The stored number is the option index less one: option 0, the argument, gives -1 and option
    // 1, the first series, gives 0.
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_sort")), QStringLiteral("-1"));
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_sort_za")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_type")), QStringLiteral("bar"));
    EXPECT_EQ(GetPar(p, QStringLiteral("chart_bar_orient")), QStringLiteral("0"));
    // The whole filtered list is compared, so the picture of the default type must have been asked
    // for exactly once.
    EXPECT_EQ(pictures.filter(QStringLiteral("charts")), QStringList{QStringLiteral("icons/charts/0.gif")});

    // Again in the same window: no flip, the sort keys stay absent and option 1 is chosen.
    EXPECT_TRUE(Wizard(12, QString(), [](WizardForm& w) {
        EXPECT_TRUE(w.Chart.ChartSortOpt(1).Value());
        EXPECT_EQ(w.Chart.ChartSortOpt(1).Caption(), QStringLiteral("A-Z"));
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
    }));
    EXPECT_EQ(GetPar(ChartWizard().Pars, QStringLiteral("chart_val0")), QStringLiteral("777"));
    // The search is for a piece of text, so it rules out chart_sort_za as well.
    EXPECT_FALSE(ChartWizard().Pars.contains(QStringLiteral("chart_sort")));
}

TEST_F(WizardPages, TheChartTypesWriteTheirKeysAndAPieShowsOneList)
{
    ChartWizard().FormId = QString::number(formID);
    // Options 0 and 1 are both bars and differ only in the orientation key; line and pie write 0
    // there. Option 0 comes last because it is already chosen when the page opens, so a click on
    // it first would change nothing.
    const struct {
        int option;
        const char* type;
        const char* orient;
        bool furtherLists;
    } cases[] = {
        {1, "bar", "1", true}, {2, "line", "0", true}, {3, "pie", "0", false}, {0, "bar", "0", true}};
    EXPECT_TRUE(Wizard(12, QString(), [&](WizardForm& w) {
        uitest::Click(w.NextButt);
        // Entry 0 is Amount. Giving series 1 a value before going back to the type page is what
        // lets the loop see whether a pie drops it.
        uitest::ChooseItem(w.Chart.ChartValCombo(1), 0);
        uitest::Click(w.BackButt);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type);
            uitest::Click(w.Chart.ChartTypeOpt(c.option));
            // ChartParSS() is the string the open window works on; ChartWizard().Pars is looked at
            // after the window has closed.
            EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_type")), QString::fromLatin1(c.type));
            EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_bar_orient")),
                      QString::fromLatin1(c.orient));
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(w.Chart.ChartValCombo(i).Visible(), c.furtherLists) << i;
            // The pie keeps the keys of the lists it hides.
            EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_val1")), QString::number(amount));
            if (c.option == 3)
                uitest::Capture(w, QStringLiteral("wizard_chart_type_pie"));
        }
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
    }));
    // The last four pictures follow the order of the clicks, 1, 2, 3 and 0. Earlier entries come
    // from opening the page and are left out.
    EXPECT_EQ(pictures.mid(pictures.size() - 4),
              (QStringList{QStringLiteral("icons/charts/1.gif"), QStringLiteral("icons/charts/2.gif"),
                           QStringLiteral("icons/charts/3.gif"), QStringLiteral("icons/charts/0.gif")}));
}

TEST_F(WizardPages, TheSortOptionsFlipAndAClearedSeriesSortsByTheArgument)
{
    ChartWizard().FormId = QString::number(formID);
    // Without this the first request of the window would flip option 0 and spoil the starting
    // state set on the next line. Pars is filled afterwards so that the request under test is the
    // one that reads it.
    FreshWindow();
    ChartWizard().Pars = Pars({{"chart_sort", "0"}, {"chart_val0", QString::number(amount)}});
    EXPECT_TRUE(Wizard(11, QString(), [&](WizardForm& w) {
        ChartControls& c = w.Chart;
        ASSERT_TRUE(c.ChartSortOpt(1).Value());
        QStringList seen;
        for (int n = 0; n < 3; ++n) {
            // Clicking the option that is already chosen turns its direction round. Each entry
            // joins the caption and the stored flag, so Z-A1 shows that the two changed together.
            uitest::Click(c.ChartSortOpt(1));
            seen << c.ChartSortOpt(1).Caption() + GetPar(w.ChartParSS(), QStringLiteral("chart_sort_za"));
        }
        EXPECT_EQ(seen,
                  (QStringList{QStringLiteral("Z-A1"), QStringLiteral("A-Z0"), QStringLiteral("Z-A1")}));
        EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_sort")), QStringLiteral("0"));
        // Series 1 chosen and sorted by (a blank option gives A-Z first), then cleared.
        uitest::ChooseItem(c.ChartValCombo(1), IndexOf(c.ChartValCombo(1), hours));
        // Picking Hours for series 1 is what brings up its sort option; the click below depends on
        // it, hence the fatal check.
        ASSERT_TRUE(c.ChartSortOpt(2).Visible());
        uitest::Click(c.ChartSortOpt(2));
        EXPECT_EQ(c.ChartSortOpt(2).Caption(), QStringLiteral("A-Z"));
        EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_sort")), QStringLiteral("1"));
        // The last entry is the blank one. Clearing the series hides the option the chart was
        // sorted by, so the sort falls back to the argument: chart_sort goes from 1 to -1, and the
        // direction starts again at A-Z with a flag of 0.
        uitest::ChooseItem(c.ChartValCombo(1), c.ChartValCombo(1).ListCount() - 1);
        EXPECT_FALSE(c.ChartSortOpt(2).Visible());
        EXPECT_EQ(c.ChartSortOpt(0).Caption(), QStringLiteral("A-Z"));
        EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_sort")), QStringLiteral("-1"));
        EXPECT_EQ(GetPar(w.ChartParSS(), QStringLiteral("chart_sort_za")), QStringLiteral("0"));
        uitest::Click(w.FinButt);
    }));
}

TEST_F(WizardPages, AChartKeepsItsTypeAndShowsItsStoredSeries)
{
    ChartWizard().FormId = QString::number(formID);
    const QString a = QString::number(amount), h = QString::number(hours);
    const struct {
        const char* name;
        QString pars;
        // The expected selections are given by item data: a field ID, 777 for the count of records
        // or 0 for the blank entry. An argument that cannot be found falls back to the first
        // field, series 0 to the count and a further series to blank.
        int arg;
        int val0, val1, val2;
        bool furtherLists;
        // A stored sort of 1 selects option 2. The values 9 and zz match no option and give option
        // 1 with A-Z.
        int sortOption;
        const char* sortCaption;
    } cases[] = {
        {"a line with series 2",
         Pars({{"chart_type", "line"},
               {"chart_arg", QString::number(note)},
               {"chart_val0", a},
               {"chart_val2", h},
               {"chart_sort", "1"},
               {"chart_sort_za", "1"},
               {"other", "x"}}),
         note, amount, 0, hours, true, 2, "Z-A"},
        {"a pie",
         Pars({{"chart_type", "pie"}, {"chart_bar_orient", "0"}, {"chart_val0", h}, {"chart_val1", a}}), name,
         hours, amount, 0, false, 1, "A-Z"},
        {"a series counting the records", Pars({{"chart_val0", a}, {"chart_val1", "777"}}), name, amount, 777,
         0, true, 1, "A-Z"},
        {"deleted fields and a sort that is no option",
         Pars({{"chart_arg", "99999"},
               {"chart_val0", "99998"},
               {"chart_val1", "99997"},
               {"chart_sort", "9"},
               {"chart_sort_za", "q"}}),
         name, 777, 0, 0, true, 1, "A-Z"},
        {"non-numeric keys",
         Pars({{"chart_arg", "abc"}, {"chart_val0", "x"}, {"chart_val3", "-5"}, {"chart_sort", "zz"}}), name,
         777, 0, 0, true, 1, "A-Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a window whose first request is over, or the flip made by that request
        // would write sort keys the stored string never had.
        FreshWindow();
        ChartWizard().Pars = c.pars;
        QString edited;
        EXPECT_TRUE(Wizard(11, QString(), [&](WizardForm& w) {
            ChartControls& ch = w.Chart;
            EXPECT_TRUE(w.ChartFrame0.Visible());
            EXPECT_TRUE(w.GetHelpButt.Visible());
            EXPECT_TRUE(w.FinButt.Enabled());
            EXPECT_EQ(Chosen(ch.chartArgCombo), c.arg);
            EXPECT_EQ(Chosen(ch.ChartValCombo(0)), c.val0);
            EXPECT_EQ(Chosen(ch.ChartValCombo(1)), c.val1);
            EXPECT_EQ(Chosen(ch.ChartValCombo(2)), c.val2);
            // Series 2 has option 3, which is shown only when the series holds a field or the
            // count.
            EXPECT_EQ(ch.ChartSortOpt(3).Visible(), c.val2 > 0);
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(ch.ChartValCombo(i).Visible(), c.furtherLists) << i;
            EXPECT_TRUE(ch.ChartSortOpt(c.sortOption).Value());
            EXPECT_EQ(ch.ChartSortOpt(c.sortOption).Caption(), QString::fromLatin1(c.sortCaption));
            if (c.val2 > 0)
                uitest::Capture(w, QStringLiteral("wizard_chart_edit_page"));
            uitest::Click(w.FinButt);
        }));
        edited = ChartWizard().Pars;
        // The type is kept; the keys the page shows are written as shown, the others stay.
        EXPECT_EQ(GetPar(edited, QStringLiteral("chart_type")), GetPar(c.pars, QStringLiteral("chart_type")));
        EXPECT_EQ(GetPar(edited, QStringLiteral("chart_bar_orient")),
                  GetPar(c.pars, QStringLiteral("chart_bar_orient")));
        // The fallback shown for a bad sort is not written back: 9 and q are still in the string
        // after Finish, because no sort option was clicked.
        EXPECT_EQ(GetPar(edited, QStringLiteral("chart_sort")), GetPar(c.pars, QStringLiteral("chart_sort")));
        EXPECT_EQ(GetPar(edited, QStringLiteral("chart_sort_za")),
                  GetPar(c.pars, QStringLiteral("chart_sort_za")));
        EXPECT_EQ(GetPar(edited, QStringLiteral("other")), GetPar(c.pars, QStringLiteral("other")));
        // Here the fallback does replace the stored value. For the deleted fields, 99999 becomes
        // the ID of Name and 99997 becomes 0.
        EXPECT_EQ(GetParLong(edited, QStringLiteral("chart_arg")), c.arg);
        EXPECT_EQ(GetParLong(edited, QStringLiteral("chart_val1")), c.val1);
    }
}

TEST_F(WizardPages, AChartOfAFormThatIsNotThereOrACancelLeavesTheStringAsItWas)
{
    const QString stored =
        Pars({{"chart_type", "pie"}, {"chart_arg", "5"}, {"chart_val0", "6"}, {"other", "x"}});
    ChartWizard().Pars = stored;
    ChartWizard().FormId = QStringLiteral("4242");
    // Finish still reports true for a form that cannot be found, but it writes nothing: the
    // argument 5 and series 6 stay as they are instead of turning into fallbacks.
    EXPECT_TRUE(Wizard(11, QString(), [](WizardForm& w) {
        EXPECT_EQ(w.Chart.chartFormCombo.ListIndex(), -1);
        uitest::Click(w.FinButt);
    }));
    EXPECT_EQ(ChartWizard().Pars, stored);
    ChartWizard().FormId = QString::number(formID);
    // The body changes series 0 and leaves the window open, so Wizard() cancels it. The edit was
    // made in the window's own string and never reaches Pars.
    EXPECT_FALSE(Wizard(11, QString(), [&](WizardForm& w) {
        uitest::ChooseItem(w.Chart.ChartValCombo(0), IndexOf(w.Chart.ChartValCombo(0), hours));
    }));
    EXPECT_EQ(ChartWizard().Pars, stored);
    // A new chart starts from an empty string, but that only reaches Pars on Finish; cancelling
    // keeps the stored chart.
    EXPECT_FALSE(Wizard(12, QString(), [](WizardForm&) {}));
    EXPECT_EQ(ChartWizard().Pars, stored);
}

TEST_F(WizardPages, TheKindsAreBuilt)
{
    // These are the three kinds opened by the tests above: 11 edits a chart, 12 makes a new one
    // and 15 shows the group totals.
    for (int16_t kind : {int16_t(11), int16_t(12), int16_t(15)})
        EXPECT_TRUE(WizardKindBuilt(kind)) << kind;
}

}  // namespace
