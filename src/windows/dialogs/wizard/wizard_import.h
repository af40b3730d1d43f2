#pragma once
// The import wizard: importing forms, records and further kinds from another database of the
// program, one button a kind, every answer recorded; the recording saved with a copy of the
// source as an update file, which the update command replays through the same page.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "startup/dialog_answers.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class WizardForm;

// The copy taken before an import: "-before_sync" and the seconds since midnight before the
// file name's extension (appended when it has none), made free of existing files.
QString ImportBackupPath(const QString& databasePath, int32_t secondsSinceMidnight);

// The steps an update replays, from its recorded presses: those that bring scripts or actions
// (timers, the button bar, user functions, all queries, global variables) first and marked.
struct UpdateStep {
    int Button = 0;   // 1..8
    int Choice = -1;  // the list item of buttons 2 and 8; -1 none
    QString Name;
    bool BringsCode = false;
};
std::vector<UpdateStep> UpdateSteps(const DialogAnswerLog& log);
// The steps as lines under their heading; empty when there are none.
QString UpdateStepList(const DialogAnswerLog& log);
// What the save shows before it asks: the source, then each entry numbered from 1 with its
// item and answer, then the steps.
QString UpdateContentText(const QString& sourcePath, const DialogAnswerLog& log);

// What the update file tells about itself, in the keys of its head.
struct UpdateDescription {
    QString Title;
    bool FromVersionOnly = false;
    QString FromVersion;
    bool SetsVersion = false;
    QString ToVersion;
};
// True when the update file would be the open database or the source itself.
bool IsRefusedUpdateTarget(const QString& target, const QString& openDatabase, const QString& source);
enum class UpdateWrite { Written, CopyFailed, NotOpened };
// Copies the source byte for byte to the target and writes the description and the recorded
// answers into the copy's head. NotOpened leaves the plain copy.
UpdateWrite WriteUpdateFile(const QString& source, const QString& target,
                            const UpdateDescription& description, const QString& answers);

class ImportPage {
public:
    explicit ImportPage(WizardForm& form);

    ui::PictureBox ImportFrame;
    ui::Label ImportLab0;
    ui::TextBox ImportDBText;
    ui::CommandButton ImportButt0;
    ui::Label ImportLab1;
    ui::CommandButton ImportButt1, ImportButt2, ImportButt3, ImportButt4, ImportButt5, ImportButt6,
        ImportButt7, ImportButt8;
    ui::CommandButton ImportSaveButt;
    ui::CommandButton& ImportButt(int index) { return *m_buttons[static_cast<size_t>(index)]; }

    // Cleared at every set-up of the window; set once a source is accepted.
    bool ImportOpened = false;

    void Load();
    void SetUp();
    void ImportButt_Click(int index);
    void ImportSaveButt_Click();
    void zymImportOnClose();
    // Whether the last press of "..." started an import, and the backup it took (empty none).
    bool ImportStarted() const { return m_started; }
    const QString& BackupTaken() const { return m_backup; }

private:
    void ChooseSource();
    void ChooseFromList(bool records);
    // Relations and queries of what this source brought.
    void RestoreImported();
    std::array<ui::CommandButton*, 9> m_buttons;
    bool m_started = false;
    QString m_backup;
};
