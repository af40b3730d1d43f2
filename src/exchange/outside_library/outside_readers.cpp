// The readers of old spreadsheets (freexl) and Access files (mdbtools). They run in a child
// process of the program (outside_reader_main.cpp), since a damaged file can make either
// library fault; both open paths only and read forward, one sheet or table at a time.
#include "exchange/outside_library/outside_readers.h"

#include <freexl.h>
#include <mdbtools.h>

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A number in the C locale, whole numbers without a point.
QString NumberText(double v)
{
    // The bound keeps the cast within qint64 and the whole number exact: 3.0 gives "3", while 2.5
    // fails the floor test and gives "2.5" below. NaN and infinities must not reach the cast,
    // whose result would be undefined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// One freexl handle serves the whole workbook. The active sheet, its size and row_ are shared
// state, so opening another sheet ends the reading of the one before.
class XlsReader final : public OutsideRowReader {
public:
    ~XlsReader() override
    {
        if (handle_)
            freexl_close(handle_);
    }

    bool Open(const QString& path, QString& error)
    {
        path_ = path;
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        unsigned int count = 0;
        if (rc != FREEXL_OK || freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
            error = QStringLiteral("freexl %1").arg(rc);
            return false;
        }
        // Sheet numbers are unsigned short in freexl, so the cap keeps the cast below from
        // wrapping round to an earlier sheet.
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* name = nullptr;
            // A sheet without a readable name still takes its place in the list, because OpenSheet
            // uses the position in names_ as freexl's own sheet number.
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK ||
                !name)
                names_ << QStringLiteral("Sheet%1").arg(i + 1);
            else
                names_ << QString::fromUtf8(name);
        }
        return true;
    }

    QStringList SheetNames() override { return names_; }

    // Selects the sheet, then takes its first row as column names, so NextRow starts at the
    // second. A sheet with no rows opens without error and yields none.
    bool OpenSheet(int i, QStringList& names, QStringList& types, QString& error) override
    {
        names.clear();
        types.clear();
        if (i < 0 || i >= names_.size() ||
            freexl_select_active_worksheet(handle_, static_cast<unsigned short>(i)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows_, &columns_) != FREEXL_OK) {
            error = QStringLiteral("freexl sheet %1").arg(i);
            return false;
        }
        row_ = 0;
        std::vector<std::optional<QString>> header;
        if (rows_ > 0 && !Read(0, header, error))
            return false;
        // Steps past the header row; with no rows it stays at 0, which NextRow sees as the end.
        row_ = rows_ > 0 ? 1 : 0;
        for (unsigned short c = 0; c < columns_; ++c) {
            QString n = header.size() > c ? header[c].value_or(QString()).trimmed() : QString();
            // A blank name, or one already used in any letter case, gives way to its column
            // number: "Name", "", "name" become "Name", "Field2", "Field3".
            if (n.isEmpty() || names.contains(n, Qt::CaseInsensitive))
                n = QStringLiteral("Field%1").arg(c + 1);
            names << n;
            types << QStringLiteral("text");
        }
        return true;
    }

    // False means two things: at the end error is left untouched, and on a failed cell Read fills
    // it. The caller must therefore pass in an empty error to tell them apart.
    bool NextRow(std::vector<std::optional<QString>>& cells, QString& error) override
    {
        if (row_ >= rows_)
            return false;
        return Read(row_++, cells, error);
    }

private:
    bool Read(unsigned int row, std::vector<std::optional<QString>>& cells, QString& error)
    {
        // Each cell starts as null, so the types that the switch does not name, empty cells among
        // them, stay null without a case of their own.
        cells.assign(columns_, std::nullopt);
        for (unsigned short c = 0; c < columns_; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle_, row, c, &v) != FREEXL_OK) {
                // Row and column are counted from 1 here, as a spreadsheet shows them, though
                // freexl counts from 0.
                error = QStringLiteral("freexl cell %1,%2").arg(row + 1).arg(c + 1);
                return false;
            }
            switch (v.type) {
            case FREEXL_CELL_INT:
                cells[c] = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cells[c] = NumberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // freexl hands dates and times over as text already, so they share the text member of
            // the value with plain strings.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cells[c] = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
        }
        return true;
    }

    QString path_;
    const void* handle_ = nullptr;
    QStringList names_;
    unsigned int rows_ = 0;
    unsigned short columns_ = 0;
    unsigned int row_ = 0;
};

// Reads one table at a time through buffers that mdbtools fills on each fetch. bound_, lengths_
// and kinds_ run parallel, with one entry per column of the open table.
class MdbReader final : public OutsideRowReader {
public:
    ~MdbReader() override
    {
        // The table definition belongs to the open file, so it is freed before the handle is
        // closed.
        CloseTable();
        if (mdb_)
            mdb_close(mdb_);
    }

    bool Open(const QString& path, QString& error)
    {
        mdb_ = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb_ || !mdb_read_catalog(mdb_, MDB_TABLE)) {
            error = QStringLiteral("mdbtools");
            return false;
        }
        mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
        for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            // Other catalog entries are skipped, so a position in names_ need not be a position in
            // the catalog; OpenSheet looks the table up by name for that reason.
            if (entry->object_type == MDB_TABLE)
                names_ << QString::fromUtf8(entry->object_name);
        }
        return true;
    }

    QStringList SheetNames() override { return names_; }

    bool OpenSheet(int i, QStringList& names, QStringList& types, QString& error) override
    {
        names.clear();
        types.clear();
        // Frees the previous table before its bound buffers are replaced below. It comes ahead of
        // the range check, so a bad number also leaves no table open and NextRow then returns
        // false.
        CloseTable();
        if (i < 0 || i >= names_.size()) {
            error = QStringLiteral("mdbtools table %1").arg(i);
            return false;
        }
        QByteArray name = names_[i].toUtf8();
        table_ = mdb_read_table_by_name(mdb_, name.data(), MDB_TABLE);
        if (!table_ || !mdb_read_columns(table_) || mdb_rewind_table(table_) != 0) {
            error = QStringLiteral("mdbtools table %1").arg(names_[i]);
            return false;
        }
        // The entries start as shared copies of one array; the non-const data() call in the loop
        // detaches each, giving every column a buffer of its own.
        bound_.assign(table_->num_cols, QByteArray(MDB_BIND_SIZE, '\0'));
        lengths_.assign(table_->num_cols, 0);
        kinds_.clear();
        for (unsigned int c = 0; c < table_->num_cols; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, c));
            names << QString::fromUtf8(col->name);
            const char* type = mdb_get_colbacktype_string(col);
            types << (type ? QString::fromUtf8(type) : QString());
            kinds_.push_back(col->col_type);
            // mdbtools counts bound columns from 1. It keeps these two addresses and writes
            // through them at each fetch, so neither vector may be resized, nor a buffer
            // reallocated, while the table is open.
            mdb_bind_column(table_, static_cast<int>(c + 1), bound_[c].data(), &lengths_[c]);
        }
        return true;
    }

    bool NextRow(std::vector<std::optional<QString>>& cells, QString&) override
    {
        if (!table_ || !mdb_fetch_row(table_))
            return false;
        cells.assign(bound_.size(), std::nullopt);
        for (size_t c = 0; c < bound_.size(); ++c) {
            // Binary and OLE cells are null; a yes/no is "1" or "0".
            if (kinds_[c] == MDB_OLE || kinds_[c] == MDB_BINARY)
                continue;
            // Holds the reported length within the buffer, whatever the file made it, so the reads
            // below cannot run past its end.
            const int n = std::clamp(lengths_[c], 0, MDB_BIND_SIZE - 1);
            if (kinds_[c] == MDB_BOOL) {
                cells[c] = bound_[c].left(n) == "0" ? QStringLiteral("0") : QStringLiteral("1");
                continue;
            }
            // A length of 0 leaves the cell null, so an empty text and a missing value come out
            // alike.
            if (n > 0)
                cells[c] = QString::fromUtf8(bound_[c].constData(), n);
        }
        return true;
    }

private:
    void CloseTable()
    {
        if (table_)
            mdb_free_tabledef(table_);
        table_ = nullptr;
    }

    MdbHandle* mdb_ = nullptr;
    MdbTableDef* table_ = nullptr;
    QStringList names_;
    std::vector<QByteArray> bound_;
    std::vector<int> lengths_;
    std::vector<int> kinds_;
};

}  // namespace

// The caller owns the reader returned. On failure the unique_ptr destroys the half-opened reader,
// and its destructor closes whatever was opened. An unknown format gives null with an empty error
// text, so callers need a message of their own for that case.
OutsideRowReader* OpenOldFileReader(const QString& path, const QString& format, QString* error)
{
    QString e;
    if (format == QLatin1String("xls")) {
        auto reader = std::make_unique<XlsReader>();
        if (reader->Open(path, e))
            return reader.release();
    } else if (format == QLatin1String("mdb")) {
        auto reader = std::make_unique<MdbReader>();
        if (reader->Open(path, e))
            return reader.release();
    }
    if (error)
        *error = e;
    return nullptr;
}
