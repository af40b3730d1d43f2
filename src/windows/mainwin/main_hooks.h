#pragma once
// The main window's wheel on the record pane and its browsers' first focus.
class MainForm;

void HookMainWindowMessages(MainForm& form);
void UnhookMainWindowMessages(MainForm& form);
