#pragma once
// Showing the wizards.
#include <QString>

// Shows the wizard of the given kind (0 welcome page, 6 network connection, ...) with two
// texts that prepare it; answers the wizard's result.
QString ShowWizard(int kind, const QString& text1, const QString& text2);
