#pragma once
// The template engine: a text whose placeholders in square brackets are filled for one record
// with its fields, formulas, variables, system values, language texts and stored files.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

struct ActionContext;

struct OutputTemplateState {
    int32_t FillDepth = 0;  // fills running on the call stack
};
OutputTemplateState& OutputTemplates();
void ResetOutputTemplateState();

// Fills deeper than this give the empty text: a format that names its own field would
// otherwise recurse until the stack runs out.
inline constexpr int32_t kMaxFillDepth = 32;

// linkFolder: put before a copied file's name in the text; diskFolder: where copied files go;
// settings: the template's parameter string ("htmlrep", "brreturn", "brtext"); testMode:
// sample values instead of the record's; copyFiles: stored files written out, else tagged;
// filesAsText: stored files give their display text.
QString FillOutputTemplate(const QString& text, RecordData& record, const QString& linkFolder,
                           const QString& diskFolder, const QString& settings, bool testMode, bool copyFiles,
                           const ActionContext* context, bool filesAsText);
// The preview fill: the current record, no files written, files as their display text.
QString FillTemplateForCurrentRecord(const QString& text);

// "<", ">", double and single quotes as entities ("&" is left alone: templates write their
// own entities); kind 0 without flag wraps the result as an image tag.
QString HtmlEscapeValue(const QString& text, int kind, bool flag);
QString HtmlEscape(const QString& text);
