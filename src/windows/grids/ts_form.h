#pragma once
// The table-style editor: one style's columns, grouping, rows, header and background on five
// pages, with a preview grid laid out by the style as it is edited. It works on a copy; the
// opener takes the copy only after OK. Kept loaded for the run and shown again.
#include "windows/dialogs/dialog_launchers.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <vector>

class TsForm : public ui::Window {
public:
    TsForm();

    QString CurTableStyle;
    int16_t TSFormIndex = -1;
    int32_t CurColumnId = 0;
    bool LoadingControls = false;
    bool PreviewLocked = false;
    bool FirstActivatePending = false;
    bool SortAllowed = false;
    bool GroupAllowed = false;
    bool ForReport = false;
    bool MultiColumns = false;
    std::vector<int32_t> SelColumnIds;
    bool FillingColumn = false;

    ui::TabStrip MainTab{this, "MainTab"};
    ui::PictureBox TS_Frame1{this, "TS_Frame", 1};
    ui::PictureBox TS_Frame2{this, "TS_Frame", 2};
    ui::PictureBox TS_Frame4{this, "TS_Frame", 4};
    ui::PictureBox TS_Frame5{this, "TS_Frame", 5};
    ui::PictureBox TS_Frame6{this, "TS_Frame", 6};
    ui::Label PreviewLab{this, "PreviewLab"};
    ui::Grid TS_Grid{this, "TS_Grid"};
    ui::CommandButton tsBuffButt0{this, "tsBuffButt", 0};
    ui::CommandButton tsBuffButt1{this, "tsBuffButt", 1};
    ui::CommandButton tsBuffButt2{this, "tsBuffButt", 2};
    ui::CommandButton tsBuffButt3{this, "tsBuffButt", 3};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    // Columns.
    ui::Grid ts_Cols{&TS_Frame1, "ts_Cols"};
    ui::PictureBox tsColSep4{&TS_Frame1, "tsColSep", 4};
    ui::Label ts_Lab4{&TS_Frame1, "ts_Lab", 4};
    ui::PictureBox TS_ColCol0{&TS_Frame1, "TS_ColCol", 0};
    ui::PictureBox TS_ColCol1{&TS_Frame1, "TS_ColCol", 1};
    ui::Label ts_Lab1{&TS_Frame1, "ts_Lab", 1};
    ui::CommandButton TS_Butt0{&TS_Frame1, "TS_Butt", 0};
    ui::Label ts_Lab7{&TS_Frame1, "ts_Lab", 7};
    ui::ComboBox AlignCombo{&TS_Frame1, "AlignCombo"};
    ui::Label ts_Lab9{&TS_Frame1, "ts_Lab", 9};
    ui::TextBox ts_ColText{&TS_Frame1, "ts_ColText"};
    ui::Label ts_Lab10{&TS_Frame1, "ts_Lab", 10};
    ui::CommandButton tsMoveButt0{&TS_Frame1, "tsMoveButt", 0};
    ui::CommandButton tsMoveButt1{&TS_Frame1, "tsMoveButt", 1};
    ui::CheckBox ts_LockCheck{&TS_Frame1, "ts_LockCheck"};
    ui::CommandButton TS_Butt3{&TS_Frame1, "TS_Butt", 3};
    ui::CommandButton TS_Butt1{&TS_Frame1, "TS_Butt", 1};

    // Rows.
    ui::PictureBox tsRSep4{&TS_Frame2, "tsRSep", 4};
    ui::Label ts_Lab2{&TS_Frame2, "ts_Lab", 2};
    ui::PictureBox TS_ColCol5{&TS_Frame2, "TS_ColCol", 5};
    ui::PictureBox TS_ColCol6{&TS_Frame2, "TS_ColCol", 6};
    ui::CheckBox tsSelGradCheck{&TS_Frame2, "tsSelGradCheck"};
    ui::PictureBox TS_ColCol4{&TS_Frame2, "TS_ColCol", 4};
    ui::CheckBox tsSelHide{&TS_Frame2, "tsSelHide"};
    ui::PictureBox tsRSep2{&TS_Frame2, "tsRSep", 2};
    ui::CheckBox ts_FitLastCheck{&TS_Frame2, "ts_FitLastCheck"};
    ui::CheckBox ts_Check2{&TS_Frame2, "ts_Check", 2};
    ui::Label ts_Lab3{&TS_Frame2, "ts_Lab", 3};
    ui::ComboBox TS_RowHeightCombo{&TS_Frame2, "TS_RowHeightCombo"};
    ui::PictureBox tsRSep3{&TS_Frame2, "tsRSep", 3};
    ui::CheckBox ts_RecIntCheck{&TS_Frame2, "ts_RecIntCheck"};
    ui::TextBox ts_RecIntText0{&TS_Frame2, "ts_RecIntText", 0};
    ui::Label ts_Lab11{&TS_Frame2, "ts_Lab", 11};
    ui::TextBox ts_RecIntText1{&TS_Frame2, "ts_RecIntText", 1};

    // Sorting and grouping.
    ui::PictureBox tsSortSep0{&TS_Frame4, "tsSortSep", 0};
    ui::Label ts_Lab8{&TS_Frame4, "ts_Lab", 8};
    ui::CommandButton SortButt{&TS_Frame4, "SortButt"};
    ui::PictureBox tsSortSep1{&TS_Frame4, "tsSortSep", 1};
    ui::Label ts_grLab0{&TS_Frame4, "ts_grLab", 0};
    ui::ComboBox ts_GrCombo0{&TS_Frame4, "ts_GrCombo", 0};
    ui::CommandButton ts_grSumButt0{&TS_Frame4, "ts_grSumButt", 0};
    ui::Label ts_grLab1{&TS_Frame4, "ts_grLab", 1};
    ui::ComboBox ts_GrCombo1{&TS_Frame4, "ts_GrCombo", 1};
    ui::CommandButton ts_grSumButt1{&TS_Frame4, "ts_grSumButt", 1};
    ui::Label ts_grLab3{&TS_Frame4, "ts_grLab", 3};
    ui::CommandButton ts_grHFFont0{&TS_Frame4, "ts_grHFFont", 0};
    ui::Label ts_grLab5{&TS_Frame4, "ts_grLab", 5};
    ui::PictureBox ts_grHFBackCol0{&TS_Frame4, "ts_grHFBackCol", 0};
    ui::PictureBox ts_grHFForeCol0{&TS_Frame4, "ts_grHFForeCol", 0};
    ui::Label ts_grLab4{&TS_Frame4, "ts_grLab", 4};
    ui::CommandButton ts_grHFFont1{&TS_Frame4, "ts_grHFFont", 1};
    ui::Label ts_grLab6{&TS_Frame4, "ts_grLab", 6};
    ui::PictureBox ts_grHFBackCol1{&TS_Frame4, "ts_grHFBackCol", 1};
    ui::PictureBox ts_grHFForeCol1{&TS_Frame4, "ts_grHFForeCol", 1};
    ui::CheckBox ts_GroupCollapse{&TS_Frame4, "ts_GroupCollapse"};

    // Grid and background.
    ui::PictureBox tsRSep1{&TS_Frame5, "tsRSep", 1};
    ui::CheckBox ts_GridCheck{&TS_Frame5, "ts_GridCheck"};
    ui::Label ts_Lab6{&TS_Frame5, "ts_Lab", 6};
    ui::PictureBox TS_ColCol7{&TS_Frame5, "TS_ColCol", 7};
    ui::CheckBox tsGrid3DCheck{&TS_Frame5, "tsGrid3DCheck"};
    ui::CheckBox ts_Check0{&TS_Frame5, "ts_Check", 0};
    ui::PictureBox TS_ColCol8{&TS_Frame5, "TS_ColCol", 8};
    ui::CheckBox ts_Check1{&TS_Frame5, "ts_Check", 1};
    ui::CommandButton ts_BackPic{&TS_Frame5, "ts_BackPic"};
    ui::Label ts_Lab14{&TS_Frame5, "ts_Lab", 14};
    ui::ComboBox ts_RowsTransp{&TS_Frame5, "ts_RowsTransp"};

    // Header.
    ui::PictureBox tsRSep0{&TS_Frame6, "tsRSep", 0};
    ui::CheckBox ts_HeaderCheck0{&TS_Frame6, "ts_HeaderCheck", 0};
    ui::CheckBox ts_HeaderCheck1{&TS_Frame6, "ts_HeaderCheck", 1};
    ui::Label ts_Lab0{&TS_Frame6, "ts_Lab", 0};
    ui::CommandButton TS_Butt2{&TS_Frame6, "TS_Butt", 2};
    ui::Label ts_Lab5{&TS_Frame6, "ts_Lab", 5};
    ui::PictureBox TS_ColCol3{&TS_Frame6, "TS_ColCol", 3};
    ui::PictureBox TS_ColCol2{&TS_Frame6, "TS_ColCol", 2};

    void Init(bool sortAllowed, bool groupAllowed, bool forReport);
    void SetList(bool keepSelection);
    void updateTSBuffButts();
    void RedrawPreview();
    // The preview's columns follow the list's ticks; their order and widths go into the style.
    void SyncPreviewColumns();
    void ShowColumnProps(bool noRefresh);

    void MainTab_Click();
    void OkButt_Click();
    void CancelButt_Click();
    void tsBuffButt_Click(int index);
    void ColumnList_SelectionChanged();
    void ColumnList_Toggle(int index);
    void MoveColumn(int step);
    void Preview_ColumnClick(int column);
    void Preview_ColumnMoved();
    void ColumnColour_Click(int box);
    void ColumnFont_Click();
    void ApplyToAll_Click();
    void ColourRules_Click();
    void Align_Click();
    void GroupCombo_Click(int level);
    // The group totals of the level, edited in the wizard; kept only when it was finished.
    void GroupSum_Click(int level);
    void FillGroupCombo(int level);
    void StyleColour_Click(ui::PictureBox& box, const QString& key);
    void Checks_Click();
    void HeaderCheck_Click();
    void GridCheck_Click();
    void RecIntCheck_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void FinishActivation();
    void UpdateCaption();
    ui::PictureBox* Page(const QString& key);
    QString& Buffer();
    int GridColumnOf(int32_t id) const;
    void SetFlag(const QString& key, const ui::CheckBox& box);
    void LoadCheck(ui::CheckBox& box, const QString& key);
    void PaintColour(ui::PictureBox& box, const QString& key);
    bool m_badFormShown = false;
    bool m_movingColumn = false;
};

TsForm& TableStyleForm();

// Opens the editor on the style as the opener allows; the edited style, "delete", or the
// style as given when cancelled.
QString EditTableStyleInWindow(const QString& style, const TableStyleEditOptions& options, bool& cancelled);
