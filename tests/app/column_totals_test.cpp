#include "folder_view_fixture.h"

#include "engine/users/users_login.h"
#include "windows/mainwin/main_form.h"
#include "platform/ui/menu.h"
#include "windows/reports/slide_form.h"
#include "startup/product_definition.h"

#include <QFontMetricsF>

namespace {

// The totals of a record list's column, asked for from the column heading's menu of the
// running program.
class ColumnTotalsTest : public FolderViewTest {
protected:
    void SetUp() override
    {
        FolderViewTest::SetUp();
        ASSERT_TRUE(Start(MakeFolderDatabase([this] {
            const int32_t numbers = AddFolder(kTopRootID, QStringLiteral("Numbers"));
            folders[QStringLiteral("Numbers")] = numbers;
            amounts = AddRecords(numbers, Model().Forms[0].ID,
                                 {{{nameField, QStringLiteral("1")}},
                                  {{nameField, QStringLiteral("2")}},
                                  {{nameField, QStringLiteral("6")}}});
        })));
        w = &MainWindow();
        Product().EngineAbilities[9] = 1;
        Logins().GroupAbilities[9] = 1;
    }
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        FolderViewTest::TearDown();
    }
    int NameColumn() const { return w->MainGrid.ColumnNumber(QString::number(nameField)); }
    // Selects the rows of the records, and only them.
    void Select(const std::vector<int32_t>& ids)
    {
        ui::Grid& grid = w->MainGrid;
        grid.ClearSelection();
        for (int32_t id : ids) {
            const int at = grid.PositionOfIndex(FindGridRowByRecordId(grid, id));
            grid.AddSelectedRange(at, at);
        }
    }
    // Right-clicks the name column's heading and chooses the totals item.
    void AskForTotals()
    {
        uitest::PopupAnswers popups({{QStringLiteral("mnuCombo"), 11}});
        uitest::ClickColumnHeader(w->MainGrid, NameColumn(), ui::vbRightButton);
        uitest::Pump();
    }

    MainForm* w = nullptr;
    std::vector<int32_t> amounts;
};

TEST_F(ColumnTotalsTest, TheHeadingMenuShowsTheTotalsOfTheSelectedRows)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Numbers")));
    ASSERT_GT(NameColumn(), 0);
    struct Case {
        const char* what;
        std::vector<int32_t> selected;
        QStringList shown;
        QStringList absent;
    };
    const Case cases[] = {
        {"three rows",
         {amounts[0], amounts[1], amounts[2]},
         {"Records: ", "Sum: ", "Average: ", "Smallest: ", "Largest: "},
         {}},
        {"no row", {}, {"Records: ", "Sum: "}, {"Average", "Smallest", "Largest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        AskForTotals();
        SlideForm& totals = SlideFormWindow();
        ASSERT_TRUE(totals.Visible());
        EXPECT_EQ(totals.Caption(), GetText(6110, 0));
        const QString text = totals.TotalsText.Text();
        EXPECT_TRUE(text.startsWith(GetText(6120, 0) + nameElement)) << text.toStdString();
        for (const QString& label : c.shown)
            EXPECT_TRUE(text.contains(label)) << label.toStdString();
        for (const QString& label : c.absent)
            EXPECT_FALSE(text.contains(label)) << label.toStdString();
    }
}

// The values stand in a column after labels padded to one width, in a fixed-pitch font.
TEST_F(ColumnTotalsTest, TotalsOfOneTwoAndSixLineUp)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Numbers")));
    Select(amounts);
    AskForTotals();
    SlideForm& totals = SlideFormWindow();
    const QStringList lines = totals.TotalsText.Text().split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(lines.size(), 6) << totals.TotalsText.Text().toStdString();
    const QStringList values = {"3", "9", "3", "1", "6"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const QString label = GetText(6120, k) + QStringLiteral(": ");
        EXPECT_TRUE(lines[k].startsWith(label));
        EXPECT_EQ(lines[k].mid(label.size()).trimmed(), values[k - 1]);
        EXPECT_EQ(lines[k].size(), label.size() + (22 - GetText(6120, k).size()) + values[k - 1].size());
    }
    // Every character the totals use has one width in the font the box shows them in, on
    // whatever font set the machine has.
    const QFontMetricsF shown(totals.TotalsText.Editor()->font());
    const double advance = shown.horizontalAdvance(QLatin1Char(' '));
    for (const QString& line : lines)
        for (QChar c : line)
            EXPECT_EQ(shown.horizontalAdvance(c), advance) << QString(c).toStdString();
    // The text fills the window.
    EXPECT_EQ(totals.TotalsText.Width(), totals.ScaleWidth());
    EXPECT_EQ(totals.TotalsText.Height(), totals.ScaleHeight());
    EXPECT_FALSE(uitest::Capture(totals, "column_totals").isEmpty());
}

// A second request while the window is open changes its text and leaves it where the user
// put it.
TEST_F(ColumnTotalsTest, ASecondRequestKeepsThePlaceAndSizeOfTheOpenWindow)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Numbers")));
    Select({amounts[2]});
    AskForTotals();
    SlideForm& totals = SlideFormWindow();
    ASSERT_TRUE(totals.Visible());
    // Twips become whole pixels on the screen.
    EXPECT_NEAR(totals.Width(), 8000, 15);
    EXPECT_NEAR(totals.Height(), 4000, 15);
    totals.Move(300, 450, 9000, 5100);
    const QString first = totals.TotalsText.Text();
    Select({amounts[0], amounts[2]});
    AskForTotals();
    EXPECT_NE(totals.TotalsText.Text(), first);
    EXPECT_EQ(totals.Left(), 300);
    EXPECT_EQ(totals.Top(), 450);
    EXPECT_EQ(totals.Width(), 9000);
    EXPECT_EQ(totals.TotalsText.Height(), totals.ScaleHeight());
}

}  // namespace
