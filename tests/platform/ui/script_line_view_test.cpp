// The script editor's line view: rows as given, hidden when folded, selected and found as the
// editor asks, and never typed into.
#include "platform/ui/script_line_view.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include "support/qt_printers.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

struct LinesWindow : ui::Window {
    LinesWindow() : ui::Window("LinesWindow") { Move(0, 0, 6000, 4000); }
    ui::ScriptLineView Lines{this, "Lines"};
};

// Number counts from "1" while the view's calls take indexes from 0, so the row at index 1 carries
// Number "2". Hidden, colours and icon keep their defaults until a test sets them.
std::vector<ui::ScriptRow> Rows(const QStringList& texts)
{
    std::vector<ui::ScriptRow> rows;
    for (int i = 0; i < texts.size(); ++i) {
        ui::ScriptRow r;
        r.Number = QString::number(i + 1);
        r.Text = texts[i];
        rows.push_back(r);
    }
    return rows;
}

class ScriptLineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Lines.Move(0, 0, 6000, 4000);
        w.Show();
    }
    void TearDown() override { w.Unload(); }
    LinesWindow w;
};

TEST_F(ScriptLineViewTest, OneBlockPerLineWithInnerBreaksKept)
{
    // The middle text holds a line break of its own. Three blocks for three rows show that it does
    // not split its row, and RowText must return the original "\r\n" unchanged.
    w.Lines.SetRows(Rows({"If x then", "  one\r\n  two", "End if "}), 1);
    EXPECT_EQ(w.Lines.Editor()->document()->blockCount(), 3);
    EXPECT_EQ(w.Lines.Rows(), 3);
    EXPECT_EQ(w.Lines.RowText(1), "  one\r\n  two");
    EXPECT_EQ(w.Lines.CurrentRow(), 1);
}

TEST_F(ScriptLineViewTest, TypingChangesNothing)
{
    w.Lines.SetRows(Rows({"a", "b"}), 0);
    uitest::Type(w.Lines, "xyz");
    EXPECT_EQ(w.Lines.RowText(0), "a");
    EXPECT_EQ(w.Lines.RowText(1), "b");
}

TEST_F(ScriptLineViewTest, FoldedRowsAreHiddenAndRedrawingOneRowKeepsTheRest)
{
    auto rows = Rows({"if", "inside", "end", "after"});
    rows[1].Hidden = rows[2].Hidden = true;
    rows[0].Underlined = true;
    w.Lines.SetRows(rows, 0);
    const QTextDocument* doc = w.Lines.Editor()->document();
    // Block numbers can stand for row indexes here because each row is exactly one block, hidden
    // rows included.
    EXPECT_FALSE(doc->findBlockByNumber(1).isVisible());
    EXPECT_FALSE(doc->findBlockByNumber(2).isVisible());
    EXPECT_TRUE(doc->findBlockByNumber(3).isVisible());
    // SetRow takes a complete row, so the changed entry of the same vector is passed, not just the
    // new text.
    rows[1].Hidden = false;
    rows[1].Text = "changed";
    w.Lines.SetRow(1, rows[1]);
    EXPECT_TRUE(doc->findBlockByNumber(1).isVisible());
    EXPECT_EQ(w.Lines.RowText(1), "changed");
    EXPECT_EQ(w.Lines.RowText(3), "after");
    EXPECT_EQ(w.Lines.CurrentRow(), 0);
}

TEST_F(ScriptLineViewTest, SelectionSpansWholeRows)
{
    w.Lines.SetRows(Rows({"a", "b", "c", "d"}), 0);
    // Having a current row (0) is not a selection; the list stays empty until rows are selected.
    EXPECT_TRUE(w.Lines.SelectedRows().empty());
    w.Lines.SelectRows(1, 2);
    EXPECT_EQ(w.Lines.SelectedRows(), (std::vector<int>{1, 2}));
}

TEST_F(ScriptLineViewTest, FindGoesRoundIgnoringCase)
{
    w.Lines.SetRows(Rows({"Set [$A]", "comment", "set [$b]"}), 0);
    // The start row is not the first one tried: from 0 forward "SET" gives 2 although row 0
    // matches too. From 2 the search wraps to 0, and backwards from 0 it wraps to 2.
    EXPECT_EQ(w.Lines.FindRow("SET", 0, true), 2);
    EXPECT_EQ(w.Lines.FindRow("set", 2, true), 0);
    EXPECT_EQ(w.Lines.FindRow("set", 0, false), 2);
    EXPECT_EQ(w.Lines.FindRow("comment", 1, true, false), 1);
    EXPECT_EQ(w.Lines.FindRow("none", 0, true), -1);
}

TEST_F(ScriptLineViewTest, EmptyViewHasNoCurrentRow)
{
    // A row is set first so that the empty list has to clear an existing current row.
    w.Lines.SetRows(Rows({"a"}));
    w.Lines.SetRows({});
    EXPECT_EQ(w.Lines.CurrentRow(), -1);
    // The margin is drawn over the empty document's one block, which is no row.
    EXPECT_FALSE(w.Widget()->grab().isNull());
    EXPECT_EQ(w.Lines.RowAt(10, 10), -1);
    EXPECT_EQ(w.Lines.FindRow("x", 0, true), -1);
}

TEST_F(ScriptLineViewTest, TheMarginShowsNumbersAndTheRowsTheirColours)
{
    auto rows = Rows({"If [$n] = \"x\" then", "  ' a comment", "End if ", "Go to top"});
    rows[0].Fore = rows[2].Fore = QColor(0, 0, 240);
    rows[1].Fore = QColor(0, 140, 0);
    rows[1].Back = QColor(240, 240, 240);
    rows[3].Number = "B4";
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    rows[3].Icon = icon;
    w.Lines.SetRows(rows, 0);
    uitest::Pump();
    // The comment's background spans the row, beyond its text.
    QPlainTextEdit* edit = w.Lines.Editor();
    // cursorRect answers in viewport coordinates, the same ones the viewport's picture uses, so
    // the row's centre serves directly as the pixel's y. Sampling 4 pixels from the right edge
    // lands past the short text.
    const QRect row = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(1)));
    const QImage shot = edit->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 4, row.center().y())), QColor(240, 240, 240));
    // Row 2 was given no Back, so white at the same x shows that row 1's background stays within
    // its own row.
    const QRect plain = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(2)));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 4, plain.center().y())), QColor(Qt::white));
    const QString path = uitest::CaptureTo(w, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/script_line_view.png"));
    EXPECT_FALSE(path.isEmpty());
}

}  // namespace
