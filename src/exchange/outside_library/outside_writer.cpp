// The xlsx writer (libxlsxwriter), in a library of its own that the program opens at the
// first write of a workbook.
#include "exchange/outside_rows.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

// A cell's text written as what it is: a number, a date, a time, both, or a text.
void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* date,
               lxw_format* time, lxw_format* both)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,15})?$"));
    if (number.match(text).hasMatch()) {
        worksheet_write_number(sheet, row, column, text.toDouble(), nullptr);
        return;
    }
    const QDateTime stamp = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (stamp.isValid() || day.isValid() || clock.isValid()) {
        const QDate d = stamp.isValid() ? stamp.date() : day;
        const QTime t = stamp.isValid() ? stamp.time() : clock;
        lxw_datetime v = {d.isValid() ? d.year() : 0,   d.isValid() ? d.month() : 0,
                          d.isValid() ? d.day() : 0,    t.isValid() ? t.hour() : 0,
                          t.isValid() ? t.minute() : 0, t.isValid() ? double(t.second()) : 0.0};
        worksheet_write_datetime(sheet, row, column, &v,
                                 stamp.isValid() ? both
                                 : day.isValid() ? date
                                                 : time);
        return;
    }
    worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool
ZymWriteXlsx(const QString& path, const std::vector<OutsideSheetValues>& sheets, QString* error)
{
    lxw_workbook_options options = {LXW_TRUE, nullptr, LXW_FALSE};
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!wb) {
        if (error)
            *error = QStringLiteral("libxlsxwriter");
        return false;
    }
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "hh:mm:ss");
    lxw_format* both = workbook_add_format(wb);
    format_set_num_format(both, "yyyy-mm-dd hh:mm:ss");
    bool ok = true;
    for (const OutsideSheetValues& values : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, values.Name.toUtf8().constData());
        if (!sheet) {
            ok = false;
            if (error)
                *error = QStringLiteral("libxlsxwriter sheet ") + values.Name;
            break;
        }
        for (qsizetype c = 0; c < values.Columns.size() && c < LXW_COL_MAX; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), values.Columns[c].toUtf8().constData(), nullptr);
        for (size_t r = 0; r < values.Rows.size() && r + 1 < LXW_ROW_MAX; ++r)
            for (size_t c = 0; c < values.Rows[r].size() && c < LXW_COL_MAX; ++c)
                if (values.Rows[r][c])
                    WriteCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), *values.Rows[r][c], date, time, both);
    }
    const lxw_error rc = workbook_close(wb);
    if (ok && rc != LXW_NO_ERROR) {
        ok = false;
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
    }
    return ok;
}
