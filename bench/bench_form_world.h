/*
 * The first call of TheWorld() sets up a program folder, a new database and its form, which then
 * stay for the rest of the process. World writes the icons and sets the globals and hooks before
 * it creates the database, then adds the background picture and lets BuildForm fill form 0.
 * Callers share that one model, so a change made by one is seen by the next.
 */
#pragma once
// The form of the form-display benchmarks: 300 elements (20 of each kind) on three sheets
// with a background picture, in a database made through the engine; and a window whose
// record pane shows it.
#include "session/database_session.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "data/element_prep.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace benchform {

inline constexpr int kPerKind = 20;
inline constexpr int kKinds = 15;

class PaneWindow : public ui::Window {
public:
    PaneWindow() : ui::Window("MainForm"), Host(this, FormHostKind::MainWindow)
    {
        // The form area is 500 units wider and higher than the 15000 by 11000 form of BuildForm,
        // so the form fits whole.
        Move(0, 0, 16000, 12000);
        Host.PlaceFormArea(0, 0, 15500, 11500);
    }
    FormHost Host;
};

// A database made through the engine, with the form and a library picture.
struct World {
    QTemporaryDir dir;
    World()
    {
        // The closing slash matters: the paths below are made by plain joining.
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        QDir().mkpath(prog + "data");
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(qRgb(10, 120, 200));
        for (const char* name : {"root", "record", "noico", "recycle"})
            icon.save(prog + "icons/default/" + QLatin1String(name) + ".bmp");
        icon.save(prog + "data/simple.jpg");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("bench.zym");
        CreateNewDB(path);
        QImage paper(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < paper.height(); ++y)
            for (int x = 0; x < paper.width(); ++x)
                paper.setPixel(x, y, qRgb(230 - y / 8, 235 - x / 20, 220 + (x + y) % 30));
        paper.save(dir.filePath("paper.png"));
        // The key "paper" is the one BuildForm puts in BackPicture; the two must stay equal.
        AddPictureToLibrary(dir.filePath("paper.png"), "paper", "Paper");
        BuildForm();
    }

    // By the SheetID rule 75 elements get 0 and 75 go to each sheet, so a sheet shows 150. Element
    // 5 goes to sheet 3, element 8 to every sheet.
    void BuildForm()
    {
        // Fields not assigned below keep what form 0 held. Clearing the elements keeps a second
        // call at 300.
        FormDef& form = Model().Forms[0];
        form.Elements.clear();
        form.Sheets = {{1, "First", {}}, {2, "Second", {}}, {3, "Third", {}}};
        form.SheetCount = 3;
        form.Width = 15000;
        form.Height = 11000;
        form.BackPicture = "paper";
        form.FormInt1 = 1;
        form.FormInt2 = 1;
        int n = 0;
        for (int16_t kind = 0; kind < kKinds; ++kind) {
            for (int k = 0; k < kPerKind; ++k, ++n) {
                ElementDef e;
                e.ID = 1000 + n;
                e.Kind = kind;
                e.Name = QStringLiteral("E%1").arg(n);
                // 25 columns of 600 fill the width of 15000, and twelve rows of 900 take 10800 of
                // the 11000 height. Element 27 lands at Left 1200, Top 900. Sizes stay below these
                // steps, so elements do not overlap.
                e.Left = (n % 25) * 600;
                e.Top = (n / 25) * 900;
                e.Width = 560;
                e.Height = kind == 6 || kind == 7 || kind >= 9 ? 850 : 330;
                // A quarter on every sheet, the rest spread over the three.
                e.SheetID = n % 4 == 0 ? 0 : 1 + n % 3;
                if (kind == 4 || kind == 7)
                    SetPar(e.Params, "liststr", "one\r\ntwo\r\nthree");
                form.Elements.push_back(e);
            }
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        PrepareAllElements();
    }
};

inline World& TheWorld()
{
    static World w;
    return w;
}

}  // namespace benchform
