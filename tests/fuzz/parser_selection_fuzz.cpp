// Any sample text and selection: the parser editor's boundaries and new-field boundaries from
// a selection, and its keyword list cleaning, never crash, take at most 11 characters, each
// written as up to four, and a cleaned list holds no line of blanks only.
#include "exchange/parser_selection.h"
#include "fuzz/fuzz_world.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-parser-selection-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 100000)
        return 0;
    // Two 16-bit numbers for the selection, the rest is the sample text.
    const int start = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int length = static_cast<int16_t>(data[2] | (data[3] << 8));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    const SelectionBoundaries b = BoundariesAroundSelection(text, start, length);
    if (b.Left.size() > 44 || b.Right.size() > 44)
        std::abort();
    const QString s = SampleSelection(text, start, length, true, false);
    if (s.contains(QLatin1Char('\n')) || s.size() > std::max(0, length) * 4)
        std::abort();
    const QString clean = CleanKeywordList(text);
    for (const QString& line : clean.split(QStringLiteral("\r\n")))
        if (!clean.isEmpty() && line.count(u' ') == line.size())
            std::abort();
    KeywordListHolds(clean, s);
    return 0;
}
