// Scanning against SANE's test backend: its two devices, every kind of frame it sends
// assembled into the same grid picture, a device that fails mid-scan, and a slow read that
// is cancelled.
#include "platform/scan/scan_session.h"
#include "support/sane_test_config.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace scan;

// Each scan writes to a temporary directory that goes away with the fixture. Scan() leaves the
// device open and hands its handle back, so the test closes it once the job has ended.
class SaneBackendTest : public ::testing::Test {
protected:
    SaneBackend& Sane()
    {
        SaneBackend* b = Backend();
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // Scans device 0 with the options given; the job when it ended.
    std::unique_ptr<ScanJob> Scan(const std::vector<std::pair<QString, QString>>& options, void*& handle)
    {
        int32_t status = 0;
        handle = Sane().Open(QStringLiteral("test:0"), status);
        EXPECT_NE(handle, nullptr) << status;
        // Options go in one by one in the order given, before the job begins, so a caller can put
        // the mode first and the settings that hang on it after.
        for (const auto& [name, value] : options)
            EXPECT_EQ(Sane().SetOption(handle, name, value), kScanGood)
                << name.toStdString() << " " << value.toStdString();
        // The counter rises before use, so the first scan writes page1.jpg and no two scans of a
        // test share a file.
        auto job =
            std::make_unique<ScanJob>(Sane(), handle, dir_.filePath(QStringLiteral("page%1.jpg").arg(++n_)));
        job->Begin();
        QElapsedTimer t;
        t.start();
        // No event loop runs in a test, so events are processed by hand while waiting, at most 5
        // ms at a time.
        while (!job->Done() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A backend that never answers fails the test instead of holding it for ever.
        EXPECT_TRUE(job->Done()) << "the scan did not end";
        if (!job->Done()) {
            job->Cancel();
            t.restart();
            while (!job->Done() && t.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // A worker hung inside the backend cannot be joined; the run ends here instead.
            if (!job->Done()) {
                std::fprintf(stderr, "the scan's worker hangs after a cancel\n");
                // _Exit flushes no streams and runs no destructors, so the output is flushed here
                // and nothing waits for the worker.
                std::fflush(nullptr);
                std::_Exit(1);
            }
        }
        job->Wait();
        return job;
    }
    // Bringing every scan to 8-bit gray makes one-bit, 16-bit and colour pictures comparable pixel
    // by pixel.
    static QImage Gray(const QString& path)
    {
        return QImage(path).convertToFormat(QImage::Format_Grayscale8);
    }
    // The mean difference of two pictures of one size, 0..255.
    static double Difference(const QImage& a, const QImage& b)
    {
        // Pictures of different sizes get the largest possible difference, so they fail any useful
        // limit.
        if (a.size() != b.size())
            return 255;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        return sum / (a.width() * a.height());
    }
    // Built with the fixture, before a test body can ask for the backend.
    SaneTestConfig config_;
    QTemporaryDir dir_;
    int n_ = 0;
};

TEST_F(SaneBackendTest, TheTwoTestDevicesAreTheSources)
{
    const std::vector<ScanSource> sources = Sane().Devices();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].Name, "test:0");
    EXPECT_EQ(sources[1].Name, "test:1");
    int32_t status = 0;
    void* h = Sane().Open("test:1", status);
    ASSERT_NE(h, nullptr);
    const ScanChoices choices = Sane().Choices(h);
    EXPECT_TRUE(choices.Modes.contains("Gray"));
    EXPECT_TRUE(choices.Modes.contains("Color"));
    EXPECT_EQ(choices.Mode, "Gray");
    // The resolution a scan uses when none is set; the hand scanner's expected width below relies
    // on it.
    EXPECT_EQ(choices.Resolution, 50);
    EXPECT_FALSE(choices.Resolutions.empty());
    Sane().Close(h);
}

// The 8-bit gray scan is the reference, and each other depth, colour mode or pass count must come
// out close to it.
TEST_F(SaneBackendTest, EveryKindOfFrameGivesTheSameGrid)
{
    void* h = nullptr;
    auto reference = Scan({{"mode", "Gray"}, {"depth", "8"}}, h);
    Sane().Close(h);
    ASSERT_TRUE(reference->Saved()) << reference->Error().toStdString();
    const QImage grid = Gray(reference->Path());
    ASSERT_FALSE(grid.isNull());
    // The grid has black and white squares.
    int dark = 0, light = 0;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            // Counts near-black and near-white pixels; a flat gray of 128 falls in neither. Each
            // must exceed a quarter of the picture, so a blank reference can't make the
            // comparisons below pass.
            const int g = qGray(grid.pixel(x, y));
            dark += g < 64;
            light += g > 192;
        }
    EXPECT_GT(dark, grid.width() * grid.height() / 4);
    EXPECT_GT(light, grid.width() * grid.height() / 4);
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> options;
    } cases[] = {
        {"gray 1", {{"mode", "Gray"}, {"depth", "1"}}},
        {"gray 16", {{"mode", "Gray"}, {"depth", "16"}}},
        {"colour 8", {{"mode", "Color"}, {"depth", "8"}}},
        {"colour 16", {{"mode", "Color"}, {"depth", "16"}}},
        {"colour 1", {{"mode", "Color"}, {"depth", "1"}}},
        {"three passes", {{"mode", "Color"}, {"depth", "8"}, {"three-pass", "true"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto job = Scan(c.options, h);
        Sane().Close(h);
        ASSERT_TRUE(job->Saved()) << job->Error().toStdString();
        const QImage page = Gray(job->Path());
        // The mean may differ by up to 12 of 255 gray levels, which leaves room for JPEG loss and
        // the conversion from colour.
        EXPECT_LT(Difference(page, grid), 12.0);
    }
    // A hand scanner tells its height only at the end, and is 11 cm wide.
    auto hand = Scan({{"mode", "Gray"}, {"hand-scanner", "true"}}, h);
    Sane().Close(h);
    ASSERT_TRUE(hand->Saved()) << hand->Error().toStdString();
    const QImage page = Gray(hand->Path());
    // 110 mm / 25.4 is 4.33 inches, and at 50 dots per inch that makes about 217 pixels.
    EXPECT_NEAR(page.width(), 110 / 25.4 * 50, 2);
    EXPECT_GT(page.height(), 0);
}

// Scan() checks only that the job ended, so a failed one comes back here to be examined. It must
// carry an error status and a message, and leave no partial file behind.
TEST_F(SaneBackendTest, ADeviceThatFailsMidScanSavesNothing)
{
    for (const char* code : {"SANE_STATUS_JAMMED", "SANE_STATUS_IO_ERROR", "SANE_STATUS_NO_DOCS"}) {
        SCOPED_TRACE(code);
        void* h = nullptr;
        auto job = Scan({{"read-return-value", code}}, h);
        Sane().Close(h);
        EXPECT_FALSE(job->Saved());
        EXPECT_NE(job->Status(), kScanGood);
        EXPECT_FALSE(job->Error().isEmpty());
        EXPECT_FALSE(QFile::exists(job->Path()));
    }
}

// Starts the job directly, since Scan() would wait for it to finish.
TEST_F(SaneBackendTest, ASlowReadEndsSoonAfterACancel)
{
    int32_t status = 0;
    void* h = Sane().Open("test:0", status);
    ASSERT_NE(h, nullptr);
    // 300 is six times the default resolution, or 36 times the pixels, and the reads are slowed
    // too, so the scan is still running when the cancel comes.
    for (const auto& [name, value] : std::vector<std::pair<QString, QString>>{
             {"resolution", "300"}, {"read-delay", "true"}, {"read-delay-duration", "200000"}})
        ASSERT_EQ(Sane().SetOption(h, name, value), kScanGood) << name.toStdString();
    ScanJob job(Sane(), h, dir_.filePath("slow.jpg"));
    job.Begin();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Without this a scan that had already ended would make the timing below meaningless.
    EXPECT_FALSE(job.Done());
    // Restarted before Cancel, so the two-second limit covers both the cancel and the wait.
    t.restart();
    job.Cancel();
    // No events are processed from the cancel on, so Wait alone must bring the job to its final
    // state.
    job.Wait();
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_TRUE(job.Done());
    EXPECT_FALSE(job.Saved());
    EXPECT_EQ(job.Status(), kScanCancelled);
    // The device is closed only after Wait, when the job no longer reads from it.
    Sane().Close(h);
}

}  // namespace
