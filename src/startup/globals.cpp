#include "startup/globals.h"

#include "common/name_digest.h"
#include "startup/product_definition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "platform/vb/module_reset.h"

namespace {
StartupGlobals& Instance()
{
    static StartupGlobals state;
    return state;
}

const char* const kBuiltinVarNames[] = {"date",
                                        "time",
                                        "server time",
                                        "server date",
                                        "user name",
                                        "user password",
                                        "users",
                                        "user group name",
                                        "software path",
                                        "database path",
                                        "myfiles",
                                        "temp",
                                        "mydocs",
                                        "cur folder name",
                                        "cur folder id",
                                        "cur folder path",
                                        "parent folder id",
                                        "rec write",
                                        "timer",
                                        "main window",
                                        "command line",
                                        "clipboard",
                                        "hwnd"};
}  // namespace

StartupGlobals& Globals()
{
    return Instance();
}

void ResetGlobals()
{
    Instance() = StartupGlobals{};
}

QString DefaultProgramFolder()
{
    QString bin = QCoreApplication::applicationDirPath();
    // A build keeps the resources beside the binary; an installed program keeps them under
    // share/zym next to bin/.
    if (QFileInfo::exists(bin + QStringLiteral("/Texts")) ||
        !QFileInfo::exists(bin + QStringLiteral("/../share/zym")))
        return QDir::cleanPath(bin) + QLatin1Char('/');
    return QDir::cleanPath(bin + QStringLiteral("/../share/zym")) + QLatin1Char('/');
}

void InitGlobals()
{
    StartupGlobals& g = Instance();
    g.AppPath = g.AppPathOverride.isEmpty() ? DefaultProgramFolder() : g.AppPathOverride;
    if (!g.AppPath.endsWith(QLatin1Char('/')))
        g.AppPath += QLatin1Char('/');
    g.HookTableCount = 0;
    // Twips stay 15 per logical pixel whatever the screen: Qt scales high-DPI screens itself.
    g.TwipsX = 15;
    g.TwipsY = 15;
    g.LayoutSize22 = static_cast<int16_t>(22 * g.TwipsY);
    g.LayoutSize44 = static_cast<int16_t>(44 * g.TwipsY);
    g.LayoutSize40 = static_cast<int16_t>(40 * g.TwipsY);
    g.LayoutSize25 = 25;
    g.LayoutSize325 = 325;
    g.LayoutSize100a = 100;
    g.LayoutSize100b = 100;
    g.EngineDir = QStringLiteral("KRX_QV_ENGINE/");
    const QString ext = Product().DbExt;
    g.OpenFileFilter = SoftNamePlain() + QStringLiteral(" Files (*") + ext + QStringLiteral(")|*") + ext +
                       QStringLiteral("|All Files|*.*");
    Product().EngineAbilities.fill(0);
    for (int i = 0; i < 100; ++i)
        Product().EngineAbilities[static_cast<size_t>(i)] = 1;
    g.BuiltinVarNames.clear();
    for (const char* name : kBuiltinVarNames)
        g.BuiltinVarNames << QString::fromLatin1(name);
    g.BuiltinVarCount = static_cast<int32_t>(g.BuiltinVarNames.size());
    g.BuiltinVarTable.assign(static_cast<size_t>(g.BuiltinVarCount) + 1, ContextEntry{});
    for (int i = 0; i < g.BuiltinVarCount; ++i) {
        ContextEntry& e = g.BuiltinVarTable[static_cast<size_t>(i)];
        e.Name = QLatin1Char('_') + g.BuiltinVarNames[i];
        e.Digits = HashNameDigits(e.Name.toLower());
        e.Bytes = HashNameBytes(e.Name.toLower());
    }
}

ZYM_REGISTER_RESET(kResetStartup, ResetGlobals)
