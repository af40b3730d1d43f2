#include "platform/scan/scan_session.h"

#include "platform/vb/late_library.h"
#include "platform/vb/vb_fs.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace scan {

namespace {

struct BackendState {
    std::unique_ptr<SaneBackend> Backend;
    bool Tried = false;
};
BackendState& State()
{
    // Never destroyed at exit: by then the scanner drivers' own statics may be gone, and
    // closing SANE there crashes. The program closes it in time (EndBackend).
    static BackendState& s = *new BackendState;
    return s;
}

// A frame larger than the largest page in its deepest form is not a page.
constexpr int64_t kMaxFrameBytes = kMaxScanPixels * 6;

constexpr std::chrono::milliseconds kReaderStartGrace{200};
constexpr std::chrono::milliseconds kReaderEndWait{1000};
// Bytes a driver's reader may have handed over ahead of the worker's reads: far more than a
// pipe holds. A frame with no more than these left unread may have a reader at its end.
constexpr int64_t kReaderAhead = 1 << 20;

QStringList ProcessThreads()
{
    QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The read that finds a frame's end also stops the backend's reader thread, as asynchronously
// as a cancel. A reader still freeing its buffers then dies holding the allocator's lock and
// hangs the process at its own exit; so that read waits until the threads the backend started
// have ended (bounded: a thread of someone else's may have started meanwhile).
void AwaitBackendThreads(const QStringList& before)
{
    const auto until = std::chrono::steady_clock::now() + kReaderEndWait;
    for (;;) {
        const QStringList now = ProcessThreads();
        if (std::includes(before.begin(), before.end(), now.begin(), now.end()) ||
            std::chrono::steady_clock::now() >= until)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The page as a JPEG file, whole or not at all: a full disk leaves no short picture to be
// taken for the scan.
bool SavePageWhole(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        return false;
    return vb::WriteFileWhole(bytes, path);
}

}  // namespace

SaneBackend* Backend()
{
    BackendState& s = State();
    if (!s.Tried) {
        s.Tried = true;
        const auto make =
            reinterpret_cast<MakeSaneBackendFn>(vb::LateLibraryEntry(kScanLibrary, kMakeSaneBackend));
        if (make)
            s.Backend.reset(make());
    }
    return s.Backend && s.Backend->Started() ? s.Backend.get() : nullptr;
}

void EndBackend()
{
    BackendState& s = State();
    s.Backend.reset();
    s.Tried = false;
}

ScanJob::ScanJob(SaneBackend& backend, void* handle, const QString& path)
    : m_backend(backend), m_handle(handle), m_path(path)
{}

ScanJob::~ScanJob()
{
    if (m_worker.joinable()) {
        Cancel();
        m_worker.join();
    }
}

void ScanJob::Begin()
{
    m_worker = std::thread([this] { Run(); });
}

// A cancel stops the driver's reader as asynchronously as a frame's end does, so it is held
// back at the same dangerous moments: the reader's start, and a frame's end, where the
// worker reads the rest (already handed over) and then stops before the next frame.
void ScanJob::Cancel()
{
    if (m_done.load(std::memory_order_acquire))
        return;
    m_cancelled.store(true);
    WaitOutReaderStart();
    // Bounded: a device that stalls before the frame's last bytes is cancelled all the same.
    const auto until = std::chrono::steady_clock::now() + 2 * kReaderEndWait;
    for (;;) {
        {
            const std::lock_guard<std::mutex> hold(m_cancelling);
            if (m_done.load(std::memory_order_acquire))
                return;
            if (!m_frameEnding || std::chrono::steady_clock::now() >= until) {
                m_backend.Cancel(m_handle);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ScanJob::NoteStart()
{
    m_started.store(std::chrono::steady_clock::now().time_since_epoch().count());
}

void ScanJob::WaitOutReaderStart() const
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point until =
            Clock::time_point(Clock::duration(m_started.load())) + kReaderStartGrace;
        if (Clock::now() >= until)
            return;
        std::this_thread::sleep_until(until);
    }
}

void ScanJob::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void ScanJob::Fail(int32_t status, const QString& error)
{
    m_status = status;
    m_error = error;
    // SANE's thread helper stops a backend's reader thread asynchronously. A reader stopped
    // in its first allocation, just after the start, dies holding the allocator's lock and
    // hangs the process; a device failing at once gives it that moment first.
    WaitOutReaderStart();
    m_backend.Cancel(m_handle);
    m_done.store(true, std::memory_order_release);
}

void ScanJob::Run()
{
    std::vector<ScanFrame> frames;
    std::vector<unsigned char> buffer(256 * 1024);
    for (;;) {
        // A cancel held back at the end of the last frame.
        if (m_cancelled)
            break;
        {
            const std::lock_guard<std::mutex> hold(m_cancelling);
            m_frameEnding = false;
        }
        const QStringList threads = ProcessThreads();
        NoteStart();
        int32_t status = m_backend.Start(m_handle);
        NoteStart();
        if (status != kScanGood)
            return Fail(m_cancelled ? kScanCancelled : status, m_backend.StatusText(status));
        ScanFrame frame;
        status = m_backend.Parameters(m_handle, frame.Parameters);
        if (status != kScanGood)
            return Fail(status, m_backend.StatusText(status));
        const FrameParameters& p = frame.Parameters;
        // The frame's length in bytes, -1 when the device tells it only at the end.
        const int64_t size = p.Lines > 0 && p.BytesPerLine > 0 ? int64_t(p.Lines) * p.BytesPerLine : -1;
        if (size > 0)
            frame.Data.reserve(static_cast<qsizetype>(std::min<int64_t>(size, kMaxFrameBytes)));
        bool awaited = false;
        bool ending = false;
        for (;;) {
            if (!ending && size > 0 && size - frame.Data.size() <= kReaderAhead) {
                const std::lock_guard<std::mutex> hold(m_cancelling);
                m_frameEnding = ending = true;
            }
            if (!awaited && size > 0 && frame.Data.size() >= size) {
                AwaitBackendThreads(threads);
                awaited = true;
            }
            int32_t length = 0;
            status = m_backend.Read(m_handle, buffer.data(), static_cast<int32_t>(buffer.size()), length);
            if (status == kScanEof)
                break;
            if (status != kScanGood)
                return Fail(m_cancelled ? kScanCancelled : status, m_backend.StatusText(status));
            if (length > 0)
                frame.Data.append(reinterpret_cast<const char*>(buffer.data()), length);
            if (frame.Data.size() > kMaxFrameBytes)
                return Fail(kScanNoMemory, QStringLiteral("the page is too large"));
        }
        // A hand scanner knows its line count only now.
        if (p.Lines < 0)
            m_backend.Parameters(m_handle, frame.Parameters);
        const bool last = frame.Parameters.LastFrame;
        frames.push_back(std::move(frame));
        if (last || frames.size() >= 3)
            break;
    }
    // A cancel may end the reads as if the frame were complete.
    if (m_cancelled)
        return Fail(kScanCancelled, m_backend.StatusText(kScanCancelled));
    // The scan ends with a cancel, also after its last frame.
    m_backend.Cancel(m_handle);
    const AssembledPage page = AssembleFrames(frames);
    frames.clear();
    if (page.Image.isNull()) {
        m_status = kScanInvalid;
        m_error = page.Error;
    } else if (!SavePageWhole(page.Image, m_path)) {
        m_status = kScanIoError;
        m_error = QStringLiteral("the page could not be saved as ") + m_path;
    } else {
        m_saved = true;
    }
    m_done.store(true, std::memory_order_release);
}

}  // namespace scan
