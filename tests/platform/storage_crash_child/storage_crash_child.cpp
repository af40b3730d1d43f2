// The writer of the crash test: opens the database and writes elements in a loop until it
// is killed, noting in a journal what it is about to write ("I ...") and what each call
// that returned wrote. Usage: storage_crash_child <database> <journal> <seed>
#include "platform/storage/storage_library.h"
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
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

    auto pick = [&] { return ids[rng() % ids.size()]; };
    for (;;) {
        const uint32_t r = rng() % 10;
        if (r < 4 || ids.size() < 5) {
            const QByteArray body = crash::MakeBody(rng);
            const QByteArray sum = QByteArray::number(crash::BodySum(body));
            Note("I C " + sum);
            int32_t id = 0;
            ffCreateElBegin();
            ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
            ffCreateElEnd(id);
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
