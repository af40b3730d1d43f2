#pragma once
// Upgrades of settings written by older versions, run while such a database loads.

// Report styles for a database of the first head version.
void BuildDefaultReportStyles();
// Text lists of forms moved into the forms' own tables.
void MoveFormTextLists();
// Report styles brought to the current form; tests the head version itself.
void UpgradeReportStyles();
