#pragma once
// The timer control: fires Timer every Interval milliseconds while Enabled and while its
// window is loaded (also inside modal windows and DoEvents).
#include "platform/ui/control.h"

#include <QObject>
#include <QTimer>

namespace ui {

class TimerControl : public QObject {
public:
    TimerControl(Container* parent, const QString& name = {}, int index = -1);
    ~TimerControl() override;

    const QString& Name() const { return m_name; }
    int Index() const { return m_index; }
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    QString Kind() const { return QStringLiteral("Timer"); }
    void CopyFrom(const TimerControl& other);
    Window* ParentWindow() const { return m_window; }
    Container* GetContainer() const { return m_container; }

    std::function<void()> Timer;

    // Starts or stops the Qt timer from the properties and the window's state.
    void Apply();

private:
    QString m_name;
    int m_index;
    Container* m_container;
    Window* m_window;
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
    QString m_tag;
};

}  // namespace ui
