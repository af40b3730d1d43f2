/*
 * Sets up a temporary program folder with generated icons and gives tests a source database,
 * closed, and a target, open and ready for an import. The engine keeps the open database in global
 * state behind Model() and Globals(), so a file is closed and that state reset before the next one
 * is made or opened. Windows are replaced by hooks: messages and prompts are recorded, and replies
 * come from answers_, choice_ and chooseForm_, which a test fills before the call that needs them.
 */
#pragma once
// Two small databases of the program made through the engine, one open (the target) and one
// closed (the source), for the steps that import from another database.
#include "exchange/database_import.h"
#include "exchange/import_state.h"
#include "exchange/import_windows.h"

#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/database/serializer.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "support/english_texts.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(dir_.isValid());
        // The slash at the end is needed: the paths below are joined to prog by plain
        // concatenation.
        const QString prog = dir_.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QDir().mkpath(prog + QStringLiteral("data"));
        for (const char* name : {"root", "record", "noico", "recycle"})
            Bitmap(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"));
        // The format is fixed inside Bitmap, so this file holds BMP data whatever its suffix says.
        Bitmap(prog + QStringLiteral("data/simple.jpg"));
        Globals().AppPath = prog;
        LoadEnglishTexts();
        // Replies are used up from the front, and an empty queue answers kMsgOk. With answers_ =
        // {kMsgNo} the first box gets No and the next one Ok, so a step that needs a Yes must have
        // it queued.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            if (answers_.empty())
                return static_cast<int32_t>(kMsgOk);
            const int32_t a = answers_.front();
            answers_.pop_front();
            return a;
        };
        // No record window: the current record always stands.
        CloseHooks close = CloseCalls();
        close.ConfirmCurrentRecord = [](bool) { return true; };
        InstallCloseHooks(close);
        // The current set is copied, one member replaced and the whole installed again, which
        // leaves the other hooks as they were.
        MainWindowHooks main = MainWindowCalls();
        main.LoadIconToList = [](const QString&) { return 0; };
        InstallMainWindowHooks(main);
        ImportWindowHooks win = ImportWindowCalls();
        win.ChooseForm = [this](int32_t current, const QString&, const QString&) {
            return chooseForm_ ? chooseForm_(current) : -1;
        };
        win.InputValue = [this](const QString& prompt, const QString&, const QString&) {
            prompts_ << prompt;
            return choice_;
        };
        InstallImportWindowHooks(win);
    }

    void TearDown() override
    {
        // Closed here because dir_ deletes its folder only when the fixture is destroyed, after
        // TearDown.
        CloseDBFile();
        ffClose();
        ResetAllModuleState();
    }

    static void Bitmap(const QString& path, QRgb colour = qRgb(10, 120, 200))
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "BMP");
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A new database at name, shaped by fill while it is open, saved and left open.
    QString MakeDatabase(const QString& name, const std::function<void()>& fill = {})
    {
        QString path = Path(name);
        // EXPECT is used because ASSERT can't stand in a function that returns a value; after a
        // failure the remaining steps still run.
        EXPECT_TRUE(MakeNewDatabaseFile(path));
        Globals().NoDatabase = false;
        QString user;
        QString password;
        EXPECT_TRUE(DoLogin(path, user, password));
        if (fill)
            fill();
        // Writes out what fill changed in memory; for the source this has to happen before
        // MakeBoth closes it.
        EXPECT_TRUE(SaveDB());
        return path;
    }

    // The source made and closed, the target made and left open.
    void MakeBoth(const std::function<void()>& fillSource, const std::function<void()>& fillTarget = {})
    {
        source_ = MakeDatabase(QStringLiteral("source.zym"), fillSource);
        CloseDBFile();
        ResetDBState();
        target_ = MakeDatabase(QStringLiteral("target.zym"), fillTarget);
        StartImport();
    }

    // Opens the database at path as the one the user works in.
    static void OpenDatabase(const QString& path)
    {
        CloseDBFile();
        ResetDBState();
        ResetModelState();
        OpenDBFile(path);
        ASSERT_EQ(OpenAndConvertDB(true, path), 1);
        ModelState& m = Model();
        ASSERT_TRUE(LoadHeadEl(m.DatabaseNow));
        ASSERT_TRUE(neLoadAllFR(false));
        // Set after LoadHeadEl, which fills the same DatabaseNow and could overwrite it.
        m.DatabaseNow.FilePath = path;
        Globals().NoDatabase = false;
        QString user;
        QString password;
        ASSERT_TRUE(DoLogin(path, user, password));
    }

    // Form i of the open database with these elements (ID, kind, name); the table grows.
    static FormDef& SetForm(int32_t index, int32_t id, const QString& name,
                            const std::vector<std::tuple<int32_t, int16_t, QString>>& elements)
    {
        ModelState& m = Model();
        if (index >= m.DatabaseNow.FormCount) {
            int32_t at = index;
            CreateDefaultForms(at);
            m.DatabaseNow.FormCount = index + 1;
        }
        FormDef& f = m.Forms[index];
        f.ID = id;
        f.Name = name;
        f.Elements.clear();
        for (const auto& [eid, kind, ename] : elements) {
            ElementDef e;
            e.ID = eid;
            e.Kind = kind;
            e.Name = ename;
            f.Elements.push_back(e);
        }
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        // Elements given by a test should have IDs below 100, or one added later could get an ID
        // already in use.
        f.NextElementID = 100;
        // Only ever raised: with the next ID at 3, form 7 makes it 8, while at 12 it stays 12.
        m.DatabaseNow.NextFormID = std::max(m.DatabaseNow.NextFormID, id + 1);
        return f;
    }

    static int32_t FormCount() { return Model().DatabaseNow.FormCount; }

    QTemporaryDir dir_;
    QString source_;
    QString target_;
    QStringList messages_;
    std::deque<int32_t> answers_;
    QStringList prompts_;
    int32_t choice_ = -1;
    std::function<int32_t(int32_t current)> chooseForm_;
};
