// Times the program's start: to the main window shown without a database, and to work mode
// with a database of 100,000 records in 200 folders, against the same process starting Qt
// and showing one empty window.
//   bench_program_start bare | nodb | db <path>      (one start, prints its milliseconds)
//   bench_program_start make <path>                  (makes the 100,000-record database)
#include "app/install_hooks.h"
#include "session/database_session.h"
#include "app/start_sequence.h"
#include "engine/database_builder.h"
#include "engine/database_close.h"
#include "engine/database_defaults.h"
#include "engine/database_load.h"
#include "engine/model_types.h"
#include "platform/storage/storage_library.h"
#include "mainwin/main_form.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

int MakeDatabase(const QString& path)
{
    Globals().AppPathOverride = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
    InitGlobals();
    txtLoad(Globals().AppPath + QStringLiteral("Texts/main_eng.txt"), 0);
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    QFile::remove(path);
    QString p = path;
    CreateNewDB(p);
    const int32_t form = Model().Forms[0].ID;
    for (int f = 0; f < 200; ++f) {
        StorageBatch batch;
        const int32_t folder = AddFolder(3, QStringLiteral("Folder %1").arg(f));
        AddRecords(folder, form, std::vector<FieldValues>(500));
        batch.Commit();
    }
    SaveDB();
    CloseDB();
    std::printf("made %s\n", qPrintable(path));
    return 0;
}

// The welcome page is modal; the benchmark closes it as soon as it is up.
void CloseWelcomePages()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (ui::Window* w = ui::FindForm(QStringLiteral("WizardForm")); w && w->Visible())
            w->Hide();
    });
    timer->start(1);
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bare");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    if (mode == QLatin1String("make")) {
        InstallAllHooks();
        return MakeDatabase(QString::fromLocal8Bit(argv[2]));
    }
    if (mode == QLatin1String("bare")) {
        QMainWindow w;
        w.resize(900, 640);
        w.show();
        QCoreApplication::processEvents();
        std::printf("%s %.1f ms\n", qPrintable(mode), clock.nsecsElapsed() / 1e6);
        return 0;
    }
    InstallAllHooks();
    CloseWelcomePages();
    const QString path = mode == QLatin1String("db") ? QString::fromLocal8Bit(argv[2]) : QString();
    RunProgramStart(path, QStringLiteral(ZYM_SOURCE_DIR "/build/bin/"));
    QCoreApplication::processEvents();
    const bool ok = MainWindow().Visible() && (path.isEmpty() || !Globals().NoDatabase);
    std::printf("%s %.1f ms%s\n", qPrintable(mode), clock.nsecsElapsed() / 1e6, ok ? "" : " (not reached)");
    return ok ? 0 : 1;
}
