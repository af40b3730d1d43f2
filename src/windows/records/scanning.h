#pragma once
// Scanning into image fields: the scanner source chosen (and remembered for the run when the
// user says so), the device's resolution and mode asked once per device, the page read on a
// worker thread while a strip on the main window says so, then saved as a JPEG file in the
// temp folder and stored into the field of the record it was started for.
#include "platform/scan/sane_library.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace scan {
class ScanJob;
}
namespace ui {
class PictureBox;
}

// Where the page goes: the image control on its host, the record, and the database and
// window it belongs to; a change of either ends the wait.
struct ScanTargetDef {
    int16_t ControlIndex = 0;
    FormHost* Host = nullptr;
    QPointer<QWidget> HostWidget;
    int32_t RecordID = 0;
    QString DatabasePath;
};

// A device's settings as the user last confirmed them in this run.
struct ScanSettings {
    int32_t Resolution = 0;
    QString Mode;
};

struct ScanningState {
    ScanTargetDef ScanTarget;
    bool ScanWaiting = false;
    QString ScanSourceName;
    int32_t ScanSourceIndex = 0;
    int32_t ScanRememberedSource = 0;  // 1-based, 0 none
    int32_t ScanSourceAsked = 0;
    std::map<QString, ScanSettings> DeviceSettings;
    void* Device = nullptr;
    std::unique_ptr<scan::ScanJob> Job;
};
ScanningState& Scanning();
// Cancels a scan that is read, closes the device and forgets everything.
void ResetScanning();

// What scanning asks of the main window and of the user; a test may replace the questions.
struct ScanningHooks {
    // The main window's strip that shows a scan is awaited.
    std::function<ui::PictureBox*()> ScanStrip;
    // The options of the scan, preset from settings; false when cancelled.
    std::function<bool(const QString& source, const scan::ScanChoices& choices, ScanSettings& settings)>
        AskScanOptions;
};
ScanningHooks& ScanningCalls();
void InstallScanningHooks(const ScanningHooks& hooks);
void ResetScanningHooks();

void AcquireScan();
// Run by the main window's scan timer: takes the page once it has arrived.
void FinishScan();
// The user gave up waiting, after a question.
void ConfirmHideScanPanel();
// True when a scanner is attached.
bool ScannerAvailable();
// The name of the JPEG file for a page, without its extension, in the temp folder.
QString ScanFileBase();

// The scan options dialog: the device's resolutions and modes.
class ScanOptionsForm : public ui::Window {
public:
    ScanOptionsForm();
    ui::Label ResLab{this, "ResLab"};
    ui::ComboBox ResCombo{this, "ResCombo"};
    ui::Label ModeLab{this, "ModeLab"};
    ui::ComboBox ModeCombo{this, "ModeCombo"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    bool Cancelled = true;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
};
bool AskScanOptions(const QString& source, const scan::ScanChoices& choices, ScanSettings& settings);
