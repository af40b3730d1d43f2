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
    // The same fill with every value escaped for HTML, for the text of a page.
    std::function<QString(const QString& text, RecordData& record, const ActionContext* context,
                          bool filesAsText)>
        FillHtmlTemplate;
};
TemplateFillHooks& TemplateFills();
void ResetTemplateFillHooks();

// Through the hook; without one it reports that filling is not available and gives the text
// back as it was, so no placeholder passes for a value.
QString FillTemplateText(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText);
// The fill for the text of an HTML page: the values come in as text, never as markup.
QString FillTemplateHtml(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText);

// The value of name with its placeholders filled for the record, so that a setting (the mail
// sender, server, login) may refer to the record's fields. The template engine lies above
// this layer: the program installs it in ParTemplateCalls; without it the value comes unfilled,
// with a warning.
QString GetParTemplate(const QString& pars, const QString& name, RecordData& record,
                       const ActionContext* context);
struct ParTemplateHooks {
    std::function<QString(const QString& text, RecordData& record, const ActionContext* context)>
        FillTemplate;
};
ParTemplateHooks& ParTemplateCalls();
void ResetParTemplateHooks();
