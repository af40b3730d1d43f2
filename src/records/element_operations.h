#pragma once
// Element operations that the hosts hand control events to: the button field, image field
// and multi-record list events, the element pop-up menu, the picture menu, the commands of a
// related-record list, the shared rich-text toolbar and the scanner poll. Those not built
// yet are defined in not_built.cpp.
#include <QString>

#include <cstdint>

class FormHost;
struct RecordData;
namespace ui {
class RichTextBox;
}

// Button fields (kind 3).
void StoreButtonMouseButton(FormHost& host, RecordData& record, int16_t controlIndex, int button, int shift,
                            double x, double y);
void ButtonElementClick(FormHost& host, RecordData& record, int16_t controlIndex);
void StoreButtonKey(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
void ButtonElementAction(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
void UnderlineButtonElement(FormHost& host, RecordData& record, int16_t controlIndex);
void ClearButtonElementUnderline(FormHost& host, RecordData& record, int16_t controlIndex);

// Image fields (kind 0).
void ImageElementClick(int16_t controlIndex, FormHost& host, RecordData& record);
void ImageElementKeyPress(int16_t controlIndex, FormHost& host, RecordData& record, int keyAscii);
void ImageElementMouse(int16_t controlIndex, FormHost& host, RecordData& record, int button, int shift,
                       double x, double y);
// The picture menu of an image element at a position ("x y" in the host's twips, empty: at
// the mouse).
void RunImageElementMenu(int16_t controlIndex, FormHost& host, RecordData& record, const QString& position);

// Multi-record lists (kind 9).
void MultiRecordElementMouseUp(FormHost& host, RecordData& record, int16_t controlIndex, int button,
                               int shift, double x, double y);
void MultiRecordElementMouse(FormHost& host, RecordData& record, int16_t controlIndex);
void MultiRecordElementEnter(FormHost& host, RecordData& record, int16_t controlIndex, int keyAscii);
void MultiRecordElementKey(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
void MultiRecordElementOpen(FormHost& host, RecordData& record, int16_t controlIndex, int value);
// Related records of a list element: choose and link, or make a new one and link it.
void LinkChosenRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t flag);
void CreateLinkedRecord(int16_t controlIndex, FormHost& host, RecordData& record, int16_t flag);

// The element pop-up menu. kind: "butt" (element: its index in the form), "mr" (the list's
// control index) or "sort" (the field ID of a grid column). noPopup only prepares the menu.
void RunElementAction(int32_t element, FormHost& host, RecordData& record, const QString& kind, bool noPopup,
                      const QString& position);

// The shared rich-text toolbar.
void ActivateRTFBox(ui::RichTextBox& box, FormHost& host);
void RefreshRTFToolbar();
// A toolbar button by key, with its value after the press (1 pressed, 0 released).
void RTFToolbarClick(const QString& key, int value);
void RTFColourButton(int button, double x);
void RTFFontNameChange();
void RTFFontSizeChange();

// The scanner, asked every 100 ms whether pages have arrived.
void PollScanner();
