#include "common/md5.h"

#include "platform/vb/vb_codepage.h"

#include <QCryptographicHash>

QString MD5String(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(vb::ToAnsi(text), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}
