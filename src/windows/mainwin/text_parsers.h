#pragma once
// The text parsers of the program's "parsers" folder: how to pick field values out of a plain
// text. Read once at start; each "*.txt" file gives one entry.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kTextParserSlots = 129;  // key words and rules, entries 0..128

struct TextParserDef {
    QString Name;
    QString HeaderText;
    int32_t HeaderNumber = 0;
    int16_t KeywordCount = 0;
    std::array<QString, kTextParserSlots> Keywords{};
    std::array<int16_t, kTextParserSlots> KeywordKinds{};  // 0 must contain, 1 must not contain
    int16_t FieldCount = 0;
    std::array<QString, kTextParserSlots> StartMarkers{};
    std::array<QString, kTextParserSlots> EndMarkers{};
    std::array<int32_t, kTextParserSlots> FieldIds{};
};

std::vector<TextParserDef>& TextParsers();
int16_t TextParserCount();
void ResetTextParsers();

// Reads the parsers folder under the program folder's engine folder.
void LoadTextParsers();
// Reads every "*.txt" file of folder, in listing order. A file that is empty or ends before its
// rule marker is reported and left out; key words and rules beyond the table are reported and
// dropped.
void LoadTextParsersFrom(const QString& folder);
// Reads one parser file; false when it is empty or ends before the rule marker.
bool ReadTextParserFile(const QString& path, TextParserDef& def);
