#pragma once
// The actions that move rows between a script and an outside database: the connection that
// "export_start" opens, "export_sql" queries and "export_end" closes, the row cursor
// "export_op" over its table, and the saved import and export definitions that "import" and
// "export" run through the import window.
#include <QString>

#include <cstdint>
#include <functional>

struct ArmCall;

// What the two definition actions ask of the import window. Each reports that it is not
// available and answers 0 until the window installs it.
struct ExportDefinitionHooks {
    // The number of records the run transferred; 0 without the right to import and export.
    std::function<int32_t(const QString& file, int32_t definitionID, bool show)> RunExportDefinition;
    // The import command's answer; 0 while the database is shared or without the right.
    std::function<int32_t(const QString& file, int32_t definitionID, bool show)> RunImportDefinition;
};
ExportDefinitionHooks& ExportDefinitionCalls();
void InstallExportDefinitionHooks(const ExportDefinitionHooks& calls);
void ResetExportDefinitionHooks();

// Writes the row that "add" or "set" left open; false, with a script error, when the outside
// database refused it. The edit state is empty afterwards either way.
bool CommitExternalEdit();

// The arm of "export", "export_start", "export_sql", "export_end", "export_op" and "import",
// which the exchange installer puts in the action dispatch.
void RunScriptOutsideActions(ArmCall& call);
