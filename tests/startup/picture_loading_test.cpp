/*
 * Writes small PNG files to a temporary directory, loads them with LoadPictureGdip and reads
 * pixels back to see how the picture was sized, placed and blended. Width and height go in as
 * variables the call may change, and -1 in both asks for the picture's own size. The blue
 * background stands out against the red picture, so one pixel tells which of the two was drawn.
 */
#include "startup/picture_loading.h"

#include "platform/draw/color.h"
#include "platform/vb/vb_error.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureLoadingTest : public ::testing::Test {
protected:
    // A PNG of the size, red, its right half transparent when asked.
    QString Png(int w, int h, bool rightHalfClear = false)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(QColor(255, 0, 0));
        if (rightHalfClear)
            for (int y = 0; y < h; ++y)
                for (int x = w / 2; x < w; ++x)
                    img.setPixelColor(x, y, Qt::transparent);
        // The counter gives each call its own file, p1.png, p2.png and so on, so a second picture
        // in one test never overwrites the first.
        const QString path = dir_.filePath(QStringLiteral("p%1.png").arg(++n_));
        img.save(path);
        return path;
    }
    QTemporaryDir dir_;
    int n_ = 0;
};

constexpr uint32_t kBlue = draw::RGB(0, 0, 255);

TEST_F(PictureLoadingTest, MinusOneGivesThePicturesOwnSizeBackToTheCaller)
{
    int32_t w = -1, h = -1;
    const QImage img = LoadPictureGdip(Png(40, 30), w, h, kBlue, false);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(img.size(), QSize(40, 30));
}

TEST_F(PictureLoadingTest, KeepingTheAspectFitsThePictureAtTheTopLeft)
{
    struct Case {
        int w, h;
        QPoint inside, outside;
    } cases[] = {
        {200, 100, {50, 25}, {50, 75}},  // drawn 100 x 50 at the top
        {100, 200, {25, 50}, {75, 50}},  // drawn 50 x 100 at the left
    };
    for (const Case& c : cases) {
        // Fresh for each case, because the call takes both by reference and can write to them.
        int32_t w = 100, h = 100;
        const QImage img = LoadPictureGdip(Png(c.w, c.h), w, h, kBlue, true);
        ASSERT_EQ(img.size(), QSize(100, 100));
        EXPECT_EQ(img.pixelColor(c.inside), QColor(255, 0, 0)) << c.w;
        EXPECT_EQ(img.pixelColor(c.outside), QColor(0, 0, 255)) << c.w;
    }
    // Without it the picture fills the box.
    int32_t w = 100, h = 100;
    // (50, 75) was background when the aspect was kept; stretched to 100 x 100, the picture covers
    // it.
    EXPECT_EQ(LoadPictureGdip(Png(200, 100), w, h, kBlue, false).pixelColor(50, 75), QColor(255, 0, 0));
}

TEST_F(PictureLoadingTest, TransparentPartsShowTheBackground)
{
    int32_t w = -1, h = -1;
    const QImage img = LoadPictureGdip(Png(20, 10, true), w, h, kBlue, false);
    EXPECT_EQ(img.pixelColor(2, 5), QColor(255, 0, 0));
    // The clear half of a 20-wide picture starts at x = 10, so 2 and 17 both lie well away from
    // the edge.
    EXPECT_EQ(img.pixelColor(17, 5), QColor(0, 0, 255));
}

TEST_F(PictureLoadingTest, AnUnreadableFileRaisesError999WithItsPath)
{
    const QString path = dir_.filePath(QStringLiteral("missing.png"));
    int32_t w = -1, h = -1;
    try {
        LoadPictureGdip(path, w, h, kBlue, false);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 999);
        EXPECT_EQ(e.Description(), QStringLiteral("Error loading picture ") + path);
    }
}

}  // namespace
