#pragma once
// The main window's own answers to events of the record pane's controls: the picture menu's
// words, labels that act as the canvas under them, the folder information pane's zones and
// the hidden box through which scripts hand back results.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class MainForm;

// The word a picture-menu item writes to the menu's tag (empty for other items).
QString PictureMenuWord(const QString& itemName);

// The zone of the folder information pane a point falls in: "ico", "name", "col" or "info".
// x and y in twips; twipsX/twipsY per pixel; nameWidth the drawn folder name's width.
QString FolderInfoZone(double x, double y, double twipsX, double twipsY, int32_t nameWidth);

// Results scripts hand back; a negative index lets the first changes pass unstored.
struct ScriptResultState {
    QStringList ScriptResults;
    int32_t ScriptResultIndex = 0;
    int32_t RootNameWidth = 0;  // the folder name's width as the information pane drew it
};
ScriptResultState& ScriptResultBox();
void ResetScriptResultBox();
void ScriptResultTextChange(const QString& text);

void RootInfPicMouseUp(MainForm& w, int button, double x, double y);
void RootInfPicDblClick(MainForm& w);
void LabelClick(MainForm& w, int index);
void LabelMouseDown(MainForm& w, int index, int button, int shift, double x, double y);
void ReportPicClick(MainForm& w);

struct PaneControlHooks {
    std::function<void(MainForm& w)> PopUpFolderMenu;
    std::function<void(MainForm& w)> PopUpReportMenu;
    // The folder command of a zone of the information pane.
    std::function<void(const QString& zone)> FolderZoneCommand;
};
PaneControlHooks& PaneControlCalls();
void ResetPaneControlHooks();

void WirePaneControls(MainForm& w);
