/*
 * Builds formatted documents in memory, saves them, and converts or reads word-processor files
 * through LibreOffice. TypeTaggedText scans a tagged text and drives a WordDocument, whose cursor
 * and current character format carry over from one call to the next; SaveOdt then writes the
 * result. ConvertToDoc and ReadWordDocumentText both go through Convert, which runs the program
 * the office hooks find and leaves its output in a work folder below the temp folder. The caller
 * of Convert moves or removes that output.
 */
#include "exchange/word_document.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_fs.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QUrl>

#include <array>
#include <cstdio>

// The cursor works on doc, so doc has to be declared before it. The format applies to what is
// typed next; changing it leaves earlier text as it is.
struct WordDocument::Impl {
    QTextDocument doc;
    QTextCursor cursor{&doc};
    QTextCharFormat format;
    int pictures = 0;
};

WordDocument::WordDocument() : d_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
WordDocument::~WordDocument() = default;

QTextDocument& WordDocument::Document()
{
    return d_->doc;
}
// A carriage return, alone or with a line feed, starts a paragraph, while a lone line feed becomes
// a line break within the paragraph. So a, CR LF, b, LF, c gives two paragraphs, the second with b
// and c on separate lines. Empty text inserts nothing.
void WordDocument::TypeText(const QString& text)
{
    // A line break of the text starts a paragraph, as typing it would.
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            TypeParagraph();
        QString line = lines[i];
        d_->cursor.insertText(line.replace(u'\n', QChar::LineSeparator), d_->format);
    }
}
void WordDocument::TypeParagraph()
{
    // The fresh block format matters after InsertPageBreak: without it the new paragraph would
    // take over the page break of the one before.
    d_->cursor.insertBlock(QTextBlockFormat(), d_->format);
}
// The break is a property of a new paragraph that starts on the next page, so this also ends the
// current paragraph.
void WordDocument::InsertPageBreak()
{
    QTextBlockFormat block;
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    d_->cursor.insertBlock(block, d_->format);
}
bool WordDocument::AddPicture(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return false;
    // The counter gives each picture a resource name of its own, so a later one does not replace
    // an earlier one. It goes up only after the image could be read, and the suffix is part of the
    // name whatever the file's type.
    const QString name = QStringLiteral("picture%1.png").arg(++d_->pictures);
    d_->doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    // The picture's own pixel size is used, without fitting it to the page.
    f.setWidth(image.width());
    f.setHeight(image.height());
    d_->cursor.insertImage(f);
    return true;
}
void WordDocument::SetBold(bool on)
{
    d_->format.setFontWeight(on ? QFont::Bold : QFont::Normal);
}
void WordDocument::SetItalic(bool on)
{
    d_->format.setFontItalic(on);
}
void WordDocument::SetUnderline(bool on)
{
    d_->format.setFontUnderline(on);
}
void WordDocument::SetStrike(bool on)
{
    d_->format.setFontStrikeOut(on);
}
// A refused size changes nothing: after 12, a call with 0 or 2000 still leaves 12 in force.
void WordDocument::SetSize(double points)
{
    // A word processor takes sizes from 1 point up to a limit; beyond them it keeps its own.
    if (points >= 1 && points <= kMaxFontPoints)
        d_->format.setFontPointSize(points);
}
void WordDocument::SetFontName(const QString& name)
{
    d_->format.setFontFamilies({name});
}
// Gives 0 as long as no size has been set.
double WordDocument::Size() const
{
    return d_->format.fontPointSize();
}
// Gives the first family, or an empty text as long as no font has been set.
QString WordDocument::FontName() const
{
    const QStringList f = d_->format.fontFamilies().toStringList();
    return f.isEmpty() ? QString() : f.front();
}
bool WordDocument::SaveOdt(const QString& path)
{
    // The writer takes no notice of a write that fails (a full disk): the file is ours, so
    // that a document left short is not taken for whole.
    QFile file(path);
    // Opening truncates, so an older document at this path is gone even if the writing fails
    // later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextDocumentWriter writer(&file, "odf");
    // The flush has to come before the error test: it pushes the last buffered bytes out, and a
    // full disk may show only then.
    if (writer.write(&d_->doc) && file.flush() && file.error() == QFileDevice::NoError)
        return true;
    // Closed before the removal, since some platforms refuse to remove an open file.
    file.close();
    if (QFileInfo(path).isFile())
        QFile::remove(path);
    return false;
}

std::unique_ptr<WordDocument> GetWordApp(bool)
{
    return std::make_unique<WordDocument>();
}

namespace {

enum class Tag {
    File,
    Bold,
    Italic,
    BoldOff,
    ItalicOff,
    Underline,
    UnderlineOff,
    Size,
    SizeOff,
    Strike,
    StrikeOff,
    Font,
    FontOff,
    PageBreak,
    Paragraph,
    ParagraphOff,
    PageBreakOff
};

struct TagDef {
    // Matched exactly, capitals included. For a tag with a value the text stops after the equals
    // sign, and the value runs to the next closing bracket.
    const char* text;
    Tag tag;
    bool hasValue;
};

// No text here is the beginning of another, so two tags never match at the same place and the
// order of the rows does not matter. The array size has to equal the number of rows, as a missing
// row would leave a null text for the scan to search.
constexpr std::array<TagDef, 17> kTags = {{
    {"<FILE=", Tag::File, true},
    {"<B>", Tag::Bold, false},
    {"<I>", Tag::Italic, false},
    {"</B>", Tag::BoldOff, false},
    {"</I>", Tag::ItalicOff, false},
    {"<U>", Tag::Underline, false},
    {"</U>", Tag::UnderlineOff, false},
    {"<SIZE=", Tag::Size, true},
    {"</SIZE>", Tag::SizeOff, false},
    {"<STRIKE>", Tag::Strike, false},
    {"</STRIKE>", Tag::StrikeOff, false},
    {"<FONT=", Tag::Font, true},
    {"</FONT>", Tag::FontOff, false},
    {"<PAGEBREAK>", Tag::PageBreak, false},
    {"<P>", Tag::Paragraph, false},
    {"</P>", Tag::ParagraphOff, false},
    {"</PAGEBREAK>", Tag::PageBreakOff, false},
}};

// The picture of a stored-file tag written to the temp folder; empty when it names none.
QString WritePictureFile(const QString& value)
{
    const int32_t id = static_cast<int32_t>(GetParLong(value, QStringLiteral("file_id")));
    // Without a positive ID that IsFileEl accepts, the tag yields no picture.
    if (id <= 0 || !IsFileEl(id))
        return QString();
    const QString name = GetFileName(GetPar(value, QStringLiteral("file_addedfrom")));
    // The ID keeps stored files of the same name apart, and the name at the end keeps its suffix:
    // ID 7 with a.png gives word7a.png.
    const QString path = GetTempFolder() + QStringLiteral("word") + QString::number(id) + name;
    return ffInFile(id, path) ? path : QString();
}

}  // namespace

// Types the plain text up to the nearest tag, applies the tag, and goes on behind it. The style
// tags are switches and do not nest: after two bold tags, the first closing tag ends bold.
void TypeTaggedText(WordDocument& doc, const QString& text)
{
    // The document may still carry the format of text typed earlier, so each call starts from a
    // full set of defaults.
    doc.SetBold(false);
    doc.SetItalic(false);
    doc.SetStrike(false);
    doc.SetUnderline(false);
    doc.SetSize(12);
    doc.SetFontName(QStringLiteral("Times New Roman"));
    // Only one earlier size and one earlier font are kept. Size 20, then size 30, then two closing
    // tags gives 20 after both of them; a closing tag without an opening one gives the default.
    double rememberedSize = 12;
    QString rememberedFont = QStringLiteral("Times New Roman");
    // Where each tag occurs next at or after the reading position; -1 when no more. Found
    // once and searched again only after the position passed it, so a long text with many
    // tags is read in one pass per tag kind.
    std::array<qsizetype, kTags.size()> next{};
    for (size_t k = 0; k < kTags.size(); ++k)
        next[k] = text.indexOf(QLatin1String(kTags[k].text));
    qsizetype at = 0;
    for (;;) {
        size_t best = kTags.size();
        for (size_t k = 0; k < kTags.size(); ++k) {
            // A position falls behind when its tag was just handled, or when it lay inside the
            // value of another tag. A tag that was not found stays at -1 and is not searched
            // again.
            if (next[k] >= 0 && next[k] < at)
                next[k] = text.indexOf(QLatin1String(kTags[k].text), at);
            if (next[k] >= 0 && (best == kTags.size() || next[k] < next[best]))
                best = k;
        }
        if (best == kTags.size()) {
            doc.TypeText(text.mid(at));
            return;
        }
        const TagDef& def = kTags[best];
        const qsizetype start = next[best];
        doc.TypeText(text.mid(at, start - at));
        const qsizetype tagLen = static_cast<qsizetype>(qstrlen(def.text));
        QString value;
        if (def.hasValue) {
            const qsizetype close = text.indexOf(u'>', start + tagLen);
            if (close < 0) {
                // No end to the tag: the rest is text.
                doc.TypeText(text.mid(start));
                return;
            }
            // For a size tag with the value 14 that starts at 10, the tag text takes 6 characters
            // and the bracket is at 18, so the value is the 2 characters from 16 and reading goes
            // on at 19.
            value = text.mid(start + tagLen, close - start - tagLen);
            at = close + 1;
        } else {
            at = start + tagLen;
        }
        switch (def.tag) {
        case Tag::File: {
            const QString path = WritePictureFile(value);
            // A tag without a usable picture leaves no trace in the document, and the text after
            // it goes on.
            if (!path.isEmpty())
                doc.AddPicture(path);
            break;
        }
        case Tag::Bold:
            doc.SetBold(true);
            break;
        case Tag::BoldOff:
            doc.SetBold(false);
            break;
        case Tag::Italic:
            doc.SetItalic(true);
            break;
        case Tag::ItalicOff:
            doc.SetItalic(false);
            break;
        case Tag::Underline:
            doc.SetUnderline(true);
            break;
        case Tag::UnderlineOff:
            doc.SetUnderline(false);
            break;
        case Tag::Strike:
            doc.SetStrike(true);
            break;
        case Tag::StrikeOff:
            doc.SetStrike(false);
            break;
        case Tag::Size:
            // Read before the new size is set. If SetSize refuses the value, the closing tag
            // brings back the size that was in force all along.
            rememberedSize = doc.Size();
            doc.SetSize(ValD(value));
            break;
        case Tag::SizeOff:
            doc.SetSize(rememberedSize);
            break;
        case Tag::Font:
            rememberedFont = doc.FontName();
            doc.SetFontName(value);
            break;
        case Tag::FontOff:
            doc.SetFontName(rememberedFont);
            break;
        case Tag::PageBreak:
            doc.InsertPageBreak();
            break;
        case Tag::Paragraph:
            doc.TypeParagraph();
            break;
        // These do nothing, but they have to be known tags, or they would be typed as text.
        case Tag::ParagraphOff:
        case Tag::PageBreakOff:
            break;
        }
    }
}

namespace {

HookTable<OfficeHooks>& Hooks()
{
    static HookTable<OfficeHooks> table(
        "OfficeHooks",
        [] {
            OfficeHooks h;
            h.FindOffice = [] { return QStandardPaths::findExecutable(QStringLiteral("soffice")); };
            h.Run = [](const QString& program, const QStringList& arguments, int timeoutMs) {
                QProcess p;
                p.setProcessChannelMode(QProcess::MergedChannels);
                p.start(program, arguments);
                // A program that could not be started ends up here as well, not just one that ran
                // out of time.
                if (!p.waitForFinished(timeoutMs)) {
                    p.kill();
                    // Gives the killed process time to end before the QProcess object is
                    // destroyed.
                    p.waitForFinished(2000);
                    return false;
                }
                // The exit code means something only after a normal exit, so a crash is tested
                // first.
                return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            };
            return h;
        }(),
        {ZYM_HOOK_SEAM(OfficeHooks, FindOffice), ZYM_HOOK_SEAM(OfficeHooks, Run)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void SayOfficeMissing()
{
    const QString text = GetText(7601, 0);
    ReportEvent(text, QStringLiteral("error"));
}

// Converts source into the format at a fresh folder of the temp folder; the made file's path,
// empty when the conversion failed.
QString Convert(const QString& source, const QString& format, const QString& suffix)
{
    const QString office = OfficeCalls().FindOffice();
    if (office.isEmpty()) {
        SayOfficeMissing();
        return QString();
    }
    const QString work = GetTempFolder() + QStringLiteral("office");
    QDir().mkpath(work + QStringLiteral("/out"));
    // The separate profile keeps this run apart from a LibreOffice the user has open, and the
    // argument list lets paths with blanks pass unchanged.
    const QStringList args = {QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(work + QStringLiteral("/profile")).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"),
                              format,
                              QStringLiteral("--outdir"),
                              work + QStringLiteral("/out"),
                              QFileInfo(source).absoluteFilePath()};
    // LibreOffice names its output after the source, so the path is known beforehand:
    // report.v2.odt converted to .doc gives report.v2.doc in the out folder.
    const QString made = work + QStringLiteral("/out/") + QFileInfo(source).completeBaseName() + suffix;
    // The existence of this file is the proof of success below, so one left from an earlier run
    // has to go first.
    QFile::remove(made);
    if (!OfficeCalls().Run(office, args, kOfficeTimeoutMs) || !QFileInfo::exists(made)) {
        ReportEvent(GetText(7601, 1).replace(QStringLiteral("[*]"), source), QStringLiteral("error"));
        return QString();
    }
    return made;
}

// The file at source copied to target, which is replaced only once the copy holds every byte.
bool CopyFileWhole(const QString& source, const QString& target)
{
    QFile in(source);
    // The whole file is held in memory during the copy.
    return in.open(QIODevice::ReadOnly) && vb::WriteFileWhole(in.readAll(), target);
}

}  // namespace

OfficeHooks& OfficeCalls()
{
    return Hooks().Calls();
}
void InstallOfficeHooks(const OfficeHooks& calls)
{
    Hooks().Install(calls);
}
void ResetOfficeHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetOfficeHooks)

bool ConvertToDoc(const QString& odtPath, const QString& target)
{
    // The conversion writes to the work folder first, so a failure there does not touch the
    // target.
    const QString made = Convert(odtPath, QStringLiteral("doc"), QStringLiteral(".doc"));
    if (made.isEmpty())
        return false;
    if (!vb::SaveTargetUsable(target)) {
        QFile::remove(made);
        return false;
    }
    // On one disk the new document takes the old one's place in a single step.
    if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    // Across disks, or where the rename is refused, the old document stays until the copy is whole.
    const bool copied = CopyFileWhole(made, target);
    // The work file goes whether or not the copy succeeded.
    QFile::remove(made);
    return copied;
}

// The empty result stands for a failed conversion as well as for a document without text, so
// callers cannot tell the two apart.
QString ReadWordDocumentText(const QString& path)
{
    const QString made = Convert(path, QStringLiteral("txt:Text"), QStringLiteral(".txt"));
    if (made.isEmpty())
        return QString();
    QFile f(made);
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    // Closed before the removal, as in SaveOdt.
    f.close();
    QFile::remove(made);
    // A byte order mark would otherwise become the first character of the text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // All line ends are first brought to a single line feed and only then to CR LF. Replacing line
    // feeds directly would turn an existing CR LF into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Character 11 is the vertical tab, used for a line break within a paragraph; it becomes an
    // ordinary line end here.
    text.replace(u'\r', u'\n').replace(QChar(11), u'\n');
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
