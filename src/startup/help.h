#pragma once
// The program's help pages, and the one door through which the program opens addresses and
// files in the system's own programs (tests put their own in).
#include <QString>
#include <QUrl>

#include <functional>

// Opens the page of the program's help pages in the system's browser, their start page when
// that page is not there; without help pages installed, says so. False when nothing opened.
bool OpenHelpPage(const QString& page);
// The folder of the help pages: "help/" in the program folder.
QString HelpFolder();
// Opens the address in the system's program for it; false when none took it.
std::function<bool(const QUrl& url)>& OpenUrlCall();
