#pragma once
// Every call that a lower layer makes into a higher one, installed into the lower layer's
// hook tables by each folder's own installer, in layer order. The program does this once at
// start; tests do it before they run.
void InstallAllHooks();
