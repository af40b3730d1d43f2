#pragma once
// The user's application settings: options.ini in the per-user data folder, one encoded
// parameter string; its known keys are copied into Options and back.
#include "startup/font_def.h"

#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kRecentSlots = 33;  // 0..32; 0..31 are kept
inline constexpr int kNetAddressSlots = 17;
// How many remembered server addresses are kept and stored.
inline constexpr int kNetAddressesKept = 10;

struct ProgramOptions {
    std::array<QString, kRecentSlots> RecentFiles;
    bool ShowStatusBar = false;
    bool GridSnap = false;
    int32_t GridX = 0;
    int32_t GridY = 0;
    FontDef DefaultFont;
    FontDef ReportFont;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
    QString FirstStart;
    std::array<FontDef, 4> Fonts;  // "font1", "font2", "font4", "font5"
    int16_t MeasureUnit = 0;       // 0 centimetres, else inches
    int16_t CharSet = 0;
    double ReportGrid = 0;
    bool ReportGridShown = false;
    QString LangCode;  // "???" while not chosen
    // "short_date": the short date form in the Format notation; empty follows the locale.
    QString ShortDate;
    // "update_check": the start page may ask the update server; off until the user ticks it.
    bool UpdateCheck = false;
};

// The networking values kept in the same file.
struct NetOptions {
    QString NetUser;
    int16_t NetAddressCount = 0;
    std::array<QString, kNetAddressSlots> NetAddresses;
};

struct OptionsState {
    ProgramOptions Options;
    NetOptions Net;
    QString OptionsParams;  // the whole string: what is written to the file
};

OptionsState& OptionsModule();
ProgramOptions& Options();
void ResetOptions();

QString GetOptionsIniPath();
void ReadOptionsIni();
void SaveOptionsIni();

// The screen size in twips used for the first-start placement; tests may set it.
struct ScreenTwips {
    int32_t Width = 0;
    int32_t Height = 0;
};
ScreenTwips ScreenSizeTwips();
