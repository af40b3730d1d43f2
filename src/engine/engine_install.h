#pragma once
// What the engine gives the layers below it, installed into their hook tables at start (after
// startup's own, before the layers above).
void InstallEngineServices();
