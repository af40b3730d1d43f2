#pragma once
// Parts of the program that start-up does not need (the web browser, sound, the spelling
// engine) are libraries of their own beside the program, opened the first time they are
// used, so that the large libraries behind them are not loaded at every start.
namespace vb {

// The entry point `symbol` of the program's library `name` (the file "name.so"), opening the
// library at its first use; null, with a warning, when it cannot be found or opened. The
// library is looked for beside the executable, then in the build's program folder "../bin"
// (where the tests and benchmarks, built into folders of their own, find it).
void* LateLibraryEntry(const char* name, const char* symbol);

}  // namespace vb
