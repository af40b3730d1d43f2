#include "grids/grid_host.h"
#include "common/hook_table.h"

#include "startup/globals.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include "platform/vb/module_reset.h"

GridHostHooks& GridHost()
{
    static HookTable<GridHostHooks> table(
        "GridHostHooks", GridHostHooks{},
        {ZYM_HOOK(GridHostHooks, Picture), ZYM_HOOK(GridHostHooks, ImageIndex),
         ZYM_HOOK(GridHostHooks, ImageByIndex), ZYM_HOOK(GridHostHooks, MainFont),
         ZYM_HOOK(GridHostHooks, SetMainFont), ZYM_HOOK(GridHostHooks, ComboItems)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(GridHost)

void ResetGridHost()
{
    GridHost() = GridHostHooks{};
}

QImage HostPicture(const QString& key)
{
    return GridHost().Picture ? GridHost().Picture(key) : QImage();
}

int HostImageIndex(const QString& key)
{
    return GridHost().ImageIndex ? GridHost().ImageIndex(key) : 0;
}

QFont HostMainFont()
{
    return GridHost().MainFont ? GridHost().MainFont() : QGuiApplication::font();
}

double TextHeightTwips(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).boundingRect(text).height() * Globals().TwipsY;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetGridHost)
