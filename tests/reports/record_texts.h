#pragma once
// The value texts of a run's record as a list, to compare whole.
#include "reports/chart_data.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

inline std::vector<QString> TextsOf(int32_t r)
{
    const std::span<const QString> texts = RecordTextsOf(r);
    return std::vector<QString>(texts.begin(), texts.end());
}
