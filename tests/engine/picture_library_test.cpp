// The icon and picture libraries of a database: image files made into the bitmaps they keep,
// the limits, the disk guard, the generated keys and captions, and files that hold no image.
#include "engine/model/picture_library.h"

#include "engine/database/database_defaults.h"
#include "common/system_helpers.h"
#include "engine/record_db_fixture.h"
#include "engine/records/stored_files.h"
#include "platform/storage/storage_library.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <optional>
#include <set>

namespace {

// Encodes the image in memory, so the conversions are given real file bytes without a file on
// disk.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 4 x 1 PNG: transparent, opaque grey, opaque magenta, red at half alpha.
QImage FourPoints()
{
    // This format does not premultiply, so the first point keeps its colour under zero alpha and a
    // conversion that let it through would be noticed.
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    image.setPixel(1, 0, qRgba(220, 220, 220, 255));
    image.setPixel(2, 0, qRgba(255, 0, 255, 255));
    image.setPixel(3, 0, qRgba(255, 0, 0, 128));
    return image;
}

TEST(IconBitmap, TransparencyBecomesMagentaAndTheIconsOwnColoursStay)
{
    const QImage icon = IconBitmapFromBytes(Encoded(FourPoints(), "PNG"));
    ASSERT_EQ(icon.size(), QSize(4, 1));
    EXPECT_FALSE(icon.hasAlphaChannel());
    // The hidden colour (10, 20, 30) is gone. The result is the same as for the opaque magenta
    // point, so the two can no longer be told apart.
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(icon.pixel(1, 0), qRgb(220, 220, 220));
    EXPECT_EQ(icon.pixel(2, 0), qRgb(255, 0, 255));
    // Half red over the grey.
    const QColor blended(icon.pixel(3, 0));
    // Alpha 128 takes about half of each side: red is 128 + 220 * 127 / 255, about 237, and green
    // and blue are about 110. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(blended.red(), 237, 2);
    EXPECT_NEAR(blended.green(), 110, 2);
    EXPECT_NEAR(blended.blue(), 110, 2);
}

TEST(IconBitmap, AnImageWithoutAlphaIsTakenAsItIs)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(220, 220, 220));
    image.setPixel(1, 1, qRgb(1, 2, 3));
    // With no alpha there is nothing to blend or mark, so even the grey used for blending comes
    // through unchanged.
    const QImage icon = IconBitmapFromBytes(Encoded(image, "BMP"));
    ASSERT_EQ(icon.size(), QSize(2, 2));
    EXPECT_EQ(icon.pixel(0, 0), qRgb(220, 220, 220));
    EXPECT_EQ(icon.pixel(1, 1), qRgb(1, 2, 3));
}

TEST(IconBitmap, BytesThatHoldNoImageGiveNone)
{
    // A valid file to cut short, so two of the cases begin like a real PNG and fail only later.
    const QByteArray png = Encoded(FourPoints(), "PNG");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"text", QByteArray("not a picture at all")},
        {"a truncated PNG", png.left(png.size() / 2)},
        {"the PNG signature only", png.left(8)},
        {"a BMP head claiming a huge size",
         QByteArray::fromHex("424d00000000000000003600000028000000ffffff7fffffff7f010018000000000000000000"
                             "00000000000000000000000000000000")},
    };
    for (const auto& c : cases) {
        // Both conversions answer damaged input with a null image, which callers can test for.
        EXPECT_TRUE(IconBitmapFromBytes(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(PictureBitmapFromBytes(c.bytes).isNull()) << c.what;
    }
}

TEST(PictureBitmap, TransparencyIsDrawnOnWhite)
{
    // The same four points as for icons, but the transparent one turns white here, and magenta is
    // just a colour that stays.
    const QImage picture = PictureBitmapFromBytes(Encoded(FourPoints(), "PNG"));
    ASSERT_EQ(picture.size(), QSize(4, 1));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(255, 0, 255));
}

// Adds to the database fixture a switchable disk state and a ready image file. Library entries are
// checked by reading their bitmaps back from the store.
class Libraries : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        // A full disk: the guard asks, and the fixture's message box answers No.
        FreeSpaceQuery() = [this](const QString&) {
            // No figure lets an addition go through, while zero bytes makes the guard ask. The
            // flag is read at each call, so a test can change it between cases.
            return diskFree ? std::optional<int64_t>() : std::optional<int64_t>(0);
        };
        png = WriteBytes("dot.png", Encoded(FourPoints(), "PNG"));
    }
    void TearDown() override
    {
        ResetTextTable();
        // The query holds a pointer to this fixture and has to go before the fixture does.
        ResetFreeSpaceQuery();
        RecordDbTest::TearDown();
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The stored bitmap of a library entry, read back from the file.
    QImage Stored(int32_t id)
    {
        const QString path = dir_.filePath(QStringLiteral("back%1.bmp").arg(id));
        // Copies the stored file out under its id. If that fails, the null image makes the
        // caller's check fail.
        if (!ffInFile(id, path))
            return QImage();
        return QImage(path);
    }
    bool diskFree = true;
    QString png;
};

TEST_F(Libraries, AnIconIsStoredWithMagentaForItsTransparencyAndItsNameComesBack)
{
    DatabaseDef& d = Model().DatabaseNow;
    // An empty name asks for a generated one, which begins with "<ico>" and is also what the list
    // holds.
    const QString name = AddIconToLibrary(png, QString());
    ASSERT_EQ(d.IconCount, 1);
    EXPECT_EQ(name, d.IconNames[0]);
    EXPECT_TRUE(name.startsWith("<ico>"));
    const QImage stored = Stored(d.IconIDs[0]);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(stored.pixel(1, 0), qRgb(220, 220, 220));
    // A given name is used as it is, and the same file may be added again as a second entry.
    EXPECT_EQ(AddIconToLibrary(png, "mine"), "mine");
    EXPECT_EQ(d.IconCount, 2);
    EXPECT_TRUE(messages_.isEmpty());
}

// A refused icon once answered with the list's last icon, as if it had been added.
TEST_F(Libraries, ARefusedIconAddsNothingAndAnswersNoName)
{
    DatabaseDef& d = Model().DatabaseNow;
    // One real icon is stored first, so the list has an entry that a refusal could wrongly return.
    ASSERT_FALSE(AddIconToLibrary(png, "first").isEmpty());
    const struct {
        const char* what;
        int32_t count;
        bool disk;
        QString path;
        int messages;
    } cases[] = {
        {"a full library", 256, true, png, 1},
        {"the store's own limit", 254, true, png, 1},
        {"no disk space", 1, false, png, 1},
        {"a file that is gone", 1, true, dir_.filePath("gone.png"), 0},
        {"a damaged file", 1, true, WriteBytes("bad.png", Encoded(FourPoints(), "PNG").left(30)), 0},
    };
    for (const auto& c : cases) {
        // The counts are set by hand, which reaches the limits of 254 and 256 without storing that
        // many icons.
        d.IconCount = c.count;
        // Puts a known name in the last counted place, such as index 255 for a full library. If
        // the answer came from there it would be "last" instead of empty.
        d.IconNames[static_cast<size_t>(c.count - 1)] = "last";
        diskFree = c.disk;
        messages_.clear();
        EXPECT_EQ(AddIconToLibrary(c.path, "new"), QString()) << c.what;
        EXPECT_EQ(d.IconCount, c.count) << c.what;
        // The limits and the full disk tell the user once; a missing or damaged file is refused
        // without a message.
        EXPECT_EQ(messages_.size(), c.messages) << c.what;
    }
    d.IconCount = 256;
    messages_.clear();
    AddIconToLibrary(png, "new");
    ASSERT_EQ(messages_.size(), 1);
    // The message for a full library has to name the limit.
    EXPECT_TRUE(messages_[0].contains("256"));
}

TEST_F(Libraries, APictureWithoutCaptionIsCalledByItsNumberAndDrawnOnWhite)
{
    DatabaseDef& d = Model().DatabaseNow;
    // The caption takes the count before the addition: with 7 pictures the new one goes to index 7
    // and is called "Pic 7".
    d.PictureCount = 7;
    AddPictureToLibrary(png);
    ASSERT_EQ(d.PictureCount, 8);
    EXPECT_EQ(d.PictureFiles[7], "Pic 7");
    EXPECT_TRUE(d.PictureNames[7].startsWith("pp0"));
    const QImage stored = Stored(d.PictureIds[7]);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.pixel(0, 0), qRgb(255, 255, 255));
    // The second argument is the key and the third the caption; given ones replace the generated
    // pair.
    AddPictureToLibrary(png, "paper", "Paper");
    EXPECT_EQ(d.PictureNames[8], "paper");
    EXPECT_EQ(d.PictureFiles[8], "Paper");
}

// Keys drawn from the seconds and a number up to 1000 collided within one second, and a
// setting then showed another picture.
TEST_F(Libraries, GeneratedPictureKeysNeverRepeat)
{
    DatabaseDef& d = Model().DatabaseNow;
    // So many additions in quick succession fall within few seconds, where keys built on the time
    // alone would repeat.
    for (int i = 0; i < 120; ++i)
        AddPictureToLibrary(png);
    ASSERT_EQ(d.PictureCount, 120);
    // Only the counted entries go into the set. It drops duplicates, so it reaches 120 only if
    // every key differs.
    std::set<QString> keys(d.PictureNames.begin(), d.PictureNames.begin() + 120);
    EXPECT_EQ(keys.size(), 120u);
}

TEST_F(Libraries, ARefusedPictureLeavesTheLibraryAsItWas)
{
    DatabaseDef& d = Model().DatabaseNow;
    const struct {
        const char* what;
        int32_t count;
        bool disk;
        QString path;
        int messages;
    } cases[] = {
        {"a full library", 256, true, png, 1},
        {"no disk space", 3, false, png, 1},
        {"no file", 3, true, QString(), 0},
        {"a file that is gone", 3, true, dir_.filePath("gone.png"), 0},
        {"a text file", 3, true, WriteBytes("note.png", "hello"), 0},
    };
    // No name is read back here, so the unchanged count is the sign of a refusal. An empty path is
    // treated like a missing file, without a message.
    for (const auto& c : cases) {
        d.PictureCount = c.count;
        diskFree = c.disk;
        messages_.clear();
        AddPictureToLibrary(c.path);
        EXPECT_EQ(d.PictureCount, c.count) << c.what;
        EXPECT_EQ(messages_.size(), c.messages) << c.what;
    }
}

}  // namespace
