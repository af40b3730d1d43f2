#pragma once
// The windows the import steps ask through, installed by the main window, the browser that
// page imports load script-built pages in, and the formula conversion of imported formulas,
// which the formula host takes over once it can.
#include "net/web_download.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// A page as the browser route brings it: the inner HTML of its body once its scripts ran.
struct RenderedPage {
    WebTextAnswer Page;
    // The page started a download, which was cancelled.
    bool DownloadRefused = false;
};

struct ImportWindowHooks {
    // The form chooser on the database the engine serves now; -1 when cancelled.
    std::function<int32_t(int32_t currentFormID, const QString& caption, const QString& prompt)> ChooseForm;
    // The two-choice question: 0 or 1, -1 when cancelled.
    std::function<int32_t(const QString& prompt, const QString& choice1, const QString& choice2)> InputValue;
    // The form at the index laid out again on the main window.
    std::function<void(int32_t formIndex)> frSet;
    // The menu of forms for new records built again.
    std::function<void()> BuildNewRecordMenu;
    // The choosers of the further steps, on the database the engine serves now (the source):
    // the chosen ID, -1 (or below 1) when cancelled; the output template as its reference text,
    // "" when cancelled.
    std::function<int32_t(int32_t currentQueryID)> ChooseQuery;
    std::function<int32_t(int32_t currentStyleID)> ChooseReportStyle;
    std::function<QString()> ChooseOutputTemplate;
    std::function<int32_t()> ChooseParseTemplate;
    // The field chooser over the entries (keys "ffff" + a number); the chosen key, preselect
    // when the user chose nothing.
    std::function<QString(const QStringList& names, QStringList& keys, const QStringList& icons,
                          const QString& preselect, const QString& caption, const QString& prompt)>
        ChooseListEntry;
    std::function<int32_t(bool importFlag)> ChooseImportDefinition;
    std::function<int32_t(int32_t currentTimerID)> ChooseTimer;
    std::function<int32_t(int32_t currentFunctionID)> SelectScript;
    // The query menu built again after queries or parse templates changed.
    std::function<void()> BuildQueryMenu;
    // The database's own button bar taken into the main window's first bar and drawn.
    std::function<void()> ShowDatabaseToolbar;
    // The page at the address (http or https) loaded out of sight and confined, as a GET or,
    // with a body, a form POST.
    std::function<RenderedPage(const QString& address, const QByteArray* postBody,
                               const WebTextLimits& limits,
                               const std::function<void(int elapsedMs)>& waiting)>
        FetchRenderedPage;
    // An imported formula with its form, folder and record IDs re-pointed; until the
    // formula host converts them, the formula as it came.
    std::function<QString(const QString& formula)> ConvertImportFormula;
};
ImportWindowHooks& ImportWindowCalls();
void InstallImportWindowHooks(const ImportWindowHooks& calls);
void ResetImportWindowHooks();
