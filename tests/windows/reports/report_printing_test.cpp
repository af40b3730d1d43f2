// Recorded report pages on the printer: into a PDF file through the printer object, and a
// real print queue when this machine has one.
#include "platform/draw/recording.h"
#include "platform/print/printer.h"
#include "platform/vb/module_reset.h"
#include "reports/report_pages.h"
#include "windows/reports/report_printing.h"
#include "startup/message_box.h"
#include "support/kept_messages.h"
#include "support/pdf_info.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportPrintingTest : public KeptMessagesTest {
protected:
    static ReportPages Numbered(int32_t count, const draw::Printer& printer)
    {
        return ReportPages(count, printer.Width(), printer.Height(), [](ReportSurface& page, int32_t p) {
            page.SetCurrentX(1440);
            page.SetCurrentY(1440);
            page.Print(QStringLiteral("Page %1").arg(p + 1));
        });
    }
};

TEST_F(ReportPrintingTest, PagesArePrintedInOrderAndNotKept)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QTemporaryDir dir;
    draw::Printer& printer = draw::ThePrinter();
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    printer.SetOutputFile(path);
    ASSERT_TRUE(printer.SetPaperSize(draw::vbPRPSA4));
    ReportPages pages = Numbered(30, printer);
    ASSERT_TRUE(PrintReportPages(printer, pages, 2, 25));
    EXPECT_EQ(PdfPages(path), 24);
    // Printed pages are not held; the two before them were recorded first.
    EXPECT_EQ(pages.HeldPages(), 2);
    EXPECT_FALSE(printer.Printing());
    // Asking beyond the report prints what there is.
    ASSERT_TRUE(PrintReportPages(printer, pages, 28, 40));
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(ReportPrintingTest, APrinterThatCannotPrintPrintsNothing)
{
    draw::SystemPrinterNames() = [] { return QStringList(); };
    draw::SystemDefaultPrinter() = [] { return QString(); };
    draw::Printer printer;
    ReportPages pages = Numbered(3, printer);
    EXPECT_FALSE(PrintReportPages(printer, pages, 0, 2));
    EXPECT_FALSE(printer.Printing());
    // No page in the range: nothing asked of the printer.
    EXPECT_FALSE(PrintReportPages(printer, pages, 3, 2));
}

// A real print queue, only where the machine lists one (a CUPS-PDF queue will do).
TEST_F(ReportPrintingTest, AQueueOfTheSystemTakesTheJob)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty() ||
        draw::Printer::PrinterNames().isEmpty())
        GTEST_SKIP() << "no print queue on this machine";
    draw::Printer& printer = draw::ThePrinter();
    ASSERT_TRUE(printer.SetCurrentPrinter(draw::Printer::PrinterNames().first()));
    ReportPages pages = Numbered(2, printer);
    EXPECT_TRUE(PrintReportPages(printer, pages, 0, 1));
}

}  // namespace
