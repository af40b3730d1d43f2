#pragma once
// The developers' "-empty" of the command line: the open database loses its records and
// folders, except those marked to be kept ("debug_save_in_empty").

// Deletes every record not marked and every folder not marked (the top folder and the
// recycle bin stay); the forms that keep no record start their record numbers again; the
// main window is then prepared for the emptied database.
void EmptyOpenDatabase();
