#pragma once
// What render gives the layers below it: the folder view and the main window's title follow
// what the engine tells.
void InstallRenderServices();
