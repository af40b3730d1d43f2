#pragma once
// Dialogs the main window opens: the properties dialog in a mode (options_form.h), and those
// not built here yet: the query and table-style choosers and the editors of the Editor menu.
#include "windows/dialogs/choosers/object_choosers.h"

#include <QString>

#include <cstdint>
#include <functional>

// The properties dialog in a mode (4 a folder, 14 the application), calendar properties
// wanted or not.
void ShowOptionsForm(int16_t mode, bool calendar);
// What the opener of the table-style editor allows; Tab -1 opens on the columns page.
struct TableStyleEditOptions {
    bool SortAllowed = false;
    bool GroupAllowed = false;
    bool ForReport = false;
    bool Deletable = false;
    int Tab = -1;
};
// The table-style editor on a style's parameter string, for users with full access; "delete",
// or the edited string (cancelled then says whether the editing was cancelled).
QString SelectTabbedItem(const QString& style, const TableStyleEditOptions& options, bool& cancelled);
// The editor's window lies above the dialogs; the program installs it.
struct TableStyleEditorHooks {
    std::function<QString(const QString& style, const TableStyleEditOptions& options, bool& cancelled)> Edit;
};
TableStyleEditorHooks& TableStyleEditorCalls();
void InstallTableStyleEditorHooks(const TableStyleEditorHooks& calls);
// After the link to the server was lost.
void ShowReconnectDialog();
// The text-output template editor for an output type (0 text to 4 labels; any other lists
// what 0 lists) on the template at the place (-1: the first listed). When the type lists no
// template yet the user is offered the template wizard first.
void ShowTextOutput(int16_t outputType, int16_t formIndex, int16_t templateIndex);
// The editor's window lies above the dialogs; the program installs it.
struct TextOutputEditorHooks {
    std::function<void(int16_t outputType, int16_t formIndex, int16_t templateIndex)> Open;
};
TextOutputEditorHooks& TextOutputEditorCalls();
void InstallTextOutputEditorHooks(const TextOutputEditorHooks& calls);
// The parser editor on the parsers of a source type (0 texts handed in, 1 web page, 2 text
// file, 3 document, 4 mail folder).
void OpenParserDesigner(int32_t sourceType);
// The editor's window lies above the dialogs; the program installs it.
struct ParserDesignerHooks {
    std::function<void(int32_t sourceType)> Open;
};
ParserDesignerHooks& ParserDesignerCalls();
void InstallParserDesignerHooks(const ParserDesignerHooks& calls);
// The parse templates of the source type (-1 every type) to choose from, the current one
// preselected: the chosen template's ID, the current ID when nothing was chosen, 0 when there
// is none to choose and -1 after the text-import wizard was asked for.
int32_t ChooseParseTemplate(int32_t sourceType, int32_t currentID, const QString& hint);
