#pragma once
// What the benchmarks of the running program on a database of their own share: a new
// database made with the program folder of the build, whose first form is made a form of
// text fields ("Field 1", "Field 2", ... one below the other).
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QString>

#include <cstdint>
#include <vector>

// The program folder of the build.
inline QString BenchProgramFolder()
{
    return QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
}

// The new database at path, open for the benchmark to fill; message boxes answer OK.
inline void CreateBenchDatabase(const QString& path)
{
    const QString prog = BenchProgramFolder();
    Globals().AppPathOverride = prog;
    InitGlobals();
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    QString p = path;
    CreateNewDB(p);
}

// The open database's first form made a form of count text fields; their element IDs.
inline std::vector<int32_t> MakeTextFieldForm(int count)
{
    FormDef& form = Model().Forms[0];
    std::vector<int32_t> fields;
    for (int i = 0; i < count; ++i) {
        int32_t formIndex = 0;
        if (i > 0)
            InitFormFields(formIndex, static_cast<int16_t>(i), 2);
        form.Elements[static_cast<size_t>(i)].Name = QStringLiteral("Field %1").arg(i + 1);
        form.Elements[static_cast<size_t>(i)].Top = 500 + i * 400;
        fields.push_back(form.Elements[static_cast<size_t>(i)].ID);
    }
    form.ElementCount = static_cast<int16_t>(count);
    return fields;
}
