#pragma once
// The dialogs for the layers below: the progress line, the wizards, the text input, the rule
// editor, the find results and the spelling check.
void InstallDialogWindows();
