#pragma once
// The forms element (element 2): every form with its elements, sheets, text lists and
// text-output templates, then the table styles and import parse templates. Its version
// branches follow the head's version.
#include "engine/model/model_types.h"

#include <QSet>
#include <QString>

#include <vector>

inline constexpr int kMaxColumns = 129;
inline constexpr int kMaxOldElements = 361;

// Reads the forms element; the facts derived from the forms are the caller's to prepare
// (the session prepares them after the login).
bool neLoadAllFR(bool quiet);
void SaveFormsEl();
// The body both ways; false when the open must be refused (password) or the body is damaged.
bool SerializeForms(bool reading, bool quiet);
void ConvertRelationToTableStyle(QString& params, int32_t formID);

// Styles that earlier starts added again and again: a later style of the same form whose
// keys are those of an earlier one (id, name and the generated mark aside) and that is still
// as it was generated. Their slots, in ascending order.
std::vector<int32_t> RepeatedTableStyleSlots();
// Takes the styles of those slots out of the list, except the ones whose id is kept; the
// later styles move up. Gives how many went.
int32_t RemoveTableStyleSlots(const std::vector<int32_t>& copies, const QSet<int32_t>& keptIDs);

// The database password: stored as a salted hash in the head's settings.
void SetDatabasePassword(DatabaseDef& db, const QString& clear);
bool DatabasePasswordMatches(const DatabaseDef& db, const QString& typed);
