// The choosers of a query, a report style, a timer, a text-output template, a list item and
// an output kind: what each lists, what it preselects, and what it answers for a choice, a
// cancel and an empty list.
#include "dialog_fixture.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "exchange/im_ex.h"
#include "startup/event_report.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/object_choosers.h"
#include "support/qt_printers.h"

namespace {

// Filled by Answer's callback while the chooser is on screen, because the Choose call has already
// closed it by the time a test can look. It stays as it was if no chooser appeared.
struct ChooserSeen {
    QString caption, prompt;
    QStringList rows;
    // A position in the order shown, counted from 0. The -1 here is what a fresh ChooserSeen holds
    // before any chooser has been noted.
    int current = -1;
};

// A test first arms Answer, then makes the Choose call, and then compares the returned value with
// what seen and handedOver noted. The model, the report tables and the window hooks are global, so
// SetUp and TearDown both reset them.
class ObjectChoosers : public DialogTest {
public:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        ResetReportTables();
        saved_ = ChooserWindowCalls();
        // Starts from a copy of the installed hooks, so the other calls keep their behaviour and
        // just ChooseInReportDialog is replaced.
        ChooserWindowHooks h = saved_;
        h.ChooseInReportDialog = [this](int32_t queryID, const QString& caption, int32_t formID) {
            handedOver << QStringLiteral("%1|%2|%3").arg(queryID).arg(caption).arg(formID);
            // 77 is no ID of a query in these tests (they use 4, 5 and 6), so an answer of 77
            // proves that the call was handed over and did not come from the list.
            return 77;
        };
        InstallChooserWindowHooks(h);
        ModelState& m = Model();
        const char* forms[] = {"Clients", "Orders"};
        for (int i = 0; i < 2; ++i) {
            // The IDs are 10 and 11 while the indices are 0 and 1, so code that mixes up a form's
            // ID and its index gives a wrong answer here.
            m.Forms[i].ID = 10 + i;
            m.Forms[i].Name = QString::fromLatin1(forms[i]);
            m.Forms[i].Icon = QStringLiteral("icon%1").arg(i);
        }
        m.DatabaseNow.FormCount = 2;
    }
    void TearDown() override
    {
        // The replaced hook captures this, so it has to be gone before the fixture object is.
        InstallChooserWindowHooks(saved_);
        ResetModelState();
        ResetReportTables();
        DialogTest::TearDown();
    }
    static void Query(const char* name, int32_t id, int32_t formID, bool noMenu = false)
    {
        ModelState& m = Model();
        // Appends at QueryCount and raises the count without growing Queries, so the room must be
        // there already. Three calls in a row fill the indices 0, 1 and 2.
        QueryDef& q = m.DatabaseNow.Queries[static_cast<size_t>(m.DatabaseNow.QueryCount++)];
        q.Name = QString::fromLatin1(name);
        q.ID = id;
        q.FormID = formID;
        if (noMenu)
            SetPar(q.Params, QStringLiteral("nomenu"), QStringLiteral("1"));
    }
    // While the chooser is shown, what it shows is noted; then the row at the position is
    // chosen, or the chooser cancelled for -1.
    void Answer(int position, const QString& capture = QString())
    {
        // The callback runs later, from within the Choose call, when Answer has long returned.
        // That is why position and capture are captured by value.
        While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), [this, position,
                                                                   capture](SelectFieldForm& f) {
            if (!capture.isEmpty())
                uitest::Capture(f, capture);
            // CurrentRow gives a row index, and PositionOfIndex turns it into the place on screen.
            // Line order on screen is what the tests compare, so the choice below goes the other
            // way through IndexAt.
            seen =
                ChooserSeen{f.Caption(), f.Label1.Caption(), {}, f.lv2.PositionOfIndex(f.lv2.CurrentRow())};
            for (int p = 0; p < f.lv2.PositionCount(); ++p)
                seen.rows << uitest::CellText(f.lv2, p, 3);
            // The rows and the preselection are noted before this branch, so a cancelled chooser
            // can be checked just like a confirmed one.
            if (position < 0) {
                uitest::Click(f.CancelButt);
                return;
            }
            f.lv2.SelectRow(f.lv2.IndexAt(position));
            uitest::Click(f.OkButt);
        });
    }

    ChooserWindowHooks saved_;
    QStringList handedOver;
    ChooserSeen seen;
};

TEST_F(ObjectChoosers, TheQueryChooserListsTheFormsQueriesOrHandsOverToTheReportDialog)
{
    Query("Open", 4, 10);
    Query("Hidden from menus", 5, 10, true);
    Query("Late", 6, 11);
    // A form of -1 lists the queries of both forms; hideNoMenu leaves out the one with the nomenu
    // parameter. With form 11 and hideNoMenu just "Late" remains, since it is the one query of
    // that form.
    const struct {
        const char* mode;
        int32_t form;
        bool hideNoMenu;
        QStringList rows;
    } cases[] = {
        {"", -1, false, {"Open", "Hidden from menus", "Late"}},
        {"", -1, true, {"Open", "Late"}},
        {"", 10, false, {"Open", "Hidden from menus"}},
        {"", 11, true, {"Late"}},
    };
    for (const auto& c : cases) {
        Answer(0);
        // The current query passed in is 6 and the first row is chosen. For form 11 that row is
        // "Late" at index 2, so the answer is 6; in the other cases it is "Open" at index 0, so
        // the answer is 4.
        EXPECT_EQ(ChooseQuery(6, QString(), QString::fromLatin1(c.mode), c.form, c.hideNoMenu),
                  Model().DatabaseNow.Queries[c.form == 11 ? 2 : 0].ID);
        EXPECT_EQ(seen.rows, c.rows) << c.form << c.hideNoMenu;
        EXPECT_EQ(seen.caption, GetText(1230, 0));
    }
    // A cancel keeps the current query.
    Answer(-1, QStringLiteral("chooser_queries"));
    EXPECT_EQ(ChooseQuery(5), 5);
    // Without a form all three queries are listed, and query 5 stands second, at position 1.
    EXPECT_EQ(seen.current, 1);
    EXPECT_TRUE(handedOver.isEmpty());

    // "edit" goes to the report dialog while its editor is closed, never to the list.
    EXPECT_EQ(ChooseQuery(4, QStringLiteral("Pick"), QStringLiteral("edit"), 10), 77);
    EXPECT_EQ(handedOver, QStringList{QStringLiteral("4|Pick|10")});
    // With the report editor open the list is shown, "edit" its prompt.
    ui::Window reportEditor(QStringLiteral("ReportForm"));
    reportEditor.Show();
    Answer(2);
    // Position 2 is "Late", whose ID is 6. The answer comes from the list and not from the hook,
    // so handedOver still has its one entry.
    EXPECT_EQ(ChooseQuery(4, QString(), QStringLiteral("edit")), 6);
    EXPECT_EQ(seen.prompt, QStringLiteral("edit"));
    EXPECT_EQ(handedOver.size(), 1);
    reportEditor.Hide();
    // The action editor shown hands over too.
    ui::Window actionEditor(QStringLiteral("SelectActForm"));
    actionEditor.Show();
    // No mode is passed here, so the visible action editor alone causes the handover.
    EXPECT_EQ(ChooseQuery(4), 77);
    actionEditor.Hide();
}

TEST_F(ObjectChoosers, AFormWithoutQueriesIsNamedAndTheCurrentQueryStays)
{
    Query("Open", 4, 10);
    // "Open" belongs to form 10, so form 11 has nothing to list. No Answer is armed because no
    // chooser is expected: a message names the form, and the current 4 comes back.
    EXPECT_EQ(ChooseQuery(4, QString(), QString(), 11), 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, ReplaceStar(GetText(1231, 0), QStringLiteral("Orders")));
    EXPECT_EQ(shown[0].second, kMsgExclamation);
}

TEST_F(ObjectChoosers, TheListChooserPreselectsTheLastItemEqualWithoutCase)
{
    // For "b" both "B" at position 1 and "b" at position 2 are equal without case, and position 2
    // wins. A cancel therefore answers "b", or "2" when the index is asked for, and choosing row 1
    // answers "B" in the list's own spelling.
    const struct {
        int answer;
        bool index;
        QString result;
    } cases[] = {{-1, false, "b"}, {-1, true, "2"}, {1, false, "B"}, {0, true, "0"}};
    for (const auto& c : cases) {
        Answer(c.answer);
        EXPECT_EQ(ChooseFromList(QStringLiteral("a;B;b"), QStringLiteral("b"), QStringLiteral("Letters"),
                                 QString(), c.index),
                  c.result);
        EXPECT_EQ(seen.current, 2);
        EXPECT_EQ(seen.rows, QStringList({"a", "B", "b"}));
    }
    // No item equal: the first one.
    Answer(-1);
    // The cancel answers the preselected item, not the text passed in: "z" goes in and "a" comes
    // out. ChooseStarListItem differs here, as it returns an unknown current text unchanged.
    EXPECT_EQ(ChooseFromList(QStringLiteral("a;B"), QStringLiteral("z"), QString(), QString(), false),
              QStringLiteral("a"));
}

TEST_F(ObjectChoosers, TheStarListShowsTheTextsAndAnswersTheWholeItem)
{
    // Items are parted by a star, and the row shows what follows the colon and space. "gh" has no
    // colon, so its row is empty but still takes a place in the list.
    const QString list = QStringLiteral("abc: one*def: two*gh");
    Answer(0, QStringLiteral("chooser_star_list"));
    EXPECT_EQ(ChooseStarListItem(list, QStringLiteral("def: two")), QStringLiteral("abc: one"));
    EXPECT_EQ(seen.rows, QStringList({"one", "two", ""}));
    EXPECT_EQ(seen.current, 1);
    EXPECT_EQ(seen.caption, GetText(1355, 3));
    Answer(-1);
    EXPECT_EQ(ChooseStarListItem(list, QStringLiteral("def: two")), QStringLiteral("def: two"));
    // A current text that no item has comes back unchanged after a cancel.
    Answer(-1);
    EXPECT_EQ(ChooseStarListItem(list, QStringLiteral("xyz: none")), QStringLiteral("xyz: none"));
}

TEST_F(ObjectChoosers, TheOutputKindIsZeroForTheFirstKindAndForACancel)
{
    // Choosing the first kind and cancelling both give 0, so a caller cannot tell the two apart
    // from the answer. Position 3 gives 3, which shows that the answer is the position counted
    // from 0.
    for (const auto& [answer, kind] : {std::pair{0, 0}, {-1, 0}, {3, 3}}) {
        Answer(answer);
        EXPECT_EQ(ChooseTextOutputMode(), kind) << answer;
        EXPECT_EQ(seen.rows.size(), 5);
        EXPECT_EQ(seen.rows[4], GetText(3650, 4));
        EXPECT_EQ(seen.caption, GetText(3653, 0));
    }
}

TEST_F(ObjectChoosers, TheTimerChooserAnswersTheIDAsText)
{
    ModelState& m = Model();
    m.Timers.resize(2);
    m.Timers[0] = TimerDef{3, QStringLiteral("Nightly"), true, {}, {}, {}};
    m.Timers[1] = TimerDef{8, QStringLiteral("Weekly"), true, {}, {}, {}};
    // The count is kept apart from the vector, so resizing Timers does not set it.
    m.TimerCount = 2;
    const struct {
        const char* current;
        int answer;
        const char* result;
    } cases[] = {{"", -1, "0"}, {"junk", -1, "0"}, {"8", -1, "8"}, {"3", 1, "8"}};
    // An empty or unreadable current value becomes "0" on a cancel, while "8" is kept. Choosing
    // position 1 with "3" as the current timer gives "8", the ID of "Weekly" and not its position.
    for (const auto& c : cases) {
        Answer(c.answer);
        EXPECT_EQ(ChooseTimer(QString::fromLatin1(c.current)), QString::fromLatin1(c.result)) << c.current;
        EXPECT_EQ(seen.rows, QStringList({"Nightly", "Weekly"}));
    }
}

TEST_F(ObjectChoosers, TheStyleChooserShowsEachStyleWithItsFormsIcon)
{
    ReportTablesState& t = ReportTables();
    t.Styles.resize(2);
    t.Styles[0].ID = 21;
    t.Styles[0].Name = QStringLiteral("Invoice");
    // The first style names form 11, which is "Orders" with icon1, and the second names no form,
    // so the chooser has to list both kinds.
    SetPar(t.Styles[0].Pars, QStringLiteral("formid"), QStringLiteral("11"));
    t.Styles[1].ID = 22;
    t.Styles[1].Name = QStringLiteral("List");
    t.StyleCount = 2;
    Answer(0);
    // Style 22 is current and stands at position 1; choosing position 0 answers 21, the ID of the
    // style there.
    EXPECT_EQ(ChooseReportStyle(22), 21);
    EXPECT_EQ(seen.current, 1);
    EXPECT_EQ(seen.caption, GetText(347, 2));
}

TEST_F(ObjectChoosers, TheTemplateChooserOffersTheEditorOnceWhenThereIsNone)
{
    QStringList events;
    // The sink holds a reference to the local list events, so it is taken out again further down,
    // before the list goes out of scope.
    InstallEventLineSink([&events](const QString& text, const QString&) { events << text; });
    // The second round shows that the offer is made again at each call and that the first round
    // leaves nothing behind that suppresses or doubles it.
    for (int round = 0; round < 2; ++round) {
        shown.clear();
        EXPECT_EQ(ChooseOutputTemplate(QString()), QString());
        // The editor was offered once: with no template to edit, it offers to make one.
        ASSERT_EQ(shown.size(), 1u) << round;
        EXPECT_EQ(shown[0].first, ReplaceStar(GetText(1752, 0), GetText(3650, 0))) << round;
    }
    shown.clear();
    InstallEventLineSink({});
    // With the last argument true, the empty list gives a different message, text 1845, in place
    // of the offer to make a template.
    EXPECT_EQ(ChooseOutputTemplate(QString(), QString(), QString(), true), QString());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, GetText(1845, 0));

    FormDef& orders = Model().Forms[1];
    orders.Templates.resize(1);
    orders.Templates[0].ID = 2;
    orders.Templates[0].Name = QStringLiteral("Letter");
    orders.TemplateCount = 1;
    Answer(0);
    // The answer joins the form's ID and the template's ID with a star: Forms[1] has ID 11 and its
    // template ID 2, which gives "11*2". The template's index, 0, plays no part.
    EXPECT_EQ(ChooseOutputTemplate(QString()), QStringLiteral("11*2"));
    EXPECT_EQ(seen.rows, QStringList{QStringLiteral("Letter")});
}

}  // namespace

TEST_F(ObjectChoosers, TheDataFormatChooserAnswersTheIndexOrKeepsTheCurrentOne)
{
    std::vector<DataFormat>& formats = DataFormats().ExternalDbFormats;
    formats.clear();
    // Thirteen formats are two more than a group shows, so the list has to stop at "Format 10".
    for (int i = 0; i < 13; ++i)
        formats.push_back(
            DataFormat{QStringLiteral("Format %1").arg(i), QString(), QStringLiteral("*.f%1").arg(i)});
    // Group 0 answers the chosen position, 4, and on a cancel keeps the current value, even 40,
    // which no row has. Thirteen formats do not reach group 3, so there the current 5 comes back
    // with no chooser shown.
    const struct {
        int16_t group, current;
        int answer;
        int16_t result;
    } cases[] = {{0, 2, 4, 4}, {0, 2, -1, 2}, {0, 40, -1, 40}, {3, 5, 0, 5}};
    for (const auto& c : cases) {
        // Emptied for each case; otherwise the group without entries would still see the rows
        // noted for the case before it.
        seen = ChooserSeen{};
        if (c.group == 0)
            Answer(c.answer);
        EXPECT_EQ(ChooseDataFormat(c.group, c.current), c.result) << c.group << " " << c.current;
        if (c.group == 0) {
            // A group holds at most eleven entries.
            ASSERT_EQ(seen.rows.size(), 11);
            EXPECT_EQ(seen.rows[10], QStringLiteral("Format 10"));
            EXPECT_EQ(seen.caption, GetText(1772, 0));
        } else {
            EXPECT_TRUE(seen.rows.isEmpty());
        }
    }
    // The formats are global too, and this fixture's own TearDown resets just the model and the
    // report tables.
    ResetDataFormats();
}
