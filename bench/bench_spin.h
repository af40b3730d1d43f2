#pragma once
// Runs the event loop until done answers true; false when ms passed first.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

inline bool Spin(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
