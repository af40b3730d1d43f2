#pragma once
// The further steps of an import from another database of the program, each called by the
// import wizard's buttons after MatchImportForms has paired the forms. Objects that name forms
// are re-linked through the import state's form map; scripts inside them are re-pointed by the
// restore at the end of the import.
#include <QString>

#include <cstdint>

// One report style (-1: the user chooses) with its areas; with noFormMapping the style prints
// form 0 and the caller sets it. True when a style was added or replaced.
bool ImportReportStyles(const QString& sourcePath, int32_t styleID, bool noFormMapping, bool silent);
// Replaces every report style and area by the source's. Always false.
bool ImportAllReportStyles(const QString& sourcePath, bool silent);
// One text-output template of a form, chosen by the user. Always false.
bool ImportOutputTemplates(const QString& sourcePath);

// One saved query with its rule set, chosen by the user. True when added or replaced.
bool ImportQueries(const QString& sourcePath);
// One parse template (-1: the user chooses). True when added or replaced.
bool ImportParseTemplates(const QString& sourcePath, int32_t templateID);
// One import (importFlag) or export definition, chosen by the user. True when added or replaced.
bool ImportExchangeDefinitions(const QString& sourcePath, bool importFlag);
// One timer (-1: the user chooses); timerID receives the new ID when one is added.
bool ImportTimers(const QString& sourcePath, int32_t& timerID);
// One user function (-1: the user chooses); functionID receives the ID given when one is added.
bool ImportUserFunctions(const QString& sourcePath, int32_t& functionID);
// Replace the whole list by the source's. Always false.
bool ImportAllQueries(const QString& sourcePath, bool silent);
bool ImportAllUserFunctions(const QString& sourcePath, bool silent);
bool ImportGlobalVariables(const QString& sourcePath, bool silent);

// Copies one source folder's settings onto a folder of this database, both chosen by the user.
void ImportRootSettings(const QString& sourcePath);
// Copies a source folder with its sub-folders (no records) under a folder of this database
// (-1: the user chooses either); the IDs chosen come back.
void ImportRootTree(const QString& sourcePath, int32_t& sourceRootID, int32_t& targetRootID);
