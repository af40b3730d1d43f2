// Any bytes as a message of the mail store: reading it through the mail library must never
// crash, its tagged text keeps the tag lines in their order, and every attachment name it
// gives is saved only under a name that stays in its folder.
#include "net/mail_store.h"
#include "net/mail_transport_library.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" MailTransport* ZymMakeMailTransport();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<MailTransport> library(ZymMakeMailTransport());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool headersOnly : {true, false}) {
        MailRead read;
        if (!library->ReadMessage(bytes, headersOnly, read))
            continue;
        StoreMail mail;
        mail.Size = static_cast<int64_t>(size);
        const QString text = TaggedMailText(mail, read, MailTagForm::Hash);
        if (!text.startsWith(QStringLiteral("#SUBJECT#")) || !text.contains(QStringLiteral("\r\n#BODY#\r\n")))
            std::abort();
        for (const MailAttachment& a : read.Attachments) {
            const QString name = MailAttachmentFileName(a.FileName);
            if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
                std::abort();
        }
    }
    return 0;
}
