/*
 * Connects the events of the main window's record pane to the functions that carry them out: cell
 * edits in record lists, rich text boxes and their toolbars, drops, clicks and a timer.
 * WirePaneElementEvents is the way in and hands the pane to the two wiring helpers. Their handlers
 * keep a plain pointer to the pane, so the form has to outlive its controls' events. Dropped text
 * and dropped files arrive as separate events and meet in DropOnRecords, which passes them on in
 * one form.
 */
#include "mainwin/pane_element_events.h"

#include "data/record_drops.h"
#include "engine/model_types.h"
#include "mainwin/main_form.h"
#include "mainwin/record_grid_events.h"
#include "mainwin/record_pane_events.h"
#include "records/element_operations.h"
#include "render/grid_cell_edit.h"

namespace {

// A related-record list of the pane is a record grid as well: its cell edits, checks and
// cell buttons are those of the folder's list. The events every host's lists, buttons and
// images share are wired with the host's other element events (RouteElementEvents).
void WireMultiRecordLists(FormHost* h)
{
    // The handlers receive an element's index and look the grid up when the event comes, so no
    // reference to a single grid is kept.
    auto& lists = h->SomeMR2;
    lists.On(&ui::Grid::Scroll, [h](int i) { RefreshVisibleGridRowsNow(h->SomeMR2(i)); });
    lists.On(&ui::Control::LostFocus, [h](int i) { OnRecordGridLostFocus(h->SomeMR2(i)); });
    lists.On(&ui::Control::Validate,
             [h](int i, bool& cancel) { OnRecordGridValidate(h->SomeMR2(i), cancel); });
    lists.On(&ui::Grid::BeforeEdit, [h](int i, int row, int column, int startCode, bool& cancel) {
        BeginGridCellEdit(h->SomeMR2(i), row, column, static_cast<int16_t>(startCode), cancel);
    });
    lists.On(&ui::Grid::AfterEdit,
             [h](int i, int row, int column) { StoreGridCellEdit(h, h->SomeMR2(i), row, column); });
    lists.On(&ui::Grid::CellButtonClick,
             [h](int i, int, int) { OnRecordGridCellActivate(h, h->SomeMR2(i), 0); });
}

void WireRichText(FormHost* h)
{
    h->SomeRTF.On(&ui::Control::GotFocus, [h](int i) { ActivateRTFBox(h->SomeRTF(i), *h); });
    // The toolbar refresh is not told which box it is for, so the box has to be made the active
    // one first.
    h->SomeRTF.On(&ui::RichTextBox::SelChange, [h](int i) {
        ActivateRTFBox(h->SomeRTF(i), *h);
        RefreshRTFToolbar();
    });
    h->SomeRTF.On(&ui::Control::KeyDown, [](int, int& key, int shift) { RichTextKeyDown(key, shift); });
}

}  // namespace

void DropOnRecords(const QString& text, const QStringList& files, const QString& source)
{
    DroppedData data{text, files};
    RecordsListDrop(data, false, source);
}

// The source text is copied into both handlers and may go after the call. Handlers set on the
// control earlier are replaced.
void AcceptRecordDrops(ui::Control& control, const QString& source)
{
    control.SetOLEDropMode(1);
    control.OLEDragDropText = [source](const QString& text, int, int, double, double) {
        DropOnRecords(text, {}, source);
    };
    control.OLEDragDrop = [source](const QStringList& files, int, int, double, double) {
        DropOnRecords(QString(), files, source);
    };
}

void WirePaneElementEvents(MainForm& w)
{
    FormHost* h = &w.Pane;
    WireMultiRecordLists(h);
    WireRichText(h);
    // The controls are of different types, and the casts give the list the one element type it
    // needs.
    for (ui::Control* c :
         {static_cast<ui::Control*>(&w.Pane.BackPic), static_cast<ui::Control*>(&w.Pane.MainPic),
          static_cast<ui::Control*>(&w.Pane.FormsSwitch), static_cast<ui::Control*>(&w.RecordBarPic),
          static_cast<ui::Control*>(&w.RecInfoLab)})
        AcceptRecordDrops(*c, QString());
    // The drop mode is set on the template label, while the handlers below go on the whole label
    // array.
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
}
