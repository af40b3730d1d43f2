#pragma once
// The windows that the record, field, folder and variable arms of the actions reach.
void InstallArmWindowCalls();
