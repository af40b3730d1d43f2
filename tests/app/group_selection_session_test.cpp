// Selecting records across the group rows of the demo's grouped task list: the keys and
// clicks that extend a selection pass over the group rows, the selection keeps the records
// between them, and the Delete key takes exactly those into the bin.
#include "user_session.h"

#include "grids/record_grid_rows.h"

#include <QTableView>

namespace {

class GroupSelectionSession : public UserSession {
protected:
    static constexpr int kKeyDown = 40, kKeyHome = 36, kKeyDelete = 46, kShift = 1;

    static std::vector<int32_t> SelectedIds()
    {
        int32_t n = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(MainWindow().MainGrid, n, ids, false);
        ids.resize(size_t(n));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static int32_t IdAt(int position)
    {
        const ui::Grid& g = MainWindow().MainGrid;
        return int32_t(g.CellValue(g.RowAt(position).index, 0).toInt());
    }
    static int RecordRows()
    {
        const ui::Grid& g = MainWindow().MainGrid;
        int n = 0;
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p)
            n += g.RowAt(p).kind == ui::sgRecordRow;
        return n;
    }
    static int CurrentPosition()
    {
        const ui::Grid& g = MainWindow().MainGrid;
        return g.PositionOfIndex(g.CurrentRow());
    }
};

TEST_F(GroupSelectionSession, ShiftAndCtrlOverGroupRowsKeepTheRecordsBetween)
{
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(demo));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    ui::Grid& g = MainWindow().MainGrid;
    int footer = -1;
    for (int p = g.HeaderRows(); p < g.PositionCount() && footer < 0; ++p)
        if (g.RowAt(p).kind == ui::sgGroupFooterRow)
            footer = p;
    // The first group's footer, the second group's header, then its first record.
    ASSERT_GT(footer, g.HeaderRows() + 1);
    ASSERT_EQ(g.RowAt(footer + 1).kind, ui::sgGroupHeaderRow);
    ASSERT_EQ(g.RowAt(footer + 2).kind, ui::sgRecordRow);
    const int32_t last = IdAt(footer - 1), next = IdAt(footer + 2), after = IdAt(footer + 3);

    // Home and the arrows walk down to the first group's last record and on over the group rows.
    uitest::Focus(g);
    uitest::PressGridKey(g, kKeyHome);
    uitest::Pump();
    for (int k = 0; k < 100 && CurrentPosition() < footer - 1; ++k)
        uitest::PressGridKey(g, kKeyDown);
    uitest::Pump();
    ASSERT_EQ(CurrentPosition(), footer - 1);
    EXPECT_EQ(Model().RecordNow.ID, last);

    // Shift+Down past the footer and the next header: the selection holds the record the
    // pane showed and, once there, the next group's first record the pane shows now.
    uitest::PressGridKey(g, kKeyDown, kShift);
    uitest::Pump();
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{last}) << "on the footer";
    EXPECT_EQ(Model().RecordNow.ID, last);
    uitest::PressGridKey(g, kKeyDown, kShift);
    uitest::Pump();
    EXPECT_EQ(CurrentPosition(), footer + 1);
    EXPECT_EQ(SelectedIds(), std::vector<int32_t>{last}) << "on the header";
    uitest::PressGridKey(g, kKeyDown, kShift);
    uitest::Pump();
    EXPECT_EQ(CurrentPosition(), footer + 2);
    EXPECT_EQ(SelectedIds(), (std::vector<int32_t>{std::min(last, next), std::max(last, next)}));
    EXPECT_EQ(Model().RecordNow.ID, next);

    // Ctrl+click adds a record of the second group to the selection; a Shift+click from the
    // first group's last record reaches over the group rows again.
    int shown = 1;
    while (shown < g.ColumnCount() && g.View()->isColumnHidden(shown - 1))
        ++shown;
    uitest::ClickCell(g, footer + 3, shown, ui::vbLeftButton, kCtrl);
    uitest::Pump();
    std::vector<int32_t> three{last, next, after};
    std::sort(three.begin(), three.end());
    EXPECT_EQ(SelectedIds(), three);
    uitest::ClickCell(g, footer - 1, shown);
    uitest::Pump();
    EXPECT_EQ(Model().RecordNow.ID, last);
    uitest::ClickCell(g, footer + 3, shown, ui::vbLeftButton, kShift);
    uitest::Pump();
    EXPECT_EQ(SelectedIds(), three);
    EXPECT_EQ(CountSelectedGridRows(g), 5) << "three records and the two group rows";

    // The Delete key takes the three records into the bin, and the file keeps that.
    const int records = RecordRows();
    uitest::PressGridKey(g, kKeyDelete);
    EXPECT_TRUE(WaitFor([&] { return RecordRows() == records - 3; })) << Shown(ListRows());
    ASSERT_TRUE(EndAndStartAgain(demo, QStringLiteral("Tasks")));
    EXPECT_EQ(RecordRows(), records - 3);
    for (int32_t id : three)
        EXPECT_EQ(FindGridRowByRecordId(MainWindow().MainGrid, id), 0) << id;
}

}  // namespace
