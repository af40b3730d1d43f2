#pragma once
// Every call that a lower layer makes into a higher one, installed into the lower layer's
// hook tables. The program does this once at start; tests do it before they run.
void InstallAllHooks();
// The calls of showing forms into grids/; part of InstallAllHooks, for tests that reset them.
void InstallRenderCalls();
