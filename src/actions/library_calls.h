#pragma once
// The libraries that "dll" calls into: loaded once by name (case does not count) and kept
// until FreeLoadedLibraries, so that a library keeps its own state between calls.
#include <QString>

#include <cstdint>

inline constexpr int32_t kLoadedLibrarySlots = 257;
// The answer buffer: a function writes its text there, ended by a zero byte.
inline constexpr qsizetype kDllResultBufferSize = 1000001;

// Calls function of the library (a bare name in the plug-in folders) with the two texts and
// the result buffer, loading the library first when needed. The function's own answer, or 0
// after the message that the library or the function is missing.
int32_t CallProc(const QString& library, const QString& function, const char* first, const char* second,
                 char* result);
bool IsLibraryLoaded(const QString& library);
int32_t LoadedLibraryCount();
// Lets every loaded library go; the next call loads it again.
void FreeLoadedLibraries();
