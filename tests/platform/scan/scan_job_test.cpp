// A scan against a driver whose reader thread outlives the last bytes it hands over, as SANE's
// reader threads do while they free their buffers: the read that ends the frame, which stops
// that thread, comes only once the thread has ended; and neither that moment nor the
// reader's start sees a user's cancel.
#include "platform/scan/scan_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace scan;

// One gray frame of 8 lines of 16 pixels from a device that needs no setting up; the reader
// thread is each driver's own.
class OneFrameBackend : public SaneBackend {
public:
    static constexpr int32_t kWidth = 16;
    static constexpr int32_t kLines = 8;
    static constexpr int32_t kBytes = kWidth * kLines;
    std::atomic<int> Frames{0};

    ~OneFrameBackend() override { Join(); }
    bool Started() const override { return true; }
    std::vector<ScanSource> Devices() override { return {}; }
    void* Open(const QString&, int32_t& status) override
    {
        status = kScanGood;
        return this;
    }
    ScanChoices Choices(void*) override { return {}; }
    int32_t SetOption(void*, const QString&, const QString&) override { return kScanGood; }
    int32_t Parameters(void*, FrameParameters& p) override
    {
        p = FrameParameters();
        p.PixelsPerLine = kWidth;
        p.BytesPerLine = kWidth;
        p.Lines = kLines;
        return kScanGood;
    }
    void Close(void*) override {}
    QString StatusText(int32_t status) override { return QString::number(status); }

protected:
    template <typename Body>
    void StartReader(Body body)
    {
        Join();
        m_reader = std::thread(body);
        ++Frames;
    }
    void Join()
    {
        if (m_reader.joinable())
            m_reader.join();
    }

private:
    std::thread m_reader;
};

// Its reader thread has the bytes ready at once and goes on for a while before it ends; the
// read that ends the frame notes whether it was still there.
class LingeringReaderBackend : public OneFrameBackend {
public:
    std::chrono::milliseconds Linger{150};
    std::atomic<bool> ReaderAlive{false};
    std::atomic<bool> EndedWhileReaderAlive{false};

    int32_t Start(void*) override
    {
        m_sent = 0;
        ReaderAlive = true;
        StartReader([this] {
            std::this_thread::sleep_for(Linger);
            ReaderAlive = false;
        });
        return kScanGood;
    }
    int32_t Read(void*, unsigned char* buffer, int32_t room, int32_t& length) override
    {
        length = 0;
        if (m_sent >= kBytes) {
            EndedWhileReaderAlive = EndedWhileReaderAlive || ReaderAlive;
            Join();
            return kScanEof;
        }
        length = std::min(room, kBytes - m_sent);
        for (int32_t i = 0; i < length; ++i)
            buffer[i] = static_cast<unsigned char>((m_sent + i) % 2 ? 0 : 255);
        m_sent += length;
        return kScanGood;
    }
    void Cancel(void*) override {}

private:
    int32_t m_sent = 0;
};

TEST(ScanJobTest, TheReadThatEndsAFrameWaitsForTheDriversReaderToEnd)
{
    QTemporaryDir dir;
    LingeringReaderBackend backend;
    // The device is its backend: nothing to open.
    ScanJob job(backend, &backend, dir.filePath(QStringLiteral("page.jpg")));
    job.Begin();
    QElapsedTimer t;
    t.start();
    while (!job.Done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(job.Done());
    job.Wait();
    EXPECT_EQ(backend.Frames.load(), 1);
    EXPECT_FALSE(backend.EndedWhileReaderAlive.load()) << "the frame was ended while its reader still ran";
    ASSERT_TRUE(job.Saved()) << job.Error().toStdString();
    EXPECT_EQ(QImage(job.Path()).size(), QSize(16, 8));
}

// Its reader thread first sets itself up (the bytes come only then) and then lingers after
// handing them all over. A cancel notes whether that thread was still there: stopping it in
// either moment is what hangs SANE's readers.
class CancelledReaderBackend : public OneFrameBackend {
public:
    std::atomic<bool> ReaderAlive{false};
    std::atomic<bool> ReaderStarting{false};
    std::atomic<bool> CancelledWhileReaderAlive{false};
    std::atomic<bool> Cancelled{false};
    std::atomic<int32_t> Sent{0};

    int32_t Start(void*) override
    {
        Sent = 0;
        ReaderAlive = true;
        ReaderStarting = true;
        StartReader([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ReaderStarting = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ReaderAlive = false;
        });
        return kScanGood;
    }
    int32_t Read(void*, unsigned char* buffer, int32_t room, int32_t& length) override
    {
        length = 0;
        while (ReaderStarting && !Cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (Cancelled)
            return kScanCancelled;
        if (Sent >= kBytes) {
            Join();
            return kScanEof;
        }
        length = std::min(room, kBytes - Sent.load());
        std::fill(buffer, buffer + length, static_cast<unsigned char>(128));
        Sent += length;
        return kScanGood;
    }
    void Cancel(void*) override
    {
        if (ReaderAlive)
            CancelledWhileReaderAlive = true;
        Cancelled = true;
    }
};

TEST(ScanJobTest, ACancelNeverStopsTheDriversReaderAtItsStartOrItsEnd)
{
    struct Case {
        const char* when;
        bool afterLastBytes;  // else as soon as the device was started
    };
    for (const Case c : {Case{"at the start", false}, Case{"after the last bytes", true}}) {
        SCOPED_TRACE(c.when);
        QTemporaryDir dir;
        CancelledReaderBackend backend;
        ScanJob job(backend, &backend, dir.filePath(QStringLiteral("page.jpg")));
        job.Begin();
        QElapsedTimer t;
        t.start();
        while ((c.afterLastBytes ? backend.Sent.load() < CancelledReaderBackend::kBytes
                                 : backend.Frames.load() < 1) &&
               t.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        job.Cancel();
        job.Wait();
        EXPECT_TRUE(job.Done());
        EXPECT_FALSE(backend.CancelledWhileReaderAlive.load())
            << "the cancel stopped a reader that was still there";
        EXPECT_EQ(backend.Frames.load(), 1);
        EXPECT_FALSE(job.Saved());
        EXPECT_EQ(job.Status(), kScanCancelled);
    }
}

}  // namespace
