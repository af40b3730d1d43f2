#pragma once
// The one wildcard test of the program: "?" one character, "*" any run; case counts.
#include <QString>

#include <cstdint>

// Callers start with position and partIndex -1. With blankMatchesAll an empty or blank pattern
// matches every text.
bool MatchWildcard(const QString& text, const QString& pattern, int32_t& position, int32_t& partIndex,
                   bool& blankMatchesAll);
