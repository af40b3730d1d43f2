// Pictures of stored files on report pages: fitted, centred, smooth, decoded once, and
// nothing at all when the picture cannot be had.
#include "common/param_string.h"
#include "session/database_fixture.h"
#include "engine/records/stored_files.h"
#include "platform/draw/recording.h"
#include "reports/pictures.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"
#include "startup/text_services.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <cmath>
#include <memory>

namespace {

using draw::Prim;

// Pixels are taken to the nearest whole number, halves to the even one.
int Even(double v)
{
    return int(std::nearbyint(v));
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class ReportPictures : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        NewDatabase();
    }

    // A stored picture of w × h pixels; its description.
    QString Stored(int w, int h, const QString& name = QStringLiteral("pic.png"))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(qRgb(30, 120, 200));
        const QString path = Path(name);
        EXPECT_TRUE(img.save(path));
        return StoredBytes(path);
    }
    QString StoredBytes(const QString& path)
    {
        int32_t id = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, id, false));
        return SetFileRecordInfo(path, id);
    }
    QString StoredRaw(const QByteArray& bytes, const QString& name)
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        return StoredBytes(Path(name));
    }
    PageCanvas& Paper()
    {
        page_ = std::make_unique<PageCanvas>(&rec_, 12000, 16000, true);
        return *page_;
    }
    std::vector<const draw::Primitive*> Pictures() const { return rec_.OfKind(Prim::Picture); }

    draw::Recording rec_;
    std::unique_ptr<PageCanvas> page_;
};

TEST_F(ReportPictures, APictureFitsItsBoxCentredAndUnstretched)
{
    struct Case {
        int w, h;       // pixels of the picture
        double bw, bh;  // the box, twips
        QRect drawn;    // twips from the box's corner
    };
    const Case cases[] = {
        {200, 100, 1000, 1000, QRect(0, 250, 1000, 500)},
        {100, 200, 1000, 1000, QRect(250, 0, 500, 1000)},
        // Never below 50 twips, overhanging a narrow box.
        {100, 100, 30, 1000, QRect(-10, 475, 50, 50)},
        // Never enlarged beyond the box: a small picture fills one side.
        {10, 10, 1000, 600, QRect(200, 0, 600, 600)},
    };
    for (const Case& c : cases) {
        rec_.Clear();
        const QString file = Stored(c.w, c.h, QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h));
        ASSERT_TRUE(DrawElementPicture(Paper(), 2000, 3000, c.bw, c.bh, file));
        ASSERT_EQ(Pictures().size(), 1u);
        const draw::Primitive& p = *Pictures()[0];
        // Half a pixel on, in pixels of 2 twips.
        const QRect want(Even((2000 + c.drawn.x() + 1) / 2.0), Even((3000 + c.drawn.y() + 1) / 2.0),
                         Even(c.drawn.width() / 2.0), Even(c.drawn.height() / 2.0));
        EXPECT_EQ(p.rect, want) << c.w << "x" << c.h << " in " << c.bw << "x" << c.bh;
        EXPECT_TRUE(p.flags & draw::kPrimSmooth);
        EXPECT_EQ(rec_.Picture(p).source, QRect(0, 0, c.w, c.h));
    }
}

TEST_F(ReportPictures, APictureIsDecodedOnceForEveryPage)
{
    const QString file = Stored(64, 48);
    PageCanvas& page = Paper();
    DrawElementPicture(page, 0, 0, 1000, 1000, file);
    rec_.NextPage();
    DrawElementPicture(page, 0, 0, 1000, 1000, file);
    ASSERT_EQ(Pictures().size(), 2u);
    EXPECT_EQ(rec_.Picture(*Pictures()[0]).image.cacheKey(), rec_.Picture(*Pictures()[1]).image.cacheKey());
    EXPECT_EQ(Pictures()[1]->page, 1);
}

TEST_F(ReportPictures, NothingIsDrawnWithoutAPicture)
{
    const QString good = Stored(64, 48);
    // A tiny PNG head that claims a picture far over the decoder's limit.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // Width and height 40960 in the header chunk, with its checksum made good again.
    for (int at : {16, 20}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = char(0xA0);
        png[at + 3] = 0;
    }
    const quint32 crc = Crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    EXPECT_TRUE(DecodeStoredPicture(png).isNull());
    struct Case {
        const char* name;
        QString file;
        double h;
    };
    const Case cases[] = {
        {"not a picture", StoredRaw("just some text", QStringLiteral("text.png")), 1000},
        {"over the decoder's limit", StoredRaw(png, QStringLiteral("huge.png")), 1000},
        {"a box of height 0", good, 0},
        {"no stored file", QStringLiteral("nothing"), 1000},
    };
    for (const Case& c : cases) {
        rec_.Clear();
        PageCanvas& page = Paper();
        // The picture drawn before is never drawn again in its place.
        ASSERT_TRUE(DrawElementPicture(page, 0, 0, 1000, 1000, good));
        EXPECT_FALSE(DrawElementPicture(page, 0, 2000, 1000, c.h, c.file)) << c.name;
        EXPECT_EQ(Pictures().size(), 1u) << c.name;
        // As a value built for a table cell it takes no room either.
        const QString value = QStringLiteral("{IMAGE}") + EncodeText(c.file);
        EXPECT_EQ(DrawTextElement(page, QString(), 0, 2000, 1000, c.h, value, 0, 0, false, true), TextSize())
            << c.name;
        EXPECT_EQ(ReportText().LastTextSize.Height, 0) << c.name;
        EXPECT_EQ(Pictures().size(), 1u) << c.name;
    }
}

TEST_F(ReportPictures, AnImageValueBuiltByTheCallerIsAPicture)
{
    const QString value = QStringLiteral("{IMAGE}") + EncodeText(Stored(100, 100));
    QString pars;
    SetPar(pars, QStringLiteral("vary"), QStringLiteral("1"));
    PageCanvas& page = Paper();
    // Growing downwards, a picture is drawn square.
    EXPECT_EQ(DrawTextElement(page, pars, 0, 0, 2000, 900, value, 0, 0, false, true), (TextSize{2000, 2000}));
    EXPECT_EQ(ReportText().LastTextSize.Height, 2000);
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0]->rect.size(), QSize(1000, 1000));
    EXPECT_TRUE(rec_.Texts().isEmpty());
    // Measuring only draws nothing.
    rec_.Clear();
    EXPECT_EQ(DrawTextElement(page, QString(), 0, 0, 2000, 900, value, 0, 0, true, true),
              (TextSize{2000, 900}));
    EXPECT_TRUE(rec_.Items().empty());
    // The same value from a record is its text.
    DrawTextElement(page, QString(), 0, 0, 20000, 900, value, 0, 0, false, false);
    EXPECT_EQ(rec_.Texts(), QStringList({value}));
}

}  // namespace
