#pragma once
// What the benchmarks of whole-program work share: a quiet program in a folder of its own
// (no boxes shown, no events printed, work mode reached without a main window), and the
// main that runs them under a GUI application with every hook installed.
#include "app/install_hooks.h"
#include "session/database_session.h"
#include "engine/database_load.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>

// Message boxes answer with answer.
inline void QuietProgramIn(const QTemporaryDir& dir, int32_t answer)
{
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/state")).toUtf8());
    MessageBoxes().Show = [answer](const QString&, int32_t, const QString&) { return answer; };
    EventHooks().AddLine = [](const QString&, const QString&) {};
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
}

inline int RunProgramBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
