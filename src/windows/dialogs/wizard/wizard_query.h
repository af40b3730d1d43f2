#pragma once
// The query wizard's work without its page: a new saved query of a form, marked with the way
// its results are shown.
#include <QString>

#include <cstdint>

struct DatabaseDef;

// The ways the page offers, in the order of its list.
enum QueryResultWay : int {
    kQueryWayResultList = 0,  // a list of the records found, with the form's table style
    kQueryWayMainList = 1,    // the records found in the main window's list
    kQueryWayNoWindow = 2,    // no window, no menu entry, no word when nothing is found
};

// The name the page proposes: the default query name and the count of queries before the new one.
QString ProposedQueryName(const DatabaseDef& db);
// Appends a default query of the form, named as typed and keyed for the way; answers its slot.
int16_t AddWizardQuery(DatabaseDef& db, int32_t formID, const QString& name, int way);
// The picture of a way, in the program's icons folder.
QString QueryWayPicturePath(int way);
