#pragma once
// Choosing the element of a report area that another element's edge follows.
#include <QString>

#include <cstdint>

struct ReportArea;

// The elements of the area in stored order (with onlyData only field, formula and
// special-value elements), the current one preselected; the chosen element's ID. With
// nothing to offer it says so, marks the chooser cancelled ("1") and answers currentID
// without a window; a cancel answers currentID too. An empty caption takes the default one.
double ChooseAlignElement(int32_t currentID, const ReportArea& area, const QString& caption, bool onlyData);
