#pragma once
// Element behaviour: each event of an element control on a host goes, with the host, its
// record and the control's index, to the operation of its element kind; typing stores the
// value in the record at once.
#include "windows/render/form_host.h"

#include <QString>

#include <cstdint>

struct RecordData;
namespace ui {
class TextBox;
}

// Wires the element control arrays of the host (present members and those loaded later).
// record is the record the host shows, read at each event.
void RouteElementEvents(FormHost& host, std::function<RecordData&()> record);
// The element shown by control n of a kind's array on the host's form; -1 none.
int16_t ElementOfControl(FormHost& host, int16_t kind, int16_t controlIndex);

// Text elements.
void ApplyTextMask(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex);
bool CheckTextMask(ui::TextBox& box, int16_t formIndex, int16_t elementIndex);
// True when the text matches the mask completely ("?" any, "#" a digit, "X" no digit,
// every other character itself).
bool TextMatchesMask(const QString& text, const QString& mask);
// The stored form of a typed date ("YYYY-MM-DD") or time ("hh:mm:ss"); empty when the
// text is none.
QString StoredDateText(const QString& text);
QString StoredTimeText(const QString& text);
void TextElementBeginEdit(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex);
void TextElementRefresh(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex);
void FinishTextElementEdit(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex);
void TextElementKeyPress(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode);
void CommitTextElement(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                       bool& actionFlag);

// Value elements.
void MultiTextElementChange(FormHost& host, RecordData& record, int16_t controlIndex);
void MultiTextFinish(FormHost& host, RecordData& record, int16_t controlIndex);
void RTFElementChange(FormHost& host, RecordData& record, int16_t controlIndex);
void RTFFinish(FormHost& host, RecordData& record, int16_t controlIndex);
void ComboElementChange(FormHost& host, RecordData& record, int16_t controlIndex);
void FlagElementChange(FormHost& host, RecordData& record, int16_t controlIndex);
void ListElementChange(FormHost& host, RecordData& record, int16_t controlIndex);
void ActionButtonElementClick(FormHost& host, RecordData& record, int16_t controlIndex);
// Enter runs the element's action with the typed text.
void ActionTextElementClick(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode);

// The on-select action of the record's form, once per newly selected record.
void RunOnSelectAction(FormHost& host, RecordData& record);

struct ElementBehaviourState {
    bool ElementCommitting = false;
    int32_t LastOnSelectRecordID = 0;
    int16_t LastTextKey = 0;
    // The text a password copy put on the clipboard, cleared again after a while.
    QString CopiedPassword;
    int PasswordClipboardMs = 30000;
    // A spell check's own corrections raise the control's events again: no second check.
    bool MultiTextSpellChecking = false;
    bool RichTextSpellChecking = false;
};
ElementBehaviourState& ElementBehaviour();
void ResetElementBehaviour();

// Installs the element behaviour that showing a record calls.
void InstallRecordShowHooks();
