#pragma once
// The main window's title: the database file name, the network role and the product name.
#include <QString>

#include <functional>

// The title for the open database (the product name alone without one).
QString MainCaptionText();
// Composes the title and hands it to the main window, which installs the target.
void SetMainCaption();
std::function<void(const QString& caption)>& MainCaptionTarget();
