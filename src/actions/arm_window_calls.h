#pragma once
// What the record, field, folder and variable arms ask of the windows: the date, list and
// record prompts, the folder picker, the record window, the controls of the field an action
// names on its host window, the spell checker, the find window and the record grid. Each
// entry reports that it is not available and answers its failure value until the program
// installs it at start; a test installs what it uses.
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
struct ActionContext;
struct RecordData;

struct ArmWindowHooks {
    // The date choice with a caption, starting at date; false when cancelled.
    std::function<bool(QDate& date, const QString& caption)> ChooseDate;
    // The list prompt: the captions as a popup menu of the main window, or in the chooser
    // (title and a second caption text); the index chosen, -1 for none.
    std::function<int32_t(const QString& title, const QString& caption2, const QStringList& captions,
                          bool popup)>
        ChooseListItem;
    // The record input window of the form for a script: the fields preset from the variables
    // prefix + field name, and after OK every field's text and each list's linked and selected
    // records handed back in such variables; prefix alone becomes "1", or "" after a cancel.
    std::function<void(int32_t formID, const QString& prefix, ActionContext& context,
                       const QString& windowText)>
        InputRecord;
    // The folder picker starting at a folder; -1 when cancelled.
    std::function<int32_t(int32_t startRootID, const QString& caption)> SelectRoot;
    // The record window that host is closes with "ok" or "cancel" from its own timer, once no
    // action runs; false for any other window.
    std::function<bool(QWidget* host, const QString& how)> CloseRecordWindowLater;
    // The control of the element (index in the record's form) on host, or on the main window
    // when host is null: shown anew with its rules, given the focus, its change function run.
    std::function<void(QWidget* host, RecordData& record, int16_t elementIndex)> RefreshField;
    std::function<void(QWidget* host, RecordData& record, int16_t elementIndex)> FocusField;
    std::function<void(QWidget* host, RecordData& record, int16_t elementIndex)> OpenChangeElement;
    // A disk file or web address stored into an image or file field (checkPicture refuses a
    // file that holds no picture); true when taken.
    std::function<bool(QWidget* host, RecordData& record, int16_t elementIndex, const QString& path,
                       bool checkPicture)>
        SetFileField;
    // Empties an image or file field, and only then lets go of its stored file as the host's
    // edits say; false when the field kept its value.
    std::function<bool(QWidget* host, RecordData& record, int32_t fieldID)> ClearFileField;
    // The spell checker on the element's control of the main window.
    std::function<void(int16_t elementIndex)> CheckSpell;
    // The find window, without waiting: its scope and, unless "[skip]", its text.
    std::function<void(int32_t rootID, const QString& text)> ShowFindDialog;
    // Every row of the main record grid selected.
    std::function<void()> SelectAllGridRows;
    // The records of ids the user may see, listed by title under caption (empty: the default):
    // single gives one ID ("0" after a cancel), else the chosen IDs joined by blanks.
    std::function<QString(const std::vector<int32_t>& ids, const QString& caption, bool single)>
        ChooseRecords;
    // The record input window: a folder, new records of the form entered into it (many: more
    // than one); the entered IDs joined by CR LF, or what the window gives after a cancel.
    std::function<QString(const RecordData& pending, int32_t formID, int32_t rootID, bool many,
                          const QString& settings, const QString& idList)>
        InputRecordsIntoRoot;
    // The record's attachments (or, with links, its links too) changed: the host's menus for
    // them, and the main window's record bar when the record is the current one.
    std::function<void(QWidget* host, RecordData& record, bool links)> RecordFilesChanged;
    // The records of the rows selected in the grid of multi-record list element elementIndex
    // (of form formIndex) on host, in the order of the selection.
    std::function<std::vector<int32_t>(QWidget* host, int32_t formIndex, int16_t elementIndex)>
        SelectedListRecords;
    // The main window's grid of that list: focused, moved to its first ("fst") or last ("lst")
    // row, the column of the field columnID current, and its cell editing started.
    std::function<void(int32_t formIndex, int16_t elementIndex, const QString& where, int32_t columnID)>
        EditListCell;
    // The same window with its record list filled from idList.
    std::function<QString(const RecordData& pending, int32_t formID, int32_t rootID, const QString& settings,
                          const QString& idList)>
        InputRecordsOneOnly;
};
ArmWindowHooks& ArmWindowCalls();
// The script variables that the record input window's condition list and comment read: the
// copy that the last "var_input_rset" left, kept until the next one.
ActionContext& RecordInputContext();
void InstallArmWindowHooks(const ArmWindowHooks& calls);
void ResetArmWindowHooks();
