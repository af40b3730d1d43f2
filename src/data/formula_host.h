#pragma once
// The formula language's real host: records, folders, queries, forms, settings and number
// layouts of the open database. Installed at start (and by tests that evaluate formulas on a
// database).
void InstallFormulaHost();
