/*
 * Tries small helpers for URL escaping, truth texts, files, window flags and icons, error texts
 * and popup places, mostly with tables of input and expected result. File tests work in a
 * QTemporaryDir that is removed when the test ends. There is no fixture, so a test that changes
 * shared state, such as the code page, Globals() or the popup chooser, sets it back itself.
 */
#include "common/system_helpers.h"
#include "common/url_helpers.h"
#include "windows/common/window_helpers.h"
#include "platform/vb/vb_codepage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

namespace {
// The flag decides about the plus sign: with it "+" becomes %2B. The signs "=" and "&" stay, so a
// whole query can be passed, and other characters are escaped as their UTF-8 bytes. The limit is
// counted on the text before escaping: 2048 characters pass, 2049 throw.
TEST(UrlHelpers, Escaping)
{
    struct Case {
        const char* text;
        bool plus;
        const char* result;
    } cases[] = {
        {"a b", false, "a%20b"},
        {"100%", false, "100%25"},
        {"a+b c", true, "a%2Bb%20c"},
        {"x=1&y=2", false, "x=1&y=2"},
        {"<tag>\"#", false, "%3Ctag%3E%22%23"},
        {"\xc3\xa4", false, "%C3%A4"},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncode(QString::fromUtf8(c.text), c.plus), QString::fromUtf8(c.result)) << c.text;
    EXPECT_NO_THROW(URLEncode(QString(2048, QLatin1Char('a')), false));
    // Caught by hand instead of with EXPECT_THROW, because the number and the text of the error
    // are checked too.
    try {
        URLEncode(QString(2049, QLatin1Char('a')), false);
        FAIL() << "no error for a text over 2048 characters";
    } catch (const UrlEncodeError& e) {
        EXPECT_EQ(e.number, 0x8004D700u);
        EXPECT_STREQ(e.what(), "URL parameter too long");
    }
}

// Just the exact spelling "True" reads as true, the one BoolToStr writes. IntToBool turns the -1
// used for true into 1.
TEST(UrlHelpers, TrueAndFalse)
{
    EXPECT_EQ(BoolToStr(true), QStringLiteral("True"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("False"));
    const std::pair<const char*, bool> texts[] = {
        {"True", true}, {"TRUE", false}, {"true", false}, {"1", false}};
    for (const auto& [t, v] : texts)
        EXPECT_EQ(StrToBool(QString::fromLatin1(t)), v) << t;
    EXPECT_EQ(IntToBool(-1), 1);
    EXPECT_EQ(IntToBool(0), 0);
}

// Without the last argument the result depends on the window's state: the same call with false,
// false sets the flag and then removes it. With the last argument true, the flag asked for is set.
// The calls therefore have to stay in this order.
TEST(UrlHelpers, TopMostTogglesAndForces)
{
    QWidget w;
    SetTopMost(&w, true, false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&w, false, false);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&w, false, false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&w, true, true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(UrlHelpers, FileSizeIsRealAndMissingFilesSaySo)
{
    QTemporaryDir tmp;
    const QString big = tmp.path() + QStringLiteral("/big.bin");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 3221225477 is above 2147483647; squeezed into a signed 32-bit number it would come out
    // negative.
    const qint64 size = 3LL * 1024 * 1024 * 1024 + 5;  // over the 32-bit range; a sparse file
    ASSERT_TRUE(f.resize(size));
    f.close();
    EXPECT_EQ(FileSizeOf(big), size);
    EXPECT_TRUE(GetFileInfoRec(big).Exists);

    const FileInfoRec missing = GetFileInfoRec(tmp.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(missing.Exists);
    // -1 sets a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(missing.Size, -1);
    EXPECT_EQ(missing.LastWriteTime, 0);
    EXPECT_EQ(FileSizeOf(tmp.path() + QStringLiteral("/missing")), -1);
    int16_t y, d, m, h, mi, s;
    // The day comes before the month in the parameters. A missing file gives 1 January 1601, the
    // zero point of Windows file times, in line with the LastWriteTime of 0 above.
    GetFileDateTime(tmp.path() + QStringLiteral("/missing"), y, d, m, h, mi, s);
    EXPECT_EQ(y, 1601);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
}

TEST(UrlHelpers, DeletingAFileQuietlySaysWhetherItWentAway)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("a.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("sub")));
    struct Case {
        QString path;
        bool deleted;
    } cases[] = {
        {file, true},
        {file, false},  // already gone
        {tmp.filePath(QStringLiteral("sub")), false},
        {QString(), false},
    };
    // The order matters: the first case removes the file that the second one then finds gone.
    for (const Case& c : cases)
        EXPECT_EQ(DeleteFileQuiet(c.path), c.deleted) << c.path.toStdString();
    EXPECT_TRUE(QFileInfo(tmp.filePath(QStringLiteral("sub"))).isDir()) << "a folder is never removed";
}

TEST(UrlHelpers, WriteTimeInUtcDayBeforeMonth)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/t.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Set while the file is open, and nothing is written afterwards that would move the time
    // again.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC),
                              QFileDevice::FileModificationTime));
    f.close();
    int16_t y, d, m, h, mi, s;
    GetFileDateTime(path, y, d, m, h, mi, s);
    const int16_t got[] = {y, d, m, h, mi, s};
    // Year, day, month: 5 March is chosen so that a swap of day and month would show.
    const int16_t want[] = {2024, 5, 3, 14, 7, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    // Just a lower bound, since the test does not set the creation time.
    EXPECT_GT(GetFileCreationDate(path), 40000.0);
}

TEST(SystemHelpers, CharsetThemeAndErrorTexts)
{
    vb::ResetCodePageState();
    EXPECT_EQ(GetDefaultCharset(), QStringLiteral("ISO-8859-1"));
    // Checked only where the code page can be set; the name then comes back in capitals.
    if (vb::SetAnsiCodePage(QStringLiteral("windows-1251")))
        EXPECT_EQ(GetDefaultCharset(), QStringLiteral("WINDOWS-1251"));
    vb::ResetCodePageState();
    EXPECT_FALSE(IsThemed());
    EXPECT_EQ(ThemedBackColor(), 0x8000000Fu);
    const QString text = LastDllErrorText(ENOENT);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error Number: 2\r\nError Description: ")))
        << text.toStdString();
    // The fixed beginning takes 36 characters, so this asks for a description of at least five.
    EXPECT_GT(text.size(), 40);
}

TEST(SystemHelpers, CopyDataFrameOfTheEmptyText)
{
    const QByteArray frame = CopyDataFrame(9, QByteArray());
    // 12 bytes stand before the text, and the closing zero is sent and counted even when the text
    // is empty.
    ASSERT_EQ(frame.size(), 13);
    EXPECT_EQ(frame[4], 9);
    EXPECT_EQ(frame[8], 1);  // size 1: the closing zero only
    EXPECT_EQ(frame[12], '\0');
}
}  // namespace

#include "startup/globals.h"

namespace {
TEST(SystemHelpers, WindowIconsFromTheProgramFolder)
{
    ResetGlobals();
    // Set after the reset and before InitGlobals, so that AppPath leads to the folder with the
    // icons.
    Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR) + QLatin1Char('/');
    InitGlobals();
    QWidget owner;
    QWidget child(&owner);
    const qint64 ownerIcon = owner.windowIcon().cacheKey();
    SetWindowIcon(&child, QStringLiteral("ML"), false);
    EXPECT_FALSE(child.windowIcon().isNull());
    // The icon holds the file's picture at its own size.
    const QImage file(Globals().AppPath + QStringLiteral("icons/ML.png"));
    ASSERT_FALSE(file.isNull());
    // QImage compares formats as well as pixels, so both sides are brought to the same one first.
    EXPECT_EQ(child.windowIcon().pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(owner.windowIcon().cacheKey(), ownerIcon);  // only the given window
    // With true the owner gets an icon too, although the child was passed.
    SetWindowIcon(&child, QStringLiteral("M"), true);
    EXPECT_FALSE(owner.windowIcon().isNull());
    ResetGlobals();
}
}  // namespace

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QCursor>

namespace {
class PopupForm : public ui::Window {
public:
    PopupForm() : ui::Window(QStringLiteral("PopupForm")) {}
};

// Two numbers are a place in the form's client area in twips: "1500 3000" is 100, 200 in pixels.
// One number, a leading blank or an empty text fall back to the mouse.
TEST(UrlHelpers, PopupMenuAtAPlaceOrAtTheMouse)
{
    PopupForm form;
    form.Move(0, 0, 6000, 6000);
    ui::Menu top(&form, QStringLiteral("mnuPop"), QStringLiteral("Pop"));
    ui::Menu item(&top, QStringLiteral("mnuItem"), QStringLiteral("Item"));
    std::vector<QPoint> at;
    // Takes the place of the shown menu: it notes the point asked for and answers that nothing was
    // chosen, so the test does not wait for a user.
    ui::SetPopupChooser([&](ui::Menu&, const QPoint& p) -> ui::Menu* {
        at.push_back(p);
        return nullptr;
    });
    // The chooser is given screen coordinates, so the client corner is mapped to the screen before
    // the offset is added.
    const QPoint client = form.ClientWidget()->mapToGlobal(QPoint(0, 0));
    struct Case {
        const char* position;
        bool atMouse;
        QPoint pixels;
    } cases[] = {
        {"1500 3000", false, {100, 200}}, {"1500", true, {}}, {" 1500 3000", true, {}}, {"", true, {}}};
    for (const Case& c : cases) {
        at.clear();
        PopupMenuAt(form, top, QString::fromLatin1(c.position));
        ASSERT_EQ(at.size(), 1u) << c.position;
        EXPECT_EQ(at[0], c.atMouse ? QCursor::pos() : client + c.pixels) << c.position;
    }
    // The chooser refers to the local list of points and must go before it does.
    ui::SetPopupChooser(nullptr);
}
}  // namespace

#include <QPainter>

namespace {
TEST(UrlHelpers, DrawIconFromFile)
{
    QTemporaryDir tmp;
    const QString icon = tmp.path() + QStringLiteral("/red.png");
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(icon));
    QImage target(20, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    EXPECT_TRUE(DrawIconFromFile(icon, 0, p, 10, 10));
    // The PNG holds one picture, so index 1 fails. This call and the next aim at 0, 0, where the
    // pixel must still be white at the end.
    EXPECT_FALSE(DrawIconFromFile(icon, 1, p, 0, 0));
    EXPECT_FALSE(DrawIconFromFile(tmp.path() + QStringLiteral("/missing.ico"), 0, p, 0, 0));
    // Painting is finished before the pixels of target are read.
    p.end();
    EXPECT_EQ(target.pixelColor(11, 11), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::white));
}
}  // namespace
