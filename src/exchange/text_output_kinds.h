#pragma once
// The output kinds that deliver elsewhere than a text file: word-processor documents (4, 5)
// and mails (7, 8). The writer of text outputs hands them one job.
#include <QString>

#include <cstdint>
#include <vector>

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
