#pragma once
// The element popup menu of the main window (button fields, multi-record lists and the
// column headings of record grids) and the run-time behaviour of button and image fields.
#include <QString>

#include <cstdint>
#include <functional>

class FormHost;
struct RecordData;
namespace ui {
class Menu;
class MenuArray;
class Window;
}  // namespace ui

// The popup menu lives on the main window, which registers its items here. Each item's
// click writes its tag (a prefix and a number) into Popup's tag.
struct ElementPopupMenu {
    ui::Window* Owner = nullptr;
    ui::Menu* Popup = nullptr;         // mnuElPopup
    ui::MenuArray* ComboN = nullptr;   // "comb100": a new related record
    ui::MenuArray* Combo = nullptr;    // "comb" 0..11
    ui::MenuArray* Butt = nullptr;     // "butt" 0..4
    ui::Menu* MrMove = nullptr;        // the submenu of move targets
    ui::MenuArray* MrMove2 = nullptr;  // "move" k, the target element's ID in the item's tag
    bool Ready() const { return Owner && Popup && ComboN && Combo && Butt && MrMove && MrMove2; }
};
ElementPopupMenu& ElementPopup();
// Loads the items the commands address by index (the combo and button items with their
// separators) where they are missing.
void LoadElementPopupItems(const ElementPopupMenu& menu);

// kind "butt" (elementArg: element index in the record's form), "mr" (the list's control
// index) or "sort" (the column's field ID, 0 or less for a column without field). position
// is "x y" on the host, empty for the mouse. With noPopup the menu is only prepared, so its
// items tell which commands are available.
void RunElementAction(int32_t elementArg, FormHost& host, RecordData& record, const QString& kind,
                      bool noPopup, const QString& position);
// 0 use the value, 1 copy it (a stored file: save it to disk), 3 choose a new one, 4 delete.
void RunButtonCommand(FormHost& host, RecordData& record, int16_t code, int16_t doing, int16_t formIndex,
                      int16_t elementIndex);

// Button field events.
void StoreButtonMouseButton(FormHost& host, RecordData& record, int16_t controlIndex, int button, int shift,
                            double x, double y);
void ButtonElementClick(FormHost& host, RecordData& record, int16_t controlIndex);
void StoreButtonKey(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
void ButtonElementAction(FormHost& host, RecordData& record, int16_t controlIndex, int keyCode, int shift);
// The underline of a button's caption is its focus mark.
void UnderlineButtonElement(FormHost& host, RecordData& record, int16_t controlIndex);
void ClearButtonElementUnderline(FormHost& host, RecordData& record, int16_t controlIndex);

// Image field events.
void ImageElementClick(int16_t controlIndex, FormHost& host, RecordData& record);
void ImageElementKeyPress(int16_t controlIndex, FormHost& host, RecordData& record, int keyAscii);
void ImageElementMouse(int16_t controlIndex, FormHost& host, RecordData& record, int button, int shift,
                       double x, double y);

// Wires the button, image and multi-record list arrays of the host.
void RouteElementActionEvents(FormHost& host, const std::function<RecordData&()>& record);

// Shared by every button field of every host for the whole run.
struct ElementActionState {
    int16_t LastButtonMouseButton = 0;
    int16_t LastButtonKey = 0;
};
ElementActionState& ElementActions();
void ResetElementActions();
