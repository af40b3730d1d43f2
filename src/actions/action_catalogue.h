#pragma once
// The action catalogue: every action code that buttons, menus, events, timers and scripts may
// run, with its group, caption, parameters and result, read once at start from the program
// folder's "data/ubact.dat" (or its language variant).
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kActionDefSlots = 129;  // entries 0..128
inline constexpr int kActionParamSlots = 5;

struct ActionDef {
    QString Title;  // group code in characters 1-3, the caption from character 6
    QString ChooserClass;
    QString Code;
    QString HelpTopic;
    int16_t NeedsRecord = 0;
    int16_t ParamCount = 0;
    std::array<QString, kActionParamSlots> ParamCaption{};
    std::array<int16_t, kActionParamSlots> ParamType{};
    std::array<QString, kActionParamSlots> ParamHint{};
    std::array<QString, kActionParamSlots> ParamChoices{};
    std::array<int16_t, kActionParamSlots> ParamRequired{};
    int16_t ReturnsResult = 0;
    QString ResultCaption;
    int16_t ResultRequired = 0;
    bool Hidden = false;
};

struct ActionCatalogueState {
    std::vector<ActionDef> ActionDefs = std::vector<ActionDef>(kActionDefSlots);
    int16_t ActionDefCount = 0;
};
ActionCatalogueState& ActionCatalogue();
void ResetActionCatalogue();

// Reads the language variant or "data/ubact.dat" of the program folder into the table.
void LoadActionCatalogue();
// Reads a catalogue from its bytes (the file's code page). Entries beyond the table and
// parameters beyond five are reported and left out; the table never grows past its slots.
// False when the text holds no complete entry.
bool LoadActionCatalogueText(const QByteArray& bytes);

// The first entry whose code equals code exactly; entry 0 when none does.
int16_t FindActionDef(const QString& code);
// The first entry whose code equals code ignoring case; -1 when none does.
int16_t FindActionDefNoCase(const QString& code);
// The image-list key of a title's group ("" for a group outside the table).
QString ActionGroupIcon(const QString& title);
// The group name the action editor shows ("" when the group has none).
QString ActionGroupName(const QString& title);
