/*
 * Judges an address by its trimmed beginning alone; building the URL repeats that test itself, so
 * callers need no earlier check.
 */
#include "common/openable_address.h"

bool IsOpenableAddress(const QString& address)
{
    static const char* const prefixes[] = {"http:", "https:", "ftp:", "mailto:", "www."};
    const QString a = address.trimmed();
    for (const char* p : prefixes)
        if (a.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

QUrl OpenableAddressUrl(const QString& address)
{
    if (!IsOpenableAddress(address))
        return QUrl();
    const QString a = address.trimmed();
    // Without a scheme, QUrl would read the text as a relative path.
    return QUrl(a.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + a : a);
}
