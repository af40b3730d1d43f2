#pragma once
// Choosing records out of a set of record IDs in the field chooser, listed by their titles.
#include <QString>

#include <cstdint>
#include <vector>

// The first count IDs that the user may see are listed under caption (empty: the default).
// single: the chosen ID as text, "0" after a cancel; else the chosen IDs joined by blanks,
// empty after a cancel.
QString ChooseRecordFromIds(int32_t count, const std::vector<int32_t>& ids, const QString& caption,
                            bool single);
