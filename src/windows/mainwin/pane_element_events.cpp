/*
 * Connects the pane's rich-text boxes, drop targets, text toolbars and scanner controls to free
 * functions that do the work. WirePaneElementEvents attaches the handlers to one main form,
 * passing its pane as the host where a handler needs one. Text drops and file drops take separate
 * events but meet in DropOnRecords. InstallRelatedListGridCalls is separate and needs no form, as
 * it just fills a hook table.
 */
#include "windows/mainwin/pane_element_events.h"
#include "windows/records/scanning.h"

#include "data/record_drops.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/record_pane_events.h"
#include "windows/records/element_operations.h"
#include "windows/records/related_list_grids.h"

namespace {

void WireRichText(FormHost* h)
{
    h->SomeRTF.On(&ui::Control::GotFocus, [h](int i) { ActivateRTFBox(h->SomeRTF(i), *h); });
    // RefreshRTFToolbar is not told which box changed, so the box is made the active one first.
    h->SomeRTF.On(&ui::RichTextBox::SelChange, [h](int i) {
        ActivateRTFBox(h->SomeRTF(i), *h);
        RefreshRTFToolbar();
    });
    h->SomeRTF.On(&ui::Control::KeyDown, [](int, int& key, int shift) { RichTextKeyDown(key, shift); });
}

}  // namespace

void DropOnRecords(const QString& text, const QStringList& files, const QString& source)
{
    // The drop handlers here fill one of the two and leave the other empty.
    DroppedData data{text, files};
    RecordsListDrop(data, false, source);
}

void AcceptRecordDrops(ui::Control& control, const QString& source)
{
    control.SetOLEDropMode(1);
    // The source name is captured by value, because the handler runs long after the caller's
    // string may be gone.
    control.OLEDragDropText = [source](const QString& text, int, int, double, double) {
        DropOnRecords(text, {}, source);
    };
    control.OLEDragDrop = [source](const QStringList& files, int, int, double, double) {
        DropOnRecords(QString(), files, source);
    };
}

void WirePaneElementEvents(MainForm& w)
{
    // The rich-text closures keep this pointer into the form, so the pane must live as long as
    // they can fire.
    FormHost* h = &w.Pane;
    // A menu of the pane's list opens at the mouse.
    WireRelatedListGrids(*h, 0);
    WireRichText(h);
    // The controls have different types; the casts give the list the single pointer type it needs.
    for (ui::Control* c :
         {static_cast<ui::Control*>(&w.Pane.BackPic), static_cast<ui::Control*>(&w.Pane.MainPic),
          static_cast<ui::Control*>(&w.Pane.FormsSwitch), static_cast<ui::Control*>(&w.RecordBarPic),
          static_cast<ui::Control*>(&w.RecInfoLab)})
        AcceptRecordDrops(*c, QString());
    // The drop mode is set on the template label alone, while the two handlers below are attached
    // to the whole control array and ignore the index.
    w.Pane.SomeLabel(kElementTemplateIndex).SetOLEDropMode(1);
    w.Pane.SomeLabel.On(&ui::Control::OLEDragDropText, [](int, const QString& text, int, int, double,
                                                          double) { DropOnRecords(text, {}, {}); });
    w.Pane.SomeLabel.On(&ui::Control::OLEDragDrop, [](int, const QStringList& files, int, int, double,
                                                      double) { DropOnRecords(QString(), files, {}); });
    w.RTBoxBar.ButtonClick = [](ui::ToolbarButton* b) { RTFToolbarClick(b->Key(), b->Value()); };
    w.RTBoxBar2.ButtonClick = [](ui::ToolbarButton* b) { RTFToolbarClick(b->Key(), b->Value()); };
    w.RTBoxCols.MouseUp = [](int button, int, double x, double) { RTFColourButton(button, x); };
    w.RTBoxFontName.Click = [] { RTFFontNameChange(); };
    w.RTBoxFontSize.Click = [] { RTFFontSizeChange(); };
    // The record information text stands on the record bar and acts as the empty pane.
    w.RecInfoLab.MouseDown = [](int, int, double, double) { RecordPaneClick(); };
    w.RecRefreshLab.Click = [] { RecordRefreshClick(); };
    w.scanTimer.Timer = [] { PollScanner(); };
    w.scanPic.Click = [] { ConfirmHideScanPanel(); };
}

void InstallRelatedListGridCalls()
{
    RelatedListGridHooks h;
    h.RefreshVisibleRows = RefreshVisibleGridRowsNow;
    h.LostFocus = OnRecordGridLostFocus;
    h.Validate = OnRecordGridValidate;
    h.CellCommand = OnRecordGridCellActivate;
    InstallRelatedListGridHooks(h);
}
