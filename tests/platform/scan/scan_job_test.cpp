// A scan against a driver whose reader thread outlives the last bytes it hands over, as SANE's
// reader threads do while they free their buffers: the read that ends the frame, which stops
// that thread, comes only once the thread has ended.
#include "platform/scan/scan_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace scan;

// One gray frame of 8 lines of 16 pixels. Its reader thread has the bytes ready at once and
// goes on for a while before it ends; the read that ends the frame notes whether it was
// still there.
class LingeringReaderBackend : public SaneBackend {
public:
    std::chrono::milliseconds Linger{150};
    std::atomic<bool> ReaderAlive{false};
    std::atomic<bool> EndedWhileReaderAlive{false};
    std::atomic<int> Frames{0};

    ~LingeringReaderBackend() override { Join(); }
    bool Started() const override { return true; }
    std::vector<ScanSource> Devices() override { return {}; }
    void* Open(const QString&, int32_t& status) override
    {
        status = kScanGood;
        return this;
    }
    ScanChoices Choices(void*) override { return {}; }
    int32_t SetOption(void*, const QString&, const QString&) override { return kScanGood; }
    int32_t Start(void*) override
    {
        Join();
        m_sent = 0;
        ReaderAlive = true;
        m_reader = std::thread([this] {
            std::this_thread::sleep_for(Linger);
            ReaderAlive = false;
        });
        ++Frames;
        return kScanGood;
    }
    int32_t Parameters(void*, FrameParameters& p) override
    {
        p = FrameParameters();
        p.PixelsPerLine = kWidth;
        p.BytesPerLine = kWidth;
        p.Lines = kLines;
        return kScanGood;
    }
    int32_t Read(void*, unsigned char* buffer, int32_t room, int32_t& length) override
    {
        length = 0;
        if (m_sent >= kWidth * kLines) {
            EndedWhileReaderAlive = EndedWhileReaderAlive || ReaderAlive;
            Join();
            return kScanEof;
        }
        length = std::min(room, kWidth * kLines - m_sent);
        for (int32_t i = 0; i < length; ++i)
            buffer[i] = static_cast<unsigned char>((m_sent + i) % 2 ? 0 : 255);
        m_sent += length;
        return kScanGood;
    }
    void Cancel(void*) override {}
    void Close(void*) override {}
    QString StatusText(int32_t status) override { return QString::number(status); }

private:
    static constexpr int32_t kWidth = 16;
    static constexpr int32_t kLines = 8;
    void Join()
    {
        if (m_reader.joinable())
            m_reader.join();
    }
    std::thread m_reader;
    int32_t m_sent = 0;
};

TEST(ScanJobTest, TheReadThatEndsAFrameWaitsForTheDriversReaderToEnd)
{
    QTemporaryDir dir;
    LingeringReaderBackend backend;
    int32_t status = 0;
    void* handle = backend.Open(QStringLiteral("lingering"), status);
    ScanJob job(backend, handle, dir.filePath(QStringLiteral("page.jpg")));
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

}  // namespace
