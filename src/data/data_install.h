#pragma once
// What data gives the layers below it, installed at start after the engine's own and before
// the layers above: the formula language gets its host and the template fill.
void InstallDataServices();
