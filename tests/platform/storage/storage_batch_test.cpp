// Batches: all or nothing, whatever happened inside them, and never a harm to what is written
// after them.
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"
#include "storage_test_files.h"

#include <QFile>

#include <memory>
#include <random>
#include <vector>

namespace {

using StorageBatches = StorageFileTest;

// The files of an open database as a crash would leave them: copied while it stays open.
QString CrashCopy(const QString& path, const QString& copy)
{
    RemoveCopy(copy);
    QFile::copy(path, copy);
    for (const char* suffix : {"-wal", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            QFile::copy(path + QLatin1String(suffix), copy + QLatin1String(suffix));
    return copy;
}

QByteArray Filled(char c, int size)
{
    QByteArray b = Longs({0x30000003, size});
    b.append(QByteArray(size, c));
    return b;
}

// Bytes that differ from page to page, as real bodies do.
QByteArray Noise(int size, uint32_t seed)
{
    std::mt19937 rng(seed);
    QByteArray b = Longs({0x30000003, size});
    for (int i = 0; i < size; ++i)
        b.append(static_cast<char>(rng() & 0xff));
    return b;
}

TEST_F(StorageBatches, WritesAfterALargeRolledBackBatchSurviveACrash)
{
    struct Case {
        const char* name;
        int nested;       // batches around the rolled-back one
        int bodies;       // bodies of 100 KB written in it
        bool afterBatch;  // the later writes go in a committed batch
        int checkpoint;   // -1 none, else the checkpoint mode run just before the batch
    };
    const std::vector<Case> cases = {
        {"small batch", 0, 2, false, -1},
        {"batch larger than the cache", 0, 60, false, -1},
        {"inside a committed batch", 1, 60, false, -1},
        {"later writes batched", 0, 60, true, -1},
        {"right after a checkpoint", 0, 60, false, SQLITE_CHECKPOINT_PASSIVE},
        {"right after the log was emptied", 0, 60, false, SQLITE_CHECKPOINT_TRUNCATE},
        {"nested, right after a checkpoint", 1, 60, false, SQLITE_CHECKPOINT_PASSIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NewDatabase();
        for (int i = 0; i < 10; ++i)
            WriteBody(0, Filled('a', 100));
        if (c.checkpoint >= 0) {
            ASSERT_EQ(
                sqlite3_wal_checkpoint_v2(storage::OpenDatabase(), nullptr, c.checkpoint, nullptr, nullptr),
                SQLITE_OK);
        }
        {
            std::vector<std::unique_ptr<StorageBatch>> outer;
            for (int i = 0; i < c.nested; ++i)
                outer.push_back(std::make_unique<StorageBatch>());
            {
                StorageBatch dropped;
                // New elements and rewrites of old ones: pages written out before the
                // batch ends are then written again.
                for (int i = 0; i < c.bodies; ++i)
                    WriteBody(i % 2 == 0 ? 0 : 6 + (i / 2) % 10, Noise(100000, static_cast<uint32_t>(i)));
                WriteBody(6, Filled('x', 100));
            }
            for (auto& b : outer)
                b->Commit();
        }
        std::vector<int32_t> later;
        {
            StorageBatch b;
            for (int i = 0; i < 3; ++i)
                later.push_back(WriteBody(0, Filled('L', 5000)));
            WriteBody(7, Filled('U', 200));
            if (c.afterBatch) {
                EXPECT_TRUE(b.Commit());
            }
        }
        if (!c.afterBatch) {
            later.clear();
            for (int i = 0; i < 3; ++i)
                later.push_back(WriteBody(0, Filled('L', 5000)));
            WriteBody(7, Filled('U', 200));
        }
        const QString copy = CrashCopy(path, Path(QStringLiteral("crashed.zym")));
        ffClose();

        int32_t layout = 0, count = 0, status = 0;
        ffOpen(copy, layout, count, status);
        ASSERT_EQ(status, kOpenStatusNotClosed) << StorageLastError().toStdString();
        for (int32_t id = 6; id < 16; ++id)
            EXPECT_EQ(ReadBody(id), id == 7 ? Filled('U', 200) : Filled('a', 100)) << "element " << id;
        for (int32_t id : later) {
            ASSERT_GT(id, 0);
            EXPECT_EQ(ReadBody(id), Filled('L', 5000)) << "element " << id;
        }
        ffClose();
        RemoveCopy(copy);
    }
}

TEST_F(StorageBatches, AWriteRefusedBeforeTouchingTheFileFailsAlone)
{
    NewDatabase();
    {
        StorageBatch batch;
        EXPECT_TRUE(WriteBodyOk(1, Filled('k', 10)));
        EXPECT_FALSE(WriteBodyOk(77, Filled('m', 10)));
        int32_t id = -1;
        EXPECT_FALSE(ffOutFile(id, Path(QStringLiteral("no such file"))));
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(ReadBody(1), Filled('k', 10));
    EXPECT_EQ(ReadBody(77), "missing");
}

TEST_F(StorageBatches, ABatchBeyondItsMemoryBoundFailsWhole)
{
    const QString path = NewDatabase();
    SetStorageBatchMemoryLimit(3 * 1024 * 1024);
    std::vector<int32_t> ids;
    int refused = 0;
    bool kept = true;
    {
        StorageBatch outer;
        EXPECT_TRUE(WriteBodyOk(1, Filled('o', 10)));
        {
            StorageBatch inner;
            for (int i = 0; i < 60; ++i) {
                int32_t id = 0;
                const QByteArray body = Noise(100000, static_cast<uint32_t>(i));
                ffCreateElBegin();
                ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
                if (!ffCreateElEnd(id))
                    ++refused;
                else
                    ids.push_back(id);
            }
            EXPECT_FALSE(inner.Commit());
        }
        kept = outer.Commit();
    }
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(kept) << "the batch around a failed one was kept";
    EXPECT_LT(ids.size(), 60u);
    // Nothing of either batch is in the file, and the file takes writes again.
    EXPECT_EQ(ReadBody(1), Longs({0x40000002, 1}));
    for (int32_t id : ids)
        EXPECT_EQ(ReadBody(id), "missing");
    EXPECT_GT(WriteBody(0, Filled('n', 10)), 0);
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
    EXPECT_EQ(ReadBody(1), Longs({0x40000002, 1}));
}

// Only batches inside another are held in memory: an outermost batch of any size commits,
// and survives closing and opening the file.
TEST_F(StorageBatches, AnOutermostBatchBeyondTheMemoryBoundCommits)
{
    const QString path = NewDatabase();
    SetStorageBatchMemoryLimit(3 * 1024 * 1024);
    std::vector<int32_t> ids;
    {
        StorageBatch batch;
        for (int i = 0; i < 60; ++i)
            ids.push_back(WriteBody(0, Noise(100000, static_cast<uint32_t>(i))));
        // An inner batch after the outer one wrote its pages out is held, and kept.
        {
            StorageBatch inner;
            ids.push_back(WriteBody(0, Filled('i', 1000)));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(batch.Commit()) << StorageLastError().toStdString();
    }
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    ASSERT_EQ(status, kOpenStatusNormal);
    ASSERT_EQ(ids.size(), 61u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(ReadBody(ids[size_t(i)]), Noise(100000, static_cast<uint32_t>(i))) << i;
    EXPECT_EQ(ReadBody(ids[60]), Filled('i', 1000));
}

// An inner batch rolled back after the outer one wrote pages out loses only its own writes.
TEST_F(StorageBatches, AnInnerBatchRolledBackAfterTheOuterSpilledLosesOnlyItsOwn)
{
    const QString path = NewDatabase();
    std::vector<int32_t> kept;
    int32_t dropped = 0;
    {
        StorageBatch batch;
        for (int i = 0; i < 60; ++i)
            kept.push_back(WriteBody(0, Noise(100000, static_cast<uint32_t>(i))));
        {
            StorageBatch inner;
            // Rewrites of pages the outer batch wrote out, and a new element.
            for (int i = 0; i < 5; ++i)
                WriteBody(kept[size_t(i)], Filled('r', 50000));
            dropped = WriteBody(0, Filled('d', 100));
        }
        EXPECT_TRUE(batch.Commit()) << StorageLastError().toStdString();
    }
    const QString copy = CrashCopy(path, Path(QStringLiteral("after.zym")));
    ffClose();
    for (const QString& file : {path, copy}) {
        SCOPED_TRACE(file.toStdString());
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(file, layout, count, status);
        ASSERT_TRUE(status == kOpenStatusNormal || status == kOpenStatusNotClosed);
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(ReadBody(kept[size_t(i)]), Noise(100000, static_cast<uint32_t>(i))) << i;
        EXPECT_EQ(ReadBody(dropped), "missing");
        ffClose();
    }
    RemoveCopy(copy);
}

}  // namespace
