/*
 * Shows a small window while a web file is fetched and lets the user stop it. DownloadFieldFile
 * opens the window and hands DownloadWebFile a callback that ends in Report for each progress
 * call. The Cancel button and the close box only set Cancelled; the download learns of it from
 * Report's next answer.
 */
#include "windows/records/file_download.h"

#include "windows/records/file_fields.h"

#include "common/number_text_helpers.h"
#include "net/web_download.h"
#include "platform/ui/ui_core.h"
#include "startup/text_table.h"

namespace {

FileDownloadState g_state;

}  // namespace

FileDownloadState& FileDownload()
{
    return g_state;
}

DownloadProgressForm::DownloadProgressForm() : ui::Window(QStringLiteral("DownloadProgressForm"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetCaption(GetText(1104, 1));
    Move(0, 0, 5400, 1800);
    Line.Move(120, 120, 5000, 300);
    Bar.Move(120, 480, 5000, 300);
    CancelButt.Move(3820, 900, 1300, 400);
    CancelButt.SetCaption(GetText(8, 0));
    CancelButt.Click = [this] { Cancelled = true; };
}

bool DownloadProgressForm::Report(int64_t received, int64_t total)
{
    const QString kb = QString::number(received / 1024);
    // A total of zero or less leaves the bar alone and shows only the received amount. With 512000
    // of 2048000 bytes the bar stands at 25 and the text gets "500 / 2000".
    if (total > 0) {
        Bar.SetValue(100.0 * static_cast<double>(received) / static_cast<double>(total));
        Line.SetCaption(
            ReplaceStar(GetText(1104, 2), kb + QStringLiteral(" / ") + QString::number(total / 1024)));
    } else {
        Line.SetCaption(ReplaceStar(GetText(1104, 2), kb));
    }
    return !Cancelled;
}

void DownloadProgressForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box cancels the download; the window goes when the download has stopped.
    if (unloadMode == ui::vbFormControlMenu) {
        Cancelled = true;
        cancel = 1;
    }
}

bool DownloadFieldFile(const QString& url, const QString& target)
{
    DownloadProgressForm* window = ui::New<DownloadProgressForm>();
    window->Line.SetCaption(url);
    window->Show();
    g_state.Window = window;
    const bool ok = DownloadWebFile(
        url, target, [window](int64_t received, int64_t total) { return window->Report(received, total); });
    // Cleared before the unload, so FileDownload() gives out no window that is closing.
    g_state.Window = nullptr;
    window->Unload();
    return ok;
}
