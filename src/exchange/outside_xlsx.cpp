/*
 * Reads an xlsx workbook forward, as rows of texts, without unpacking it to disk. Opening finds
 * the parts in the zip directory, then loads the sheet list, the number formats and the shared
 * strings, which later cells refer to by index. A sheet is streamed: compressed bytes go piece by
 * piece through zlib into an XML reader, which yields a row at a time. OpenSheet must come before
 * NextRow, and opening another sheet drops the one before. All parts share one device, so each
 * keeps its own offset and seeks before it reads. Date and time cells are numbers in the file, and
 * the free functions near the end turn them into text by their format.
 */
#include "exchange/outside_xlsx.h"

#include "common/number_text_helpers.h"
#include "startup/text_table.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cmath>

namespace {

constexpr int kTexts = 3610;

QString OnFile(const QString& file, int item, const QString& value = QString())
{
    return file + QStringLiteral(": ") + ReplaceStar(GetText(kTexts, item), value);
}

// A workbook's text keeps the characters XML cannot carry (CR, controls) as "_xHHHH_", and a
// text that holds such a sequence itself as "_x005F_xHHHH_": both read as what was written.
QString DecodeSheetText(const QString& text)
{
    // Traced: in "a_x000D_b" the mark is at 1, its closing "_" at 7, and the result is "a", a CR
    // and "b". In "_x005F_x000D_" the first seven characters give "_" and the search goes on
    // behind them, so "x000D_" stays as text.
    qsizetype at = text.indexOf(QLatin1String("_x"));
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(QLatin1String("_x"), at)) {
        // The length is tested before the closing "_" is looked at, so a text that ends in "_x00"
        // is not read past its end.
        bool ok = at + 7 <= text.size() && text.at(at + 6) == u'_';
        ushort code = 0;
        for (qsizetype i = at + 2; ok && i < at + 6; ++i) {
            const char16_t c = text.at(i).unicode();
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
            ok = digit >= 0;
            code = static_cast<ushort>(code * 16 + (ok ? digit : 0));
        }
        if (!ok) {
            // Not an escape: the search moves on, but from stays, so these characters are copied
            // with the next stretch.
            at += 2;
            continue;
        }
        out += QStringView(text).mid(from, at - from);
        out += QChar(code);
        at += 7;
        from = at;
    }
    out += QStringView(text).mid(from);
    return out;
}

// A little-endian number of up to four bytes: 50 4B gives 0x4B50. It does not check the range; the
// caller must know that at + bytes lies within b.
quint32 Le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The zip fields are 32 bits wide but held in 64, so that sums of offsets and sizes do not wrap.
struct ZipEntry {
    qint64 LocalOffset = 0;
    qint64 Packed = 0;
    qint64 Size = 0;
    int Method = 0;
};

// The entries of a zip container by name, read from its central directory.
bool ReadZipDirectory(QIODevice& device, QHash<QString, ZipEntry>& entries)
{
    const qint64 size = device.size();
    // The end record has 22 bytes and may be followed by a comment of up to 65535, so it begins
    // within the last 65557 bytes of the file.
    const qint64 tail = std::min<qint64>(size, 65557);
    if (tail < 22 || !device.seek(size - tail))
        return false;
    const QByteArray end = device.read(tail);
    // The last match is taken, since the same four bytes may also occur in the data before the
    // record.
    const qsizetype at = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (at < 0 || at + 22 > end.size())
        return false;
    const quint32 count = Le(end, at + 10, 2);
    const qint64 dirSize = Le(end, at + 12, 4);
    const qint64 dirOffset = Le(end, at + 16, 4);
    // The directory's place and size come from the file itself, so they are checked against its
    // length and a 64 MB limit before memory is taken for it.
    if (dirOffset + dirSize > size || dirSize > 64 * 1024 * 1024 || !device.seek(dirOffset))
        return false;
    const QByteArray dir = device.read(dirSize);
    qsizetype p = 0;
    for (quint32 i = 0; i < count; ++i) {
        // The fixed part of an entry has 46 bytes; its fields are read only once these are known
        // to be there.
        if (p + 46 > dir.size() || Le(dir, p, 4) != 0x02014b50)
            return false;
        ZipEntry e;
        e.Method = static_cast<int>(Le(dir, p + 10, 2));
        e.Packed = Le(dir, p + 20, 4);
        e.Size = Le(dir, p + 24, 4);
        const qsizetype nameLength = Le(dir, p + 28, 2);
        const qsizetype extra = Le(dir, p + 30, 2);
        const qsizetype comment = Le(dir, p + 32, 2);
        e.LocalOffset = Le(dir, p + 42, 4);
        if (p + 46 + nameLength > dir.size())
            return false;
        // A name that occurs twice keeps its last entry.
        entries.insert(QString::fromUtf8(dir.mid(p + 46, nameLength)), e);
        // The extra field and the comment may point past the end here: the check at the top of the
        // next turn catches that.
        p += 46 + nameLength + extra + comment;
    }
    return true;
}

// One part of the container, inflated piece by piece, never beyond the cap.
class ZipPart {
public:
    ZipPart(QIODevice& device, const ZipEntry& entry) : device_(device), entry_(entry) {}
    ~ZipPart()
    {
        // inflateEnd may follow only an inflateInit2 that succeeded; a stored part has no zlib
        // state.
        if (started_)
            inflateEnd(&z_);
    }
    ZipPart(const ZipPart&) = delete;
    ZipPart& operator=(const ZipPart&) = delete;

    bool Start()
    {
        if (!device_.seek(entry_.LocalOffset))
            return false;
        QByteArray head(30, Qt::Uninitialized);
        const qint64 got = device_.read(head.data(), head.size());
        if (got < 0)
            readError_ = device_.errorString();
        // Fewer than 30 bytes, or another signature, means that the directory points to something
        // that is no part.
        if (got < 30 || Le(head, 0, 4) != 0x04034b50)
            return false;
        // The name and extra lengths are taken from the local header, as its extra field may
        // differ from the directory's. A header at 0 with a name of 15 bytes and no extra puts the
        // data at 45. The packed size comes from the directory, because a local header may leave
        // it 0.
        offset_ = entry_.LocalOffset + 30 + Le(head, 26, 2) + Le(head, 28, 2);
        left_ = entry_.Packed;
        if (entry_.Method == 8) {
            // Negative window bits mean raw deflate data: a zip part has no zlib header or
            // checksum around it.
            if (inflateInit2(&z_, -MAX_WBITS) != Z_OK)
                return false;
            started_ = true;
        } else if (entry_.Method != 0) {
            return false;
        }
        return true;
    }

    // The next inflated piece; empty at the end. failed tells a damaged or too large part.
    QByteArray Read()
    {
        QByteArray out;
        // inflate may take input without giving output yet, so the loop goes on until there are
        // bytes, the end or a failure. An empty result therefore never means "try again".
        while (out.isEmpty() && !done_ && !failed_) {
            if (input_.size() - used_ == 0 && left_ > 0) {
                // Another part may have moved the shared device since the last piece, hence the
                // seek to this part's own offset.
                if (!device_.seek(offset_)) {
                    failed_ = true;
                    break;
                }
                input_.resize(std::min<qint64>(left_, 64 * 1024));
                const qint64 got = device_.read(input_.data(), input_.size());
                // Nothing read although bytes are still due: the file is shorter than its
                // directory says, or the read was refused. Just the refusal leaves a text in
                // readError_, which PartError tells first.
                if (got <= 0) {
                    // A read the file refused, not bytes that are missing or damaged.
                    if (got < 0)
                        readError_ = device_.errorString();
                    input_.clear();
                    failed_ = true;
                    break;
                }
                // A short read is no failure; the rest is asked for in a later turn.
                input_.resize(got);
                used_ = 0;
                offset_ += input_.size();
                left_ -= input_.size();
            }
            if (entry_.Method == 0) {
                out = input_.mid(used_);
                used_ = input_.size();
                done_ = left_ == 0;
            } else {
                out.resize(256 * 1024);
                z_.next_in = reinterpret_cast<Bytef*>(input_.data() + used_);
                z_.avail_in = static_cast<uInt>(input_.size() - used_);
                z_.next_out = reinterpret_cast<Bytef*>(out.data());
                z_.avail_out = static_cast<uInt>(out.size());
                const int rc = inflate(&z_, Z_NO_FLUSH);
                // Input that zlib has not taken stays in input_ for the next call, which is needed
                // when the 256 KB of output fill up first.
                used_ = input_.size() - z_.avail_in;
                out.resize(out.size() - z_.avail_out);
                // Z_BUF_ERROR says that no progress was possible, which more input can cure, so it
                // does not fail the part by itself.
                if (rc == Z_STREAM_END)
                    done_ = true;
                else if (rc != Z_OK && rc != Z_BUF_ERROR)
                    failed_ = true;
                else if (out.isEmpty() && left_ == 0 && input_.size() == used_)
                    failed_ = true;  // the data ends before the stream does
            }
            // Counts the bytes that really came out, not the size the directory states, so a small
            // part that inflates without end stops at the cap.
            total_ += out.size();
            if (total_ > kXlsxPartCap) {
                tooLarge_ = true;
                failed_ = true;
            }
        }
        // After a failure the bytes at hand are dropped too. A caller that gets an empty piece
        // must ask Failed() whether it was the end.
        return failed_ ? QByteArray() : out;
    }
    bool Failed() const { return failed_; }
    bool TooLarge() const { return tooLarge_; }
    // Why the file could not be read further; empty when it could.
    const QString& ReadError() const { return readError_; }

private:
    QIODevice& device_;
    ZipEntry entry_;
    z_stream z_{};
    bool started_ = false;
    qint64 offset_ = 0;
    qint64 left_ = 0;
    QByteArray input_;
    qsizetype used_ = 0;
    qint64 total_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool tooLarge_ = false;
    QString readError_;
};

// Column index of a cell reference ("C7" gives 2); -1 when it has no letters.
int ReferenceColumn(QStringView ref)
{
    // The letters are digits of base 26 that run from 1 to 26: "AB12" gives 1 * 26 + 2 = 28, so
    // index 27. More than three letters are refused, which also keeps the number small.
    int column = 0;
    int letters = 0;
    for (QChar ch : ref) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters ? column - 1 : -1;
}

// One reader serves one workbook: the sheet list, formats and strings are filled once by Open and
// then looked up by index. The open sheet lives in part_, xml_ and width_, which OpenSheet sets
// anew.
class XlsxReader final : public OutsideRowReader {
public:
    bool Open(const QString& name, const QByteArray* buffer, QString& error)
    {
        // With a buffer the name serves the messages alone and no file is opened. QBuffer keeps
        // its own reference to the bytes, so the caller's array need not outlive the reader.
        if (buffer) {
            auto b = std::make_unique<QBuffer>();
            b->setData(*buffer);
            b->open(QIODevice::ReadOnly);
            return Open(name, std::move(b), error);
        }
        auto f = std::make_unique<QFile>(name);
        if (!f->open(QIODevice::ReadOnly)) {
            error = OnFile(name, 0, name);
            return false;
        }
        return Open(name, std::move(f), error);
    }

    bool Open(const QString& name, std::unique_ptr<QIODevice> device, QString& error)
    {
        name_ = name;
        device_ = std::move(device);
        if (!ReadZipDirectory(*device_, entries_)) {
            error = OnFile(name, 1, name);
            return false;
        }
        // The lists are loaded before any sheet, because CellValue needs the strings and the
        // formats for the first cell it meets.
        return ReadWorkbook(error) && ReadStyles(error) && ReadStrings(error);
    }

    QStringList SheetNames() override
    {
        QStringList names;
        for (const Sheet& s : sheets_)
            names << s.Name;
        return names;
    }

    bool OpenSheet(int i, QStringList& names, QStringList& types, QString& error) override
    {
        names.clear();
        types.clear();
        // The previous sheet goes first, so that after a bad index NextRow finds no part and gives
        // no rows.
        part_.reset();
        xml_.clear();
        if (i < 0 || i >= sheets_.size()) {
            error = OnFile(name_, 2, QString::number(i));
            return false;
        }
        const auto found = entries_.constFind(sheets_[i].Part);
        if (found == entries_.constEnd()) {
            error = OnFile(name_, 16, sheets_[i].Part);
            return false;
        }
        part_ = std::make_unique<ZipPart>(*device_, *found);
        partName_ = sheets_[i].Part;
        if (!part_->Start()) {
            error = PartError(*part_, partName_);
            return false;
        }
        // An entity declared in the document may not expand into any text, which keeps a tiny part
        // from growing huge in the XML reader.
        xml_.setEntityExpansionLimit(0);
        width_ = 0;
        std::vector<std::optional<QString>> header;
        int dimension = 0;
        const bool got = ReadRow(header, error, &dimension);
        // False without an error is a sheet without rows: it still opens, with as many columns as
        // it declares.
        if (!got && !error.isEmpty())
            return false;
        // The wider of the declared range and the first row wins. A sheet declared as A1:D9 whose
        // first row holds three cells gets four columns, the last named Field4.
        width_ = std::max<int>(dimension, static_cast<int>(header.size()));
        for (int c = 0; c < width_; ++c) {
            QString n = c < static_cast<int>(header.size()) ? header[size_t(c)].value_or(QString()).trimmed()
                                                            : QString();
            // Empty and repeated names are replaced by the column's number: "Name", "" and "name"
            // become "Name", "Field2" and "Field3".
            if (n.isEmpty() || names.contains(n, Qt::CaseInsensitive))
                n = QStringLiteral("Field%1").arg(c + 1);
            names << n;
            types << QStringLiteral("text");
        }
        return true;
    }

    bool NextRow(std::vector<std::optional<QString>>& cells, QString& error) override
    {
        error.clear();
        if (!part_)
            return false;
        if (!ReadRow(cells, error, nullptr))
            return false;
        // Brings each row to the width fixed by OpenSheet: missing cells at the end become null,
        // and cells beyond the last column are dropped.
        cells.resize(size_t(width_));
        return true;
    }

private:
    struct Sheet {
        QString Name;
        QString Part;
    };

    // A part that stopped: the file that could not be read further, a part too large, or one
    // missing or damaged.
    QString PartError(const ZipPart& z, const QString& part) const
    {
        // Comes first, since a refused read also marks the part as failed and would otherwise be
        // told as damage.
        if (!z.ReadError().isEmpty())
            return OnFile(name_, 21, z.ReadError());
        return OnFile(name_, z.TooLarge() ? 17 : 16, part);
    }

    // A small part whole, as text; empty with error when it is missing or damaged.
    bool ReadPart(const QString& part, QByteArray& bytes, QString& error, bool required, qint64 cap)
    {
        bytes.clear();
        const auto found = entries_.constFind(part);
        if (found == entries_.constEnd()) {
            if (required)
                error = OnFile(name_, 16, part);
            // A missing part that is not required succeeds with empty bytes, by which ReadStyles
            // knows that there are no styles.
            return !required;
        }
        ZipPart z(*device_, *found);
        if (!z.Start()) {
            error = PartError(z, part);
            return false;
        }
        // The loop ends on an empty piece, whether at the end or after a failure, so Failed() must
        // be asked behind it.
        for (QByteArray piece; !(piece = z.Read()).isEmpty();) {
            bytes += piece;
            if (bytes.size() > cap) {
                error = OnFile(name_, 17, part);
                return false;
            }
        }
        if (z.Failed()) {
            error = PartError(z, part);
            return false;
        }
        return true;
    }

    bool ReadWorkbook(QString& error)
    {
        QByteArray bytes;
        if (!ReadPart(QStringLiteral("xl/workbook.xml"), bytes, error, true, 64 * 1024 * 1024))
            return false;
        // A sheet entry names its part through a relation id alone, so the relations are gathered
        // before the sheets are read.
        QHash<QString, QString> targets;
        QByteArray rels;
        if (!ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels"), rels, error, true, 64 * 1024 * 1024))
            return false;
        QXmlStreamReader r(rels);
        r.setEntityExpansionLimit(0);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
                QString target = r.attributes().value(QLatin1String("Target")).toString();
                // Zip names have no leading slash and other targets are relative to xl/:
                // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give
                // "xl/worksheets/sheet1.xml".
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(r.attributes().value(QLatin1String("Id")).toString(), target);
            }
        }
        QXmlStreamReader w(bytes);
        w.setEntityExpansionLimit(0);
        while (!w.atEnd()) {
            w.readNext();
            if (!w.isStartElement())
                continue;
            if (w.name() == QLatin1String("workbookPr")) {
                const QStringView v = w.attributes().value(QLatin1String("date1904"));
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (w.name() == QLatin1String("sheet")) {
                QString rid;
                // The id is found by its local name, whatever prefix the file binds to the
                // relations namespace. The sheetId attribute has another name and does not match.
                for (const QXmlStreamAttribute& a : w.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
                sheets_.push_back(
                    {w.attributes().value(QLatin1String("name")).toString(), targets.value(rid)});
            }
        }
        if (w.hasError() || r.hasError()) {
            error = OnFile(name_, 16, QStringLiteral("xl/workbook.xml"));
            return false;
        }
        return true;
    }

    bool ReadStyles(QString& error)
    {
        QByteArray bytes;
        if (!ReadPart(QStringLiteral("xl/styles.xml"), bytes, error, false, 64 * 1024 * 1024))
            return false;
        if (bytes.isEmpty())
            return true;  // no styles: every number is a number
        // Holds the formats that the workbook defines itself. They stand before cellXfs in the
        // part, so each code is known when an xf refers to it.
        QHash<int, QString> codes;
        QXmlStreamReader x(bytes);
        x.setEntityExpansionLimit(0);
        // xf elements also occur under cellStyleXfs. Counting those would shift the positions in
        // styleKinds_, which a cell's "s" attribute uses as its index.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("numFmt"))
                codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                             x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && x.name() == QLatin1String("xf")) {
                // A built-in format has no code in the file; the empty code makes SheetFormatKind
                // go by the number.
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                styleKinds_.push_back(SheetFormatKind(id, codes.value(id)));
            }
        }
        if (x.hasError()) {
            error = OnFile(name_, 16, QStringLiteral("xl/styles.xml"));
            return false;
        }
        return true;
    }

    bool ReadStrings(QString& error)
    {
        const auto found = entries_.constFind(QStringLiteral("xl/sharedStrings.xml"));
        // A workbook whose cells hold no shared texts may lack this part.
        if (found == entries_.constEnd())
            return true;
        ZipPart z(*device_, *found);
        if (!z.Start()) {
            error = PartError(z, found.key());
            return false;
        }
        QXmlStreamReader x;
        x.setEntityExpansionLimit(0);
        QString current;
        int depth = 0;  // inside <si>
        // The <t> inside <rPh> is a pronunciation hint for the text, not a part of it, and is left
        // out.
        bool inText = false, inPhonetic = false;
        qint64 held = 0;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t == QXmlStreamReader::Invalid) {
                // A premature end just means that the reader has used up its bytes: the next piece
                // is added and the reading goes on where it stopped.
                if (x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                    break;
                const QByteArray piece = z.Read();
                // No more bytes although the document is not complete. The reader keeps its
                // premature-end error, so the check behind the loop reports it.
                if (piece.isEmpty())
                    break;
                x.addData(piece);
                continue;
            }
            if (t == QXmlStreamReader::EndDocument)
                break;
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("si")) {
                    depth = 1;
                    current.clear();
                } else if (x.name() == QLatin1String("rPh")) {
                    inPhonetic = true;
                } else if (x.name() == QLatin1String("t")) {
                    inText = depth > 0 && !inPhonetic;
                }
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("si")) {
                    // Counted in memory bytes, two for each UTF-16 unit, over all strings
                    // together.
                    held += current.size() * 2;
                    if (held > kXlsxStringsCap) {
                        error = OnFile(name_, 17, found.key());
                        return false;
                    }
                    // Stored at </si>, when the runs of a formatted text have been joined. An
                    // empty string is stored too, as the cells count positions.
                    strings_ << DecodeSheetText(current);
                    depth = 0;
                } else if (x.name() == QLatin1String("rPh")) {
                    inPhonetic = false;
                } else if (x.name() == QLatin1String("t")) {
                    inText = false;
                }
            } else if (x.isCharacters() && inText) {
                current += x.text();
            }
        }
        if (z.Failed() || (x.hasError() && x.error() != QXmlStreamReader::NoError)) {
            error = PartError(z, found.key());
            return false;
        }
        return true;
    }

    // The next token of the sheet, fed from the part as the reader needs it.
    QXmlStreamReader::TokenType Next(QString& error)
    {
        // Loops until there is a whole token, feeding a piece each time the XML reader runs dry.
        // Invalid is returned only with error set, so ReadRow can pass it on.
        for (;;) {
            const QXmlStreamReader::TokenType t = xml_.readNext();
            if (t != QXmlStreamReader::Invalid)
                return t;
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
                error = OnFile(name_, 16, partName_);
                return t;
            }
            const QByteArray piece = part_->Read();
            if (piece.isEmpty()) {
                error = PartError(*part_, partName_);
                return QXmlStreamReader::Invalid;
            }
            xml_.addData(piece);
        }
    }

    std::optional<QString> CellValue(const QString& type, int style, const QString& value,
                                     bool hasValue) const
    {
        // The value of a shared text is its index in strings_. One that is missing, no number or
        // out of range gives null.
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= strings_.size())
                return std::nullopt;
            return strings_[i];
        }
        if (!hasValue)
            return std::nullopt;
        if (type == QLatin1String("b"))
            return value.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        if (type == QLatin1String("e"))
            return std::nullopt;
        if (type == QLatin1String("str") || type == QLatin1String("inlineStr"))
            return DecodeSheetText(value);
        // A cell without a style, or with one beyond the list, counts as a plain number.
        const int kind =
            style >= 0 && style < static_cast<int>(styleKinds_.size()) ? styleKinds_[size_t(style)] : 0;
        // A number stays as the file writes it instead of passing through a double, so its digits
        // do not change.
        if (kind == 0)
            return value.trimmed();
        bool ok = false;
        const double serial = value.toDouble(&ok);
        return ok ? SheetSerialText(serial, kind, date1904_) : value.trimmed();
    }

    // One <row> of the sheet data; dimension, when asked, takes the width the sheet declares.
    bool ReadRow(std::vector<std::optional<QString>>& cells, QString& error, int* dimension)
    {
        // Collects one row from <row> to </row>, each cell being stored at its </c>. True stands
        // for a row, even an empty one; false is the end of the data, or a failure when error is
        // set.
        cells.clear();
        bool inRow = false;
        int column = -1;
        QString type, value;
        int style = -1;
        bool inValue = false, hasValue = false;
        for (;;) {
            const QXmlStreamReader::TokenType t = Next(error);
            if (t == QXmlStreamReader::Invalid)
                return false;
            if (t == QXmlStreamReader::EndDocument)
                return false;
            if (t == QXmlStreamReader::StartElement) {
                const QStringView n = xml_.name();
                if (n == QLatin1String("dimension") && dimension) {
                    const QStringView ref = xml_.attributes().value(QLatin1String("ref"));
                    // The width comes from the range's far corner: "A1:D9" gives 3 + 1 = 4
                    // columns. A single reference such as "A1" has no colon and leaves the
                    // dimension as it was.
                    const qsizetype colon = ref.indexOf(u':');
                    if (colon > 0)
                        *dimension = std::min(ReferenceColumn(ref.mid(colon + 1)) + 1, 16384);
                } else if (n == QLatin1String("row")) {
                    inRow = true;
                    column = -1;
                } else if (inRow && n == QLatin1String("c")) {
                    const QXmlStreamAttributes a = xml_.attributes();
                    const int at = ReferenceColumn(a.value(QLatin1String("r")));
                    // A cell may leave out its reference and then follows the one before: after C7
                    // (index 2) it takes index 3.
                    column = at >= 0 ? at : column + 1;
                    type = a.value(QLatin1String("t")).toString();
                    style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : -1;
                    value.clear();
                    hasValue = false;
                } else if (inRow && (n == QLatin1String("v") || n == QLatin1String("t"))) {
                    inValue = true;
                    hasValue = true;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                const QStringView n = xml_.name();
                if (n == QLatin1String("v") || n == QLatin1String("t")) {
                    inValue = false;
                } else if (inRow && n == QLatin1String("c")) {
                    if (column >= 0 && column < 16384) {
                        // The row grows as far as the cell needs, and cells that the file skips
                        // stay null: a row with only A and D has nulls at 1 and 2.
                        if (cells.size() <= size_t(column))
                            cells.resize(size_t(column) + 1);
                        cells[size_t(column)] = CellValue(type, style, value, hasValue);
                    }
                } else if (n == QLatin1String("row")) {
                    return true;
                } else if (n == QLatin1String("sheetData")) {
                    // Ends the sheet without an error; what follows the data in the part is not
                    // read.
                    return false;
                }
            } else if (t == QXmlStreamReader::Characters && inValue) {
                // One text may come as several tokens, as when a piece of the part ends inside it,
                // so it is appended.
                value += xml_.text();
                if (value.size() > 32 * 1024 * 1024) {
                    error = OnFile(name_, 17, partName_);
                    return false;
                }
            }
        }
    }

    QString name_;
    // Declared before part_, which holds a reference to it, so that the part is destroyed first.
    std::unique_ptr<QIODevice> device_;
    QHash<QString, ZipEntry> entries_;
    QList<Sheet> sheets_;
    QStringList strings_;
    std::vector<int> styleKinds_;
    bool date1904_ = false;
    std::unique_ptr<ZipPart> part_;
    QString partName_;
    QXmlStreamReader xml_;
    int width_ = 0;
};

}  // namespace

// A serial counts days, with the time as the fraction: 45000.5 is 2023-03-15 12:00:00. Kind 1
// gives the date, 2 the time, another kind both.
QString SheetSerialText(double serial, int kind, bool date1904)
{
    // Values that cannot be a sensible date come back as a number, with 17 digits so that the
    // double is kept exactly.
    if (!std::isfinite(serial) || serial < 0 || serial > 3e6)
        return QString::number(serial, 'g', 17);
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400.0);
    // Rounding may reach a full day: 0.999999 gives 86399.91 seconds, rounded to 86400. Without
    // the carry the time would read 24:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += 1;
    }
    // The usual base is 1899-12-30, not 1900-01-01, because spreadsheets count a 29 February 1900
    // that never was; serial 61 thus falls on 1900-03-01. In the 1904 system serial 0 is the first
    // of January itself.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QString date = base.addDays(static_cast<qint64>(days)).toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (kind == 1)
        return date;
    if (kind == 2)
        return time;
    return date + QLatin1Char(' ') + time;
}

// Tells what a number format shows: 0 a number, 1 a date, 2 a time, 3 both. A format without a
// code is judged by its built-in number, another by the letters left in its code.
int SheetFormatKind(int numFmtId, const QString& code)
{
    if (code.isEmpty()) {
        if ((numFmtId >= 14 && numFmtId <= 17) || (numFmtId >= 27 && numFmtId <= 36) ||
            (numFmtId >= 50 && numFmtId <= 58))
            return 1;
        if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47))
            return 2;
        return numFmtId == 22 ? 3 : 0;
    }
    // Quoted texts, escaped characters and bracketed parts (colours, conditions) are no date
    // letters; elapsed hours "[h]" are a time.
    QString bare;
    // Examples: 0" days" leaves "0" and is a number, [Red]0.00 leaves "0.00", and [h]:mm leaves
    // "h:mm" and is a time.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after a backslash, "_" or "*" is a literal, a width or a filler, so it
            // is skipped along with the sign.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inner = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("m") ||
                inner == QLatin1String("mm") || inner == QLatin1String("s") || inner == QLatin1String("ss"))
                bare += QLatin1Char('h');
            // A bracket that is never closed swallows the rest of the code.
            i = close < 0 ? code.size() : close;
        } else {
            bare += c.toLower();
        }
    }
    // The letter m is not asked here, since it may be a month or minutes: "dd/mm/yyyy hh:mm" is
    // both by its d, y and h.
    const bool date = bare.contains(u'y') || bare.contains(u'd');
    const bool time = bare.contains(u'h') || bare.contains(u's');
    if (date && time)
        return 3;
    if (date)
        return 1;
    if (time)
        return 2;
    // "mmm" alone is a month.
    return bare.contains(QLatin1String("mmm")) ? 1 : 0;
}

std::unique_ptr<OutsideRowReader> OpenXlsxReader(const QString& name, const QByteArray* buffer,
                                                 QString* error)
{
    auto reader = std::make_unique<XlsxReader>();
    // Open needs a text to write to, while the caller's error may be null.
    QString e;
    if (!reader->Open(name, buffer, e)) {
        if (error)
            *error = e;
        return nullptr;
    }
    return reader;
}

std::unique_ptr<OutsideRowReader> OpenXlsxDeviceReader(std::unique_ptr<QIODevice> device, const QString& name,
                                                       QString* error)
{
    auto reader = std::make_unique<XlsxReader>();
    QString e;
    // The device is handed over, so a failed open closes and destroys it with the reader. The test
    // for null comes first because Open uses the device at once.
    if (!device || !reader->Open(name, std::move(device), e)) {
        if (error)
            *error = e;
        return nullptr;
    }
    return reader;
}
