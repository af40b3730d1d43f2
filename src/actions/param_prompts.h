#pragma once
// Asking the user for an action parameter's value by its parameter type: which chooser opens,
// what it is given and how its answer is written into the value. The choosers are windows;
// the program installs them, and until then each reports that it is not available and
// answers as a cancel, so the value is kept.
#include "engine/model/rule_sets.h"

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
    // The list chooser: entries by key and caption, a preselected key, a comment and a title
    // (empty: the chooser's own); the chosen key, the empty text on a cancel.
    std::function<QString(const QStringList& keys, const QStringList& captions, const QString& preselect,
                          const QString& note, const QString& title)>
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
    // The record input window on the current record's folder; the chosen record's ID, the
    // given one on a cancel.
    std::function<QString(int32_t currentRecordID)> InputRecord;
    // A text-output template of any form: "<form ID>*<template number>"; the current
    // reference on a cancel.
    std::function<QString(const QString& current)> ChooseTextOutput;
    // A stored import (true) or export (false) definition, preselecting one; its ID, the
    // preselected one on a cancel.
    std::function<int32_t(bool importDefinitions, int32_t currentID)> ChooseImportDefinition;
    // The input-record settings (keys "inputrec_") in the properties dialog; mode 1 lets the
    // folder change. The settings as the dialog left them.
    std::function<QString(const QString& settings, int16_t mode)> EditInputRecordSettings;
    // The sort chooser on a sort string for the form; the sort string, the given one on a cancel.
    std::function<QString(const QString& sort, int32_t formID)> ShowSortChooser;
    // The table-style dialog on a style's parameter string; the edited style, the given one
    // on a cancel.
    std::function<QString(const QString& style)> EditTableStyle;
    // A file set in the properties dialog; the set as the dialog left it.
    std::function<QString(const QString& fileSet)> EditFileSet;
    // A condition list in the properties dialog; false (the list as it was) on a cancel.
    std::function<bool(RuleSet& conditions)> EditConditions;
    // A parse template of any source kind, preselecting one; its ID, the preselected one on a
    // cancel.
    std::function<int32_t(int32_t currentID)> ChooseParseTemplate;
    // A folder of the mail store; the value back on a cancel.
    std::function<QString(const QString& value)> ChooseMailFolder;
    // The title a table style gives its column.
    std::function<QString(const QString& style, int32_t formID, int32_t columnID)> TableColumnTitle;
};
ParamPromptHooks& ParamPrompts();
void InstallParamPromptHooks(const ParamPromptHooks& calls);
void ResetParamPromptHooks();

// Shows the prompt of the parameter type and returns the new value. list is the catalogue's
// list of the parameter (type 200); previous the previous parameter's value; note a comment
// for the record-source chooser. A type without a prompt gives the empty text.
QString EnterParamValue(int16_t parameterType, const QString& value, const QString& list, QString& previous,
                        const QString& note);
