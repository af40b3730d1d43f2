/*
 * Turns vCard files into a list of cards and answers the mail's contact and distribution list
 * choices from it. Bytes pass through ReadVCards, which joins split lines, decodes them and
 * gathers the cards; ContactBook does so for one file or a folder of them. The choosers read the
 * book afresh at each call, offer entries under numbered keys and use the number in the returned
 * key to find the entry again. List members are resolved by Expand, which holds pointers into the
 * book, so the vector must not change while it runs.
 */
#include "net/contact_book.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "net/mail_send.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cctype>
#include <set>

namespace {

// A backslash drops out and the character after it stays, except that n and N become a line break:
// "a\,b" gives "a,b". A backslash at the very end has nothing to escape and is kept.
QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The address a member names: its mailto: address, the card its uid names, else its text.
const ContactCard* CardOfUid(const std::vector<ContactCard>& book, const QString& uid)
{
    // Cards without a uid are passed over, so an empty reference cannot match them. A card may
    // store its uid with or without the "urn:uuid:" prefix. The result points into the book and
    // lives no longer than it.
    for (const ContactCard& c : book)
        if (!c.Uid.isEmpty() && (c.Uid == uid || c.Uid == QStringLiteral("urn:uuid:") + uid))
            return &c;
    return nullptr;
}

// Appends to out in member order and calls itself for nested lists. The set holds the lists
// entered so far and nothing is taken out again, so a list reached by two ways is expanded once.
// Addresses are not compared: a person in two lists appears twice.
void Expand(const std::vector<ContactCard>& book, const ContactCard& list, std::set<const ContactCard*>& open,
            QStringList& out)
{
    // Marked before its members are read, so that a list containing itself, directly or through
    // another list, finds itself here and the recursion ends.
    open.insert(&list);
    for (const QString& member : list.Members) {
        const ContactCard* card = nullptr;
        if (member.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            out << member.mid(7).trimmed();
            continue;
        }
        if (member.startsWith(QLatin1String("urn:uuid:"), Qt::CaseInsensitive)) {
            card = CardOfUid(book, member.mid(9));
        } else if (member.contains(u'@')) {
            out << member.trimmed();
            continue;
        } else {
            // A member without an address is a list named by its name.
            for (const ContactCard& c : book)
                if (c.Group && c.Name == member) {
                    card = &c;
                    break;
                }
        }
        // A reference that leads to no card adds nothing, and the rest of the list is still read.
        if (!card)
            continue;
        if (!card->Group) {
            if (!card->Email.isEmpty())
                out << card->Email;
        } else if (!open.count(card)) {
            Expand(book, *card, open, out);
        }
    }
}

// The parameters of a content line ("NAME;PARAM;PARAM:value"), as written.
QList<QByteArray> LineParams(const QByteArray& line)
{
    // Without a colon the part to split is empty, and splitting it still gives one empty item, so
    // removeFirst has something to remove. "FN;CHARSET=UTF-8:x" gives the one parameter
    // "CHARSET=UTF-8".
    const qsizetype colon = line.indexOf(':');
    QList<QByteArray> params = line.left(colon < 0 ? 0 : colon).split(';');
    params.removeFirst();
    return params;
}

bool IsQuotedPrintable(const QList<QByteArray>& params)
{
    // The encoding may stand as a bare word or behind "ENCODING=", in either case of letters.
    for (const QByteArray& p : params) {
        const QByteArray v = p.trimmed().toUpper();
        if (v == "QUOTED-PRINTABLE" || v == "ENCODING=QUOTED-PRINTABLE")
            return true;
    }
    return false;
}

// Works on bytes, because one character may take several escapes: "=C3=A9" becomes two bytes that
// are one letter in UTF-8. An "=" without two hex digits after it is kept as it is.
QByteArray FromQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=' && i + 2 < in.size() && std::isxdigit(uchar(in[i + 1])) &&
            std::isxdigit(uchar(in[i + 2]))) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// A line as text: vCard 2.1 values may be quoted-printable and in a declared character set;
// everything else, and a set that is not known, is read as UTF-8.
QString LineText(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return QString::fromUtf8(line);
    QByteArray value = line.mid(colon + 1);
    QByteArray charset;
    const QList<QByteArray> params = LineParams(line);
    for (const QByteArray& p : params)
        if (p.trimmed().toUpper().startsWith("CHARSET="))
            charset = p.trimmed().mid(8);
    // The escapes are undone first, since they spell bytes of the declared character set; the
    // decoder below needs those bytes.
    if (IsQuotedPrintable(params))
        value = FromQuotedPrintable(value);
    QString text;
    QStringDecoder decoder(charset.constData());
    if (!charset.isEmpty() && decoder.isValid())
        text = decoder.decode(value);
    else
        text = QString::fromUtf8(value);
    // The part up to the colon is put back in front, because ReadVCards splits the line at its
    // first colon again.
    return QString::fromUtf8(line.left(colon + 1)) + text;
}

}  // namespace

std::vector<ContactCard> ReadVCards(const QByteArray& bytes)
{
    // Folded lines go on after a line break with one blank or tab; a quoted-printable value
    // goes on after a "=" at the end of its line.
    QList<QByteArray> raw;
    bool softBreak = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Tested before the fold rule, so a blank that begins the next piece of a quoted-printable
        // value is kept as part of it. The chop removes the "=" that announced the break: "abc="
        // and "def" become "abcdef".
        if (softBreak) {
            raw.last().chop(1);
            raw.last() += line;
        } else if ((line.startsWith(' ') || line.startsWith('\t')) && !raw.isEmpty()) {
            raw.last() += line.mid(1);
        } else {
            raw << line;
        }
        // Looks at the joined line, whose beginning holds the parameters, so a value running over
        // three or more lines goes on being joined.
        softBreak = raw.last().endsWith('=') && IsQuotedPrintable(LineParams(raw.last()));
    }
    // Text is decoded after the joining, since a fold may fall between the bytes of one character.
    QStringList lines;
    for (const QByteArray& line : raw)
        lines << LineText(line);
    std::vector<ContactCard> out;
    bool inCard = false;
    ContactCard card;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Parameters and a group prefix are cut off: "item1.EMAIL;TYPE=work" is read as "EMAIL".
        QString name = line.left(colon).section(u';', 0, 0).toUpper();
        if (name.contains(u'.'))
            name = name.section(u'.', -1);
        const QString value = line.mid(colon + 1);
        if (name == u"BEGIN" && value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            inCard = true;
            // A new BEGIN starts from an empty card, so one whose END never came is dropped.
            card = ContactCard();
        } else if (!inCard) {
            continue;
        } else if (name == u"END") {
            out.push_back(card);
            inCard = false;
        } else if (name == u"FN") {
            card.Name = Unescape(value).trimmed();
        } else if (name == u"EMAIL") {
            // Later addresses are ignored once one with text has been read.
            if (card.Email.isEmpty())
                card.Email = Unescape(value).trimmed();
        } else if (name == u"UID") {
            card.Uid = value.trimmed();
        } else if (name == u"KIND" || name == u"X-ADDRESSBOOKSERVER-KIND") {
            card.Group = value.trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0;
        } else if (name == u"MEMBER" || name == u"X-ADDRESSBOOKSERVER-MEMBER") {
            card.Members << value.trimmed();
        }
    }
    return out;
}

QString ContactBookPath()
{
    // The default is appended without a separator, so it relies on the data folder's path ending
    // in one.
    const QString set = GetPar(OptionsModule().OptionsParams, QStringLiteral("mail_contacts"));
    return set.isEmpty() ? GetUserDataFolder() + QStringLiteral("zym/contacts") : set;
}

std::vector<ContactCard> ContactBook()
{
    const QString path = ContactBookPath();
    QStringList files;
    if (QFileInfo(path).isDir()) {
        for (const QString& name : QDir(path).entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name))
            files << QDir(path).filePath(name);
    } else {
        files << path;
    }
    std::vector<ContactCard> out;
    for (const QString& file : files) {
        QFile f(file);
        // A file that cannot be opened is passed over; a path that does not exist therefore gives
        // an empty book.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (ContactCard& c : ReadVCards(f.readAll()))
            out.push_back(std::move(c));
    }
    return out;
}

// The name must match exactly, and the first list bearing it is used. An unknown name and a list
// without addresses both give an empty result.
QStringList DistListAddresses(const std::vector<ContactCard>& book, const QString& listName)
{
    QStringList out;
    for (const ContactCard& c : book)
        if (c.Group && c.Name == listName) {
            std::set<const ContactCard*> open;
            Expand(book, c, open, out);
            break;
        }
    return out;
}

QString OutlookContacts(const QString& title)
{
    // Set before anything can return, and cleared at the end after a confirmed choice, so an empty
    // book and a cancelled choice both leave it set.
    OutlookContactsCancel() = true;
    const std::vector<ContactCard> book = ContactBook();
    QStringList names, keys, icons;
    for (size_t i = 0; i < book.size(); ++i) {
        if (book[i].Group || book[i].Email.isEmpty())
            continue;
        names << book[i].Email;
        // The number is the card's place in the book plus one, not its place among the entries
        // shown. With a list first and a person second, the person gets "ffff2", which leads back
        // to book[1].
        keys << QStringLiteral("ffff") + QString::number(i + 1);
        icons << QStringLiteral("dbnext");
    }
    if (keys.isEmpty()) {
        ShowMessage(GetText(9200, 0), 48);
        return QString();
    }
    bool cancelled = false;
    const QString answer =
        MailCalls().ChooseEntries(names, keys, icons, true, QStringLiteral("ffff0"), title, cancelled);
    if (cancelled)
        return QString();
    QStringList addresses;
    for (const QString& key : answer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int position = key.mid(4).toInt();
        // A key without a number reads as 0 and falls out here, as does one past the end of the
        // book.
        if (position >= 1 && position <= static_cast<int>(book.size()))
            addresses << book[static_cast<size_t>(position - 1)].Email;
    }
    OutlookContactsCancel() = false;
    return addresses.join(u';');
}

QString OutlookDistList(const QString& caption)
{
    const std::vector<ContactCard> book = ContactBook();
    QStringList names, keys, icons;
    for (const ContactCard& c : book) {
        if (!c.Group)
            continue;
        // Numbered from 0 among the lists alone; the size is taken before the name is added, so
        // the key matches the name's index.
        keys << QStringLiteral("ffff") + QString::number(names.size());
        names << c.Name;
        icons << QStringLiteral("dbnext");
    }
    if (keys.isEmpty()) {
        ShowMessage(GetText(9200, 1), 48);
        return QString();
    }
    bool cancelled = false;
    const QString key =
        MailCalls().ChooseEntries(names, keys, icons, false, QStringLiteral("ffff0"), caption, cancelled);
    const int n = key.mid(4).toInt();
    // The length is checked because a key with no digits would read as 0 and pick the first list.
    if (cancelled || key.size() <= 4 || n < 0 || n >= names.size())
        return QString();
    return names[n];
}

QString OutlookGetDistListContacts(const QString& listName)
{
    const std::vector<ContactCard> book = ContactBook();
    // Looks for the list itself first, so that the message comes for an unknown name, while a
    // known list without addresses quietly gives an empty string.
    for (const ContactCard& c : book)
        if (c.Group && c.Name == listName)
            return DistListAddresses(book, listName).join(u';');
    ShowMessage(ReplaceStar(GetText(9200, 2), listName), 48);
    return QString();
}
