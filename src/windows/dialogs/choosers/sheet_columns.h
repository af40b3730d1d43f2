#pragma once
// The column chooser of a table sheet: the sheet's columns and the form's other fields and
// special columns in the field chooser's check list, ticked and ordered by the user, and
// written back into the sheet's settings.
#include <QString>
#include <QStringList>

// The check list of the sheet: its columns first, in order (locked ones marked), then the
// form's other value fields and the special columns not yet listed; locked ones only with
// showLocked. count is the number of entries filled.
void BuildSheetColumnLists(const QString& sheet, QStringList& keys, QStringList& names, QStringList& icons,
                           int& count, bool showLocked);
// The sheet's settings after the user's choice; cancelled tells a cancel (the columns then
// stay). Columns of fields the form no longer has are dropped in both cases.
QString ChooseSheetColumns(const QString& sheet, bool& cancelled);
