// Recorded report pages: recorded once in order, a few held, written into PDF files whole or
// not at all; the progress display's pace.
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "support/kept_messages.h"
#include "support/pdf_info.h"
#include "support/qt_printers.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

class ReportPagesTest : public KeptMessagesTest {
protected:
    // count pages, each with its number written at (1440, 1440 + 100 × p).
    ReportPages Numbered(int32_t count, double width = 11900, double height = 16840)
    {
        return ReportPages(count, width, height, [this](ReportSurface& page, int32_t p) {
            drawn_.push_back(p);
            page.SetCurrentX(1440);
            page.SetCurrentY(1440 + 100 * p);
            page.Print(QStringLiteral("Page %1").arg(p + 1));
        });
    }
    // The page painted as the preview paints it, a tenth of its size.
    static QImage Picture(const draw::Recording& rec)
    {
        QImage image(600, 860, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw::PaintRecording(painter, rec, 0, 0.1);
        painter.end();
        return image;
    }
    std::vector<int32_t> drawn_;
};

TEST_F(ReportPagesTest, PagesAreRecordedInOrderOnceAndAFewAreHeld)
{
    ReportPages pages = Numbered(40);
    // Asking for page 3 first records pages 0 to 2 before it.
    const draw::Recording& third = pages.Page(3);
    EXPECT_EQ(drawn_, (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_NE(third.FindText("Page 4"), nullptr);
    EXPECT_EQ(third.PageSize(), QSize(5950, 8420));
    EXPECT_EQ(third.Dpi(), 720);
    // A held page is not drawn again.
    pages.Page(1);
    EXPECT_EQ(drawn_.size(), 4u);
    // Walking all pages holds at most 16.
    for (int32_t p = 0; p < 40; ++p)
        pages.Page(p);
    EXPECT_EQ(pages.HeldPages(), ReportPages::kCachedPages);
    EXPECT_EQ(drawn_.size(), 40u);
    // A page that left comes back recorded the same.
    const QString first = pages.Page(30).Dump();
    pages.Drop(30);
    drawn_.clear();
    EXPECT_EQ(pages.Page(30).Dump(), first);
    EXPECT_EQ(drawn_, (std::vector<int32_t>{30}));
    pages.Page(0);
    EXPECT_EQ(drawn_, (std::vector<int32_t>{30, 0}));
    // Pages outside the report are empty and never drawn.
    EXPECT_TRUE(pages.Page(40).Items().empty());
    EXPECT_TRUE(pages.Page(-1).Items().empty());
    EXPECT_EQ(drawn_.size(), 2u);
}

// A page painted (shown in a preview, written to PDF, printed) keeps its texts shaped; only
// the last one does, so that a user paging through a long report does not pile up a page's
// layouts for every page held.
TEST_F(ReportPagesTest, OnlyThePageShownLastKeepsItsShaping)
{
    ReportPages pages = Numbered(5);
    const auto shaped = [&](int32_t p) {
        const draw::Recording& rec = pages.Page(p);
        const draw::Primitive* t = rec.FindText(QStringLiteral("Page %1").arg(p + 1));
        return t && rec.Shaped(*t) != nullptr;
    };
    pages.PageToPaint(0);
    EXPECT_TRUE(shaped(0));
    // The pages before the one shown are recorded plain on the way.
    pages.PageToPaint(3);
    EXPECT_EQ(drawn_, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(shaped(3));
    for (int32_t p : {0, 1, 2})
        EXPECT_FALSE(shaped(p)) << p;
    // A page held is not recorded again to be shown; one recorded plain stays as it is.
    pages.PageToPaint(1);
    EXPECT_EQ(drawn_.size(), 4u);
    EXPECT_FALSE(shaped(1));
    EXPECT_TRUE(shaped(3));
    // Recorded plain again, the shown page's list is the same.
    const QString shown = pages.Page(3).Dump();
    pages.Drop(3);
    EXPECT_EQ(pages.Page(3).Dump(), shown);
    EXPECT_FALSE(shaped(3));
}

// Pages painted in turn (a PDF file, a print job) shape their texts in the layouts the page
// before let go: each page still shows its own texts in its own fonts, as a page recorded
// afresh and painted without kept shaping shows them, also where a text stands twice (its
// layout held twice) and where a text is longer or in another font than the one its layout
// held before.
TEST_F(ReportPagesTest, PagesPaintedInTurnShowTheirOwnTextsInLayoutsTheyTakeOver)
{
    struct Line {
        QString text;
        int size;
        bool bold;
    };
    const auto linesOf = [](int32_t p) {
        std::vector<Line> lines = {
            {QStringLiteral("Page %1").arg(p + 1), 10, false},
            {QStringLiteral("Twice on page %1").arg(p + 1), 12, p % 2 == 1},
            {QStringLiteral("Twice on page %1").arg(p + 1), 12, p % 2 == 1},
            {QString(size_t(p) * 12 + 1, QLatin1Char('W')), 8 + 4 * p, p == 2},
            {QStringLiteral("Zürich € %1").arg(1000 - p), 20 - 3 * p, p != 1},
        };
        if (p == 1)
            lines.push_back({QStringLiteral("only on the second page"), 9, false});
        return lines;
    };
    const auto draw = [&](ReportSurface& page, int32_t p) {
        double y = 1440;
        for (const Line& l : linesOf(p)) {
            draw::Font f;
            f.name = QStringLiteral("Liberation Sans");
            f.size = l.size;
            f.SetBold(l.bold);
            page.SetFont(f);
            page.SetCurrentX(1440);
            page.SetCurrentY(y);
            page.Print(l.text);
            y += 600;
        }
    };
    const auto picture = &ReportPagesTest::Picture;
    constexpr int32_t kPages = 4;
    ReportPages painted(kPages, 11900, 16840, draw);
    ReportPages fresh(kPages, 11900, 16840, draw);
    std::vector<const QTextLayout*> before;
    for (int32_t p = 0; p < kPages; ++p) {
        const draw::Recording& rec = painted.PageToPaint(p);
        std::vector<const QTextLayout*> layouts;
        for (const draw::Primitive* t : rec.OfKind(draw::Prim::Text)) {
            ASSERT_NE(rec.Shaped(*t), nullptr) << p << " " << rec.Text(*t).toStdString();
            layouts.push_back(rec.Shaped(*t));
        }
        if (p > 0)
            EXPECT_NE(std::find(before.begin(), before.end(), layouts.front()), before.end())
                << "page " << p << " took over no layout of the page before";
        const QImage own = picture(fresh.Page(p));
        EXPECT_EQ(picture(rec), own) << "page " << p;
        QImage blank(own.size(), own.format());
        blank.fill(Qt::white);
        EXPECT_NE(own, blank) << "page " << p;
        before = layouts;
        painted.Done(p);
        fresh.Drop(p);
    }
}
// Pages made again (another style chosen, changed fields) shape their texts in the layouts
// of the pages they replace: each shows its own texts, as pages recorded afresh show them,
// and the pages replaced, asked again, still show theirs.
TEST_F(ReportPagesTest, PagesMadeAgainShowTheirOwnTextsInTheLayoutsOfThoseTheyReplace)
{
    const auto drawing = [](const QString& prefix, int size) {
        return [prefix, size](ReportSurface& page, int32_t p) {
            for (int line = 0; line < 6; ++line) {
                draw::Font f;
                f.name = QStringLiteral("Liberation Sans");
                f.size = size + line;
                f.SetBold(line % 2 == 1);
                page.SetFont(f);
                page.SetCurrentX(1440);
                page.SetCurrentY(1440 + 700 * line);
                page.Print(QStringLiteral("%1 %2 line %3").arg(prefix).arg(p + 1).arg(line));
            }
        };
    };
    const auto layoutsOf = [](const draw::Recording& rec) {
        std::vector<const QTextLayout*> layouts;
        for (const draw::Primitive* t : rec.OfKind(draw::Prim::Text))
            layouts.push_back(rec.Shaped(*t));
        return layouts;
    };
    ReportPages before(3, 11900, 16840, drawing(QStringLiteral("Members list, page"), 10));
    // Two pages held: one painted last (shaped), one plain before it.
    before.PageToPaint(1);
    const std::vector<const QTextLayout*> given = layoutsOf(before.Page(1));
    const QImage beforeFresh =
        Picture(ReportPages(3, 11900, 16840, drawing(QStringLiteral("Members list, page"), 10)).Page(1));
    ReportPages after(3, 11900, 16840, drawing(QStringLiteral("Wide"), 14));
    after.TakeSpareLayouts(after);
    after.TakeSpareLayouts(before);
    for (int32_t p : {0, 2}) {
        const draw::Recording& rec = after.PageToPaint(p);
        const std::vector<const QTextLayout*> layouts = layoutsOf(rec);
        ASSERT_EQ(layouts.size(), 6u) << p;
        for (const QTextLayout* l : layouts)
            ASSERT_NE(l, nullptr) << p;
        if (p == 0)
            EXPECT_NE(std::find(given.begin(), given.end(), layouts.front()), given.end())
                << "no layout of the pages replaced was taken over";
        ReportPages fresh(3, 11900, 16840, drawing(QStringLiteral("Wide"), 14));
        EXPECT_EQ(Picture(rec), Picture(fresh.Page(p))) << p;
        EXPECT_EQ(rec.Texts(), fresh.Page(p).Texts()) << p;
    }
    // The pages given up are still there, shaped anew where painted.
    EXPECT_EQ(Picture(before.Page(1)), beforeFresh);
    EXPECT_EQ(Picture(before.PageToPaint(1)), beforeFresh);
}

class ReportPdfTest : public ReportPagesTest {
protected:
    void SetUp() override
    {
        ReportPagesTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
};

TEST_F(ReportPdfTest, PagesGoOnTheStylesPaperWithItsTitle)
{
    struct Case {
        const char* name;
        int paper, orientation;
        int32_t first, last;
        const char* size;
        int pages;
    };
    const std::vector<Case> cases = {
        {"A4", 9, 1, 0, 4, "595 x 842 pts (A4)", 5},
        {"A4 landscape", 9, 2, 0, 0, "842 x 595 pts (A4)", 1},
        {"letter, pages 2 to 3", 1, 1, 1, 2, "612 x 792 pts (letter)", 2},
        {"no sheet for the code", 9999, 1, 3, 99, "595 x 842 pts (A4)", 2},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QSizeF paper = PaperTwips(c.paper, c.orientation);
        ReportPages pages = Numbered(5, paper.width(), paper.height());
        pages.PaperSize = c.paper;
        pages.Orientation = c.orientation;
        pages.Title = QStringLiteral("Orders by group");
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(c.name));
        ASSERT_TRUE(WriteReportPdf(pages, c.first, c.last, path)) << c.name;
        const QString info = PdfInfo(path);
        EXPECT_EQ(PdfInfoField(info, "Pages").toInt(), c.pages) << c.name;
        EXPECT_EQ(PdfInfoField(info, "Page size"), QLatin1String(c.size)) << c.name;
        EXPECT_EQ(PdfInfoField(info, "Title"), "Orders by group") << c.name;
        // Written pages are not held; the pages before them were recorded first.
        EXPECT_EQ(pages.HeldPages(), c.first) << c.name;
    }
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(ReportPdfTest, APageLooksAsRecorded)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    ReportPages pages(1, 11900, 16840, [](ReportSurface& page, int32_t) {
        page.Line(1440, 1440, 5760, 2880, 0, draw::LineKind::BoxFilled);
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box.pdf"));
    ASSERT_TRUE(WriteReportPdf(pages, 0, 0, path));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), path,
                                 dir.filePath(QStringLiteral("box"))}),
              0);
    const QImage png(dir.filePath(QStringLiteral("box-1.png")));
    ASSERT_EQ(png.size(), QSize(595, 842));
    // The box runs from 72 to 288 points across and 72 to 144 down.
    EXPECT_EQ(qGray(png.pixel(180, 108)), 0);
    EXPECT_EQ(qGray(png.pixel(60, 108)), 255);
    EXPECT_EQ(qGray(png.pixel(180, 160)), 255);
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    QTemporaryDir dir;
    ReportPages pages = Numbered(3);
    // A folder that is not there.
    const QString missing = dir.filePath(QStringLiteral("no such folder/report.pdf"));
    EXPECT_FALSE(WriteReportPdf(pages, 0, 2, missing));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ReportPdfTest, AFullDiskLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    ReportPages pages = Numbered(40);
    // A good file already there stays as it was.
    const QString path = dir.filePath(QStringLiteral("full.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("good");
    }
    // The file may not grow past 4 KB: its writes fail as on a full disk.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = WriteReportPdf(pages, 0, 39, path);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.pdf")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "good");
}

// A report of one page is held back whole until the end: the disk being full shows only
// then, and the report is not taken for written.
TEST_F(ReportPdfTest, AShortReportOnAFullDiskIsNotTakenForWritten)
{
    QTemporaryDir dir;
    ReportPages pages = Numbered(1);
    const QString path = dir.filePath(QStringLiteral("short.pdf"));
    bool wrote = true;
    {
        testfiles::FullDisk full;
        wrote = WriteReportPdf(pages, 0, 0, path);
    }
    EXPECT_FALSE(wrote);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ReportPdfTest, OnlyAFileIsReplaced)
{
    QTemporaryDir dir;
    ReportPages pages = Numbered(2);
    // A folder of that name stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("report.pdf")));
    EXPECT_FALSE(WriteReportPdf(pages, 0, 1, dir.filePath(QStringLiteral("report.pdf"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("report.pdf"))).isDir());
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(ReportPdfTest, ARangeWithoutPagesWritesNothing)
{
    QTemporaryDir dir;
    ReportPages none = Numbered(0);
    const QString path = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_FALSE(WriteReportPdf(none, 0, -1, path));
    ReportPages three = Numbered(3);
    EXPECT_FALSE(WriteReportPdf(three, 2, 1, path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST(ReportProgress, UpdatesComeEveryFourTenthsOfASecondButOpeningAndClosingAlways)
{
    ResetAllModuleState();
    ASSERT_TRUE(LoadEnglishTexts());
    int64_t now = 10000;
    ReportPagesCalls().MonotonicMs = [&] { return now; };
    QStringList shown;
    StartupCalls().ShowProgress = [&](const QString& value, const QString& text, bool) {
        shown << value + QStringLiteral(" ") + text;
    };
    const QString caption = QStringLiteral(" ") + GetText(2701, 0);
    ShowReportProgress(0);
    now += 100;
    ShowReportProgress(50);  // too soon
    now += 100;
    ShowReportProgress(50);
    now += 250;
    ShowReportProgress(60);
    ShowReportProgress(200);  // closes at once
    now += 10;
    ShowReportProgress(100);  // already closed
    ShowReportProgress(10);   // opens again at once
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0") + caption, QStringLiteral("60") + caption,
                                  QStringLiteral("200 "), QStringLiteral("10") + caption}));
    // While the print dialog is shown, it takes the updates.
    std::vector<int32_t> panel;
    ReportPagesCalls().ShowPrintProgress = [&](int32_t p) {
        panel.push_back(p);
        return true;
    };
    shown.clear();
    now += 1000;
    ShowReportProgress(99);
    ShowReportProgress(200);
    EXPECT_EQ(panel, (std::vector<int32_t>{99, 200}));
    EXPECT_TRUE(shown.isEmpty());
    ResetAllModuleState();
}

}  // namespace
