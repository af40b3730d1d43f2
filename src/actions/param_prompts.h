#pragma once
// Asking the user for an action parameter's value by its parameter type: which chooser opens,
// what it is given and how its answer is written into the value. The choosers are windows;
// the program installs them, and until then each reports that it is not available and
// answers as a cancel, so the value is kept.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct ParamPromptHooks {
    // One line of text with the value as default; a browse button for the filter when it is
    // not empty. ok false on a cancel.
    std::function<QString(const QString& prompt, const QString& value, const QString& browseFilter, bool& ok)>
        InputText;
    // The save-file dialog; the empty text on a cancel.
    std::function<QString(const QString& filter, const QString& startFile)> AskSaveFile;
    // A form, preselecting one; its ID, -1 on a cancel.
    std::function<int32_t(int32_t preselectFormID, const QString& title)> ChooseForm;
    // A field of the form through the field filter, preselecting one; its ID, -1 on a cancel.
    std::function<int32_t(int32_t formID, int32_t preselectFieldID, const QString& filter)> ChooseField;
    // The formula editor on a field option text for the form's index (-1 none); the option
    // text back.
    std::function<QString(const QString& optionText, int32_t formIndex)> EditFormula;
    // The text-formula dialog for the form (0 none); the text back.
    std::function<QString(const QString& text, int32_t formID)> EditTextFormula;
    // The list chooser: entries by key and caption, a preselected key and a comment; the
    // chosen key, the empty text on a cancel.
    std::function<QString(const QStringList& keys, const QStringList& captions, const QString& preselect,
                          const QString& note)>
        ChooseListEntry;
    // The folder picker, preselecting one; the chosen ID, anything but a folder on a cancel.
    std::function<int32_t(int32_t preselectRootID)> SelectRoot;
    // The folder picker that also offers a variable ("vari" and its name); the value back on
    // a cancel.
    std::function<QString(const QString& value)> SelectRootAllowVar;
    // A saved query, preselecting one; its ID, 0 or less on a cancel.
    std::function<int32_t(int32_t preselectQueryID)> ChooseQuery;
    // A variable name or formula text; the text back (empty when none was given).
    std::function<QString(const QString& text)> InputFormulaText;
    // A question (the last text) and its two or three choices (the texts before it); the
    // chosen index, -1 on a cancel.
    std::function<int32_t(const QStringList& choices)> InputChoice;
    // One item of a "*"-separated list, preselecting the value; the item, the value on a cancel.
    std::function<QString(const QString& list, const QString& value)> ChooseStarListItem;
    // An entry of the data-format group, preselecting an index; the chosen index and its
    // format text, the current index (with its text) on a cancel.
    std::function<int16_t(int16_t group, int16_t currentIndex, QString& formatText)> ChooseDataFormat;
    // A report style, preselecting one; its ID, the current one on a cancel.
    std::function<int32_t(int32_t currentStyleID)> ChooseReportStyle;
    // A stored script, preselecting one; its ID, -1 when there is none.
    std::function<int32_t(int32_t currentScriptID)> SelectScript;
};
ParamPromptHooks& ParamPrompts();
void InstallParamPromptHooks(const ParamPromptHooks& calls);
void ResetParamPromptHooks();

// Shows the prompt of the parameter type and returns the new value. list is the catalogue's
// list of the parameter (type 200); previous the previous parameter's value; note a comment
// for the record-source chooser. A type without a prompt gives the empty text.
QString EnterParamValue(int16_t parameterType, const QString& value, const QString& list, QString& previous,
                        const QString& note);
