#pragma once
// The windows that the message, navigation and form-part actions reach, installed into the
// actions' hook table, and the sound device closed with the database.
void InstallViewArmCalls();
