#pragma once
// The main of a benchmark of windows: a widget application on the offscreen platform (unless
// another is asked for), the program's hooks installed; after runs once the benchmarks are
// done, while the application still exists.
#include "app/install_hooks.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& after = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}
