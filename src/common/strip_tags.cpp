/*
 * Turns both brackets into one separator, splits there and joins the pieces with even index:
 * "a<b>c" gives "ac" between two blanks.
 */
#include "common/strip_tags.h"

#include <QStringList>

QString StripTags(const QString& text)
{
    QString copy = text;
    copy.replace(u'>', u'<');
    if (!copy.contains(u'<'))
        return copy;
    // The pieces between brackets alternate: outside, inside, outside, ...
    const QStringList pieces = (u' ' + copy + u' ').split(u'<');
    QString out;
    out.reserve(copy.size() + 2);
    for (qsizetype i = 0; i < pieces.size(); i += 2)
        out += pieces[i];
    return out;
}
