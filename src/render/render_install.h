#pragma once
// What render gives the layers below it: the folder view follows what the engine tells of the
// current folder.
void InstallRenderServices();
