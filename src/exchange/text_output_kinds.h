#pragma once
// The output kinds of text-output templates, and the job that the writer of text outputs
// hands the kinds that deliver elsewhere than a text file: word-processor documents and mails.
#include <QString>

#include <cstdint>
#include <vector>

// The template's Kind.
enum TextOutputKind : int16_t {
    kOutHtmlFile = 0,
    kOutHtmlFilePerRecord = 1,  // with an index page
    kOutTextFile = 2,
    kOutTextFilePerRecord = 3,  // with an index page
    kOutDocument = 4,           // one document, left open in the word processor
    kOutDocumentPerRecord = 5,  // one ".doc" document per record
    kOutClipboard = 6,
    kOutMailPerRecord = 7,
    kOutOneMail = 8,  // one mail for all records
};

// Where an output kind delivers.
enum class OutputDelivery { None, Files, Document, Clipboard, Mail };

struct TextOutputKindRow {
    TextOutputKind Kind;
    OutputDelivery Delivery;
    bool PerRecord;  // one file, document or mail per record
    bool Html;
};
inline constexpr TextOutputKindRow kTextOutputKinds[] = {
    {kOutHtmlFile, OutputDelivery::Files, false, true},
    {kOutHtmlFilePerRecord, OutputDelivery::Files, true, true},
    {kOutTextFile, OutputDelivery::Files, false, false},
    {kOutTextFilePerRecord, OutputDelivery::Files, true, false},
    {kOutDocument, OutputDelivery::Document, false, false},
    {kOutDocumentPerRecord, OutputDelivery::Document, true, false},
    {kOutClipboard, OutputDelivery::Clipboard, false, false},
    {kOutMailPerRecord, OutputDelivery::Mail, true, false},
    {kOutOneMail, OutputDelivery::Mail, false, false},
};

// The row of a template's kind; a kind outside the table delivers nothing.
constexpr TextOutputKindRow TextOutputKindOf(int16_t kind)
{
    for (const TextOutputKindRow& row : kTextOutputKinds)
        if (row.Kind == kind)
            return row;
    return {static_cast<TextOutputKind>(kind), OutputDelivery::None, false, false};
}

struct ActionContext;
struct RecordData;
struct TextOutTemplate;

struct OutputJob {
    QString Folder;  // of the target path
    QString Title;   // the target's file name without its extension
    std::vector<RecordData>& Records;
    int32_t Count;
    TextOutTemplate& Tpl;
    const ActionContext* Context;
    bool TestMode;
    // An area filled for record i: stored files as "<FILE=" tags, nothing copied.
    QString Fill(int area, int32_t i) const;
};

void WriteDocumentOutput(OutputJob& job);
void WriteMailOutput(OutputJob& job);
