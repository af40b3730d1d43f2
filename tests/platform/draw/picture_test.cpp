/*
 * Exercises loading, encoding, saving and flattening of pictures, by checking results against
 * known pixels or against what Qt's own reader makes of the same bytes. Small builders supply the
 * input: a striped sample, a BMP laid out byte by byte and an icon file joined from several. Tests
 * that need files put them in a temporary folder of their own, which goes away with its
 * QTemporaryDir, so no test depends on another or on their order. Many inputs are read both by
 * path and from memory, since the two ways in must agree.
 */
#include "platform/draw/picture.h"
#include "support/full_disk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace draw;

namespace {

// A picture with a sharp red, green and blue part, so formats can be told apart.
QImage Sample()
{
    // The three stripes take columns 0-7, 8-15 and 16-23 and so cover all the white; a reader that
    // swaps red and blue or mirrors the rows is caught by one pixel from each stripe.
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            img.setPixel(x, y, qRgb(255, 0, 0));
            img.setPixel(x + 8, y, qRgb(0, 255, 0));
            img.setPixel(x + 16, y, qRgb(0, 0, 255));
        }
    return img;
}

// Compares channel by channel and ignores alpha. With a tolerance of 40, (230, 20, 5) is near
// (255, 0, 0), but (200, 0, 0) is not, as its red is 55 away; a tolerance of 0 asks for equal
// colours.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A BMP of width x height in 24 bits, each pixel's colour made from its place; rows from the
// bottom up, or from the top down when topDown (a negative height).
QByteArray Bmp24(int width, int height, bool topDown)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) & ~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray bytes(54 + stride * height, '\0');
    // BMP numbers are stored low byte first. The cast to unsigned makes the shifts well defined
    // for the negative height of a top-down file.
    auto put32 = [&](int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, int32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, topDown ? -height : height);
    bytes[26] = 1;
    bytes[28] = 24;
    // The two resolutions differ on purpose, so a reader that mixes up across and down is noticed.
    put32(38, 2835);
    put32(42, 3937);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            // Here y counts from the top of the picture whichever way the rows are stored, so both
            // orders describe the same image. With a height of 4 stored bottom up, row 0 of the
            // file holds y = 3.
            const int y = topDown ? row : height - 1 - row;
            char* p = bytes.data() + 54 + row * stride + x * 3;
            // The sums may pass 255 in the wide case and wrap to a byte (x = 7, y = 0 gives 280,
            // stored as 24), which does no harm because the expected pixels are read from these
            // same bytes.
            p[0] = char(x * 40 + y);   // blue
            p[1] = char(y * 50 + 7);   // green
            p[2] = char(x * y + 100);  // red
        }
    return bytes;
}

QImage QtBmp(const QByteArray& bytes)
{
    // The data must be set before the buffer is opened, as QBuffer ignores setData while it is
    // open. Naming the format makes Qt's BMP reader take the bytes.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

// The program reads plain 24-bit BMPs itself; each must come out as Qt's reader gives it:
// pixels, format, resolution, from a file and from memory.
TEST(Pictures, PlainBmpReadsAsQtReadsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int width, height;
        bool topDown;
    };
    // Widths 1, 2, 3 and 5 pad their rows by 1, 2, 3 and 1 bytes.
    const std::vector<Case> cases = {{1, 1, false}, {2, 3, false}, {3, 2, true},
                                     {5, 4, false}, {4, 4, true},  {480, 300, false}};
    for (const Case& c : cases) {
        const QByteArray bytes = Bmp24(c.width, c.height, c.topDown);
        const QImage expected = QtBmp(bytes);
        // Without this stop, two null images would compare equal and the case would pass with
        // nothing read.
        ASSERT_FALSE(expected.isNull()) << c.width << "x" << c.height;
        const QString path = dir.filePath(QStringLiteral("p.bmp"));
        QFile f(path);
        // One path serves all the cases, so the old content has to go: the 4x4 file has 102 bytes
        // and follows the 5x4 one of 118, whose last 16 would otherwise remain.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing writes out what QFile still buffers; LoadPicture opens the path separately and
        // could otherwise see a short file.
        f.close();
        for (const QImage& got : {LoadPicture(path), LoadPictureFromMemory(bytes)}) {
            EXPECT_EQ(got.format(), expected.format()) << c.width << "x" << c.height;
            EXPECT_EQ(got, expected) << c.width << "x" << c.height << (c.topDown ? " top down" : "");
            // QImage's == does not look at the resolution, so it is compared apart.
            EXPECT_EQ(got.dotsPerMeterX(), expected.dotsPerMeterX());
            EXPECT_EQ(got.dotsPerMeterY(), expected.dotsPerMeterY());
        }
    }
}

// What the program's own reading leaves to Qt's reader still reads as Qt reads it: a file
// shorter than its pixels, other depths, a header saying nonsense.
TEST(Pictures, BmpsOutsideThePlainKindReadAsQtReadsThem)
{
    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 128));
    QImage eightBit = Sample().convertToFormat(QImage::Format_Indexed8);
    QByteArray wide = Bmp24(2, 2, false);
    // Byte 18 is the low byte of the width. A row of 255 pixels would take 768 bytes, while the
    // file has only 16 bytes of pixels in all.
    wide[18] = char(0xFF);  // a width of 255 against the pixels of 2
    QByteArray badPlanes = Bmp24(2, 2, false);
    badPlanes[26] = 3;
    // Qt leaves the rows a short file lacks as they were allocated: only their size compares.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool whole;
    };
    // The short file keeps 2 of its 4 rows, each 16 bytes with padding. The last case ends right
    // after the 54 bytes of headers.
    const std::vector<Case> cases = {
        {"short", Bmp24(5, 4, false).left(54 + 16 * 2), false},
        {"32 bits", EncodePicture(argb, PictureFormat::Bmp), true},
        {"8 bits", EncodePicture(eightBit, PictureFormat::Bmp), true},
        {"width past the pixels", wide, false},
        {"planes", badPlanes, true},
        {"header only", Bmp24(2, 2, false).left(54), false},
    };
    for (const Case& c : cases) {
        const QImage expected = QtBmp(c.bytes);
        const QImage got = LoadPictureFromMemory(c.bytes);
        EXPECT_EQ(got.isNull(), expected.isNull()) << c.name;
        EXPECT_EQ(got.size(), expected.size()) << c.name;
        // Whether Qt accepts or refuses a case is not fixed here, only that both readers do the
        // same; a refused one has no pixels to compare.
        if (c.whole && !expected.isNull()) {
            // Both sides are brought to one format first, so the colours and alpha are compared
            // and not the way they are stored.
            EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32),
                      expected.convertToFormat(QImage::Format_ARGB32))
                << c.name;
        }
    }
}

TEST(Pictures, SaveAndLoadBackEachFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* file;
        int tolerance;  // JPEG loses a little
    };
    const std::vector<Case> cases = {{"a.bmp", 0}, {"a.png", 0}, {"a.jpg", 40}, {"a.jpeg", 40}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.file);
        ASSERT_TRUE(SavePicture(Sample(), path)) << c.file;
        const QImage back = LoadPicture(path);
        ASSERT_FALSE(back.isNull()) << c.file;
        EXPECT_EQ(back.size(), QSize(24, 16)) << c.file;
        // One point well inside each stripe, away from the sharp edges, where JPEG strays furthest
        // from the original colours.
        for (const QPoint pt : {QPoint(3, 8), QPoint(11, 8), QPoint(20, 8)})
            EXPECT_TRUE(Near(back.pixel(pt), Sample().pixel(pt), c.tolerance)) << c.file;
        // From memory the same.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(LoadPictureFromMemory(f.readAll()).size(), QSize(24, 16)) << c.file;
    }
    // The file name says the format.
    QFile bmp(dir.filePath("a.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bmp.read(2) == "BM");
    QFile jpg(dir.filePath("a.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jpg.read(2) == QByteArray("\xFF\xD8", 2));
}

TEST(Pictures, JpegQualityChangesTheSize)
{
    // The pixels change abruptly from one to the next, which leaves JPEG much detail to drop, so
    // the quality shows clearly in the size.
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
    const QByteArray low = EncodePicture(noisy, PictureFormat::Jpeg, 10);
    const QByteArray high = EncodePicture(noisy, PictureFormat::Jpeg, 95);
    // An encoding that failed would be empty and still smaller than the other, so the comparison
    // below needs this first.
    ASSERT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), high.size());
}

TEST(Pictures, ContentDecidesNotTheName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("really_png.bmp");
    // The format given here wins over the ending of the name, which puts PNG bytes into a .bmp
    // file.
    ASSERT_TRUE(SavePicture(Sample(), path, PictureFormat::Png));
    EXPECT_EQ(LoadPicture(path).size(), QSize(24, 16));
    // Each format under another's name, and one known only to the image readers' own look.
    struct Case {
        const char* file;
        const char* format;
    };
    const std::vector<Case> cases = {{"jpeg.png", "JPEG"}, {"bmp.jpg", "BMP"}, {"png.gif", "PNG"},
                                     {"ico.bmp", "ICO"},   {"ppm.png", "PPM"}, {"no_name", "PNG"}};
    for (const Case& c : cases) {
        const QString file = dir.filePath(c.file);
        ASSERT_TRUE(Sample().save(file, c.format)) << c.file;
        const QImage back = LoadPicture(file);
        EXPECT_EQ(back.size(), QSize(24, 16)) << c.file;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(LoadPictureFromMemory(f.readAll()).size(), QSize(24, 16)) << c.file;
    }
}

TEST(Pictures, GifAndIconLoad)
{
    // The smallest GIF: one red pixel.
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");
    const QImage g = LoadPictureFromMemory(gif);
    ASSERT_FALSE(g.isNull());
    EXPECT_EQ(g.size(), QSize(1, 1));
    // RGB keeps red in the lowest byte and QRgb does not, so a pixel has to pass through FromQRgb
    // before the two can be compared.
    EXPECT_EQ(FromQRgb(g.pixel(0, 0)), RGB(255, 0, 0));

    // An icon file as Qt writes it reads back.
    QByteArray ico;
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(qRgba(0, 0, 255, 255));
        QBuffer buf(&ico);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(icon.save(&buf, "ICO"));
    }
    const QImage i = LoadPictureFromMemory(ico);
    ASSERT_FALSE(i.isNull());
    EXPECT_EQ(FromQRgb(i.pixel(8, 8)), RGB(0, 0, 255));
}

TEST(Pictures, FailuresGiveANullPicture)
{
    QTemporaryDir dir;
    struct Case {
        std::string name;
        QImage picture;
    };
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    // The loads run while this table is built, so the junk file must already be written and
    // closed. A PNG's signature and first chunk take 33 bytes, so 30 bytes end before any pixel
    // data.
    const std::vector<Case> cases = {
        {"missing file", LoadPicture(dir.filePath("none.png"))},
        {"empty path", LoadPicture(QString())},
        {"a folder", LoadPicture(dir.path())},
        {"junk bytes", LoadPicture(junk.fileName())},
        {"empty memory", LoadPictureFromMemory(QByteArray())},
        {"truncated png", LoadPictureFromMemory(EncodePicture(Sample(), PictureFormat::Png).left(30))},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.picture.isNull()) << c.name;
    EXPECT_FALSE(SavePicture(QImage(), dir.filePath("x.bmp")));
    EXPECT_FALSE(SavePicture(Sample(), dir.filePath("no/such/folder/x.bmp")));
    // A refused save must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.bmp")));
}

// A disk that fills up while a picture is saved: false, and the file that was there stays as
// it was, in each way of saving; a device of that name is never replaced.
TEST(Pictures, APictureThatCannotBeWrittenWholeLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.bmp");
    const struct {
        const char* name;
        std::function<bool(const QString&)> save;
    } ways[] = {
        {"SavePicture", [](const QString& p) { return SavePicture(Sample(), p, PictureFormat::Bmp); }},
        {"SaveImageWhole", [](const QString& p) { return SaveImageWhole(Sample(), p, "JPG", 90); }},
    };
    for (const auto& w : ways) {
        // Written anew for each way, because the successful save at the end of the previous round
        // replaced it with a picture.
        QFile good(path);
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("good");
        good.close();
        bool saved = true;
        {
            // The full disk lasts only for this block; the checks and the second save after it run
            // under normal conditions.
            testfiles::FullDisk full;
            saved = w.save(path);
        }
        EXPECT_FALSE(saved) << w.name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "good") << w.name;
        // Hidden files are listed too, so a temporary file left over from the failed save would
        // show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.bmp"}) << w.name;
        EXPECT_TRUE(w.save(path)) << w.name;
        // The second way puts JPEG bytes under the .bmp name; loading still works because the
        // content decides.
        EXPECT_FALSE(LoadPicture(path).isNull()) << w.name;
    }
    // Writing to this device fails for lack of space, but not every system has it. If a save had
    // put an ordinary file in its place, isFile would be true.
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_FALSE(SaveImageWhole(Sample(), "/dev/full", "BMP"));
        EXPECT_FALSE(QFileInfo("/dev/full").isFile());
    }
}

TEST(Pictures, TransparentPartsTakeTheBackground)
{
    QImage clear(4, 4, QImage::Format_ARGB32);
    // Qt::transparent is black with no alpha, so a flattening that merely dropped the alpha would
    // give black here and not the background.
    clear.fill(Qt::transparent);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QImage flat = FlattenOnBackground(clear, RGB(255, 0, 255));
    EXPECT_EQ(FromQRgb(flat.pixel(2, 2)), RGB(255, 0, 255));
    EXPECT_EQ(FromQRgb(flat.pixel(0, 0)), RGB(0, 0, 0));
    QTemporaryDir dir;
    const QString path = dir.filePath("t.png");
    ASSERT_TRUE(SavePicture(clear, path));
    const QImage grey = LoadPictureOnBackground(path, RGB(220, 220, 220));
    EXPECT_EQ(FromQRgb(grey.pixel(3, 3)), RGB(220, 220, 220));
    // The size asked for is taken as it is, without keeping the proportions: 4x4 becomes 8x2.
    EXPECT_EQ(LoadPictureOnBackground(path, 0, 8, 2).size(), QSize(8, 2));
}

}  // namespace

namespace {

// One icon file of several pictures, made from the one-picture files Qt's writer makes:
// the header and directory entries are joined and the offsets moved.
QByteArray IconOf(const std::vector<QImage>& pictures)
{
    std::vector<QByteArray> singles;
    for (const QImage& p : pictures) {
        QByteArray one;
        QBuffer buf(&one);
        buf.open(QIODevice::WriteOnly);
        // An empty result stands for a failed write; the caller checks for it before using the
        // bytes.
        if (!p.save(&buf, "ICO"))
            return QByteArray();
        singles.push_back(one);
    }
    const int n = int(singles.size());
    QByteArray head("\0\0\1\0", 4), dirs, data;
    head.append(char(n & 255)).append(char(n >> 8));
    // The first picture's data starts after the 6-byte header and one 16-byte entry per picture,
    // at 38 for two pictures.
    int offset = 6 + 16 * n;
    for (const QByteArray& one : singles) {
        QByteArray entry = one.mid(6, 16);
        const QByteArray body = one.mid(6 + 16);
        // The last four bytes of an entry say where its data starts, low byte first. In a single
        // file that was 22; in the joined one it has to be the running offset, or both entries
        // would point into the directory.
        for (int i = 0; i < 4; ++i)
            entry[12 + i] = char((offset >> (8 * i)) & 255);
        dirs += entry;
        data += body;
        offset += int(body.size());
    }
    return head + dirs + data;
}

TEST(Pictures, IconFilesWithSeveralSizes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("two.ico");
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(qRgba(255, 0, 0, 255));
    large.fill(qRgba(0, 255, 0, 255));
    const QByteArray ico = IconOf({small, large});
    ASSERT_FALSE(ico.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ico);
    f.close();
    // Frames are numbered from 0 in the order of the directory. An index outside 0 to 1 gives a
    // null picture, and a missing file counts as 0 frames.
    EXPECT_EQ(PictureFrameCount(path), 2);
    EXPECT_EQ(LoadPictureFrame(path, 0).size(), QSize(16, 16));
    EXPECT_EQ(LoadPictureFrame(path, 1).size(), QSize(32, 32));
    EXPECT_EQ(FromQRgb(LoadPictureFrame(path, 1).pixel(5, 5)), RGB(0, 255, 0));
    EXPECT_TRUE(LoadPictureFrame(path, 2).isNull());
    EXPECT_TRUE(LoadPictureFrame(path, -1).isNull());
    EXPECT_EQ(PictureFrameCount(dir.filePath("none.ico")), 0);
}

}  // namespace
