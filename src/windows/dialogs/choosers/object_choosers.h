#pragma once
// Choosing one object of the open database, or one item of a list, in the field chooser: each
// answers what its caller stores, and the current value after a cancel.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// A query of the form (-1: of every form), those marked for no menu left out when asked. In
// mode "edit", or while the formula editor, the action editor or the properties dialog is
// shown, the choice goes to the report dialog unless the report editor is already open.
int32_t ChooseQuery(int32_t currentQueryID, const QString& caption = QString(),
                    const QString& mode = QString(), int32_t formID = -1, bool hideNoMenu = false);
int32_t ChooseReportStyle(int32_t currentStyleID, const QString& caption = QString(),
                          const QString& prompt = QString());
// The timer's ID as text; "0" after a cancel without a current one.
QString ChooseTimer(const QString& currentTimerID, const QString& caption = QString());
// An entry of a data-format group, by its index (a group holds at most 11); the current
// index after a cancel or when the group is empty.
int16_t ChooseDataFormat(int16_t groupIndex, int16_t currentIndex, const QString& caption = QString());
// The entries of a data-format group: the loaded formats' descriptions form group 0.
QStringList DataFormatGroup(int16_t groupIndex);
// A form's text-output template as "<form ID>*<template number>"; "" when there is none.
QString ChooseOutputTemplate(const QString& current, const QString& caption = QString(),
                             const QString& prompt = QString(), bool reportEmpty = false);
// An item of a ";" list, or its index as text.
QString ChooseFromList(const QString& list, const QString& current, const QString& caption = QString(),
                       const QString& prompt = QString(), bool returnIndex = false);
// One of the five kinds of text output, 0 to 4; 0 also after a cancel.
int16_t ChooseTextOutputMode();
// An item "abc: shown text" of a "*" list, chosen by its shown text; the whole item.
QString ChooseStarListItem(const QString& list, const QString& current, const QString& caption = QString(),
                           const QString& prompt = QString());

// The report dialog lies above the dialogs; the program installs it. It answers the chosen
// query and leaves its cancel mark in the chooser's.
struct ChooserWindowHooks {
    std::function<int32_t(int32_t queryID, const QString& caption, int32_t formID)> ChooseInReportDialog;
};
ChooserWindowHooks& ChooserWindowCalls();
void InstallChooserWindowHooks(const ChooserWindowHooks& calls);
