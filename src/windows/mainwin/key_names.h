#pragma once
// Display names of the keys a shortcut may use, read once at start from the program folder's
// "data/keys.dat", and the shortcut text built from them. A shortcut number holds the key's
// virtual-key code in bits 0-7, Shift in 0x100 and Ctrl in 0x800.
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kKeyNameSlots = 257;  // codes 0..256
inline constexpr uint16_t kHotKeyShift = 0x100;
inline constexpr uint16_t kHotKeyCtrl = 0x800;

// Entry k names virtual-key code k; empty when the key has no name (and so cannot serve as a
// shortcut).
std::array<QString, kKeyNameSlots>& KeyNames();
void ResetKeyNames();

// Reads the program folder's key-name file.
void LoadKeyNames();
// Reads one key-name file into the table. A missing or empty file leaves the table empty;
// lines whose code lies outside 0..256 are reported and skipped. Returns the entries stored.
int LoadKeyNamesFile(const QString& path);

// "Shift+", then "Ctrl+", then the name of the key in bits 0-7.
QString HotKeyToText(uint16_t code);
