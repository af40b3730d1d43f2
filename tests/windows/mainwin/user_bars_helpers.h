#pragma once
// User button bars for tests: one letter a kind, each entry running the action "press" with
// its caption.
#include "common/action_string.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/button_bar_layout.h"

#include <initializer_list>

// One entry: b button, m menu item, s separator.
struct BarEntry {
    char kind;
    const char* caption;
    int16_t hotKey = 0;
    const char* hint = "";
    const char* icon = "";
};

inline ToolbarDef MakeBar(std::initializer_list<BarEntry> entries)
{
    ToolbarDef bar;
    for (const BarEntry& e : entries) {
        ToolbarButton& b = bar.Buttons[static_cast<size_t>(bar.ButtonCount++)];
        b.ItemKind = e.kind == 'm' ? kBarMenuItem : e.kind == 's' ? kBarSeparator : kBarButton;
        b.Caption = QString::fromLatin1(e.caption);
        b.HotKey = e.hotKey;
        b.HintText = QString::fromLatin1(e.hint);
        b.IconName = QString::fromLatin1(e.icon);
        ActionCall call;
        call.Code = QStringLiteral("press");
        call.Params[0] = b.Caption;
        b.ActionText = BuildActionStr(call);
    }
    return bar;
}
