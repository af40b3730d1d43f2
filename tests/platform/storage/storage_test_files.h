#pragma once
// Small helpers of the storage tests: a fresh folder per test, raw SQLite access to a file,
// and element bodies made of Longs.
#include "platform/storage/storage_library.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

class StorageFileTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetStorageLibrary();
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override { ResetStorageLibrary(); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A new database file with elements 1 to 5 made, left open.
    QString NewDatabase(const QString& name = QStringLiteral("db.zym"))
    {
        const QString path = Path(name);
        ffCreate(path);
        for (int32_t i = 1; i <= 5; ++i) {
            int32_t id = 0;
            ffCreateElBegin();
            ffOut4(0x40000002);
            ffOut4(i);
            ffCreateElEnd(id);
            EXPECT_EQ(id, i);
        }
        return path;
    }

private:
    QTemporaryDir dir_;
};

// Runs SQL on a file through a connection of its own; true on success.
inline bool RawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

// Removes a database file with its journal files.
inline void RemoveCopy(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-journal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A body of little-endian Longs.
inline QByteArray Longs(std::initializer_list<int32_t> values)
{
    QByteArray b;
    for (int32_t v : values) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((u >> (8 * i)) & 0xff));
    }
    return b;
}

// A record body as the engine writes it: tag, ID, form, folder, count, field IDs (ascending),
// end offsets, bytes.
inline QByteArray RecordBody(int32_t id, int32_t folder, std::vector<std::pair<int32_t, QByteArray>> fields,
                             int32_t form = 7)
{
    QByteArray b;
    auto put4 = [&b](int32_t v) {
        const qint32 le = qToLittleEndian<qint32>(v);
        b.append(reinterpret_cast<const char*>(&le), 4);
    };
    put4(0x30000003);
    put4(id);
    put4(form);
    put4(folder);
    const qint16 n = qToLittleEndian<qint16>(static_cast<int16_t>(fields.size()));
    b.append(reinterpret_cast<const char*>(&n), 2);
    for (const auto& f : fields)
        put4(f.first);
    int32_t end = 0;
    for (const auto& f : fields)
        put4(end += static_cast<int32_t>(f.second.size()));
    for (const auto& f : fields)
        b += f.second;
    return b;
}

// Writes body as element id (0 = create) and returns the ID.
inline int32_t WriteBody(int32_t id, const QByteArray& body)
{
    if (id == 0) {
        ffCreateElBegin();
        ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
        ffCreateElEnd(id);
        return id;
    }
    ffUpdateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    ffUpdateElEnd(id);
    return id;
}

// Replaces the body of element id; true when the call says it was written.
inline bool WriteBodyOk(int32_t id, const QByteArray& body)
{
    ffUpdateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    return ffUpdateElEnd(id);
}

// The whole body of element id, or "missing".
inline QByteArray ReadBody(int32_t id)
{
    int32_t found = 0;
    ffReadElBegin(id, found);
    if (found == 0)
        return QByteArrayLiteral("missing");
    QByteArray body(static_cast<qsizetype>(StorageReadRemaining()), '\0');
    ffInArr(body.data(), static_cast<int32_t>(body.size()));
    ffReadElEnd();
    return body;
}
