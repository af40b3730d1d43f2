#pragma once
// The addresses the program hands to the desktop's opener on its own: web pages, file servers
// and mail. Anything else (a local path, a program) could run code on this computer.
#include <QString>
#include <QUrl>

// True for "http:", "https:", "ftp:", "mailto:" and "www." addresses, letter case ignored.
bool IsOpenableAddress(const QString& address);
// The address as the opener takes it, "http://" put before a "www." address; an empty URL
// when the address is none of the kinds above.
QUrl OpenableAddressUrl(const QString& address);
