#pragma once
// The main window's title: the database file name with its update version, the network
// role and the product name.
#include <QString>

#include <cstdint>
#include <functional>

struct CaptionInputs {
    bool DatabaseOpen = false;
    QString FilePath;
    QString UpdateVersion;  // the database's "update_ver"
    bool HideFileNames = false;
    int16_t NetMode = 0;  // 0 stand-alone, 1 server, 2 client
    int32_t ClientCount = 0;
    QString ServerStatusText;
    QString ServerAddress;
    QString AppName;
};
QString ComposeMainCaption(const CaptionInputs& in);

// What the network layer tells the title: its clients, its last status text, the server a
// client is connected to; and whether the product hides file names.
struct CaptionState {
    int32_t ClientCount = 0;
    QString ServerStatusText;
    QString ServerAddress;
    bool HideFileNames = false;
};
CaptionState& MainCaptionState();

// The title for the open database (the product name alone without one).
QString MainCaptionText();
// Composes the title and hands it to the main window, which installs the target.
void SetMainCaption();
std::function<void(const QString& caption)>& MainCaptionTarget();
