#pragma once
// What net gives the layers below it, installed at start: the messages to the other copies
// and the server's stored-file operations the engine asks for, the actions' messages to the
// server and their questions for its time and date, and the network window's lists
// following the locks and the activity log.
void InstallNetServices();
