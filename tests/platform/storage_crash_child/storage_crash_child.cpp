// The writer of the crash test: opens the database and writes elements in a loop until it
// is killed, noting in a journal what it is about to write ("I ...") and what each call
// that returned wrote. Usage: storage_crash_child <database> <journal> <seed> [drop|copy]
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/storage_crash_child/crash_bodies.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int journal = -1;

void Note(const QByteArray& line)
{
    const QByteArray l = line + '\n';
    // Unbuffered: what write returned survives a kill of this process.
    if (::write(journal, l.constData(), static_cast<size_t>(l.size())) != l.size())
        _exit(3);
}

void Put(int32_t id, const QByteArray& body)
{
    ffUpdateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    ffUpdateElEnd(id);
}

int32_t Create(const QByteArray& body)
{
    int32_t id = 0;
    ffCreateElBegin();
    ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
    ffCreateElEnd(id);
    return id;
}

}  // namespace

// Writes ten elements, drops a batch larger than SQLite's page cache that creates elements
// and rewrites those ten, then writes four more times and waits to be killed.
int DropThenWait(std::mt19937& rng)
{
    std::vector<int32_t> ten;
    for (int i = 0; i < 10; ++i) {
        const QByteArray body = crash::MakeBody(rng);
        const int32_t id = Create(body);
        ten.push_back(id);
        Note("C " + QByteArray::number(id) + ' ' + QByteArray::number(crash::BodySum(body)));
    }
    Note("I R");
    {
        StorageBatch batch;
        for (int i = 0; i < 60; ++i) {
            const QByteArray body = crash::MakeSizedBody(rng, 100000);
            if (i % 2 == 0) {
                Create(body);
            } else {
                Put(ten[static_cast<size_t>((i / 2) % 10)], body);
            }
        }
    }
    Note("R");
    for (int i = 0; i < 4; ++i) {
        const QByteArray body = crash::MakeBody(rng);
        const QByteArray sum = QByteArray::number(crash::BodySum(body));
        if (i == 3) {
            Note("I U " + QByteArray::number(ten[0]) + ' ' + sum);
            Put(ten[0], body);
            Note("U " + QByteArray::number(ten[0]) + ' ' + sum);
            continue;
        }
        Note("I C " + sum);
        const int32_t id = Create(body);
        Note("C " + QByteArray::number(id) + ' ' + sum);
    }
    Note("S");
    for (;;)
        ::pause();
}

// Copies the open database to the backup name again and again, until it is killed.
int CopyUntilKilled(const QString& backup)
{
    for (;;) {
        Note("I K");
        int32_t result = 1;
        ffProMakeCopy(backup, nullptr, result);
        if (result != 0)
            return 6;
        Note("K");
    }
}

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    journal = ::open(argv[2], O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (journal < 0)
        return 2;
    std::mt19937 rng(static_cast<uint32_t>(std::atoi(argv[3])));

    int32_t layout = 0, count = 0, status = 0;
    ffOpen(QString::fromLocal8Bit(argv[1]), layout, count, status);
    if (!StorageIsOpen())
        return 4;
    std::vector<int32_t> ids;
    for (int32_t id = kStorageFirstFreeID; id < count; ++id) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        if (present != 0)
            ids.push_back(id);
    }
    Note("O " + QByteArray::number(status));
    if (argc == 5 && QByteArray(argv[4]) == "drop")
        return DropThenWait(rng);
    if (argc == 5 && QByteArray(argv[4]) == "copy")
        return CopyUntilKilled(QString::fromLocal8Bit(argv[1]) + QStringLiteral(".backup"));

    auto pick = [&] { return ids[rng() % ids.size()]; };
    // A batch larger than SQLite's page cache that is dropped: new elements and rewrites of
    // old ones, none of which may be there after a crash, nor harm the writes after it.
    auto dropLargeBatch = [&] {
        StorageBatch batch;
        // Each old element is rewritten six times, so pages already written out change again.
        std::vector<int32_t> targets;
        for (int i = 0; i < 5; ++i)
            targets.push_back(pick());
        for (int i = 0; i < 60; ++i) {
            const QByteArray body = crash::MakeLargeBody(rng);
            if (i % 2 == 0) {
                Create(body);
            } else {
                Put(targets[static_cast<size_t>((i / 2) % 5)], body);
            }
        }
    };
    bool first = true;
    for (;;) {
        uint32_t r = rng() % 12;
        // Half the rounds start with a dropped batch, so that the writes after it get killed.
        if (first && ids.size() >= 5 && rng() % 2 == 0)
            r = 10;
        first = false;
        if (r >= 10 && ids.size() >= 5) {
            const bool nested = r == 11;
            if (!nested) {
                Note("I R");
                dropLargeBatch();
                Note("R");
                continue;
            }
            // Inside a batch that commits one update of its own.
            const int32_t id = pick();
            const QByteArray body = crash::MakeBody(rng);
            const QByteArray what =
                ' ' + QByteArray::number(id) + ' ' + QByteArray::number(crash::BodySum(body));
            Note("I B" + what);
            StorageBatch outer;
            Put(id, body);
            dropLargeBatch();
            if (!outer.Commit())
                return 7;
            Note("B" + what);
            Note("R");
            continue;
        }
        if (r < 4 || ids.size() < 5) {
            const QByteArray body = crash::MakeBody(rng);
            const QByteArray sum = QByteArray::number(crash::BodySum(body));
            Note("I C " + sum);
            const int32_t id = Create(body);
            if (id <= 0)
                return 5;
            ids.push_back(id);
            Note("C " + QByteArray::number(id) + ' ' + sum);
        } else if (r < 7) {
            const int32_t id = pick();
            const QByteArray body = crash::MakeBody(rng);
            const QByteArray what = QByteArray::number(id) + ' ' + QByteArray::number(crash::BodySum(body));
            Note("I U " + what);
            Put(id, body);
            Note("U " + what);
        } else if (r < 9) {
            const int32_t id = pick();
            Note("I D " + QByteArray::number(id));
            ffDeleteEl(id);
            ids.erase(std::find(ids.begin(), ids.end(), id));
            Note("D " + QByteArray::number(id));
        } else {
            // Three updates in one batch: after a kill all three are there or none.
            std::vector<int32_t> three;
            while (three.size() < 3) {
                const int32_t id = pick();
                if (std::find(three.begin(), three.end(), id) == three.end())
                    three.push_back(id);
            }
            std::vector<QByteArray> bodies;
            QByteArray what;
            for (int32_t id : three) {
                bodies.push_back(crash::MakeBody(rng));
                what +=
                    ' ' + QByteArray::number(id) + ' ' + QByteArray::number(crash::BodySum(bodies.back()));
            }
            Note("I B" + what);
            StorageBatch batch;
            for (size_t i = 0; i < 3; ++i)
                Put(three[i], bodies[i]);
            if (!batch.Commit())
                return 6;
            Note("B" + what);
        }
    }
}
