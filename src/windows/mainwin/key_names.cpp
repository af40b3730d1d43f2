/*
 * Keeps one table of key names, indexed by key code, fills it from a file of code and name pairs
 * and builds shortcut texts from it. A load empties the table first, so names from an earlier file
 * do not survive.
 */
#include "windows/mainwin/key_names.h"

#include "platform/vb/module_reset.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_file.h"
#include "startup/event_report.h"
#include "startup/globals.h"

namespace {

std::array<QString, kKeyNameSlots> g_keyNames;

}  // namespace

std::array<QString, kKeyNameSlots>& KeyNames()
{
    return g_keyNames;
}

void ResetKeyNames()
{
    g_keyNames.fill(QString());
}

int LoadKeyNamesFile(const QString& path)
{
    ResetKeyNames();
    const int f = vb::FreeFile();
    int stored = 0;
    try {
        vb::Open(path, vb::OpenMode::Input, f);
        while (!vb::Eof(f)) {
            const QString codeText = vb::InputField(f);
            // A code at the very end of the file gets an empty name instead of a read past the
            // end.
            const QString name = vb::Eof(f) ? QString() : vb::InputField(f);
            bool isNumber = false;
            const int code = codeText.trimmed().toInt(&isNumber);
            // The name was already read, so skipping code 300, say, leaves the next read at the
            // start of a pair.
            if (!isNumber || code < 0 || code >= kKeyNameSlots) {
                ReportEvent(QStringLiteral("Key names: code %1 left out of ").arg(codeText) + path,
                            QStringLiteral("warning"));
                continue;
            }
            g_keyNames[static_cast<size_t>(code)] = name;
            // Counts entries, not keys: a code listed twice counts twice, and its later name
            // stays.
            ++stored;
        }
    } catch (const vb::VbError& e) {
        // A missing file or one that ends inside an entry keeps what was read before.
        if (e.Number() != vb::kErrInputPastEnd)
            ReportEvent(QStringLiteral("Key names not read: ") + path, QStringLiteral("warning"));
    }
    vb::Close(f);
    return stored;
}

void LoadKeyNames()
{
    LoadKeyNamesFile(Globals().AppPath + QStringLiteral("data/keys.dat"));
}

QString HotKeyToText(uint16_t code)
{
    QString text;
    if (code & kHotKeyShift)
        text += QStringLiteral("Shift+");
    if (code & kHotKeyCtrl)
        text += QStringLiteral("Ctrl+");
    // 0x941 gives "Shift+Ctrl+" and the name in slot 0x41.
    return text + g_keyNames[code & 255u];
}

ZYM_REGISTER_RESET(kResetWindows, ResetKeyNames)
