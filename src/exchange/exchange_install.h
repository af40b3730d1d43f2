#pragma once
// What exchange gives the layers below it: other databases' scripts for the engine, the
// output templates (after the formula host, whose number layouts they fill too) and the
// action "exportto", and the outside database that the scripts' SQL loops read.
void InstallExchangeServices();
