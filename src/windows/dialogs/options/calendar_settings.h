#pragma once
// The calendar settings of a calendar folder: the "xcal_" keys of its parameter string, held
// by the folder properties dialog in controls that no tab shows. The record type and its date,
// time and subject fields may be picked from the first record of the folder's record source.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>

class OptionsForm;

struct CalendarSettings {
    explicit CalendarSettings(OptionsForm& form);

    ui::PictureBox CalFrame;
    // 0 record type, 1 start date, 2 start time, 3 end date, 4 end time, 5 subject, 6 default
    // view, 7 double click, 8 right click, 9 drag, 10 time scale.
    ui::ComboBox CalCombo0, CalCombo1, CalCombo2, CalCombo3, CalCombo4, CalCombo5, CalCombo6, CalCombo7,
        CalCombo8, CalCombo9, CalCombo10;
    ui::TextBox CalBodyText0, CalBodyText1;

    ui::ComboBox& Combo(int index);

    // The folder's settings as they were read, the record source, the target folder and the
    // scripts kept as loaded.
    QString Stored;
    QString Source;
    int32_t CreateRoot = 0;
    QString Scripts[3];
    int32_t LastType = 0;
    bool Restoring = false;
    bool PickRunning = false;
    bool PickedAutomatically = false;
    // True when the last save skipped the calendar keys (no record type chosen).
    bool NotSaved = false;
};

// Loads the calendar keys of the folder's parameter string; true when no record type could be
// chosen and the dialog must apply at once.
bool LoadCalendarSettings(OptionsForm& dialog, const QString& params);
// Writes the calendar keys into params; false (nothing written) when no record type is chosen.
bool SaveCalendarSettings(OptionsForm& dialog, QString& params);
// Picks the record type and its fields from the first record of the source.
void SetCalFormFromSource(OptionsForm& dialog);
// The record-type list's change.
void CalRecordTypeChanged(OptionsForm& dialog);
// Asks for another record source and picks from it again.
void ChooseCalendarSource(OptionsForm& dialog);
