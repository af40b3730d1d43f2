/*
 * Turns a table sheet's settings into parallel key, name and icon lists, lets the user tick them
 * in the field chooser, and writes the chosen IDs back as numbered settings. The column ID links
 * the two halves: BuildSheetColumnLists packs it into each entry's key, and ChooseSheetColumns
 * unpacks it from the answer. The caller's sheet text is not altered; a changed copy is returned.
 */
#include "windows/dialogs/choosers/sheet_columns.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "startup/text_table.h"

#include <algorithm>
#include <vector>

namespace {

const QChar kCheckMark(8);

// The digit after the mark character is the state: 0 not in the sheet, 1 in the sheet, 2 in the
// sheet and locked. A locked column "Total" becomes the mark followed by "2Total".
QString Entry(const QString& state, const QString& text)
{
    return QString(kCheckMark) + state + text;
}

bool Listed(const std::vector<int32_t>& listed, int32_t id)
{
    return std::find(listed.begin(), listed.end(), id) != listed.end();
}

bool Locked(const QString& sheet, int32_t id)
{
    return GetParLong(sheet, ColumnKey("ts_col_lock", id)) != 0;
}

}  // namespace

void BuildSheetColumnLists(const QString& sheet, QStringList& keys, QStringList& names, QStringList& icons,
                           int& count, bool showLocked)
{
    const auto formID = ClampedInt32(ValD(GetPar(sheet, QStringLiteral("ts_form_id"))));
    const int32_t formIndex = GetFormIndex(formID);
    // An unknown form ID gives a negative index; the default definition then stands in, so Forms
    // is not read out of range.
    static const FormDef kNoForm;
    const FormDef& form = formIndex >= 0 ? Model().Forms[formIndex] : kNoForm;
    const int32_t elements = std::max<int32_t>(0, form.ElementCount);
    RedimLists(keys, names, icons, elements + kSpecialColumnCount, false);
    count = 0;
    std::vector<int32_t> listed;
    // Keeps the three lists, count and listed in step; the later loops look in listed to avoid
    // offering a column twice.
    auto add = [&](int32_t id, const QString& name) {
        keys[count] = ColumnKey("ffff", id).ToString();
        names[count] = name;
        icons[count] = QStringLiteral("dbnext");
        listed.push_back(id);
        ++count;
    };
    const int32_t columns = GetParLong(sheet, QStringLiteral("ts_col_n"));
    // The lists are sized for the form's fields plus the special columns, but the stored ts_col_n
    // may be larger, hence the second bound.
    for (int32_t k = 0; k < columns && count < keys.size(); ++k) {
        const int32_t id = GetParLong(sheet, ColumnKey("ts_col_id", k));
        const int16_t e = GetElementIndex(id, form);
        if (e >= 0 && form.Elements[static_cast<size_t>(e)].IsSystem)
            continue;
        add(id, Entry(Locked(sheet, id) ? QStringLiteral("2") : QStringLiteral("1"),
                      GetTableColumnTitle(sheet, formID, id, true)));
    }
    for (int32_t e = 0; e < elements && count < keys.size(); ++e) {
        const ElementDef& el = form.Elements[static_cast<size_t>(e)];
        if (!FieldKeepsValue(el, false) || el.IsSystem || Listed(listed, el.ID))
            continue;
        if (!showLocked && Locked(sheet, el.ID))
            continue;
        add(el.ID, Entry(QStringLiteral("0"), el.Name));
    }
    for (int32_t i = 0; i < kSpecialColumnCount && count < keys.size(); ++i) {
        int32_t id = 0;
        QString caption;
        if (!GetSpecialElByI(i, id, caption) || Listed(listed, id))
            continue;
        if (!showLocked && Locked(sheet, id))
            continue;
        add(id, Entry(QStringLiteral("0"), caption));
    }
}

QString ChooseSheetColumns(const QString& sheet, bool& cancelled)
{
    QStringList keys, names, icons;
    int count = 0;
    BuildSheetColumnLists(sheet, keys, names, icons, count, false);
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, QString(), GetText(850, 1), GetText(850, 2));
    QString result = sheet;
    // An empty check list counts as a cancel, so the sheet's columns are not replaced by none.
    cancelled = ChooserCancelMark() == QLatin1String("1") || count == 0;
    if (!cancelled) {
        const QStringList ticked = chosen.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The ticked order becomes the column order: three ticks fill ts_col_id0 to ts_col_id2,
        // and ts_col_n is set to 3.
        for (int k = 0; k < ticked.size(); ++k) {
            const int32_t id = KeyToId(ticked[k]);
            SetPar(result, QStringLiteral("ts_col_id") + QString::number(k), QString::number(id));
            EnsureTableColumnWidth(result, id);
        }
        SetPar(result, QStringLiteral("ts_col_n"), QString::number(ticked.size()));
    }
    CleanTableStyleColumns(result);
    return result;
}
