#pragma once
// The main window's side of the folder view: its panes registered with the folder view,
// the hooks the folder view calls, and the events of the folder tree and the record grid.
class MainForm;

// Registers the window's panes and the calls the folder view makes to it.
void RegisterFolderView(MainForm& w);
// The tree's and the record grid's events.
void WireFolderView(MainForm& w);

struct RootHtmlCommand;
// Runs a command a folder page sent: a query, a folder shown, or the user functions of
// that name with the command's parameters in their variables.
void RunRootHtmlCommand(const RootHtmlCommand& command);
// One tick of the folder pages' timer: the commands of the folder page and the tree page.
void RootHTMLTimerTick();
