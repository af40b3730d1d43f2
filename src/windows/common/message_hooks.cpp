#include "windows/common/message_hooks.h"

#include "actions/ipc_script.h"
#include "windows/common/window_helpers.h"
#include "platform/ui/controls.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "startup/ipc_channel.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

class WheelFilter : public QObject {
public:
    explicit WheelFilter(std::function<void(int)> route) : m_route(std::move(route)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && m_route) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0)
                ui::Guarded(QStringLiteral("WheelWndProc"), [&] { m_route(delta); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_route;
};

struct HookState {
    std::map<QWidget*, std::unique_ptr<WheelFilter>> Wheels;
    std::array<QPointer<QWidget>, 2> Browsers{};
};
HookState& State()
{
    static HookState s;
    return s;
}
void ResetMessageHooks()
{
    for (auto& [widget, filter] : State().Wheels)
        if (widget)
            widget->removeEventFilter(filter.get());
    State() = HookState{};
}

void Hook(QWidget* widget, std::function<void(int)> route)
{
    if (!widget)
        return;
    auto& wheels = State().Wheels;
    if (auto old = wheels.find(widget); old != wheels.end()) {
        widget->removeEventFilter(old->second.get());
        wheels.erase(old);
    }
    auto filter = std::make_unique<WheelFilter>(std::move(route));
    widget->installEventFilter(filter.get());
    QObject::connect(widget, &QObject::destroyed, [widget] { State().Wheels.erase(widget); });
    wheels.emplace(widget, std::move(filter));
}

void Unhook(QWidget* widget)
{
    auto& wheels = State().Wheels;
    if (auto it = wheels.find(widget); it != wheels.end()) {
        widget->removeEventFilter(it->second.get());
        wheels.erase(it);
    }
}

}  // namespace

void HookCopyDataWindow()
{
    UnhookCopyDataWindow();
    SetIpcScriptRoute(RunIpcMessageScript);
}

void UnhookCopyDataWindow()
{
    SetIpcScriptRoute(nullptr);
}

void HookWindow(ui::Control& area, std::function<void(int)> route)
{
    Hook(area.Widget(), std::move(route));
}
void HookWindow(ui::Window& window, std::function<void(int)> route)
{
    Hook(window.Widget(), std::move(route));
}
void UnhookWindow(ui::Control& area)
{
    Unhook(area.Widget());
}
void UnhookWindow(ui::Window& window)
{
    Unhook(window.Widget());
}

void ScrollByWheel(ui::VScrollBar& bar, int delta)
{
    const int sign = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    const int steps = static_cast<int>(std::abs(delta) / 60) + 1;
    for (int i = 0; i < steps; ++i) {
        const int value = bar.Value() - sign;
        if (value < std::min(bar.Min(), bar.Max()) || value > std::max(bar.Min(), bar.Max()))
            return;
        bar.SetValue(value);
    }
}

void HookBrowserWindow(int which, ui::WebView& browser)
{
    if (which < 0 || which > 1)
        return;
    auto& browsers = State().Browsers;
    if (which == 1 && !browsers[0])
        return;
    if (browsers[static_cast<size_t>(which)])
        return;
    QWidget* w = browser.Widget();
    browser.SetTag(QString::number(browser.hWnd()));
    // The page's own commands would act behind the program's back.
    w->setContextMenuPolicy(Qt::NoContextMenu);
    browsers[static_cast<size_t>(which)] = w;
}

bool BrowserHooked(int which)
{
    return which >= 0 && which <= 1 && State().Browsers[static_cast<size_t>(which)];
}

void RestoreBrowserWindows()
{
    for (QPointer<QWidget>& w : State().Browsers) {
        if (w)
            w->setContextMenuPolicy(Qt::DefaultContextMenu);
        w = nullptr;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetMessageHooks)
