#pragma once
// When the developer panel is shown and minimised, and the six-letter sequence typed on the
// user button bar that toggles it.
#include <QChar>
#include <QString>

#include <cstdint>

inline constexpr double kDebugPanelMinimizedHeight = 270;
inline constexpr double kDebugPanelRestoredHeight = 3000;

struct DebugPanelState {
    bool DebugPanelMinimized = false;
    int16_t SequencePos = 0;
    // True while the panel's check boxes are set from the record or folder shown: their
    // clicks are not the developer's then.
    bool DebugPanelFilling = false;
    // The panel's "Don't mail/ftp/etc" box is ticked: outputs send no mail.
    bool NoMailing = false;
};
DebugPanelState& DebugPanel();
void ResetDebugPanel();

// The toggle sequence: the options setting "debug_sequence" when it has six letters.
QString DebugSequence();
// The developer tools are switched on in the options ("developer_tools" 1).
bool DeveloperToolsOn();

struct DebugKeyResult {
    bool Matched = false;   // the key was the next letter
    bool Complete = false;  // the whole sequence has been typed
};
DebugKeyResult FeedDebugSequence(QChar key);
