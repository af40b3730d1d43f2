#pragma once
// Filling a text's placeholders for a record, for conditions and value prompts. The template
// engine lives in a higher layer; the program installs it here at start.
#include <QString>

#include <functional>

struct RecordData;
struct ActionContext;

struct TemplateFillHooks {
    std::function<QString(const QString& text, RecordData& record, const ActionContext* context,
                          bool filesAsText)>
        FillOutputTemplate;
};
TemplateFillHooks& TemplateFills();
void ResetTemplateFillHooks();

// Through the hook; without one it reports that filling is not available and gives the text
// back as it was, so no placeholder passes for a value.
QString FillTemplateText(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText);
