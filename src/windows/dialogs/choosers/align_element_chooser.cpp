/*
 * Gathers the elements of a report area into the field chooser's parallel lists, shows it, and
 * turns the key of the chosen row back into an element ID.
 */
#include "windows/dialogs/choosers/align_element_chooser.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/report_model/report_model.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

double ChooseAlignElement(int32_t currentID, const ReportArea& area, const QString& caption, bool onlyData)
{
    const int used = UsedElements(area);
    QStringList keys, names, icons;
    // Makes used + 1 entries, enough for every element of the area.
    RedimLists(keys, names, icons, used, false);
    int count = 0;
    for (int i = 0; i < used; ++i) {
        const ReportElement& e = area.Elements[size_t(i)];
        if (onlyData && !IsValueElementKind(e.Kind))
            continue;
        icons[count] = QStringLiteral("dbnext");
        keys[count] = QStringLiteral("ffff") + QString::number(e.ID);
        names[count] = GetElementCaption(i, area, QStringLiteral("tip"));
        // Counts only the elements taken, so skipped ones leave no gaps in the lists.
        ++count;
    }
    if (count == 0) {
        ShowMessage(GetText(1653, onlyData ? 3 : 2), kMsgExclamation, QString());
        SetChooserCancelMark(QStringLiteral("1"));
        return currentID;
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, QStringLiteral("ffff") + QString::number(currentID),
                         caption.isEmpty() ? GetText(1625, 0) : caption, QString());
    // Drops the "ffff": "ffff12" gives 12. After a cancel the chooser hands back the preselected
    // key, which yields currentID.
    return ValD(chosen.mid(4));
}
