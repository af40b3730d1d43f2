/*
 * Keeps a QTimer in step with the control's properties and its window: setters and CopyFrom change
 * fields, then Apply alone decides whether the timer runs.
 */
#include "platform/ui/timer.h"

#include "platform/ui/window.h"

#include <algorithm>

namespace ui {

TimerControl::TimerControl(Container* parent, const QString& name, int index)
    : m_name(name), m_index(index), m_container(parent), m_window(parent ? parent->ParentWindow() : nullptr)
{
    if (m_window)
        m_window->m_timers.push_back(this);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        QString source = m_name;
        // Index 2 on a control named Tick reports as "Tick(2)_Timer"; a negative index gives
        // "Tick_Timer".
        if (m_index >= 0)
            source += QLatin1Char('(') + QString::number(m_index) + QLatin1Char(')');
        Raise(source + QStringLiteral("_Timer"), Timer);
    });
    Apply();
}

TimerControl::~TimerControl()
{
    // The window's list holds raw pointers, so this entry must go before the object does.
    if (m_window) {
        auto& v = m_window->m_timers;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void TimerControl::SetInterval(int ms)
{
    if (ms < 0)
        ms = 0;
    if (ms == m_interval)
        return;
    m_interval = ms;
    m_timer.stop();  // a new interval starts counting afresh
    Apply();
}

void TimerControl::SetEnabled(bool v)
{
    if (v == m_enabled)
        return;
    m_enabled = v;
    Apply();
}

// Name, index and window stay this control's own.
void TimerControl::CopyFrom(const TimerControl& other)
{
    m_tag = other.m_tag;
    m_interval = other.m_interval;
    m_enabled = other.m_enabled;
    Apply();
}

void TimerControl::Apply()
{
    const bool run = m_enabled && m_interval > 0 && m_window && m_window->IsLoaded();
    if (!run) {
        m_timer.stop();
        return;
    }
    // Restarting only when idle or changed lets repeated calls keep the current countdown.
    if (!m_timer.isActive() || m_timer.interval() != m_interval)
        m_timer.start(m_interval);
}

}  // namespace ui
