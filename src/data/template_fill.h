#pragma once
// Filling a text's placeholders for a record, the short forms of the template engine
// (data/output_template.h) for conditions, value prompts, titles and the actions.
#include <QString>

struct RecordData;
struct ActionContext;

// Nothing is written out; stored files give their display text when filesAsText, else a tag.
QString FillTemplateText(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText);
// The fill for the text of an HTML page: the values come in as text, never as markup.
QString FillTemplateHtml(const QString& text, RecordData& record, const ActionContext* context,
                         bool filesAsText);

// The value of name with its placeholders filled for the record, so that a setting (the mail
// sender, server, login) may refer to the record's fields.
QString GetParTemplate(const QString& pars, const QString& name, RecordData& record,
                       const ActionContext* context);
// The text with only its variables ("[$name]", "[$name^format]") filled; every other bracket
// stays as written. For settings that must not take a record's values (the SMTP server and
// login: a record's text would choose where the password goes).
QString FillTemplateVariables(const QString& text, const ActionContext* context);
