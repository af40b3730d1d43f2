// The small pages of the properties dialog over a small database: value formats, colour
// rules, the file set, a user function's signature, the image field, a sheet and the record
// input dialog's settings, each with OK, Cancel and damaged stored values.
#include "record_db_window_fixture.h"
#include "prepared_options.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "actions/action_context.h"
#include "data/data_hooks.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_lookups.h"
#include "platform/ui/dialogs.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_services.h"

namespace {

// Expected captions and messages are looked up by group and item number, so the tests compare with
// the text table and not with a fixed wording.
QString T(int g, int i)
{
    return GetText(g, i);
}

// Gives the page tests a model with two record types, 7 and 9, each with the fields 1 "Name" and 2
// "Town" and two sheets. A page is reached in two ways: Prepared hands back a loaded form that the
// test works on directly, while OnShown queues the actions for a dialog opened by a launcher that
// returns after OK or Cancel.
class OptionsPagesTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        for (int i = 0; i < 2; ++i) {
            FormDef& form = m.Forms[i];
            // The IDs become 7 and 9 for the indexes 0 and 1. Because the two ranges do not
            // overlap, code that passes an index where an ID is expected, or the reverse, gives a
            // visibly different result.
            form.ID = 7 + 2 * i;
            form.Name = QStringLiteral("Form %1").arg(form.ID);
            form.ElementCount = 2;
            form.Elements.resize(2);
            form.Elements[0].ID = 1;
            form.Elements[0].Kind = 2;
            form.Elements[0].Name = QStringLiteral("Name");
            form.Elements[1].ID = 2;
            form.Elements[1].Kind = 2;
            form.Elements[1].Name = QStringLiteral("Town");
            form.SheetCount = 2;
            form.Sheets.resize(2);
            form.Sheets[0].Name = QStringLiteral("Sheet A");
            form.Sheets[1].Name = QStringLiteral("Sheet B");
        }
        // With type 9 hidden, type 7 is the one left to offer, so pages that need a record type
        // settle on it without opening a chooser. A test that wants the chooser sets this back to
        // 0.
        m.Forms[1].Hidden = 1;
        m.RecordNow.ID = -1;
    }
    // The answerers and hooks are shared by the whole program and may hold callbacks that refer to
    // the fixture or to a test's local variables. They are dropped here, before the base class
    // tears down, so that no later test runs into them.
    void TearDown() override
    {
        ui::SetColorDialogAnswerer({});
        ResetInputAnswerer();
        ResetDataHooks();
        RecordDbWindowTest::TearDown();
    }

    // The dialog shown now, or nullptr.
    static OptionsForm* Shown()
    {
        const auto& shown = ShownOptionsForms();
        return shown.empty() ? nullptr : shown.back();
    }
    // Runs what on the dialog once it is shown, then presses OK or Cancel.
    static void OnShown(std::function<void(OptionsForm&)> what, bool ok)
    {
        // The callback is queued, so OnShown has to be called before the launcher that opens the
        // dialog, whose own event loop then runs it. It captures by value because OnShown has long
        // returned by that time.
        uitest::Later([what, ok] {
            // A failed ASSERT leaves just this callback and not the test; the null check still has
            // to come first because the lines below use the form.
            OptionsForm* f = Shown();
            ASSERT_NE(f, nullptr);
            if (what)
                what(*f);
            // The button press ends the dialog and lets the waiting launcher return its result to
            // the test.
            uitest::Click(ok ? f->OkButt : f->CancelButt);
        });
    }
    // The before callback fills in what the page reads while loading, such as FormatKind or
    // ColRulePars; setting those afterwards would come too late for the tabs and rows. The test
    // that receives the form has to call Unload on it.
    static OptionsForm* Prepared(int16_t mode, const std::function<void(OptionsForm&)>& before = {})
    {
        return PreparedOptions(mode, before);
    }
    // Tab numbers start at 1, and 0 means that no tab is selected. That case gives an empty
    // string, which is what a format kind without tabs is expected to show.
    static QString SelectedKey(const OptionsForm& f)
    {
        return f.MainTab.SelectedItem() > 0 ? f.MainTab.Key(f.MainTab.SelectedItem()) : QString();
    }
};

// ---------------------------------------------------------------- value formats

TEST_F(OptionsPagesTest, ValueFormatTabsAndTheStartingTab)
{
    // The kind goes into FormatKind and the format into the frame's tag. The expected results are
    // the tab keys in order, joined by blanks, and the key of the tab selected at the start.
    struct Case {
        int16_t kind;
        const char* format;
        const char* tabs;
        const char* start;
    };
    // Kind 1 offers the six tabs and picks the first one shown from the beginning of the format:
    // "date" leads to form1 and "bool" to form3, while an unknown beginning such as "numb" falls
    // back to form0. Kind 2 has the same tabs but ignores the beginning. Kinds 3 to 5 have a
    // single tab, and kind 9 has none.
    const Case cases[] = {
        {1, "date dd.mm.yyyy", "form0 form1 form2 form3 form4 form5", "form1"},
        {1, "bool Yes/No", "form0 form1 form2 form3 form4 form5", "form3"},
        {1, "text UCASE", "form0 form1 form2 form3 form4 form5", "form4"},
        {1, "numb 0.00", "form0 form1 form2 form3 form4 form5", "form0"},  // only the six beginnings
        {1, "", "form0 form1 form2 form3 form4 form5", "form0"},
        {2, "date dd.mm.yyyy", "form0 form1 form2 form3 form4 form5", "form0"},  // number field: first tab
        {3, "math 0", "form1", "form1"},
        {4, "", "form2", "form2"},
        {5, "", "form3", "form3"},
        {9, "", "", ""},
    };
    for (const Case& c : cases) {
        // The format travels in the tag of the frame, so it must be there before the page loads
        // and builds its example list from it.
        OptionsForm* f = Prepared(5, [&c](OptionsForm& d) {
            d.FormatKind = c.kind;
            d.Pages().FormatFrame.SetTag(QString::fromLatin1(c.format));
        });
        QStringList keys;
        for (int i = 1; i <= f->MainTab.Count(); ++i)
            keys << f->MainTab.Key(i);
        EXPECT_EQ(keys.join(QLatin1Char(' ')), QString::fromLatin1(c.tabs)) << c.kind << c.format;
        EXPECT_EQ(SelectedKey(*f), QString::fromLatin1(c.start)) << c.kind << c.format;
        // Kind 9 ends here: without a tab there is no format page whose controls could be checked.
        // The form still has to be unloaded before the next case.
        if (keys.isEmpty()) {
            f->Unload();
            continue;
        }
        OptionsPages& p = f->Pages();
        EXPECT_TRUE(p.FormatFrame.Visible());
        // Entry 0 is no format, entry 1 the format as given, selected.
        EXPECT_EQ(p.FormatExList.ListIndex(), 1);
        EXPECT_EQ(p.FormatText.Text(), QString::fromLatin1(c.format));
        // The test value is filled in for an empty format too, so the sample has something to work
        // on from the start.
        EXPECT_FALSE(p.FTestText.Text().isEmpty());
        f->Unload();
    }
}

// The sample is the test value passed through the current format. 12345.6789 gives 12345.7 with
// one decimal, 12345.68 with two and 12345.679 with three. The test changes the format by list
// entry and by typing, then changes the value itself, and expects the sample to follow each time.
TEST_F(OptionsPagesTest, TheSampleFollowsTheFormatAndTheListEntries)
{
    OptionsForm* f = Prepared(5, [](OptionsForm& d) {
        d.FormatKind = 2;
        d.Pages().FormatFrame.SetTag(QStringLiteral("math 0.0"));
    });
    OptionsPages& p = f->Pages();
    EXPECT_EQ(p.FTestText.Text(), QStringLiteral("12345.6789"));
    EXPECT_EQ(p.FormatSampleText.Text(), QStringLiteral("12345.7"));
    // Entry 0 stands for no format and empties the text. Entry 1 keeps the format the dialog was
    // opened with, which is why choosing it further down brings "math 0.0" back after another
    // example was taken.
    uitest::ChooseItem(p.FormatExList, 0);
    EXPECT_EQ(p.FormatText.Text(), QString());
    uitest::ChooseItem(p.FormatExList, 3);  // the second example, "math 0.00"
    EXPECT_EQ(p.FormatText.Text(), QStringLiteral("math 0.00"));
    EXPECT_EQ(p.FormatSampleText.Text(), QStringLiteral("12345.68"));
    uitest::ChooseItem(p.FormatExList, 1);
    EXPECT_EQ(p.FormatText.Text(), QStringLiteral("math 0.0"));
    uitest::Focus(p.FormatText);
    // Selects the whole text, so that what is typed next replaces it. Without this step the new
    // format would be added to the old "math 0.0" and the sample would not come out as 12345.679.
    uitest::PressKey(p.FormatText, 'A', 2);
    uitest::Type(p.FormatText, QStringLiteral("math 0.000"));
    EXPECT_EQ(p.FormatSampleText.Text(), QStringLiteral("12345.679"));
    uitest::Focus(p.FTestText);
    // The same select-all step for the test value: 2.5 must replace 12345.6789 for the
    // three-decimal format to show 2.500.
    uitest::PressKey(p.FTestText, 'A', 2);
    uitest::Type(p.FTestText, QStringLiteral("2.5"));
    EXPECT_EQ(p.FormatSampleText.Text(), QStringLiteral("2.500"));
    // The record-set tab lists the fields of the chosen type and "_id"; a double click puts a
    // field between bars at the cursor.
    f->MainTab.SetSelectedItem(6);
    // Tab 6 is the one with the key form5, since tab numbers count from 1 and the keys from 0. The
    // click handler is called directly after the selection.
    f->MainTab_Click();
    // Type 9 is hidden in the set-up, so type 7 is taken without a question.
    EXPECT_EQ(p.FormatFormID, 7);
    // The two fields "Name" and "Town" come first and "_id" is added behind them, which makes
    // three entries and puts "_id" at index 2.
    ASSERT_EQ(p.FormatExList.ListCount(), 3);
    EXPECT_EQ(p.FormatExList.List(2), QStringLiteral("_id"));
    // The tab proposes a format of its own, made from the first field and ending in a comma and a
    // blank. The cursor is behind that blank, so the double click below completes the list to
    // "rset |Name|, |_id|".
    EXPECT_EQ(p.FormatText.Text(), QStringLiteral("rset |Name|, "));
    p.FormatExList.SetListIndex(2);
    uitest::DblClick(p.FormatExList);
    EXPECT_EQ(p.FormatText.Text(), QStringLiteral("rset |Name|, |_id|"));
    f->Unload();
}

// Opening the dialog on a record-set format passes through both the page load and the tab
// selection. The test counts how often the chooser appears on the way and expects a single
// question.
TEST_F(OptionsPagesTest, TheRecordSetTabAsksForItsRecordTypeOnce)
{
    Model().Forms[1].Hidden = 0;  // two record types: the chooser opens
    int asked = 0;
    bool done = false;
    bool stopped = false;
    // The chooser opens while Prepared is still running, so the test cannot press its button from
    // the main path. This poll runs from the event loop and cancels each chooser it meets; a
    // second question would be answered too and would raise the count to 2. It is a std::function
    // variable so that the callback can name itself when it queues the next round.
    std::function<void()> poll = [&] {
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("SelectFieldForm") && w->Visible()) {
                ++asked;
                // The cast relies on the window name checked in the line above. Once cancelled,
                // the chooser is no longer visible, so later rounds do not count it again.
                uitest::Click(static_cast<SelectFieldForm*>(w)->CancelButt);
            }
        // The next round is queued until done is set. The round that sees the flag queues nothing
        // and reports through stopped, which tells the test that no callback is left.
        if (!done)
            uitest::Later(poll, 5);
        else
            stopped = true;
    };
    uitest::Later(poll, 5);
    OptionsForm* f = Prepared(5, [](OptionsForm& d) {
        d.FormatKind = 1;
        d.Pages().FormatFrame.SetTag(QStringLiteral("rset |Town|"));
    });
    // Set after Prepared has returned, because until then the poll is needed to close the chooser.
    done = true;
    // The poll refers to this frame: no timer of it may outlive the test.
    while (!stopped)
        uitest::Pump(1);
    EXPECT_EQ(SelectedKey(*f), QStringLiteral("form5"));
    EXPECT_EQ(asked, 1);
    // A cancelled choice keeps the first record type; the format stays as given.
    EXPECT_EQ(f->Pages().FormatFormID, 7);
    EXPECT_EQ(f->Pages().FormatText.Text(), QStringLiteral("rset |Town|"));
    f->Unload();
}

TEST_F(OptionsPagesTest, TheValueFormatLauncher)
{
    // A field without a format: the message, no dialog, the format as given.
    EXPECT_EQ(EditValueFormat(QStringLiteral("math 0"), 100), QStringLiteral("math 0"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], T(1596, 0));
    // List entry 2 is the first example, "math 0". OK returns it, while Cancel must return the
    // argument "math 0.0" although the page already showed the other format.
    for (bool ok : {false, true}) {
        OnShown([](OptionsForm& f) { uitest::ChooseItem(f.Pages().FormatExList, 2); }, ok);
        const QString result = EditValueFormat(QStringLiteral("math 0.0"), 2);
        EXPECT_EQ(result, ok ? QStringLiteral("math 0") : QStringLiteral("math 0.0"));
    }
}

// ---------------------------------------------------------------- colour rules

class ColourRulesTest : public OptionsPagesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the hook is installed over a finished model. The base
        // TearDown resets the data hooks, which also removes this one and its pointer to the
        // fixture.
        OptionsPagesTest::SetUp();
        // The condition editor answers with a rule on field 2.
        DataCalls().EditRule = [this](const RuleCondition& c, int32_t formIndex, int16_t&, bool& ok) {
            // Records what the page passes in before anything is changed, so a test can check the
            // field and the form index for cancelled calls as well.
            asked << c.FieldID;
            askedForm = formIndex;
            // The flag tells the page whether the editor was accepted. A changed rule is returned
            // in both cases, so a page that ignored the flag would add a "Paris" rule after a
            // cancel.
            ok = answer;
            RuleCondition r = c;
            r.FieldID = 2;
            r.Operator = 1;
            r.Value = QStringLiteral("Paris");
            return r;
        };
    }
    QList<int32_t> asked;
    // Starts at a value that is no form index, so finding 0 here later proves that the editor was
    // called with the index of the first form.
    int32_t askedForm = -9;
    bool answer = true;
    // Builds the names under which the rules of field 12 are stored: Key("_n") is "cr_12_n" for
    // the count, and Key("_rule", 1) is "cr_12_rule1" for the second rule. A negative index leaves
    // the number off. The 12 has to match the ColRuleKey set in Rules.
    static QString Key(const char* part, int i = -1)
    {
        return QStringLiteral("cr_12") + QLatin1String(part) + (i >= 0 ? QString::number(i) : QString());
    }
    // Opens the colour rule page for key "12" on the form at index 0. oneColor set to 1 asks for
    // the variant without the second colour.
    static OptionsForm* Rules(const QString& pars, int16_t oneColor = 0)
    {
        return Prepared(18, [&](OptionsForm& f) {
            f.ColRulePars = pars;
            f.ColRuleKey = QStringLiteral("12");
            f.ColRuleFormIndex = 0;
            f.ColRuleOneColor = oneColor;
        });
    }
    // Builds a settings string with n rules whose colours are 100, 101 and so on for A and 200,
    // 201 and so on for B, so each row can be told from its neighbours. The "keep" entry does not
    // belong to the rules and shows whether other settings survive an edit.
    static QString WithRules(int n)
    {
        QString pars;
        SetPar(pars, QStringLiteral("keep"), QStringLiteral("1"));
        SetPar(pars, Key("_n"), QString::number(n));
        for (int i = 0; i < n; ++i) {
            SetPar(pars, Key("_rule", i), QStringLiteral("rule %1").arg(i));
            SetPar(pars, Key("_cola", i), QString::number(100 + i));
            SetPar(pars, Key("_colb", i), QString::number(200 + i));
        }
        return pars;
    }
};

TEST_F(ColourRulesTest, AddDeleteAndTheRowsTheyLeave)
{
    OptionsForm* f = Rules(QString());
    OptionsPages& p = f->Pages();
    EXPECT_TRUE(p.ColRuleFrame.Visible());
    EXPECT_FALSE(p.CRScroll.Visible());
    EXPECT_TRUE(p.ColRuleAddButt.Enabled());
    // A cancelled condition editor adds nothing.
    answer = false;
    uitest::Click(p.ColRuleAddButt);
    // A missing count reads as 0, so this holds whether the page left the key out or wrote a zero.
    EXPECT_EQ(GetParLong(f->ColRulePars, Key("_n")), 0);
    answer = true;
    uitest::Click(p.ColRuleAddButt);
    uitest::Click(p.ColRuleAddButt);
    // Three calls, the cancelled one included. The editor starts from field 12, the key of the
    // page, and the stored rule takes field 2 from the editor's answer.
    EXPECT_EQ(asked, (QList<int32_t>{12, 12, 12}));
    EXPECT_EQ(askedForm, 0);
    EXPECT_EQ(GetParLong(f->ColRulePars, Key("_n")), 2);
    // Colours are single numbers with red in the lowest byte, green in the next and blue in the
    // third. Red 255, green 255 and blue 180 give 11862015, the light yellow proposed for a new
    // rule. The proposal for colour B changes from row to row.
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_cola", 0)), QString::number(255 + 256 * 255 + 65536 * 180));
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_colb", 0)), QString::number(128 * 65536));  // dark blue
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_colb", 1)), QString::number(128 * 256));    // dark green
    // A rule is kept as text, so it is parsed back before its parts are compared. It names the
    // form by its ID 7, not by the index 0 the page was given.
    const RuleSet rule = ConditionsFromString(GetPar(f->ColRulePars, Key("_rule", 1)), false);
    EXPECT_EQ(rule.FormID, 7);
    // One added rule makes two conditions: the first is an entry marked as a comment, and the
    // editor's answer is the second. Code that wants the real condition has to look at index 1.
    ASSERT_EQ(rule.Count, 2);
    EXPECT_EQ(GetPar(rule.Conditions[0].Params, QStringLiteral("comment")), QStringLiteral("1"));
    EXPECT_EQ(rule.Conditions[1].Value, QStringLiteral("Paris"));
    EXPECT_TRUE(p.ColRuleRLab(1).Visible());
    // The captions count from 1 while the rows and keys count from 0, so row 1 reads "2. ".
    EXPECT_TRUE(p.ColRuleRLab(1).Caption().startsWith(QStringLiteral("2. ")));
    // Deleting row 0 moves row 1 up; the values under the old last index stay.
    const QString second = GetPar(f->ColRulePars, Key("_rule", 1));
    uitest::Click(p.ColRuleDelButt(0));
    // The count decides how many rules there are. With it at 1, the leftover text under index 1 is
    // no longer a rule and its row is hidden.
    EXPECT_EQ(GetParLong(f->ColRulePars, Key("_n")), 1);
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_rule", 0)), second);
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_rule", 1)), second);
    EXPECT_TRUE(p.ColRuleRLab(0).Visible());
    EXPECT_FALSE(p.ColRuleRLab(1).Visible());
    // The same button again: after the first delete, row 0 holds the rule that was second.
    uitest::Click(p.ColRuleDelButt(0));
    EXPECT_EQ(GetParLong(f->ColRulePars, Key("_n")), 0);
    EXPECT_FALSE(p.ColRuleRLab(0).Visible());
    f->Unload();
}

// Five rows fit on the page and further rules are reached with the scroll bar. Scrolling moves and
// hides rows that exist already and must not create new ones, so the row count stays at 6.
TEST_F(ColourRulesTest, ScrollingMovesTheRowsItMade)
{
    OptionsForm* f = Rules(WithRules(6));
    OptionsPages& p = f->Pages();
    EXPECT_TRUE(p.CRScroll.Visible());
    // The largest scroll value is the number of rules that do not fit: 6 rules less 5 rows leave
    // 1.
    EXPECT_EQ(p.CRScroll.Max(), 1);
    EXPECT_EQ(p.ColRuleRLab.Count(), 6);
    p.CRScroll.SetValue(1);
    EXPECT_FALSE(p.ColRuleRLab(0).Visible());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(p.ColRuleRLab(i).Visible()) << i;
        // With the bar at 1, row i takes the place of row i - 1: row 1 is at 600, row 2 at 1100
        // and row 5 at 2600. The delete button has to move along with its label, or a click would
        // seem to belong to another rule.
        EXPECT_DOUBLE_EQ(p.ColRuleRLab(i).Top(), 600 + (i - 1) * 500.0) << i;
        EXPECT_DOUBLE_EQ(p.ColRuleDelButt(i).Top(), 600 + (i - 1) * 500.0) << i;
    }
    EXPECT_EQ(p.ColRuleRLab.Count(), 6);
    f->Unload();

    // Five rules: no scroll bar; sixteen: no more can be added; the one-colour flag hides B.
    struct Case {
        int n;
        int16_t oneColor;
        bool scroll, add, colourB;
    };
    // The cases sit on the limits: 5 rules still fit without a bar, and 16 rules close the add
    // button. 20 rules exceed that limit yet keep their rows, so a stored list that is too long is
    // not cut.
    for (const Case& c : {Case{5, 0, false, true, true}, Case{16, 0, true, false, true},
                          Case{20, 0, true, false, true}, Case{3, 1, false, true, false}}) {
        OptionsForm* g = Rules(WithRules(c.n), c.oneColor);
        OptionsPages& q = g->Pages();
        EXPECT_EQ(q.CRScroll.Visible(), c.scroll) << c.n;
        EXPECT_EQ(q.ColRuleAddButt.Enabled(), c.add) << c.n;
        EXPECT_EQ(q.ColRuleBPic(0).Visible(), c.colourB) << c.n;
        EXPECT_EQ(q.ColRuleRLab.Count(), c.n) << c.n;  // a longer list is still shown whole
        g->Unload();
    }
}

TEST_F(ColourRulesTest, ADamagedCountMakesRowsOnlyForTheRulesPresent)
{
    QString pars = WithRules(3);
    // Replaces the count of 3 written by WithRules. A page that trusted this number would try to
    // build two billion rows; the rows must come from the rules that are really stored.
    SetPar(pars, Key("_n"), QStringLiteral("2000000000"));
    OptionsForm* f = Rules(pars);
    OptionsPages& p = f->Pages();
    EXPECT_EQ(p.ColRuleRLab.Count(), 3);
    // The stored count is far over the limit of 16, so adding is closed even though three rows are
    // shown.
    EXPECT_FALSE(p.ColRuleAddButt.Enabled());
    EXPECT_EQ(f->ColRulePars, pars);  // shown, not changed
    // A click on the disabled button must not reach the add code, so the string is compared once
    // more afterwards.
    uitest::Click(p.ColRuleAddButt);
    EXPECT_EQ(f->ColRulePars, pars);
    f->Unload();
    // A rule index far beyond the row limit makes no rows for it.
    SetPar(pars, Key("_rule", 900000), QStringLiteral("far"));
    // The second opening has a rule text under index 900000 as well. The expected 3 rows show that
    // the search for stored rules ends at the row limit.
    f = Rules(pars);
    EXPECT_EQ(f->Pages().ColRuleRLab.Count(), 3);
    f->Unload();
}

TEST_F(ColourRulesTest, CancelLeavesTheCallersStringByteForByte)
{
    // The tail is not a regular key and value, so a string that was parsed and put together again
    // would differ from this one. The escape ends before the "o", which is no hexadecimal digit,
    // and leaves character 1 followed by "odd".
    const QString given = WithRules(2) + QStringLiteral("\x01odd");
    // Answers the colour chooser at once with a fixed colour, so the click on a colour field
    // finishes without a window to operate.
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x123456;
        return true;
    });
    for (bool ok : {false, true}) {
        // A new copy for each round, because the OK round changes the string it is given.
        QString pars = given;
        OnShown(
            [](OptionsForm& f) {
                OptionsPages& p = f.Pages();
                // The three steps change the list in different ways: adding makes 3 rules, the
                // colour click repaints row 0, and deleting row 1 brings the number back to 2.
                // After Cancel none of this may be seen by the caller.
                uitest::Click(p.ColRuleAddButt);
                uitest::Click(p.ColRuleAPic(0));
                uitest::Click(p.ColRuleDelButt(1));
            },
            ok);
        EXPECT_EQ(EditColorRule(pars, QStringLiteral("12"), 7, 0), ok);
        if (!ok) {
            EXPECT_EQ(pars, given);
        } else {
            EXPECT_EQ(GetParLong(pars, Key("_n")), 2);
            EXPECT_EQ(GetParLong(pars, Key("_cola", 0)), 0x123456);
            // An entry outside the colour rules has to come through the accepted edit unchanged.
            EXPECT_EQ(GetPar(pars, QStringLiteral("keep")), QStringLiteral("1"));
        }
    }
}

TEST_F(ColourRulesTest, ACancelledColourChooserChangesNothing)
{
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        // The answerer writes a colour and still reports a cancel. The page must go by the return
        // value; taking over the changed variable would turn 100 or 200 into the new colour.
        c = 0x00FF00;
        return false;
    });
    OptionsForm* f = Rules(WithRules(1));
    const QString before = f->ColRulePars;
    uitest::Click(f->Pages().ColRuleAPic(0));
    uitest::Click(f->Pages().ColRuleBPic(0));
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_cola", 0)), QStringLiteral("100"));
    EXPECT_EQ(GetPar(f->ColRulePars, Key("_colb", 0)), QStringLiteral("200"));
    EXPECT_EQ(f->ColRulePars, before);
    f->Unload();
}

// ---------------------------------------------------------------- the file set

TEST_F(OptionsPagesTest, FileSetTexts)
{
    // An entry of the file set is one string of four fields: display text, kind, path and mask.
    // The separator between them is 90 characters of white space and a closing ">", 91 in all.
    const QString sep = FileSetSeparator();
    ASSERT_EQ(sep.size(), 91);
    EXPECT_TRUE(sep.endsWith(QLatin1Char('>')));
    EXPECT_EQ(sep.left(90).trimmed(), QString());
    const QString longPath =
        QStringLiteral("/home/someone/a/rather/long/path/to/some/folder/with/the/file.txt");
    // Stored is the text handed to FilesSetList, listed the display texts expected in the list
    // box, and written what FilesGetFromList gives back.
    struct Case {
        const char* name;
        QString stored;
        QStringList listed;  // display texts
        QString written;     // FilesGetFromList
    };
    // The stored display text is just "-". The page has to work out its own from the path and the
    // mask, so the written form begins with "Mask '*.pdf', /tmp/a.txt" instead.
    const QString a = QStringLiteral("-") + sep + QStringLiteral("file") + sep +
                      QStringLiteral("/tmp/a.txt") + sep + QStringLiteral("*.pdf");
    const QString aShown = QStringLiteral("Mask '*.pdf', /tmp/a.txt") + sep + QStringLiteral("file") + sep +
                           QStringLiteral("/tmp/a.txt") + sep + QStringLiteral("*.pdf");
    // An entry for the current record has an empty path, which leaves two separators side by side.
    // The mask "*" stands for no restriction and adds no "Mask" text in front.
    const QString cur =
        QStringLiteral("x") + sep + QStringLiteral("current_rec") + sep + sep + QStringLiteral("*");
    const QString curShown = QStringLiteral("Current Record") + sep + QStringLiteral("current_rec") + sep +
                             sep + QStringLiteral("*");
    // Entries are separated by a carriage return and line feed. Reading brings each one to the
    // full four fields: a bare path becomes a "file" entry with the mask "*", while an entry that
    // stops after its kind gets an empty path and an empty mask.
    const std::vector<Case> cases = {
        {"empty", QString(), {}, QString()},
        {"a mask in front", a, {QStringLiteral("Mask '*.pdf', /tmp/a.txt")}, aShown},
        {"display text recomputed", cur, {QStringLiteral("Current Record")}, curShown},
        {"no separator: a local file",
         QStringLiteral("/tmp/b.txt"),
         {QStringLiteral("/tmp/b.txt")},
         QStringLiteral("/tmp/b.txt") + sep + QStringLiteral("file") + sep + QStringLiteral("/tmp/b.txt") +
             sep + QStringLiteral("*")},
        {"empty entries are left out",
         cur + QStringLiteral("\r\n\r\n") + a,
         {QStringLiteral("Current Record"), QStringLiteral("Mask '*.pdf', /tmp/a.txt")},
         curShown + QStringLiteral("\r\n") + aShown},
        {"too few fields",
         QStringLiteral("-") + sep + QStringLiteral("file"),
         {QString()},
         QString() + sep + QStringLiteral("file") + sep + sep},
    };
    OptionsForm* f = Prepared(12);
    for (const Case& c : cases) {
        // The same form is used for each case, so FilesSetList has to replace the list; added
        // entries would show up in the next comparison.
        FilesSetList(*f, c.stored);
        QStringList shown;
        // The display text is the part before the first separator.
        for (int i = 0; i < f->Pages().FilesList.ListCount(); ++i)
            shown << f->Pages().FilesList.List(i).split(sep).first();
        EXPECT_EQ(shown, c.listed) << c.name;
        EXPECT_EQ(FilesGetFromList(*f), c.written) << c.name;
        // Read again, a written list stays the same.
        FilesSetList(*f, FilesGetFromList(*f));
        EXPECT_EQ(FilesGetFromList(*f), c.written) << c.name;
    }
    // A long path is shortened on show and kept whole.
    FilesSetList(*f, longPath);
    const QStringList fields = f->Pages().FilesList.List(0).split(sep);
    // The path has 65 characters and the display text may have at most 50. The path field must
    // still hold it in full, because that is the one used to find the file.
    EXPECT_LE(fields[0].size(), 50);
    EXPECT_EQ(fields[2], longPath);
    f->Unload();
}

TEST_F(OptionsPagesTest, FileSetPageEditing)
{
    const QString sep = FileSetSeparator();
    OptionsForm* f = Prepared(12);
    OptionsPages& p = f->Pages();
    FilesSetList(*f, QString());
    // The answers are used up in order: the path, the same path again, the mask "*.pdf" and the
    // mask "*". A step that asked once too often would shift the answers and break the checks that
    // follow.
    QStringList answers = {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/a.txt"),
                           QStringLiteral("*.pdf"), QStringLiteral("*")};
    // Refers to the local list of answers, so it can be used just while this test body runs. It
    // accepts each question, with an empty text once the list is used up.
    SetInputAnswerer([&answers](const QString&, QString& answer) {
        answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return true;
    });
    uitest::Click(p.FilesAddButt0);
    uitest::Click(p.FilesAddButt0);  // the same file again: refused
    ASSERT_EQ(p.FilesList.ListCount(), 1);
    EXPECT_EQ(messages_.count(T(2246, 0)), 1);
    EXPECT_TRUE(AddFileSetEntry(*f, QStringLiteral("current_rec"), QString()));
    // The duplicate check covers entries without a path as well: a second "current_rec" is refused
    // and the list stays at two.
    EXPECT_FALSE(AddFileSetEntry(*f, QStringLiteral("current_rec"), QString()));
    EXPECT_EQ(p.FilesList.ListCount(), 2);
    // Mask without a selection: a message; with one, the display text follows.
    p.FilesList.SetListIndex(-1);
    // Without a selection the page may show its message but must not ask for a mask, since that
    // would use up the answer "*.pdf" meant for the next click.
    uitest::Click(p.FilesMaskButt);
    EXPECT_EQ(messages_.count(T(2246, 1)), 1);
    p.FilesList.SetListIndex(0);
    uitest::Click(p.FilesMaskButt);
    EXPECT_EQ(p.FilesList.List(0).split(sep).first(), QStringLiteral("Mask '*.pdf', /tmp/a.txt"));
    // The answer is now "*", which removes the restriction, and the display text goes back to the
    // plain path.
    uitest::Click(p.FilesMaskButt);
    EXPECT_EQ(p.FilesList.List(0).split(sep).first(), QStringLiteral("/tmp/a.txt"));
    int beeps = 0;
    MessageBoxes().Beep = [&beeps] { ++beeps; };
    p.FilesList.SetListIndex(-1);
    // Deleting without a selection gives a sound and removes nothing; the count of 1 after the
    // real delete below confirms it.
    uitest::Click(p.FilesDelButt);
    EXPECT_EQ(beeps, 1);
    p.FilesList.SetListIndex(1);
    uitest::Click(p.FilesDelButt);
    EXPECT_EQ(p.FilesList.ListCount(), 1);
    f->Unload();

    // The launcher: Cancel gives the set back as given, OK the edited one.
    const QString given = QStringLiteral("/tmp/keep.txt");
    for (bool ok : {false, true}) {
        OnShown([](OptionsForm& d) { AddFileSetEntry(d, QStringLiteral("current_rec"), QString()); }, ok);
        const QString result = EditFileSet(given);
        if (ok)
            EXPECT_EQ(result.split(QStringLiteral("\r\n")).size(), 2);
        else
            EXPECT_EQ(result, given);
    }
}

// ---------------------------------------------------------------- user function

TEST_F(OptionsPagesTest, UserFunctionSignatures)
{
    // names and descs are what is typed into the three rows, and parn is the count expected
    // afterwards. The stored lists hold what each index should contain once the empty rows are
    // gone.
    struct Case {
        const char* name;
        QStringList names, descs;
        QString parn;
        QStringList storedNames, storedDescs;
    };
    // A row counts if its name has something left after trimming. With row 2 empty, "third" moves
    // from index 2 to index 1 with its own description, and "dropped" disappears along with the
    // missing name. Names are put in lower case; descriptions are trimmed.
    const std::vector<Case> cases = {
        {"a gap in row 2",
         {"first", "", "third"},
         {"one", "dropped", " three "},
         "2",
         {"first", "third"},
         {"one", "three"}},
        {"lower case and trimmed", {" Price ", "", ""}, {"the price", "", ""}, "1", {"price"}, {"the price"}},
        {"blanks only are no name", {"   ", "  ", ""}, {"a", "b", ""}, "0", {}, {}},
    };
    for (const Case& c : cases) {
        UserFunction fn;
        fn.Name = QStringLiteral("Sum");
        // The old count of 3 has to be replaced by the number of rows kept, which is 2, 1 or 0 in
        // the cases above.
        SetPar(fn.Params, QStringLiteral("parn"), QStringLiteral("3"));
        OnShown(
            [&c](OptionsForm& f) {
                OptionsPages& p = f.Pages();
                EXPECT_EQ(p.ufNameText.Text(), QStringLiteral("Sum"));
                EXPECT_FALSE(f.ApplyButt.Enabled());
                ui::TextBox* names[] = {&p.ufParText0, &p.ufParText1, &p.ufParText2};
                ui::TextBox* descs[] = {&p.ufParDescText0, &p.ufParDescText1, &p.ufParDescText2};
                for (int i = 0; i < 3; ++i) {
                    names[i]->SetText(c.names[i]);
                    descs[i]->SetText(c.descs[i]);
                }
                p.ufRetCheck.SetValue(ui::vbChecked);
                p.ufRetText.SetText(QStringLiteral("the sum"));
                p.ufNameText.SetText(QStringLiteral("Total"));
            },
            true);
        ASSERT_TRUE(EditUserFunctionProps(fn)) << c.name;
        EXPECT_EQ(fn.Name, QStringLiteral("Total"));
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("parn")), c.parn) << c.name;
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("retval")), QStringLiteral("1"));
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("retdesc")), QStringLiteral("the sum"));
        for (int i = 0; i < c.storedNames.size(); ++i) {
            EXPECT_EQ(GetPar(fn.Params, QStringLiteral("parname%1").arg(i)), c.storedNames[i]) << c.name;
            EXPECT_EQ(GetPar(fn.Params, QStringLiteral("pardesc%1").arg(i)), c.storedDescs[i]) << c.name;
        }
    }
    // Cancel stores nothing.
    UserFunction fn;
    fn.Name = QStringLiteral("Sum");
    SetPar(fn.Params, QStringLiteral("x"), QStringLiteral("1"));
    // The whole parameter string is compared after Cancel, so even a key added by loading the page
    // would be noticed.
    const QString kept = fn.Params;
    OnShown([](OptionsForm& f) { f.Pages().ufNameText.SetText(QStringLiteral("Other")); }, false);
    EXPECT_FALSE(EditUserFunctionProps(fn));
    EXPECT_EQ(fn.Name, QStringLiteral("Sum"));
    EXPECT_EQ(fn.Params, kept);
}

// The page has three rows but a function may have more stored parameters. OK has to keep those
// beyond the third and move them up when an edited row is emptied.
TEST_F(OptionsPagesTest, StoredParametersPastTheThreeRowsFollowTheEditedOnes)
{
    UserFunction fn;
    fn.Name = QStringLiteral("Sum");
    for (int i = 0; i < 5; ++i) {
        SetPar(fn.Params, QStringLiteral("parname%1").arg(i), QStringLiteral("p%1").arg(i));
        SetPar(fn.Params, QStringLiteral("pardesc%1").arg(i), QStringLiteral("d%1").arg(i));
    }
    SetPar(fn.Params, QStringLiteral("parn"), QStringLiteral("5"));
    QStringList shown;
    OnShown(
        [&shown](OptionsForm& f) {
            OptionsPages& p = f.Pages();
            shown = {p.ufParText0.Text(), p.ufParText1.Text(), p.ufParText2.Text()};
            p.ufParText0.SetText(QStringLiteral("Amount"));
            p.ufParText1.SetText(QString());
            p.ufParText2.SetText(QStringLiteral(" Rate  "));
        },
        true);
    ASSERT_TRUE(EditUserFunctionProps(fn));
    EXPECT_EQ(shown, QStringList({"p0", "p1", "p2"}));
    EXPECT_EQ(GetPar(fn.Params, QStringLiteral("parn")), QStringLiteral("4"));
    // Row 1 is emptied and goes together with "d1". "Rate" moves to index 1 with its description
    // "d2", and the stored p3 and p4 follow at 2 and 3. That makes 4 parameters, and index 4 must
    // read as empty so that the old p4 does not remain behind the list.
    const QStringList names = {"amount", "rate", "p3", "p4", ""};
    const QStringList descs = {"d0", "d2", "d3", "d4", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("parname%1").arg(i)), names[i]) << i;
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("pardesc%1").arg(i)), descs[i]) << i;
    }
}

TEST_F(OptionsPagesTest, ANegativeOrUnreadableParameterCountShowsNoRows)
{
    // One count is negative and the other no number. Both count as zero: the stored name "old" is
    // not shown, and OK writes the count as 0.
    for (const char* parn : {"-2", "abc"}) {
        UserFunction fn;
        SetPar(fn.Params, QStringLiteral("parname0"), QStringLiteral("old"));
        SetPar(fn.Params, QStringLiteral("parn"), QString::fromLatin1(parn));
        // The start value differs from the expected empty text, so the test fails if the dialog
        // was never reached.
        QString firstRow = QStringLiteral("unset");
        OnShown([&firstRow](OptionsForm& f) { firstRow = f.Pages().ufParText0.Text(); }, true);
        ASSERT_TRUE(EditUserFunctionProps(fn)) << parn;
        EXPECT_EQ(firstRow, QString()) << parn;
        EXPECT_EQ(GetPar(fn.Params, QStringLiteral("parn")), QStringLiteral("0")) << parn;
    }
}

// ---------------------------------------------------------------- image field

TEST_F(OptionsPagesTest, ImageFieldSettings)
{
    // The loop starts with Cancel and builds new parameters each time, so both rounds begin with
    // the same stored values.
    for (bool ok : {false, true}) {
        QString params;
        SetPar(params, QStringLiteral("imjpeg"), QStringLiteral("1"));
        SetPar(params, QStringLiteral("imresize"), QStringLiteral("0"));
        SetPar(params, QStringLiteral("imresizeto"), QStringLiteral("300"));
        const QString given = params;
        OnShown(
            [](OptionsForm& f) {
                OptionsPages& p = f.Pages();
                EXPECT_TRUE(p.JPEGOption1.Value());
                // The stored resize code 0 leaves the size box closed even though a size of 300 is
                // stored.
                EXPECT_FALSE(p.ImSizeText.Enabled());
                uitest::Click(p.SizeOption2);
                EXPECT_TRUE(p.ImSizeText.Enabled());
                uitest::Click(p.JPEGOption2);
                // Typed numbers are held to 10..2000 while typing.
                p.ImSizeText.SetText(QStringLiteral("5000"));
                EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("2000"));
                p.ImSizeText.SetText(QStringLiteral("5"));
                EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("10"));
                p.ImSizeText.SetText(QStringLiteral("800"));
                // Leaving the option closes the box but does not lose the number typed. The option
                // is chosen again below, so OK stores the resize code 2 together with the 800.
                uitest::Click(p.SizeOption1);
                EXPECT_FALSE(p.ImSizeText.Enabled());
                EXPECT_EQ(p.ImSizeText.Text(), QStringLiteral("800"));
                uitest::Click(p.SizeOption2);
            },
            ok);
        EXPECT_EQ(EditImageFieldSettings(params), ok);
        if (!ok) {
            EXPECT_EQ(params, given);
        } else {
            // The number of the chosen option is the stored code: JPEGOption2 gives "2", just as a
            // stored 1 selected JPEGOption1 on loading.
            EXPECT_EQ(GetPar(params, QStringLiteral("imjpeg")), QStringLiteral("2"));
            EXPECT_EQ(GetPar(params, QStringLiteral("imresize")), QStringLiteral("2"));
            EXPECT_EQ(GetPar(params, QStringLiteral("imresizeto")), QStringLiteral("800"));
        }
    }
    // A stored code outside the list shows as "ask" and goes back unchanged after OK.
    QString odd;
    SetPar(odd, QStringLiteral("imjpeg"), QStringLiteral("7"));
    OnShown([](OptionsForm& f) { EXPECT_TRUE(f.Pages().JPEGOption0.Value()); }, true);
    EXPECT_TRUE(EditImageFieldSettings(odd));
    EXPECT_EQ(GetPar(odd, QStringLiteral("imjpeg")), QStringLiteral("7"));
}

// ---------------------------------------------------------------- sheet

TEST_F(OptionsPagesTest, SheetSettingsByPosition)
{
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x00AABBCC;
        return true;
    });
    // A reference into the model, so each check below sees what the dialog wrote without loading
    // the form again.
    FormDef& form = Model().Forms[0];
    form.Params.clear();
    SetPar(form.Params, QStringLiteral("keep"), QStringLiteral("1"));
    const QString kept = form.Params;
    // Cancel writes nothing.
    OnShown([](OptionsForm& f) { f.Pages().SheetPropText.SetText(QStringLiteral("Never")); }, false);
    EXPECT_FALSE(EditSheetProperties(0, 1));
    EXPECT_EQ(form.Params, kept);
    EXPECT_EQ(form.Sheets[1].Name, QStringLiteral("Sheet B"));
    // A sheet without values loads as off, black, empty; OK writes all five keys of its position.
    OnShown(
        [](OptionsForm& f) {
            OptionsPages& p = f.Pages();
            // The caption text has the marker "[*]" in it, which the page replaces with the name
            // of the sheet being edited.
            EXPECT_EQ(f.Caption(), T(5600, 0).replace(QStringLiteral("[*]"), QStringLiteral("Sheet B")));
            EXPECT_EQ(p.SheetPropText.Text(), QStringLiteral("Sheet B"));
            EXPECT_FALSE(p.SheetPropPic.Visible());
            EXPECT_FALSE(p.SheetPropButt0.Visible());
            EXPECT_TRUE(p.SheetPropButt1.Visible());
            // The colour field appears only after the box is ticked, so this click has to come
            // before the one that opens the chooser.
            uitest::Click(p.SheetPropCheck0);
            EXPECT_TRUE(p.SheetPropPic.Visible());
            uitest::Click(p.SheetPropPic);
            p.SheetPropText.SetText(QStringLiteral("Notes"));
            uitest::Capture(f, QStringLiteral("options_sheet_page"));
        },
        true);
    EXPECT_TRUE(EditSheetProperties(0, 1));
    EXPECT_EQ(form.Sheets[1].Name, QStringLiteral("Notes"));
    // The keys end in the position of the sheet within its form, here 1 for "Sheet B". The values
    // therefore belong to the place in the list and not to the name, which this edit changes to
    // "Notes".
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("sheet_col_use1")), QStringLiteral("1"));
    EXPECT_EQ(GetParLong(form.Params, QStringLiteral("sheet_col1")), 0x00AABBCC);
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("sheet_rule_use1")), QStringLiteral("0"));
    // ParFound reports on the latest GetPar call, so it must stay directly behind the line above.
    // It proves that the "0" for the rule was really written.
    EXPECT_TRUE(ParFound());
    // The sheet at position 0 must not receive values from the edit of its neighbour.
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("sheet_col_use0")), QString());
    EXPECT_EQ(form.Sheets[0].Name, QStringLiteral("Sheet A"));
    // Colour off keeps the colour chosen; a cancelled chooser keeps the colour as it was.
    ui::SetColorDialogAnswerer([](ui::Color& c) {
        c = 0x111111;
        return false;
    });
    OnShown(
        [](OptionsForm& f) {
            // The colour field is clicked while the colour is still on, because it is hidden once
            // the box is cleared. The order of the two clicks matters for that reason.
            uitest::Click(f.Pages().SheetPropPic);
            uitest::Click(f.Pages().SheetPropCheck0);
        },
        true);
    EXPECT_TRUE(EditSheetProperties(0, 1));
    EXPECT_EQ(GetPar(form.Params, QStringLiteral("sheet_col_use1")), QStringLiteral("0"));
    EXPECT_EQ(GetParLong(form.Params, QStringLiteral("sheet_col1")), 0x00AABBCC);
}

// ---------------------------------------------------------------- record input dialog

class InputRecordTest : public OptionsPagesTest {
protected:
    // Adds a folder under the top folder and makes it the current one. It has to exist before it
    // can be listed and loaded, and the pages then take it as the starting folder when the
    // settings name none.
    void SetUp() override
    {
        OptionsPagesTest::SetUp();
        folder = NewFolder();
        ListSubFolder(kTopRootID, folder);
        LoadRootEl(folder, Model().RootNow, 0, true);
    }
    int32_t folder = 0;
};

TEST_F(InputRecordTest, TheKeysAtLoadAndSave)
{
    // A new string: the record type taken from "rel_rectype" silently, the folders filled in.
    QString s;
    SetPar(s, QStringLiteral("inputrec_loadallrecs"), QStringLiteral("1"));
    SetPar(s, QStringLiteral("rel_rectype"), QStringLiteral("7"));
    SetPar(s, QStringLiteral("inputrec_blocknew"), QStringLiteral("5"));  // neither 0 nor 1
    OptionsForm* f = Prepared(11, [&s](OptionsForm& d) { d.InputRecSettings = s; });
    OptionsPages& p = f->Pages();
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_formid")), QStringLiteral("7"));
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_ruleset")), QString());
    // An empty result could also mean an empty entry. This check, which has to follow the GetPar
    // call directly, shows that no filter key was written at all.
    EXPECT_TRUE(ParFound() == false);
    // The current folder becomes the starting folder, and 3, the top folder, the upper limit of
    // the choice.
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_rootid")), QString::number(folder));
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_roottop")), QStringLiteral("3"));
    EXPECT_FALSE(p.InputRecCombo.Enabled());  // no permission given
    // The stored 5 is neither on nor off, so the box shows as not ticked. As nobody touches it,
    // the expected list below has the 5 written back instead of a 0.
    EXPECT_EQ(p.InputRecCheck[1]->Value(), ui::vbUnchecked);
    EXPECT_FALSE(p.InputRecButt[0]->Enabled());
    // The comment and the title work alike: a box switches the text on, and both the box and its
    // text are saved. Box 5 goes with text 1 and box 6 with text 2.
    p.InputRecCheck[5]->SetValue(ui::vbChecked);
    EXPECT_TRUE(p.InputRecText[1]->Enabled());
    p.InputRecText[1]->SetText(QStringLiteral("Pick one"));
    p.InputRecCheck[6]->SetValue(ui::vbChecked);
    p.InputRecText[2]->SetText(QStringLiteral("Members"));
    // Apply writes the page into InputRecSettings and leaves the form open, so the result can be
    // read from the form itself.
    uitest::Click(f->ApplyButt);
    const QString& out = f->InputRecSettings;
    // Boxes left alone are written as "0", not left out. The stored "inputrec_loadallrecs" comes
    // through with its 1.
    const std::pair<const char*, const char*> expected[] = {
        {"inputrec_blockfolder", "0"},  {"inputrec_blocknew", "5"},       {"inputrec_allowquery", "0"},
        {"inputrec_rootcombo", "0"},    {"inputrec_title_show", "1"},     {"inputrec_title", "Members"},
        {"inputrec_custom_size", "0"},  {"inputrec_one_only", "0"},       {"inputrec_remember_root", "0"},
        {"inputrec_comment_show", "1"}, {"inputrec_comment", "Pick one"}, {"inputrec_ts_use", "0"},
        {"inputrec_loadallrecs", "1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(GetPar(out, QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    f->Unload();

    // Without "rel_rectype" the record type is asked for; with one form listed it is the
    // answer, and the filter becomes an empty list of that type.
    f = Prepared(11, [](OptionsForm& d) { d.Pages().InputRecCombo.SetTag(QStringLiteral("1")); });
    // The tag "1" on the combo box is the permission missing in the first part, so the box is
    // enabled this time. With type 9 hidden, type 7 is the single choice.
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_formid")), QStringLiteral("7"));
    const RuleSet filter =
        ConditionsFromString(GetPar(f->InputRecSettings, QStringLiteral("inputrec_ruleset")), false);
    EXPECT_EQ(filter.FormID, 7);
    EXPECT_EQ(filter.Count, 0);
    EXPECT_TRUE(f->Pages().InputRecCombo.Enabled());
    f->Unload();
}

TEST_F(InputRecordTest, ThePreviewOpensTheInputDialogAsSetUp)
{
    AddListedRecord(folder, {{1, QStringLiteral("Ann")}});
    OptionsForm* f = Prepared(11, [](OptionsForm& d) {
        // The record type is given, so that loading the page does not ask for one.
        SetPar(d.InputRecSettings, QStringLiteral("inputrec_formid"), QStringLiteral("7"));
    });
    OptionsPages& p = f->Pages();
    p.InputRecCheck[5]->SetValue(ui::vbChecked);
    p.InputRecText[1]->SetText(QStringLiteral("Pick a member"));
    p.InputRecCheck[6]->SetValue(ui::vbChecked);
    p.InputRecText[2]->SetText(QStringLiteral("Members"));
    QString caption, label;
    bool seen = false;
    // Queued before the click, because the preview keeps the click from returning until its window
    // is closed. That is also why the callback may use the local variables by reference.
    uitest::Later([&] {
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("SelectRootForm") && w->Visible()) {
                auto* input = static_cast<SelectRootForm*>(w);
                // Tells apart a window that never opened from one that opened with empty texts.
                seen = true;
                caption = input->Caption();
                label = input->CommentLab.Caption();
                uitest::Capture(*input, QStringLiteral("options_input_record_preview"));
                uitest::Click(input->CancelButt);
            }
    });
    uitest::Click(*p.InputRecButt[5]);
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("Members"));
    EXPECT_EQ(label, QStringLiteral("Pick a member"));
    // The preview saved the page first.
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_title")), QStringLiteral("Members"));
    // A text holding character 7 is refused by the settings string, with its message.
    messages_.clear();
    p.InputRecText[2]->SetText(QStringLiteral("a") + QChar(7));
    uitest::Click(f->ApplyButt);
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_title")), QStringLiteral("Members"));
    EXPECT_EQ(messages_.size(), 1);
    f->Unload();
}

// Loading the page fills in missing keys such as the record type and the folders. Cancel has to
// return the given string without those additions.
TEST_F(InputRecordTest, CancelGivesBackTheStringAsGiven)
{
    QString s;
    SetPar(s, QStringLiteral("rel_rectype"), QStringLiteral("7"));
    for (bool ok : {false, true}) {
        OnShown([](OptionsForm& f) { f.Pages().InputRecText[2]->SetText(QStringLiteral("Title")); }, ok);
        const QString result = EditInputRecordSettings(s, 0);
        if (ok) {
            EXPECT_EQ(GetPar(result, QStringLiteral("inputrec_title")), QStringLiteral("Title"));
        } else {
            EXPECT_EQ(result, s);
        }
    }
}

TEST_F(InputRecordTest, TheWalkUpTheFoldersRefusesWhatNeverMeetsTheTop)
{
    // The tree is now top, folder, child, with the second folder "other" directly below the top
    // and beside the first one.
    const int32_t child = NewFolder(QString(), folder);
    ListSubFolder(folder, child);
    const int32_t other = NewFolder();
    ListSubFolder(kTopRootID, other);
    // arrange changes the stored folders just before its case runs and nothing undoes it, so a
    // case that damages the tree has to stand last.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString root, top;
        bool result;
        QString message;  // the refusal shown, empty when none
    };
    // The check walks from the starting folder to its parents until it meets the upper limit. From
    // child it reaches folder after one step and 3 after two, but never other. In the last case
    // folder has child as its parent, so the walk goes round; it has to end and give the same
    // refusal as a limit that is not met.
    const std::vector<Case> cases = {
        {"the default folder below the top", {}, QString::number(child), QString::number(folder), true, {}},
        {"the top folder itself", {}, QString::number(child), QStringLiteral("3"), true, {}},
        {"no folder", {}, QStringLiteral("99999"), QStringLiteral("3"), false, T(4750, 0)},
        {"a top beside the default", {}, QString::number(child), QString::number(other), false, T(4750, 3)},
        {"a cycle of folders",
         [&] {
             RootData r;
             LoadRootEl(folder, r, 0, true);
             r.ParentID = child;
             SaveRootEl(folder, r, true);
         },
         QString::number(child), QString::number(other), false, T(4750, 3)},
    };
    for (const Case& c : cases) {
        // Calling an empty std::function throws, so cases without a preparation are skipped.
        if (c.arrange)
            c.arrange();
        OptionsForm* f = NewOptionsForm();
        SetPar(f->InputRecSettings, QStringLiteral("inputrec_rootid"), c.root);
        SetPar(f->InputRecSettings, QStringLiteral("inputrec_roottop"), c.top);
        SetPar(f->InputRecSettings, QStringLiteral("inputrec_formid"), QStringLiteral("7"));
        messages_.clear();
        // Starts with the opposite of the expected result, so a check that never sets the flag
        // fails the test.
        bool result = !c.result;
        TestInputRec(*f, f->InputRecSettings, true, result);
        EXPECT_EQ(result, c.result) << c.name;
        // All messages are joined before the comparison, so a second message or one in an accepted
        // case is noticed too.
        EXPECT_EQ(messages_.join(QLatin1Char('|')), c.message) << c.name;
        ReleaseOptionsForm(f);
    }
}

TEST_F(InputRecordTest, AFullQueryTableIsRefused)
{
    ModelState& m = Model();
    // Fills the table up to its last slot. The queries belong to type 9, so none of them suits the
    // type 7 used on the page, and the page has to try to make a new one.
    m.DatabaseNow.QueryCount = static_cast<int16_t>(kQuerySlots);
    for (int i = 0; i < kQuerySlots; ++i) {
        m.DatabaseNow.Queries[static_cast<size_t>(i)].ID = i + 1;
        m.DatabaseNow.Queries[static_cast<size_t>(i)].FormID = 9;
    }
    // Each question is answered with yes and its text recorded, so the page goes on to create the
    // query without a window to operate.
    MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
        messages_ << text;
        return static_cast<int32_t>(kMsgYes);
    };
    OptionsForm* f = Prepared(11, [](OptionsForm& d) {
        SetPar(d.InputRecSettings, QStringLiteral("inputrec_formid"), QStringLiteral("7"));
    });
    // Ticking the quick search without a query runs the query button, which is refused; the
    // box is cleared again.
    uitest::Click(*f->Pages().InputRecCheck[2]);
    EXPECT_EQ(f->Pages().InputRecCheck[2]->Value(), ui::vbUnchecked);
    EXPECT_EQ(m.DatabaseNow.QueryCount, kQuerySlots);
    EXPECT_TRUE(messages_.contains(T(4730, 3)));
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_query_id")), QString());
    f->Unload();
    // With room, the query is made in the next slot with its search condition.
    m.DatabaseNow.QueryCount = 0;
    f = Prepared(11, [](OptionsForm& d) {
        SetPar(d.InputRecSettings, QStringLiteral("inputrec_formid"), QStringLiteral("7"));
    });
    // The new query is then offered in the query chooser, and taken.
    uitest::Later([] {
        // Gives waiting events a turn first, then presses OK in the shared chooser window, which
        // takes the query offered there.
        uitest::Pump();
        uitest::Click(ui::Default<SelectFieldForm>().OkButt);
    });
    uitest::Click(*f->Pages().InputRecCheck[2]);
    ASSERT_EQ(m.DatabaseNow.QueryCount, 1);
    // The settings keep the ID of the query, not its slot.
    EXPECT_EQ(GetPar(f->InputRecSettings, QStringLiteral("inputrec_query_id")),
              QString::number(m.DatabaseNow.Queries[0].ID));
    const QueryDef& q = m.DatabaseNow.Queries[0];
    EXPECT_EQ(q.Name, T(4730, 1));
    EXPECT_EQ(GetPar(q.Params, QStringLiteral("nownd")), QStringLiteral("1"));
    // The query refers to its rule set by ID, so the position in the table has to be looked up
    // first.
    const RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(q.RuleSetID))];
    // As with the colour rules, the search condition itself is at index 1 of the two.
    EXPECT_EQ(set.Count, 2);
    EXPECT_EQ(set.Conditions[1].Value, QStringLiteral("2") + T(4730, 2));
    f->Unload();
}

}  // namespace

namespace {

// Every page as a user sees it, captured for a look.
TEST_F(OptionsPagesTest, PicturesOfThePages)
{
    // Opens one page, takes its pictures and closes it with Cancel. Without tab names there is one
    // picture under the given name; with them there is one for each tab, such as
    // "options_format_number".
    const auto shot = [](int16_t mode, const std::function<void(OptionsForm&)>& before, const QString& name,
                         const QStringList& tabs = {}) {
        OnShown(
            [name, tabs](OptionsForm& f) {
                if (tabs.isEmpty()) {
                    EXPECT_FALSE(uitest::Capture(f, name).isEmpty());
                    return;
                }
                // Tabs count from 1 and the names from 0. The list passed in needs a name for each
                // tab the page shows, or the index would run past its end.
                for (int i = 1; i <= f.MainTab.Count(); ++i) {
                    f.MainTab.SetSelectedItem(i);
                    f.MainTab_Click();
                    // Lets the newly selected page be drawn before it is captured.
                    uitest::Pump();
                    EXPECT_FALSE(uitest::Capture(f, name + QLatin1Char('_') + tabs[i - 1]).isEmpty());
                }
            },
            false);
        // The capture is already queued at this point. The form is filled by before, shown until
        // the queued callback cancels it, and then released.
        OptionsForm* f = NewOptionsForm();
        if (before)
            before(*f);
        ShowOptionsDialog(*f, mode);
        ReleaseOptionsForm(f);
    };
    shot(5,
         [](OptionsForm& f) {
             f.FormatKind = 1;
             f.Pages().FormatFrame.SetTag(QStringLiteral("math 0.00"));
         },
         QStringLiteral("options_format"), {"number", "date", "time", "yesno", "text", "recordset"});
    shot(
        18,
        [](OptionsForm& f) {
            // Seven rules are more than the five rows that fit, so the picture includes the scroll
            // bar.
            for (int i = 0; i < 7; ++i) {
                RuleSet set;
                set.FormID = 7;
                set.Count = 2;
                set.Conditions.resize(2);
                set.Conditions[1].FieldID = 1;
                set.Conditions[1].Operator = 3;
                set.Conditions[1].Value = QStringLiteral("1Name %1").arg(i);
                SetPar(f.ColRulePars, QStringLiteral("cr_1_rule%1").arg(i), ConditionsToString(set));
                // Lowers the blue part by 16 with each row, from 0x80 in row 0 to 0x20 in row 6,
                // so the value stays positive and the rows differ in colour.
                SetPar(f.ColRulePars, QStringLiteral("cr_1_cola%1").arg(i),
                       QString::number(0x80FFFF - i * 0x100000));
                SetPar(f.ColRulePars, QStringLiteral("cr_1_colb%1").arg(i), QString::number(i * 0x200000));
            }
            SetPar(f.ColRulePars, QStringLiteral("cr_1_n"), QStringLiteral("7"));
            // These rules are stored under "cr_1_", so the key has to be "1" here and not the "12"
            // of the colour rule tests.
            f.ColRuleKey = QStringLiteral("1");
            f.ColRuleFormIndex = 0;
        },
        QStringLiteral("options_colour_rules"));
    shot(
        6,
        [](OptionsForm& f) {
            f.Pages().SizeOption2.SetValue(true);
            f.Pages().ImSizeText.SetText(QStringLiteral("800"));
        },
        QStringLiteral("options_image_field"));
    shot(
        12,
        [](OptionsForm& f) {
            // The mode is put into the tag and Init is run by hand before the list is filled. The
            // dialog is then shown with the same mode.
            f.actText.SetTag(QStringLiteral("12"));
            f.Init();
            const QString sep = FileSetSeparator();
            // One entry of each kind: a bare path, which becomes a local file, and the current
            // record with a mask, whose display text is worked out anew from the "-".
            FilesSetList(f, QStringLiteral("/tmp/report.pdf\r\n-") + sep + QStringLiteral("current_rec") +
                                sep + sep + QStringLiteral("*.jpg"));
        },
        QStringLiteral("options_file_set"));
    shot(
        13,
        [](OptionsForm& f) {
            f.Pages().ufNameText.SetText(QStringLiteral("Total"));
            f.Pages().ufParText0.SetText(QStringLiteral("price"));
            f.Pages().ufParDescText0.SetText(QStringLiteral("the price of one"));
            f.Pages().ufRetCheck.SetValue(ui::vbChecked);
        },
        QStringLiteral("options_user_function"));
    shot(11,
         [](OptionsForm& f) {
             SetPar(f.InputRecSettings, QStringLiteral("inputrec_formid"), QStringLiteral("7"));
             SetPar(f.InputRecSettings, QStringLiteral("inputrec_title_show"), QStringLiteral("1"));
             SetPar(f.InputRecSettings, QStringLiteral("inputrec_title"), QStringLiteral("Choose a member"));
             // The permission tag, so that the picture shows the combo box enabled.
             f.Pages().InputRecCombo.SetTag(QStringLiteral("1"));
         },
         QStringLiteral("options_input_record"), {"folder", "window", "search"});
}

}  // namespace

namespace {

// The update package's title and version conditions, opened as the import wizard opens them.
TEST_F(OptionsPagesTest, TheUpdatePackagePages)
{
    for (bool ok : {false, true}) {
        OptionsForm* f = NewOptionsForm();
        OptionsPages& p = f->Pages();
        // A leftover from an earlier use of the form. The dialog has to clear it on opening, which
        // the callback checks before it types anything.
        p.UpdText1.SetText(QStringLiteral("left from before"));
        p.UpdContentText.SetText(QStringLiteral("\r\n1. Import into: Members"));
        OnShown(
            [ok](OptionsForm& d) {
                OptionsPages& q = d.Pages();
                EXPECT_EQ(d.OkButt.Caption(), T(2862, 3));
                EXPECT_FALSE(d.ApplyButt.Enabled());
                EXPECT_EQ(q.UpdText0.Text(), T(2855, 0));
                EXPECT_FALSE(q.UpdText1.Enabled());
                EXPECT_FALSE(q.UpdText2.Enabled());
                EXPECT_EQ(q.UpdText1.Text(), QString());
                uitest::Click(q.UpdCheck0);
                EXPECT_TRUE(q.UpdText1.Enabled());
                q.UpdText1.SetText(QStringLiteral("3"));
                // Ticks the second condition, fills it in and clears the box again. The text box
                // closes but keeps its "4", so an opener has to look at the box to know whether
                // the text counts.
                uitest::Click(q.UpdCheck1);
                q.UpdText2.SetText(QStringLiteral("4"));
                uitest::Click(q.UpdCheck1);
                EXPECT_FALSE(q.UpdText2.Enabled());
                if (ok) {
                    uitest::Capture(d, QStringLiteral("options_update_title"));
                    d.MainTab.SetSelectedItem(2);
                    EXPECT_TRUE(q.UpdateFrame1.Visible());
                    uitest::Capture(d, QStringLiteral("options_update_content"));
                }
            },
            ok);
        // Returns once the queued callback has pressed OK or Cancel. The form still exists
        // afterwards, which is what allows the checks below.
        ShowOptionsDialog(*f, 17);
        EXPECT_EQ(OptionsCancelled(*f), !ok);
        // The opener reads the controls after OK.
        EXPECT_EQ(p.UpdCheck0.Value(), ui::vbChecked);
        EXPECT_EQ(p.UpdText1.Text(), QStringLiteral("3"));
        EXPECT_EQ(p.UpdCheck1.Value(), ui::vbUnchecked);
        EXPECT_EQ(p.UpdText2.Text(), QStringLiteral("4"));
        // p refers to the pages of this form, so the release has to come after the last control is
        // read.
        ReleaseOptionsForm(f);
    }
}

}  // namespace
