// Any bytes as a stored file set (the attachments of a mail or an action): the page's reader
// must never crash, and what it lists, written back and read again, reads the same. Each
// entry grows by at most its fields' separators and a display text of bounded length.
#include "windows/dialogs/options/options_pages.h"
#include "fuzz/fuzz_world.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-file-set-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList entries = FileSetEntries(text);
    const QString written = entries.join(QStringLiteral("\r\n"));
    // A path is kept twice at most (as the value and, shortened, as its display text), and
    // each entry gains three separators, a kind word and a mask.
    if (written.size() > 2 * text.size() + entries.size() * (3 * 91 + 200))
        std::abort();
    if (FileSetEntries(written) != entries)
        std::abort();
    return 0;
}
