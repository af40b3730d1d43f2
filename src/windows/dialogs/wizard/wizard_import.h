#pragma once
// The import wizard: importing forms, records and further kinds from another database of the
// program, one button a kind, every answer recorded.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstdint>

class WizardForm;

// The copy taken before an import: "-before_sync" and the seconds since midnight before the
// file name's extension (appended when it has none), made free of existing files.
QString ImportBackupPath(const QString& databasePath, int32_t secondsSinceMidnight);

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
