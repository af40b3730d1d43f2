// The mail library: SMTP with TLS through libcurl, messages through GMime and passwords from
// the desktop keyring through libsecret, opened by the mail services at the first mail. It
// uses nothing of the program but the interface it implements.
#include "net/mail_transport_library.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QEventLoop>
#include <QThread>

#include <curl/curl.h>
// Qt's "signals" keyword would clash with a member name of the GLib headers.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cstring>

namespace {

// Entries are found by the single attribute "key"; the pair with the null name ends the attribute
// list. With no flags set, the schema's name has to match as well.
const SecretSchema& PasswordSchema()
{
    static const SecretSchema schema = {
        "org.zym.MailPassword",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return schema;
}

// A reading position in a message it does not own; the bytes must stay unchanged until the
// transfer is over.
struct Upload {
    const QByteArray* data = nullptr;
    qsizetype at = 0;
};
// Hands out what fits and moves on. A message of 100000 bytes with room for 65536 goes out as
// 65536 and 34464 bytes, and the next call returns 0, which tells libcurl that the upload is
// complete.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data->size() - u->at);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, u->data->constData() + u->at, n);
    u->at += static_cast<qsizetype>(n);
    return n;
}
// Claims to have taken all bytes, since a smaller number would make libcurl fail the transfer.
// Without this function libcurl would write server output to the standard output.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// gchar* of a QString for the duration of a call.
struct Utf8 {
    explicit Utf8(const QString& s) : bytes(s.toUtf8()) {}
    // The pointer is good while the object lives. A temporary lasts to the end of the full
    // expression, which covers the call it is written in, but the pointer must not be stored.
    const char* c() const { return bytes.constData(); }
    QByteArray bytes;
};

// Takes over the reference it is given without adding one, and drops it at the end of the scope,
// on early returns too. Copying is forbidden because two owners would drop the same reference
// twice. Null is allowed.
template <typename T>
struct GObjectRef {
    T* p;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef()
    {
        if (p)
            g_object_unref(p);
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

// The memory stream makes its own copy of the bytes, and the wrapper holds its own reference to
// the stream, so the local one is dropped. The wrapper returned belongs to the caller, who must
// unref it. The default encoding marks the bytes as not yet encoded.
GMimeDataWrapper* Content(const QByteArray& bytes)
{
    GMimeStream* stream =
        g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    GMimeDataWrapper* content = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    return content;
}

QString FromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The list belongs to the message and is not released here, while the text made from it is ours to
// free. FALSE asks for readable names instead of the encoded form used in headers.
QString AddressLine(GMimeMessage* message, GMimeAddressType type)
{
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    if (!list || internet_address_list_length(list) == 0)
        return QString();
    char* text = internet_address_list_to_string(list, nullptr, FALSE);
    const QString out = FromUtf8(text);
    g_free(text);
    return out;
}

QByteArray PartBytes(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return QByteArray();
    GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
    // Writing the wrapper out undoes the transfer encoding, so base64 arrives as the file's own
    // bytes. The array belongs to the stream, therefore the result is a copy made before the
    // stream goes.
    g_mime_data_wrapper_write_to_stream(content, out.p);
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
    return QByteArray(reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len));
}

// An HTML part as the text a reader sees: no tags, entities of the common kind resolved.
// The character an HTML entity name stands for, 0 when unknown: the Latin-1 names (a mail in
// a Western language writes its letters so) and the punctuation mail programs write most.
char32_t EntityChar(const QString& name)
{
    // The order is the data: a name's place plus 160 is its character, so no name may be moved or
    // left out. "nbsp" holds place 0 although it is answered earlier.
    static const char* const latin1[] = {
        "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
        "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
        "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
        "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
        "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
        "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
        "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
        "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
        "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
        "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    static const std::pair<const char*, char32_t> other[] = {
        {"amp", '&'},       {"lt", '<'},       {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
        {"euro", 0x20AC},   {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
        {"sbquo", 0x201A},  {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"bdquo", 0x201E}, {"bull", 0x2022},
        {"hellip", 0x2026}, {"trade", 0x2122}, {"OElig", 0x152},   {"oelig", 0x153},  {"Scaron", 0x160},
        {"scaron", 0x161},  {"Yuml", 0x178},   {"dagger", 0x2020}, {"thinsp", 0x2009}};
    // The no-break space stays a plain blank, as it always was here.
    if (name == u"nbsp")
        return ' ';
    // "eacute" stands at place 73 and gives 233, the letter U+00E9. Case counts in the comparison,
    // because "Eacute" is another letter at 201.
    for (size_t i = 0; i < std::size(latin1); ++i)
        if (name == QLatin1String(latin1[i]))
            return static_cast<char32_t>(160 + i);
    for (const auto& [entity, c] : other)
        if (name == QLatin1String(entity))
            return c;
    return 0;
}

// One pass, so that "&amp;lt;" stays the text "&lt;"; an entity not known stays as written.
QString DecodeEntities(const QString& text)
{
    // The digit limits keep the numbers within an unsigned int: at most 9999999 in decimal and
    // FFFFFF in hex.
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,7});"));
    QString out;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        char32_t c = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // "#x41" is read from its third character as hex and "#65" from its second as decimal;
            // both give 65, the letter A.
            const uint code =
                name.at(1).toLower() == u'x' ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            // Zero, surrogate halves and values above 0x10FFFF are no characters of their own; c
            // then stays 0 and the entity is left as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                c = code;
        } else {
            c = EntityChar(name);
        }
        // last is not moved here, so the unknown entity is copied along with the plain text around
        // it. In "a &lt; &foo; b" the first becomes "<" and the tail " &foo; b" is added after the
        // loop.
        if (c == 0)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QString::fromUcs4(&c, 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString HtmlAsText(QString html)
{
    // The head's title and the comments are no text the reader sees either.
    static const QRegularExpression hidden(
        QStringLiteral("<(script|style|head|title)\\b[^>]*>.*?</\\1>|<!--.*?-->"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(QStringLiteral("<(br|/p|/div|/tr|/li)[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // The order matters. Hidden blocks go while their tags still mark them, or their content would
    // stay as text; line ends are set before the other tags vanish; entities come last, since
    // "&lt;b&gt;" decoded earlier would be removed as a tag.
    html.remove(hidden);
    html.replace(breaks, QStringLiteral("\n"));
    html.remove(tags);
    return DecodeEntities(html).trimmed();
}

// What VisitPart remembers from one part to the next. HavePlain is kept apart from the body
// because an empty plain part still counts as the text and rules out the HTML.
struct PartWalk {
    MailRead* Out;
    QString Html;
    bool HavePlain = false;
};

// GMime calls this for the containers as well as the parts inside them; what is not a single part
// is passed over.
void VisitPart(GMimeObject*, GMimeObject* object, gpointer user)
{
    auto* walk = static_cast<PartWalk*>(user);
    if (!GMIME_IS_PART(object))
        return;
    GMimePart* part = GMIME_PART(object);
    GMimeContentType* type = g_mime_object_get_content_type(object);
    const char* filename = g_mime_part_get_filename(part);
    // A file name alone makes an attachment, so a text part with a name does not become the body.
    if (filename || g_mime_part_is_attachment(part)) {
        MailAttachment a;
        a.FileName = FromUtf8(filename);
        char* mime = type ? g_mime_content_type_get_mime_type(type) : nullptr;
        a.Type = FromUtf8(mime);
        g_free(mime);
        a.Bytes = PartBytes(part);
        walk->Out->Attachments.push_back(std::move(a));
        return;
    }
    if (!GMIME_IS_TEXT_PART(object))
        return;
    // GMime converts the text from the part's character set to UTF-8 and leaves the string for the
    // caller to free.
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
    const QString value = FromUtf8(text);
    g_free(text);
    // The first HTML part is kept aside, while the first text part of another kind becomes the
    // body. Later ones of either sort are ignored.
    if (type && g_mime_content_type_is_type(type, "text", "html")) {
        if (walk->Html.isEmpty())
            walk->Html = value;
    } else if (!walk->HavePlain) {
        walk->HavePlain = true;
        walk->Out->Body = value;
    }
}

// The same test as in VisitPart; the two must change together, or WithoutAttachments would keep
// parts that ReadMessage lists as attachments.
bool IsAttachmentPart(GMimeObject* object)
{
    return GMIME_IS_PART(object) &&
           (g_mime_part_get_filename(GMIME_PART(object)) || g_mime_part_is_attachment(GMIME_PART(object)));
}

// Takes the attachments out of the multiparts under object, as VisitPart finds them.
void DropAttachments(GMimeObject* object)
{
    if (!GMIME_IS_MULTIPART(object))
        return;
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    // Runs backwards, because removing a part moves the later ones down by one and a forward loop
    // would skip the next.
    for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i) {
        GMimeObject* child = g_mime_multipart_get_part(multipart, i);
        // Removing hands the multipart's reference over to us, so it is dropped here; a child that
        // stays is still owned by the multipart. Other children are searched in turn for nested
        // multiparts.
        if (IsAttachmentPart(child))
            g_object_unref(g_mime_multipart_remove_at(multipart, i));
        else
            DropAttachments(child);
    }
}

// One easy handle on a multi handle of its own, so the mails of a batch go over one
// connection (the multi handle keeps it between transfers).
class CurlTransport : public MailTransport {
public:
    CurlTransport()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    }
    ~CurlTransport() override { Close(); }

    // Builds the MIME tree and writes it to memory. GMime containers take references of their own,
    // so each part made here is unreferenced right after it has been handed over. The recipients
    // written are those of the To header; the addresses the server delivers to are given to Send
    // separately.
    QByteArray WriteMessage(const MailContent& mail) override
    {
        GObjectRef<GMimeMessage> message(g_mime_message_new(TRUE));
        g_mime_message_add_mailbox(message.p, GMIME_ADDRESS_TYPE_FROM, Utf8(mail.From.Name).c(),
                                   Utf8(mail.From.Address).c());
        g_mime_message_add_mailbox(message.p, GMIME_ADDRESS_TYPE_REPLY_TO, Utf8(mail.From.Name).c(),
                                   Utf8(mail.From.Address).c());
        for (const MailMailbox& to : mail.To)
            g_mime_message_add_mailbox(message.p, GMIME_ADDRESS_TYPE_TO, Utf8(to.Name).c(),
                                       Utf8(to.Address).c());
        g_mime_message_set_subject(message.p, Utf8(mail.Subject).c(), "utf-8");
        // The local zone read once: each new one reads the zone file again.
        static GTimeZone* const zone = g_time_zone_new_local();
        GDateTime* now = g_date_time_new_now(zone);
        g_mime_message_set_date(message.p, now);
        g_date_time_unref(now);
        // The part after the "@" becomes the domain of the message id; an address without one
        // gives an empty string, and "localhost" is used.
        const QString domain = mail.From.Address.section(u'@', 1);
        char* id = g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost" : Utf8(domain).c());
        g_mime_message_set_message_id(message.p, id);
        g_free(id);

        GMimeTextPart* text = g_mime_text_part_new_with_subtype("plain");
        // The body as UTF-8 bytes, labelled so (setting the text would pick a charset of its own).
        GMimeDataWrapper* body = Content(mail.Body.toUtf8());
        g_mime_part_set_content(GMIME_PART(text), body);
        g_object_unref(body);
        g_mime_text_part_set_charset(text, "utf-8");
        // Quoted-printable turns letters outside ASCII into ASCII escapes and keeps lines short,
        // so the text passes servers that take 7-bit mail alone.
        g_mime_part_set_content_encoding(GMIME_PART(text), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
        // Without attachments the text is the whole message; the multipart is made only when there
        // is something to put beside it, with the text as its first part.
        if (mail.Attachments.empty()) {
            g_mime_message_set_mime_part(message.p, GMIME_OBJECT(text));
            g_object_unref(text);
        } else {
            GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
            g_mime_multipart_add(mixed, GMIME_OBJECT(text));
            g_object_unref(text);
            for (const MailAttachment& a : mail.Attachments) {
                // "image/png" is split into "image" and "png" for GMime.
                GMimePart* part = g_mime_part_new_with_type(Utf8(a.Type.section(u'/', 0, 0)).c(),
                                                            Utf8(a.Type.section(u'/', 1, 1)).c());
                g_mime_part_set_filename(part, Utf8(a.FileName).c());
                g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
                GMimeDataWrapper* content = Content(a.Bytes);
                g_mime_part_set_content(part, content);
                g_object_unref(content);
                g_mime_multipart_add(mixed, GMIME_OBJECT(part));
                g_object_unref(part);
            }
            g_mime_message_set_mime_part(message.p, GMIME_OBJECT(mixed));
            g_object_unref(mixed);
        }
        GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
        // SMTP wants lines ended by CR LF, and Send passes these bytes on unchanged.
        g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
        GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
        g_mime_object_write_to_stream(GMIME_OBJECT(message.p), options, out.p);
        g_mime_format_options_free(options);
        GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
        return QByteArray(reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len));
    }

    bool ReadMessage(const QByteArray& bytes, bool headersOnly, MailRead& out) override
    {
        // Emptied first, so nothing of an earlier mail is left when the call fails or a header is
        // absent.
        out = MailRead();
        if (headersOnly)
            return ReadSubjectAndDate(bytes, out);
        GObjectRef<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
        GObjectRef<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
        if (!message.p) {
            // A file with no header block is a body alone.
            if (bytes.startsWith("\r\n") || bytes.startsWith('\n'))
                return false;
            // Tried again with an empty header block in front. The copy begins with a line break,
            // so a second failure returns false above and the call cannot go on repeating itself.
            return ReadMessage("\r\n" + bytes, headersOnly, out);
        }
        out.Subject = FromUtf8(g_mime_message_get_subject(message.p));
        InternetAddressList* from = g_mime_message_get_from(message.p);
        if (from && internet_address_list_length(from) > 0) {
            InternetAddress* first = internet_address_list_get_address(from, 0);
            out.From.Name = FromUtf8(internet_address_get_name(first));
            // The first sender may be a group, which has a name but no address of its own; the
            // address then stays empty.
            if (INTERNET_ADDRESS_IS_MAILBOX(first))
                out.From.Address =
                    FromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(first)));
        }
        out.To = AddressLine(message.p, GMIME_ADDRESS_TYPE_TO);
        out.Cc = AddressLine(message.p, GMIME_ADDRESS_TYPE_CC);
        out.Bcc = AddressLine(message.p, GMIME_ADDRESS_TYPE_BCC);
        out.ReplyTo = AddressLine(message.p, GMIME_ADDRESS_TYPE_REPLY_TO);
        GMimeObject* head = GMIME_OBJECT(message.p);
        out.Date = FromUtf8(g_mime_object_get_header(head, "Date"));
        // This date belongs to the message and is not unreferenced, unlike the one in
        // ReadSubjectAndDate. The header's text is kept besides, so a date that cannot be parsed
        // is still there as written.
        if (GDateTime* date = g_mime_message_get_date(message.p))
            out.DateSecs = g_date_time_to_unix(date);
        out.Importance = FromUtf8(g_mime_object_get_header(head, "Importance"));
        out.Priority = FromUtf8(g_mime_object_get_header(head, "X-Priority"));
        if (headersOnly)
            return true;
        PartWalk walk{&out, QString(), false};
        g_mime_message_foreach(message.p, VisitPart, &walk);
        // HTML is converted only when no plain part was found, because a mail carrying both
        // usually says the same in each.
        if (!walk.HavePlain && !walk.Html.isEmpty())
            out.Body = HtmlAsText(walk.Html);
        return true;
    }

    // Parses the mail, takes parts out of the tree and writes the rest anew. Bytes that GMime
    // cannot read as a message give an empty array.
    QByteArray WithoutAttachments(const QByteArray& bytes) override
    {
        GObjectRef<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
        GObjectRef<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
        if (!message.p)
            return QByteArray();
        GMimeObject* body = g_mime_message_get_mime_part(message.p);
        // The whole body has no multipart around it to be removed from, so this case comes before
        // DropAttachments, which does nothing on a single part.
        if (body && IsAttachmentPart(body)) {
            // A mail that is one attached file keeps an empty text in its place.
            GMimeTextPart* empty = g_mime_text_part_new_with_subtype("plain");
            g_mime_text_part_set_text(empty, "");
            g_mime_message_set_mime_part(message.p, GMIME_OBJECT(empty));
            g_object_unref(empty);
        } else if (body) {
            DropAttachments(body);
        }
        GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
        g_mime_object_write_to_stream(GMIME_OBJECT(message.p), nullptr, out.p);
        GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
        return QByteArray(reinterpret_cast<const char*>(array->data), static_cast<qsizetype>(array->len));
    }

    // A listing wants the subject and date of many mails: the header block is scanned here
    // instead of building the whole message.
    static bool ReadSubjectAndDate(const QByteArray& bytes, MailRead& out)
    {
        QByteArray subject, date;
        // Points at the value that a folded line would continue, or is null when the last header
        // is not one of the two wanted.
        QByteArray* current = nullptr;
        for (qsizetype at = 0; at < bytes.size();) {
            qsizetype end = bytes.indexOf('\n', at);
            if (end < 0)
                end = bytes.size();
            QByteArray line = bytes.mid(at, end - at);
            // At a last line without a line break this passes the end, and the loop stops.
            at = end + 1;
            if (line.endsWith('\r'))
                line.chop(1);
            // The empty line ends the headers; a "Subject:" in the body is not reached.
            if (line.isEmpty())
                break;
            // The blank at the start of the line stays as the separator: "Subject: a" followed by
            // " b" gives "a b".
            if ((line[0] == ' ' || line[0] == '\t') && current) {
                *current += line;
                continue;
            }
            // Cleared for each new header, so the folded lines of others are not added to the
            // subject or date.
            current = nullptr;
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            // A value already read is not replaced when the header comes a second time.
            if (name == "subject" && subject.isNull())
                current = &(subject = line.mid(colon + 1).trimmed());
            else if (name == "date" && date.isNull())
                current = &(date = line.mid(colon + 1).trimmed());
        }
        if (!subject.isEmpty()) {
            char* decoded = g_mime_utils_header_decode_text(nullptr, subject.constData());
            // Undeclared 8-bit text is taken as UTF-8 where it is valid, else as Latin-1.
            out.Subject = FromUtf8(decoded);
            g_free(decoded);
        }
        out.Date = QString::fromLatin1(date);
        if (!date.isEmpty())
            if (GDateTime* t = g_mime_utils_header_decode_date(date.constData())) {
                // The decoded date is ours, so it is released after use; when decoding fails,
                // DateSecs keeps the value it was reset to.
                out.DateSecs = g_date_time_to_unix(t);
                g_date_time_unref(t);
            }
        return true;
    }

    // Waits for the keyring on the calling thread. found tells a missing entry from a stored empty
    // password; an error counts as not found, and its text is not passed on. The null after the
    // key ends the list of attributes.
    QString KeyringLookup(const QString& key, bool& found) override
    {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(&PasswordSchema(), nullptr, &error, "key",
                                                    key.toUtf8().constData(), nullptr);
        found = secret != nullptr;
        const QString out = secret ? QString::fromUtf8(secret) : QString();
        if (secret)
            secret_password_free(secret);
        if (error)
            g_error_free(error);
        return out;
    }

    // Opens the connection and logs in before there is a mail to send, and returns an empty string
    // on success or the failure's text. The options set here stay on the handle and hold for each
    // later Send as well, the time limit included.
    QString Connect(const SmtpSettings& settings) override
    {
        Close();
        m_multi = curl_multi_init();
        m_handle = curl_easy_init();
        m_url = settings.Url;
        // libcurl writes its detailed error text into this buffer, and Failure adds it when it is
        // not empty, so it is cleared before each transfer.
        m_detail[0] = 0;
        curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_detail);
        curl_easy_setopt(m_handle, CURLOPT_URL, m_url.constData());
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, 20L);
        // Only the pointer is kept: the flag must outlive this connection, since Perform looks at
        // it during later sends too.
        m_cancel = settings.Cancel;
        if (settings.TimeoutMs > 0)
            curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, settings.TimeoutMs);
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, Discard);
        // A login never travels in clear: with one, TLS is required; without, taken when offered.
        curl_easy_setopt(m_handle, CURLOPT_USE_SSL,
                         settings.Login ? static_cast<long>(CURLUSESSL_ALL)
                                        : static_cast<long>(CURLUSESSL_TRY));
        if (!settings.CaFile.isEmpty())
            curl_easy_setopt(m_handle, CURLOPT_CAINFO, settings.CaFile.constData());
        if (settings.Login) {
            curl_easy_setopt(m_handle, CURLOPT_USERNAME, settings.User.constData());
            curl_easy_setopt(m_handle, CURLOPT_PASSWORD, settings.Password.constData());
        }
        // NOOP makes libcurl connect and log in without sending a mail, so an unreachable server
        // or a refused password shows here. The command is taken back afterwards, as the handle
        // goes on to be used for mails.
        curl_easy_setopt(m_handle, CURLOPT_CUSTOMREQUEST, "NOOP");
        const CURLcode code = Perform();
        curl_easy_setopt(m_handle, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
        if (code != CURLE_OK) {
            const QString failure = Failure(code);
            // After a failure nothing stays open, and IsOpen answers false.
            Close();
            return failure;
        }
        return QString();
    }

    // Tests the handle alone and asks nothing of the server.
    bool IsOpen() const override { return m_handle != nullptr; }

    // Needs a successful Connect before it, as the handle is used without a check. Sender and
    // recipients are the SMTP envelope; they are independent of the headers inside the message.
    QString Send(const QByteArray& sender, const std::vector<QByteArray>& recipients,
                 const QByteArray& message) override
    {
        m_detail[0] = 0;
        curl_easy_setopt(m_handle, CURLOPT_MAIL_FROM, sender.constData());
        curl_slist* rcpt = nullptr;
        // libcurl copies each string into the list, but not the list itself, which must last until
        // the transfer has ended.
        for (const QByteArray& r : recipients)
            rcpt = curl_slist_append(rcpt, r.constData());
        Upload upload{&message, 0};
        curl_easy_setopt(m_handle, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(m_handle, CURLOPT_READFUNCTION, ReadUpload);
        curl_easy_setopt(m_handle, CURLOPT_READDATA, &upload);
        curl_easy_setopt(m_handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
        curl_easy_setopt(m_handle, CURLOPT_UPLOAD, 1L);
        const CURLcode code = Perform();
        curl_easy_setopt(m_handle, CURLOPT_UPLOAD, 0L);
        // The handle lives on after this call, while upload and the list do not, so its pointers
        // to them are cleared before they go.
        curl_easy_setopt(m_handle, CURLOPT_READDATA, static_cast<void*>(nullptr));
        curl_easy_setopt(m_handle, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(rcpt);
        return code == CURLE_OK ? QString() : Failure(code);
    }

    void Close() override
    {
        // The easy handle goes before the multi handle that holds its connection. Both are set to
        // null, so closing twice, as Connect and the destructor may do, does no harm.
        if (m_handle)
            curl_easy_cleanup(m_handle);
        if (m_multi)
            curl_multi_cleanup(m_multi);
        m_handle = nullptr;
        m_multi = nullptr;
    }

private:
    // Runs one transfer on this thread. On the program's main thread its events are handled
    // between the waits for the server (user input excluded), so the windows stay alive
    // during a slow server and the result is there when the call returns.
    CURLcode Perform()
    {
        const bool events = QCoreApplication::instance() &&
                            QThread::currentThread() == QCoreApplication::instance()->thread();
        if (curl_multi_add_handle(m_multi, m_handle) != CURLM_OK)
            return CURLE_SEND_ERROR;
        CURLcode code = CURLE_OK;
        for (int running = 1; running;) {
            // Looked at before each round, so a cancel takes effect after the current wait, which
            // is at most 20 ms when a flag is set.
            if (m_cancel && m_cancel->load()) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                code = CURLE_SEND_ERROR;
                break;
            }
            if (!running)
                break;
            // A test that may be cancelled looks at its mark often.
            curl_multi_poll(m_multi, nullptr, 0, events || m_cancel ? 20 : 1000, nullptr);
            // Handlers run here in the middle of a transfer; they must not call Connect, Send or
            // Close on this object, whose handle is in use.
            if (events)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        int left = 0;
        // The result of the transfer is found in the message queue, not in the return value of
        // curl_multi_perform. A cancel noticed above keeps its own code.
        while (CURLMsg* m = curl_multi_info_read(m_multi, &left))
            if (m->msg == CURLMSG_DONE && m->easy_handle == m_handle && code != CURLE_ABORTED_BY_CALLBACK)
                code = m->data.result;
        // Taking the handle out ends a transfer that was broken off, and lets the next Perform add
        // it again; a connection still usable stays with the multi handle.
        curl_multi_remove_handle(m_multi, m_handle);
        return code;
    }

    // Joins libcurl's general text for the code with the detail of this transfer, when there is
    // one.
    QString Failure(CURLcode code) const
    {
        QString text = QString::fromUtf8(curl_easy_strerror(code));
        if (m_detail[0])
            text += QStringLiteral(": ") + QString::fromUtf8(m_detail).trimmed();
        return text;
    }

    CURLM* m_multi = nullptr;
    CURL* m_handle = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
    QByteArray m_url;
    char m_detail[CURL_ERROR_SIZE] = {};
};

}  // namespace

// The plain C name lets the program find this entry in the loaded library. The object returned
// belongs to the caller.
extern "C" __attribute__((visibility("default"))) MailTransport* ZymMakeMailTransport()
{
    return new CurlTransport;
}
