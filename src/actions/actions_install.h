#pragma once
// What actions give the layers below them, installed at start after data's own: the change
// requests of records, the system values and variables of scripts, and a fresh script context.
void InstallActionServices();
