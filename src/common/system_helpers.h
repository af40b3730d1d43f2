#pragma once
// Thin system services: the mail character set of the user's code page, themes, sending a
// text to another program, window icons, the text of the last system error and free disk space.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// "WINDOWS-1251" when the ANSI code page is windows-1251, else "ISO-8859-1".
QString GetDefaultCharset();
// Visual themes of the original system have no counterpart here: never themed.
bool IsThemed();
// The background of flat controls: white when themed, else the button-face system colour.
uint32_t ThemedBackColor();
// Sends a numbered text to another program listening on the local socket named target and
// waits until it was delivered. A target that is not there receives nothing.
void SendCopyData(const QString& target, int32_t number, const QString& text);
// The frame SendCopyData writes: sender process id, number, size (text bytes + 1), the text's
// bytes and a closing zero, the numbers 32-bit little-endian.
QByteArray CopyDataFrame(int32_t number, const QByteArray& bytes);
// "Error Number: " code CR LF "Error Description: " text, for the last failed system call;
// "" when the system has no text for it.
QString LastDllErrorText();
QString LastDllErrorText(int code);

// Free bytes available to the user in the folder of path; nothing when the system can't
// tell. Tests replace it.
std::function<std::optional<int64_t>(const QString& path)>& FreeSpaceQuery();
void ResetFreeSpaceQuery();
