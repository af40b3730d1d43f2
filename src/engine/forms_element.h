#pragma once
// The forms element (element 2): every form with its elements, sheets, text lists and
// text-output templates, then the table styles and import parse templates. Its version
// branches follow the head's version.
#include "engine/model_types.h"

#include <QString>

inline constexpr int kMaxColumns = 129;
inline constexpr int kMaxOldElements = 361;

bool neLoadAllFR(bool quiet, bool noPrepare);
void SaveFormsEl();
// The body both ways; false when the open must be refused (password) or the body is damaged.
bool SerializeForms(bool reading, bool quiet);
void ConvertRelationToTableStyle(QString& params, int32_t formID);

// The database password: stored as a salted hash in the head's settings.
void SetDatabasePassword(DatabaseDef& db, const QString& clear);
bool DatabasePasswordMatches(const DatabaseDef& db, const QString& typed);
