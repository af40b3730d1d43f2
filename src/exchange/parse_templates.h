#pragma once
// Import parse templates: the list of the open database (its parameter strings in
// Model().DatabaseNow.Parsers), and running one over a text to fill records and variables.
#include <QString>

#include <cstdint>

struct ActionContext;
struct RecordData;

// A new template for the form: form_id, sep_text "[BR]" and the default name, in that order.
void InitParseTemplate(QString& templateText, int32_t formID);
// Appends a template at the end of the list: the text handed in (a fresh one when it is
// empty) with the list's next ID, written back into templateText. False and nothing added when
// the list is full; the next ID is used up either way.
bool AddParseTemplate(int32_t formID, QString& templateText);
void AddParseField(QString& templateText, int32_t elementID, const QString& leftBoundary,
                   const QString& rightBoundary);
// The fields after it move down one place.
void DeleteParseField(QString& templateText, int32_t fieldIndex);
// The list index of the template with the ID; -1 when none has it.
int32_t FindParseTemplate(int32_t templateID);

// Every "[BR]", in any case, turned into CR LF.
QString ExpandLineBreakTag(const QString& text);

// The result list of the last test run: key i the value of field i, key i + "e" its error.
struct ParseTemplatesState {
    QString ParseTestResults;
    // The results as the last chunk outside test mode left them.
    QString ResultsAfterRun;
};
ParseTemplatesState& ParseTemplates();
void ResetParseTemplates();

// Cuts the text into chunks and fills records (or only variables) as the template says.
// False when the text is empty. Made records are written as the run goes; a storage failure
// rolls the run back and says so. An error raised by the template's action ends the run,
// keeping what came before it.
bool RunParseTemplate(QString& text, RecordData& record, const QString& templateText, ActionContext& context);
// One chunk into the record: each field between its boundaries. In test mode no record is
// changed and no action runs; ParseTestResults receives the values and errors.
void ParseChunkToRecord(const QString& chunk, RecordData& record, const QString& templateText,
                        ActionContext& context, bool testMode);

// A handed-in text (dropped, received) imported through the template that fits it, its line
// breaks read as NormalizeLineBreaks reads them; true when a template took it (or the user
// chose none among several). When none fits, a user with full access may make one from the
// text with the text import wizard, and the new template takes the text.
bool ParseTextAuto(const QString& text, RecordData& record);
bool RunFittingTemplate(QString& text, RecordData& record);
// True when the template is one for handed-in texts whose keyword lines fit the text.
bool ParseTemplateFits(const QString& templateText, const QString& text);
