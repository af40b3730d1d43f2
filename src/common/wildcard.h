#pragma once
// The one wildcard test of the program: "?" is exactly one character, "*" any run of up to
// 32,000 characters; case counts and no other character is special.
#include <QString>

#include <cstdint>

// A text equal to the pattern always matches. With blankMatchesAll an empty or blank pattern
// matches every text (the file actions ask for that). Patterns of any length and any number of
// runs work.
bool MatchWildcard(const QString& text, const QString& pattern, bool blankMatchesAll = false);

// The same test in the original calling form: callers start with position and partIndex -1
// (they come back as 1 and 0). The compiled pattern is never kept between calls.
bool MatchWildcard(const QString& text, const QString& pattern, int32_t& position, int32_t& partIndex,
                   bool& blankMatchesAll);
