/*
 * Edits one table style, kept as a parameter string in CurTableStyle: handlers write their keys
 * into it and redraw a sample grid from it. EditTableStyleInWindow loads the window, hands over
 * the style, calls Init to fill the controls and shows it modally; the first activation then runs
 * FinishActivation, which ends the loading state and draws. The column list, the preview grid and
 * the ts_col_id keys describe the same columns, and SyncPreviewColumns brings them together.
 * LoadingControls, FillingColumn, PreviewLocked and m_movingColumn keep the window's own changes
 * from being handled as the user's.
 */
#include "windows/grids/ts_form.h"

#include "actions/param_values.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/choosers/sheet_columns.h"
#include "windows/dialogs/sort_form.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/form_lookups.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "grids/list_grids.h"
#include "grids/table_style_apply.h"
#include "grids/table_style_edit.h"
#include "grids/table_styles.h"
#include "platform/ui/ui_core.h"
#include "startup/dialog_results.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFontMetricsF>
#include <QLocale>

namespace {

// A stored colour, read as the colour dialog takes it: whole 32 bits, system colours
// (above 2^31) as they stand, and any other number held to the signed range first.
uint32_t StoredColour(double v)
{
    // A system colour such as 2147483653 lies above the signed range; clamping would turn it into
    // 2147483647, so it is cast directly. A negative number takes the other way: -1 stays -1 as a
    // signed value and becomes 4294967295 in the cast.
    if (v >= 2147483648.0 && v < 4294967296.0)
        return static_cast<uint32_t>(v);
    return static_cast<uint32_t>(ClampedInt32(v));
}

// Key of the list column in which a mouse click toggles the row; a click in another column just
// selects.
const QString kCheckColumn = QStringLiteral("chec");

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

int CheckValue(const ui::CheckBox& box)
{
    return box.Value() == ui::vbChecked ? 1 : 0;
}

// The list keeps its rows in list order; a row's cells: state, title, key, index.
int ListRowState(ui::Grid& list, int index)
{
    // State 0 is a hidden column, 1 a shown one, 2 a shown one that is locked. An empty cell
    // counts as hidden.
    const QVariant v = list.CellValue(index, 0);
    return v.toString().trimmed().isEmpty() ? 0 : v.toInt();
}

int32_t ListRowId(ui::Grid& list, int index)
{
    // The key cell holds the column's id as text; the same id is the suffix of that column's
    // ts_col_ keys.
    return KeyToId(list.CellValue(index, 2).toString());
}

// Controls shown or hidden together.
void ShowAll(std::initializer_list<ui::Control*> controls, bool visible)
{
    for (ui::Control* c : controls)
        c->SetVisible(visible);
}

void EnableAll(std::initializer_list<ui::Control*> controls, bool enabled)
{
    for (ui::Control* c : controls)
        c->SetEnabled(enabled);
}

}  // namespace

// Only wires events. Places, captions and the entries of the fixed lists come in Form_Load, and
// the values of a style in Init, so no handler may count on them before both have run.
TsForm::TsForm() : ui::Window(QStringLiteral("tsForm"))
{
    MainTab.Click = [this] { MainTab_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [] { ShowHelp(S("ts_editor.htm")); };
    ui::CommandButton* buffer[] = {&tsBuffButt0, &tsBuffButt1, &tsBuffButt2, &tsBuffButt3};
    for (int i = 0; i < 4; ++i)
        buffer[i]->Click = [this, i] { tsBuffButt_Click(i); };

    ts_Cols.RowChange = [this] { ColumnList_SelectionChanged(); };
    // The selection is read first, so that CurColumnId already names the clicked row when the
    // toggle shows that column's properties.
    ts_Cols.MouseUp = [this](int, int, double x, double y) {
        ColumnList_SelectionChanged();
        const ui::GridHit hit = ts_Cols.HitTest(x, y);
        // The bounds on hit.column are tested before Column() is asked for it; keep that order in
        // the condition.
        if (hit.area == ui::sgHitCell && hit.index > 0 && hit.column >= 1 &&
            hit.column <= ts_Cols.ColumnCount() && ts_Cols.Column(hit.column).Key == kCheckColumn)
            ColumnList_Toggle(hit.index);
    };
    ts_Cols.KeyPress = [this](int& key) {
        // Enter (13) and space (32) toggle the current row. Setting key to 0 marks the key as used
        // up.
        if (key == 13 || key == 32) {
            ColumnList_Toggle(ts_Cols.CurrentRow());
            key = 0;
        }
    };
    TS_ColCol0.Click = [this] { ColumnColour_Click(0); };
    TS_ColCol1.Click = [this] { ColumnColour_Click(1); };
    TS_Butt0.Click = [this] { ColumnFont_Click(); };
    TS_Butt1.Click = [this] { ApplyToAll_Click(); };
    TS_Butt3.Click = [this] { ColourRules_Click(); };
    AlignCombo.Click = [this] { Align_Click(); };
    ts_ColText.Change = [this] {
        // ShowColumnProps puts the current column's title into this box. Without the FillingColumn
        // test that assignment could come back here as if the user had typed it, and redraw the
        // preview in the middle of filling.
        if (LoadingControls || FillingColumn)
            return;
        SetPar(CurTableStyle, ColumnKey("ts_col_title", CurColumnId), ts_ColText.Text());
        RedrawPreview();
    };
    ts_LockCheck.Click = [this] {
        if (LoadingControls || FillingColumn)
            return;
        SetPar(CurTableStyle, ColumnKey("ts_col_lock", CurColumnId),
               QString::number(CheckValue(ts_LockCheck)));
    };
    tsMoveButt0.Click = [this] { MoveColumn(-1); };
    tsMoveButt1.Click = [this] { MoveColumn(1); };
    TS_Grid.ColumnHeaderClick = [this](int column) { Preview_ColumnClick(column); };
    TS_Grid.MouseDown = [this](int, int, double x, double y) {
        // A press inside the preview selects that column in the list, like a click on its header.
        // Columns before kFirstStyleColumn do not belong to the style and are passed over.
        const ui::GridHit hit = TS_Grid.HitTest(x, y);
        if (hit.column >= kFirstStyleColumn && hit.position >= 0)
            Preview_ColumnClick(hit.column);
    };
    TS_Grid.ColumnMoved = [this](int) { Preview_ColumnMoved(); };
    TS_Grid.ColumnResized = [this](int) {
        // A width dragged by the user is stored at once. While MoveColumn shifts a column the
        // event is ignored, because MoveColumn syncs by itself afterwards.
        if (!LoadingControls && !m_movingColumn)
            SyncPreviewColumns();
    };

    SortButt.Click = [this] {
        const QString before = GetPar(CurTableStyle, S("ts_sort"));
        const int32_t formID = TSFormIndex >= 0 ? Model().Forms[TSFormIndex].ID : 0;
        // The chooser reports a cancel through the shared DialogResults, not through its return
        // value, so the test has to follow the call directly, before another dialog can overwrite
        // it.
        const QString chosen = ShowSortChooser(before, formID, false);
        if (DialogResults().DialogResult == QLatin1String("1"))
            return;
        SetPar(CurTableStyle, S("ts_sort"), chosen);
        SortButt.SetCaption(DescribeParamValue(130, chosen));
    };
    ts_GrCombo0.Click = [this] { GroupCombo_Click(0); };
    ts_GrCombo1.Click = [this] { GroupCombo_Click(1); };
    ts_grSumButt0.Click = [this] { GroupSum_Click(0); };
    ts_grSumButt1.Click = [this] { GroupSum_Click(1); };
    // Shared by both group levels; i is the key's last digit. The lambda holds nothing but this,
    // so the copies kept by the Click handlers stay usable after the constructor returns.
    auto groupFont = [this](int i) {
        const QString key = QStringLiteral("ts_gr_font") + QString::number(i);
        const FontDef start = TextToFont(GetPar(CurTableStyle, key));
        const QString chosen = FontToText(ChooseFont(start));
        if (FontSettings().FontDialogCancelled != QLatin1String("1"))
            SetPar(CurTableStyle, key, chosen);
    };
    ts_grHFFont0.Click = [groupFont] { groupFont(0); };
    ts_grHFFont1.Click = [groupFont] { groupFont(1); };
    ts_grHFBackCol0.Click = [this] { StyleColour_Click(ts_grHFBackCol0, S("ts_gr_backcol0")); };
    ts_grHFBackCol1.Click = [this] { StyleColour_Click(ts_grHFBackCol1, S("ts_gr_backcol1")); };
    ts_grHFForeCol0.Click = [this] { StyleColour_Click(ts_grHFForeCol0, S("ts_gr_forecol0")); };
    ts_grHFForeCol1.Click = [this] { StyleColour_Click(ts_grHFForeCol1, S("ts_gr_forecol1")); };
    ts_GroupCollapse.Click = [this] {
        if (!LoadingControls)
            SetFlag(S("ts_collapse"), ts_GroupCollapse);
    };

    TS_ColCol2.Click = [this] { StyleColour_Click(TS_ColCol2, S("ts_header_colf")); };
    TS_ColCol3.Click = [this] { StyleColour_Click(TS_ColCol3, S("ts_header_colb")); };
    TS_ColCol4.Click = [this] { StyleColour_Click(TS_ColCol4, S("ts_sel_colb2")); };
    TS_ColCol5.Click = [this] { StyleColour_Click(TS_ColCol5, S("ts_sel_colb")); };
    TS_ColCol6.Click = [this] { StyleColour_Click(TS_ColCol6, S("ts_sel_colf")); };
    TS_ColCol7.Click = [this] { StyleColour_Click(TS_ColCol7, S("ts_grid_col")); };
    TS_ColCol8.Click = [this] { StyleColour_Click(TS_ColCol8, S("ts_back_col")); };
    auto flag = [this](ui::CheckBox& box, const char* key) {
        // box is captured by reference and refers to the member control itself, not to something
        // local to this call; key points to a string literal. Both are still valid when the click
        // comes.
        box.Click = [this, &box, key] {
            if (LoadingControls)
                return;
            SetFlag(S(key), box);
            RedrawPreview();
        };
    };
    flag(tsSelGradCheck, "ts_sel_gradient");
    flag(tsSelHide, "ts_sel_hide");
    flag(tsGrid3DCheck, "ts_grid3d");
    ts_FitLastCheck.Click = [this] {
        if (LoadingControls)
            return;
        // The key has the opposite sense of the box: checked (1) stores 0, unchecked stores 1.
        // Init turns it round again when loading.
        SetPar(CurTableStyle, S("ts_nofitlastcol"), QString::number(1 - CheckValue(ts_FitLastCheck)));
        RedrawPreview();
    };
    ts_Check0.Click = [this] { Checks_Click(); };
    ts_Check1.Click = [this] { Checks_Click(); };
    ts_Check2.Click = [this] { Checks_Click(); };
    TS_RowHeightCombo.Click = [this] {
        if (LoadingControls)
            return;
        // The list position is stored, not the height: choosing 1.5 lines, the second entry,
        // stores 1. No selection (-1) is stored as 0, the first entry.
        SetPar(CurTableStyle, S("ts_row_height"),
               QString::number(std::max(0, TS_RowHeightCombo.ListIndex())));
        RedrawPreview();
    };
    ts_RecIntCheck.Click = [this] { RecIntCheck_Click(); };
    ts_RecIntText0.Change = [this] {
        if (!LoadingControls)
            SetPar(CurTableStyle, S("ts_recint0"), ts_RecIntText0.Text());
    };
    ts_RecIntText1.Change = [this] {
        if (!LoadingControls)
            SetPar(CurTableStyle, S("ts_recint1"), ts_RecIntText1.Text());
    };
    ts_HeaderCheck0.Click = [this] { HeaderCheck_Click(); };
    ts_HeaderCheck1.Click = [this] { HeaderCheck_Click(); };
    TS_Butt2.Click = [this] {
        const FontDef start = TextToFont(GetPar(CurTableStyle, S("ts_header_font")));
        const QString chosen = FontToText(ChooseFont(start));
        if (FontSettings().FontDialogCancelled != QLatin1String("1"))
            SetPar(CurTableStyle, S("ts_header_font"), chosen);
        RedrawPreview();
    };
    ts_GridCheck.Click = [this] { GridCheck_Click(); };
    ts_BackPic.Click = [this] {
        const QString before = GetPar(CurTableStyle, S("ts_back_pic"));
        const QString chosen = SelectPicture(before);
        // An unchanged result means there is nothing to store, whether the user cancelled or chose
        // the same picture again.
        if (chosen == before)
            return;
        SetPar(CurTableStyle, S("ts_back_pic"), chosen);
        RedrawPreview();
    };
    ts_RowsTransp.Click = [this] {
        if (LoadingControls || ts_RowsTransp.ListIndex() < 0)
            return;
        // Here the number in the entry's text is stored, not its position: the entry for 35
        // percent gives 35, although it is the eighth in the list.
        SetPar(CurTableStyle, S("ts_back_rows_transp"),
               QString::number(ClampedInt32(ValD(ts_RowsTransp.List(ts_RowsTransp.ListIndex())))));
        RedrawPreview();
    };
}

// Lays out the window in twips and fills the lists that do not depend on a style. It has to come
// before Init, which checks stored values against the lengths of these lists.
void TsForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    const double width = 10920, height = 8640;
    MainTab.Move(120, 120, 10560, 4860);
    // The five pages lie on top of each other inside the tab strip and start hidden; MainTab_Click
    // then shows the one that belongs to the selected tab.
    for (ui::PictureBox* frame : {&TS_Frame1, &TS_Frame2, &TS_Frame4, &TS_Frame5, &TS_Frame6}) {
        frame->Move(MainTab.Left() + 30, MainTab.Top() + 330, MainTab.Width() - 90, MainTab.Height() - 395);
        frame->SetBorderStyle(0);
        PrepareFormBackground(*frame, *frame);
        frame->SetVisible(false);
    }
    PreviewLab.Move(120, 5100, 10560, 255);
    PreviewLab.SetCaption(GetText(872, 0));
    TS_Grid.Move(120, 5400, 10560, 2460);
    TS_Grid.SetSelectionMode(ui::sgSelectMultiRows);
    double x = 120;
    for (ui::CommandButton* b : {&tsBuffButt0, &tsBuffButt1, &tsBuffButt2, &tsBuffButt3}) {
        b->Move(x, 8040, 1200, 375);
        x += 1260;
    }
    const char* bufferCaptions[] = {"...", "Copy", "Paste", "Delete"};
    ui::CommandButton* buffer[] = {&tsBuffButt0, &tsBuffButt1, &tsBuffButt2, &tsBuffButt3};
    for (int i = 0; i < 4; ++i) {
        buffer[i]->SetToolTipText(GetText(2940, i));
        // The first button shows three dots; the others take the first word of their tooltip as
        // caption, so a tooltip "Copy the style" would give "Copy". The tooltip texts must
        // therefore begin with a word that can stand alone.
        buffer[i]->SetCaption(i == 0 ? S(bufferCaptions[0])
                                     : GetText(2940, i).section(QLatin1Char(' '), 0, 0));
    }
    HelpButt.Move(6480, 8040, 1335, 375);
    OkButt.Move(7920, 8040, 1335, 375);
    CancelButt.Move(9360, 8040, 1335, 375);
    // Makes Esc act as a click on this button.
    CancelButt.SetCancel(true);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));

    // Columns.
    ts_Cols.Move(60, 60, 4200, 4340);
    tsColSep4.Move(4380, 60, 6000, 300);
    // Top of row i on the columns page: row(3) is 480 + 1260 = 1740. Labels are 255 high, so boxes
    // of 315 start 30 higher and buttons of 345 start 45 higher, which puts their middles on one
    // line.
    auto row = [](double i) { return 480 + 420 * i; };
    ts_Lab4.Move(4380, row(0), 1560, 255);
    TS_ColCol0.Move(6000, row(0) - 30, 900, 315);
    TS_ColCol1.Move(7020, row(0) - 30, 900, 315);
    ts_Lab1.Move(4380, row(1), 1560, 255);
    TS_Butt0.Move(6000, row(1) - 45, 1500, 345);
    ts_Lab7.Move(4380, row(2), 1560, 255);
    AlignCombo.Move(6000, row(2) - 30, 2400, 315);
    AlignCombo.SetStyle(2);
    ts_Lab9.Move(4380, row(3), 1560, 255);
    ts_ColText.Move(6000, row(3) - 30, 4200, 315);
    ts_Lab10.Move(4380, row(4), 1560, 255);
    tsMoveButt0.Move(6000, row(4) - 45, 1500, 345);
    tsMoveButt1.Move(7620, row(4) - 45, 1500, 345);
    ts_LockCheck.Move(4380, row(5), 3000, 255);
    TS_Butt3.Move(4380, row(6), 1200, 345);
    TS_Butt1.Move(6000, row(6), 2000, 345);

    // Rows.
    tsRSep4.Move(60, 60, 10300, 300);
    ts_Lab2.Move(180, 480, 2700, 255);
    TS_ColCol5.Move(3000, 450, 900, 315);
    TS_ColCol6.Move(4020, 450, 900, 315);
    tsSelGradCheck.Move(5160, 480, 2700, 255);
    TS_ColCol4.Move(7980, 450, 900, 315);
    tsSelHide.Move(180, 900, 6000, 255);
    tsRSep2.Move(60, 1320, 10300, 300);
    ts_FitLastCheck.Move(180, 1740, 3000, 255);
    ts_Check2.Move(3300, 1740, 3000, 255);
    ts_Lab3.Move(180, 2160, 2700, 255);
    TS_RowHeightCombo.Move(3000, 2130, 2400, 315);
    TS_RowHeightCombo.SetStyle(2);
    tsRSep3.Move(60, 2640, 10300, 300);
    ts_RecIntCheck.Move(180, 3060, 4200, 255);
    ts_RecIntText0.Move(4500, 3030, 1200, 315);
    ts_Lab11.Move(5820, 3060, 600, 255);
    ts_RecIntText1.Move(6480, 3030, 1200, 315);

    // Sorting and grouping.
    tsSortSep0.Move(60, 60, 10300, 300);
    ts_Lab8.Move(180, 480, 2700, 255);
    SortButt.Move(3000, 435, 7200, 345);
    tsSortSep1.Move(60, 960, 10300, 300);
    ts_grLab0.Move(180, 1380, 2700, 255);
    ts_GrCombo0.Move(3000, 1350, 3600, 315);
    ts_GrCombo0.SetStyle(2);
    ts_grSumButt0.Move(6720, 1335, 1500, 345);
    ts_grLab1.Move(180, 1800, 2700, 255);
    ts_GrCombo1.Move(3000, 1770, 3600, 315);
    ts_GrCombo1.SetStyle(2);
    ts_grSumButt1.Move(6720, 1755, 1500, 345);
    ts_grLab3.Move(180, 2280, 2700, 255);
    ts_grHFFont0.Move(3000, 2235, 1500, 345);
    ts_grLab5.Move(4620, 2280, 1560, 255);
    ts_grHFBackCol0.Move(6240, 2250, 900, 315);
    ts_grHFForeCol0.Move(7260, 2250, 900, 315);
    ts_grLab4.Move(180, 2700, 2700, 255);
    ts_grHFFont1.Move(3000, 2655, 1500, 345);
    ts_grLab6.Move(4620, 2700, 1560, 255);
    ts_grHFBackCol1.Move(6240, 2670, 900, 315);
    ts_grHFForeCol1.Move(7260, 2670, 900, 315);
    ts_GroupCollapse.Move(180, 3180, 4200, 255);

    // Grid and background.
    tsRSep1.Move(60, 60, 10300, 300);
    ts_GridCheck.Move(180, 480, 2400, 255);
    ts_Lab6.Move(2700, 480, 1500, 255);
    TS_ColCol7.Move(4260, 450, 900, 315);
    tsGrid3DCheck.Move(5400, 480, 2400, 255);
    ts_Check0.Move(180, 1020, 4200, 255);
    TS_ColCol8.Move(4500, 990, 900, 315);
    ts_Check1.Move(180, 1440, 4200, 255);
    ts_BackPic.Move(4500, 1395, 900, 345);
    ts_BackPic.SetCaption(S("..."));
    ts_Lab14.Move(180, 1920, 2700, 255);
    ts_RowsTransp.Move(3000, 1890, 1500, 315);
    ts_RowsTransp.SetStyle(2);

    // Header.
    tsRSep0.Move(60, 60, 10300, 300);
    ts_HeaderCheck0.Move(180, 480, 3000, 255);
    ts_HeaderCheck1.Move(3300, 480, 6000, 255);
    ts_Lab0.Move(180, 960, 2700, 255);
    TS_Butt2.Move(3000, 915, 1500, 345);
    ts_Lab5.Move(180, 1380, 2700, 255);
    TS_ColCol3.Move(3000, 1350, 900, 315);
    TS_ColCol2.Move(4020, 1350, 900, 315);

    AlignCombo.Clear();
    // The position in this list is the value kept in ts_col_align, so the order of texts 1 to 3
    // must not change. Text 0 of the same group is the label beside the list.
    for (int i = 1; i <= 3; ++i)
        AlignCombo.AddItem(GetText(175, i));
    TS_RowHeightCombo.Clear();
    TS_RowHeightCombo.AddItem(GetText(864, 0));
    // Adds heights from 1.5 to 5 in steps of a half behind the first entry, nine entries in all.
    // ts_row_height holds the position, so an entry put in between would change the meaning of
    // stored styles.
    for (int i = 3; i <= 10; ++i)
        TS_RowHeightCombo.AddItem(QLocale().toString(i / 2.0) + QLatin1Char(' ') + GetText(864, 1));
    FillNumberCombo(ts_RowsTransp, 0, 95, 5, S("%"));

    ui::PictureBox* panels[] = {&tsRSep0, &tsRSep1, &tsRSep2, &tsRSep3, &tsRSep4};
    // The caption number is the panel's place in the array, so the array must stay in the order of
    // text group 869.
    for (int i = 0; i < 5; ++i)
        ApplyControlBackground(*panels[i], GetText(869, i), true, true, false, QString(), -1);
    ApplyControlBackground(tsSortSep0, GetText(868, 0), true, true, false, QString(), -1);
    ApplyControlBackground(tsSortSep1, GetText(868, 1), true, true, false, QString(), -1);
    struct Caption {
        ui::Label* label;
        int group, item;
    };
    const Caption labels[] = {
        {&ts_Lab0, 862, 0},   {&ts_Lab1, 860, 1},   {&ts_Lab2, 863, 0},   {&ts_Lab3, 863, 1},
        {&ts_Lab4, 860, 2},   {&ts_Lab5, 862, 1},   {&ts_Lab6, 863, 2},   {&ts_Lab7, 175, 0},
        {&ts_Lab8, 861, 0},   {&ts_Lab9, 860, 6},   {&ts_Lab10, 866, 2},  {&ts_Lab11, 875, 1},
        {&ts_Lab14, 4360, 2}, {&ts_grLab0, 870, 0}, {&ts_grLab1, 870, 1}, {&ts_grLab3, 886, 0},
        {&ts_grLab4, 886, 1}, {&ts_grLab5, 886, 2}, {&ts_grLab6, 886, 2}};
    for (const Caption& c : labels)
        c.label->SetCaption(GetText(c.group, c.item));
    TS_Butt0.SetCaption(GetText(860, 5));
    TS_Butt1.SetCaption(GetText(860, 4));
    TS_Butt2.SetCaption(GetText(860, 5));
    TS_Butt3.SetToolTipText(GetText(3230, 3));
    ts_grHFFont0.SetCaption(GetText(860, 5));
    ts_grHFFont1.SetCaption(GetText(860, 5));
    ts_grSumButt0.SetCaption(GetText(885, 1));
    ts_grSumButt1.SetCaption(GetText(885, 1));
    tsMoveButt0.SetCaption(GetText(867, 0));
    tsMoveButt1.SetCaption(GetText(867, 1));
    struct Check {
        ui::CheckBox* box;
        int group, item;
    };
    const Check checks[] = {
        {&ts_GridCheck, 863, 3},     {&tsGrid3DCheck, 863, 4},  {&ts_FitLastCheck, 862, 3},
        {&ts_GroupCollapse, 885, 0}, {&tsSelGradCheck, 871, 0}, {&tsSelHide, 871, 1},
        {&ts_RecIntCheck, 875, 0},   {&ts_LockCheck, 860, 7},   {&ts_HeaderCheck0, 862, 2},
        {&ts_HeaderCheck1, 862, 4},  {&ts_Check0, 4360, 0},     {&ts_Check1, 4360, 1},
        {&ts_Check2, 4520, 0}};
    for (const Check& c : checks)
        ApplyControlColors(*c.box, GetText(c.group, c.item));
    // Sends the strip to the back. The pages are not its children but lie over its area, and would
    // otherwise be covered by it.
    MainTab.ZOrder(1);
    Move((ui::ScreenWidth() - width) / 2, (ui::ScreenHeight() - height) / 2, width, height);
}

// Fills the controls from CurTableStyle, which the caller must have set before. It leaves
// LoadingControls set: FinishActivation clears it, either through the next activation or by a
// direct call as after a paste. Until then most handlers store nothing.
void TsForm::Init(bool sortAllowed, bool groupAllowed, bool forReport)
{
    SortAllowed = sortAllowed;
    GroupAllowed = groupAllowed;
    ForReport = forReport;
    CancelButt.SetTag(QString());
    FirstActivatePending = true;
    LoadingControls = true;
    m_badFormShown = false;

    // Runs before the lists are built, since they are read from the style it works on.
    CleanTableStyleColumns(CurTableStyle);
    // For a report the fit of the last column is switched off in the style itself, because the box
    // that controls it is hidden just below.
    if (ForReport)
        SetPar(CurTableStyle, S("ts_nofitlastcol"), S("1"));
    // The two groups take turns: a report hides these controls and shows the ts_recint ones, and
    // any other use does the reverse. Both calls are needed at each opening, since the same window
    // serves both kinds.
    ShowAll({&tsRSep4, &ts_Lab2, &TS_ColCol5, &TS_ColCol6, &tsSelGradCheck, &TS_ColCol4, &tsSelHide, &tsRSep2,
             &ts_FitLastCheck, &ts_Check2, &ts_Lab3, &TS_RowHeightCombo, &tsGrid3DCheck, &ts_BackPic,
             &ts_Check0, &ts_Check1, &TS_ColCol8, &ts_Lab14, &ts_RowsTransp},
            !ForReport);
    ShowAll({&tsRSep3, &ts_RecIntCheck, &ts_RecIntText0, &ts_Lab11, &ts_RecIntText1}, ForReport);
    if (ForReport)
        PrepareStyleForPrinting(CurTableStyle);
    // Set before the group lists and the paste button, which depend on it. A negative index means
    // that the style's record type was not found; the dialogs opened from here then get form id 0.
    TSFormIndex = static_cast<int16_t>(GetFormIndex(GetParLong(CurTableStyle, S("ts_form_id"))));

    // The tabs are rebuilt because the sorting page exists only when sorting or grouping is
    // allowed. It is added last so that the numbers of the other four stay the same for a caller
    // that asks for a tab by number.
    MainTab.Clear();
    MainTab.Add(0, S("ts_cols"), GetText(851, 0));
    MainTab.Add(0, S("ts_rows"), GetText(851, 1));
    MainTab.Add(0, S("ts_header"), GetText(851, 3));
    MainTab.Add(0, S("ts_back"), GetText(4350, 0));
    if (SortAllowed || GroupAllowed)
        MainTab.Add(0, S("ts_sort"), GetText(851, 2));
    MainTab.SetSelectedItem(1);

    LoadCheck(ts_Check2, S("ts_edit_allow"));
    LoadCheck(ts_Check0, S("ts_back_col_u"));
    LoadCheck(ts_Check1, S("ts_back_pic_u"));
    PaintColour(TS_ColCol8, S("ts_back_col"));
    ts_RowsTransp.SetListIndex(TransparencyEntry(CurTableStyle));
    SetList(false);

    ts_Lab8.SetEnabled(SortAllowed);
    SortButt.SetVisible(SortAllowed);
    LoadCheck(ts_GroupCollapse, S("ts_collapse"));
    EnableAll({&ts_GrCombo0, &ts_GrCombo1, &ts_grLab0, &ts_grLab1, &ts_grSumButt0, &ts_grSumButt1,
               &ts_GroupCollapse},
              GroupAllowed);
    // Filling level 0 fills level 1 as well, as FillGroupCombo goes on to it by itself.
    if (GroupAllowed)
        FillGroupCombo(0);
    // Comes before the group colours are painted below, so that the boxes show what the style
    // holds after this call.
    EnsureGroupDefaults(CurTableStyle);
    SortButt.SetCaption(DescribeParamValue(130, GetPar(CurTableStyle, S("ts_sort"))));

    PaintColour(TS_ColCol3, S("ts_header_colb"));
    PaintColour(TS_ColCol2, S("ts_header_colf"));
    PaintColour(TS_ColCol5, S("ts_sel_colb"));
    PaintColour(TS_ColCol6, S("ts_sel_colf"));
    PaintColour(TS_ColCol7, S("ts_grid_col"));
    PaintColour(TS_ColCol4, S("ts_sel_colb2"));
    PaintColour(ts_grHFBackCol0, S("ts_gr_backcol0"));
    PaintColour(ts_grHFBackCol1, S("ts_gr_backcol1"));
    PaintColour(ts_grHFForeCol0, S("ts_gr_forecol0"));
    PaintColour(ts_grHFForeCol1, S("ts_gr_forecol1"));
    const int32_t rowHeight = GetParLong(CurTableStyle, S("ts_row_height"));
    // A number outside the list selects nothing instead of reaching the list: with nine entries 0
    // to 8 are taken, and a stored 12 gives -1.
    TS_RowHeightCombo.SetListIndex(rowHeight >= 0 && rowHeight < TS_RowHeightCombo.ListCount() ? rowHeight
                                                                                               : -1);
    LoadCheck(ts_HeaderCheck0, S("ts_header"));
    LoadCheck(ts_HeaderCheck1, S("ts_header_hide"));
    LoadCheck(ts_GridCheck, S("ts_grid"));
    LoadCheck(tsGrid3DCheck, S("ts_grid3d"));
    LoadCheck(tsSelGradCheck, S("ts_sel_gradient"));
    LoadCheck(tsSelHide, S("ts_sel_hide"));
    ts_FitLastCheck.SetValue(GetParLong(CurTableStyle, S("ts_nofitlastcol")) == 0 ? ui::vbChecked
                                                                                  : ui::vbUnchecked);
    LoadCheck(ts_RecIntCheck, S("ts_recint"));
    ts_RecIntText0.SetText(GetPar(CurTableStyle, S("ts_recint0")));
    ts_RecIntText1.SetText(GetPar(CurTableStyle, S("ts_recint1")));

    // Shows the page of the selected tab, as the frames are not switched by adding tabs.
    MainTab_Click();
    updateTSBuffButts();
}

// Rebuilds the column list from the style. With keepSelection the row of CurColumnId is found
// again and selected, which is needed after a move, when that column has a new row number.
void TsForm::SetList(bool keepSelection)
{
    InitCheckListGrid(ts_Cols);
    ts_Cols.SetSelectionMode(ui::sgSelectMultiRows);
    QStringList keys, names, icons;
    int count = 0;
    BuildSheetColumnLists(CurTableStyle, keys, names, icons, count, true);
    ts_Cols.SetRedraw(false);
    ts_Cols.RemoveAllRows();
    // Character 8 separates the cells, so that commas, tabs or semicolons in a title do not split
    // it.
    const QString sep(QChar(8));
    int keep = 0;
    for (int i = 0; i < count; ++i) {
        const QString& entry = names[i];
        // The second character of an entry is the state and the title starts at the third:
        // "x1Name" gives state "1" and title "Name".
        const QString state = entry.mid(1, 1);
        const int index =
            ts_Cols.AddRow(state + sep + entry.mid(2) + sep + keys[i] + sep + QString::number(i), sep);
        // Rows count from 1, so keep == 0 means not found yet, and the first row with the id wins.
        if (keepSelection && keep == 0 && KeyToId(keys[i]) == CurColumnId)
            keep = index;
    }
    if (keep > 0) {
        ts_Cols.ClearSelection();
        ts_Cols.SetCurrentRow(keep);
        ts_Cols.SelectRow(keep);
    }
    ts_Cols.SetRedraw(true);
    ts_Cols.RefreshGrid();
}

void TsForm::updateTSBuffButts()
{
    // The buffer belongs to the record type, so this is asked again at the end of Init as well as
    // after a copy.
    tsBuffButt2.SetEnabled(!Buffer().isEmpty());
}

// The copied style lives in the model, not in the window: it is still there at the next opening
// and is shared by all styles of the same record type. The caller gets a reference and may assign
// to it.
QString& TsForm::Buffer()
{
    // A style of a missing record type uses the table's spare entry.
    return Model().Forms[std::max<int>(TSFormIndex, -1)].TSBuffer;
}

// The keys are those given to the tabs in Init; a new page needs its key in both places. An
// unknown or empty key gives null, and MainTab_Click then hides all pages.
ui::PictureBox* TsForm::Page(const QString& key)
{
    if (key == QLatin1String("ts_cols"))
        return &TS_Frame1;
    if (key == QLatin1String("ts_rows"))
        return &TS_Frame2;
    if (key == QLatin1String("ts_sort"))
        return &TS_Frame4;
    if (key == QLatin1String("ts_back"))
        return &TS_Frame5;
    if (key == QLatin1String("ts_header"))
        return &TS_Frame6;
    return nullptr;
}

void TsForm::MainTab_Click()
{
    const int selected = MainTab.SelectedItem();
    const QString key = selected > 0 ? MainTab.Key(selected) : QString();
    ui::PictureBox* shown = Page(key);
    for (ui::PictureBox* frame : {&TS_Frame1, &TS_Frame2, &TS_Frame4, &TS_Frame5, &TS_Frame6})
        frame->SetVisible(frame == shown);
}

void TsForm::Form_Activate()
{
    // The window is activated again whenever the user returns to it, for instance from a dialog it
    // opened. Only the first activation after Init may run the steps below.
    if (!FirstActivatePending)
        return;
    FinishActivation();
}

void TsForm::FinishActivation()
{
    // Has to be cleared first: ShowColumnProps returns at once while it is set, and the header and
    // grid handlers would not store.
    LoadingControls = false;
    // Gives the preview the columns of this style before anything syncs. ShowColumnProps saves the
    // widths found in the preview into the style, and without this drawing those would come from a
    // grid that does not show it yet.
    RedrawPreview();
    // Each of the following steps asks for a redraw of its own; locked, they cost nothing and one
    // drawing at the end covers them all.
    PreviewLocked = true;
    if (CurColumnId == 0 || ts_Cols.CurrentRow() <= 0) {
        if (ts_Cols.RowCount() > 0) {
            ts_Cols.SetCurrentRow(1);
            ts_Cols.SelectRow(1);
        }
    }
    ColumnList_SelectionChanged();
    ShowColumnProps(true);
    // These two calls set which header and grid controls are enabled. They also store the flags
    // just loaded.
    HeaderCheck_Click();
    GridCheck_Click();
    TS_Grid.ZOrder(0);
    PreviewLocked = false;
    RedrawPreview();
    UpdateCaption();
    FirstActivatePending = false;
}

void TsForm::UpdateCaption()
{
    SetCaption(GetText(850, 0) + S(" - ") + GetPar(CurTableStyle, S("ts_name")));
}

void TsForm::RedrawPreview()
{
    if (PreviewLocked)
        return;
    // A style of a missing record type is told once per opening, not at every change.
    const bool badForm = TSFormIndex < 0 && GetParLong(CurTableStyle, S("ts_form_id")) != -1;
    // After the first notice the preview is drawn from a copy whose ts_form_id is -1, the value
    // that the test above does not count as a missing record type. CurTableStyle keeps its own id.
    if (badForm && m_badFormShown) {
        QString quiet = CurTableStyle;
        SetPar(quiet, S("ts_form_id"), S("-1"));
        tsSet(TS_Grid, quiet);
    } else {
        tsSet(TS_Grid, CurTableStyle);
    }
    m_badFormShown = m_badFormShown || badForm;
    TS_Grid.SetSelectionMode(ui::sgSelectMultiRows);
    const QString sep(QChar(8));
    // Two sample rows: the first shows the normal look, the second is selected below to show the
    // selection colours.
    for (const char* text : {"Test", "Test Sel"}) {
        QString row;
        // A cell that gets no text still gets its separator; otherwise the texts after it would
        // slide into the wrong columns.
        for (int c = 1; c <= TS_Grid.ColumnCount(); ++c) {
            if (c > 1)
                row += sep;
            if (c >= kFirstStyleColumn && TS_Grid.Column(c).CellType == ui::sgCellText)
                row += S(text);
        }
        TS_Grid.AddRow(row, sep);
    }
    TS_Grid.ClearSelection();
    if (TS_Grid.RowCount() >= 2)
        TS_Grid.SelectRow(2);
    TS_Grid.RefreshGrid();
}

// The preview's column keys are column ids as text. The result 0 means that the column is not in
// the preview, which callers must test before using it as a column number.
int TsForm::GridColumnOf(int32_t id) const
{
    for (int c = kFirstStyleColumn; c <= TS_Grid.ColumnCount(); ++c)
        if (ClampedInt32(ValD(TS_Grid.Column(c).Key)) == id)
            return c;
    return 0;
}

// Brings the style in line with the window. The widths come from the preview; then columns ticked
// in the list are added and unticked ones removed. With ids 5, 8 in the style and a list showing 5
// unticked, 8 and 11 ticked, the result is 8, 11 and ts_col_n 2.
void TsForm::SyncPreviewColumns()
{
    // Must come before the ids are read, so that an order changed in the preview is already in the
    // style when the loop works on it.
    SaveTableColumnWidths(TS_Grid, CurTableStyle);
    const int32_t n = StyleColumnCount(CurTableStyle, GetParLong(CurTableStyle, S("ts_col_n")));
    std::vector<int32_t> ids;
    for (int k = 0; k < n; ++k)
        ids.push_back(GetParLong(CurTableStyle, ColumnKey("ts_col_id", k)));
    bool changed = false;
    for (int index = 1; index <= ts_Cols.RowCount(); ++index) {
        if (!ts_Cols.RowExists(index))
            continue;
        const int32_t id = ListRowId(ts_Cols, index);
        const int state = ListRowState(ts_Cols, index);
        const auto at = std::find(ids.begin(), ids.end(), id);
        // A newly ticked column goes to the end of the order. State 2 meets neither branch, so a
        // locked column is neither added nor removed here.
        if (state == 1 && at == ids.end()) {
            EnsureTableColumnWidth(CurTableStyle, id);
            ids.push_back(id);
            changed = true;
        } else if (state == 0 && at != ids.end()) {
            ids.erase(at);
            changed = true;
        }
    }
    // Without a change in the set of columns there is no redraw; the widths were stored above all
    // the same.
    if (!changed)
        return;
    // After a removal the old last entries stay in the string; ts_col_n, written next, tells where
    // the list ends.
    for (size_t k = 0; k < ids.size(); ++k)
        SetPar(CurTableStyle, ColumnKey("ts_col_id", static_cast<int32_t>(k)), QString::number(ids[k]));
    SetPar(CurTableStyle, S("ts_col_n"), QString::number(ids.size()));
    RedrawPreview();
}

// Takes the current and the selected columns from the list. CurColumnId is the one whose
// properties are shown, SelColumnIds are those a change is written to; without a selected row the
// current one stands in, so that a change still has a target.
void TsForm::ColumnList_SelectionChanged()
{
    const int current = ts_Cols.CurrentRow();
    if (current > 0 && ts_Cols.RowExists(current))
        CurColumnId = ListRowId(ts_Cols, current);
    SelColumnIds.clear();
    for (int index = 1; index <= ts_Cols.RowCount(); ++index)
        if (ts_Cols.RowExists(index) && ts_Cols.RowSelected(index))
            SelColumnIds.push_back(ListRowId(ts_Cols, index));
    if (SelColumnIds.empty() && current > 0)
        SelColumnIds.push_back(CurColumnId);
    MultiColumns = SelColumnIds.size() >= 2;
    ShowColumnProps(false);
}

void TsForm::ColumnList_Toggle(int index)
{
    if (LoadingControls || index <= 0 || !ts_Cols.RowExists(index))
        return;
    // A locked column stays shown: its row does not toggle.
    const int state = ListRowState(ts_Cols, index);
    if (state == 2)
        return;
    // Swaps 0 and 1. It relies on the test above, as a state of 2 would become -1.
    ts_Cols.SetCellValue(index, 0, 1 - state);
    SyncPreviewColumns();
    ShowColumnProps(true);
}

// Shows the properties of CurColumnId. noRefresh leaves out the redraw at the end, but
// SyncPreviewColumns still redraws when the set of columns has changed, so true does not promise
// an untouched preview.
void TsForm::ShowColumnProps(bool noRefresh)
{
    if (LoadingControls)
        return;
    // Held until the end, so that setting the title, lock and alignment controls is not stored as
    // a change by the user.
    FillingColumn = true;
    const int32_t cur = CurColumnId;
    EnsureTableColumnWidth(CurTableStyle, cur);
    const int current = ts_Cols.CurrentRow();
    // With several columns selected the heading gives their number, for example (3), instead of a
    // title. Title, position and lock belong to one column, so their controls are hidden then.
    const QString title =
        MultiColumns ? QString::number(SelColumnIds.size())
                     : (current > 0 && ts_Cols.RowExists(current) ? ts_Cols.CellValue(current, 1).toString()
                                                                  : QString());
    ApplyControlBackground(tsColSep4, GetText(865, 4) + S(" (") + title + S(")"), true, true, false,
                           QString(), -1);
    ShowAll({&ts_Lab9, &ts_Lab10, &ts_ColText, &tsMoveButt0, &tsMoveButt1, &ts_LockCheck}, !MultiColumns);
    DrawColorButton(TS_ColCol0, ClampedInt32(ValD(GetPar(CurTableStyle, ColumnKey("ts_col_colb", cur)))),
                    true);
    DrawColorButton(TS_ColCol1, ClampedInt32(ValD(GetPar(CurTableStyle, ColumnKey("ts_col_colf", cur)))),
                    true);
    TS_Butt3.SetCaption(ColourRuleMark(CurTableStyle, QString::number(cur)));
    const int align = ClampedInt32(ValD(GetPar(CurTableStyle, ColumnKey("ts_col_align", cur))));
    AlignCombo.SetListIndex(align >= 0 && align < AlignCombo.ListCount() ? align : -1);
    ts_ColText.SetText(GetPar(CurTableStyle, ColumnKey("ts_col_title", cur)));
    ts_LockCheck.SetValue(GetParLong(CurTableStyle, ColumnKey("ts_col_lock", cur)) != 0 ? ui::vbChecked
                                                                                        : ui::vbUnchecked);
    SyncPreviewColumns();
    if (!noRefresh)
        RedrawPreview();
    // Asked after the sync, because the sync may have rebuilt the preview with other columns.
    const int column = GridColumnOf(cur);
    // Font and colour rules are offered for text columns. For a column that is not in the preview
    // (0) the type cannot be read there, and the buttons stay enabled.
    const bool text = column > 0 && TS_Grid.Column(column).DataType == ui::sgtText;
    TS_Butt0.SetEnabled(column == 0 || text);
    TS_Butt3.SetEnabled(column == 0 || text);
    const int state = current > 0 && ts_Cols.RowExists(current) ? ListRowState(ts_Cols, current) : 0;
    // A hidden column has no place to move from, and a locked one (state 2) may not be moved with
    // these buttons.
    tsMoveButt0.SetEnabled(state == 1);
    tsMoveButt1.SetEnabled(state == 1);
    FillingColumn = false;
}

void TsForm::MoveColumn(int step)
{
    const int column = GridColumnOf(CurColumnId);
    if (column == 0)
        return;
    const int position = TS_Grid.ColumnPosition(column);
    // Positions count from 0, column numbers from 1. The first place open to a style column is
    // therefore kFirstStyleColumn - 1, and with six columns the last one is 5.
    const bool atEnd = step < 0 ? position <= kFirstStyleColumn - 1 : position >= TS_Grid.ColumnCount() - 1;
    if (atEnd) {
        MessageBoxes().Beep();
        return;
    }
    // Setting the position can raise ColumnMoved, whose handler would do the same work as the
    // lines below; the flag makes that handler return.
    m_movingColumn = true;
    TS_Grid.SetColumnPosition(column, position + step);
    m_movingColumn = false;
    // The order matters: the sync writes the new sequence into the style, and both the list and
    // the preview are then rebuilt from the style.
    SyncPreviewColumns();
    SetList(true);
    RedrawPreview();
}

void TsForm::Preview_ColumnMoved()
{
    if (m_movingColumn || LoadingControls)
        return;
    // A column dragged by the user gets the same three steps as one moved with the buttons.
    SyncPreviewColumns();
    SetList(true);
    RedrawPreview();
}

void TsForm::Preview_ColumnClick(int column)
{
    if (column < kFirstStyleColumn || column > TS_Grid.ColumnCount())
        return;
    const auto id = ClampedInt32(ValD(TS_Grid.Column(column).Key));
    // Selecting the row raises the list's own handler. With the flag set that handler does not
    // refill the properties halfway; the ids are set explicitly afterwards and the properties
    // shown once.
    LoadingControls = true;
    for (int index = 1; index <= ts_Cols.RowCount(); ++index) {
        if (ts_Cols.RowExists(index) && ListRowId(ts_Cols, index) == id) {
            ts_Cols.ClearSelection();
            ts_Cols.SetCurrentRow(index);
            ts_Cols.SelectRow(index);
            break;
        }
    }
    LoadingControls = false;
    CurColumnId = id;
    SelColumnIds = {id};
    MultiColumns = false;
    ShowColumnProps(true);
}

void TsForm::ColumnColour_Click(int box)
{
    const char* key = box == 0 ? "ts_col_colb" : "ts_col_colf";
    const auto start = StoredColour(ValD(GetPar(CurTableStyle, ColumnKey(key, CurColumnId))));
    const uint32_t chosen = ChooseColor(start);
    // ChooseColor reports a cancel through the shared DialogValue, so this must be read before
    // another dialog runs.
    if (FontSettings().DialogValue == -1)
        return;
    // The colour is written as an unsigned number: a system colour is stored as 2147483653, not as
    // a negative value, and StoredColour reads it back in that form.
    for (const int32_t id : SelColumnIds)
        SetPar(CurTableStyle, ColumnKey(key, id), QString::number(chosen));
    SetPar(CurTableStyle, ColumnKey(key, CurColumnId), QString::number(chosen));
    ShowColumnProps(false);
}

void TsForm::ColumnFont_Click()
{
    const ParName key = ColumnKey("ts_col_font", CurColumnId);
    const FontDef start = TextToFont(GetPar(CurTableStyle, key));
    const QString chosen = FontToText(ChooseFont(start));
    // The dialog starts from the current column's font, but the chosen one goes to all selected
    // columns.
    if (FontSettings().FontDialogCancelled != QLatin1String("1"))
        for (const int32_t id : SelColumnIds)
            SetPar(CurTableStyle, ColumnKey("ts_col_font", id), chosen);
    // A font taller than the rows moves the row height up.
    QFont font;
    ApplyFontDescription(TextToFont(GetPar(CurTableStyle, key)), font, nullptr);
    const double textPixels = QFontMetricsF(font).height();
    // The grid gives its row height in twips and the font is measured in pixels, so the height is
    // converted before the two are compared. At 15 twips a pixel, a row of 300 is 20 pixels.
    const double rowPixels = TS_Grid.DefaultRowHeight() / ui::TwipsPerPixelY;
    const int entry = RowHeightEntryForText(textPixels, rowPixels, TS_RowHeightCombo.ListCount());
    // The height is only ever raised here: an entry of 2 while 4 is selected changes nothing.
    if (entry >= 0 && entry > TS_RowHeightCombo.ListIndex()) {
        TS_RowHeightCombo.SetListIndex(entry);
        SetPar(CurTableStyle, S("ts_row_height"), QString::number(entry));
    }
    RedrawPreview();
    ShowColumnProps(true);
}

void TsForm::Align_Click()
{
    if (FillingColumn || LoadingControls)
        return;
    for (const int32_t id : SelColumnIds)
        SetPar(CurTableStyle, ColumnKey("ts_col_align", id),
               QString::number(std::max(0, AlignCombo.ListIndex())));
    RedrawPreview();
    ShowColumnProps(true);
}

void TsForm::ApplyToAll_Click()
{
    // Takes every row of the list, hidden columns too, so a column ticked later already has the
    // common look.
    std::vector<int32_t> ids;
    for (int index = 1; index <= ts_Cols.RowCount(); ++index)
        if (ts_Cols.RowExists(index))
            ids.push_back(ListRowId(ts_Cols, index));
    ApplyColumnLookToAll(CurTableStyle, CurColumnId, ids);
    RedrawPreview();
}

void TsForm::ColourRules_Click()
{
    // The rule editor works on a copy, so leaving it without a result keeps the style as it was.
    QString edited = CurTableStyle;
    if (!EditColorRule(edited, QString::number(CurColumnId),
                       TSFormIndex >= 0 ? Model().Forms[TSFormIndex].ID : 0, 0))
        return;
    CurTableStyle = edited;
    ShowColumnProps(true);
    // The rules were edited for the current column; this carries them over to the others that are
    // selected.
    CopyColumnRules(CurTableStyle, CurColumnId, SelColumnIds);
}

void TsForm::FillGroupCombo(int level)
{
    ui::ComboBox& combo = level == 0 ? ts_GrCombo0 : ts_GrCombo1;
    const QString key = QStringLiteral("ts_group_id") + QString::number(level);
    const auto id = ClampedInt32(ValD(GetPar(CurTableStyle, key)));
    combo.Clear();
    // The second level needs a first one. With ts_group_id0 at 0, level 1 gets a single empty
    // entry, is disabled, and its own key is set to 0, so that no second grouping is left without
    // a first.
    const bool available =
        level == 0 ||
        ValD(GetPar(CurTableStyle, QStringLiteral("ts_group_id") + QString::number(level - 1))) != 0;
    if (available) {
        combo.SetEnabled(GroupAllowed);
        const int32_t formID = TSFormIndex >= 0 ? Model().Forms[TSFormIndex].ID : 0;
        FillElementList(combo, formID, true, false, id, false, false);
        // The empty entry (no grouping) comes first.
        combo.AddItem(QString(), 0);
        combo.SetItemData(0, 0);
        if (id == 0)
            combo.SetListIndex(0);
    } else {
        combo.AddItem(QString());
        combo.SetItemData(0, 0);
        combo.SetEnabled(false);
        SetPar(CurTableStyle, key, S("0"));
    }
    if (level == 0)
        FillGroupCombo(1);
}

void TsForm::GroupSum_Click(int level)
{
    // The wizard works on the shared GroupCalcPars: the style is put there before the call and
    // taken back only when the wizard returns true.
    GroupCalcPars() = CurTableStyle;
    if (ShowWizard(15, QString::number(level), QString()))
        CurTableStyle = GroupCalcPars();
}

void TsForm::GroupCombo_Click(int level)
{
    if (LoadingControls)
        return;
    ui::ComboBox& combo = level == 0 ? ts_GrCombo0 : ts_GrCombo1;
    const int32_t previous = GetParLong(CurTableStyle, S("ts_group_id0"));
    const int at = combo.ListIndex();
    const int32_t chosen = at >= 0 ? combo.ItemData(at) : 0;
    const QString key = QStringLiteral("ts_group_id") + QString::number(level);
    // Stored before level 1 is refilled, because FillGroupCombo reads the key of level 0 to decide
    // whether the second level is available.
    SetPar(CurTableStyle, key, QString::number(chosen));
    // Level 1 is refilled when it must be opened (a first grouping was chosen while it was
    // disabled) or closed (the first was cleared). A change from one field to another leaves the
    // second grouping alone.
    if (level == 0 && (!ts_GrCombo1.Enabled() || chosen == 0)) {
        const bool loading = LoadingControls;
        LoadingControls = true;
        FillGroupCombo(1);
        LoadingControls = loading;
    }
    const int32_t formID = TSFormIndex >= 0 ? Model().Forms[TSFormIndex].ID : 0;
    // The sorting is adjusted to the new grouping inside the style, and the returned text
    // describes it on the button.
    SortButt.SetCaption(SyncSortWithGrouping(CurTableStyle, previous, key, S("ts_sort"), formID));
}

void TsForm::StyleColour_Click(ui::PictureBox& box, const QString& key)
{
    const auto start = StoredColour(ValD(GetPar(CurTableStyle, key)));
    const uint32_t chosen = ChooseColor(start);
    if (FontSettings().DialogValue == -1)
        return;
    SetPar(CurTableStyle, key, QString::number(chosen));
    PaintColour(box, key);
    // Group colours are stored and painted on their box without a redraw. The grid background
    // redraws directly, and the remaining colours reach the preview through ShowColumnProps.
    const bool group = key.startsWith(QLatin1String("ts_gr_"));
    if (group)
        return;
    if (&box == &TS_ColCol8)
        RedrawPreview();
    else
        ShowColumnProps(false);
}

void TsForm::Checks_Click()
{
    if (LoadingControls || FillingColumn)
        return;
    // One handler serves three boxes and stores all three, so it need not know which one was
    // clicked.
    SetFlag(S("ts_back_col_u"), ts_Check0);
    SetFlag(S("ts_back_pic_u"), ts_Check1);
    SetFlag(S("ts_edit_allow"), ts_Check2);
    RedrawPreview();
}

void TsForm::HeaderCheck_Click()
{
    const bool on = CheckValue(ts_HeaderCheck0) == 1;
    // Done before the loading test, so that the controls are enabled or disabled correctly even
    // while nothing may be stored.
    EnableAll({&TS_Butt2, &TS_ColCol2, &TS_ColCol3, &ts_Lab0, &ts_Lab5, &ts_HeaderCheck1}, on);
    if (LoadingControls)
        return;
    SetFlag(S("ts_header"), ts_HeaderCheck0);
    SetFlag(S("ts_header_hide"), ts_HeaderCheck1);
    RedrawPreview();
}

void TsForm::GridCheck_Click()
{
    if (!LoadingControls) {
        SetFlag(S("ts_grid"), ts_GridCheck);
        RedrawPreview();
    }
    EnableAll({&ts_Lab6, &TS_ColCol7, &tsGrid3DCheck}, CheckValue(ts_GridCheck) == 1);
}

void TsForm::RecIntCheck_Click()
{
    EnableAll({&ts_Lab11, &ts_RecIntText0, &ts_RecIntText1}, CheckValue(ts_RecIntCheck) == 1);
    if (!LoadingControls)
        SetFlag(S("ts_recint"), ts_RecIntCheck);
}

// Writes a box as 1 or 0; LoadCheck is the way back, reading the flag through StyleFlagOn.
void TsForm::SetFlag(const QString& key, const ui::CheckBox& box)
{
    SetPar(CurTableStyle, key, QString::number(CheckValue(box)));
}

void TsForm::LoadCheck(ui::CheckBox& box, const QString& key)
{
    box.SetValue(StyleFlagOn(CurTableStyle, key) ? ui::vbChecked : ui::vbUnchecked);
}

void TsForm::PaintColour(ui::PictureBox& box, const QString& key)
{
    DrawColorButton(box, GetParLong(CurTableStyle, key), true);
}

void TsForm::tsBuffButt_Click(int index)
{
    switch (index) {
    case 0: {
        bool ok = false;
        const QString name =
            StartupCalls().InputText(GetText(857, 2), GetPar(CurTableStyle, S("ts_name")), false, ok);
        if (!ok)
            return;
        SetPar(CurTableStyle, S("ts_name"), name);
        UpdateCaption();
        break;
    }
    case 1:
        // The copy goes into the model at once, so it stays even when the window is cancelled
        // afterwards.
        Buffer() = CurTableStyle;
        updateTSBuffButts();
        break;
    case 2:
        // No and Cancel both leave the style alone; only Yes goes on.
        if (Buffer().isEmpty() || ShowMessage(GetText(2890, 0), kMsgYesNoCancel | kMsgQuestion) != kMsgYes)
            return;
        CopyTableStyleProps(CurTableStyle, Buffer(), true);
        // The pasted style changes almost every control, so the window is filled anew. It is
        // already active and no first activation need follow, so FinishActivation is called here;
        // without it LoadingControls would stay set.
        Init(SortAllowed, GroupAllowed, ForReport);
        FinishActivation();
        break;
    case 3:
        if (ShowMessage(GetText(2945, 0), kMsgYesNoCancel | kMsgQuestion) != kMsgYes)
            return;
        // Deleting leaves like OK: the tag must be empty, or the caller would see a cancel and get
        // its old style back. The word "delete" takes the place of the style, and whoever receives
        // the result has to test for it before reading keys.
        CancelButt.SetTag(QString());
        CurTableStyle = S("delete");
        Hide();
        break;
    default:
        break;
    }
}

void TsForm::OkButt_Click()
{
    // The sync stores the preview's order and widths first.
    SyncPreviewColumns();
    Hide();
}

void TsForm::CancelButt_Click()
{
    CancelButt.SetTag(S("1"));
    Hide();
}

void TsForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Other reasons to unload, such as the program ending, go through. The close box counts as a
    // cancel and hides the window, so that the caller can still read the tag and the same window
    // can be opened again.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    CancelButt.SetTag(S("1"));
    cancel = 1;
    Hide();
}

// The one window that all openings share; what Init does not reset carries over from the last
// opening.
TsForm& TableStyleForm()
{
    return ui::Default<TsForm>();
}

// Loading comes first, as Init needs the filled lists, and the style must be in place before Init
// reads it. Show returns once a handler has hidden the window; then the tag and the style are read
// from it.
QString EditTableStyleInWindow(const QString& style, const TableStyleEditOptions& options, bool& cancelled)
{
    TsForm& form = TableStyleForm();
    form.Load();
    form.CurTableStyle = style;
    form.tsBuffButt3.SetEnabled(options.Deletable);
    form.Init(options.SortAllowed, options.GroupAllowed, options.ForReport);
    form.CancelButt.SetTag(QString());
    // A tab number that does not exist, such as 5 when neither sorting nor grouping is allowed,
    // leaves the first tab selected.
    if (options.Tab >= 1 && options.Tab <= form.MainTab.Count())
        form.MainTab.SetSelectedItem(options.Tab);
    form.Show(ui::vbModal);
    cancelled = form.CancelButt.Tag() == QLatin1String("1");
    // The handlers have been writing into CurTableStyle all along, so a cancel has to answer with
    // the untouched input.
    return cancelled ? style : form.CurTableStyle;
}
