#pragma once
// What scanning asks of the scanner library (sane_library/sane_backend.cpp, built as its own
// shared library): SANE and its backends are loaded at the first scan, not at every start.
// One backend object serves the whole run; it starts SANE once and ends it when destroyed.
#include "platform/scan/scan_frames.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace scan {

// The scanner interface's status codes.
enum ScanStatus : int32_t {
    kScanGood = 0,
    kScanUnsupported = 1,
    kScanCancelled = 2,
    kScanDeviceBusy = 3,
    kScanInvalid = 4,
    kScanEof = 5,
    kScanJammed = 6,
    kScanNoDocs = 7,
    kScanCoverOpen = 8,
    kScanIoError = 9,
    kScanNoMemory = 10,
    kScanAccessDenied = 11,
};

struct ScanSource {
    QString Name;  // the device name the interface opens it by
    QString Vendor, Model;
};

// What a device offers for a scan, and what it is set to.
struct ScanChoices {
    QStringList Modes;
    QString Mode;
    std::vector<int32_t> Resolutions;  // a list, or the steps offered within a range
    int32_t Resolution = 0;
};

class SaneBackend {
public:
    virtual ~SaneBackend() = default;
    // False when the interface could not be started.
    virtual bool Started() const = 0;
    // The devices attached to this computer (none over the network).
    virtual std::vector<ScanSource> Devices() = 0;
    // A handle of the opened device, null when it could not be opened (status says why).
    virtual void* Open(const QString& name, int32_t& status) = 0;
    virtual ScanChoices Choices(void* handle) = 0;
    // Sets the option of that name ("mode", "resolution", a backend's own) from its text:
    // a number, "true" or "false", or a text.
    virtual int32_t SetOption(void* handle, const QString& name, const QString& value) = 0;
    // One frame: start, its parameters, then reads until the end of the frame.
    virtual int32_t Start(void* handle) = 0;
    virtual int32_t Parameters(void* handle, FrameParameters& parameters) = 0;
    virtual int32_t Read(void* handle, unsigned char* buffer, int32_t room, int32_t& length) = 0;
    // Safe from another thread while a read waits: the read then ends as cancelled.
    virtual void Cancel(void* handle) = 0;
    virtual void Close(void* handle) = 0;
    virtual QString StatusText(int32_t status) = 0;
};

using MakeSaneBackendFn = SaneBackend* (*)();
inline constexpr const char* kScanLibrary = "zym_sane";
inline constexpr const char* kMakeSaneBackend = "ZymMakeSaneBackend";

}  // namespace scan
