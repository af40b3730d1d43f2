#pragma once
// Filling a text's placeholders for a record, the short forms of the template engine
// (data/output_template.h) for conditions, value prompts, titles and the actions.
#include <QString>
#include <QStringList>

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
// The text cut at its placeholders: plain text at the even places, a placeholder with its
// brackets at the odd ones (an opening bracket without a closing one is plain text).
QStringList SplitAtPlaceholders(const QString& text);
// An SQL text filled so that no value from a record or variable changes what the statement
// does: a filled placeholder becomes a "?" mark with its value appended to values, and a
// quoted text ('...') that holds filled placeholders becomes one mark whose value is the
// whole text with them filled. A quoted name ("...") cannot be bound: its values go in with
// their quotes doubled, and a value holding a backslash is refused (refused says why, the
// result is empty). Placeholders that fill nothing stay as written; a text that is one
// placeholder alone is the statement itself.
QString FillSqlTemplate(const QString& text, RecordData& record, const ActionContext* context,
                        QStringList& values, QString& refused);
// How the values of FillPartsTemplate go in.
enum class FilledPart {
    Address,   // one component of a web address: everything but letters, digits and -._~ escaped
    FormData,  // a value of form data: its %, &, = and + escaped, the rest as it is
};
// A web address or form data filled so that no value from a record or variable adds a field
// or changes the scheme, host or path: each filled placeholder goes in escaped as part says.
// A text that is one placeholder alone is the address or the data itself.
QString FillPartsTemplate(const QString& text, RecordData& record, const ActionContext* context,
                          FilledPart part);
