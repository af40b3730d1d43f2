/*
 * Stores one small picture and checks how the drawing calls place it, by reading single pixels of
 * a white 20 x 10 image. SetUp writes the picture to a PNG, stores that file as an element and
 * keeps its ID in id_. Each test then draws into target_ through a DC and looks at points inside
 * and outside the area that should be covered.
 */
#include "platform/storage/stored_pictures.h"

#include "platform/draw/picture.h"
#include "platform/storage/storage_library.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StoredPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStorageLibrary();
        ASSERT_TRUE(dir_.isValid());
        ffCreate(dir_.filePath("p.zym"));
        // A 4 x 2 picture: left half red, right half blue.
        QImage picture(4, 2, QImage::Format_RGB32);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                picture.setPixel(x, y, x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        // PNG is lossless, so the tests can compare exact colours.
        const QString path = dir_.filePath("p.png");
        ASSERT_TRUE(draw::SavePicture(picture, path));
        ffOutFile(id_, path);
        ASSERT_GT(id_, 0);
        target_ = QImage(20, 10, QImage::Format_RGB32);
        target_.fill(Qt::white);
    }
    void TearDown() override
    {
        ffClose();
        ResetStorageLibrary();
    }
    // Drops the alpha byte, so that 0xFFFF0000 from the image equals kRed, 0xFF0000.
    QRgb At(int x, int y) const { return target_.pixel(x, y) & 0xFFFFFF; }

    QTemporaryDir dir_;
    int32_t id_ = 0;
    QImage target_;
};

constexpr QRgb kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

TEST_F(StoredPicturesTest, NaturalSizeAndScaled)
{
    {
        draw::DC dc(&target_);
        ffLoadEltoHDC(id_, dc);
    }
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(3, 1), kBlue);
    EXPECT_EQ(At(4, 0), kWhite);
    target_.fill(Qt::white);
    {
        draw::DC dc(&target_);
        ffLoadEltoHDC2(id_, dc, 20, 10);
    }
    // At 20 x 10 the colours meet at x = 10. Both points lie well away from there, so blending at
    // the border cannot affect them.
    EXPECT_EQ(At(2, 5), kRed);
    EXPECT_EQ(At(17, 5), kBlue);
}

TEST_F(StoredPicturesTest, StretchedIntoARectangle)
{
    // The rectangle covers x 10 to 17 and y 2 to 7, with the colours meeting at x = 14. The white
    // points lie just outside its left, right and top edges.
    int32_t x = 10, y = 2, w = 8, h = 6;
    {
        draw::DC dc(&target_);
        ffLoadEltoHDCStretch(id_, dc, x, y, w, h);
    }
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(At(9, 4), kWhite);
    EXPECT_EQ(At(11, 4), kRed);
    EXPECT_EQ(At(16, 7), kBlue);
    EXPECT_EQ(At(18, 4), kWhite);
    EXPECT_EQ(At(12, 1), kWhite);
}

TEST_F(StoredPicturesTest, FilledWithCopiesAtAScale)
{
    {
        draw::DC dc(&target_);
        ffLoadEltoHDCFill(id_, dc, 0, 0, 10, 4, 100, 100);  // tiles of 4 x 2
    }
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(2, 0), kBlue);
    EXPECT_EQ(At(4, 3), kRed);  // second row, second copy
    // Copies start at x = 0, 4 and 8, and the width of 10 leaves the third two columns, both from
    // the red half.
    EXPECT_EQ(At(9, 3), kRed);  // the cut third copy
    EXPECT_EQ(At(10, 0), kWhite);
    EXPECT_EQ(At(0, 4), kWhite);
}

TEST_F(StoredPicturesTest, MissingElementsDrawNothing)
{
    int32_t x = 0, y = 0, w = 5, h = 5;
    draw::DC dc(&target_);
    ffLoadEltoHDC(999, dc);
    ffLoadEltoHDCStretch(999, dc, x, y, w, h);
    ffLoadEltoHDCFill(999, dc, 0, 0, 5, 5, 100, 100);
    EXPECT_EQ(At(0, 0), kWhite);
    // For a missing element the stretch call sets the width it was passed from 5 to 0, which tells
    // the caller that nothing was drawn.
    EXPECT_EQ(w, 0);
}

}  // namespace
