#pragma once
// Facts derived once from the form definitions after every load and change of the forms:
// per-element settings, rule dependents, control indexes and the relation elements.
#include <cstdint>

void PrepareAllElements();

// The form for which the per-element caches of evaluated rules were built; 0 forces a rebuild.
int32_t& RuleCacheFormID();
