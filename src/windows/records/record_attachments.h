#pragma once
// The attachment menu of a host: one attached file opened with its program, the attachment
// manager, and files chosen in a file dialog added to the record.
#include "windows/render/form_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct RecordData;
class AttForm;

// The questions these ask; a test may replace them.
struct RecordAttachmentHooks {
    // The file dialog's answer: one full path, or the folder, character 0 and the names
    // separated by character 0; "cancel" when cancelled.
    std::function<QString()> AskFilesToAdd;
    // Shows the manager modally.
    std::function<void(AttForm& window)> ShowManager;
};
RecordAttachmentHooks& RecordAttachmentCalls();
void ResetRecordAttachmentHooks();

// The full paths of a file dialog's answer (at most 501 names).
QStringList SplitChosenFiles(const QString& answer);

void OpenRecordAttachment(RecordData& record, int16_t index);
void ShowAttachmentManager(FormHost& host, RecordData& record);
void AddFilesToRecord(FormHost& host, RecordData& record);
