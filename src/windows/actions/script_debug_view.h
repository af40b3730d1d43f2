#pragma once
// The debug view of a running script: its lines with the current one marked, the paused
// action's variables, and the five debug commands.
#include "platform/ui/controls.h"
#include "platform/ui/control_array.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class ScriptDebugForm : public ui::Window {
public:
    ScriptDebugForm();
    ui::ListBox LinesList{this, "LinesList"};
    ui::ListBox VarsList{this, "VarsList"};
    ui::CommandButton ContinueButt{this, "ContinueButt"};
    ui::CommandButton Debug1{this, "debug1"};
    ui::CommandButton Debug2{this, "debug2"};
    ui::CommandButton Debug3{this, "debug3"};
    ui::CommandButton Debug4{this, "debug4"};
    ui::CommandButton Debug5{this, "debug5"};

    // Shows the running script (mode "debug"): its lines, the current line, the variables.
    void Init(const QString& mode);
    // A command from the buttons; ends the wait.
    void CloseDebugWnd(int16_t command);

    int16_t DebugCommand = 0;
    bool DebugFromEditor = false;  // the editor runs the script and keeps its window open
    bool DebugCommandReady = false;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
};

// Shows the debug view of the running script and waits for a command.
int16_t WaitDebugCommand();
// The text a script line shows in the view.
QString DebugLineText(int32_t index);
