/*
 * Lists records by title in the field chooser and turns the chosen keys back into IDs. Records the
 * user may not see are dropped before the chooser opens, so the rows can be fewer than count.
 */
#include "windows/dialogs/choosers/record_chooser.h"

#include "common/list_keys.h"
#include "common/number_text_helpers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/engine_hooks.h"
#include "engine/model/element_lookups.h"
#include "startup/text_table.h"

#include <QStringList>

#include <algorithm>

QString ChooseRecordFromIds(int32_t count, const std::vector<int32_t>& ids, const QString& caption,
                            bool single)
{
    QStringList names, keys, icons;
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(ids.size()));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        if (!IsRecAvailable(id))
            continue;
        icons << QStringLiteral("dbnext");
        keys << QStringLiteral("ffff") + QString::number(id);
        // The title comes from an engine hook that may be unset; the ID then stands in as the
        // row's name.
        names << (EngineCalls().GetRecordTitleByID ? EngineCalls().GetRecordTitleByID(id)
                                                   : QString::number(id));
    }
    const QString key = ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()), QString(),
                                         caption.isEmpty() ? GetText(1809, 0) : caption, QString());
    if (single)
        return QString::number(KeyToId(key));
    // Several chosen rows come back as keys on separate lines. Removing the prefix and turning
    // line ends into blanks makes "12 15" of ffff12 and ffff15.
    QString chosen = key;
    ReplaceNoCase(chosen, QStringLiteral("ffff"), QString());
    chosen.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return chosen;
}
