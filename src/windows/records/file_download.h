#pragma once
// The small window that shows a download into a field, with a Cancel button.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class DownloadProgressForm : public ui::Window {
public:
    DownloadProgressForm();

    ui::Label Line{this, "Line"};
    ui::ProgressBar Bar{this, "Bar"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    // Shows how far the download got; false once the user cancelled.
    bool Report(int64_t received, int64_t total);
    bool Cancelled = false;

protected:
    void Form_QueryUnload(int& cancel, int unloadMode) override;
};

struct FileDownloadState {
    // The window of the download under way (null when none), for tests to press Cancel.
    DownloadProgressForm* Window = nullptr;
};
FileDownloadState& FileDownload();
