#pragma once
// Adding, cloning and deleting forms of the open database from the designer.
#include <QString>

#include <cstdint>

// Appends a new form (a non-empty name replaces the default name); unless quiet, shows it
// on the designer as the selection. False when no form could be added.
bool AddNewForm(bool quiet, const QString& name);
// Adds a copy of the form being designed.
void CloneCurrentForm();
// Deletes the form being designed after its checks and the user's consent, with its report
// styles, saved queries and table styles.
void DeleteCurrentForm();
// Why the form cannot be deleted (the only form, records of it, an element that relates to
// it), as the message says it; empty when it can.
QString FormDeletionRefusal(int32_t formIndex);
