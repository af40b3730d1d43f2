#include "windows/records/record_show_fixture.h"
#include "record_list_fixture.h"

#include "windows/dialogs/progress_line.h"
#include "engine/users/abilities.h"
#include "engine/users/users_login.h"
#include "startup/product_definition.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/record_grid_events.h"
#include "platform/ui/grid.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_views.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QLineEdit>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTableView>

using namespace recordtest;

namespace {

enum : int32_t { kName = 1, kWhen, kPin, kDone, kMust };

// The folder's records in a grid of the main window, the record pane beside it.
class RecordGridTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        LoadEnglishTexts();
        InstallRecordRefreshViews();
        ResetRecordGrids();
        ResetRecordGridHooks();
        ResetGridEdit();
        ResetRecordConfirm();
        ResetRecordConfirmHooks();
        ResetGridCellEditHooks();
        GridCellEditCalls().FieldOnChange = [](FormHost*, RecordData&, int32_t, bool) {};
        formID_ = MakeForm({El(kName, 2, "Name", 100, 100),
                            El(kWhen, 2, "When", 100, 500, 1200, 300, Pars({{"ttype", "3"}})),
                            El(kPin, 2, "Pin", 100, 900, 1200, 300, Pars({{"ttype", "1"}})),
                            El(kDone, 5, "Done", 100, 1300), El(kMust, 2, "Must", 100, 1700)});
        for (const char* name : {"Ann", "(paren", "Bob", "Cy"})
            ids_.push_back(NewRecord(folder_, {{kName, name}, {kMust, "x"}}, formID_));
        RootData& root = Model().RootNow;
        root.RecordIDs = ids_;
        root.RecordCount = static_cast<int32_t>(ids_.size());
        std::vector<QString> rows;
        for (int32_t id : ids_)
            rows.push_back(QStringLiteral("%1;1;%2").arg(id).arg(zqNamed(id)));  // cell 1: the row is filled
        grid_ = MakeRecordList(
            *window_, Pars({{"ts_form_id", QString::number(formID_)}}),
            {-1, -5, kName, kWhen, kPin, kDone, kMust},
            [](ui::GridColumn& c, int32_t) { c.ReadOnly = false; }, rows);
        grid_->SetEditAllowed(true);
        grid_->SetSelectionMode(ui::sgSelectMultiRows);
    }
    void TearDown() override
    {
        ResetGridEdit();
        DropRecordList(grid_);
        RecordShowTest::TearDown();
    }
    QString zqNamed(int32_t id)
    {
        RecordData r;
        neLoadZqRec(id, r, true, true);
        return zqGetData(r, kName);
    }
    // Display position of a record's row.
    int Pos(int32_t id) { return grid_->PositionOfIndex(FindGridRowByRecordId(*grid_, id)); }
    int Col(int32_t field) { return grid_->ColumnNumber(QString::number(field)); }
    // Clicks the record's row, then types into its cell as a user does.
    bool Type(int32_t id, int32_t field, const QString& text)
    {
        uitest::ClickCell(*grid_, Pos(id), Col(field));
        uitest::Pump();
        return uitest::TypeIntoCell(*grid_, Pos(id), Col(field), text);
    }
    // The record as the file holds it once every holder let go.
    QString Stored(int32_t id, int32_t field)
    {
        EXPECT_TRUE(ConfirmCurrentRecord(false));
        RecordData back;
        ResetRecordStore();
        neLoadZqRec(id, back, true, false);
        return zqGetData(back, field);
    }

    int32_t formID_ = 0;
    std::vector<int32_t> ids_;
    std::unique_ptr<ui::Grid> grid_;
};

// Typing into a cell stores the value in the record, shows it in the record pane at once
// and reaches the file when the record is left.
TEST_F(RecordGridTest, TypedCellReachesThePaneAndTheFile)
{
    ASSERT_TRUE(Type(ids_[2], kName, "Bobby"));
    EXPECT_EQ(Model().RecordNow.ID, ids_[2]);
    EXPECT_EQ(GridEdit().GridEditRecord.ID, ids_[2]);
    EXPECT_EQ(Host().SomeText(C(kName)).Text(), "Bobby") << "the pane follows the cell";
    EXPECT_TRUE(GridEdit().GridRowChangeForced);
    EXPECT_EQ(Stored(ids_[2], kName), "Bobby");
    EXPECT_EQ(GridEdit().GridEditRecord.ID, 0);
}

TEST_F(RecordGridTest, CellTextsAreStoredInTheFieldsOwnForm)
{
    struct Case {
        int32_t field;
        QString typed, stored;
    };
    const Case cases[] = {
        {kWhen, "2021-3-7", "2021-03-07"}, {kWhen, "abc", ""}, {kDone, "Yes", "1"}, {kDone, "No", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(Type(ids_[0], c.field, c.typed));
        EXPECT_EQ(zqGetData(Model().RecordNow, c.field), c.stored);
    }
    EXPECT_EQ(Stored(ids_[0], kWhen), "");
    EXPECT_EQ(Stored(ids_[0], kDone), "");
}

// The password editor hides what is typed itself.
TEST_F(RecordGridTest, PasswordCellIsEditedMasked)
{
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kPin));
    uitest::Pump();
    uitest::DblClickCell(*grid_, Pos(ids_[0]), Col(kPin));
    auto* edit = grid_->View()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText(QStringLiteral("1234"));
    uitest::Capture(*window_, QStringLiteral("grid_password_cell"));
    grid_->SetEditMode(false);
    uitest::Pump();
    uitest::DblClickCell(*grid_, Pos(ids_[0]), Col(kName));
    edit = nullptr;
    for (QLineEdit* e : grid_->View()->findChildren<QLineEdit*>())
        if (e->isVisible())
            edit = e;
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    grid_->SetEditMode(false);
}

// A mandatory field emptied in its cell keeps the user on the record: moving to another row
// is refused and the editor comes back on the failing cell.
TEST_F(RecordGridTest, FailingFieldReopensTheEditorOnItsCell)
{
    Model().Forms[formIndex_].Elements[4].Params = Pars({{"sys_mandatory", "2"}});
    ASSERT_TRUE(Type(ids_[1], kMust, ""));
    bool cancel = false;
    OnRecordGridValidate(*grid_, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(GridEdit().GridEditRecord.ID, ids_[1]);
    uitest::Pump();
    EXPECT_TRUE(grid_->EditMode());
    EXPECT_EQ(grid_->CurrentColumn(), Col(kMust));
    EXPECT_EQ(GetGridCurrentRecordId(*grid_), ids_[1]);
    grid_->SetEditMode(false);
}

TEST_F(RecordGridTest, ArrowKeysShowTheRecordOfTheNewRow)
{
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kName));
    EXPECT_EQ(Model().RecordNow.ID, ids_[0]);
    uitest::PressGridKey(*grid_, 40);
    EXPECT_EQ(Model().RecordNow.ID, ids_[1]);
    uitest::PressGridKey(*grid_, 35);
    EXPECT_EQ(Model().RecordNow.ID, ids_[3]);
    uitest::PressGridKey(*grid_, 36);
    EXPECT_EQ(Model().RecordNow.ID, ids_[0]);
}

// Type-ahead takes the typed character as it stands: "(" finds "(paren"; searching from the
// last row wraps to the top.
// While a long operation shows its progress line, the keys leave the rows alone.
TEST_F(RecordGridTest, NavigationKeysWaitWhileAProgressLineRuns)
{
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kName));
    ASSERT_EQ(Model().RecordNow.ID, ids_[0]);
    ProgressLine().ProgressState = true;
    uitest::PressGridKey(*grid_, 40);
    uitest::PressGridKey(*grid_, 35);
    EXPECT_EQ(Model().RecordNow.ID, ids_[0]);
    ProgressLine().ProgressState = false;
    uitest::PressGridKey(*grid_, 35);
    EXPECT_EQ(Model().RecordNow.ID, ids_[3]);
}

TEST_F(RecordGridTest, TypeAheadComparesAPlainPrefix)
{
    Model().Forms[formIndex_].TitleFieldID = kName;
    struct Case {
        int32_t from;
        int key;
        int32_t lands;
    };
    const Case cases[] = {{0, '(', 1}, {3, 'a', 0}, {0, 'c', 3}, {1, '/', 1}};
    for (const Case& c : cases) {
        grid_->SelectRow(FindGridRowByRecordId(*grid_, ids_[static_cast<size_t>(c.from)]));
        grid_->SetCurrentColumn(0);
        OnRecordGridCellActivate(nullptr, *grid_, c.key);
        EXPECT_EQ(GetGridCurrentRecordId(*grid_), ids_[static_cast<size_t>(c.lands)]) << char(c.key);
    }
}

// Insert goes on to edit only a record that was made.
TEST_F(RecordGridTest, InsertEditsOnlyARecordThatWasMade)
{
    window_->Host.Hidden = true;
    Product().EngineAbilities[8] = 1;
    Logins().GroupAbilities[8] = 1;
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kName));
    for (bool made : {false, true}) {
        SCOPED_TRACE(made);
        RecordGridCalls().NewRecord = [&](int32_t root, int32_t form, int32_t) {
            RecordData r;
            if (made) {
                r.ID = NewRecord(root, {}, form);
                grid_->AddRow(QString::number(r.ID) + ";1");
            }
            return r;
        };
        HandleRecordGridKeyUp(*grid_, 45, 0);
        EXPECT_EQ(GridEdit().GridEditRecord.ID > 0, made);
    }
    uitest::Pump();
    EXPECT_TRUE(grid_->EditMode()) << "the editor opened on the new row";
    grid_->SetEditMode(false);
}

// Dropping the selected rows on another row moves their records there in the folder's list;
// the place is found from the record of the row under the pointer.
TEST_F(RecordGridTest, DraggedRowsLandBeforeOrAfterTheTargetRecord)
{
    struct Case {
        size_t source;  // the dragged record
        size_t target;  // the row dropped on
        bool lowerHalf;
        std::vector<size_t> order;
    };
    const Case cases[] = {
        {0, 2, false, {1, 0, 2, 3}},
        {0, 3, true, {1, 2, 3, 0}},
        {3, 0, false, {3, 0, 1, 2}},
        {1, 1, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Model().RootNow.RecordIDs = ids_;
        FillGridAllGroups(*grid_, ids_, static_cast<int32_t>(ids_.size()), true);
        grid_->SelectRow(FindGridRowByRecordId(*grid_, ids_[c.source]));
        const QPointF from = uitest::CellPoint(*grid_, Pos(ids_[c.source]), 1);
        NoteReorderSource(*grid_, from.x(), from.y());
        const QPointF at = uitest::CellPoint(*grid_, Pos(ids_[c.target]), 1);
        const double y = at.y() + (c.lowerHalf ? 60 : -60);
        ShowReorderMarker(*grid_, "zym_records", at.x(), y);
        ReorderByDrop(*grid_, "zym_records");
        std::vector<int32_t> want;
        for (size_t i : c.order)
            want.push_back(ids_[i]);
        EXPECT_EQ(
            std::vector<int32_t>(Model().RootNow.RecordIDs.begin(), Model().RootNow.RecordIDs.begin() + 4),
            want)
            << c.source << "->" << c.target;
        EXPECT_EQ(GetRecordIdAtPosition(*grid_, grid_->HeaderRows()), want[0]);
    }
}

TEST_F(RecordGridTest, ReorderIsRefusedInGroupedOrFilteredLists)
{
    RecordGridCalls().RootFiltered = [](int32_t) { return true; };
    grid_->SelectRow(FindGridRowByRecordId(*grid_, ids_[0]));
    const QPointF from = uitest::CellPoint(*grid_, Pos(ids_[0]), 1);
    NoteReorderSource(*grid_, from.x(), from.y());
    const QPointF at = uitest::CellPoint(*grid_, Pos(ids_[3]), 1);
    ShowReorderMarker(*grid_, "zym_records", at.x(), at.y() + 60);
    EXPECT_FALSE(ReorderByDrop(*grid_, "zym_records"));
    EXPECT_EQ(Model().RootNow.RecordIDs, ids_);
    EXPECT_EQ(messages_, QStringList{GetText(4560, 0)});
    // A foreign drag never reorders.
    RecordGridCalls().RootFiltered = [](int32_t) { return false; };
    ShowReorderMarker(*grid_, "files", at.x(), at.y() + 60);
    EXPECT_FALSE(ReorderByDrop(*grid_, "files"));
}

}  // namespace

namespace {

// A double click in the query-result list opens the current record in its own window and
// lets go of it first, as the folder's list does; with the record pane shown nothing opens.
TEST_F(RecordGridTest, QueryResultDoubleClickReleasesTheRecordFirst)
{
    ui::Grid results(window_.get(), QStringLiteral("MReportList"));
    std::vector<int32_t> opened;
    RecordGridCalls().OpenRecordsEditor = [&](const std::vector<int32_t>& ids) {
        opened = ids;
        EXPECT_EQ(FindCachedRecord(ids_[1]), -1) << "the main window no longer holds the record";
    };
    for (bool hidden : {false, true}) {
        window_->Host.Hidden = hidden;
        ASSERT_TRUE(Show(ids_[1]));
        OnRecordGridDblClick(results);
        EXPECT_EQ(opened.empty(), !hidden);
    }
    EXPECT_EQ(opened, std::vector<int32_t>{ids_[1]});
}

// A column resize with a folder style that is not in the table stores nothing anywhere.
TEST_F(RecordGridTest, ColumnWidthsWithoutAStyleAreNotStored)
{
    Model().RootNow.TableStyleID = 4242;
    const std::vector<QString> before = Model().DatabaseNow.TableStyles;
    SaveColumnWidthsOfRootStyle(*grid_);
    EXPECT_EQ(Model().DatabaseNow.TableStyles, before);
}

// Rich text edited from a cell is stored only where the user may edit the field.
TEST_F(RecordGridTest, RichTextFromACellIsStoredOnlyWhenEditable)
{
    Model().Forms[formIndex_].Elements[0].Kind = 13;
    struct Case {
        int16_t level;
        bool stored;
    };
    for (const Case c : {Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.level);
        LogInUser(31, 1, c.level);
        ResetAccessLevels();
        bool readOnly = false;
        RecordGridCalls().EditRichText = [&](const QString&, const QString&, bool ro, bool& ok) {
            readOnly = ro;
            ok = true;
            return QStringLiteral("styled %1").arg(c.level);
        };
        grid_->SelectRow(FindGridRowByRecordId(*grid_, ids_[2]));
        grid_->SetCurrentColumn(Col(kName));
        OnRecordGridCellActivate(nullptr, *grid_, 0);
        RecordData back;
        ResetRecordStore();
        neLoadZqRec(ids_[2], back, true, false);
        EXPECT_EQ(readOnly, !c.stored);
        EXPECT_EQ(zqGetData(back, kName) == QStringLiteral("styled %1").arg(c.level), c.stored);
    }
}

TEST_F(RecordGridTest, ReportListClickShowsItsRecord)
{
    ui::Grid list(window_.get(), QStringLiteral("ReportList"));
    for (int32_t key : {int32_t(-1), int32_t(-5), int32_t(kName)})
        list.AddColumn(QString::number(key));
    list.AddRow(QStringLiteral("%1;1;Cy").arg(ids_[3]));
    WireRecordGrid(list, nullptr);
    list.SelectRow(FindGridRowByRecordId(list, ids_[3]));
    list.Move(0, 0, 6000, 1500);
    uitest::ClickCell(list, list.PositionOfIndex(FindGridRowByRecordId(list, ids_[3])), 3);
    EXPECT_EQ(Model().RecordNow.ID, ids_[3]);
}

}  // namespace

namespace {

// The user presses on a selected row, moves with the left button held, and lets go over the
// lower half of another row: the record moves after that row's record.
TEST_F(RecordGridTest, DraggingARowWithTheMouseReordersTheFolder)
{
    Product().EngineAbilities[36] = 1;
    Logins().GroupAbilities[36] = 1;
    Model().RootNow.RecordIDs = ids_;
    FillGridAllGroups(*grid_, ids_, static_cast<int32_t>(ids_.size()), true);
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kName));
    uitest::Pump();
    ASSERT_TRUE(grid_->RowSelected(FindGridRowByRecordId(*grid_, ids_[0])));
    uitest::DragCellOntoRow(*grid_, Pos(ids_[0]), Col(kName), Pos(ids_[2]), true);
    EXPECT_EQ(std::vector<int32_t>(Model().RootNow.RecordIDs.begin(), Model().RootNow.RecordIDs.begin() + 4),
              (std::vector<int32_t>{ids_[1], ids_[2], ids_[0], ids_[3]}));
    EXPECT_EQ(GetRecordIdAtPosition(*grid_, grid_->HeaderRows() + 2), ids_[0]);
}

// A drag out of a folder that blocks it never starts.
TEST_F(RecordGridTest, BlockedFolderStartsNoDrag)
{
    Product().EngineAbilities[36] = 1;
    Logins().GroupAbilities[36] = 1;
    Model().RootNow.Params = Pars({{"root_block_drag", "1"}});
    uitest::ClickCell(*grid_, Pos(ids_[0]), Col(kName));
    int drags = 0;
    RecordGridCalls().StartRecordDrag = [&](ui::Grid&) { ++drags; };
    const QPointF from = uitest::CellPoint(*grid_, Pos(ids_[0]), Col(kName));
    MainGridDrag(*grid_, from.x(), from.y());
    EXPECT_EQ(drags, 0);
    Model().RootNow.Params.clear();
    MainGridDrag(*grid_, from.x(), from.y());
    EXPECT_EQ(drags, 1);
}

}  // namespace
