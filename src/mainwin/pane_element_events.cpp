#include "mainwin/pane_element_events.h"

#include "data/record_drops.h"
#include "engine/model_types.h"
#include "mainwin/main_form.h"
#include "mainwin/record_grid_events.h"
#include "mainwin/record_pane_events.h"
#include "records/element_operations.h"
#include "render/grid_cell_edit.h"

namespace {

RecordData& Current()
{
    return Model().RecordNow;
}

int16_t Index(int i)
{
    return static_cast<int16_t>(i);
}

void WireButtons(FormHost* h)
{
    h->SomeButt.On(&ui::Control::MouseDown, [h](int i, int button, int shift, double x, double y) {
        StoreButtonMouseButton(*h, Current(), Index(i), button, shift, x, y);
    });
    h->SomeButt.On(&ui::Control::Click, [h](int i) { ButtonElementClick(*h, Current(), Index(i)); });
    h->SomeButt.On(&ui::Control::GotFocus, [h](int i) { UnderlineButtonElement(*h, Current(), Index(i)); });
    h->SomeButt.On(&ui::Control::LostFocus,
                   [h](int i) { ClearButtonElementUnderline(*h, Current(), Index(i)); });
    h->SomeButt.On(&ui::Control::KeyDown,
                   [h](int i, int& key, int shift) { StoreButtonKey(*h, Current(), Index(i), key, shift); });
    h->SomeButt.On(&ui::Control::KeyUp, [h](int i, int& key, int shift) {
        ButtonElementAction(*h, Current(), Index(i), key, shift);
    });
}

void WireImages(FormHost* h)
{
    h->SomeImage.On(&ui::Control::Click, [h](int i) { ImageElementClick(Index(i), *h, Current()); });
    h->SomeImage.On(&ui::Control::KeyPress,
                    [h](int i, int& key) { ImageElementKeyPress(Index(i), *h, Current(), key); });
    h->SomeImage.On(&ui::Control::MouseMove, [h](int i, int button, int shift, double x, double y) {
        ImageElementMouse(Index(i), *h, Current(), button, shift, x, y);
    });
}

// A related-record list of the pane is a record grid as well: its cell edits, checks and
// cell buttons are those of the folder's list.
void WireMultiRecordLists(FormHost* h)
{
    auto& lists = h->SomeMR2;
    lists.On(&ui::Control::DblClick, [h](int i) { MultiRecordElementMouse(*h, Current(), Index(i)); });
    lists.On(&ui::Control::KeyPress,
             [h](int i, int& key) { MultiRecordElementEnter(*h, Current(), Index(i), key); });
    lists.On(&ui::Control::KeyUp,
             [h](int i, int& key, int shift) { MultiRecordElementKey(*h, Current(), Index(i), key, shift); });
    lists.On(&ui::Grid::RowChange, [h](int i) { MultiRecordElementOpen(*h, Current(), Index(i), 0); });
    lists.On(&ui::Control::MouseUp, [h](int i, int button, int shift, double x, double y) {
        MultiRecordElementMouseUp(*h, Current(), Index(i), button, shift, x, y);
    });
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
    WireButtons(h);
    WireImages(h);
    WireMultiRecordLists(h);
    WireRichText(h);
    for (ui::Control* c :
         {static_cast<ui::Control*>(&w.Pane.BackPic), static_cast<ui::Control*>(&w.Pane.MainPic),
          static_cast<ui::Control*>(&w.Pane.FormsSwitch), static_cast<ui::Control*>(&w.RecordBarPic),
          static_cast<ui::Control*>(&w.RecInfoLab)})
        AcceptRecordDrops(*c, QString());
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
    w.scanTimer.Timer = [] { PollScanner(); };
}
