#pragma once
// The texts a parse template imports from its source: a web page, a text file, a document or a
// mail folder; and the web request of the page import.
#include <QString>

#include <cstdint>

struct ActionContext;
struct RecordData;

// Fetches the template's source and runs the template over it; false for a mail folder.
bool RunImportSource(ActionContext& context, RecordData& record, QString& templateText);
// True when the address may be a source of the type: an http or https address for a web page,
// an existing plain local file (no device, socket or pipe) for a text file or document.
bool ImportSourceAllowed(int32_t sourceType, const QString& address);
// The source text with CR LF as its only line break; "" when nothing was fetched.
QString GetImportSourceText(const QString& templateText, RecordData& record, ActionContext& context);
// The page at the address: on the transfer route its text as sent (a GET); on the browser
// route the inner HTML of its body once its scripts ran (a form POST when form data is given).
// "" after any failure, which is reported once.
QString HttpImportRequest(const QString& address, bool browser, const QString& formData);
// The text between the first <body...> and the last </body> (case ignored); the whole text
// when it has none.
QString PageBodyText(const QString& html);
QString NormalizeLineBreaks(const QString& text);
