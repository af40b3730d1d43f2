/*
 * Turns the bytes of an update answer into a kind and its fields through a row of checks, each
 * early return giving the kind reached so far.
 */
#include "startup/update_answer.h"

#include <QStringList>
#include <QUrl>

namespace {

const QString kMarker = QStringLiteral("***ZYM_UPDATE***");

// The format version reads as the number 1: digits only, blanks around allowed.
bool IsVersionOne(const QString& part)
{
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    return ok && n == 1;
}

}  // namespace

bool IsHttpsAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

UpdateAnswer ParseUpdateAnswer(const QByteArray& bytes, const QString& runningBuild)
{
    UpdateAnswer a;
    const QString text = QString::fromUtf8(bytes);
    if (text.isEmpty() || !text.startsWith(kMarker))
        return a;
    // From here a failed check reports Damaged; the fields may be filled by then, so Kind has to
    // be read first.
    a.Kind = UpdateAnswerKind::Damaged;
    if (bytes.size() > kUpdateAnswerMaxBytes)
        return a;
    const QStringList parts = text.split(QStringLiteral("***"));
    // The leading marker yields an empty part 0 and "ZYM_UPDATE" as part 1, so the version is part
    // 2 and the page part 6.
    if (parts.size() < 8 || !IsVersionOne(parts[2]))
        return a;
    a.Latest = parts[3];
    a.Value = parts[4];
    a.Notes = parts[5];
    a.Page = parts[6].trimmed();
    if (a.Latest == runningBuild) {
        a.Kind = UpdateAnswerKind::SameBuild;
        return a;
    }
    if (!IsHttpsAddress(a.Page))
        return a;
    a.Kind = UpdateAnswerKind::NewerBuild;
    return a;
}
