// A user rearranges the record list of the demo's folder "Tasks" by its column headings: a
// column dragged to another place and a column made wider stay so after a visit to another
// folder and after a restart; the folder's group rows show the totals of their records.
#include "user_session.h"

#include "common/list_keys.h"
#include "common/param_string.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "data/element_prep.h"
#include "engine/model/form_lookups.h"
#include "windows/designer/clipboard.h"
#include "windows/grids/ts_form.h"
#include "windows/mainwin/main_form.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Columns are addressed by key, and for a form's field the key is its ID written as text. That is
// why the tests turn FieldOf's result into a string before handing it to ColumnNumber, GridColumns
// or SortBy. The grid counts its columns from 1 while Qt's header counts sections from 0, hence
// the "- 1" wherever a helper talks to the header directly.
class RecordListColumnsSession : public UserSession {
protected:
    // The ID of the first element with this name in a form with that name, or 0 when there is
    // none. The ID is looked up by name, so the tests hold no field numbers of the demo database.
    static int32_t FieldOf(const QString& formName, const QString& element)
    {
        for (int32_t f = 0; f < Model().DatabaseNow.FormCount; ++f)
            if (const FormDef& form = Model().Forms[f]; form.Name == formName)
                for (int16_t e = 0; e < form.ElementCount; ++e)
                    if (form.Elements[static_cast<size_t>(e)].Name == element)
                        return form.Elements[static_cast<size_t>(e)].ID;
        return 0;
    }
    // The heading of the column dragged with the mouse onto the place of the heading of before.
    static void DragHeading(const QString& key, const QString& before)
    {
        ui::Grid& g = MainWindow().MainGrid;
        QHeaderView* h = g.View()->horizontalHeader();
        // moveSection works on places as shown, not on section numbers, so both ends go through
        // visualIndex. With the dragged heading at place 4 and the target at place 2, the heading
        // lands on 2 and the ones at 2 and 3 each move one to the right.
        h->moveSection(h->visualIndex(g.ColumnNumber(key) - 1), h->visualIndex(g.ColumnNumber(before) - 1));
        uitest::Pump();
    }
    // The heading's right edge dragged until the column is pixels wide.
    static void WidenHeading(const QString& key, int pixels)
    {
        ui::Grid& g = MainWindow().MainGrid;
        // resizeSection takes the section number itself, so unlike in DragHeading no visualIndex
        // is needed, even after columns have been moved.
        g.View()->horizontalHeader()->resizeSection(g.ColumnNumber(key) - 1, pixels);
        uitest::Pump();
    }
    static int ShownPixels(const QString& key)
    {
        ui::Grid& g = MainWindow().MainGrid;
        return g.View()->horizontalHeader()->sectionSize(g.ColumnNumber(key) - 1);
    }
    // The list scrolled through from top to bottom, as the rows are filled once they show.
    static void ScrollThrough()
    {
        ui::Grid& g = MainWindow().MainGrid;
        for (int p = 0; p < g.PositionCount(); p += 5)
            uitest::ScrollGridTo(g, p);
        // The loop goes in steps of five and can stop short of the end: with 43 positions it
        // reaches 40, and this call brings up 42, the last one.
        uitest::ScrollGridTo(g, g.PositionCount() - 1);
    }
    // The texts of the column in the record rows, top to bottom, a group row as "|".
    static QStringList ColumnTexts(const QString& key)
    {
        // Cells are read after the scrolling because a row that has not been shown yet has no
        // texts to compare. Group rows keep their place in the result as "|", which is what
        // RunsOrdered uses to tell where one group ends and the next begins.
        ScrollThrough();
        const ui::Grid& g = MainWindow().MainGrid;
        QStringList texts;
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p)
            texts << (g.RowAt(p).kind == ui::sgRecordRow ? uitest::CellText(g, p, g.ColumnNumber(key))
                                                         : QStringLiteral("|"));
        return texts;
    }
    // Right-clicks the column's heading and chooses its ascending (4) or descending (5) sort.
    static void SortBy(const QString& key, int item)
    {
        // The answer has to be in place before the click, because the click on the heading is what
        // opens the menu it answers.
        uitest::PopupAnswers popups({{QStringLiteral("mnuCombo"), item}});
        ui::Grid& g = MainWindow().MainGrid;
        uitest::ClickColumnHeader(g, g.ColumnNumber(key), ui::vbRightButton);
        uitest::Pump();
    }
    // Each run between group rows is ordered by the key made of its texts.
    template <typename Key>
    static bool RunsOrdered(const QStringList& texts, Key key)
    {
        // Neighbours are compared, and a pair with "|" on either side is skipped, so the order may
        // start afresh after a group row: 1, 3, |, 2, 2 passes, while 3, 1 fails. Equal keys pass,
        // and so does a list with fewer than two texts. A descending order is checked by passing a
        // key that negates the value.
        for (int i = 1; i < texts.size(); ++i)
            if (texts[i] != QLatin1String("|") && texts[i - 1] != QLatin1String("|") &&
                key(texts[i]) < key(texts[i - 1]))
                return false;
        return true;
    }
    // The folder's style editor opened from the Folder menu; body works in it, then OK.
    static bool EditFolderStyle(const std::function<void(TsForm&)>& body)
    {
        bool shown = false;
        WhenShown(QStringLiteral("tsForm"), [&](ui::Window& w) {
            shown = true;
            auto& f = static_cast<TsForm&>(w);
            body(f);
            uitest::Click(f.OkButt);
        });
        uitest::Click(MainWindow().mnuTS_Conf(4));
        const bool closed = WaitFor([&] { return shown && !TableStyleForm().Visible(); });
        uitest::Pump();
        return closed;
    }
    // The captions of the group rows, top to bottom.
    static QStringList GroupRows()
    {
        // Header and footer rows are both taken, so a group that has both gives two entries. The
        // text comes from column 1, with its white space reduced to single blanks so that a search
        // for a piece such as "Hours:65" does not depend on the layout.
        const ui::Grid& g = MainWindow().MainGrid;
        QStringList rows;
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p) {
            const int kind = g.RowAt(p).kind;
            if (kind == ui::sgGroupHeaderRow || kind == ui::sgGroupFooterRow)
                rows << uitest::CellText(g, p, 1).simplified();
        }
        return rows;
    }
};

// Order and width are tried one after the other. The drag must survive a change of folder before
// any width has been touched; then the width must survive without undoing the order; last, both
// must come back from the database after a restart.
TEST_F(RecordListColumnsSession, AColumnDraggedOrWidenedStaysSo)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString due = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Due")));
    const QString hours = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Hours")));
    const QStringList before = GridColumns();
    ASSERT_TRUE(before.contains(due) && before.contains(hours)) << before.join(',').toStdString();
    // The drag below moves "Hours" to the left onto "Due", so "Due" has to stand before it at the
    // start; otherwise the move would test the other direction.
    ASSERT_LT(before.indexOf(due), before.indexOf(hours));

    // A drag alone, then a visit to another folder.
    DragHeading(hours, due);
    QStringList expected = before;
    // The list's move does what moveSection does in the header: from A, Due, B, Hours it makes A,
    // Hours, Due, B.
    expected.move(expected.indexOf(hours), expected.indexOf(due));
    ASSERT_EQ(GridColumns(), expected);
    Look(QStringLiteral("record_list_column_moved"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), expected);

    // Leaving the folder and coming back fills the list anew, so the width read afterwards is the
    // one that was kept, not merely the one still standing in the header.
    WidenHeading(due, 211);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), expected);
    EXPECT_EQ(ShownPixels(due), 211);

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), expected);
    EXPECT_EQ(ShownPixels(due), 211);
    ExpectQuietSession();
}

TEST_F(RecordListColumnsSession, TheGroupRowsTotalTheirRecords)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    // Forty tasks of 1 to 4 hours in turn, every third one done.
    const QStringList groups = GroupRows();
    Look(QStringLiteral("record_list_groups"));
    // Ten rounds of 1 + 2 + 3 + 4 make 100 hours in all. The done tasks are 1, 4, 7 and so on to
    // 40: their hours run 1, 4, 3, 2, three such rounds give 30, and tasks 37 and 40 add 1 and 4,
    // making 35. The other 65 belong to the open tasks. Each total must stand in exactly one group
    // row.
    EXPECT_TRUE(groups.filter(QStringLiteral("Hours:65")).size() == 1) << groups.join('\n').toStdString();
    EXPECT_TRUE(groups.filter(QStringLiteral("Hours:35")).size() == 1) << groups.join('\n').toStdString();
}

TEST_F(RecordListColumnsSession, ATypedFractionShowsAndCountsInItsGroup)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString hours = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Hours")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 2"), QStringLiteral("Name")));
    // The starting value matters for the total expected below: 2 hours becoming 2.5 raises the
    // group's 65 to 65.5.
    ASSERT_EQ(FieldText(QStringLiteral("Hours")), QStringLiteral("2"));
    ASSERT_TRUE(TypeOver(QStringLiteral("Hours"), QStringLiteral("2.5")));
    // Going to another row leaves the edited record, after which the list's cell and the group's
    // total are expected to show the new value.
    ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Task 3")));
    uitest::Pump();
    const ui::Grid& g = MainWindow().MainGrid;
    EXPECT_EQ(uitest::CellText(g, RowWith(g, QStringLiteral("Task 2")), g.ColumnNumber(hours)),
              QStringLiteral("2.5"));
    QStringList groups = GroupRows();
    EXPECT_EQ(groups.filter(QStringLiteral("Hours:65.5")).size(), 1) << groups.join('\n').toStdString();
    // After the restart the total has to come from the stored record, so a fraction lost on the
    // way to the file would show here.
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    groups = GroupRows();
    EXPECT_EQ(groups.filter(QStringLiteral("Hours:65.5")).size(), 1) << groups.join('\n').toStdString();
}

TEST_F(RecordListColumnsSession, FieldsDeletedFromTheFormLeaveTheListShowingTheRest)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    // The designer removes the field the folder is grouped by and the one its groups sum.
    int16_t f = -1;
    for (int32_t i = 0; i < Model().DatabaseNow.FormCount; ++i)
        if (Model().Forms[i].Name == QLatin1String("Task"))
            f = static_cast<int16_t>(i);
    ASSERT_GE(f, 0);
    const QString due = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Due")));
    // The place of an element in its form is worked out from its ID in each round, since removing
    // "Done" can shift the elements behind it. The answer to the question about the removal is
    // also set anew for each one.
    for (const char* name : {"Done", "Hours"}) {
        const int32_t id = FieldOf(QStringLiteral("Task"), QLatin1String(name));
        int16_t index = GetElementIndex(id, Model().Forms[f]);
        answers = {kMsgOk};
        ASSERT_TRUE(RemoveFormElement(f, index)) << name;
    }
    // The elements are prepared again before the folder is shown, because the form now has two
    // fewer than when the database was opened. The messages of the removals are dropped so that
    // they are not taken for messages of the list.
    PrepareAllElements();
    messages.clear();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    Look(QStringLiteral("record_list_fields_deleted"));
    // The folder's style still names the two deleted fields at this point, yet the list must come
    // up with the remaining columns and reach its last task. The same is asked again after a
    // restart.
    EXPECT_EQ(GridColumns(), (QStringList{QStringLiteral("-3"), QStringLiteral("1"), due}));
    ScrollThrough();
    EXPECT_TRUE(Listed(QStringLiteral("Task 40"))) << Shown(GroupRows());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), (QStringList{QStringLiteral("-3"), QStringLiteral("1"), due}));
    ScrollThrough();
    EXPECT_TRUE(Listed(QStringLiteral("Task 40")));
    ExpectQuietSession();
}

TEST_F(RecordListColumnsSession, ANewStyleIsOfferedInTheFolderMenuAtOnce)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const int32_t before = Model().RootNow.TableStyleID;
    ASSERT_TRUE(NewTableStyleFromMenu(QStringLiteral("Short list"), QStringLiteral("OkButt")));
    const int32_t made = Model().RootNow.TableStyleID;
    // Making the style also gave it to the open folder, so the test first has to go back to the
    // old one; otherwise choosing the new entry would change nothing.
    ASSERT_NE(made, before);
    // The folder goes back to its old style and then to the new one, through the menu.
    MainForm& w = MainWindow();
    // Finds a menu entry by the style ID kept in its tag, or gives -1. The entry is looked up
    // again after the first click instead of being remembered, so the test does not rely on the
    // menu keeping its numbering.
    const auto entryOf = [&w](int32_t id) {
        for (int i : w.mnuLV_TS.Indexes())
            if (GetParLong(w.mnuLV_TS(i).Tag(), QStringLiteral("ts_id")) == id)
                return i;
        return -1;
    };
    ASSERT_GE(entryOf(before), 0);
    uitest::Click(w.mnuLV_TS(entryOf(before)));
    uitest::Pump();
    ASSERT_EQ(Model().RootNow.TableStyleID, before);
    const int entry = entryOf(made);
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(w.mnuLV_TS(entry).Caption().endsWith(QStringLiteral("Short list")));
    uitest::Click(w.mnuLV_TS(entry));
    uitest::Pump();
    EXPECT_EQ(Model().RootNow.TableStyleID, made);
    Look(QStringLiteral("record_list_new_style"));
    ExpectQuietSession();
}

TEST_F(RecordListColumnsSession, ASortByNumbersOrDatesOrdersTheirValues)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString due = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Due")));
    const QString hours = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Hours")));
    const QString name = QStringLiteral("1");
    const auto number = [](const QString& t) { return t.toDouble(); };
    SortBy(hours, 4);
    QStringList texts = ColumnTexts(hours);
    EXPECT_TRUE(RunsOrdered(texts, number)) << texts.join(',').toStdString();
    SortBy(hours, 5);
    // Negating turns the descending check into an ascending one: 4, 3, 1 becomes -4, -3, -1.
    texts = ColumnTexts(hours);
    EXPECT_TRUE(RunsOrdered(texts, [&](const QString& t) { return -number(t); }))
        << texts.join(',').toStdString();
    SortBy(due, 4);
    texts = ColumnTexts(due);
    Look(QStringLiteral("record_list_sorted_by_date"));
    // Makes sure that the column really shows dates; a column of empty texts would tell nothing
    // about the sort.
    EXPECT_FALSE(texts.filter(QStringLiteral("2024")).isEmpty()) << texts.join(',').toStdString();
    const QStringList names = ColumnTexts(name);
    // The demo's tasks fall due a month apart, starting in January: task n in month (n - 1) % 12 + 1.
    EXPECT_TRUE(RunsOrdered(names, [](const QString& t) { return (t.mid(5).toInt() - 1) % 12; }))
        << names.join(',').toStdString() << "\n"
        << texts.join(',').toStdString();
}

TEST_F(RecordListColumnsSession, AWiderColumnLeavesTheGroupingFieldHidden)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString due = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Due")));
    const QString done = QString::number(FieldOf(QStringLiteral("Task"), QStringLiteral("Done")));
    // The folder's style left as the style editor leaves it with the column "Done" unticked:
    // the tasks stay grouped by a field the list does not show.
    ModelState& m = Model();
    // A reference into the model, so SetPar below changes the style the folder is using and not a
    // copy.
    QString& style = m.DatabaseNow.TableStyles[static_cast<size_t>(
        FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID))];
    ASSERT_EQ(GetPar(style, QStringLiteral("ts_group_id0")), done);
    const int n = GetParLong(style, QStringLiteral("ts_col_n"));
    // Columns are numbered from 0, so n - 1 is the last. With "Done" there, lowering the count is
    // enough to hide it: of 4 columns, 0 to 3, a count of 3 leaves out number 3. The grouping
    // entry stays as it was.
    ASSERT_EQ(GetPar(style, ColumnKey("ts_col_id", n - 1)), done);
    SetPar(style, QStringLiteral("ts_col_n"), QString::number(n - 1));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QStringList shown = GridColumns();
    ASSERT_FALSE(shown.contains(done)) << shown.join(',').toStdString();
    // Two groups, done and not done, with a header and a footer row each.
    ASSERT_EQ(GroupRows().size(), 4) << GroupRows().join('\n').toStdString();

    // Changing a width makes the program store the columns of the list. The hidden field must
    // neither return as a column nor be lost as the grouping, now and after the restart.
    WidenHeading(due, 190);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), shown);
    EXPECT_EQ(ShownPixels(due), 190);
    EXPECT_EQ(GroupRows().size(), 4);
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    EXPECT_EQ(GridColumns(), shown);
    EXPECT_EQ(GroupRows().size(), 4);
}

TEST_F(RecordListColumnsSession, AStyleThatCountsNamesStillShowsThem)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    // These names are the yardstick for the style chosen below, and their number is the count
    // expected in its group row. This works because the list has no group rows yet, so no "|" is
    // among them.
    const QStringList before = ColumnTexts(QStringLiteral("1"));
    ASSERT_FALSE(before.isEmpty());
    MainForm& w = MainWindow();
    int entry = -1;
    for (int i : w.mnuLV_TS.Indexes())
        if (w.mnuLV_TS(i).Caption().endsWith(QStringLiteral("Contacts by friendship")))
            entry = i;
    ASSERT_GE(entry, 0);
    uitest::Click(w.mnuLV_TS(entry));
    uitest::Pump();
    Look(QStringLiteral("record_list_counted_names"));
    QStringList names = ColumnTexts(QStringLiteral("1"));
    names.removeAll(QStringLiteral("|"));
    QStringList expected = before;
    // The new style may put the names in another order, so both lists are sorted and the
    // comparison is about which names are shown, not where.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    const QStringList groups = GroupRows();
    EXPECT_EQ(groups.filter(QStringLiteral("Contacts:%1").arg(before.size())).size(), 1)
        << groups.join('\n').toStdString();
    ExpectQuietSession();
}

}  // namespace
