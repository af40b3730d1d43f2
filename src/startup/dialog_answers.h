#pragma once
// The answers given to dialogs during an import, noted so that an update package can replay
// them later without anyone at the keyboard. A dialog that takes part offers its key to
// ReplayDialogAnswer before it asks; on true it uses CurrentAnswer and asks nothing, else it
// asks and hands the answer to RecordDialogAnswer.
#include <QString>

#include <cstdint>
#include <vector>

struct DialogAnswerEntry {
    QString Key;      // "msgbox", "tval", "root", "list", "import_butt"
    QString Context;  // the question: the message or the prompt
    QString Answer;
};

struct DialogAnswerLog {
    // Always one spare entry past Count, as the saved form's readers expect.
    std::vector<DialogAnswerEntry> Entries = std::vector<DialogAnswerEntry>(1);
    int32_t Count = 0;
    int32_t ReplayPosition = 0;
    bool Recording = false;
    bool Replaying = false;
    QString CurrentAnswer;  // handed out by the last successful offer
};
DialogAnswerLog& DialogAnswers();
void ResetDialogAnswers();

// Appends the answer while recording; the spare entry is kept either way.
void RecordDialogAnswer(const QString& key, const QString& context, const QString& answer);
// True when a replay runs and its next entry is for this key (compared exactly). Any other
// key stops the replay with a warning, and the dialog asks the user.
bool ReplayDialogAnswer(const QString& key);

// The log in its saved form (items between character 5), encoded; and read back, replacing
// the entries. Position and switches are the caller's.
QString SaveDialogAnswers();
void LoadDialogAnswers(const QString& encoded);
