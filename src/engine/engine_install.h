#pragma once
// What the engine gives the layers below it at start (after startup's own, before the layers
// above).
void InstallEngineServices();
