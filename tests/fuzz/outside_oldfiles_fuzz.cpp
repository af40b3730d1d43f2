// Any bytes as an old spreadsheet or an Access file on disk (freexl and mdbtools open paths
// only): the first byte chooses the kind. Opening, listing and reading every table through
// the layer must never crash or hang, whatever the file holds: the libraries read in the
// reader's child process, whose faults come back as errors.
#include "exchange/outside_db.h"
#include "fuzz/fuzz_world.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_dir = StartFuzzWorld(argc, argv, "zym-outside-oldfiles-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 300000)
        return 0;
    const bool access = data[0] & 1;
    const QString path = g_dir->filePath(access ? QStringLiteral("f.mdb") : QStringLiteral("f.xls"));
    // The signature that tells the kind, before the fuzzer's bytes.
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (access && !bytes.mid(4).startsWith("Standard Jet DB"))
        bytes.prepend(QByteArray("\0\1\0\0Standard Jet DB\0", 20));
    else if (!access && !bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        bytes.prepend(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    OutsideError error;
    auto db = OpenOutsideDatabase(path, &error);
    if (!db) {
        if (error.Description.isEmpty())
            std::abort();
        return 0;
    }
    const QStringList tables = db->TableNames();
    for (int i = 0; i < tables.size() && i < 20; ++i) {
        auto t = db->OpenTable(tables[i]);
        if (!t)
            continue;
        bool ok = t->MoveFirst();
        for (int n = 0; ok && !t->Eof() && n < 100000; ++n)
            ok = t->MoveNext();
        if (!ok && t->LastError().Description.isEmpty())
            std::abort();
    }
    return 0;
}
