#pragma once
// The text table: every text shown to users, fetched by group and item number, filled from
// the language files "Texts/main_<code>.txt" and the product's own "soft_<code>.txt".
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kTextSlots = 10001;       // slots 0..10000
inline constexpr int kTextGroupLimit = 10000;  // groups -10000..10000

// One entry of the main window's language menu.
struct LanguageMenuItem {
    QString Caption;
    QString Tag;  // the three-letter language code
    bool Checked = false;
};

struct TextTableState {
    std::vector<QString> TextTable = std::vector<QString>(kTextSlots);
    std::vector<int16_t> TextGroupStart = std::vector<int16_t>(2 * kTextGroupLimit + 1, 0);
    int16_t TextCount = 0;
    std::vector<LanguageMenuItem> LanguageMenu;
    // The main window shows the language menu; it installs this to follow every change.
    std::function<void(const std::vector<LanguageMenuItem>&)> OnLanguageMenuChanged;
};

TextTableState& TextTables();
void ResetTextTable();

// The text of item within group; the empty text for any slot outside the table.
QString GetText(int group, int item);

// Reads one language file. mode 0 starts the table over (a main file); mode -1 negates every
// group number (a product file). True when the end of the file was reached.
bool txtLoad(const QString& path, int mode);

// Lists the language files into the language menu, settles the current language
// (Options.LangCode) and loads its main file and the product's file.
void LoadCurrentLang();

// Where the spell checker keeps the user's words for the current language.
QString GetDictionaryPath();
