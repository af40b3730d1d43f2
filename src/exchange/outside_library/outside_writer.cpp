// The xlsx writer (libxlsxwriter), in a library of its own that the program opens at the
// first write of a workbook.
#include "exchange/outside_rows.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

// The writer keeps control characters as "_xHHHH_" but leaves such a sequence in a text as
// it is, where a reader would take it for an escape: its "_" is escaped as "_x005F_".
QByteArray SheetText(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    QString kept = text;
    kept.replace(escape, QStringLiteral("_x005F_\\1"));
    return kept.toUtf8();
}

// A cell's text written as what it is: a number, a date, a time, both, or a text.
lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text,
                    lxw_format* date, lxw_format* time, lxw_format* both)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,15})?$"));
    if (number.match(text).hasMatch())
        return worksheet_write_number(sheet, row, column, text.toDouble(), nullptr);
    const QDateTime stamp = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (stamp.isValid() || day.isValid() || clock.isValid()) {
        const QDate d = stamp.isValid() ? stamp.date() : day;
        const QTime t = stamp.isValid() ? stamp.time() : clock;
        lxw_datetime v = {d.isValid() ? d.year() : 0,   d.isValid() ? d.month() : 0,
                          d.isValid() ? d.day() : 0,    t.isValid() ? t.hour() : 0,
                          t.isValid() ? t.minute() : 0, t.isValid() ? double(t.second()) : 0.0};
        return worksheet_write_datetime(sheet, row, column, &v,
                                        stamp.isValid() ? both
                                        : day.isValid() ? date
                                                        : time);
    }
    return worksheet_write_string(sheet, row, column, SheetText(text).constData(), nullptr);
}

// The writer's refusal of one cell (a text longer than a cell holds), naming the cell.
QString CellError(const QString& sheet, size_t row, size_t column, lxw_error rc)
{
    char cell[LXW_MAX_CELL_NAME_LENGTH] = {};
    lxw_rowcol_to_cell(cell, lxw_row_t(row), lxw_col_t(column));
    return sheet + QLatin1Char('!') + QString::fromLatin1(cell) + QStringLiteral(": ") +
           QString::fromUtf8(lxw_strerror(rc));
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
        // A cell the writer refuses would be missing from the file: the workbook is not written.
        const auto refused = [&](lxw_error rc, size_t row, size_t column) {
            if (rc == LXW_NO_ERROR)
                return;
            ok = false;
            if (error)
                *error = CellError(values.Name, row, column, rc);
        };
        for (qsizetype c = 0; ok && c < values.Columns.size() && c < LXW_COL_MAX; ++c)
            refused(worksheet_write_string(sheet, 0, lxw_col_t(c), SheetText(values.Columns[c]).constData(),
                                           nullptr),
                    0, size_t(c));
        for (size_t r = 0; ok && r < values.Rows.size() && r + 1 < LXW_ROW_MAX; ++r)
            for (size_t c = 0; ok && c < values.Rows[r].size() && c < LXW_COL_MAX; ++c)
                if (values.Rows[r][c])
                    refused(WriteCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), *values.Rows[r][c], date, time,
                                      both),
                            r + 1, c);
        if (!ok)
            break;
    }
    const lxw_error rc = workbook_close(wb);
    if (ok && rc != LXW_NO_ERROR) {
        ok = false;
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
    }
    return ok;
}
