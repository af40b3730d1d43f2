#pragma once
// The operations of the "text" kind of value formats: cutting, choosing lines and words,
// case, filling, replacing, tags, scrambling and digests.
#include <QString>

// Applies the ";"-separated operations of argument (the format less its kind word) in turn.
QString ApplyTextOperations(const QString& value, const QString& argument);
