#include "grids/grid_host.h"
#include "common/hook_table.h"

#include "startup/globals.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <array>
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
    // The last few heights, by font and text: a list measures its heading each time it is laid
    // out, and a measure shapes the text anew. These are screen fonts, and no font is added or
    // taken away while the program runs, so a font asked for the same way measures the same.
    struct Measured {
        QFont font;
        QString text;
        qreal height = 0;
    };
    thread_local std::array<Measured, 4> memo;
    thread_local size_t next = 0;
    for (const Measured& m : memo)
        if (!m.text.isNull() && m.text == text && m.font == font)
            return m.height * Globals().TwipsY;
    Measured& slot = memo[next];
    next = (next + 1) % memo.size();
    slot.height = QFontMetricsF(font).boundingRect(text).height();
    slot.font = font;
    slot.text = text;
    return slot.height * Globals().TwipsY;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetGridHost)
