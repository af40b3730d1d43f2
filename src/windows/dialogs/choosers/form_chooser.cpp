/*
 * Offers the visible forms of the open database in the chooser and translates the chosen key back
 * into a form ID. The outcome travels on two ways, the returned ID and the chooser's cancel mark,
 * which ChooseFormOrCancel reads right after the call to fold cancel and "nothing to offer" into
 * -1.
 */
#include "windows/dialogs/choosers/form_chooser.h"

#include "common/list_keys.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/model/model_types.h"
#include "startup/text_table.h"

int32_t ChooseForm(int32_t currentFormID, const QString& caption, const QString& prompt)
{
    const ModelState& m = Model();
    QStringList keys, names, icons;
    // Sized for the case that no form is hidden, plus one spare entry. With 5 forms, 2 of them
    // hidden, 6 entries exist and the first 3 are filled; count tells the chooser where to stop.
    RedimLists(keys, names, icons, m.DatabaseNow.FormCount, false);
    int count = 0;
    int32_t onlyID = 0;
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& form = m.Forms[i];
        if (form.Hidden != 0)
            continue;
        icons[count] = form.Icon;
        keys[count] = QStringLiteral("ffff") + QString::number(form.ID);
        names[count] = form.Name;
        onlyID = form.ID;
        ++count;
    }
    if (count == 1) {
        // No window runs here to renew the mark, so a "1" left by an earlier question would make
        // ChooseFormOrCancel report a cancel.
        SetChooserCancelMark(QString());
        return onlyID;
    }
    // Nothing to offer: the chooser only says so.
    if (count == 0)
        SetChooserCancelMark(QStringLiteral("2"));
    const QString preselect = QStringLiteral("ffff") + QString::number(currentFormID);
    const QString chosen = ShowFieldChooser(names, keys, icons, count, preselect,
                                            caption.isEmpty() ? GetText(1090, 1) : caption, prompt);
    return KeyToId(chosen);
}

int32_t ChooseFormOrCancel(int32_t currentFormID, const QString& caption, const QString& prompt)
{
    const int32_t chosen = ChooseForm(currentFormID, caption, prompt);
    return ChooserCancelMark() == QLatin1String("1") || ChooserCancelMark() == QLatin1String("2") ? -1
                                                                                                  : chosen;
}
