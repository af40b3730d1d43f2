#pragma once
// The database head (element 1): every database-wide table except the forms, moved in one
// fixed order by one routine for both directions, branching on the stored version.
#include "engine/model/model_types.h"

#include <cstdint>

// Head versions: the stored type tag. Items came in with these.
inline constexpr int32_t kHeadV2 = 0x10000002;
inline constexpr int32_t kHeadV3 = 0x10000003;
inline constexpr int32_t kHeadV4 = 0x10000004;
inline constexpr int32_t kHeadV5 = 0x10000005;
inline constexpr int32_t kHeadV6 = 0x10000006;
inline constexpr int32_t kHeadV7 = 0x10000007;
inline constexpr int32_t kHeadV8 = 0x10000008;
inline constexpr int32_t kHeadV9 = 0x10000009;
inline constexpr int32_t kHeadVA = 0x1000000A;
inline constexpr int32_t kHeadVB = 0x1000000B;
inline constexpr int32_t kHeadVC = 0x1000000C;
inline constexpr int32_t kHeadVD = 0x1000000D;
inline constexpr int32_t kHeadVE = 0x1000000E;
inline constexpr int32_t kHeadV10 = 0x10000010;
inline constexpr int32_t kHeadV11 = 0x10000011;
inline constexpr int32_t kHeadV12 = 0x10000012;
inline constexpr int32_t kHeadV13 = 0x10000013;
inline constexpr int32_t kHeadV14 = 0x10000014;

struct HeadElementState {
    int32_t HeadVersion = kHeadTag;  // the version the forms element branches on too
    int32_t LastElementVersion = 0;
    // The head read last is older than the list of global variables: the scripts still
    // name those variables in the old way (the load converts them).
    bool VariablesToConvert = false;
    // The forms element as stored is from before the password's hash: it keeps the password's
    // checksum and may keep the password itself, until the forms are written again.
    bool StoredFormsHoldPassword = false;
};
HeadElementState& HeadElement();
void ResetHeadElementState();

bool LoadHeadEl(DatabaseDef& db);
bool SaveHeadEl(DatabaseDef& db);
// The body both ways; false when a read found it damaged.
bool SerializeHead(bool reading, DatabaseDef& db);
void SerializeFont(bool reading, FontDef& font);
// A group without "ability100" gets all 101 abilities.
void UpgradeGroupAbilities(QString& groupParams);
QString MakeScriptActionStr();
// The groups and users an old head without them starts with.
void MakeDefaultUsers(DatabaseDef& db);
