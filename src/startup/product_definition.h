#pragma once
// The product definition: "main.dat" in the engine folder gives the running product its name,
// address, database extension, help file, abilities and type. Read once at start.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int16_t kProductTextKey = 27;   // the scrambling key of the product texts
inline constexpr int kEngineAbilitySlots = 101;  // 0..100

struct ProductDefinition {
    QString EngineSettings;      // the parameter string read from main.dat
    QString EngineSettingsCopy;  // the copy other readers use
    // On at every start unless the definition switches it off; so also before it is read.
    bool ProductMode = true;
    QString SoftName;    // scrambled with kProductTextKey
    QString ProductUrl;  // scrambled with kProductTextKey
    // The update check's answer address and the online tutorials page; both scrambled with
    // kProductTextKey, empty unless the definition names them.
    QString UpdateAddress;
    QString TutorialsAddress;
    QString DbExt;  // with its point
    QString PoweredByText;
    std::array<uint8_t, kEngineAbilitySlots> EngineAbilities{};
    bool EngineMode = false;
    bool ShareAllowed = false;
    bool AbilityOff15 = false;
    bool AbilityOff21 = false;
    bool ProductLockRecords = false;
    bool ProductLockFolders = false;
    bool ProductLockFonts = false;
    bool ProductLockSaving = false;
};

ProductDefinition& Product();
void ResetProductDefinition();

// The product name and web address in clear, read back with the key they were kept with.
QString SoftNamePlain();
QString ProductUrlPlain();
QString UpdateAddressPlain();
QString TutorialsAddressPlain();

// The settings text held by a main.dat stream: one text of the stream of Longs and texts.
// Anything shorter or inconsistent yields the empty text.
QString ReadEngineSettingsStream(const QByteArray& bytes);
QByteArray WriteEngineSettingsStream(const QString& settings);

void LoadEngineSettings();
QString GetEngineRaw(const QString& key);
QString GetEngineSetting(const QString& name);
// The engine's commands, answering ""; "newdb" and "opendb" run in session/product_commands.h.
QString EngineCommand(const QString& command, const QString& argument = QString());
// True when the word names one of the engine's commands.
bool IsEngineCommand(const QString& command);
// Opens the product's web address ("softurl") in the system's browser; false when it is no
// web or mail address or nothing took it.
bool OpenProductWebAddress();
// The same for Help > Product home page, saying in the notifications why nothing opened.
bool OpenProductHomePage();
QString EngineOptionsFileName(const QString& identifier);
bool IsKnownHeadCode(int32_t code);
