#pragma once
// The action "exportto": a text-output template written for the records of a record source,
// or, without a template, the user's choice of an output kind for the text-output wizard.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct ActionContext;
struct RecordData;

// What the action asks of the layers above: the writer of text outputs and the kind chooser.
// Each entry reports that it is not available until the program installs it.
struct TemplateExportHooks {
    // Writes template templateIndex of the form in slot formIndex for the records to path.
    std::function<void(const QString& path, std::vector<RecordData>& records, int16_t formIndex,
                       int16_t templateIndex, ActionContext& context)>
        WriteOutputFiles;
    // The output kind the user chose; -1 when cancelled.
    std::function<int16_t()> ChooseTextOutputMode;
};
TemplateExportHooks& TemplateExportCalls();
void InstallTemplateExportHooks(const TemplateExportHooks& calls);
void ResetTemplateExportHooks();

// The action's two record lists: the source's records and those of the template's form. They
// keep their content after the action.
struct TemplateExportState {
    std::vector<RecordData> SourceRecords;
    std::vector<RecordData> FormRecords;
};
TemplateExportState& TemplateExportLists();
void ResetTemplateExportState();
