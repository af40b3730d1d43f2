#pragma once
// The database properties dialog (users and groups, login, backup, statistics, repair).
#include <cstdint>

// Shows the dialog modally at the page and unloads it afterwards.
void ShowDBPropsWindow(int16_t page);
