#pragma once
// Button fields: giving the field a new value in the way its sub-kind needs (an address, a
// related record, a folder, a stored file) and opening what the value points to.
#include "engine/model/element_kinds.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <vector>

class FormHost;
struct RecordData;
namespace ui {
class Window;
}

// The people and the system a button field talks to; tests replace them. Each picker sets
// cancelled when the user backs out.
struct ButtonValueCalls {
    std::function<QString(const QString& prompt, const QString& value, bool browse, bool& cancelled)>
        InputText;
    // The element's record input settings (its "inputrec_" keys) set the picker up.
    std::function<QString(int32_t startID, int32_t formID, int32_t rootID, const QString& settings,
                          bool& cancelled)>
        PickRecord;
    std::function<int32_t(int32_t startRootID, bool& cancelled)> PickFolder;
    // A path, or "cancel".
    std::function<QString(const QString& filter)> AskFile;
    std::function<bool(const QUrl& url)> OpenAddress;
    std::function<void(ui::Window* owner, const std::vector<int32_t>& ids)> OpenRecordWindow;
};
ButtonValueCalls& ButtonValueHooks();
void ResetButtonValueHooks();

void ChooseFieldValue(FormHost& host, RecordData& record, int16_t kind, int16_t elementIndex);
// mode 0 the normal open; 3 asks for another related record instead; any other mode opens a
// related record in a record window.
void OpenFieldValue(FormHost& host, RecordData& record, int16_t kind, int16_t elementIndex, int16_t& mode);
