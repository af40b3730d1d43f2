#pragma once
// What startup gives the layers below it, installed first at start: the messages that common
// shows go through startup's message boxes.
void InstallStartupServices();
