#pragma once
// What the benchmarks of whole-program work share: a quiet program in a folder of its own
// (no boxes shown, no events printed, work mode reached without a main window), and the
// main that runs them under a GUI application with every hook installed.
#include "app/install_hooks.h"
#include "session/database_session.h"
#include "engine/database/database_load.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

// Message boxes answer with answer.
inline void QuietProgramIn(const QTemporaryDir& dir, int32_t answer)
{
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/state")).toUtf8());
    MessageBoxes().Show = [answer](const QString&, int32_t, const QString&) { return answer; };
    EventHooks().AddLine = [](const QString&, const QString&) {};
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
}

// atEnd runs while the application still stands (what needs its threads ends there).
inline int RunProgramBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
