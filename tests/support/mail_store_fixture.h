#pragma once
// A small mail store for the mail tests: a Maildir (Inbox, ".Work", ".Work.Done") with a few
// mails of the awkward kinds, and an mbox file, set as the options file's "mail_store".
#include "common/param_string.h"
#include "startup/options_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <utime.h>

class MailStoreFixture {
public:
    MailStoreFixture()
    {
        for (const char* folder : {"", "/.Work", "/.Work.Done"})
            for (const char* sub : {"/cur", "/new", "/tmp"})
                QDir().mkpath(Root() + folder + sub);
        SetPar(OptionsModule().OptionsParams, "mail_store", Root());
    }
    QString Root() const { return dir_.filePath("Maildir"); }

    // Writes a mail into folder ("" the Inbox, "/.Work"...) under sub ("new" or "cur") with the
    // file name, delivered at the given second of 2024-03-01 12:00 UTC onwards.
    QString Add(const QString& folder, const char* sub, const QString& name, const QByteArray& bytes,
                int second)
    {
        const QString path = Root() + folder + "/" + sub + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        const qint64 t =
            QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch() + second;
        struct utimbuf times {
            static_cast<time_t>(t), static_cast<time_t>(t)
        };
        utime(QFile::encodeName(path).constData(), &times);
        return path;
    }
    void AddMbox(const QString& name, const QByteArray& bytes)
    {
        QFile f(Root() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QStringList Files(const QString& folder, const char* sub) const
    {
        return QDir(Root() + folder + "/" + sub).entryList(QDir::Files, QDir::Name);
    }

    static QByteArray Plain(const QByteArray& subject, const QByteArray& body,
                            const QByteArray& extra = QByteArray())
    {
        return "From: Anna Berg <anna@example.org>\r\nTo: Bo <bo@example.org>, carl@example.org\r\n"
               "Cc: dora@example.org\r\nSubject: " +
               subject + "\r\nDate: Fri, 01 Mar 2024 10:30:00 +0000\r\n" + extra +
               "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
    }
    // A mail with the attachments (name, bytes) in a multipart/mixed body.
    static QByteArray WithAttachments(const QByteArray& subject,
                                      const QList<QPair<QByteArray, QByteArray>>& files)
    {
        QByteArray m = "From: files@example.org\r\nTo: bo@example.org\r\nSubject: " + subject +
                       "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n"
                       "--XX\r\nContent-Type: text/plain\r\n\r\nSee the files.\r\n";
        for (const auto& file : files)
            m += "--XX\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                 "filename=\"" +
                 file.first + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + file.second.toBase64() +
                 "\r\n";
        return m + "--XX--\r\n";
    }

private:
    QTemporaryDir dir_;
};
