#pragma once
// Writing a text-output template for records: one HTML or text file, one file per record with
// an index page, word-processor documents, the clipboard, and mails.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct ActionContext;
struct RecordData;
struct TextOutTemplate;

// What the outputs ask of the desktop. The defaults are the real calls; a test replaces them.
struct TextOutputHooks {
    // Opens a written file with the desktop's program for it; false when none could be asked.
    std::function<bool(const QString& path)> OpenDocument;
    // Puts plain text on the clipboard.
    std::function<void(const QString& text)> SetClipboardText;
    std::function<void()> Beep;
};
TextOutputHooks& TextOutputCalls();
void InstallTextOutputHooks(const TextOutputHooks& calls);
void ResetTextOutputHooks();

// The records of the output that runs, for the formulas that count or sum them; the count is
// 0 outside an output.
struct OutputRecordSetState {
    int32_t FormID = 0;
    int32_t Count = 0;
    std::vector<int32_t> IDs;
};
OutputRecordSetState& OutputRecordSet();

// Renders the template for records 0 .. count-1 and delivers it by the template's kind. The
// template's settings may change (kinds 2 to 8 lose "htmlrep" and "brreturn").
void WriteOutputFiles(const QString& path, std::vector<RecordData>& records, int32_t count,
                      TextOutTemplate& tpl, const ActionContext* context, bool testMode);

// A value filled into a file name made safe: "/", "\" and control characters become "_",
// ".." is dropped, and the name is cut to a length every file system takes (its extension
// kept). The empty text when nothing usable is left.
QString SafeFileName(const QString& name);
// The text in the ANSI code page. A character the code page lacks becomes a numeric character
// reference with html, else "?"; lost is set then.
QByteArray EncodeOutputText(const QString& text, bool html, bool& lost);

// Limits of one output.
inline constexpr int kMaxFileNameChars = 200;
