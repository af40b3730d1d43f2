#include "grids/grid_host.h"

#include "startup/globals.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include "platform/vb/module_reset.h"

GridHostHooks& GridHost()
{
    static GridHostHooks hooks;
    return hooks;
}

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
