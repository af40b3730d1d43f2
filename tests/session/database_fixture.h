#pragma once
// A world for whole-database tests: a program folder with the default icons and picture, a
// private user data folder, message boxes answered from a queue, and work mode standing in
// for the main window. Databases are made through the engine itself.
#include "support/database_world.h"

#include "session/database_session.h"
#include "startup/startup_hooks.h"

#include "engine/records/record_cache.h"
#include "engine/users/access_levels.h"
#include "engine/model/rule_sets.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_id_maps.h"
#include "engine/model/head_element.h"
#include "engine/records/opened_files.h"
#include "engine/users/password_hash.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_files.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "engine/database/view_state.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <utility>

struct ShownMessage {
    QString Text;
    int32_t Style;
};

class DatabaseTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("xdg-data")).toUtf8());
        qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("xdg-state")).toUtf8());
        ResetDatabaseWorld();
        PasswordHashRounds() = 10;
        const QString prog = dir_.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QDir().mkpath(prog + QStringLiteral("data"));
        for (const char* name : {"root", "record", "noico", "recycle"}) {
            QImage icon(16, 16, QImage::Format_RGB32);
            icon.fill(qRgb(10, 120, 200));
            icon.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"));
        }
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(qRgb(200, 200, 40));
        picture.save(prog + QStringLiteral("data/simple.jpg"));
        Globals().AppPath = prog;
        Globals().EngineDir = QStringLiteral("KRX_QV_ENGINE/");
        LoadEnglishTexts();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown_.push_back({text, style});
            if (answers_.empty())
                return static_cast<int32_t>(kMsgOk);
            const int32_t a = answers_.front();
            answers_.pop_front();
            return a;
        };
        MessageBoxes().Beep = [this] { ++beeps_; };
        // Nobody at the keyboard: text questions are cancelled.
        StartupCalls().InputText = [](const QString&, const QString&, bool, bool& ok) {
            ok = false;
            return QString();
        };
        // No main window here: reaching work mode is what makes the database open.
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    }

    void TearDown() override
    {
        ffClose();
        ResetDatabaseWorld();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A new database at name, open in work mode, with nobody logged in.
    QString NewDatabase(const QString& name = QStringLiteral("db.zym"))
    {
        QString path = Path(name);
        CreateNewDB(path);
        EXPECT_FALSE(Globals().NoDatabase);
        return path;
    }

    // A new stored file of the content, and the value by which a record's field holds it.
    std::pair<int32_t, QString> StoreFile(const QByteArray& content) const
    {
        const QString source =
            testfiles::WriteFile(dir_, QStringLiteral("f%1.txt").arg(QString::fromLatin1(content)), content);
        int32_t id = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, source, id, false));
        return {id, SetFileRecordInfo(source, id)};
    }

    // The stored body of an element, tag included.
    static QByteArray Body(int32_t id)
    {
        int32_t found = 0;
        ffReadElBegin(id, found);
        if (!found)
            return {};
        QByteArray bytes(static_cast<qsizetype>(StorageReadRemaining()), '\0');
        ffInArr(bytes.data(), static_cast<int32_t>(bytes.size()));
        ffReadElEnd();
        return bytes;
    }

    // Every live element of the open file by its ID, with its stored body.
    static std::map<int32_t, QByteArray> LiveElements()
    {
        std::map<int32_t, QByteArray> live;
        int32_t n = 0;
        ffProGetElN(n);
        for (int32_t id = 1; id < n; ++id) {
            int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
            ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
            if (present != 0 && freeSlot == 0)
                live[id] = Body(id);
        }
        return live;
    }

    // The backups that optimising left beside the database at path, as full paths.
    static QStringList OptimiseBackups(const QString& path)
    {
        const QFileInfo info(path);
        QStringList found;
        for (const QString& name :
             QDir(info.absolutePath())
                 .entryList({info.fileName() + QStringLiteral("-before_opt*")}, QDir::Files))
            found << info.absolutePath() + QLatin1Char('/') + name;
        return found;
    }

    static int32_t Tag(int32_t id)
    {
        const QByteArray b = Body(id);
        if (b.size() < 4)
            return 0;
        int32_t tag = 0;
        memcpy(&tag, b.constData(), 4);
        return tag;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static std::array<int32_t, 4> HeadBytes()
    {
        std::array<int32_t, 4> b{};
        ffReadHeadBytes(b[0], b[1], b[2], b[3]);
        return b;
    }

    QStringList Texts() const
    {
        QStringList t;
        for (const ShownMessage& m : shown_)
            t << m.Text;
        return t;
    }

    QTemporaryDir dir_;
    std::vector<ShownMessage> shown_;
    std::deque<int32_t> answers_;
    int beeps_ = 0;
};
