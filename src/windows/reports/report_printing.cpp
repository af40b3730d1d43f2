/*
 * Clamps the range to the pages that exist, then lets the printer pull them one by one through a
 * callback that drops the page before as it hands out the next.
 */
#include "windows/reports/report_printing.h"

#include "platform/draw/recording.h"
#include "platform/print/printer.h"
#include "reports/report_pages.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>

bool PrintReportPages(draw::Printer& printer, ReportPages& pages, int32_t first, int32_t last)
{
    first = std::max<int32_t>(first, 0);
    last = std::min<int32_t>(last, pages.PageCount() - 1);
    if (first > last)
        return false;
    if (!(printer.Width() > 0 && printer.Height() > 0)) {
        QString text = GetText(2702, 0);
        text.replace(QStringLiteral("[*]"), printer.DeviceName());
        ShowMessage(text, kMsgExclamation, QString());
        return false;
    }
    int32_t painted = -1;
    const bool printed = printer.PrintRecordings(last - first + 1, [&](int i) -> const draw::Recording* {
        // The printer still needs a recording after the callback returns, so each page goes at the
        // next call.
        if (painted >= 0)
            pages.Drop(painted);
        painted = first + i;
        return &pages.PageToPaint(painted);
    });
    if (painted >= 0)
        pages.Drop(painted);
    return printed;
}
