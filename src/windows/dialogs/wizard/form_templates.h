#pragma once
// The form templates of "templates.dat" in the wizards' lists, and the first form of a new
// database built from the new database wizard's field list.
#include "data/form_templates.h"

#include <QString>

class WizardForm;

// "templates.dat" in the user's data folder.
QString TemplatesPath();
// Whether "templates.dat" is there to be opened; a missing or empty file is passed over
// without the messages that opening it would show.
bool TemplatesAtHand();
// Fills the record type wizard's template lists and the new database wizard's combo box
// from the template database; a file that cannot be opened leaves them empty.
void LoadFormTemplates(WizardForm& w);
// Rebuilds form 0 of the open database from the new database wizard's state and gives it a
// table style when it has none.
void BuildTypeForm(WizardForm& w);
