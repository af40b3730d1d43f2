#pragma once
// Printing through the print dialog, as the report-list menu, the record print command and
// the print action start it.
#include <QString>

#include <cstdint>

struct ActionContext;
struct RecordData;

// The report gets the context and the record; recordSource presets the dialog's record
// choice (a code, or the code, ";" and a source text; "4" the records of the report list),
// reportStyleID its style (-1 none). printNow nonzero prints at once without showing the
// dialog; 0 shows it modally. hideChoices hides the three lists for this request.
void PrintAutomatic(ActionContext& context, RecordData& record, const QString& recordSource,
                    int32_t reportStyleID, int32_t printNow, bool hideChoices = false);
