#pragma once
// Re-pointing what came from another database: the form, folder and record IDs inside an
// action, a formula, a condition list, a record source or a sort string become those of this
// database, through the pairs the import collected. An ID without a pair stays.
#include <QString>

struct RuleSet;

// The formula with its IDs re-pointed; with useCache each distinct formula is converted once
// an import.
QString zymImportRestoreMath(const QString& formula, bool useCache);
void zymImportRestoreRuleset(RuleSet& set);
// Only a folder source ("9 F " and an ID) is rewritten; every other source stays as it is.
QString RestoreRecordSource(const QString& source);
QString RestoreSortString(const QString& sort);
// Every reference inside what this import added or replaced re-pointed once, when the import
// wizard closes.
void zymImportRestoreRelations();
