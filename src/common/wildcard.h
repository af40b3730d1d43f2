#pragma once
// The one wildcard test of the program: "?" is exactly one character, "*" any run of up to
// 32,000 characters; case counts and no other character is special.
#include <QString>

// A text equal to the pattern always matches. With blankMatchesAll an empty or blank pattern
// matches every text (the file actions ask for that). Patterns of any length and any number of
// runs work.
bool MatchWildcard(const QString& text, const QString& pattern, bool blankMatchesAll = false);
