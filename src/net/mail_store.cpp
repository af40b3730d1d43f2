#include "net/mail_store.h"

#include "net/mail_send.h"
#include "net/mail_transport_library.h"
#include "common/number_text_helpers.h"
#include "common/wildcard.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include <utime.h>

namespace {

const QString kMaildirId = QStringLiteral("md:");
const QString kMboxId = QStringLiteral("mbox:");

bool IsMaildir(const QString& dir)
{
    return QFileInfo(dir + QStringLiteral("/cur")).isDir() || QFileInfo(dir + QStringLiteral("/new")).isDir();
}

bool IsMbox(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "From ";
}

// The unique part of a Maildir file name: what comes before its ":2," flags.
QString UniqueName(const QString& fileName)
{
    const qsizetype colon = fileName.indexOf(u':');
    return colon < 0 ? fileName : fileName.left(colon);
}

QString Flags(const QString& fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral(":2,"));
    return at < 0 ? QString() : fileName.mid(at + 3);
}

// The time of an mbox "From sender date" line, 0 when unreadable.
int64_t FromLineTime(const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 7)
        return 0;
    // "... Mar  2 11:00:00 2024": the month, day, time and year end the line.
    const QString date = QString::fromLatin1(words.mid(words.size() - 4).join(' '));
    const QDateTime t = QDateTime::fromString(date, QStringLiteral("MMM d hh:mm:ss yyyy"));
    return t.isValid() ? t.toSecsSinceEpoch() : 0;
}

// Maildir++ folder names are written in IMAP's modified UTF-7 (Dovecot, Courier): "&" opens
// base64 of UTF-16 with "," for "/", "-" closes it, "&-" is "&" itself. A name not written so
// is shown as it is.
QString FolderNameText(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        const qsizetype end = raw.indexOf(u'-', i + 1);
        if (end < 0)
            return raw;
        if (end == i + 1) {
            out += u'&';
            i = end;
            continue;
        }
        QByteArray b64 = raw.mid(i + 1, end - i - 1).toLatin1();
        for (char& c : b64) {
            if (c == ',')
                c = '/';
            else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+')
                return raw;
        }
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 2 != 0)
            return raw;
        for (qsizetype j = 0; j < decoded.decoded.size(); j += 2)
            out += QChar(static_cast<char16_t>((static_cast<unsigned char>(decoded.decoded[j]) << 8) |
                                               static_cast<unsigned char>(decoded.decoded[j + 1])));
        i = end;
    }
    return out;
}

std::vector<StoreMail> MboxMails(const StoreFolder& folder)
{
    std::vector<StoreMail> out;
    QFile f(folder.Location);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    // A message starts at a "From " line at the start of the file or after an empty line;
    // a "From " inside a body (without the empty line before it) stays in the body.
    std::vector<std::pair<qsizetype, qsizetype>> starts;  // the From line, the message
    for (qsizetype at = 0; at >= 0 && at < all.size();) {
        if (all.mid(at, 5) == "From " &&
            (at == 0 || all.mid(at - 2, 2) == "\n\n" || all.mid(at - 4, 4) == "\r\n\r\n")) {
            const qsizetype end = all.indexOf('\n', at);
            starts.push_back({at, end < 0 ? all.size() : end + 1});
        }
        const qsizetype next = all.indexOf('\n', at);
        at = next < 0 ? -1 : next + 1;
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        StoreMail m;
        m.File = folder.Location;
        m.Offset = starts[i].second;
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].first : all.size();
        m.Size = end - m.Offset;
        m.EntryId = folder.EntryId + u'@' + QString::number(starts[i].first);
        m.ReceivedSecs = FromLineTime(all.mid(starts[i].first, starts[i].second - starts[i].first));
        // The header block's Status line: "R" once read. The block ends at the first empty
        // line, in either line-break form, and never past the message.
        qsizetype headEnd = end;
        for (const char* blank : {"\n\n", "\r\n\r\n"}) {
            const qsizetype at = all.indexOf(blank, m.Offset);
            if (at >= 0 && at < headEnd)
                headEnd = at;
        }
        const QByteArray head = all.mid(m.Offset, headEnd - m.Offset);
        for (const QByteArray& line : head.split('\n'))
            if (line.startsWith("Status:"))
                m.Unread = !line.mid(7).contains('R');
        out.push_back(m);
    }
    return out;
}

QString DateText(int64_t secs)
{
    if (secs <= 0)
        return QString();
    // One conversion to local time: QDateTime reads the zone again for its date and its time.
    const time_t t = static_cast<time_t>(secs);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return QString();
    return vb::FormatDate(vb::ToAutomationDate(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                                               QTime(local.tm_hour, local.tm_min, local.tm_sec)),
                          QStringLiteral("General Date"));
}

// Every line break as CR LF; a text that has them so already is taken as it is.
QString CrLfLines(const QString& text)
{
    qsizetype lone = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            ++lone;
    if (lone == 0)
        return text;
    QString out;
    out.reserve(text.size() + lone);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out += u'\r';
        out += text[i];
    }
    return out;
}

}  // namespace

std::vector<StoreFolder> StoreFolders()
{
    std::vector<StoreFolder> out;
    const QString root = MailStorePath();
    if (!QFileInfo(root).isDir())
        return out;
    if (IsMaildir(root))
        out.push_back({QStringLiteral("Inbox"), kMaildirId + u'.', root, false});
    std::vector<StoreFolder> rest;
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        if (e.isDir() && name.startsWith(u'.') && name.size() > 1 && IsMaildir(e.filePath()))
            rest.push_back(
                {FolderNameText(name.mid(1).replace(u'.', u'/')), kMaildirId + name, e.filePath(), false});
        else if (e.isFile() && !name.startsWith(u'.') && IsMbox(e.filePath()))
            rest.push_back({name, kMboxId + name, e.filePath(), true});
    }
    std::sort(rest.begin(), rest.end(),
              [](const StoreFolder& a, const StoreFolder& b) { return a.Path < b.Path; });
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

bool FindStoreFolder(const QString& entryId, StoreFolder& out)
{
    for (const StoreFolder& f : StoreFolders())
        if (f.EntryId == entryId) {
            out = f;
            return true;
        }
    return false;
}

QString StoreFolderValue(const StoreFolder& folder)
{
    return folder.Path + QStringLiteral("\r\n") + folder.EntryId;
}

QString FolderValueId(const QString& value)
{
    const qsizetype at = value.indexOf(QStringLiteral("\r\n"));
    return at < 0 ? QString() : value.mid(at + 2).section(QStringLiteral("\r\n"), 0, 0);
}

std::vector<StoreMail> StoreMails(const StoreFolder& folder)
{
    if (folder.Mbox)
        return MboxMails(folder);
    std::vector<StoreMail> out;
    for (const char* sub : {"new", "cur"}) {
        const QFileInfoList files =
            QDir(folder.Location + u'/' + QLatin1String(sub)).entryInfoList(QDir::Files);
        for (const QFileInfo& f : files) {
            if (f.fileName().startsWith(u'.'))
                continue;
            StoreMail m;
            m.File = f.filePath();
            m.Size = f.size();
            m.ReceivedSecs = f.lastModified().toSecsSinceEpoch();
            m.EntryId = folder.EntryId + u'/' + UniqueName(f.fileName());
            m.Unread = !Flags(f.fileName()).contains(u'S');
            out.push_back(m);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const StoreMail& a, const StoreMail& b) {
        return a.ReceivedSecs != b.ReceivedSecs ? a.ReceivedSecs < b.ReceivedSecs : a.EntryId < b.EntryId;
    });
    return out;
}

QByteArray StoreMailBytes(const StoreMail& mail)
{
    QFile f(mail.File);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(mail.Offset))
        return QByteArray();
    // A mail read in part (a read error, a file cut short) is no mail: it would be imported,
    // or written back without its attachments, as if whole.
    QByteArray bytes = f.read(mail.Size);
    if (bytes.size() != mail.Size)
        return QByteArray();
    return bytes;
}

bool ReadStoreMail(const StoreMail& mail, bool headersOnly, MailRead& out)
{
    MailTransport* library = MailLibrary();
    if (!library)
        return false;
    QByteArray bytes = StoreMailBytes(mail);
    if (bytes.isEmpty())
        return false;
    if (headersOnly) {
        // The header block alone: the body is never looked at.
        qsizetype end = bytes.indexOf("\r\n\r\n");
        const qsizetype lf = bytes.indexOf("\n\n");
        if (end < 0 || (lf >= 0 && lf < end))
            end = lf;
        if (end >= 0)
            bytes.truncate(end + 2);
    }
    return library->ReadMessage(bytes, headersOnly, out);
}

bool MoveStoreMail(const StoreMail& mail, const StoreFolder& target)
{
    const QString from = QFileInfo(mail.File).dir().dirName();
    if (target.Mbox || (from != u"cur" && from != u"new"))
        return false;
    QString name = QFileInfo(mail.File).fileName();
    // A mail taken from new has been seen by a reader now: it gets the flags part cur wants.
    if (!name.contains(QStringLiteral(":2,")))
        name += QStringLiteral(":2,");
    QDir().mkpath(target.Location + QStringLiteral("/cur"));
    return QFile::rename(mail.File, target.Location + QStringLiteral("/cur/") + name);
}

bool RemoveStoreMailAttachments(StoreMail& mail)
{
    MailTransport* library = MailLibrary();
    const QFileInfo file(mail.File);
    const QString sub = file.dir().dirName();
    if (!library || (sub != u"cur" && sub != u"new"))
        return false;
    const QByteArray stripped = library->WithoutAttachments(StoreMailBytes(mail));
    if (stripped.isEmpty())
        return false;
    // Written beside it in tmp, then renamed over it: a reader never sees half a mail.
    const QString temp = QDir::cleanPath(file.absolutePath() + QStringLiteral("/../tmp/") + file.fileName());
    QDir().mkpath(QFileInfo(temp).path());
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly) || out.write(stripped) != stripped.size() || !out.flush()) {
        out.close();
        QFile::remove(temp);
        return false;
    }
    out.close();
    // The file's time is the mail's delivery: it stays.
    const struct utimbuf times {
        static_cast<time_t>(file.lastModified().toSecsSinceEpoch()),
            static_cast<time_t>(file.lastModified().toSecsSinceEpoch())
    };
    utime(QFile::encodeName(temp).constData(), &times);
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(mail.File).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    mail.Size = stripped.size();
    return true;
}

MailChoice OfferStoreMails(const StoreFolder& folder, const QString& pattern, bool firstOnly)
{
    MailChoice offer;
    offer.Mails = StoreMails(folder);
    for (size_t i = 0; i < offer.Mails.size(); ++i) {
        MailRead head;
        if (!ReadStoreMail(offer.Mails[i], true, head))
            continue;
        if (!pattern.isEmpty() && !MatchWildcard(head.Subject, pattern))
            continue;
        offer.Names << QString::number(i + 1) + QStringLiteral(": ") + head.Subject;
        offer.Keys << QStringLiteral("ffff") + QString::number(i + 1);
        offer.Icons << QStringLiteral("dbnext");
        if (firstOnly)
            break;
    }
    return offer;
}

bool ChooseStoreMails(const MailChoice& offer, bool ask, QStringList& keys)
{
    if (!ask) {
        keys = offer.Keys;
        return true;
    }
    bool cancelled = false;
    const QString answer =
        MailCalls().ChooseEntries(offer.Names, offer.Keys, offer.Icons, true, QStringLiteral("ffff0"),
                                  MailImportMessage(MailImportText::ChooseMails), cancelled);
    keys = answer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return !cancelled;
}

std::vector<StoreMail> PickedStoreMails(const MailChoice& offer, const QStringList& keys)
{
    std::vector<StoreMail> picked;
    for (const QString& key : keys) {
        const int number = key.mid(4).toInt();
        if (number >= 1 && number <= static_cast<int>(offer.Mails.size()))
            picked.push_back(offer.Mails[static_cast<size_t>(number - 1)]);
    }
    return picked;
}

void MoveImportedMail(const StoreMail& mail, const StoreFolder& source, const StoreFolder& target,
                      bool& warned)
{
    if (MoveStoreMail(mail, target) || warned)
        return;
    warned = true;
    ReportEvent(MailImportMessage(MailImportText::MboxNotMoved, source.Path, target.Path),
                QStringLiteral("warning"));
}

int MailImportance(const MailRead& read)
{
    const QString importance = read.Importance.trimmed().toLower();
    if (importance == u"high")
        return 2;
    if (importance == u"low")
        return 0;
    const int priority = read.Priority.trimmed().left(1).toInt();
    if (priority == 1 || priority == 2)
        return 2;
    if (priority == 4 || priority == 5)
        return 0;
    return 1;
}

QString TaggedMailText(const StoreMail& mail, const MailRead& read, MailTagForm form)
{
    const bool colon = form == MailTagForm::Colon;
    QString out;
    out.reserve(read.Body.size() + 512);
    auto line = [&](const char* tag, const QString& value) {
        out += u'#' + QLatin1String(tag) + (colon ? QStringLiteral(": ") : QStringLiteral("#")) + value +
               QStringLiteral("\r\n");
    };
    line("SUBJECT", read.Subject);
    line("FROM_NAME", read.From.Name.isEmpty() ? read.From.Address : read.From.Name);
    line("TO", read.To);
    line("BCC", read.Bcc);
    line("CC", read.Cc);
    line("SIZE", QString::number(mail.Size));
    line("CREATION_TIME", DateText(read.DateSecs));
    line("ENTRY_ID", mail.EntryId);
    line("IMPORTANCE", QString::number(MailImportance(read)));
    line("RECEIVED_TIME", DateText(mail.ReceivedSecs));
    QStringList recipients;
    for (const QString& list : {read.To, read.Cc, read.Bcc})
        if (!list.isEmpty())
            recipients << list;
    if (!recipients.isEmpty())
        line("RECIPIENTS", recipients.join(QStringLiteral(", ")));
    if (!read.ReplyTo.isEmpty())
        line("REPLY_RECIPIENTS", read.ReplyTo);
    line("UNREAD", mail.Unread ? QStringLiteral("True") : QStringLiteral("False"));
    line("ATTACHMENTS", QString::number(read.Attachments.size()));
    out += colon ? QStringLiteral("#BODY: \r\n") : QStringLiteral("#BODY#\r\n");
    return out + CrLfLines(read.Body);
}

QString MailAttachmentFileName(const QString& name)
{
    QString base = name;
    base.replace(u'\\', u'/');
    base = base.section(u'/', -1);
    QString out;
    for (QChar c : base)
        if (c.unicode() >= 32 && c.unicode() != 127)
            out += c;
    out = out.trimmed();
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    out = out.left(200);
    return out.isEmpty() ? QStringLiteral("attachment") : out;
}

QString NewAttachmentFolder()
{
    const QString dir =
        GetTempFolder() + QStringLiteral("mail-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(dir);
    return dir;
}

QStringList SaveMailAttachments(const MailRead& read, const QString& folder)
{
    QStringList saved;
    for (const MailAttachment& a : read.Attachments) {
        const QString name = MailAttachmentFileName(a.FileName);
        QString path = folder + u'/' + name;
        for (int n = 2; QFileInfo::exists(path); ++n) {
            const qsizetype dot = name.lastIndexOf(u'.');
            path = folder + u'/' +
                   (dot > 0 ? name.left(dot) + u'_' + QString::number(n) + name.mid(dot)
                            : name + u'_' + QString::number(n));
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(a.Bytes) != a.Bytes.size() || !f.flush()) {
            // A file left short is not handed on as the attachment: a move would drop the
            // mail's own copy.
            if (f.isOpen()) {
                f.close();
                QFile::remove(path);
            }
            ReportEvent(ReplaceStar(GetText(523, 0), path), QStringLiteral("error"));
            continue;
        }
        saved << path;
    }
    return saved;
}

QString OutlookInputFolder(const QString& defaultFolder, const QString& mask)
{
    const QString defaultId = FolderValueId(defaultFolder);
    QStringList names, keys, icons;
    std::vector<StoreFolder> kept;
    for (const StoreFolder& f : StoreFolders()) {
        if (!mask.isEmpty() && !f.Path.contains(mask))
            continue;
        names << f.Path;
        keys << QStringLiteral("ffff") + f.EntryId;
        icons << QStringLiteral("folder");
        kept.push_back(f);
    }
    if (kept.empty()) {
        ShowMessage(GetText(7606, 0), 48);
        return QString();
    }
    QString key;
    if (!mask.isEmpty() && kept.size() == 1) {
        key = keys.first();
    } else {
        bool cancelled = false;
        key = MailCalls().ChooseEntries(names, keys, icons, false, QStringLiteral("ffff") + defaultId,
                                        GetText(7606, 1), cancelled);
        if (cancelled)
            return defaultFolder;
    }
    StoreFolder chosen;
    if (!FindStoreFolder(key.mid(4), chosen))
        return defaultFolder;
    return StoreFolderValue(chosen);
}

QString MailImportMessage(MailImportText which, const QString& first, const QString& second)
{
    QString text = GetText(7607, static_cast<int>(which));
    text.replace(QStringLiteral("[*2]"), second);
    return text.replace(QStringLiteral("[*]"), first);
}
