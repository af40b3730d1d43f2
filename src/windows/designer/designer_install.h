#pragma once
// What the designer gives the layers below it: showing the designer for the engine's
// "designer" command, and its closing steps when a database closes while it is shown.
void InstallDesignerCalls();
// Shows the designer modally over the main window, with the main window's form laid out.
void ShowDesigner();
// Runs the closing steps and hides the designer when it is shown; nothing otherwise.
void FinishDesigning();
