// Functions of plug-in libraries that scripts call: each library is loaded once from the
// plug-in folders and stays loaded until the database's state is let go. The function is
// called directly through its address with the two argument texts and a result buffer; no
// call stub is generated, so no memory is ever made executable.
#include "actions/library_calls.h"

#include "actions/call_actions.h"
#include "actions/script_bridges.h"
#include "common/number_text_helpers.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QFile>

#include <array>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>

namespace {

struct LoadedLibrary {
    QString Name;  // lower case, as the script named it
    void* Handle = nullptr;
};

struct LibraryState {
    std::array<LoadedLibrary, kLoadedLibrarySlots> LoadedLibraries;
    int32_t LoadedLibraryCount = 0;
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

void* FindLoaded(const QString& library)
{
    const QString name = library.toLower();
    LibraryState& s = State();
    for (int32_t i = 0; i < s.LoadedLibraryCount; ++i)
        if (s.LoadedLibraries[static_cast<size_t>(i)].Name == name)
            return s.LoadedLibraries[static_cast<size_t>(i)].Handle;
    return nullptr;
}

using LibraryFunction = int32_t (*)(const char*, const char*, char*);

}  // namespace

bool IsLibraryLoaded(const QString& library)
{
    return FindLoaded(library) != nullptr;
}

int32_t LoadedLibraryCount()
{
    return State().LoadedLibraryCount;
}

int32_t CallProc(const QString& library, const QString& function, const char* first, const char* second,
                 char* result)
{
    LibraryState& s = State();
    void* handle = FindLoaded(library);
    // A library beyond the table's slots is loaded for this call only.
    bool keep = true;
    if (!handle) {
        const QString path = FindPluginLibrary(library);
        if (!path.isEmpty())
            handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            ShowMessage(GetText(8900, 0), kMsgCritical, QString());
            return 0;
        }
        if (s.LoadedLibraryCount < kLoadedLibrarySlots)
            s.LoadedLibraries[static_cast<size_t>(s.LoadedLibraryCount++)] = {library.toLower(), handle};
        else
            keep = false;
    }
    void* address = ::dlsym(handle, function.toLatin1().constData());
    int32_t answer = 0;
    if (!address || function.isEmpty())
        ShowMessage(ReplaceStar(GetText(8900, 1), library), kMsgCritical, QString());
    else
        answer = reinterpret_cast<LibraryFunction>(address)(first, second, result);
    if (!keep)
        ::dlclose(handle);
    return answer;
}

QString CallDllFunction(const QString& library, const QString& function, const QString& argument1,
                        const QString& argument2)
{
    // Fresh zero pages for every call: nothing of an earlier answer shows through, and only
    // the pages the function writes are ever touched. Readable and writable, never executable.
    void* pages =
        ::mmap(nullptr, kDllResultBufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return QString();
    char* buffer = static_cast<char*>(pages);
    const QByteArray a = vb::ToAnsi(argument1);
    const QByteArray b = vb::ToAnsi(argument2);
    CallProc(library, function, a.constData(), b.constData(), buffer);
    const void* zero = std::memchr(buffer, 0, kDllResultBufferSize - 1);
    const QString answer =
        zero ? vb::FromAnsi(
                   QByteArray(buffer, static_cast<qsizetype>(static_cast<const char*>(zero) - buffer)))
             : QString();
    ::munmap(pages, kDllResultBufferSize);
    return answer;
}

void FreeLoadedLibraries()
{
    LibraryState& s = State();
    for (int32_t i = 0; i < s.LoadedLibraryCount; ++i) {
        LoadedLibrary& l = s.LoadedLibraries[static_cast<size_t>(i)];
        if (l.Handle)
            ::dlclose(l.Handle);
        l = LoadedLibrary{};
    }
    s.LoadedLibraryCount = 0;
}

ZYM_REGISTER_RESET(kResetActions, FreeLoadedLibraries)
