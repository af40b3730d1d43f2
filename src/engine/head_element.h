#pragma once
// The database head element: every database-wide table except the forms.
#include "engine/model_types.h"

// Writes element 1 from the database definition (not on a network client).
void SaveHeadEl(DatabaseDef& database);
