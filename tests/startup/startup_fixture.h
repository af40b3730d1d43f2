/*
 * Gives each start-up test a program folder and user folders inside a temporary directory, and
 * swaps the message box, beep and event hooks for lambdas that record into the fixture. SetUp
 * resets the modules, sets the program path, initialises the globals and then installs the hooks.
 * A test queues box replies in answers, runs the code and reads boxes, beeps and events
 * afterwards. TearDown resets the module state again, because the hooks capture the fixture and
 * must not be called once it is gone.
 */
#pragma once
// A tiny program folder and user folders of its own for each test, and every start-up module
// back at its start state.
#include "platform/vb/module_reset.h"
#include "startup/command_line.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

struct ShownBox {
    QString text;
    int32_t style;
    QString caption;
};

class StartupFixture : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString prog;  // the program folder, with its closing "/"
    std::vector<ShownBox> boxes;
    std::vector<int32_t> answers;  // answers given to the boxes, in order (then OK)
    std::vector<std::pair<QString, QString>> events;
    int beeps = 0;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + QStringLiteral("/prog/");
        QDir().mkpath(prog + QStringLiteral("Texts"));
        QDir().mkpath(prog + QStringLiteral("data"));
        QDir().mkpath(prog + QStringLiteral("KRX_QV_ENGINE"));
        qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_STATE_HOME", (tmp.path() + QStringLiteral("/state")).toUtf8());
        ResetAll();
        // The override has to be in place before InitGlobals runs, and is set after the reset so
        // that the reset cannot undo it.
        Globals().AppPathOverride = prog;
        InitGlobals();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString& caption) {
            boxes.push_back({text, style, caption});
            // With answers = {kMsgYes} the first box gets Yes and each later one gets OK.
            if (answers.empty())
                return static_cast<int32_t>(kMsgOk);
            const int32_t a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        MessageBoxes().Beep = [this] { ++beeps; };
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            // The hook receives the text first, but the pair stores the kind first, which is the
            // order HasEvent compares.
            events.emplace_back(kind, text);
        };
    }

    void TearDown() override { ResetAll(); }

    static void ResetAll() { ResetAllModuleState(); }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failed ASSERT leaves only this helper; the calling test runs on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads the same as an empty one.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    bool HasEvent(const QString& kind, const QString& text) const
    {
        for (const auto& e : events)
            if (e.first == kind && e.second == text)
                return true;
        return false;
    }
};
