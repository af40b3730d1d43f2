#pragma once
// Fonts: the text form of a FontDef, putting fonts on targets with the program's one
// character set, the character-set menu and the font and colour choosers. The window half
// (fonts on widgets, the main window's placement) is in startup/windows/font_windows.h.
#include "startup/font_def.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QFont;

// "True"/"False" bold, CR, the same for italic, CR, face, CR, size.
QString FontToText(const FontDef& font);
// An empty text is Arial 12; missing fields stay empty, 0 or false.
FontDef TextToFont(const QString& text);
// The caption shown beside a font button: text 210/0 (left out when plain), the name (one
// over 18 characters cut to 16 and "... "), ", ", the size, then the bold and italic texts.
QString FontDisplayText(const FontDef& font, bool plain = false);

// One entry of the main window's character-set menu.
struct CharSetMenuItem {
    QString Caption;
    QString Tag;  // the character-set number
    bool Checked = false;
};

// A target, the character set and the face it was given.
struct CharSetMark {
    const void* Target = nullptr;
    int32_t CharSet = 0;
    QString Family;
    bool operator==(const CharSetMark&) const = default;
};
size_t qHash(const CharSetMark& mark, size_t seed = 0) noexcept;

struct FontSettingsState {
    QSet<CharSetMark> CharSetMemo;
    QString LastFontText;
    int32_t LastFontKey = 0;
    FontDef LastFont;
    QString FontDialogCancelled;
    int16_t DialogValue = 0;  // true after a cancelled colour choice
    std::vector<CharSetMenuItem> CharSetMenu;
    // How many times a target was given the character set (the memo's saving shows here).
    int32_t CharSetApplications = 0;
    // The system dialogs; tests answer them through these. An empty optional result is a cancel.
    std::function<bool(FontDef& font)> FontDialog;
    std::function<bool(uint32_t& colour)> ColourDialog;
};

FontSettingsState& FontSettings();
// The system's choosers, which the window half installs at start; a reset keeps them.
void InstallFontChoosers(const std::function<bool(FontDef& font)>& fontDialog,
                         const std::function<bool(uint32_t& colour)>& colourDialog);
void ResetFontSettings();

// Gives the font the program's character set once per target (targetKey) and face.
void GiveCharSet(QFont& font, const void* targetKey);
// Puts the font on the target's font; the character set once per target and face.
void ApplyFontDescription(const FontDef& font, QFont& target, const void* targetKey);
// Skips the work when the same text comes again with the same non-negative key.
void ApplyFontTextCached(const QString& fontText, QFont& target, const void* targetKey, int32_t key);

// Reads data/charsets.ini (name line, number line) into the character-set menu.
void LoadCharSetMenu();
void CheckCharSetMenu();

FontDef ChooseFont(const FontDef& font);
uint32_t ChooseColor(uint32_t colour);
