#pragma once
// What the chart folder sessions share: chart keys written into a folder as the file keeps
// them, and a recorded drawing compared with its golden dump.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/root_element.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <utility>

class ChartFolderSession : public UserSession {
protected:
    static QString Keys(std::initializer_list<std::pair<const char*, QString>> keys)
    {
        QString pars;
        for (const auto& [k, v] : keys)
            SetPar(pars, QString::fromLatin1(k), v);
        return pars;
    }
    // The folder becomes a chart folder with the chart's keys.
    static void SetChart(int32_t folder, const QString& chart)
    {
        RootData root;
        LoadRootEl(folder, root, 0, false);
        SetPar(root.Params, QStringLiteral("root_content_type"), QStringLiteral("4"));
        MergePars(chart, root.Params);
        SaveRootEl(folder, root, true);
    }
    // The golden dump of the name; the actual one is written beside the test output.
    static QString Golden(const QString& name, const QString& actual)
    {
        QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
        QFile out(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".txt"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
        QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/app/golden/") + name + QStringLiteral(".txt"));
        return golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
    }
};
