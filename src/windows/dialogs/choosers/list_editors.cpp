/*
 * Both questions go to the shared field chooser. Lines of a list get their position as key, so the
 * answer is turned back into an index and then into the line itself.
 */
#include "windows/dialogs/choosers/list_editors.h"

#include "common/list_keys.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QStringList>

#include <algorithm>

QString EditLongText(const QString& text, const QString& prompt)
{
    const QString title = GetText(499, 5);
    bool cancelled = false;
    return ShowChooserText(text, title.left(std::max<qsizetype>(title.size() - 1, 0)), prompt, cancelled);
}

QString EditListItems(const QString& list, const QString& caption)
{
    if (list.isEmpty()) {
        ShowMessage(GetText(5480, 0), kMsgExclamation, QString());
        return QString();
    }
    const QStringList lines = list.split(QStringLiteral("\r\n"));
    QStringList names, keys, icons;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        names << lines[i];
        keys << QStringLiteral("ffff") + QString::number(i);
        icons << QStringLiteral("dbnext");
    }
    // The rows are keyed ffff0, ffff1 and so on, so ffff-1 preselects none of them. An answer
    // outside the list ends as the empty text below.
    const QString chosen = ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()),
                                            QStringLiteral("ffff-1"), caption, QString());
    const int32_t index = KeyToId(chosen);
    return index >= 0 && index < lines.size() ? lines[index] : QString();
}
