/*
 * Runs the commands of a column's combo menu on a folder of records: totals, sorting, column
 * filters and new combo values. The fixture supplies a grid of its own as the main grid and
 * answers the rule editor and the input dialog through hooks. ShowFolder makes the records and
 * fills the root data that the commands work on, Run starts a command by its code, and the tests
 * then read the root data, the folder's filter or the noted totals.
 */
#include "windows/records/element_popup_fixture.h"

#include "data/data_hooks.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/model/form_lookups.h"
#include "grids/record_grid_rows.h"
#include "platform/ui/grid.h"
#include "windows/records/column_filters.h"
#include "windows/records/combo_commands.h"
#include "windows/render/root_view.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// The labelled lines of a totals text after its heading, as label and value.
std::vector<std::pair<QString, QString>> TotalsLines(const QString& text, QString& heading)
{
    const QStringList parts = text.split(QStringLiteral("\r\n\r\n"));
    heading = parts.value(0);
    std::vector<std::pair<QString, QString>> lines;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // The label ends at the first colon with a blank after it. The other blanks stay in front
        // of the value, so "Abc:    3" gives "Abc" and "   3", and the column check can count
        // them.
        const qsizetype colon = parts[i].indexOf(QStringLiteral(": "));
        lines.emplace_back(parts[i].left(colon), parts[i].mid(colon + 2));
    }
    return lines;
}

// Commands find their grid and dialogs through hooks, which are set here and act on the members
// below. SetUp runs the base first and TearDown runs it last, so the record environment is there
// for as long as the grid is.
class ComboCommandsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        grid_ = std::make_unique<ui::Grid>(nullptr, QStringLiteral("MainGrid"));
        ComboCommandCalls().MainGrid = [this]() -> ui::GridSurface* { return grid_.get(); };
        ComboCommandCalls().ShowTotals = [this](const QString& text) { totals_ << text; };
        // Plays the rule editor: it notes the condition it was offered and returns a copy in which
        // only the value differs. When cancelled it clears ok and returns the condition as it
        // came.
        DataCalls().EditRule = [this](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
            offered_ = c;
            ok = !cancelEdit_;
            RuleCondition edited = c;
            edited.Value = editedValue_;
            return ok ? edited : c;
        };
    }
    void TearDown() override
    {
        // The hooks go first, as one of them hands out grid_, which is destroyed below.
        ResetComboCommandHooks();
        ResetDataHooks();
        ResetInputAnswerer();
        grid_.reset();
        RecordShowTest::TearDown();
    }
    // Records of the form in the test's folder, the first one shown.
    std::vector<int32_t> ShowFolder(const std::vector<QString>& amounts)
    {
        const int32_t formID = MakeForm();
        std::vector<int32_t> ids;
        // The text is the amount with an n before it, so "1" gives "n1"; the filter test relies on
        // this.
        for (const QString& a : amounts)
            ids.push_back(NewRecord(folder_, {{kText, QStringLiteral("n") + a}, {kNumber, a}}, formID));
        EXPECT_TRUE(Show(ids.front()));
        RootData& root = Model().RootNow;
        root.RecordIDs = ids;
        // The list ends with a 0 that RecordCount leaves out: three records give four entries and
        // a count of 3.
        root.RecordIDs.push_back(0);
        root.RecordCount = static_cast<int32_t>(ids.size());
        Model().FormIndexNow = static_cast<int16_t>(formIndex_);
        return ids;
    }
    void Run(int32_t arg, int16_t code)
    {
        // The number travels as text. Its meaning depends on the command: a field ID for totals,
        // sorting and filters, but an element index for a new combo value.
        RunComboCommand(QString::number(arg), Host(), Model().RecordNow, code);
    }

    std::unique_ptr<ui::Grid> grid_;
    QStringList totals_;
    RuleCondition offered_;
    QString editedValue_ = QStringLiteral("1edited");
    bool cancelEdit_ = false;
};

TEST(ColumnTotalsTest, CountSumAverageSmallestLargest)
{
    ASSERT_TRUE(LoadEnglishTexts());
    struct Case {
        const char* what;
        std::vector<double> values;
        std::vector<const char*> shown;  // count, sum, then average, smallest, largest
    };
    // For 1, 2 and 6 the sum is 9 and the average 9 / 3 = 3. A lone -2.5 must be its own largest
    // value, which fails if the search starts from 0, and two fives do the same for the smallest.
    // With no values only count and sum are listed, so nothing is divided by zero.
    const Case cases[] = {
        {"three records", {1, 2, 6}, {"3", "9", "3", "1", "6"}},
        {"one negative", {-2.5}, {"1", "-2.5", "-2.5", "-2.5", "-2.5"}},
        {"the first record sets both ends", {5, 5}, {"2", "10", "5", "5", "5"}},
        {"no selected row: no average, smallest or largest", {}, {"0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString heading;
        const auto lines = TotalsLines(ColumnTotalsText(QStringLiteral("Amount"), c.values), heading);
        EXPECT_EQ(heading, GetText(6120, 0) + QStringLiteral("Amount"));
        ASSERT_EQ(lines.size(), c.shown.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].first, GetText(6120, static_cast<int16_t>(k + 1)));
            // Values stand in one column behind labels padded to 22 characters.
            EXPECT_EQ(lines[k].first.size() +
                          lines[k].second.indexOf(QRegularExpression(QStringLiteral("\\S"))),
                      22);
            EXPECT_EQ(lines[k].second.trimmed(), QString::fromLatin1(c.shown[k]));
        }
    }
}

TEST_F(ComboCommandsTest, TotalsOverTheSelectedRowsOfTheRecordList)
{
    const std::vector<int32_t> ids = ShowFolder({"1", "2", "6", "100"});
    PrepareRecordListColumns(*grid_, kNumber);
    FillGridAllGroups(*grid_, ids, static_cast<int32_t>(ids.size()), true);
    // Covers the rows with 1, 2 and 6, hence a count of 3 and a sum of 9. If the row with 100 were
    // taken in as well, the sum would be 109.
    grid_->AddSelectedRange(grid_->PositionOfIndex(1), grid_->PositionOfIndex(3));
    Run(kNumber, 11);
    ASSERT_EQ(totals_.size(), 1);
    QString heading;
    const auto lines = TotalsLines(totals_[0], heading);
    EXPECT_EQ(heading, GetText(6120, 0) + QStringLiteral("Amount"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].second.trimmed(), "3");
    EXPECT_EQ(lines[1].second.trimmed(), "9");
    Leave();
}

TEST_F(ComboCommandsTest, SortingByAColumn)
{
    struct Case {
        const char* what;
        QString gridTag;
        int16_t code;
        std::vector<int> order;  // positions of the records made
    };
    // The amounts are made in the order 1, 6, 2. Ascending is therefore the first, third and
    // second record, {0, 2, 1}, and descending is {1, 2, 0}.
    const Case cases[] = {
        {"ascending", QString(), 4, {0, 2, 1}},
        {"descending, the style names no form: the current form", Pars({{"ts_form_id", "-1"}}), 5, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int32_t> ids = ShowFolder({"1", "6", "2"});
        grid_->SetGridTag(c.gridTag);
        Run(kNumber, c.code);
        // Only as many entries as there are records are compared, which leaves out the closing 0
        // of the list.
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(Model().RootNow.RecordIDs[i], ids[static_cast<size_t>(c.order[i])]) << i;
        Leave();
    }
}

TEST_F(ComboCommandsTest, ColumnFilterIsMadeChangedAndRemoved)
{
    ShowFolder({"1", "2"});
    cancelEdit_ = true;
    Run(kText, 7);
    EXPECT_EQ(FolderColumnFilter(folder_), nullptr) << "a cancelled editor makes no filter";

    cancelEdit_ = false;
    Run(kText, 7);
    RuleSet* filter = FolderColumnFilter(folder_);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(offered_.Operator, 3);
    EXPECT_EQ(offered_.FieldID, kText);
    // The offered value is a 1 followed by the record's text "n1".
    EXPECT_EQ(offered_.Value, QStringLiteral("1n1")) << "starts from the shown record's text";
    EXPECT_EQ(filter->FormID, Model().Forms[formIndex_].ID) << "the form's ID, not its index";
    // Count is one more than the number of conditions, as the first real one stands at index 1.
    // One condition thus gives 2.
    ASSERT_EQ(filter->Count, 2);
    EXPECT_EQ(filter->Conditions[1].Value, QStringLiteral("1edited"));

    editedValue_ = QStringLiteral("1again");
    Run(kText, 7);
    // The filter is looked up again after a command, because a command may change or remove it and
    // an older pointer could then be stale.
    filter = FolderColumnFilter(folder_);
    ASSERT_EQ(filter->Count, 2) << "the column's condition is changed in place";
    EXPECT_EQ(offered_.Value, QStringLiteral("1edited"));
    EXPECT_EQ(filter->Conditions[1].Value, QStringLiteral("1again"));

    Run(kNumber, 7);
    ASSERT_EQ(FolderColumnFilter(folder_)->Count, 3);
    // The text condition is at index 1 and the number condition at 2. Removing the first brings
    // Count from 3 to 2 and moves the number condition down to 1.
    Run(kText, 8);
    filter = FolderColumnFilter(folder_);
    ASSERT_EQ(filter->Count, 2);
    EXPECT_EQ(filter->Conditions[1].FieldID, kNumber) << "the last condition took the removed one's place";
    Run(kNumber, 8);
    EXPECT_EQ(FolderColumnFilter(folder_), nullptr) << "removing the only condition removes the filter";
    Leave();
}

TEST_F(ComboCommandsTest, RemovingOneFolderFilterKeepsTheOthers)
{
    const int32_t second = NewFolder();
    const int32_t third = NewFolder();
    RuleSet filter;
    filter.Count = 2;
    filter.Conditions.resize(3);
    for (int32_t folder : {folder_, second, third}) {
        // Each filter carries its own folder's ID as value, so a filter that ended up under the
        // wrong folder would show.
        filter.Conditions[1].Value = QString::number(folder);
        AddFolderColumnFilter(folder, filter);
    }
    ShowFolder({"1"});
    // Command 9 is given no column: it drops the whole filter of the folder now shown, and the two
    // others remain.
    Run(0, 9);
    EXPECT_EQ(FolderColumnFilter(folder_), nullptr);
    EXPECT_EQ(RootView().RootFilters.size(), 2u);
    for (int32_t folder : {second, third}) {
        ASSERT_NE(FolderColumnFilter(folder), nullptr);
        EXPECT_EQ(FolderColumnFilter(folder)->Conditions[1].Value, QString::number(folder));
    }
    Leave();
}

TEST_F(ComboCommandsTest, AddingAComboValue)
{
    struct Case {
        const char* what;
        const char* answer;
        const char* list;
        const char* stored;
    };
    const Case cases[] = {
        {"a value the list already offers changes nothing", "green", "red\r\ngreen\r\nblue", "red"},
        {"an empty answer changes nothing", "", "red\r\ngreen\r\nblue", "red"},
        {"a new value joins the list and is chosen", "violet", "red\r\ngreen\r\nblue\r\nviolet", "violet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, since the command adds to the list kept in the element's
        // Params and the next case must start from three colours.
        const int32_t formID = MakeForm();
        const int32_t id = NewRecord(folder_, {{kCombo, "red"}}, formID);
        ASSERT_TRUE(Show(id));
        SetInputAnswerer([&](const QString&, QString& answer) {
            answer = QString::fromLatin1(c.answer);
            // True means the dialog was confirmed, so the empty answer is turned down for its
            // content and not as a cancel.
            return true;
        });
        Run(C(kCombo), 0);
        EXPECT_EQ(GetPar(ElementOfField(kCombo).Params, "liststr"), QString::fromLatin1(c.list));
        EXPECT_EQ(zqGetData(Model().RecordNow, kCombo), QString::fromLatin1(c.stored));
        Leave();
    }
}

}  // namespace
