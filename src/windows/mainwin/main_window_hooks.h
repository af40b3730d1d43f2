#pragma once
// What the lower layers ask of the main window: the records of its grids that a record source
// names, its pictures, icons and font for the grids and the forms, the combo items of a grid
// cell, and two facts that scripts read as system values.
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// The record IDs of a record source of the main window's grids: kinds 0 and 3 the selected
// rows of the record grid that last had the focus, 4 the chosen rows of the report list that
// the last query run filled, 6 those of ReportList and 7 those of MReportList (rows of records
// gone or hidden dropped first). Empty without the main window or for another kind.
std::vector<int32_t> GridRecordIdsOfSource(int32_t kind);
// The picture of a record or folder icon from the main window's icon list, loaded into it when
// missing; a null image for a name that no icon has.
QImage MainIconPicture(const QString& iconName);
// Whether the form laid out last stands on the main window.
bool LastFormOnMainWindow();
// The system's handle of the main window, 0 before it is made.
int64_t MainWindowHandle();

// Installs the grids' host calls (pictures, icon indexes, the main font, combo items) and the
// forms' icon pictures.
void InstallMainWindowViewHooks();
