#pragma once
// The sort text of record lists: the form ID, then for each of at most six sort fields ";"
// and the field ID, with "z" behind the ID for descending order. A bare number is a form
// sorted by its title field.
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kMaxSortLevels = 6;

struct SortLevels {
    int32_t FormID = 0;
    int16_t Count = 0;
    std::array<int32_t, kMaxSortLevels> Fields{};
    std::array<bool, kMaxSortLevels> Descending{};
};

SortLevels ParseSortString(const QString& text);
QString SortLevelsToString(const SortLevels& levels);
