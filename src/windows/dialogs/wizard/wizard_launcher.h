#pragma once
// Showing the wizards.
#include <QString>

// Shows the wizard of the given kind (0 welcome page, 6 network connection, ...) with two
// texts that prepare it; true when the wizard ran and was not cancelled, false when the
// request was refused or the user cancelled.
bool ShowWizard(int kind, const QString& text1, const QString& text2);

// The wizards of the kinds whose pages are not built yet: each says so by its name and
// answers false.
bool ShowWizardKind(int kind, const QString& text1, const QString& text2);

// The wizard of a kind as the user knows it ("The connect wizard"), for what is said about it.
QString MissingWizardName(int kind);

// A text that differs on every request: written into a window's actText, it makes the window
// prepare itself even for the same mode twice.
QString FreshDialogToken();
