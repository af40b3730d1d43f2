/*
 * Opens a named shared library at its first use and hands out entry points from it.
 * LateLibraryEntry gets the library from Open, which keeps one result per name in a static map,
 * and then resolves the symbol anew on each call.
 */
#include "platform/vb/late_library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace vb {

namespace {

QString ExecutableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the folder comes from the link Linux keeps to the running
    // program.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// Opened libraries stay loaded until the program ends: their objects may outlive any user.
QLibrary* Open(const char* name)
{
    static std::map<std::string, std::unique_ptr<QLibrary>> opened;
    auto it = opened.find(name);
    if (it != opened.end())
        return it->second.get();
    const QString file = QString::fromLatin1(name) + QStringLiteral(".so");
    const QString folder = ExecutableFolder();
    QString errors;
    for (const QString& dir : {folder, folder + QStringLiteral("/../bin")}) {
        auto library = std::make_unique<QLibrary>(dir + QLatin1Char('/') + file);
        if (library->load())
            return opened.emplace(name, std::move(library)).first->second.get();
        errors += library->errorString() + QLatin1Char(';');
    }
    qWarning("%s", qPrintable(QStringLiteral("cannot open %1: %2").arg(file, errors)));
    // A failure is stored too, as a null pointer, so later calls for that name return null without
    // another search or warning.
    return opened.emplace(name, nullptr).first->second.get();
}

}  // namespace

void* LateLibraryEntry(const char* name, const char* symbol)
{
    QLibrary* library = Open(name);
    if (!library)
        return nullptr;
    void* entry = reinterpret_cast<void*>(library->resolve(symbol));
    if (!entry)
        qWarning("%s", qPrintable(library->errorString()));
    return entry;
}

}  // namespace vb
