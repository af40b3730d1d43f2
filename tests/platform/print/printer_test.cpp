/*
 * Drives a printer whose output goes to a PDF file and checks it from two sides: the state it
 * reports while drawing, and what pdfinfo reads from the finished file. The tests on ThePrinter()
 * share one object, so the fixture resets it after each test and the output file is chosen before
 * anything is drawn. The first drawing or a NewPage opens a document, EndDoc closes it and KillDoc
 * drops it. A PDF is therefore read only after EndDoc or after PrintRecordings has returned.
 */
#include "platform/print/printer.h"
#include "platform/draw/recording.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace draw;

namespace {

QString OutDir()
{
    const QString dir = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/platform_draw");
    // mkpath also creates missing parents and succeeds when the directory is already there, so
    // repeated calls do no harm.
    QDir().mkpath(dir);
    return dir;
}

// What pdfinfo says of a file, or empty when the tool is missing.
QString PdfInfo(const QString& path)
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        return QString();
    QProcess p;
    p.start("pdfinfo", {path});
    // The wait is bounded at 20 seconds. If the tool doesn't start there is no output, and the two
    // parsers below turn that into -1 and an empty string.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when there is no page line, which no real count can equal, so an unreadable PDF fails a
// comparison instead of passing as zero pages.
int PdfPages(const QString& info)
{
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Keeps only the two numbers in points: "Page size: 595 x 842 pts (A4)" gives "595 x 842". Without
// a page range pdfinfo reports the first page's size.
QString PdfPageSize(const QString& info)
{
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+ x [\d.]+) pts)").match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

class PrinterTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
    void TearDown() override { ResetPrinterForTests(); }
    // Removes what an earlier run or loop pass left under the name, so existence checks and page
    // counts speak of the current output only.
    QString Path(const char* name)
    {
        const QString p = OutDir() + "/" + name;
        QFile::remove(p);
        return p;
    }
};

TEST_F(PrinterTest, PrintsPagesToAPdfFile)
{
    Printer& prn = ThePrinter();
    const QString path = Path("three_pages.pdf");
    prn.SetOutputFile(path);
    ASSERT_TRUE(prn.Available());
    ASSERT_TRUE(prn.SetPaperSize(vbPRPSA4));
    // The recording lets the test check texts, pages and positions, which pdfinfo doesn't report.
    Recording rec;
    prn.SetRecording(&rec);
    // Choosing the file, paper and recording has opened no document yet, and the page number
    // already reads 1.
    EXPECT_FALSE(prn.Printing());
    EXPECT_EQ(prn.Page(), 1);

    Font big;
    big.name = "DejaVu Sans";
    big.size = 24;
    big.SetBold(true);
    prn.SetFont(big);
    // 1440 twips are one inch, so the heading starts an inch from the left and the top.
    prn.SetCurrentX(1440);
    prn.SetCurrentY(1440);
    prn.Print("Page one heading");
    EXPECT_TRUE(prn.Printing());
    prn.SetDrawWidth(4);
    prn.Line(1440, 2400, prn.ScaleWidth() - 1440, 2400, RGB(200, 0, 0));
    prn.Circle(3000, 5000, 700);
    QImage pic(40, 20, QImage::Format_RGB32);
    pic.fill(QColor(0, 128, 255));
    // The 40 x 20 picture is stretched to 2880 x 1440 twips, two inches by one, which keeps its
    // 2:1 shape.
    prn.PaintPicture(pic, 1440, 7000, 2880, 1440);
    // Drawing through the device context lands on the same page.
    DC& dc = prn.hDC();
    dc.FillRgn(CreateEllipticRgn(1000, 1000, 1400, 1300), CreateSolidBrush(RGB(0, 160, 0)));
    ASSERT_TRUE(prn.NewPage());
    EXPECT_EQ(prn.Page(), 2);
    EXPECT_EQ(prn.CurrentY(), 0);
    prn.Print("Page two");
    ASSERT_TRUE(prn.NewPage());
    // Set after NewPage and before page three has any text. The size checked below is the first
    // page's, so it stays portrait.
    prn.SetOrientation(vbPRORLandscape);
    prn.Print("Page three");
    ASSERT_TRUE(prn.EndDoc());
    EXPECT_FALSE(prn.Printing());
    EXPECT_EQ(prn.Page(), 1);

    const QString info = PdfInfo(path);
    EXPECT_EQ(PdfPages(info), 3) << info.toStdString();
    EXPECT_EQ(PdfPageSize(info), "595 x 842") << info.toStdString();
    // The recording saw each page's texts on its page.
    ASSERT_NE(rec.FindText("Page two"), nullptr);
    // The recording counts pages from 0, while Page() counts from 1.
    EXPECT_EQ(rec.FindText("Page one heading")->page, 0);
    EXPECT_EQ(rec.FindText("Page two")->page, 1);
    EXPECT_EQ(rec.FindText("Page three")->page, 2);
    // Twips become printer pixels at two twips a pixel.
    EXPECT_EQ(rec.FindText("Page two")->rect.topLeft(), QPoint(0, 0));
    // 1440 twips / 2 = 720 pixels in both directions.
    EXPECT_EQ(rec.FindText("Page one heading")->rect.topLeft(), QPoint(720, 720));
    // At 720 dots per inch a point is 10 pixels, so 24 points are 240, and a line height of 1.16
    // makes about 278. The tolerance of 30 leaves room for differing font metrics.
    EXPECT_NEAR(rec.FindText("Page one heading")->rect.height(), 24 * 10 * 1.16, 30);

    // A look at the first page, for a person.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QProcess::execute("pdftoppm",
                          {"-png", "-r", "40", "-f", "1", "-l", "1", path, OutDir() + "/three_pages"});
}

// A point is 20 twips, so A4's 595 x 842 points become 11900 x 16840 twips. Landscape swaps width
// and height but leaves PaperSize() as it was.
TEST_F(PrinterTest, PaperSizeAndOrientation)
{
    struct Case {
        const char* name;
        int paper, orientation;
        QString pdfSize;
        double widthTwips, heightTwips;
    };
    const std::vector<Case> cases = {
        // Qt keeps the standard sizes in whole points.
        {"A4 portrait", vbPRPSA4, vbPRORPortrait, "595 x 842", 11900, 16840},
        {"A4 landscape", vbPRPSA4, vbPRORLandscape, "842 x 595", 16840, 11900},
        {"letter", vbPRPSLetter, vbPRORPortrait, "612 x 792", 12240, 15840},
        {"A5", vbPRPSA5, vbPRORPortrait, "420 x 595", 8400, 11900},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset printer, so no paper or orientation carries over from the
        // case before.
        ResetPrinterForTests();
        Printer& prn = ThePrinter();
        const QString path = Path("paper.pdf");
        prn.SetOutputFile(path);
        ASSERT_TRUE(prn.SetPaperSize(c.paper)) << c.name;
        ASSERT_TRUE(prn.SetOrientation(c.orientation)) << c.name;
        EXPECT_EQ(prn.PaperSize(), c.paper) << c.name;
        EXPECT_EQ(prn.Orientation(), c.orientation) << c.name;
        // Two twips of tolerance are one printer pixel.
        EXPECT_NEAR(prn.Width(), c.widthTwips, 2) << c.name;
        EXPECT_NEAR(prn.Height(), c.heightTwips, 2) << c.name;
        // A file has no unprintable edge.
        EXPECT_NEAR(prn.ScaleWidth(), prn.Width(), 2) << c.name;
        EXPECT_NEAR(prn.ScaleHeight(), prn.Height(), 2) << c.name;
        EXPECT_DOUBLE_EQ(prn.TwipsPerPixelX(), 2.0) << c.name;
        // Something must be drawn, because ending an empty document writes no file for pdfinfo to
        // read.
        prn.Print("x");
        ASSERT_TRUE(prn.EndDoc());
        const QString info = PdfInfo(path);
        EXPECT_EQ(PdfPageSize(info), c.pdfSize) << c.name;
        EXPECT_EQ(PdfPages(info), 1) << c.name;
    }
}

TEST_F(PrinterTest, KillDocAndEmptyDocumentsLeaveNoFile)
{
    Printer& prn = ThePrinter();
    const QString killed = Path("killed.pdf");
    prn.SetOutputFile(killed);
    prn.Print("never printed");
    // Shows that a document really was open, so the missing file below is the work of KillDoc.
    ASSERT_TRUE(prn.Printing());
    EXPECT_TRUE(prn.KillDoc());
    EXPECT_FALSE(prn.Printing());
    EXPECT_FALSE(QFileInfo::exists(killed));

    const QString empty = Path("empty.pdf");
    prn.SetOutputFile(empty);
    // Ending with no document open counts as success, yet creates nothing.
    EXPECT_TRUE(prn.EndDoc());
    EXPECT_FALSE(QFileInfo::exists(empty));
}

// Text can be measured through the printer or its device context before a document exists; only
// drawing opens one.
TEST_F(PrinterTest, MeasuringDoesNotStartADocument)
{
    Printer& prn = ThePrinter();
    const QString path = Path("measured.pdf");
    prn.SetOutputFile(path);
    EXPECT_GT(prn.TextWidth("Some text"), 0);
    EXPECT_GT(prn.TextHeight("Some text"), 0);
    EXPECT_GT(prn.hDC().GetTextExtent("Some text").width(), 0);
    // 1440 twips per inch over 720 pixels per inch gives the two twips per pixel used to compare
    // the physical width with Width().
    EXPECT_EQ(prn.hDC().GetDeviceCaps(LOGPIXELSX), 720);
    // The sheet is known before anything is printed (a file has no unprintable margin).
    EXPECT_NEAR(prn.hDC().GetDeviceCaps(PHYSICALWIDTH), prn.Width() / 2, 1);
    EXPECT_EQ(prn.hDC().GetDeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_FALSE(prn.Printing());
    // Drawing through the context starts it.
    prn.hDC().TextOut(0, 0, "now");
    EXPECT_TRUE(prn.Printing());
    prn.EndDoc();
    // A single page shows that the measuring above added none.
    EXPECT_EQ(PdfPages(PdfInfo(path)), 1);
}

// NewPage opens the document by itself and the untouched page counts: one blank page and one with
// "second" make 2. This differs from EndDoc, which writes nothing when no document is open.
TEST_F(PrinterTest, NewPageBeforeAnyDrawingGivesABlankPage)
{
    Printer& prn = ThePrinter();
    const QString path = Path("blank_first.pdf");
    prn.SetOutputFile(path);
    ASSERT_TRUE(prn.NewPage());
    prn.Print("second");
    prn.EndDoc();
    EXPECT_EQ(PdfPages(PdfInfo(path)), 2);
}

// Each row calls a setter, checks whether it was accepted, then reads the value back. A refused
// value must leave the earlier one standing.
TEST_F(PrinterTest, SettingsRefuseWhatThePrinterCannotTake)
{
    Printer& prn = ThePrinter();
    prn.SetOutputFile(Path("settings.pdf"));
    struct Case {
        const char* name;
        std::function<bool(Printer&)> set;
        bool ok;
        std::function<int(const Printer&)> get;
        int expect;
    };
    // The rows share one printer and run in order, so a refusal expects what stood before it.
    // "copies 0" expects 1 because it comes before "copies 3"; after that row it would have to
    // expect 3.
    const std::vector<Case> cases = {
        {"orientation 3", [](Printer& p) { return p.SetOrientation(3); }, false,
         [](const Printer& p) { return p.Orientation(); }, vbPRORPortrait},
        {"paper 9999", [](Printer& p) { return p.SetPaperSize(9999); }, false,
         [](const Printer& p) { return p.PaperSize(); }, vbPRPSA4},
        {"paper legal", [](Printer& p) { return p.SetPaperSize(vbPRPSLegal); }, true,
         [](const Printer& p) { return p.PaperSize(); }, vbPRPSLegal},
        {"copies 0", [](Printer& p) { return p.SetCopies(0); }, false,
         [](const Printer& p) { return p.Copies(); }, 1},
        {"copies 3", [](Printer& p) { return p.SetCopies(3); }, true,
         [](const Printer& p) { return p.Copies(); }, 3},
        {"duplex 4", [](Printer& p) { return p.SetDuplex(4); }, false,
         [](const Printer& p) { return p.Duplex(); }, vbPRDPSimplex},
        // A PDF file has one side.
        {"duplex vertical", [](Printer& p) { return p.SetDuplex(vbPRDPVertical); }, false,
         [](const Printer& p) { return p.Duplex(); }, vbPRDPSimplex},
        {"simplex", [](Printer& p) { return p.SetDuplex(vbPRDPSimplex); }, true,
         [](const Printer& p) { return p.Duplex(); }, vbPRDPSimplex},
        {"colour 0", [](Printer& p) { return p.SetColorMode(0); }, false,
         [](const Printer& p) { return p.ColorMode(); }, vbPRCMColor},
        {"monochrome", [](Printer& p) { return p.SetColorMode(vbPRCMMonochrome); }, true,
         [](const Printer& p) { return p.ColorMode(); }, vbPRCMMonochrome},
        {"quality -5", [](Printer& p) { return p.SetPrintQuality(-5); }, false,
         [](const Printer& p) { return p.PrintQuality(); }, -4},
        {"quality 300", [](Printer& p) { return p.SetPrintQuality(300); }, true,
         [](const Printer& p) { return p.PrintQuality(); }, 300},
        {"bin 12", [](Printer& p) { return p.SetPaperBin(12); }, false,
         [](const Printer& p) { return p.PaperBin(); }, 7},
        {"bin manual", [](Printer& p) { return p.SetPaperBin(4); }, true,
         [](const Printer& p) { return p.PaperBin(); }, 4},
    };
    // Gives the "paper 9999" row a known size to keep.
    prn.SetPaperSize(vbPRPSA4);
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(prn), c.ok) << c.name;
        EXPECT_EQ(c.get(prn), c.expect) << c.name;
    }
    // An unknown name is refused and the device stays the PDF output.
    EXPECT_FALSE(prn.SetCurrentPrinter("no printer has this name"));
    EXPECT_EQ(prn.DeviceName(), "PDF");
}

// Uses a Printer of its own and no fixture, so it needs no pdfinfo and leaves the shared printer
// alone.
TEST(PrinterWithoutOutput, IsNotAvailableWhenNothingCanPrint)
{
    if (!Printer::PrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    Printer prn;
    EXPECT_FALSE(prn.Available());
    // With nowhere to print, drawing is dropped without opening a document, and NewPage reports
    // failure.
    prn.Print("goes nowhere");
    EXPECT_FALSE(prn.Printing());
    EXPECT_FALSE(prn.NewPage());
}

}  // namespace

namespace {

// Printers of the seam stand for the system's: listed, made current, printing where the
// output file says.
TEST_F(PrinterTest, PrintersOfTheSeamAreListedAndMadeCurrent)
{
    // Both functions are replaced before the Printer is made, so it starts from these names.
    SystemPrinterNames() = [] { return QStringList{"Office 2", "Office"}; };
    SystemDefaultPrinter() = [] { return QStringLiteral("Office"); };
    Printer prn;
    // The default wins over list order: "Office" is second in the list.
    EXPECT_EQ(prn.DeviceName(), "Office");
    EXPECT_TRUE(prn.Available());
    EXPECT_EQ(Printer::PrinterNames(), (QStringList{"Office 2", "Office"}));
    EXPECT_TRUE(prn.SetCurrentPrinter("Office 2"));
    EXPECT_EQ(prn.DeviceName(), "Office 2");
    // Names must match exactly, case included, and a refused name leaves the current printer in
    // place.
    EXPECT_FALSE(prn.SetCurrentPrinter("office 2"));
    EXPECT_FALSE(prn.SetCurrentPrinter(""));
    EXPECT_EQ(prn.DeviceName(), "Office 2");
}

TEST_F(PrinterTest, RecordedPagesArePrintedAsOneJobFromThePrintableCorner)
{
    Printer& prn = ThePrinter();
    const QString path = Path("recordings.pdf");
    prn.SetOutputFile(path);
    ASSERT_TRUE(prn.SetPaperSize(vbPRPSA4));
    // The printable area is the page the layout gets.
    EXPECT_NEAR(prn.Width(), 11900, 2);
    EXPECT_NEAR(prn.Height(), 16840, 2);
    Recording page;
    // The A4 sheet in printer pixels: 11900 / 2 = 5950 and 16840 / 2 = 8420.
    page.SetPageGeometry(QSize(5950, 8420), kPrinterDpi);
    std::vector<int> asked;
    // A null recording doesn't stop the job: page 1 has none, yet the file still gets three pages.
    EXPECT_TRUE(prn.PrintRecordings(3, [&](int i) -> const Recording* {
        asked.push_back(i);
        return i == 1 ? nullptr : &page;
    }));
    // The callback is asked once for each page, in order from 0.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PdfPages(PdfInfo(path)), 3);
    EXPECT_FALSE(prn.Printing());
    // Not while a document is open, and not for no pages.
    prn.Print("open");
    EXPECT_FALSE(prn.PrintRecordings(1, [&](int) { return &page; }));
    // Closes the open document first, so the refusal below comes from the page count of zero
    // alone.
    prn.KillDoc();
    EXPECT_FALSE(prn.PrintRecordings(0, [&](int) { return &page; }));
}

}  // namespace
