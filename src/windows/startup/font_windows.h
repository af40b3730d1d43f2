#pragma once
// The window half of the fonts: fonts on widgets, the main window's stored placement, and
// the system's font and colour choosers.
#include "startup/font_def.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

struct MainWindowFontsState {
    // The main window: its placement follows the options, and it puts the fonts on its parts
    // (folder tree, record grid, forms bar) when asked.
    QWidget* MainWindow = nullptr;
    std::function<void()> ApplyMainWindowFonts;
};
MainWindowFontsState& MainWindowFonts();
void ResetMainWindowFonts();

// Makes the system's font and colour dialogs the choosers of ChooseFont and ChooseColor.
void InstallSystemFontChoosers();

void ApplyFontDescription(const FontDef& font, QWidget* target, const QString& tag = QString());
void ApplyFontTextCached(const QString& fontText, QWidget* target, const QString& tag, int32_t key);

void ApplyFontSettings(bool fontsOnly);
void ApplyCharSet(QWidget* target);
