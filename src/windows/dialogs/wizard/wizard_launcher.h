#pragma once
// Showing the wizards.
#include <QString>

// Shows the wizard of the given kind (0 welcome page, 6 network connection, ...) with two
// texts that prepare it; true when the wizard ran and was not cancelled, false when the
// request was refused or the user cancelled.
bool ShowWizard(int kind, const QString& text1, const QString& text2);

// A text that differs on every request: written into a window's actText, it makes the window
// prepare itself even for the same mode twice.
QString FreshDialogToken();
