/*
 * Renders a text-output template for a run of records and delivers the result as files, as
 * clipboard text, or through the document and mail writers. WriteOutputFiles bounds the count and
 * hands over to OutputRun, which works out the names, publishes the record set, makes sure a first
 * record exists and then chooses the delivery by the template's kind. Files go through OutputFile,
 * which encodes each piece and remembers failures. The record set is shared state that must be set
 * before the first area is filled; a guard clears its count at the end.
 */
#include "exchange/text_output_write.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "data/output_template.h"
#include "exchange/text_output_kinds.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QUrl>

namespace {

HookTable<TextOutputHooks>& Hooks()
{
    static HookTable<TextOutputHooks> table(
        "TextOutputHooks",
        [] {
            TextOutputHooks h;
            h.OpenDocument = [](const QString& path) {
                // An absolute path is needed, as a relative one would give a URL that does not
                // locate the file.
                return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            };
            h.SetClipboardText = [](const QString& text) {
                // The clipboard needs a GUI application; under a console application, or with
                // none, the text is dropped silently.
                if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    QGuiApplication::clipboard()->setText(text);
            };
            h.Beep = [] {
                if (MessageBoxes().Beep)
                    MessageBoxes().Beep();
            };
            return h;
        }(),
        {ZYM_HOOK_SEAM(TextOutputHooks, OpenDocument), ZYM_HOOK_SEAM(TextOutputHooks, SetClipboardText),
         ZYM_HOOK_SEAM(TextOutputHooks, Beep)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void Progress(const QString& value)
{
    StartupCalls().ShowProgress(value, QString(), false);
}

void Progress(int32_t i, int32_t count)
{
    Progress(QString::number(count > 0 ? 100 * i / count : 0));
}

// Ends every output the same way, also after a stop.
struct OutputFrameGuard {
    // Runs on every way out of WriteOutputFiles, an early return included. Only the count is
    // cleared; the form and the IDs keep their last values until the next output.
    ~OutputFrameGuard()
    {
        OutputRecordSet().Count = 0;
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    }
};

// A text file written piece by piece in the ANSI code page; a piece the code page cannot hold
// whole is warned about once, naming the file. A write that fails (a full disk) is kept, so
// that a file left short is not opened as if it were whole.
class OutputFile {
public:
    OutputFile(const QString& path, bool html) : file_(path), html_(html) {}
    ~OutputFile() { Close(); }
    bool Open() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void WriteLine(const QString& text)
    {
        bool lost = false;
        QByteArray bytes = EncodeOutputText(text, html_, lost);
        bytes += "\r\n";
        if (file_.write(bytes) != bytes.size())
            failed_ = true;
        if (lost && !warned_) {
            warned_ = true;
            ReportEvent(GetText(7600, 0).replace(QStringLiteral("[*]"), file_.fileName()),
                        QStringLiteral("warning"));
        }
    }
    // False when a write failed: said once, naming the file.
    bool Close()
    {
        // A second call, such as the destructor's, finds the file closed and does not report
        // again. Flushing matters because QFile buffers its writes, so a full disk may show only
        // here.
        if (file_.isOpen()) {
            if (!file_.flush())
                failed_ = true;
            file_.close();
            if (failed_)
                ReportEvent(GetText(523, 0).replace(QStringLiteral("[*]"), file_.fileName()),
                            QStringLiteral("warning"));
        }
        return !failed_;
    }

private:
    QFile file_;
    bool html_;
    bool warned_ = false;
    bool failed_ = false;
};

// One pass over the source, so the ampersands it inserts are not escaped again. Quotes are covered
// as well, which lets the result stand inside an attribute.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The index page's line for one record file.
QString IndexLine(const QString& fileName)
{
    const QString title = QFileInfo(fileName).completeBaseName();
    // The link and the visible title need different encodings: 'Q1 & Q2.html' is linked as
    // 'Q1%20%26%20Q2.html', while the title is escaped for HTML. The bare file name suffices
    // because the record files lie in the index page's folder.
    return QStringLiteral("<a href=\"") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)) +
           QStringLiteral("\" target=_blank>") + Escaped(title) + QStringLiteral("</a><br>");
}

bool Noopen(const TextOutTemplate& tpl)
{
    return ValD(GetPar(tpl.Settings, QStringLiteral("noopen"))) != 0;
}

void OpenWritten(const QString& path)
{
    if (!TextOutputCalls().OpenDocument(path))
        ReportEvent(GetText(7600, 1).replace(QStringLiteral("[*]"), path), QStringLiteral("warning"));
}

}  // namespace

TextOutputHooks& TextOutputCalls()
{
    return Hooks().Calls();
}
void InstallTextOutputHooks(const TextOutputHooks& calls)
{
    Hooks().Install(calls);
}
void ResetTextOutputHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetTextOutputHooks)

OutputRecordSetState& OutputRecordSet()
{
    static OutputRecordSetState state;
    return state;
}

// Separators are replaced before the double dots are dropped, so 'a/../b' becomes 'a_.._b' and
// then 'a__b'.
QString SafeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127) ? QChar(u'_') : c;
    out.remove(QStringLiteral(".."));
    out = out.trimmed();
    // An extension is kept only if it has at most 16 characters with its dot: a 250-character name
    // ending in '.html' keeps its first 195 characters plus those 5. A longer one is cut like the
    // rest of the name.
    if (out.size() > kMaxFileNameChars) {
        const qsizetype dot = out.lastIndexOf(u'.');
        const QString ext = dot > 0 && out.size() - dot <= 16 ? out.mid(dot) : QString();
        out = out.left(kMaxFileNameChars - ext.size()) + ext;
    }
    // A name left without its title would be a hidden file, or the folder itself.
    if (out.isEmpty() || out.startsWith(u'.'))
        return QString();
    return out;
}

// The flag lost is only ever set to true, so the caller must clear it first. Text that survives a
// round trip through the code page is returned at once; otherwise it is rebuilt character by
// character.
QByteArray EncodeOutputText(const QString& text, bool html, bool& lost)
{
    QByteArray bytes = vb::ToAnsi(text);
    if (vb::FromAnsi(bytes) == text)
        return bytes;
    bytes.clear();
    bytes.reserve(text.size() + 16);
    const QString page = vb::AnsiCodePage();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and must be encoded whole: where the code page lacks
        // U+1F600, it gives one reference with 128512, or a single '?', not two.
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        const QByteArray b = vb::EncodeText(one, page);
        if (vb::DecodeText(b, page) == one) {
            bytes += b;
        } else {
            lost = true;
            const char32_t cp =
                pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
            bytes += html ? "&#" + QByteArray::number(static_cast<uint>(cp)) + ';' : QByteArray("?");
        }
        if (pair)
            ++i;
    }
    return bytes;
}

namespace {

// For 'out/list.html' Title is 'list' and LinkFolder is 'list.files'. Folder is joined to names
// without adding a separator, so it must end in one.
struct OutputNames {
    QString Folder;      // of the path as the caller gave it
    QString Title;       // its file name without the extension
    QString LinkFolder;  // title + ".files"
    QString DiskFolder;  // folder + title + ".files"
    QString RawName;     // the path's file name, placeholders unfilled
    QString FirstName;   // the path for record 0
    bool PerRecord = false;
};

// The path for one record: the placeholders of its file name filled and made safe, in the
// path's folder. The empty text when the values leave no usable name.
QString RecordPath(const OutputNames& n, RecordData& record, const ActionContext* context)
{
    const QString filled =
        FillOutputTemplate(n.RawName, record, QString(), QString(), QString(), false, false, context, true);
    // A name that filling left unchanged is the caller's own and is used as it stands; only one
    // that took in values goes through SafeFileName. The folder part is not filled.
    const QString name = filled == n.RawName ? filled : SafeFileName(filled);
    return name.isEmpty() ? QString() : n.Folder + name;
}

OutputNames DeriveNames(const QString& path, std::vector<RecordData>& records, int32_t count,
                        const ActionContext* context)
{
    OutputNames n;
    n.Folder = GetFolder(path);
    n.RawName = GetFileName(path);
    const qsizetype dot = n.RawName.lastIndexOf(u'.');
    n.Title = dot > 0 ? n.RawName.left(dot) : n.RawName;
    n.LinkFolder = n.Title + QStringLiteral(".files");
    n.DiskFolder = n.Folder + n.LinkFolder;
    // Folder and RawName must be set by now, as RecordPath reads both. Without records the path
    // stays unfilled.
    n.FirstName = count >= 1 ? RecordPath(n, records[0], context) : path;
    n.PerRecord = n.FirstName != path;
    return n;
}

class OutputRun {
public:
    OutputRun(const QString& path, std::vector<RecordData>& records, int32_t count, TextOutTemplate& tpl,
              const ActionContext* context, bool testMode)
        : path_(path), records_(records), count_(count), tpl_(tpl), context_(context), testMode_(testMode)
    {}

    void Run()
    {
        names_ = DeriveNames(path_, records_, count_, context_);
        Progress(QStringLiteral("0"));
        OutputRecordSetState& set = OutputRecordSet();
        set.FormID = records_.empty() ? 0 : records_[0].FormID;
        set.Count = count_;
        set.IDs.clear();
        for (int32_t i = 0; i < count_; ++i)
            set.IDs.push_back(records_[static_cast<size_t>(i)].ID);
        // Changes the caller's template, not a copy, and must come before the first Fill, which
        // passes these settings on.
        if (!Html()) {
            SetPar(tpl_.Settings, QStringLiteral("htmlrep"), QString());
            SetPar(tpl_.Settings, QStringLiteral("brreturn"), QString());
        }
        // Head and foot areas are filled for record 0, so an empty run needs one. The caller's
        // vector is changed: a first record it already holds is replaced by a blank one, while
        // count_ stays 0 and the loops over the records do nothing.
        if (count_ == 0) {
            if (records_.empty())
                records_.emplace_back();
            records_[0] = RecordData{};
            records_[0].RootID = 3;
        }
        const TextOutputKindRow kind = TextOutputKindOf(tpl_.Kind);
        switch (kind.Delivery) {
        case OutputDelivery::Files:
            if (kind.PerRecord)
                FilePerRecord();
            else
                OneFile();
            break;
        case OutputDelivery::Clipboard:
            Clipboard();
            break;
        case OutputDelivery::Document: {
            OutputJob job{names_.Folder, names_.Title, records_, count_, tpl_, context_, testMode_};
            WriteDocumentOutput(job);
            break;
        }
        case OutputDelivery::Mail: {
            OutputJob job{names_.Folder, names_.Title, records_, count_, tpl_, context_, testMode_};
            WriteMailOutput(job);
            break;
        }
        case OutputDelivery::None:
            break;
        }
    }

private:
    QString Fill(int area, int32_t i, bool copyFiles)
    {
        return FillOutputTemplate(tpl_.Areas[static_cast<size_t>(area)], records_[static_cast<size_t>(i)],
                                  names_.LinkFolder, names_.DiskFolder, tpl_.Settings, testMode_, copyFiles,
                                  context_, false);
    }
    bool Html() const { return TextOutputKindOf(tpl_.Kind).Html; }

    void OneFile()
    {
        const QString target = names_.FirstName;
        if (target.isEmpty()) {
            RefuseName();
            return;
        }
        if (!CanWriteFile(target, true))
            return;
        OutputFile out(target, Html());
        if (!out.Open())
            return;
        // Area 0 is the head, area 1 repeats per record and area 2 is the foot, each ended by its
        // own line break.
        out.WriteLine(Fill(0, 0, true));
        for (int32_t i = 0; i < count_; ++i) {
            Progress(i, count_);
            out.WriteLine(Fill(1, i, true));
        }
        out.WriteLine(Fill(2, 0, true));
        if (out.Close() && !Noopen(tpl_))
            OpenWritten(target);
    }

    void FilePerRecord()
    {
        // When the names vary by record, the index is 'index.html'. Otherwise the given name goes
        // to the index and the records become 'rec1', 'rec2' and so on: 'list.txt' gives
        // 'list.html' as the index.
        const QString index = names_.PerRecord ? names_.Folder + QStringLiteral("index.html")
                                               : names_.Folder + names_.Title + QStringLiteral(".html");
        if (!CanWriteFile(index, true))
            return;
        OutputFile page(index, true);
        if (!page.Open())
            return;
        page.WriteLine(QStringLiteral("<H2>") + QString::number(count_) +
                       QStringLiteral(" File(s) Created:</H2>"));
        // No two records share a file, and none overwrites the index page.
        QSet<QString> taken{QFileInfo(index).absoluteFilePath()};
        const QString ext = GetPar(tpl_.Settings, QStringLiteral("ext"));
        for (int32_t i = 0; i < count_; ++i) {
            Progress(i, count_);
            QString file = names_.PerRecord
                               ? RecordPath(names_, records_[static_cast<size_t>(i)], context_)
                               : names_.Folder + QStringLiteral("rec") + QString::number(i + 1) + u'.' + ext;
            // A refused name skips one record, but a file that cannot be written ends the whole
            // output, and the index is then closed without being opened for the user.
            if (file.isEmpty()) {
                RefuseName();
                continue;
            }
            file = Unique(file, taken);
            page.WriteLine(IndexLine(GetFileName(file)));
            if (!CanWriteFile(file, true))
                return;
            OutputFile out(file, Html());
            if (!out.Open())
                return;
            // Here area 0 is the whole file of one record; areas 1 and 2 are not used.
            out.WriteLine(Fill(0, i, true));
            if (!out.Close())
                return;
        }
        if (page.Close() && !Noopen(tpl_))
            OpenWritten(index);
    }

    static QString Unique(const QString& file, QSet<QString>& taken)
    {
        // Suffixes are tried on the original name, so repeats of 'a.txt' give 'a_2.txt' and
        // 'a_3.txt', not 'a_2_3.txt'. Absolute paths are compared, and the one chosen is added to
        // taken for later calls.
        QString candidate = file;
        for (int n = 2; taken.contains(QFileInfo(candidate).absoluteFilePath()); ++n)
            candidate = InsertBeforeExtension(file, QStringLiteral("_") + QString::number(n));
        taken.insert(QFileInfo(candidate).absoluteFilePath());
        return candidate;
    }

    void RefuseName()
    {
        ReportEvent(GetText(7600, 2).replace(QStringLiteral("[*]"), path_), QStringLiteral("warning"));
    }

    void Clipboard()
    {
        // Unlike in files, no line break is put between the pieces, and stored files are not
        // copied.
        QString text = Fill(0, 0, false);
        for (int32_t i = 0; i < count_; ++i)
            text += Fill(1, i, false);
        text += Fill(2, 0, false);
        TextOutputCalls().SetClipboardText(text);
        if (testMode_)
            ShowMessage(GetText(1760, 0) + text, kMsgInformation);
        else
            TextOutputCalls().Beep();
    }

    const QString& path_;
    std::vector<RecordData>& records_;
    int32_t count_;
    TextOutTemplate& tpl_;
    const ActionContext* context_;
    bool testMode_;
    OutputNames names_;
};

}  // namespace

void WriteOutputFiles(const QString& path, std::vector<RecordData>& records, int32_t count,
                      TextOutTemplate& tpl, const ActionContext* context, bool testMode)
{
    OutputFrameGuard frame;
    if (count < 0)
        count = 0;
    // Guards the indexing in the run: a count of 5 with 3 records becomes 3.
    if (count > static_cast<int32_t>(records.size()))
        count = static_cast<int32_t>(records.size());
    OutputRun(path, records, count, tpl, context, testMode).Run();
}

QString OutputJob::Fill(int area, int32_t i) const
{
    // Empty folders and no copying leave stored files as tags, which the mail writer turns into
    // attachments. Nothing is checked here: i must index a record and area an existing area.
    return FillOutputTemplate(Tpl.Areas[static_cast<size_t>(area)], Records[static_cast<size_t>(i)],
                              QString(), QString(), Tpl.Settings, TestMode, false, Context, false);
}
