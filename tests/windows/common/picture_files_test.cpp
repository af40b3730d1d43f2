/*
 * Loads pictures into a box, into a shared buffer box and into a temporary bitmap, and checks that
 * transparent parts turn white on the way. The test pictures are made on the spot, half red and
 * half transparent, so one pixel from each half tells the whole story. The buffer box is handed
 * over through a callback that the fixture sets and removes.
 */
#include "windows/common/picture_files.h"

#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback points into this fixture and must not outlive it.
        SetPictureBufferBox([this] { return &buffer_; });
    }
    void TearDown() override { SetPictureBufferBox(nullptr); }

    // A red picture whose right half is transparent, in the format the name asks for.
    QString Picture(const QString& name)
    {
        QImage img(20, 10, QImage::Format_ARGB32);
        img.fill(QColor(255, 0, 0));
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                img.setPixelColor(x, y, Qt::transparent);
        const QString path = dir_.filePath(name);
        // The format is given outright, so the bytes are PNG whatever the name looks like; "B.PNG"
        // differs from "a.png" in its name alone.
        img.save(path, "PNG");
        return path;
    }

    QTemporaryDir dir_;
    ui::Window window_{QStringLiteral("PictureHost")};
    ui::PictureBox box_{&window_, QStringLiteral("Box")};
    ui::PictureBox buffer_{&window_, QStringLiteral("RealBufferPic")};
};

TEST_F(PictureFilesTest, PngFilesInAnyCaseAreLaidOnWhite)
{
    for (const char* name : {"a.png", "B.PNG"}) {
        ASSERT_TRUE(LoadPictureFile(box_, Picture(QString::fromLatin1(name)))) << name;
        const QImage& shown = box_.Picture();
        ASSERT_EQ(shown.size(), QSize(20, 10)) << name;
        // x = 15 lies in the transparent half (10 to 19), x = 5 in the red one.
        EXPECT_EQ(shown.pixelColor(15, 5), QColor(255, 255, 255)) << name;
        EXPECT_EQ(shown.pixelColor(5, 5), QColor(255, 0, 0)) << name;
    }
}

// None of these files was ever written. The three ways in are each tried, and failure shows as
// false or, for the conversion, as an empty path.
TEST_F(PictureFilesTest, AMissingOrUnreadableFileGivesFalseAndNoBitmap)
{
    EXPECT_FALSE(LoadPictureFile(box_, dir_.filePath(QStringLiteral("none.png"))));
    EXPECT_FALSE(LoadPictureFile(box_, dir_.filePath(QStringLiteral("none.jpg"))));
    EXPECT_EQ(ConvertPictureToTempBmp(dir_.filePath(QStringLiteral("none.gif"))), QString());
    EXPECT_FALSE(LoadPictureToBuffer(dir_.filePath(QStringLiteral("none.bmp"))));
}

TEST_F(PictureFilesTest, TheTempBitmapHoldsThePictureOnWhite)
{
    const QString bmp = ConvertPictureToTempBmp(Picture(QStringLiteral("c.png")));
    ASSERT_FALSE(bmp.isEmpty());
    const QFileInfo info(bmp);
    // Both sides pass through QDir or QFileInfo, so a closing slash in the folder's name makes no
    // difference.
    EXPECT_EQ(info.absolutePath(), QDir(GetTempFolder()).absolutePath());
    EXPECT_TRUE(info.fileName().contains(QRegularExpression(QStringLiteral("^[0-9]ttt\\.bmp$"))))
        << info.fileName().toStdString();
    // Naming the format makes Qt read the file as a bitmap, so a PNG merely renamed to .bmp would
    // fail here.
    QImage back(bmp, "BMP");
    ASSERT_EQ(back.size(), QSize(20, 10));
    EXPECT_EQ(back.pixelColor(15, 5), QColor(255, 255, 255));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_TRUE(LoadPictureToBuffer(Picture(QStringLiteral("d.png"))));
    EXPECT_EQ(buffer_.Picture().size(), QSize(20, 10));
}

}  // namespace
