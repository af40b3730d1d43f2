#pragma once
// An outside table as the tests read it: each row's cells joined by "|", a null as "<null>".
#include "exchange/outside_db.h"

#include <QStringList>

inline QString Row(const OutsideTable& t)
{
    QStringList cells;
    for (int c = 0; c < static_cast<int>(t.Columns().size()); ++c)
        cells << t.Cell(c).value_or(QStringLiteral("<null>"));
    return cells.join(u'|');
}

// Every row from the first; "<no first row>" or a last "<failed>" where a move failed.
inline QStringList Rows(OutsideTable& t)
{
    QStringList rows;
    if (!t.MoveFirst())
        return {QStringLiteral("<no first row>")};
    while (!t.Eof()) {
        rows << Row(t);
        if (!t.MoveNext())
            return rows << QStringLiteral("<failed>");
    }
    return rows;
}
