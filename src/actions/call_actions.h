#pragma once
// What the call actions need around their arms: the plug-in folders that "dll" loads from,
// and the way "sendmsg" reaches another running copy of the program.
#include <QString>
#include <QStringList>

#include <functional>

struct IpcMessage;

// The program's plug-in folder, then the user's, each with its closing "/".
QStringList PluginFolders();
// The library named by name, a bare file name ("x.dll" is looked for as "libx.so", then
// "x.so", then as written) inside one of the plug-in folders, in order; the empty text when
// none holds it, and for any name with a path in it.
QString FindPluginLibrary(const QString& name);

// Hands a message to the other running copy; a test replaces it, a reset brings back the
// local socket.
std::function<bool(const IpcMessage& message)>& SendToOtherCopy();
void ResetSendToOtherCopy();
