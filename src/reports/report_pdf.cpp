/*
 * Writes a range of report pages to a PDF file, replacing the target only when the whole document
 * succeeded. Pages are recorded, painted and let go one by one, in order, through a QSaveFile; a
 * failure to open, paint or commit ends in one message and false.
 */
#include "reports/report_pdf.h"

#include "platform/draw/dc.h"
#include "platform/draw/paper.h"
#include "platform/draw/recording.h"
#include "reports/report_pages.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/vb/vb_fs.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

QPageSize PaperOf(int paperSize)
{
    // Codes without a known paper size fall back to A4.
    return QPageSize(draw::PaperSizeOfCode(paperSize).value_or(QPageSize::A4));
}

bool CannotWrite(const QString& path)
{
    QString text = GetText(523, 0);
    text.replace(QStringLiteral("[*]"), path);
    ShowMessage(text, kMsgExclamation, QString());
    return false;
}

}  // namespace

QSizeF PaperTwips(int paperSize, int orientation)
{
    const QSizeF points = PaperOf(paperSize).size(QPageSize::Point);
    // A point is 20 twips: A4, 595 × 842 points, gives 11900 × 16840, swapped for orientation 2.
    const QSizeF twips(points.width() * 20.0, points.height() * 20.0);
    return orientation == 2 ? twips.transposed() : twips;
}

bool WriteReportPdf(ReportPages& pages, int32_t first, int32_t last, const QString& path)
{
    first = std::max<int32_t>(first, 0);
    last = std::min<int32_t>(last, pages.PageCount() - 1);
    // An empty range, such as any range of a report without pages, returns false with no message.
    if (first > last)
        return false;
    // Only a file is replaced: a device or a folder of that name stays as it is.
    if (!vb::SaveTargetUsable(path))
        return CannotWrite(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWrite(path);
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(pages.Title);
        pdf.setCreator(QStringLiteral("zym"));
        pdf.setResolution(int(draw::kPrinterDpi));
        pdf.setPageLayout(draw::PaperLayout(pages.PaperSize, pages.Orientation));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return CannotWrite(path);
        }
        for (int32_t p = first; p <= last; ++p) {
            // The writer starts on its first page, so only later pages ask for a new one.
            if (p > first && !pdf.newPage()) {
                painter.end();
                file.cancelWriting();
                return CannotWrite(path);
            }
            const draw::Recording& page = pages.PageToPaint(p);
            // A recording with no resolution leaves its page blank and never reaches the division.
            if (page.Dpi() > 0)
                draw::PaintRecording(painter, page, 0, pdf.resolution() / page.Dpi());
            // Must follow the painting, since it destroys the recording that page refers to.
            pages.Done(p);
        }
        if (!painter.end()) {
            file.cancelWriting();
            return CannotWrite(path);
        }
    }
    // The commit waits until painter and writer are gone, so nothing more is written to the file.
    if (!vb::CommitWhole(file))
        return CannotWrite(path);
    return true;
}
