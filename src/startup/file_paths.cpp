/*
 * Splits paths at their last separator and at dots, shortens them for display and tests files by
 * opening them. The splitting functions do not check that a path exists, and GetFileTitle,
 * GetFullExtension and ShortenPath all start from GetFileName. CanWriteFile alters the disk when
 * it succeeds and, unless silent, ends in SayCannotWrite when it fails.
 */
#include "startup/file_paths.h"

#include "common/number_text_helpers.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QFile>

namespace {
qsizetype LastSeparator(const QString& path)
{
    // An absent character gives -1, so the larger result is the last separator of either kind, or
    // -1 without one. Callers add 1, which turns -1 into 0: the whole path is then the name and
    // the folder is empty.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}
}  // namespace

QString GetFileName(const QString& path)
{
    if (path == GetText(12, 0))
        return path;
    return path.mid(LastSeparator(path) + 1);
}

QString GetFolder(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

QString GetFileTitle(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "a", and a name that begins with a dot gives an empty title.
    return dot < 0 ? name : name.left(dot);
}

QString GetFullExtension(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QString InsertBeforeExtension(const QString& path, const QString& suffix)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + suffix;
    return path.left(dot) + suffix + path.mid(dot);
}

QString ShortenPath(const QString& path, int maxLen)
{
    if (path.isEmpty())
        return QString();
    QString p = path;
    const QString docs = GetSpecialFolder(5);
    if (!docs.isEmpty() && p.startsWith(docs, Qt::CaseInsensitive))
        p = GetText(3200, 0) + QLatin1Char('/') + p.mid(docs.size());
    QString result;
    if (p.size() <= maxLen) {
        result = p;
    } else {
        const QString name = GetFileName(p);
        // The 7 is what stands before the name in the short form: three leading characters, three
        // dots and a separator. If the name does not fit beside them, the name alone is cut.
        if (7 + name.size() > maxLen) {
            result = name.left(std::max(0, maxLen - 3)) + QStringLiteral("...");
        } else {
            // The leftmost separator within the last maxLen - 7 characters (1-based positions
            // from length - maxLen + 7 on).
            qsizetype found = -1;
            // With 40 characters and a maxLen of 20, i runs from 39 down to 26. A separator at 26
            // leaves a tail of 14, and 3 + 3 + 14 is exactly 20. The loop does not stop at the
            // first hit, so the longest tail that fits wins.
            for (qsizetype i = p.size() - 1; i >= p.size() - maxLen + 6 && i >= 0; --i) {
                if (p.at(i) == QLatin1Char('\\') || p.at(i) == QLatin1Char('/'))
                    found = i;
            }
            if (found < 0)
                result = p.left(3) + QStringLiteral("...") +
                         QLatin1Char(p.contains(QLatin1Char('\\')) ? '\\' : '/') + name;
            else
                result = p.left(3) + QStringLiteral("...") + p.mid(found);
        }
    }
    if (!result.isEmpty())
        result[0] = result.at(0).toUpper();
    return result;
}

bool CanReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

bool CanWriteFile(const QString& path, bool silent)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.close();
        return true;
    }
    if (!silent)
        SayCannotWrite(path);
    return false;
}

void SayCannotWrite(const QString& path)
{
    ShowMessage(ReplaceStar(GetText(523, 0), path), kMsgExclamation);
}
