// Any bytes as the recorded answers of an update file, taken as they are and as an encoded
// text: the log never crashes the replay's checks, only a log that starts with a press of a
// button of the import page is replayed, every entry the replay takes presses a button from 1
// to 8, and a log saved again reads back the same.
#include "fuzz/fuzz_world.h"
#include "startup/dialog_answers.h"
#include "startup/text_services.h"
#include "windows/dialogs/wizard/wizard_import.h"
#include "windows/mainwin/database_update.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-dialog-answers-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

namespace {

void Check(const QString& encoded)
{
    const bool replayable = LoadReplayableAnswers(encoded);
    const DialogAnswerLog log = DialogAnswers();
    if (log.Count < 0 || log.Entries.size() != static_cast<size_t>(log.Count) + 1)
        std::abort();
    if (replayable && ReplayButton(log.Entries[0]) < 1)
        std::abort();
    for (int32_t i = 0; i < log.Count; ++i) {
        const DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        const int button = ReplayButton(e);
        if (button != -1 && (button < 1 || button > 8 || e.Key != QLatin1String("import_butt")))
            std::abort();
    }
    for (const UpdateStep& s : UpdateSteps(log))
        if (s.Button < 0 || s.Button > 8 || s.Choice < -1 || s.Choice > 9)
            std::abort();
    if (!replayable)
        return;
    LoadDialogAnswers(SaveDialogAnswers());
    const DialogAnswerLog& back = DialogAnswers();
    if (back.Count != log.Count)
        std::abort();
    for (int32_t i = 0; i < log.Count; ++i) {
        const DialogAnswerEntry& a = log.Entries[static_cast<size_t>(i)];
        const DialogAnswerEntry& b = back.Entries[static_cast<size_t>(i)];
        if (a.Key != b.Key || a.Context != b.Context || a.Answer != b.Answer)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(text);
    Check(EncodeText(text));
    ResetDialogAnswers();
    return 0;
}
