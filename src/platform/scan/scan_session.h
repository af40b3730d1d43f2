#pragma once
// Scanning one page: the scanner library opened at the first use, and a scan that reads its
// frames on a worker thread, assembles them and saves the page as a JPEG file. The thread
// that started it only looks at a done flag, so the user interface never waits for the
// scanner.
#include "platform/scan/sane_library.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace scan {

// The run's scanner interface, started at the first call; null when the library or the
// interface is missing.
SaneBackend* Backend();
// Ends the interface (at the end of the program, and for tests).
void EndBackend();

class ScanJob {
public:
    // The scan of the opened device into a JPEG file at path; the job closes nothing.
    ScanJob(SaneBackend& backend, void* handle, const QString& path);
    ~ScanJob();
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    void Begin();
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // Asks the device to stop; the worker ends at its next read. Near a frame's end the
    // worker reads the rest first and stops before the next frame; the call waits for that.
    void Cancel();
    // Waits for the worker (at once once Done is true).
    void Wait();

    // After Done: the file written, or the status and what went wrong.
    bool Saved() const { return m_saved; }
    int32_t Status() const { return m_status; }
    const QString& Error() const { return m_error; }
    const QString& Path() const { return m_path; }

private:
    void Run();
    void Fail(int32_t status, const QString& error);
    void NoteStart();
    void WaitOutReaderStart() const;

    SaneBackend& m_backend;
    void* m_handle;
    QString m_path;
    std::thread m_worker;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancelled{false};
    // When the device was last started, as steady_clock ticks; read by a cancelling thread.
    std::atomic<std::chrono::steady_clock::rep> m_started{0};
    // Held while the device is cancelled from outside, so that the worker's reads cannot
    // reach a frame's end in between.
    std::mutex m_cancelling;
    bool m_frameEnding = false;
    bool m_saved = false;
    int32_t m_status = kScanGood;
    QString m_error;
};

}  // namespace scan
