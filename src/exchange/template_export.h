#pragma once
// The action "exportto": a text-output template written for the records of a record source,
// or, without a template, the user's choice of an output kind for the text-output wizard.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct ArmCall;
struct RecordData;

// What the action asks of the windows: the kind chooser. It reports that it is not available
// until the program installs it.
struct TemplateExportHooks {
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

// The action's arm, which the exchange installer puts in the action dispatch.
void RunTemplateExportAction(ArmCall& call);
