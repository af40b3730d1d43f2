/*
 * Drives the field chooser in its three modes: a plain list in lv2, a check list in ListGrid and a
 * text box. Names that carry a mark and a state digit turn the list into a check list, and the
 * answer is then the ticked keys joined by line breaks instead of one key. The chooser call
 * blocks, so the user's part is queued with In beforehand and has to close the window. Beside the
 * answer, the tests watch the cancel mark, a global value that tells a confirmed choice from a
 * cancelled one.
 */
#include "dialog_fixture.h"

#include "windows/dialogs/choosers/field_chooser.h"

namespace {

// Separates the keys in the answer of a check list.
const QString kCrLf = QStringLiteral("\r\n");
// Character 8 at the start of a name marks a check list entry.
const QChar kMark(8);

class FieldChooserTest : public DialogTest {
public:
    // Queues body for the next chooser shown; call it before the chooser, since that blocks.
    static void In(std::function<void(SelectFieldForm&)> body)
    {
        While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), body);
    }
    // Takes keys by value because ShowFieldChooser wants a list it can change; tests that look at
    // the changed list call it directly.
    QString Choose(const QStringList& names, QStringList keys, const QString& preselect,
                   const QString& caption = QStringLiteral("Fields"))
    {
        const QStringList icons(names.size(), QStringLiteral("dbnext"));
        return ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()), preselect, caption,
                                QStringLiteral("Choose one:"));
    }
    // Builds a check list name: the mark, the state digit, then the caption, as in mark + "1Name".
    // State 0 is unticked, 1 ticked, and 2 ticked and locked.
    static QString Checked(int state, const char* text)
    {
        return kMark + QString::number(state) + QString::fromLatin1(text);
    }
    // Translates the row's index into its place in the displayed order, which sorting can make
    // different.
    static int CurrentPosition(const SelectFieldForm& f) { return f.lv2.PositionOfIndex(f.lv2.CurrentRow()); }
};

TEST_F(FieldChooserTest, AnEmptyListOnlySaysSo)
{
    // An unusual value set beforehand: finding it again below shows that the empty list returns
    // without touching the mark.
    SetChooserCancelMark(QStringLiteral("7"));
    QStringList none;
    // With nothing to choose from, the preselection comes back as the answer.
    EXPECT_EQ(
        ShowFieldChooser({}, none, {}, 0, QStringLiteral("ffff4"), QStringLiteral("Queries"), QString()),
        QStringLiteral("ffff4"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].first.contains(QStringLiteral("Queries")));
    EXPECT_EQ(shown[0].second, kMsgExclamation);
    EXPECT_EQ(ChooserCancelMark(), QStringLiteral("7"));
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());
}

TEST_F(FieldChooserTest, ThePreselectedRowIsCurrent)
{
    // Keys are compared with their case: "FFFF2" finds nothing and falls back to the first row,
    // just like "nothing". "ffff3" ends at position 3, the second of its two rows.
    struct Case {
        const char* preselect;
        int position;
        const char* answer;
    } cases[] = {
        {"ffff2", 1, "ffff2"}, {"FFFF2", 0, "ffff1"}, {"nothing", 0, "ffff1"}, {"ffff3", 3, "ffff3"}};
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so a body that did not run is noticed.
        int position = -1;
        In([&](SelectFieldForm& f) {
            EXPECT_EQ(f.actText.Tag(), QStringLiteral("list"));
            EXPECT_TRUE(f.lv2.Visible());
            EXPECT_FALSE(f.ListGrid.Visible());
            position = CurrentPosition(f);
            uitest::Click(f.OkButt);
        });
        // Two rows share "ffff3": the later one is current.
        const QString answer = Choose({QStringLiteral("Name"), QStringLiteral("Town"),
                                       QStringLiteral("Phone"), QStringLiteral("Phone again")},
                                      {QStringLiteral("ffff1"), QStringLiteral("ffff2"),
                                       QStringLiteral("ffff3"), QStringLiteral("ffff3")},
                                      QString::fromLatin1(c.preselect));
        EXPECT_EQ(position, c.position) << c.preselect;
        EXPECT_EQ(answer, QString::fromLatin1(c.answer)) << c.preselect;
        EXPECT_EQ(ChooserCancelMark(), QStringLiteral("0"));
    }
}

TEST_F(FieldChooserTest, CancelAndTheCloseBoxKeepThePreselection)
{
    for (bool closeBox : {false, true}) {
        In([closeBox](SelectFieldForm& f) {
            // Moves to the second row first, so the answer "ffff1" has to come from the
            // preselection and not from the current row.
            f.lv2.SelectRow(f.lv2.IndexAt(1));
            if (closeBox)
                uitest::CloseBox(f);
            else
                uitest::Click(f.CancelButt);
        });
        EXPECT_EQ(Choose({QStringLiteral("a"), QStringLiteral("b")},
                         {QStringLiteral("ffff1"), QStringLiteral("ffff2")}, QStringLiteral("ffff1")),
                  QStringLiteral("ffff1"));
        EXPECT_EQ(ChooserCancelMark(), QStringLiteral("1"));
        // Leaving the chooser hides the form but keeps it loaded.
        EXPECT_TRUE(ui::FindForm(QStringLiteral("SelectFieldForm")));
    }
}

TEST_F(FieldChooserTest, EnterConfirmsOnTheSecondTick)
{
    In([](SelectFieldForm& f) {
        f.lv2.SelectRow(f.lv2.IndexAt(1));
        // Enter does not close the window at once but starts a 50 ms timer, so the form is still
        // visible on the next line. Nothing here clicks OK: the timer has to confirm the row and
        // end the show.
        uitest::PressGridKey(f.lv2, 13);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.DblClickTimer.Interval(), 50);
    });
    EXPECT_EQ(Choose({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("k1"), QStringLiteral("k2")},
                     QString()),
              QStringLiteral("k2"));
}

TEST_F(FieldChooserTest, ADoubleClickOnARowConfirmsItAndBelowTheRowsDoesNothing)
{
    In([](SelectFieldForm& f) {
        // Below the rows.
        const QPointF below(f.lv2.Width() / 2, f.lv2.Height() - 30);
        // The double click carries no position of its own, so the mouse press before it has to
        // supply the place.
        uitest::MouseDown(f.lv2, ui::vbLeftButton, 0, below.x(), below.y());
        uitest::DblClick(f.lv2);
        // An interval of 0 means that the confirming timer was not started; the double click on
        // row 1 then does start it and gives "k2".
        EXPECT_EQ(f.DblClickTimer.Interval(), 0);
        uitest::DblClickCell(f.lv2, 1, 3);
    });
    EXPECT_EQ(Choose({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("k1"), QStringLiteral("k2")},
                     QString()),
              QStringLiteral("k2"));
}

TEST_F(FieldChooserTest, CheckListsAnswerTheTickedKeys)
{
    // Name is ticked, Town and Phone are not, and ID is ticked and locked. There are five keys for
    // four names: the surplus "extra" is cut off, as the size check at the end shows.
    const QStringList names{Checked(1, "Name"), Checked(0, "Town"), Checked(2, "ID"), Checked(0, "Phone")};
    const QStringList keys{QStringLiteral("ffff1"), QStringLiteral("ffff2"), QStringLiteral("ffff3"),
                           QStringLiteral("ffff4"), QStringLiteral("extra")};
    // OK alone gives ffff1 and ffff3, the entries with states 1 and 2. Ticking Town adds ffff2,
    // and unticking Name leaves the locked ffff3. Cancel answers with the four keys whatever their
    // state, so the mark "1" is what tells it from a list ticked throughout.
    struct Case {
        const char* what;
        const char* answer;
        const char* mark;
    } cases[] = {
        {"ok", "ffff1\r\nffff3", "0"},
        {"tick", "ffff1\r\nffff2\r\nffff3", "0"},
        {"locked", "ffff1\r\nffff3", "0"},
        {"none", "ffff3", "0"},
        {"cancel", "ffff1\r\nffff2\r\nffff3\r\nffff4", "1"},
    };
    for (const Case& c : cases) {
        const QString what = QString::fromLatin1(c.what);
        // The fixture counts beeps over the whole test, so the count starts again for every case.
        beeps = 0;
        In([what](SelectFieldForm& f) {
            EXPECT_EQ(f.actText.Tag(), QStringLiteral("checks"));
            EXPECT_TRUE(f.ListGrid.Visible());
            EXPECT_FALSE(f.lv2.Visible());
            if (what == QLatin1String("tick"))
                uitest::ClickCell(f.ListGrid, 1, 1);
            if (what == QLatin1String("locked")) {
                // Tries the locked row with the mouse and with the space bar. Neither may change
                // the answer, and the two together give one beep.
                uitest::ClickCell(f.ListGrid, 2, 1);
                f.ListGrid.SelectRow(f.ListGrid.IndexAt(2));
                uitest::PressGridKey(f.ListGrid, 32);
            }
            if (what == QLatin1String("none")) {
                f.ListGrid.SelectRow(f.ListGrid.IndexAt(0));
                // In a check list Enter switches the tick of the row and leaves the window open;
                // in a plain list it confirms.
                uitest::PressGridKey(f.ListGrid, 13);
            }
            uitest::Click(what == QLatin1String("cancel") ? f.CancelButt : f.OkButt);
        });
        // A fresh copy for every case, because the call shortens the list it is given.
        QStringList given = keys;
        EXPECT_EQ(ShowFieldChooser(names, given, {}, 4, QString(), QString(), QString()),
                  QString::fromLatin1(c.answer))
            << c.what;
        EXPECT_EQ(given.size(), 4) << c.what;
        EXPECT_EQ(ChooserCancelMark(), QString::fromLatin1(c.mark)) << c.what;
        EXPECT_EQ(beeps, what == QLatin1String("locked") ? 1 : 0) << c.what;
    }
}

TEST_F(FieldChooserTest, AnEmptyFirstNameMeansAPlainList)
{
    In([](SelectFieldForm& f) {
        EXPECT_EQ(f.actText.Tag(), QStringLiteral("list"));
        uitest::Click(f.OkButt);
    });
    // The first name alone decides the mode: it has no mark, so the marked second name does not
    // make this a check list.
    Choose({QString(), Checked(1, "b")}, {QStringLiteral("k1"), QStringLiteral("k2")}, QString());
}

TEST_F(FieldChooserTest, SortingACheckListComesBackToTheGivenOrder)
{
    const QStringList names{Checked(1, "pear"), Checked(0, "apple"), Checked(1, "fig")};
    In([](SelectFieldForm& f) {
        uitest::Click(f.SortCheck);
        EXPECT_EQ(uitest::CellText(f.ListGrid, 0, 2), QStringLiteral("apple"));
        // Ticked keys follow the displayed order. Sorted, the rows are apple (b), fig (c), pear
        // (a), so the ticked ones read c, a; in the given order they read a, c again.
        EXPECT_EQ(f.TickedKeys(), QStringLiteral("c") + kCrLf + QStringLiteral("a"));
        uitest::Click(f.SortCheck);
        EXPECT_EQ(f.SortCheck.Value(), ui::vbUnchecked);
        EXPECT_EQ(uitest::CellText(f.ListGrid, 0, 2), QStringLiteral("pear"));
        uitest::Click(f.OkButt);
    });
    QStringList keys{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(ShowFieldChooser(names, keys, {}, 3, QString(), QString(), QString()),
              QStringLiteral("a") + kCrLf + QStringLiteral("c"));
    // A plain list keeps its sorted order when sorting is switched off.
    In([](SelectFieldForm& f) {
        EXPECT_EQ(f.SortCheck.Value(), ui::vbUnchecked);
        // The caption is in column 3 of lv2, but in column 2 of ListGrid.
        EXPECT_EQ(uitest::CellText(f.lv2, 0, 3), QStringLiteral("pear"));
        uitest::Click(f.SortCheck);
        EXPECT_EQ(uitest::CellText(f.lv2, 0, 3), QStringLiteral("apple"));
        uitest::Click(f.SortCheck);
        EXPECT_EQ(uitest::CellText(f.lv2, 0, 3), QStringLiteral("apple"));
        uitest::Click(f.OkButt);
    });
    Choose({QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("fig")},
           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QString());
}

TEST_F(FieldChooserTest, ASecondChooserIsRefusedWhileOneIsShown)
{
    // Filled from inside the first chooser's show, where a second call must return at once with
    // its own preselection instead of opening.
    QString inner;
    In([&](SelectFieldForm& f) {
        QStringList keys{QStringLiteral("x")};
        inner =
            ShowFieldChooser({QStringLiteral("X")}, keys, {}, 1, QStringLiteral("pre"), QString(), QString());
        // The refused call must leave the open chooser as it was, still in list mode and able to
        // confirm its own row.
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.actText.Tag(), QStringLiteral("list"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(Choose({QStringLiteral("a")}, {QStringLiteral("k1")}, QString()), QStringLiteral("k1"));
    EXPECT_EQ(inner, QStringLiteral("pre"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, QStringLiteral("SelectFieldForm Already Shown"));
}

TEST_F(FieldChooserTest, ChoicesAreRecordedAndReplayedWithoutAWindow)
{
    DialogAnswers().Recording = true;
    In([](SelectFieldForm& f) { uitest::Click(f.OkButt); });
    Choose({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("k1"), QStringLiteral("k2")},
           QStringLiteral("k2"), QStringLiteral("Fields of Orders"));
    ASSERT_EQ(DialogAnswers().Count, 1);
    // An entry takes its key from the form's mode tag and its context from the caption.
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QStringLiteral("list"));
    EXPECT_EQ(DialogAnswers().Entries[0].Context, QStringLiteral("Fields of Orders"));
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("k2"));
    DialogAnswers().Recording = false;
    // Goes back to the first recorded answer before replaying starts.
    DialogAnswers().ReplayPosition = 0;
    DialogAnswers().Replaying = true;
    // Set to "1" so that the empty mark after the replay is seen to be a change.
    SetChooserCancelMark(QStringLiteral("1"));
    // No body is queued, as no window may open. The caption and the preselection "k1" differ from
    // the recorded call, yet the recorded "k2" comes back.
    EXPECT_EQ(Choose({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("k1"), QStringLiteral("k2")},
                     QStringLiteral("k1")),
              QStringLiteral("k2"));
    EXPECT_TRUE(ChooserCancelMark().isEmpty());
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());
}

TEST_F(FieldChooserTest, TextModeEditsText)
{
    // Starts as true, so the first call has to write false for the check to pass.
    bool cancelled = true;
    In([](SelectFieldForm& f) {
        EXPECT_TRUE(f.ListText.Visible());
        EXPECT_FALSE(f.lv2.Visible());
        EXPECT_FALSE(f.SortCheck.Visible());
        // Both lines come back as one text with the line break kept, not as a list of keys.
        f.ListText.SetText(QStringLiteral("first\r\nsecond"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(ShowChooserText(QStringLiteral("first"), QString(), QStringLiteral("Lines:"), cancelled),
              QStringLiteral("first\r\nsecond"));
    EXPECT_FALSE(cancelled);
    In([](SelectFieldForm& f) { uitest::Click(f.CancelButt); });
    EXPECT_EQ(ShowChooserText(QStringLiteral("kept"), QString(), QString(), cancelled),
              QStringLiteral("kept"));
    EXPECT_TRUE(cancelled);
}

TEST_F(FieldChooserTest, ListsAreSizedWithTheirContentsKeptOrEmptied)
{
    QStringList keys{QStringLiteral("a")}, names{QStringLiteral("n")}, icons;
    // The number is the highest index, not the size: 2 gives three entries. Kept contents stay in
    // front, and the rest, like the list that was empty, is filled up.
    RedimLists(keys, names, icons, 2, true);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("a"), QString(), QString()}));
    EXPECT_EQ(icons.size(), 3);
    RedimLists(keys, names, icons, 1, false);
    // Without keeping, the old "n" is lost too, and index 1 leaves two empty entries.
    EXPECT_EQ(names, (QStringList{QString(), QString()}));
}

TEST_F(FieldChooserTest, PicturesOfTheModes)
{
    const QStringList names{QStringLiteral("Customer"), QStringLiteral("Town"), QStringLiteral("Phone")};
    In([](SelectFieldForm& f) {
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("field_chooser_list")).isEmpty());
        uitest::Click(f.OkButt);
    });
    Choose(names, {QStringLiteral("ffff1"), QStringLiteral("ffff2"), QStringLiteral("ffff3")},
           QStringLiteral("ffff2"), QStringLiteral("Choose a field"));
    In([](SelectFieldForm& f) {
        // Lets pending events run first, so that the window is drawn before it is captured.
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("field_chooser_checks")).isEmpty());
        uitest::Click(f.OkButt);
    });
    QStringList keys{QStringLiteral("ffff1"), QStringLiteral("ffff2"), QStringLiteral("ffff3")};
    // One entry of every state, so the picture shows a locked, a ticked and an unticked row
    // together.
    ShowFieldChooser({Checked(2, "Customer"), Checked(1, "Town"), Checked(0, "Phone")}, keys, {}, 3,
                     QString(), QStringLiteral("Columns of the table"),
                     QStringLiteral("Tick the columns to show:"));
    In([](SelectFieldForm& f) {
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("field_chooser_text")).isEmpty());
        uitest::Click(f.OkButt);
    });
    bool cancelled = false;
    ShowChooserText(QStringLiteral("red\r\ngreen\r\nblue"), QStringLiteral("List values"),
                    QStringLiteral("One value a line:"), cancelled);
}

}  // namespace
