#include "windows/records/record_show_fixture.h"
#include "record_list_fixture.h"

#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/record_chooser.h"
#include "engine/engine_hooks.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_grid_events.h"
#include "platform/ui/grid.h"
#include "platform/uitest/ui_driver.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_views.h"
#include "windows/reports/slide_form.h"
#include "startup/event_report.h"
#include "startup/record_window_calls.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QTableView>

using namespace recordtest;

namespace {

enum : int32_t { kName = 1, kPhoto, kGo, kLines, kStyled };

// In the record chooser on view: chooses the row at a position and confirms or cancels;
// answers how many records it listed.
int AnswerRecordChooser(int position, bool ok)
{
    SelectFieldForm* f = nullptr;
    for (ui::Window* w : ui::Forms())
        if (w->Name() == QLatin1String("SelectFieldForm"))
            f = static_cast<SelectFieldForm*>(w);
    if (f == nullptr) {
        ADD_FAILURE() << "no record chooser";
        return -1;
    }
    uitest::Pump();
    const int listed = f->lv2.PositionCount() - f->lv2.HeaderRows();
    f->lv2.SelectRow(f->lv2.IndexAt(f->lv2.HeaderRows() + position));
    uitest::Click(ok ? f->OkButt : f->CancelButt);
    return listed;
}

// A list of the folder's records whose cells show a picture, a button field and the related
// records of each record; a click on a cell's button acts on the cell's element.
class GridCellActionsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        LoadEnglishTexts();
        ResetRecordGridHooks();
        ResetGridEdit();
        ResetGridCellEditHooks();
        GridCellEditCalls().FieldOnChange = [this](FormHost*, RecordData&, int32_t field, bool) {
            changed << field;
        };
        EngineCalls().GetRecordTitleByID = [](int32_t id) { return GetRecordTitleByID(id); };
        RecordWindowCalls().OpenRecordsEditor = [this](const std::vector<int32_t>& ids, int32_t start,
                                                       const QString&) {
            opened = ids;
            openedAt = start;
        };
        EventHooks().AddLine = [this](const QString& text, const QString&) { lines << text; };
        formID_ = MakeForm({El(kName, 2, "Name", 100, 100), El(kPhoto, 0, "Photo", 100, 500),
                            El(kGo, 3, "Go", 100, 900), El(kLines, 9, "Lines", 100, 1300),
                            El(kStyled, 13, "Styled", 100, 2500)});
        Lines().Params = Pars({{"rel_rectype", QString::number(formID_)}, {"link_id", "1"}});
        for (const char* name : {"Ann", "Bob", "Cy", "Di"})
            ids_.push_back(NewRecord(folder_, {{kName, name}}, formID_));
        ASSERT_TRUE(Show(ids_[3]));
        std::vector<QString> rows;
        for (int32_t id : ids_)
            rows.push_back(QStringLiteral("%1;%2").arg(id).arg(id));
        grid_ = MakeRecordList(
            *window_, Pars({{"ts_form_id", QString::number(formID_)}}), {-1, kName, kPhoto, kGo, kLines},
            [](ui::GridColumn& c, int32_t key) {
                c.ReadOnly = true;
                c.CellType = key > kName ? ui::sgCellButton : ui::sgCellText;
                c.Width = 1500;
            },
            rows);
    }
    void TearDown() override
    {
        DropRecordList(grid_);
        ui::SetPopupChooser(nullptr);
        ResetEventReport();
        RecordWindowCalls().OpenRecordsEditor = nullptr;
        EngineCalls().GetRecordTitleByID = nullptr;
        DiscardSlideForm();
        RecordShowTest::TearDown();
    }
    ElementDef& Lines() { return Model().Forms[formIndex_].Elements[3]; }
    ElementDef& ElementOf(int32_t field)
    {
        for (ElementDef& e : Model().Forms[formIndex_].Elements)
            if (e.ID == field)
                return e;
        throw std::out_of_range("no element");
    }
    int Pos(int32_t id) { return grid_->PositionOfIndex(FindGridRowByRecordId(*grid_, id)); }
    int Col(int32_t field) { return grid_->ColumnNumber(QString::number(field)); }
    // The user presses the button at the right end of the record's cell; the pop-ups that
    // open are answered from choices.
    QStringList PressCellButton(int32_t id, int32_t field, std::vector<std::pair<QString, int>> choices = {})
    {
        uitest::PopupAnswers popups(std::move(choices));
        PressCellButtonOnly(id, field);
        return QStringList(popups.Shown().begin(), popups.Shown().end());
    }
    // The same with the pop-ups answered by whatever the test installed.
    void PressCellButtonOnly(int32_t id, int32_t field)
    {
        uitest::ClickCell(*grid_, Pos(id), Col(field));
        QTableView* v = grid_->View();
        const QRect r = v->visualRect(v->model()->index(grid_->ViewRowOfPosition(Pos(id)), Col(field) - 1));
        const QPoint at = v->viewport()->mapTo(v, QPoint(r.right() - 5, r.center().y()));
        lines.clear();
        uitest::ClickAt(*grid_, ui::PixelsToTwipsX(at.x()), ui::PixelsToTwipsY(at.y()));
        uitest::Pump();
    }
    void Link(int32_t id, const std::vector<int32_t>& others)
    {
        RecordData r;
        neLoadZqRec(id, r, true, false);
        ASSERT_TRUE(SetRecRelation(true, r, static_cast<int32_t>(others.size()), others, kLines));
    }
    // The records linked to a record as the file holds them once the pane let go of it.
    std::vector<int32_t> Linked(int32_t id)
    {
        EXPECT_TRUE(ConfirmCurrentRecord(false));
        RecordCacheRelease(Model().RecordNow, false, false);
        Model().RecordNow = RecordData();
        RecordData r;
        ResetRecordStore();
        neLoadZqRec(id, r, true, false);
        int32_t n = 0;
        std::vector<int32_t> found;
        GetLinkedRecIds(r, formID_, n, found, 1, false);
        found.resize(static_cast<size_t>(n));
        std::sort(found.begin(), found.end());
        return found;
    }

    int32_t formID_ = 0;
    std::vector<int32_t> ids_;
    std::unique_ptr<ui::Grid> grid_;
    QStringList lines;
    QList<int32_t> changed;
    std::vector<int32_t> opened;
    int32_t openedAt = 0;
};

// A picture and a button cell run their element's command, unless the element's own action
// for the event takes it over.
TEST_F(GridCellActionsTest, PictureAndButtonCellsRunTheirElementsCommand)
{
    // The element menu of a button field is the main window's.
    MainWindow();
    SetMainFormHost(&Host());
    struct Case {
        int32_t field;
        bool ownAction;
        QString reached;  // empty: none
        QStringList menus;
    };
    const Case cases[] = {
        {kPhoto, false, "", {}},  // the picture menu itself: GridImageCellTest
        {kGo, false, "", {"mnuElPopup"}},
        {kPhoto, true, "", {}},
        {kGo, true, "", {}},
    };
    for (const Case& c : cases) {
        ElementOf(c.field).Params = c.ownAction ? Pars({{"onevent_use2", "1"}}) : QString();
        const QStringList menus = PressCellButton(ids_[0], c.field);
        const QStringList reached = lines.filter(QStringLiteral(" is not available yet"));
        EXPECT_EQ(reached, c.reached.isEmpty() ? QStringList() : QStringList{c.reached})
            << c.field << " " << c.ownAction;
        EXPECT_EQ(menus, c.menus) << c.field << " " << c.ownAction;
    }
    DiscardMainWindow();
}

TEST_F(GridCellActionsTest, RelatedCellMenuListsTheRelatedRecordsAndOpensTheChosenOne)
{
    Link(ids_[0], {ids_[1], ids_[2]});
    const QStringList shown = PressCellButton(ids_[0], kLines, {{QStringLiteral("mnuGridMMRView2"), 1}});
    EXPECT_EQ(shown, QStringList{"mnuGridMMR"});
    SlideForm& m = SlideFormWindow();
    EXPECT_TRUE(m.mnuGridMMRView.Enabled());
    EXPECT_EQ(m.mnuGridMMRView2(0).Caption(), GetRecordTitleByID(ids_[1]));
    EXPECT_EQ(m.mnuGridMMRView2(1).Caption(), GetRecordTitleByID(ids_[2]));
    EXPECT_EQ(m.mnuGridMMR.Tag(), QStringLiteral("view"));
    EXPECT_EQ(opened, (std::vector<int32_t>{ids_[1], ids_[2]}));
    EXPECT_EQ(openedAt, ids_[2]);
}

// The view items of a longer list stay loaded, hidden, for the next one.
TEST_F(GridCellActionsTest, AShorterListHidesTheViewItemsItDoesNotUse)
{
    Link(ids_[0], {ids_[1], ids_[2], ids_[3]});
    struct Case {
        int32_t record;
        std::vector<bool> shown;
    };
    // The links go both ways: the third record is related to the first alone.
    const Case cases[] = {{ids_[0], {true, true, true}}, {ids_[2], {true, false, false}}};
    SlideForm& m = SlideFormWindow();
    for (const Case& c : cases) {
        PressCellButton(c.record, kLines);
        ASSERT_EQ(m.mnuGridMMRView2.Count(), 3) << c.record;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m.mnuGridMMRView2(i).Visible(), c.shown[static_cast<size_t>(i)])
                << c.record << " " << i;
    }
}

TEST_F(GridCellActionsTest, RelatedCellCommandsFollowTheEditRuleAndTheNewRecordBlock)
{
    struct Case {
        QString params;
        bool editable;
        bool newShown;
    };
    const Case cases[] = {
        {"", true, true},
        {Pars({{"inputrec_blocknew", "1"}}), true, false},
        {Pars({{"edit_i", "1"}}), false, true},
    };
    SlideForm& m = SlideFormWindow();
    for (const Case& c : cases) {
        Lines().Params = Pars({{"rel_rectype", QString::number(formID_)}, {"link_id", "1"}}) + c.params;
        PressCellButton(ids_[3], kLines);
        EXPECT_FALSE(m.mnuGridMMRView.Enabled()) << "no related records";
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(m.mnuGridMMR2(i).Enabled(), c.editable) << c.params.toStdString() << " " << i;
        EXPECT_EQ(m.mnuGridMMR2(1).Visible(), c.newShown) << c.params.toStdString();
    }
}

// Remove asks which of the related records to let go, unlinks it in the file and runs the
// field's change handling.
TEST_F(GridCellActionsTest, RemoveUnlinksTheChosenRecord)
{
    Link(ids_[0], {ids_[1], ids_[2]});
    // The chooser comes up once "remove" was chosen from the menu.
    ui::SetPopupChooser([](ui::Menu&, const QPoint&) -> ui::Menu* {
        uitest::Later([] { AnswerRecordChooser(1, true); });
        return &SlideFormWindow().mnuGridMMR2(2);
    });
    PressCellButtonOnly(ids_[0], kLines);
    EXPECT_EQ(SlideFormWindow().mnuGridMMR.Tag(), QStringLiteral("remove"));
    EXPECT_EQ(Linked(ids_[0]).size(), 1u);
    EXPECT_EQ(changed, QList<int32_t>{kLines});
}

TEST_F(GridCellActionsTest, RecordChooserListsOnlyRecordsThatExist)
{
    // The middle one names no record.
    const std::vector<int32_t> set{ids_[0], 99999, ids_[1]};
    struct Case {
        bool single;
        bool cancel;
        QString answer;
    };
    const Case cases[] = {
        {false, false, QString::number(ids_[1])},
        {true, false, QString::number(ids_[1])},
        {true, true, "0"},
        {false, true, ""},
    };
    for (const Case& c : cases) {
        int listed = -1;
        uitest::Later([&] { listed = AnswerRecordChooser(1, !c.cancel); });
        EXPECT_EQ(ChooseRecordFromIds(3, set, QString(), c.single), c.answer) << c.single << c.cancel;
        EXPECT_EQ(listed, 2);
    }
}

}  // namespace
